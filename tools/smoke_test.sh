#!/usr/bin/env bash
# Smoke test of a real program on a virtual X display: kvel000-131-24c runs
# a short race from the keyboard, puts the announcement on the clipboard and
# exits through its exit question, rewriting the settings file.
#
#   tools/smoke_test.sh [program] [screenshot.xwd]
#
# The program defaults to build/src/app/kvel000-131-24c; the screenshot of
# the ready screen is kept where the second argument says (default: next to
# the program). Needs xvfb-run, xauth, xdotool, xclip and xwd (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$here/build/src/app/kvel000-131-24c}")"
shot="${2:-$(dirname "$program")/smoke_test.xwd}"
[ -x "$program" ] || { echo "smoke test: no program at $program" >&2; exit 1; }

if [ -z "${KVEL_SMOKE_INSIDE_X:-}" ]; then
  export KVEL_SMOKE_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$shot"
fi

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=xcb

fail() { echo "smoke test: $*" >&2; exit 1; }

source "$here/tools/wait_for.sh"

# Settings: 24 entrants, 10 minutes, no minimum lap, announcement of
# position, name and laps, beeps, no serial port. Written without the final
# 0x1A that the program's own writer adds, so a rewrite is visible.
{
  for k in $(seq 0 23); do printf 'Car%d, %d \r\n' "$k" $((k + 1)); done
  printf ' 600 , 0 \r\n'
  printf ' 1 , 1 , 1 , 0 , 0 , 1 , 0 \r\n'
  printf ' 0 ,\r\n'
} > kvel119.dat

"$program" & pid=$!

window=""
find_main() { window="$(xdotool search --name '^Korvik Vimo Ver1\.31b \(24-ID\)$' | head -1)"; [ -n "$window" ]; }
wait_for 20 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$window" || fail "the main window takes no focus"

geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
[ "$geometry" = "1023x767" ] || fail "main window is $geometry, not 1023x767"
sleep 0.5
xwd -id "$window" -silent > "$shot" || fail "no screenshot"

type_keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done; }

# Start, laps of entrants 0, 1 and 0, stop, end, then positions/voice.
type_keys s
sleep 1
type_keys 0 1 0 s s c
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
has_announcement() { clipboard | grep -q 'Car0'; }
wait_for 10 has_announcement || fail "no announcement on the clipboard (got: '$(clipboard)')"
clipboard | grep -q '2ラップ' || fail "Car0's two laps are not announced: '$(clipboard)'"

# Exit, answering the question with Enter (OK).
type_keys e
box=""
find_box() { box="$(xdotool search --name '^Korvik Vimo$' | head -1)"; [ -n "$box" ]; }
wait_for 10 find_box || fail "no exit question"
xdotool windowfocus --sync "$box" 2>/dev/null || true
type_keys Return

ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 10 ended || fail "the program did not end after the exit question"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(tail -c 3 kvel119.dat | od -An -tx1 | tr -d ' \n')" = "0d0a1a" ] ||
  fail "the settings file was not rewritten on exit"
grep -q '^Car23, 24 ' kvel119.dat || fail "the rewritten settings lost an entrant"

echo "smoke test passed (screenshot: $shot)"
