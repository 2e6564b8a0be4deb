# Sourced by the scripts that drive a real program whose timing receiver is
# a pseudo-terminal (receiver_line.py): the settings and the receiver's
# side of the line. The script defines `fail` and works in its own folder.

#   write_receiver_settings FLAGS
# Car0 with ID 101 and 23 unnamed entrants with IDs 102 to 124, race time
# 600 s, no minimum lap, line 26's seven flags as given (say_position,
# say_name, say_lap, say_lap_time, sound_mci, sound_beep, sound_none), the
# receiver on COM1.
write_receiver_settings() {
  {
    printf 'Car0, 101 \r\n'
    for k in $(seq 1 23); do printf ', %d \r\n' $((101 + k)); done
    printf ' 600 , 0 \r\n'
    printf ' %s \r\n' "$(echo "$1" | sed 's/ / , /g')"
    printf ' 1 ,\r\n'
  } > kvel119.dat
}

#   start_receiver_line PYTHON
# Starts the receiver's line, its log in line.log; sets `slave` to the path
# the program opens as COM1.
start_receiver_line() {
  coproc LINE { exec "$1" "$here/tests/app/receiver_line.py" "$PWD/line.log"; }
  read -r -t 10 slave <&"${LINE[0]}" || fail "no pseudo-terminal for the receiver"
}

#   start_on_receiver_line PROGRAM
# Starts the program with the receiver on COM1 (its process in `pid`) and
# waits until its main window holds the focus.
start_on_receiver_line() {
  KVEL000_COM1="$slave" "$1" & pid=$!
  wait_for 20 find_main || fail "the main window did not appear"
  wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
  wait_for 5 is_active "$main" || fail "the main window does not hold the focus"
}

#   line COMMAND
# One command to the receiver's line (see receiver_line.py); true once done.
line() {
  local answer
  echo "$1" >&"${LINE[1]}"
  read -r -t 30 answer <&"${LINE[0]}" && [ "$answer" = ok ]
}

# What reached the receiver, in hex.
received() { od -An -tx1 line.log 2>/dev/null | tr -d ' \n'; }
received_is() { [ "$(received)" = "$1" ]; }

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
