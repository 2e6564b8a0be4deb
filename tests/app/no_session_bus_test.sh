#!/usr/bin/env bash
# A real program started on a virtual X display without a session bus (no
# DBUS_SESSION_BUS_ADDRESS, none in the runtime folder) shows its window
# without starting a bus of its own: dbus-launch, which the D-Bus library
# would run to start one, stands first on PATH and tells when it was run.
#
#   tests/app/no_session_bus_test.sh PROGRAM
#
# Needs xvfb-run, xauth and xdotool (tools/deps.sh). Skipped (77) where
# dbus-launch is installed where the library runs it without PATH.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
[ ! -e /usr/bin/dbus-launch ] || { echo "/usr/bin/dbus-launch is installed"; exit 77; }

source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/runtime" "$work/race-day"
chmod 700 "$work/runtime"
cd "$work/race-day"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS

fail() { echo "no session bus: $*" >&2; exit 1; }

printf '#!/bin/sh\necho "$@" >> "%s"\nexit 1\n' "$work/dbus-launch-runs" > "$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"

car_settings 0 ' 0 , 0 , 0 , 0 , 0 , 0 , 0 ' > kvel119.dat

PATH="$work/bin:$PATH" "$program" & pid=$!
wait_for 20 find_main || fail "the main window did not appear"
alive || fail "the program ended"
[ ! -e "$work/dbus-launch-runs" ] || fail "dbus-launch was run: $(cat "$work/dbus-launch-runs")"
echo "no session bus test passed"
