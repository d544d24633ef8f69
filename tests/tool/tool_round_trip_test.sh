#!/bin/sh
# SPDX-License-Identifier: MIT
# What morva-date prints as RFC 3339 or ISO 8601 with nanoseconds, it reads back as the same
# instant: random instants over the years 0001 to 9999 (the same ones at every run, so that a
# failure can be repeated) in fixed offsets, and over the years since 1973 in zones with odd
# offsets and rules (before then some zones had offsets of whole seconds, which an offset of
# hours and minutes cannot write). Each instant goes in as a UTC timestamp that the system's
# date(1) writes from its seconds, and must come back out of -e as those seconds.
#
# usage: tool_round_trip_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_round_trip_test.sh PATH-TO-MORVA-DATE}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL

. "$(dirname "$0")/tool_test_lib.sh"

# instants SEED FROM TO: 300 lines "@SECONDS.FRACTION" with FROM <= SECONDS <= TO and a
# fraction of 1 to 999999999 nanoseconds.
instants() {
  awk -v seed="$1" -v lo="$2" -v hi="$3" 'BEGIN {
    srand(seed)
    millions = (hi - lo) / 1000000
    for (i = 0; i < 300; i++) {
      s = lo + int(rand() * millions) * 1000000 + int(rand() * 1000000)
      if (s > hi) s = hi
      printf "@%.0f.%09d\n", s, 1 + int(rand() * 999999999)
    }
  }'
}

# round_trip ZONE FORM FILE: every instant of FILE, given as a UTC timestamp, printed in ZONE
# with FORM, read back (in UTC, so that only the printed offset places it) and printed with -e.
round_trip() {
  zone=$1 form=$2 file=$3
  sed 's/^@//' "$file" >"$scratch/want"
  date -u -f "$file" +%Y-%m-%dT%H:%M:%S.%NZ >"$scratch/utc" || {
    fail "date(1)" "cannot write the instants of $file"
    return
  }
  "$tool" -z "$zone" "$form" <"$scratch/utc" >"$scratch/printed" 2>"$scratch/err" ||
    fail "-z $zone $form" "$(head -n 3 "$scratch/err")"
  "$tool" -u -e <"$scratch/printed" >"$scratch/back" 2>"$scratch/err" ||
    fail "-z $zone $form, read back" "$(head -n 3 "$scratch/err")"
  if ! cmp -s "$scratch/want" "$scratch/back"; then
    fail "-z $zone $form" "first difference (instant, printed, read back): $(paste -d ' ' \
      "$scratch/want" "$scratch/printed" "$scratch/back" | awk '$1 != $NF' | head -n 1)"
  fi
}

# 0001-01-02 to 9999-12-30: a day away from each end, so that no offset shows a year beyond.
instants 1 -62135510400 253402128000 >"$scratch/whole"
# 1973-01-01 to 9999-12-30.
instants 2 94694400 253402128000 >"$scratch/recent"
# Around now, where the zones' rules change most.
instants 3 1500000000 2100000000 >"$scratch/now"

for zone in UTC +05:30 -09:30 +14:00 -12:00; do
  round_trip "$zone" --rfc-3339=ns "$scratch/whole"
  round_trip "$zone" -Ins "$scratch/whole"
done
for zone in America/New_York Asia/Kolkata Australia/Lord_Howe Pacific/Chatham Asia/Kathmandu \
  Africa/Casablanca America/St_Johns Europe/Dublin America/Santiago; do
  round_trip "$zone" --rfc-3339=ns "$scratch/recent"
  round_trip "$zone" --rfc-3339=ns "$scratch/now"
  round_trip "$zone" -Ins "$scratch/now"
done

finish "round trips"
