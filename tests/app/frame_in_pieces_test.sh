#!/usr/bin/env bash
# A real program on a virtual X display, its receiver on a pseudo-terminal:
# in the closing race the receiver begins a passing of Car0 (a blank and
# "101", a byte every 70 ms), and the operator's End is keyed after the
# first byte. The frame is acted on first, in the state its first byte
# found: Car0's finish, its lap time on the clipboard; then the End, after
# which the exit question comes.
#
#   tests/app/frame_in_pieces_test.sh PROGRAM [PYTHON]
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
  echo "frame in pieces: $*" >&2
  exit 1
}

# Car0 with ID 101, the others unnamed; no minimum lap; the lap time on the
# clipboard; no sound; the receiver on COM1.
write_receiver_settings "0 0 0 1 0 0 1"
start_receiver_line "$python"

start_on_receiver_line "$program"

type_keys s  # the start
wait_for 5 received_is 390d0a390d0a350d0a350d0a || fail "the start's signals did not reach the receiver"
type_keys s  # Stop: the race is closing
wait_for 5 received_is 390d0a390d0a350d0a350d0a390d0a390d0a || fail "the Stop's mark did not reach the receiver"
[ -z "$(clipboard || true)" ] || fail "a lap time on the clipboard before any passing"

line "around s _101" || fail "the receiver cannot send its passing"
lap_time() { clipboard | grep -Eq '^ ?[0-9]+\.[0-9][0-9]$'; }
wait_for 5 lap_time || fail "Car0's finish was not taken (the clipboard holds '$(clipboard || true)')"
echo "frame in pieces: Car0 finished at $(clipboard)"
alive || fail "the program ended"
exit_through_question
echo "frame in pieces test passed"
