#!/usr/bin/env bash
# A real program under a file-size limit (ulimit -f) on a virtual X display:
# the Setup write and a results save that would pass the limit fail with a
# message, the program goes on, both files keep what they held, and once
# the limit is raised the kept race saves whole; the exit ends with 0.
#
#   tests/app/file_size_limit_test.sh PROGRAM
#
# Needs xvfb-run, xauth and xdotool (tools/deps.sh), and prlimit.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work_in_scratch_folder

# Says what failed and which windows there are.
fail() {
  echo "file size limit: $*" >&2
  echo "windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
  exit 1
}

# Names long enough that the settings file and a results block are more
# than the 1 KiB the program may write; the old files stay just below it.
name() { printf 'Entrant %02d with a name that is rather long' "$1"; }
{
  for k in $(seq 0 23); do printf '%s, %d \r\n' "$(name "$k")" $((k + 1)); done
  printf ' 600 , 0 \r\n'
  printf ' 0 , 0 , 0 , 0 , 0 , 0 , 1 \r\n'
  printf ' 0 ,\r\n'
  printf '\x1a'
} > kvel119.dat
{ printf 'Date,24/06/30\r\n'; head -c 980 /dev/zero | tr '\0' 'x'; printf '\r\n\x1a'; } > kvel000.csv
settings_before="$(md5sum < kvel119.dat)"
results_before="$(md5sum < kvel000.csv)"
results_kept="$(head -c 997 kvel000.csv | md5sum)"  # all but the final 0x1A

(ulimit -S -f 1; exec "$program") & pid=$!

wait_for 30 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
wait_for 5 is_active "$main" || fail "the main window does not hold the focus"

# Setup, OK at once: the settings write passes the limit.
type_keys t
setup=""
find_setup() { setup="$(xdotool search --name '^Setup$' | head -1)"; [ -n "$setup" ]; }
wait_for 10 find_setup || fail "Setup did not open"
wait_for 5 is_active "$setup" || fail "Setup takes no focus"
type_keys Return
wait_for 10 find_box || fail "no message after the settings write failed"
alive || fail "the program ended at the settings write"
[ "$(md5sum < kvel119.dat)" = "$settings_before" ] || fail "the settings file changed"
close_box

# A race with three laps, then Save into kvel000.csv: the block passes the limit.
type_keys s
sleep 1
type_keys 0 1 0 s s
type_keys a
save_in_dialog
wait_for 10 find_box || fail "no message after the results write failed"
alive || fail "the program ended at the results write"
[ "$(md5sum < kvel000.csv)" = "$results_before" ] || fail "the results file changed"
close_box

# The race is kept: with the limit raised, the same save writes it whole.
prlimit --pid "$pid" --fsize=unlimited
type_keys a
save_in_dialog
saved() { grep -q "^Lap, 2 , 1 ," kvel000.csv; }
wait_for 10 saved || fail "the kept race was not saved after the limit was raised"
[ "$(head -c 997 kvel000.csv | md5sum)" = "$results_kept" ] || fail "the saved block did not go after the old content"

# Exit with OK: the program writes the settings once more and ends with 0.
xdotool windowfocus --sync "$main" 2>/dev/null || true
wait_for 5 is_active "$main" || fail "the main window takes no focus back"
exit_through_question
grep -q "^Entrant 23 with a name that is rather long, 24 " kvel119.dat || fail "the exit lost the settings"
[ "$(ls -A | sort | tr '\n' ' ')" = "kvel000.csv kvel119.dat " ] || fail "the folder holds more: $(ls -A)"
echo "file size limit test passed"
