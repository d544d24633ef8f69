#!/bin/sh
# SPDX-License-Identifier: MIT
# morva-date with the words people type and the traps around them: --file (a file of
# expressions, or - for standard input), --prefer for a date without its year, -z saying why a
# zone cannot be had, a unit alone refused (-I takes its value attached, so "-I seconds" makes
# "seconds" an operand), and the spoken phrases. "now" and the zone are pinned; every instant
# is worked out by hand and checked with Python's zoneinfo.
#
# usage: tool_words_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_words_test.sh PATH-TO-MORVA-DATE}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL

. "$(dirname "$0")/tool_test_lib.sh"

# check NAME INPUT-FILE STATUS STDOUT STDERR ARGS...: both streams exactly, and the exit status.
check() {
  name=$1 input=$2 want_status=$3 want_out=$4 want_err=$5
  shift 5
  run_tool "$input" "$@"
  expect "$name" "$want_status" "$want_out" "$want_err"
}
try="Try 'morva-date --help'."

# Friday 2027-01-01 00:10:00 UTC.
new_year=--now=1798762200

# --file: one expression a line, as standard input is read; "-" is standard input.
printf 'Dec 31 19:55\ntomorrow\nfeb 30\n' >"$scratch/dates"
check "--file" /dev/null 1 "2027-12-31 19:55:00 UTC 1830282900
2027-01-02 00:00:00 UTC 1798848000" \
  "morva-date: cannot parse 'feb 30': no February 30 in 2027 (the date 'feb 30' at column 1)" \
  "$new_year" --file="$scratch/dates"
check "--file=-" "$scratch/dates" 1 "2027-12-31 19:55:00 UTC 1830282900
2027-01-02 00:00:00 UTC 1798848000" \
  "morva-date: cannot parse 'feb 30': no February 30 in 2027 (the date 'feb 30' at column 1)" \
  "$new_year" --file=-
check "--file with --tsv" /dev/null 1 "Dec 31 19:55	2027-12-31 19:55:00 UTC 1830282900
tomorrow	2027-01-02 00:00:00 UTC 1798848000
feb 30		cannot parse 'feb 30': no February 30 in 2027 (the date 'feb 30' at column 1)" "" \
  "$new_year" --tsv --file "$scratch/dates"
printf '694861\n' >"$scratch/spans"
check "--file with --duration" /dev/null 0 "1w1d 01:01" "" -d --file="$scratch/spans"
printf 'lunch tomorrow at noon\n' >"$scratch/text"
check "--file with --find" /dev/null 0 "1	6	22	1798891200" "" \
  "$new_year" -e --find --file="$scratch/text"
check "--file that is not there" /dev/null 3 "" \
  "morva-date: cannot open '$scratch/none' (--file): No such file or directory" \
  --file="$scratch/none"
check "--file and operands" /dev/null 2 "" \
  "morva-date: --file reads its expressions from the file and takes no operands" \
  --file="$scratch/dates" now
printf 'tomorrow\n' >"$scratch/one"
check "--file with --compat" /dev/null 0 "2021-02-26 17:00:00 UTC 1614358800" "" \
  --compat --now=1614272400 --file="$scratch/one"

# --prefer: read on 1 January, "Dec 31 19:55" is the day before with past and nearest.
check "--prefer=past" /dev/null 0 "2026-12-31 19:55:00 UTC 1798746900" "" \
  "$new_year" --prefer=past 'Dec 31 19:55'
check "--prefer=nearest" /dev/null 0 "2026-12-31 19:55:00 UTC 1798746900" "" \
  "$new_year" --prefer=nearest 'Dec 31 19:55'
check "--prefer=future" /dev/null 0 "2027-12-31 19:55:00 UTC 1830282900" "" \
  "$new_year" --prefer=future 'Dec 31 19:55'
check "--prefer, the last one counts" /dev/null 0 "2026-12-31 19:55:00 UTC 1798746900" "" \
  "$new_year" --prefer=future --prefer=past 'Dec 31 19:55'
check "--prefer with a year" /dev/null 0 "2027-12-31 00:00:00 UTC 1830211200" "" \
  "$new_year" --prefer=past 'Dec 31 2027'
check "bad --prefer" /dev/null 2 "" "morva-date: invalid --prefer value (past, future or nearest) 'last'
$try" --prefer=last now

# -z says why a zone cannot be had.
zones="(give a name of the zone database such as Europe/Paris, UTC, an offset such as +05:30, or local)"
check "-z misspelt" /dev/null 2 "" "morva-date: invalid zone for -z: no zone named 'Europe/Pariss' in the zone database; did you mean 'Europe/Paris'? $zones
$try" -z Europe/Pariss now
mkdir -p "$scratch/zones/Broken" "$scratch/zones/Odd"
head -c 100 /usr/share/zoneinfo/UTC >"$scratch/zones/Broken/Zone"
mkfifo "$scratch/zones/Odd/Fifo"
TZDIR=$scratch/zones
export TZDIR
check "-z with a malformed zone file" /dev/null 2 "" "morva-date: invalid zone for -z: the zone file of 'Broken/Zone' cannot be used: malformed TZif data
$try" -z Broken/Zone now
check "-z with a FIFO" /dev/null 2 "" "morva-date: invalid zone for -z: the zone file of 'Odd/Fifo' cannot be used: not a regular file
$try" -z Odd/Fifo now
unset TZDIR

# A unit alone is refused: "-I seconds now" once printed the date twice.
check "-I seconds now" /dev/null 1 "2027-01-01" \
  "morva-date: cannot parse 'seconds': the unit 'seconds' at column 1 has no count: write one before it, as in '2 hours', 'an hour' or 'next week'" \
  "$new_year" -I seconds now
check "-Iseconds now" /dev/null 0 "2027-01-01T00:10:00+00:00" "" "$new_year" -Iseconds now

# The spoken phrases, at Wednesday 2026-03-04 10:30 EST in New York.
wednesday=--now=1772638200
ny="-z America/New_York"
# shellcheck disable=SC2086  # $ny is two words
check "spoken phrases" /dev/null 0 "1772672400
1772632800
1772656200
1772656200
1773720000
1771563600
1798174800" "" $ny -e "$wednesday" tonight 'this morning' 'half past three pm' \
  'half past three this afternoon' 'a week from tuesday' '2 fridays ago' '2026 Dec 25'
# shellcheck disable=SC2086
check "a rejected wall time names its zone" /dev/null 1 "" \
  "morva-date: cannot parse '2026-03-08 02:30': 2026-03-08 02:30:00 does not exist (the clock skips it) in America/New_York, and the daylight-saving choice is reject (the clock time '02:30' at column 12)" \
  $ny --dst=reject "$wednesday" '2026-03-08 02:30'
# shellcheck disable=SC2086
check "3 blah" /dev/null 1 "" "morva-date: cannot parse '3 blah': unknown word 'blah' at column 3" \
  $ny "$wednesday" '3 blah'

finish "word checks"
