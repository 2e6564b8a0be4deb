#!/usr/bin/env bash
# A real program started in a folder whose kvel119.dat is a pipe, a folder
# or a link to a device: it must report the missing settings file (error 53,
# written to standard error as the error box opens) instead of waiting, and
# leave the thing as it is.
#
#   tests/app/settings_not_a_file_test.sh PROGRAM
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

fail() { echo "settings not a file: $*" >&2; exit 1; }

source "$here/tools/wait_for.sh"

for kind in pipe folder device; do
  dir="$work/$kind"
  mkdir "$dir"
  case $kind in
    pipe) mkfifo "$dir/kvel119.dat" ;;
    folder) mkdir "$dir/kvel119.dat" ;;
    device) ln -s /dev/null "$dir/kvel119.dat" ;;
  esac
  before="$(stat -c %F "$dir/kvel119.dat")"

  (cd "$dir" && exec "$program") 2>"$dir.err" & pid=$!
  reported() { grep -q "error 53 in load_settings: The settings file kvel119.dat was not found" "$dir.err"; }
  wait_for 30 reported || fail "$kind: no report of a missing settings file (stderr: $(cat "$dir.err"))"
  # The error box waits for its OK; the report is all this test needs.
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""

  [ "$(stat -c %F "$dir/kvel119.dat")" = "$before" ] || fail "$kind: kvel119.dat was changed"
  [ "$(ls -A "$dir")" = "kvel119.dat" ] || fail "$kind: the folder holds more: $(ls -A "$dir")"
  echo "$kind: reported as a missing settings file"
done
