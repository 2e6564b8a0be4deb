#!/usr/bin/env bash
# Prints the working folder in which tools/run.sh starts the program:
# ${XDG_DATA_HOME:-~/.local/share}/kvel000. On first use it is made as a
# copy of the shipped track/ folder; once it exists it is used as it is, so
# the operator's names, options and sounds are never overwritten, and the
# repository's track/ is never written to.
set -euo pipefail

track="$(cd "$(dirname "$0")/../track" && pwd)"
data="${XDG_DATA_HOME:-}"
case "$data" in
  /*) ;;
  *) data="${HOME:?}/.local/share" ;;  # unset, empty or relative: the default
esac
work="$data/kvel000"

if [ ! -e "$work" ] && [ ! -L "$work" ]; then
  mkdir -p "$data"
  fresh="$(mktemp -d "$data/.kvel000.XXXXXX")"
  cp -R "$track/." "$fresh/"
  # Put in place whole; if another run made the folder meanwhile, it wins.
  mv -T "$fresh" "$work" 2>/dev/null || rm -rf "$fresh"
fi
[ -d "$work" ] || { echo "$work is not a folder" >&2; exit 1; }
printf '%s\n' "$work"
