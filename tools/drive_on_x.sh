# Sourced by the scripts that drive a real program on a virtual X display
# with xdotool; brings wait_for along. The script sets `pid` to the
# program's process, `work` to its scratch folder, and has a `fail`.
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

#   run_on_virtual_display "$0" ARGS...
# Starts the calling script again on a virtual X display of its own, unless
# it already runs on one.
run_on_virtual_display() {
  if [ -z "${KVEL_INSIDE_X:-}" ]; then
    export KVEL_INSIDE_X=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# Works in a fresh folder, which goes when the script ends, with the
# program (its process in `pid`) if it still runs; the folder's path is in
# `work`. The program is to take the virtual display as an X client.
work_in_scratch_folder() {
  pid=""
  work="$(mktemp -d)"
  trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  cd "$work"
  export QT_QPA_PLATFORM=xcb
}

#   car_settings LOW_LIMIT FLAGS > kvel119.dat
# A settings file of 24 entrants Car0 to Car23 with the IDs 1 to 24, a race
# of 10 minutes, the minimum lap LOW_LIMIT seconds, the seven option flags
# FLAGS (announce position, name, laps, lap time; wave, beep, no sound, as
# " 1 , 1 , 1 , 0 , 0 , 1 , 0 ") and no serial port; without the final 0x1A
# that the program's own writer adds, so a rewrite is visible.
car_settings() {
  for k in $(seq 0 23); do printf 'Car%d, %d \r\n' "$k" $((k + 1)); done
  printf ' 600 , %s \r\n' "$1"
  printf '%s\r\n' "$2"
  printf ' 0 ,\r\n'
}

# The names of the windows there are, for a failure's message.
window_names() { xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|'; }

# Presses the keys one by one, each with time to be taken.
type_keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done; }

# The main window of kvel000-131-24c into `main`, the message box into `box`.
main=""
find_main() { main="$(xdotool search --name '^Korvik Vimo Ver1\.31b \(24-ID\)$' | head -1)"; [ -n "$main" ]; }
box=""
find_box() { box="$(xdotool search --name '^Korvik Vimo$' | head -1)"; [ -n "$box" ]; }

# True when the window holds the keyboard focus.
is_active() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

alive() { kill -0 "$pid" 2>/dev/null; }
ended() { ! alive; }

# Enter on a box (a question or a message), once it holds the focus.
press_enter_on() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
  type_keys Return
}

#   expect_exit_code CODE WHAT
# Waits for the program to end after WHAT; `fail` (the calling script's)
# when it does not, or ends with another exit code.
expect_exit_code() {
  wait_for 10 ended || fail "the program did not end after $2"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$1" ] || fail "exit code $status after $2, not $1"
}

# Saves the results in the save dialog that the Save key opened, under the
# name it offers (kvel000.csv): Enter once the dialog holds the focus.
find_save() { xdotool search --name '^kvel000\.csv$|^$' >/dev/null && [ "$(xdotool getactivewindow getwindowname)" != "Korvik Vimo Ver1.31b (24-ID)" ]; }
save_has_focus() { local w; w="$(xdotool getwindowfocus 2>/dev/null)" && [ "$w" != "$main" ]; }
save_in_dialog() {
  wait_for 10 find_save || fail "the save dialog did not open"
  wait_for 5 save_has_focus || fail "the save dialog takes no focus"
  type_keys Return
}

# Closes the message box with its OK and gives the focus back to the main
# window.
close_box() {
  press_enter_on "$box"
  wait_for 10 eval '! xdotool search --name "^Korvik Vimo$"' || fail "the message box stays"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  wait_for 5 is_active "$main" || fail "the main window takes no focus back"
}

# Ends the program through Exit and OK on its question; `fail` when it
# does not end with 0.
exit_through_question() {
  # The keys go to the window that holds the focus: the main window's, once
  # a dialog closed, comes back a moment after the dialog went.
  wait_for 5 is_active "$main" || fail "the main window does not hold the focus for the exit"
  type_keys e
  wait_for 10 find_box || fail "no exit question"
  press_enter_on "$box"
  expect_exit_code 0 "the exit question"
}

# A window manager runs: the root window's _NET_SUPPORTING_WM_CHECK names a
# window that names itself the same way.
window_manager_alive() {
  local check
  check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')"
  [ -n "$check" ] && [ "$(xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null)" = \
    "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # $check" ]
}

# Starts openbox into `wm`; false when it does not run within ten seconds.
wm=""
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 & wm=$!
  wait_for 10 window_manager_alive
}

# The window system's record of the top-level windows (xev on the root
# window: their creation, mapping and changes, the root window's properties
# and the requests sent to the window manager) into "$work/NAME.events",
# from before the program starts; ready once it shows a mark set on the
# root window.
events=""
record_windows() {
  xev -root -event substructure -event property > "$work/$1.events" & events=$!
  marked() {
    xprop -root -f KVEL_RECORDING_MARK 8s -set KVEL_RECORDING_MARK "$1"
    grep -q KVEL_RECORDING_MARK "$work/$1.events"
  }
  wait_for 5 marked "$1" || fail "xev records no window events"
}
stop_recording() {
  kill "$events" 2>/dev/null || true
  wait "$events" 2>/dev/null || true
  events=""
}
