#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody", for the checks
# whose rules differ for root (the serial port's exclusive open, the files'
# permissions). Exits 77 (skipped) where that cannot be done: not root, no
# setpriv, or a build folder that nobody may enter.
set -u
[ "$(id -u)" -eq 0 ] || { echo "not root: the tests already ran unprivileged"; exit 77; }
command -v setpriv >/dev/null || { echo "no setpriv"; exit 77; }
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
"${as_nobody[@]}" test -x "$1" || { echo "nobody cannot run $1"; exit 77; }
cd /tmp && exec "${as_nobody[@]}" "$@"
