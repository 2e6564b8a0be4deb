#!/usr/bin/env bash
# A real program whose receiver line stops taking bytes (the
# pseudo-terminal's output stopped, as flow control does) from before the
# start, on a virtual X display, while the receiver goes on reporting
# passings, 20 a second for 6 s: every passing counts, the port stays open
# and nothing is said about it, a lap keyed right after the Stop carries
# its true time, and once the line runs again the signals the line could
# not take reach the receiver in order, the Stop's release 3 s after the
# Stop. Prints how late that lap was recorded.
#
#   tests/app/stopped_line_test.sh PROGRAM [PYTHON]
#
# Needs xvfb-run, xauth, xdotool and xclip (tools/deps.sh), and Python 3.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
python="${2:-python3}"
source "$here/tools/drive_on_x.sh"
source "$here/tests/app/receiver_line.sh"
run_on_virtual_display "$0" "$program" "$python"

work_in_scratch_folder

fail() {
  echo "stopped line: $*" >&2
  exit 1
}

# Entrant 0 named Car0 with ID 101, the others unnamed with IDs 102 to 124;
# no minimum lap; the announcement says the lap counts; the lap time on the
# clipboard; no sound; the receiver on COM1.
write_receiver_settings "0 0 1 1 0 0 1"
start_receiver_line "$python"

start_on_receiver_line "$program"

# Presses KEY for a lap and prints the moment it was pressed and the lap
# time the program put on the clipboard (an entrant's first lap: its race
# clock).
lap_of() {
  local before pressed
  before="$(clipboard || true)"
  pressed="$(date +%s.%N)"
  xdotool key --clearmodifiers "$1"
  changed() { [ "$(clipboard)" != "$before" ]; }
  wait_for 5 changed || return 1
  echo "$pressed $(clipboard)"
}
# No message box at any time: the port is never given up.
boxes() { xdotool search --name '^Korvik Vimo$' 2>/dev/null | wc -l; }
no_box() { [ "$(boxes)" -eq 0 ] || fail "a message box appeared: the port was given up"; }

line stop || fail "the receiver's line cannot be stopped"
type_keys s  # the start: its mark and release cannot be written
line "passings 120 50 101" || fail "the receiver cannot send its passings"
no_box
# The announcement: Car0's lap count, then the clipboard's own words.
type_keys c
said() { clipboard | grep -q 'ラップ'; }
wait_for 5 said || fail "no announcement on the clipboard"
laps="$(clipboard | grep -o '[0-9]*ラップ' | head -1 | tr -dc 0-9)"
echo "stopped line: $laps of 120 passings counted"
[ "$laps" = 120 ] || fail "$laps of 120 passings counted"

read -r pressed1 lap1 < <(lap_of 1) || true
[ -n "${lap1:-}" ] || fail "no lap time on the clipboard for the lap before the Stop"
xdotool key --clearmodifiers s  # Stop: its mark cannot be written
read -r pressed2 lap2 < <(lap_of 2) || true
[ -n "${lap2:-}" ] || fail "no lap time on the clipboard for the lap after the Stop"
late="$(awk -v p1="$pressed1" -v l1="$lap1" -v p2="$pressed2" -v l2="$lap2" \
  'BEGIN { x = (l2 - l1) - (p2 - p1); printf "%.2f", (x < 0 ? -x : x) < 0.005 ? 0 : x }')"
echo "stopped line: a lap keyed right after the Stop was recorded $late s late"
awk -v late="$late" 'BEGIN { exit !(late < 0.3) }' || fail "the lap after the Stop was recorded $late s late"
[ -z "$(received)" ] || fail "the stopped line passed on $(received)"
no_box

# The start's mark and release and the Stop's mark as soon as the line
# runs, then the Stop's release.
line start || fail "the receiver's line cannot be restarted"
wait_for 5 received_is 390d0a390d0a350d0a350d0a390d0a390d0a ||
  fail "the receiver got $(received) rather than the start's signals and the Stop's mark"
wait_for 5 received_is 390d0a390d0a350d0a350d0a390d0a390d0a350d0a350d0a ||
  fail "the receiver got $(received) rather than the Stop's release as well"
no_box
alive || fail "the program ended"
type_keys s
exit_through_question
echo "stopped line test passed"
