#!/bin/sh
# SPDX-License-Identifier: MIT
# The harness on a few thousand texts: a build compared with itself shows no difference, and a
# build with one deliberate fault (one zone, one call) is caught in that zone and that call
# alone, shown with its text, and forgiven only when that zone is allowed to differ.
# Usage: compare_smoke.sh MORVA-COMPARE LIBRARY ALTERED-LIBRARY
set -eu
harness=$1
lib=$2
altered=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zones='UTC0;America/New_York;Europe/Dublin;EST5EDT,M3.2.0,M11.1.0;unset'
nows=1610712000,1749990896,0
fail() {
  echo "compare_smoke: $*" >&2
  exit 1
}
run() {
  set +e
  "$harness" --texts 3000 --seed 7 --zones "$zones" --nows "$nows" --jobs 4 "$@" >"$work/out" 2>"$work/err"
  status=$?
  set -e
}
# The counts of one zone's row, without the records and parsed columns.
row() {
  awk -v z="$1" '$1 == z { $1 = ""; $2 = ""; $3 = ""; print }' "$work/out" | tr -d '|,'
}

# One text per index: a text made alone is the text made in the run, and a second run makes
# the same texts.
"$harness" --dump --seed 7 --texts 3000 >"$work/dump1"
"$harness" --dump --seed 7 --texts 3000 >"$work/dump2"
cmp -s "$work/dump1" "$work/dump2" || fail "two dumps of the same texts differ"
[ "$(wc -l <"$work/dump1")" -eq 3000 ] || fail "the dump does not hold one line a text"
"$harness" --dump --seed 7 --first 1234 --texts 1 >"$work/one"
sed -n 1235p "$work/dump1" | cmp -s - "$work/one" || fail "text #1234 made alone differs"
[ "$(sort -u -t "$(printf '\t')" -k2 "$work/dump1" | wc -l)" -gt 2500 ] || fail "too few distinct texts"

run --lib-a "$lib" --lib-b "$lib"
[ "$status" -eq 0 ] || { cat "$work/out" "$work/err"; fail "the build against itself: exit $status"; }
grep -qx 'result: no differences' "$work/out" || fail "no verdict line for the build against itself"
for z in UTC0 America/New_York Europe/Dublin EST5EDT,M3.2.0,M11.1.0 unset; do
  counts=$(row "$z")
  [ -n "$counts" ] || fail "no row for $z"
  for n in $counts; do [ "$n" -eq 0 ] || fail "$z differs from itself: $counts"; done
done

# Every record is read at its own now: the share parsed in New York (where "now" 0 is still
# 1969 and most texts fail) is the same whichever now comes first, and lies between the
# shares of the two nows alone.
parsed() {
  "$harness" --texts 3000 --seed 7 --zones America/New_York --nows "$1" --jobs 4 \
    --lib-a "$lib" --lib-b "$lib" | awk '$1 == "America/New_York" { sub(/%/, "", $3); print $3 }'
}
both=$(parsed 1749990896,0)
[ "$both" = "$(parsed 0,1749990896)" ] || fail "the order of the nows changes the results"
[ -n "$both" ] && awk -v b="$both" -v x="$(parsed 0)" -v y="$(parsed 1749990896)" \
  'BEGIN { exit !(x < b && b < y) }' || fail "the nows do not reach the calls: $both"

run --lib-a "$lib" --lib-b "$altered" --show 2
[ "$status" -eq 1 ] || { cat "$work/out" "$work/err"; fail "the altered build: exit $status, not 1"; }
grep -q '^build B: its \*_at calls are checked' "$work/out" || fail "the *_at calls of B were not found"
grep -q '^build A: its \*_at calls are checked' "$work/out" || fail "the *_at calls of A were not found"
# Columns: at clock r00 r10 r01 r11 fmt x.ret x.line1 x.line3 m m.strict m.msg m.x A.self B.self
# x.all. Dublin's
# morva_getdate_at counts the first fault (which B.self sees as well, since B's getdate_at then
# disagrees with its clock-based call) and B.self with TZ unset the second; all else is 0.
for z in UTC0 America/New_York Europe/Dublin EST5EDT,M3.2.0,M11.1.0 unset; do
  set -- $(row "$z")
  [ $# -eq 17 ] || fail "no row of 17 counts for $z: $*"
  if [ "$z" = Europe/Dublin ]; then
    [ "$1" -gt 0 ] || fail "the fault of morva_getdate_at in Europe/Dublin was not counted: $*"
  else
    [ "$1" -eq 0 ] || fail "morva_getdate_at differs in $z, but only Europe/Dublin is altered: $*"
  fi
  case $z in
    Europe/Dublin) [ "${16}" -eq "$1" ] || fail "B.self in Dublin does not count each fault once: $*" ;;
    unset) [ "${16}" -gt 0 ] || fail "the fault of morva_getdate_restricted_at was not counted: $*" ;;
    *) [ "${16}" -eq 0 ] || fail "B.self differs in $z, which is not altered: $*" ;;
  esac
  shift
  for k in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do
    [ "$1" -eq 0 ] || fail "a call the faults do not touch differs in $z: $(row "$z")"
    shift
  done
  [ "$2" -eq 0 ] || fail "the x.all column differs in $z: $(row "$z")"
done
grep -q '^    build B: calls that must agree differ' "$work/out" || fail "no example of B.self"
grep -q '^Europe/Dublin: the first 2 differences' "$work/out" || fail "no examples for Europe/Dublin"
example=$(grep -m1 '^  #[0-9]* .*tomorrow' "$work/out") || fail "no example text with 'tomorrow'"
# The example, run again alone, gives results an hour apart.
a=$(grep -A3 -F "$example" "$work/out" | sed -n 's/^      A: \([0-9]*\).*/\1/p')
b=$(grep -A3 -F "$example" "$work/out" | sed -n 's/^      B: \([0-9]*\).*/\1/p')
[ -n "$a" ] && [ "$b" = "$((a + 3600))" ] || fail "the example does not show both values: $example"

# Re-running that one index marks morva_getdate_at, in Dublin only.
index=$(printf '%s\n' "$example" | sed 's/^  #\([0-9]*\) .*/\1/')
set +e
"$harness" --lib-a "$lib" --lib-b "$altered" --seed 7 --index "$index" --zones 'UTC0;Europe/Dublin' \
  --nows "$nows" >"$work/index" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "--index $index: exit $status, not 1"
awk '/^zone /{ zone = $2; sub(/,$/, "", zone) }
     /^  \* /{ sub(/^  \* /, ""); print zone ": " $0 }' "$work/index" >"$work/marked"
grep -q '^Europe/Dublin: morva_getdate_at:' "$work/marked" || fail "--index does not mark the call"
grep -q '^Europe/Dublin: build B: calls that must agree' "$work/marked" || fail "--index: no B.self"
if grep -qEv '^Europe/Dublin: (morva_getdate_at|build B: calls that must agree)' "$work/marked"; then
  fail "--index marks more than the altered call: $(cat "$work/marked")"
fi

# Allowed differences: all of them only when both zones that differ are allowed.
run --lib-a "$lib" --lib-b "$altered" --only-zone-differences-allowed Europe/Dublin
[ "$status" -eq 1 ] || fail "the differences with TZ unset passed while only Dublin was allowed"
run --lib-a "$lib" --lib-b "$altered" --only-zone-differences-allowed 'Europe/Dublin;unset'
[ "$status" -eq 0 ] || fail "differences in the allowed zones alone still fail: exit $status"
grep -q 'differences in the zones allowed to differ' "$work/out" || fail "allowed differences not reported"
echo "compare_smoke: the build matches itself and the altered build is caught"
