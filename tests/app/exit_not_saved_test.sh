#!/usr/bin/env bash
# A real program in a read-only folder on a virtual X display: Exit and OK
# cannot write the settings file, and the message that says so, a failure
# with the error icon, stays up, with the program still running, until the
# operator presses its OK; then the program ends with exit code 1. The file
# and the folder stay as they were.
#
#   tests/app/exit_not_saved_test.sh PROGRAM
#
# Needs xvfb-run, xauth, xdotool, xwd and ImageMagick's convert
# (tools/deps.sh). Root writes into a
# read-only folder by its capabilities, so as root the program runs without
# them (setpriv), as an operator's would; exits 77 (skipped) where they
# cannot be dropped.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"

as_operator=()
if [ "$(id -u)" -eq 0 ]; then
  as_operator=(setpriv --bounding-set=-all --inh-caps=-all --ambient-caps=-all)
  "${as_operator[@]}" true 2>/dev/null || { echo "root's capabilities cannot be dropped here"; exit 77; }
fi

source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir "$work/race-day"
cd "$work/race-day"
export QT_QPA_PLATFORM=xcb

fail() {
  echo "exit not saved: $*" >&2
  echo "windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
  exit 1
}

car_settings 0 ' 0 , 0 , 0 , 0 , 0 , 0 , 0 ' > kvel119.dat
settings_before="$(md5sum < kvel119.dat)"
chmod a-w . kvel119.dat
"${as_operator[@]}" touch probe 2>/dev/null && fail "the folder takes new files: no write can fail here"

"${as_operator[@]}" "$program" & pid=$!

wait_for 30 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
wait_for 5 is_active "$main" || fail "the main window does not hold the focus"

type_keys e
wait_for 10 find_box || fail "no exit question"
question="$box"
press_enter_on "$question"

# The message is a box of the same caption in place of the question.
find_message() { find_box && [ "$box" != "$question" ]; }
ended_early() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  fail "the program ended $1 (exit code $status)"
}
wait_for 10 find_message || { ended && ended_early "without a message up"; fail "no message after the write failed"; }
message="$box"

# The error icon is a red disc; the information icon has no red.
red="$(xwd -id "$message" -silent | convert xwd:- -depth 8 txt:- |
  awk -F'[(),]' 'NR > 1 && $3 >= 224 && $4 < 64 && $5 < 64 { n++ } END { print n + 0 }')"
[ "$red" -ge 100 ] || fail "the message shows no error icon ($red red pixels)"

# It waits for its OK: the program must not end by itself.
! wait_for 3 ended || ended_early "with the message still unread"
[ "$(md5sum < kvel119.dat)" = "$settings_before" ] || fail "the settings file changed"

press_enter_on "$message"
expect_exit_code 1 "the message that the settings were not saved"
[ "$(md5sum < kvel119.dat)" = "$settings_before" ] || fail "the settings file changed"
[ "$(ls -A)" = "kvel119.dat" ] || fail "the folder holds more: $(ls -A)"
echo "exit not saved test passed"
