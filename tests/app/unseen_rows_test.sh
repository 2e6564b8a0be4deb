#!/usr/bin/env bash
# A real program on a virtual X display: in kvel000-121-8 the Name/ID rows 8
# and 9 stand below the buttons, out of the operator's reach. A line break
# in row 8's name, from a hand-edited settings file, does not hold up OK:
# Enter on the dialog (OK has the focus) closes it without a hint, and the
# settings file keeps rows 8 and 9 as they were.
#
#   tests/app/unseen_rows_test.sh PROGRAM
#
# Needs xvfb-run, xauth and xdotool (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work_in_scratch_folder
fail() { echo "unseen rows: $*; windows: $(window_names)" >&2; exit 1; }

{
  for k in $(seq 0 7); do printf 'Car%d, %d \r\n' "$k" $((k + 1)); done
  printf '"Ts\nubasa", 109 \r\n'
  printf 'Hikari, 110 \r\n'
  for k in $(seq 10 23); do printf ', 0 \r\n'; done
  printf ' 600 , 5 \r\n'
  printf ' 0 , 0 , 0 , 0 , 0 , 0 , 1 \r\n'
  printf ' 0 ,\r\n'
} > KVEL119.dat

find_main() { main="$(xdotool search --name '^Korvik Vimo Ver1\.21b \(8-ID\)$' | head -1)"; [ -n "$main" ]; }
"$program" & pid=$!
wait_for 30 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
wait_for 5 is_active "$main" || fail "the main window does not hold the focus"

type_keys n
dialog=""
find_dialog() { dialog="$(xdotool search --onlyvisible --name '^Machine Name$' | head -1)"; [ -n "$dialog" ]; }
wait_for 10 find_dialog || fail "Name/ID did not open"
wait_for 5 is_active "$dialog" || xdotool windowactivate --sync "$dialog" 2>/dev/null || true
wait_for 5 is_active "$dialog" || fail "Name/ID takes no focus"
type_keys Return
closed() { ! xdotool search --onlyvisible --name '^Machine Name$'; }
wait_for 10 closed || { find_box && fail "OK raised a hint for a row out of sight"; fail "Name/ID stays open"; }
! find_box || fail "a message came up"

expected="$(printf 'Car7, 8 \r\nTs\nubasa, 109 \r\nHikari, 110 \r\n, 0 \r\n')"
rows="$(sed -n '8,12p' KVEL119.dat)"
[ "$rows" = "$expected" ] || fail "the settings file's rows 8 to 11 are: $(printf '%s' "$rows" | od -c | head -6)"

exit_through_question
echo "unseen rows test passed"
