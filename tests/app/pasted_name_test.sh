#!/usr/bin/env bash
# A real program on a virtual X display: names pasted into Name/ID's name
# edits with their line ends, through the clipboard (Ctrl+V) and the X
# selection (middle click), come in up to the line break, a tab kept; OK
# stores them and the settings file holds them.
#
#   tests/app/pasted_name_test.sh PROGRAM
#
# Needs xvfb-run, xauth, xdotool and xclip (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work_in_scratch_folder
fail() { echo "pasted name: $*; windows: $(window_names)" >&2; exit 1; }

car_settings 5 ' 0 , 0 , 0 , 0 , 0 , 0 , 1 ' > kvel119.dat

"$program" & pid=$!
wait_for 30 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
wait_for 5 is_active "$main" || fail "the main window does not hold the focus"

type_keys n
dialog=""
find_dialog() { dialog="$(xdotool search --onlyvisible --name '^Machine Name$' | head -1)"; [ -n "$dialog" ]; }
wait_for 10 find_dialog || fail "Name/ID did not open"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog" 2>/dev/null || true

# The name edit of row r (0 to 11) in the left column, at its middle.
click_name_edit() { xdotool mousemove --window "$dialog" 84 $((68 + 32 * $1)) click "${2:-1}"; }
# Empties the name edit of row r and leaves the cursor in it.
empty_name_edit() { click_name_edit "$1"; type_keys ctrl+a BackSpace; }

# Row 0 from the clipboard with Ctrl+V, row 1 with a tab inside, row 2
# from the X selection by a middle click.
empty_name_edit 0
printf 'Taro Yamada\r\nHanako\r\n' | xclip -selection clipboard
type_keys ctrl+v
empty_name_edit 1
printf 'Ann\tLee\n' | xclip -selection clipboard
type_keys ctrl+v
empty_name_edit 2
printf 'Bob\r\n' | xclip -selection primary
click_name_edit 2 2

# OK, the default button, below the rows.
xdotool mousemove --window "$dialog" 112 468 click 1
closed() { ! xdotool search --onlyvisible --name '^Machine Name$'; }
wait_for 10 closed || { find_box && fail "OK raised a hint: $(xdotool getwindowname "$box")"; fail "Name/ID stays open"; }

expected="$(printf 'Taro Yamada, 1 \r\nAnn\tLee, 2 \r\nBob, 3 \r\nCar3, 4 \r\n')"
[ "$(head -c ${#expected} kvel119.dat)" = "$expected" ] || fail "the settings file begins $(head -4 kvel119.dat | od -c | head -8)"

xdotool windowfocus --sync "$main" 2>/dev/null || true
exit_through_question
grep -q "^Bob, 3 " kvel119.dat || fail "the exit did not keep the names"
echo "pasted name test passed"
