#!/usr/bin/env bash
# Runs a fuzz target over its checked-in seed corpus for a bounded time or
# number of inputs. New inputs it finds, and any crashing one, go to a
# scratch folder, never into the repository.
#
#   fuzz/run.sh TARGET CORPUS SCRATCH [libFuzzer options...]
set -euo pipefail
target="$1" corpus="$2" scratch="$3"
shift 3
mkdir -p "$scratch"
exec "$target" -artifact_prefix="$scratch/" "$@" "$scratch" "$corpus"
