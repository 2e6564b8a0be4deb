#!/usr/bin/env bash
# Builds and runs every benchmark, then prints the goals next to the figures
# reached. Not a test: the figures depend on the machine and its load.
#
#   tools/bench.sh [--quick]
#
# --quick takes one round of each (about two minutes) in place of several.
# The whole output is kept in build/bench/bench_output.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1
tools/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target kvel000-131-24c kvel_bench_core kvel_bench_qt_laps kvel_bench_e2e \
  kvel_bench_startup kvel_bench_empty_window >/dev/null

out=build/bench/bench_output.txt
if [ $quick -eq 1 ]; then core_rounds=2; qt_rounds=1; e2e_args=(--quick); startup_args=(--quick)
else core_rounds=7; qt_rounds=3; e2e_args=(--runs 3); startup_args=(--runs 31); fi

{
  echo "== kvel000 benchmarks, $(date '+%Y-%m-%d %H:%M'), $(nproc) cores, load:$(uptime | sed 's/.*load average://')"
  echo
  echo "== (a) core on the simulated platform, (d) results export"
  build/bench/kvel_bench_core "$core_rounds"
  echo
  echo "== (b) Qt platform, offscreen"
  QT_QPA_PLATFORM=offscreen build/bench/kvel_bench_qt_laps "$qt_rounds" 2>/dev/null
  echo
  echo "== (c) end to end: the program on Xvfb and a pseudo-terminal"
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/e2e/kvel_bench_e2e "${e2e_args[@]}"
  echo "== (e) start-up: the program beside an empty window on Xvfb"
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup/kvel_bench_startup "${startup_args[@]}"
  echo "== load at the end:$(uptime | sed 's/.*load average://')"
} 2>&1 | tee "$out" | grep -v '^GOAL|'

echo
echo "== goals"
grep '^GOAL|' "$out" | awk -F'|' '{ printf "  %-9s %-26s %-62s %s\n", $5, $2, $3, $4 }'
