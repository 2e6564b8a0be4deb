#!/usr/bin/env bash
# Builds the programs and starts kvel000-131-24c in the operator's working
# folder, ${XDG_DATA_HOME:-~/.local/share}/kvel000: a copy of the shipped
# track/ made on first use and kept from then on (tools/track_copy.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
tools/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target kvel000-131-24c
work="$(tools/track_copy.sh)"
echo "kvel000-131-24c works in $work"
cd "$work" && exec "$repo/build/src/app/kvel000-131-24c"
