#!/usr/bin/env bash
# Builds the programs and starts kvel000-131-24c in the shipped working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target kvel000-131-24c
cd track && exec ../build/src/app/kvel000-131-24c
