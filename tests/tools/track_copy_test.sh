#!/usr/bin/env bash
# tools/track_copy.sh: the working folder of tools/run.sh is made from
# track/ once, in the user's data folder, and never overwritten afterwards.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
copy="$here/tools/track_copy.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "track copy: $*" >&2; exit 1; }
track_sum() { (cd "$here/track" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
track_before="$(track_sum)"

# Where the folder goes, for each form of the environment.
check_place() {
  local what="$1" expected="$2"; shift 2
  local got
  got="$(env "$@" "$copy")" || fail "$what: the script failed"
  [ "$got" = "$expected" ] || fail "$what: printed $got, not $expected"
  diff -r "$here/track" "$expected" >/dev/null || fail "$what: $expected is not a copy of track/"
}
check_place "XDG_DATA_HOME set" "$tmp/data/kvel000" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data"
check_place "XDG_DATA_HOME unset" "$tmp/home/.local/share/kvel000" -u XDG_DATA_HOME HOME="$tmp/home"
check_place "XDG_DATA_HOME relative" "$tmp/home2/.local/share/kvel000" HOME="$tmp/home2" XDG_DATA_HOME=data

# A folder that exists is the operator's: used as it is, nothing copied over.
work="$tmp/data/kvel000"
printf 'the operator'"'"'s settings\r\n\x1a' > "$work/kvel119.dat"
rm "$work/kvels04.wav"
got="$(HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$copy")"
[ "$got" = "$work" ] || fail "a second use printed $got"
grep -q "the operator's settings" "$work/kvel119.dat" || fail "the operator's settings file was overwritten"
[ ! -e "$work/kvels04.wav" ] || fail "a file the operator removed came back"
[ -z "$(find "$tmp/data" -maxdepth 1 -name '.kvel000.*')" ] || fail "a half-made copy was left"

# Something else of that name is not taken for the folder.
mkdir -p "$tmp/other"
touch "$tmp/other/kvel000"
if XDG_DATA_HOME="$tmp/other" "$copy" 2>/dev/null; then fail "a file named kvel000 was taken for the folder"; fi

[ "$(track_sum)" = "$track_before" ] || fail "track/ was changed"
echo "track copy test passed"
