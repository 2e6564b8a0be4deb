#!/usr/bin/env bash
# Smoke test of a real program on a virtual X display: kvel000-131-24c shows
# its window at the layout's outer size from its first frame on, also when
# start-up ends in an error box (no settings file), with the clock inside its
# panel, runs a short race from the keyboard, puts the announcement on the
# clipboard and exits through its exit question, rewriting the settings
# file. A window manager (openbox) frames the window when one is installed.
#
#   tools/smoke_test.sh [program] [screenshot.xwd]
#
# The program defaults to build/src/app/kvel000-131-24c; the screenshot of
# the ready screen is kept where the second argument says (default: next to
# the program). Needs xvfb-run, xauth, xdotool, xclip, xwd, xprop, xwininfo,
# xev and ImageMagick's convert (tools/deps.sh); openbox is used when
# present.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$here/build/src/app/kvel000-131-24c}")"
shot="${2:-$(dirname "$program")/smoke_test.xwd}"
[ -x "$program" ] || { echo "smoke test: no program at $program" >&2; exit 1; }

source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program" "$shot"

work="$(mktemp -d)"
pid=""
trap 'for p in $pid $events $wm; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=xcb

fail() { echo "smoke test: $*" >&2; exit 1; }

if command -v openbox >/dev/null; then
  start_openbox || fail "openbox did not start"
fi

# The outer size: the client area plus the frame the window manager drew.
outer_size() {
  local w h left right top bottom
  w="$(xwininfo -id "$main" | sed -n 's/.*Width: //p')"
  h="$(xwininfo -id "$main" | sed -n 's/.*Height: //p')"
  read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS |
    sed -n 's/.* = //p' | tr -d ',' | grep . || echo 0 0 0 0)
  echo "$((w + left + right))x$((h + top + bottom))"
}

# Every geometry the main window's frame had from the moment it was mapped,
# one "x y width height" a line, in a recording that has ended.
mapped_frame_geometries() {
  awk -v client="$(printf '0x%x' "$main")" '
    /^[A-Za-z]+ event,/ { type = $1; next }
    type == "ReparentNotify" && /parent/ { gsub(/,/, " "); if ($4 == client) frame = $6; type = ""; next }
    (type == "CreateNotify" || type == "ConfigureNotify") && /width/ {
      gsub(/[(),]/, " "); at[$4] = $5 " " $6 " " $8 " " $10; if ($4 == frame && mapped) print at[$4]; type = ""; next }
    type == "MapNotify" && /window/ { gsub(/,/, " "); if ($4 == frame && !mapped) { mapped = 1; print at[$4] }; type = ""; next }
  ' "$work/$1.events"
}
# The frame stood at the layout's place and size from its first mapped
# moment on; without a window manager there is no frame to look at.
check_first_frame() {
  stop_recording
  [ -n "$wm" ] || return 0
  local seen
  seen="$(mapped_frame_geometries "$1" | awk '!seen[$0]++' | tr '\n' ';')"
  [ "$seen" = "0 0 1023 767;" ] || fail "$1: the main window's frame was, from its mapping on: $seen"
}

# Started without a settings file, the program shows its window and the
# error box over it; the window has its outer size all the while, and OK on
# the box ends the program.
mkdir no_settings
record_windows no_settings
(cd no_settings && exec "$program") & pid=$!
wait_for 20 find_main || fail "no settings file: the main window did not appear"
wait_for 10 find_box || fail "no settings file: no error box"
[ "$(outer_size)" = "1023x767" ] || fail "no settings file: the main window is $(outer_size) outside behind the error box"
check_first_frame no_settings
press_enter_on "$box"
expect_exit_code 1 "the error box of a start without a settings file"
[ -z "$(ls -A no_settings)" ] || fail "no settings file: files were written: $(ls -A no_settings)"

# Settings: 24 entrants, 10 minutes, no minimum lap, announcement of
# position, name and laps, beeps, no serial port. Written without the final
# 0x1A that the program's own writer adds, so a rewrite is visible.
car_settings 0 ' 1 , 1 , 1 , 0 , 0 , 1 , 0 ' > kvel119.dat

record_windows start
"$program" & pid=$!

wait_for 20 find_main || fail "the main window did not appear"
wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
is_layout_size() { [ "$(outer_size)" = "1023x767" ]; }
wait_for 5 is_layout_size || fail "main window is $(outer_size) outside, not 1023x767"
check_first_frame start
if [ -n "$wm" ]; then
  actions="$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)"
  case "$actions" in
    *RESIZE* | *MAXIMIZE*) fail "the window manager may resize or maximize the window: $actions" ;;
  esac
fi

# The ready screen's clock panel, (56,32)-(180,53) with black top and left
# edges: the caption's colon ends left of it, the clock's digits stand in it
# from x 80 to 167, nothing of the text reaches right of it.
pixels() {  # x y w h: one "x,y #RRGGBB" a line, in client coordinates
  convert "$shot" -crop "$3x$4+$1+$2" +repage txt:- |
    awk -v ox="$1" -v oy="$2" 'NR > 1 { split($1, p, /[,:]/); print p[1] + ox "," p[2] + oy, $3 }'
}
count() {  # colour x y w h
  pixels "$2" "$3" "$4" "$5" | grep -c " $1" || true
}
panel_ok() {
  xwd -id "$main" -silent > "$shot" || return 1
  [ "$(count '#000000' 56 32 1 22)" -eq 22 ] &&       # left edge
    [ "$(count '#000000' 55 32 128 1)" -eq 128 ] &&   # top edge
    [ "$(count '#000000' 0 36 56 18)" -gt 20 ] &&     # the caption " Time :"
    [ "$(count '#FFFFFF' 57 33 23 21)" -eq 483 ] &&   # nothing between edge and digits
    [ "$(count '#000000' 80 33 88 21)" -gt 60 ] &&    # the digits
    [ "$(count '#FFFFFF' 168 33 13 21)" -eq 273 ] &&  # nothing between digits and end
    [ "$(count '#C0C0C0' 181 33 49 21)" -eq 1029 ]    # nothing right of the panel
}
wait_for 5 panel_ok || fail "the clock and its panel are not as laid out (screenshot: $shot)"

# Start, laps of entrants 0, 1 and 0, stop, end, then positions/voice.
type_keys s
sleep 1
type_keys 0 1 0 s s c
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
has_announcement() { clipboard | grep -q 'Car0'; }
wait_for 10 has_announcement || fail "no announcement on the clipboard (got: '$(clipboard)')"
clipboard | grep -q '2ラップ' || fail "Car0's two laps are not announced: '$(clipboard)'"

# Exit, answering the question with Enter (OK).
exit_through_question
[ "$(tail -c 3 kvel119.dat | od -An -tx1 | tr -d ' \n')" = "0d0a1a" ] ||
  fail "the settings file was not rewritten on exit"
grep -q '^Car23, 24 ' kvel119.dat || fail "the rewritten settings lost an entrant"

echo "smoke test passed (screenshot: $shot)"
