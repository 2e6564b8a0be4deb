#!/usr/bin/env bash
# A real program on a virtual X display: Setup and Name/ID, each opened by
# its key, with Tab moving the focus into a box whose text it selects. The
# selection is white on navy and its caret black: over a whole blink of
# the caret no pixel of the dialog has the toolkit's selection blue or the
# colours of a caret that inverts what lies under it.
#
#   tests/app/classic_selection_test.sh PROGRAM
#
# Needs xvfb-run, xauth, xdotool, xwd and ImageMagick's convert
# (tools/deps.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"

source "$here/tools/drive_on_x.sh"
run_on_virtual_display "$0" "$program"

work_in_scratch_folder
cp "$here/track/kvel119.dat" .

fail() {
  echo "classic selection: $*" >&2
  exit 1
}

find_any_main() { main="$(xdotool search --name '^Korvik Vimo Ver' | head -1)"; [ -n "$main" ]; }
dialog=""
find_dialog() { dialog="$(xdotool search --name "^$1\$" | head -1)"; [ -n "$dialog" ]; }

# How many pixels of the dialog have each colour, as "count #RRGGBB" lines.
colours() { xwd -id "$dialog" -silent | convert xwd:- -depth 8 txt:- | awk 'NR > 1 { n[$3]++ } END { for (c in n) print n[c], c }'; }
count_of() { awk -v c="$1" '$2 == c { print $1; found = 1 } END { if (!found) print 0 }'; }

#   check_dialog KEY CAPTION
check_dialog() {
  local key=$1 caption=$2
  "$program" & pid=$!
  wait_for 30 find_any_main || fail "the main window did not appear"
  wait_for 5 xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
  type_keys "$key"
  wait_for 10 find_dialog "$caption" || fail "no $caption dialog after $key"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true

  local tabs=0 navy=0
  while [ "$navy" -lt 20 ]; do
    [ $tabs -lt 10 ] || fail "$caption: no navy selection after $tabs Tabs"
    type_keys Tab
    tabs=$((tabs + 1))
    navy="$(colours | count_of '#000080')"
  done
  # The caret blinks about twice a second: shots over more than a second
  # see it on and off.
  local shot seen
  for shot in 1 2 3 4 5 6 7; do
    seen="$(colours)"
    for foreign in '#308CC6' '#CF7339' '#FFFF7F'; do
      local n
      n="$(count_of "$foreign" <<< "$seen")"
      [ "$n" -eq 0 ] || fail "$caption after $tabs Tabs: $n pixels of $foreign"
    done
    [ "$(count_of '#000080' <<< "$seen")" -ge 20 ] || fail "$caption after $tabs Tabs: the navy selection went"
    sleep 0.2
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "$caption: white on navy after $tabs Tabs"
}

check_dialog t Setup
check_dialog n 'Machine Name'
echo "classic selection test passed"
