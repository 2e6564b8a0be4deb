#!/usr/bin/env bash
# A real program on a virtual X display, first with a settings file that its
# owner made read-only, then with one that is a link into a folder that race
# folders share. The read-only file is not replaced: a message says so, the
# file keeps its contents, permissions and inode, and once it is writable
# again the next write and the exit go through. The link stays a link and
# the shared file takes every write.
#
#   tests/app/settings_link_and_read_only_test.sh PROGRAM
#
# Needs xvfb-run, xauth and xdotool (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb

fail() {
  echo "settings link and read-only: $*" >&2
  echo "windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
  exit 1
}

# A good file with a 28th line, which every write drops: a written file
# shows.
settings_file() {
  for k in $(seq 0 23); do printf 'Entrant %02d, %d \r\n' "$k" $((k + 1)); done
  printf ' 600 , 5 \r\n'
  printf ' 0 , 0 , 0 , 0 , 0 , 1 , 0 \r\n'
  printf ' 0 ,\r\n'
  printf 'Left over, 99 \r\n'
  printf '\x1a'
}
written() { ! grep -q "Left over" "$1"; }
# Inode, permissions, owner and contents.
state() { echo "$(stat -L -c '%i %a %U' "$1") $(md5sum < "$1")"; }

start_in() {
  cd "$1"
  "$program" & pid=$!
  wait_for 30 find_main || fail "the main window did not appear"
  wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
  wait_for 5 is_active "$main" || fail "the main window does not hold the focus"
}

setup_ok() {
  type_keys t
  local setup=""
  find_setup() { setup="$(xdotool search --name '^Setup$' | head -1)"; [ -n "$setup" ]; }
  wait_for 10 find_setup || fail "Setup did not open"
  wait_for 5 is_active "$setup" || fail "Setup takes no focus"
  type_keys Return
}

# A read-only settings file in a writable folder.
mkdir "$work/read-only"
settings_file > "$work/read-only/kvel119.dat"
chmod 0444 "$work/read-only/kvel119.dat"
before="$(state "$work/read-only/kvel119.dat")"
start_in "$work/read-only"
setup_ok
wait_for 10 find_box || fail "no message after the write to a read-only file"
alive || fail "the program ended at the write"
[ "$(state kvel119.dat)" = "$before" ] || fail "the read-only file changed: $(state kvel119.dat), was $before"
[ "$(ls -A)" = "kvel119.dat" ] || fail "the folder holds more: $(ls -A)"
close_box
chmod u+w kvel119.dat
setup_ok
wait_for 10 written kvel119.dat || fail "the file made writable again was not written"
find_box && fail "a message after the write to the writable file"
exit_through_question
echo "read-only file: not replaced, written once writable"

# A settings file that links into a shared folder.
mkdir "$work/shared" "$work/race"
settings_file > "$work/shared/kvel119.dat"
ln -s ../shared/kvel119.dat "$work/race/kvel119.dat"
start_in "$work/race"
setup_ok
wait_for 10 written "$work/shared/kvel119.dat" || fail "the shared file was not written"
[ "$(readlink kvel119.dat)" = "../shared/kvel119.dat" ] || fail "the link is gone: $(ls -l kvel119.dat)"
find_box && fail "a message after the write through the link"
exit_through_question
[ "$(readlink kvel119.dat)" = "../shared/kvel119.dat" ] || fail "the exit replaced the link: $(ls -l kvel119.dat)"
[ "$(ls -A)" = "kvel119.dat" ] || fail "the race folder holds more: $(ls -A)"
[ "$(ls -A ../shared)" = "kvel119.dat" ] || fail "the shared folder holds more: $(ls -A ../shared)"
grep -q "^Entrant 23, 24 " ../shared/kvel119.dat || fail "the shared file lost the settings"
echo "link: kept, the shared file written"
echo "settings link and read-only test passed"
