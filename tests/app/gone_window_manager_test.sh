#!/usr/bin/env bash
# A real program on a virtual X display asks a running window manager
# (openbox) for its window's frame before it shows the window, and asks
# nothing of one that was killed and left its announcements on the root
# window: the window then shows at once at the layout's place and size, as
# without a window manager.
#
#   tests/app/gone_window_manager_test.sh PROGRAM
#
# Needs xvfb-run, xauth, xdotool, xprop, xwininfo, xev and openbox
# (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"

source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work="$(mktemp -d)"
pid=""
trap 'for p in $pid $events $wm; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=xcb

fail() { echo "gone window manager: $*" >&2; exit 1; }

car_settings 0 ' 0 , 0 , 0 , 0 , 0 , 0 , 0 ' > kvel119.dat

mapped() { xwininfo -id "$main" | grep -q 'Map State: IsViewable'; }
# Starts the program in the recording NAME of the window events and waits
# until its main window is on the screen; the requests for a frame that
# were sent go to "$work/NAME.requests".
start_recorded() {
  "$program" & pid=$!
  wait_for 20 find_main || fail "$1: the main window did not appear"
  wait_for 10 mapped || fail "$1: the main window was not mapped"
  stop_recording
  grep '_NET_REQUEST_FRAME_EXTENTS' "$work/$1.events" > "$work/$1.requests" || true
}
stop_program() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# A running window manager is asked, and the recording sees the request.
start_openbox || fail "openbox did not start"
record_windows alive
start_recorded alive
[ -s alive.requests ] || fail "no frame was asked of the running window manager"
stop_program

# Killed, it leaves its announcements on the root window, naming a check
# window that is gone. (The recording keeps a client on the display, so the
# X server does not reset when the window manager's connection ends.)
record_windows gone
kill -9 "$wm"
wait "$wm" 2>/dev/null || true
wm=""
announced="$(xprop -root _NET_SUPPORTED)"
[[ "$announced" == *_NET_REQUEST_FRAME_EXTENTS* ]] ||
  fail "the killed window manager's announcements are not on the root window"
! window_manager_alive || fail "the killed window manager still looks alive"

start_recorded gone
[ ! -s gone.requests ] || fail "a frame was asked of the killed window manager: $(cat gone.requests)"
geometry="$(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')"
[ "$geometry" = "0 0 1023 767" ] || fail "without a running window manager the window is at $geometry, not 0 0 1023 767"
stop_program

echo "gone window manager test passed"
