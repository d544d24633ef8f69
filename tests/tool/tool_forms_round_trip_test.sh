#!/bin/sh
# SPDX-License-Identifier: MIT
# Every output form of morva-date that names an instant to the second or finer reads back, in
# the zone it was printed in, as that instant: in a hundred zones (local mean times with
# offsets of whole seconds, Dublin, Lord Howe, Casablanca, Apia, Chatham...) at seeded random
# instants of 1800..2100, the same at every run. Forms to the second read back as the second
# the instant falls in; forms of hours, minutes or a date read back as an instant at or before
# it that prints the same text. The instants are the test's own; the tool is asked only to
# print them and read them back.
#
# usage: tool_forms_round_trip_test.sh PATH-TO-MORVA-DATE PATH-TO-HUNDRED-ZONES-HEADER
set -u

tool=${1:?usage: tool_forms_round_trip_test.sh PATH-TO-MORVA-DATE ZONE-LIST}
zones=${2:?usage: tool_forms_round_trip_test.sh PATH-TO-MORVA-DATE ZONE-LIST}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL

. "$(dirname "$0")/tool_test_lib.sh"

# 1800-01-01 to 2100-12-31: 30 instants a zone, with a fraction of a second.
awk 'BEGIN {
  srand(24)
  lo = -5364662400; hi = 4133894400
  for (i = 0; i < 30; i++) {
    s = lo + int(rand() * (hi - lo) / 1000) * 1000 + int(rand() * 1000)
    printf "%.0f %09d\n", s, 1 + int(rand() * 999999999)
  }
}' >"$scratch/instants"
awk '{ print "@" $1 "." $2 }' "$scratch/instants" >"$scratch/texts"
awk '{ print $1 }' "$scratch/instants" >"$scratch/seconds"
awk '{ print $1 "." $2 }' "$scratch/instants" >"$scratch/exact"

# check ZONE FORM... : prints the instants with FORM in ZONE and reads them back there.
exact_form() {
  zone=$1 want=$2
  shift 2
  if [ "$*" != --without-seconds ]; then
    "$tool" -z "$zone" "$@" <"$scratch/texts" >"$scratch/printed" 2>"$scratch/err" || {
      fail "-z $zone $*" "$(head -n 2 "$scratch/err")"
      return
    }
  fi
  # -e prints the seconds alone, which read back as @SECONDS. The default line reads back
  # whole (the seconds at its end choose the instant of its wall time and zone, which must
  # agree), and without them, as its date, clock time and zone abbreviation.
  if [ "$*" = -e ]; then sed -i 's/^/@/' "$scratch/printed"; fi
  if [ "$#" = 1 ] && [ "$1" = --without-seconds ]; then
    "$tool" -z "$zone" <"$scratch/texts" | sed 's/ [^ ]*$//' >"$scratch/printed"
  fi
  "$tool" -z "$zone" -e <"$scratch/printed" >"$scratch/back" 2>"$scratch/err" ||
    fail "-z $zone $*, read back" "$(head -n 2 "$scratch/err")"
  # A form to the second reads back as the second the instant falls in: its integer part, or
  # one below it before the epoch.
  if ! paste -d ' ' "$want" "$scratch/back" "$scratch/printed" | awk -v w="$want" '
      w ~ /exact$/ { if ($1 != $2) { print; bad = 1 } next }
      { want = $1 < 0 ? $1 - 1 : $1; if ($2 != want) { print; bad = 1 } }
      END { exit bad }' >"$scratch/diff"; then
    fail "-z $zone $*" "instant, read back, printed: $(head -n 1 "$scratch/diff")"
  fi
}

# coarse_form ZONE FORM...: the text read back is at or before the instant and prints the same.
coarse_form() {
  zone=$1
  shift
  "$tool" -z "$zone" "$@" <"$scratch/texts" >"$scratch/printed" 2>"$scratch/err" || {
    fail "-z $zone $*" "$(head -n 2 "$scratch/err")"
    return
  }
  "$tool" -z "$zone" -e <"$scratch/printed" >"$scratch/back" 2>"$scratch/err" ||
    fail "-z $zone $*, read back" "$(head -n 2 "$scratch/err")"
  sed 's/^/@/' "$scratch/back" | "$tool" -z "$zone" "$@" >"$scratch/again" 2>"$scratch/err" ||
    fail "-z $zone $*, printed again" "$(head -n 2 "$scratch/err")"
  cmp -s "$scratch/printed" "$scratch/again" ||
    fail "-z $zone $*" "printed again otherwise: $(diff "$scratch/printed" "$scratch/again" | head -n 3)"
  if ! paste -d ' ' "$scratch/exact" "$scratch/back" | awk '$2 + 0 > $1 + 0 { print; bad = 1 }
      END { exit bad }' >"$scratch/diff"; then
    fail "-z $zone $*" "read back after the instant: $(head -n 1 "$scratch/diff")"
  fi
}

# The zones are the quoted names of the C++ tests' list.
for zone in $(grep -o '"[A-Za-z0-9_/+-]*"' "$zones" | tr -d '"'); do
  exact_form "$zone" "$scratch/exact" -Ins
  exact_form "$zone" "$scratch/exact" --rfc-3339=ns
  exact_form "$zone" "$scratch/exact" -f '%Y-%m-%d %H:%M:%S.%N %z'
  exact_form "$zone" "$scratch/exact" -f '%FT%T,%9N%:z'
  exact_form "$zone" "$scratch/exact" -e
  exact_form "$zone" "$scratch/exact"
  exact_form "$zone" "$scratch/seconds" --without-seconds
  exact_form "$zone" "$scratch/seconds" -Iseconds
  exact_form "$zone" "$scratch/seconds" --rfc-3339=seconds
  exact_form "$zone" "$scratch/seconds" -R
  exact_form "$zone" "$scratch/seconds" -f '%a, %d %b %Y %T %z'
  coarse_form "$zone" -Ihours
  coarse_form "$zone" -Iminutes
  coarse_form "$zone" -Idate
  coarse_form "$zone" --rfc-3339=date
done

# -u's line (the date and clock time joined by a dash, then the seconds) reads back in UTC.
exact_form UTC "$scratch/exact" -u

# Wall times at the ends of the range whose instants lie a little beyond it: printed where their
# zone shows them in the years 0001..9999, refused cleanly (exit 1, one line) elsewhere.
: >"$scratch/none"
run_tool "$scratch/none" -z +01:00 0001-01-01T00:00:00+01:00
expect "year 1 at +01:00" 0 "0001-01-01 00:00:00 +0100 -62135600400" ""
run_tool "$scratch/none" -e 0001-01-01T00:00:00+01:00
expect "year 1 at +01:00, -e" 0 "-62135600400" ""
run_tool "$scratch/none" -z UTC -Iseconds 0001-01-01T00:00:00+01:00
expect "year 1 at +01:00 in UTC" 1 "" \
  "morva-date: cannot show '0001-01-01T00:00:00+01:00': -62135600400 seconds falls in a year outside 0001..9999 in UTC"
run_tool "$scratch/none" -z America/New_York -R '9999-12-31 23:59:59'
expect "9999 in New York" 0 "Fri, 31 Dec 9999 23:59:59 -0500" ""
run_tool "$scratch/none" -z UTC -R '9999-12-31 23:59:59 America/New_York'
expect "9999 in New York, in UTC" 1 "" \
  "morva-date: cannot show '9999-12-31 23:59:59 America/New_York': 253402318799 seconds falls in a year outside 0001..9999 in UTC"

finish "output forms read back"
