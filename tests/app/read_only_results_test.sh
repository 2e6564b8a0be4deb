#!/usr/bin/env bash
# A real program on a virtual X display saves a race into a results file
# without write permission (chmod 444): a message says it was not saved,
# the file keeps its bytes and its mode, also for a program run as root;
# once the file may be written again the kept race goes into it.
#
#   tests/app/read_only_results_test.sh PROGRAM
#
# Needs xvfb-run, xauth and xdotool (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work_in_scratch_folder
fail() { echo "read-only results: $*; windows: $(window_names)" >&2; exit 1; }

car_settings 0 ' 0 , 0 , 0 , 0 , 0 , 0 , 1 ' > kvel119.dat
printf 'Date,24/06/30\r\n\x1a' > kvel000.csv
chmod 0444 kvel000.csv
state() { printf '%s %s' "$(stat -c %a kvel000.csv)" "$(md5sum < kvel000.csv)"; }
before="$(state)"

"$program" & pid=$!
wait_for 30 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
wait_for 5 is_active "$main" || fail "the main window does not hold the focus"

# A race with three laps, then Save into kvel000.csv, the dialog's name.
type_keys s
sleep 1
type_keys 0 1 0 s s a
save_in_dialog
wait_for 10 find_box || fail "no message after saving into a read-only file"
[ "$(state)" = "$before" ] || fail "the read-only file changed: $(state), was $before"
close_box

chmod 0644 kvel000.csv
type_keys a
save_in_dialog
saved() { grep -q "^Lap, 2 , 1 ," kvel000.csv; }
wait_for 10 saved || fail "the kept race was not saved once the file could be written"
[ "$(head -c 15 kvel000.csv)" = "$(printf 'Date,24/06/30\r\n')" ] || fail "the earlier content went"

xdotool windowfocus --sync "$main" 2>/dev/null || true
exit_through_question
echo "read-only results test passed"
