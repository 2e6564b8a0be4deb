# Sourced by the scripts that drive a real program: waits on a condition,
# not a fixed time.
#
#   wait_for SECONDS COMMAND [ARGS...]
# Runs the command every tenth of a second until it succeeds; fails when it
# has not succeeded within SECONDS.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}
