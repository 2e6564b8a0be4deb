#!/usr/bin/env bash
# A real program whose receiver line stops taking bytes (the
# pseudo-terminal's output stopped, as flow control does), on a virtual X
# display: the Stop's mark cannot be written, yet no pass waits for it, so a
# lap keyed right after the Stop carries its true time. A second later the
# program says the port took no bytes and closes it (the mark is dropped),
# opens it again by itself, and once the line runs again the Stop's release
# reaches the receiver. Prints how late that lap was recorded.
#
#   tests/app/stopped_line_test.sh PROGRAM [PYTHON]
#
# Needs xvfb-run, xauth, xdotool and xclip (tools/deps.sh), and Python 3.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
python="${2:-python3}"
source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program" "$python"

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "${LINE_PID:-}" ] && kill "$LINE_PID" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=xcb

fail() {
  echo "stopped line: $*" >&2
  exit 1
}

# 24 entrants with IDs 101 to 124, no minimum lap, the lap time on the
# clipboard, no sound, the receiver on COM1.
{
  for k in $(seq 0 23); do printf 'Car%d, %d \r\n' "$k" $((101 + k)); done
  printf ' 600 , 0 \r\n'
  printf ' 0 , 0 , 0 , 1 , 0 , 0 , 1 \r\n'
  printf ' 1 ,\r\n'
} > kvel119.dat

coproc LINE { exec "$python" "$here/tests/app/receiver_line.py" "$work/line.log"; }
read -r -t 10 slave <&"${LINE[0]}" || fail "no pseudo-terminal for the receiver"
line() {
  local answer
  echo "$1" >&"${LINE[1]}"
  read -r -t 5 answer <&"${LINE[0]}" && [ "$answer" = ok ]
}
# What reached the receiver, in hex.
received_is() { [ "$(od -An -tx1 line.log 2>/dev/null | tr -d ' \n')" = "$1" ]; }

KVEL000_COM1="$slave" "$program" & pid=$!
wait_for 20 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
wait_for 5 is_active "$main" || fail "the main window does not hold the focus"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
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

type_keys s
wait_for 5 received_is 390d0a390d0a350d0a350d0a || fail "the start's mark and release did not reach the receiver"
sleep 1
read -r pressed1 lap1 < <(lap_of 1) || true
[ -n "${lap1:-}" ] || fail "no lap time on the clipboard for the lap before the Stop"

line stop || fail "the receiver's line cannot be stopped"
xdotool key --clearmodifiers s  # Stop: its mark cannot be written
read -r pressed2 lap2 < <(lap_of 2) || true
[ -n "${lap2:-}" ] || fail "no lap time on the clipboard for the lap after the Stop"
late="$(awk -v p1="$pressed1" -v l1="$lap1" -v p2="$pressed2" -v l2="$lap2" \
  'BEGIN { x = (l2 - l1) - (p2 - p1); printf "%.2f", (x < 0 ? -x : x) < 0.005 ? 0 : x }')"
echo "stopped line: a lap keyed right after the Stop was recorded $late s late"

# The receiver's messages (lost, then back) share one box: never two.
boxes() { xdotool search --name '^Korvik Vimo$' 2>/dev/null | wc -l; }
most_boxes=0
count_boxes() { local b; b=$(boxes); [ "$b" -le "$most_boxes" ] || most_boxes=$b; }
box_counted() { count_boxes; [ "$(boxes)" -ge 1 ]; }
received_counting() { count_boxes; received_is "$1"; }

wait_for 5 box_counted || fail "no message that the port took no bytes"
alive || fail "the program ended"
line start || fail "the receiver's line cannot be restarted"
# The mark was dropped with the port; the release goes out on the port
# opened again.
wait_for 10 received_counting 390d0a390d0a350d0a350d0a350d0a350d0a ||
  fail "the receiver got $(od -An -tx1 line.log | tr -d '\n') rather than the start's signals and the Stop's release"
awk -v late="$late" 'BEGIN { exit !(late < 0.3) }' || fail "the lap after the Stop was recorded $late s late"

# The receiver's box, closed with its OK, and again if the back message
# came after that; then End and Exit.
close_boxes() {
  for b in $(xdotool search --name '^Korvik Vimo$'); do
    press_enter_on "$b"
  done
}
close_boxes
wait_for 4 box_counted && close_boxes
no_boxes() { [ "$(boxes)" -eq 0 ]; }
wait_for 10 no_boxes || fail "the message stays"
[ "$most_boxes" -eq 1 ] || fail "the receiver's messages took $most_boxes boxes rather than one"
xdotool windowfocus --sync "$main" 2>/dev/null || true
wait_for 5 is_active "$main" || fail "the main window takes no focus back"
type_keys s
exit_through_question
echo "stopped line test passed"
