#!/bin/sh
# SPDX-License-Identifier: MIT
# morva-date's default, the modern reading, run as a user runs it with --now and --zone pinned:
# the formats programs exchange and the phrases people type, each read in two zones; the
# daylight-saving choices in a gap and a fold; --day-first and --strict; the faults with their
# columns; --date-only and --time-only judged by what the text gave; --now with fractions and
# before the epoch; --explain. Where a result is an instant, the expected one is written as a
# wall time with its UTC offset, worked out by hand, and turned into seconds by the system's
# date(1) (a plain timestamp with an offset, which every date(1) reads alike).
#
# usage: tool_modern_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_modern_test.sh PATH-TO-MORVA-DATE}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL

# Wednesday 2024-01-31 20:00:00 UTC: 15:00 on Wednesday the 31st in New York (EST, -05:00),
# 01:30 on Thursday 1 February in Kolkata (IST, +05:30), a month before a 29 February.
now=1706731200
ny=America/New_York
in=Asia/Kolkata

. "$(dirname "$0")/tool_test_lib.sh"
tab=$(printf '\t')


# The seconds (and nanoseconds) of a timestamp with an offset, as -e prints them.
epoch_of() {
  s=$(date -u -d "$1" +%s) && n=$(date -u -d "$1" +%N) || return 1
  if [ "$n" = 000000000 ]; then echo "$s"; else echo "$s.$n"; fi
}

# Table rows "ZONE|TEXT|EXPECTED|OPTIONS": TEXT read in ZONE at $now with OPTIONS (words,
# perhaps none) must give the instant of EXPECTED, a timestamp with its offset.
instants() {
  while IFS='|' read -r zone text want opts; do
    case $zone in '' | '#'*) continue ;; esac
    expected=$(epoch_of "$want") || {
      fail "table" "date(1) cannot read '$want'"
      continue
    }
    # shellcheck disable=SC2086  # OPTIONS are words
    got=$("$tool" --now=$now -z "$zone" -e $opts -- "$text" 2>&1)
    [ "$got" = "$expected" ] ||
      fail "-z $zone $opts '$text'" "printed [$got], want [$expected] ($want)"
  done
}

# ISO 8601, RFC 3339, RFC 5322 and epoch seconds: a text with its own offset is the same
# instant in both zones; one without takes the zone's offset on that date.
instants <<'EOF'
America/New_York|2024-03-10T14:22:01Z|2024-03-10T14:22:01Z
Asia/Kolkata|2024-03-10T14:22:01Z|2024-03-10T14:22:01Z
America/New_York|2024-03-10T14:22:01|2024-03-10T14:22:01-04:00
Asia/Kolkata|2024-03-10T14:22:01|2024-03-10T14:22:01+05:30
America/New_York|2024-03-10 14:22:01.123456789+05:30|2024-03-10T14:22:01.123456789+05:30
Asia/Kolkata|2024-03-10T14:22:01,5-00:30|2024-03-10T14:22:01.5-00:30
America/New_York|2024-03-10T14:22:01+0530|2024-03-10T14:22:01+05:30
America/New_York|2024-03-10T14:22:01-03|2024-03-10T14:22:01-03:00
Asia/Kolkata|20240310T142201Z|2024-03-10T14:22:01Z
America/New_York|2024-W10-7|2024-03-10T00:00:00-05:00
Asia/Kolkata|2024W107|2024-03-10T00:00:00+05:30
America/New_York|2024-070|2024-03-10T00:00:00-05:00
America/New_York|2024-03-10T24:00|2024-03-11T00:00:00-04:00
America/New_York|Sun, 10 Mar 2024 14:22:01 -0500|2024-03-10T14:22:01-05:00
Asia/Kolkata|Sun, 10 Mar 2024 14:22:01 -0500|2024-03-10T14:22:01-05:00
Asia/Kolkata|10 Mar 2024 14:22:01 GMT|2024-03-10T14:22:01Z
America/New_York|Sun, 10 Mar 2024 14:22 PDT|2024-03-10T14:22:00-07:00
America/New_York|@1700000000|2023-11-14T22:13:20Z
Asia/Kolkata|@1700000000.5|2023-11-14T22:13:20.5Z
America/New_York|@-1|1969-12-31T23:59:59Z
America/New_York|2024-03-10 14:22 Europe/Paris|2024-03-10T14:22:00+01:00
Asia/Kolkata|2024-03-10 14:22 America/Argentina/Buenos_Aires|2024-03-10T14:22:00-03:00
America/New_York|0001-01-01T00:00:00Z|0001-01-01T00:00:00Z
Asia/Kolkata|9999-12-31T23:59:59.999999999Z|9999-12-31T23:59:59.999999999Z
America/New_York|1969-07-20T20:17:40Z|1969-07-20T20:17:40Z
# Offsets after a clock time are hours; a signed number before a unit is a relative item.
America/New_York|2024-01-31 10:30 +05|2024-01-31T10:30:00+05:00
America/New_York|2024-01-31 10:30 -00:30|2024-01-31T10:30:00-00:30
America/New_York|10:30 -05:00|2024-01-31T10:30:00-05:00
America/New_York|10:30 +1 day|2024-02-01T10:30:00-05:00
# Two-digit years as POSIX reads %y; slash dates month first, or day first on request.
America/New_York|1/2/69|1969-01-02T00:00:00-05:00
America/New_York|1/2/68|2068-01-02T00:00:00-05:00
America/New_York|10/11/12|2012-10-11T00:00:00-04:00
America/New_York|10/11/12|2012-11-10T00:00:00-05:00|--day-first
Asia/Kolkata|25/12/2026|2026-12-25T00:00:00+05:30|--day-first
# Shifts of months clamp to the end of the shorter month.
America/New_York|2024-01-31 +1 month|2024-02-29T00:00:00-05:00
America/New_York|2023-01-31 +1 month|2023-02-28T00:00:00-05:00
America/New_York|2024-03-31 1 month ago|2024-02-29T00:00:00-05:00
EOF

# Phrases, each in both zones: at $now it is Wednesday the 31st in New York and Thursday the
# 1st in Kolkata, so the day words, weekdays and months land on different dates.
instants <<'EOF'
America/New_York|now|2024-01-31T15:00:00-05:00
America/New_York|today|2024-01-31T00:00:00-05:00
Asia/Kolkata|today|2024-02-01T00:00:00+05:30
America/New_York|midnight|2024-01-31T00:00:00-05:00
America/New_York|noon|2024-01-31T12:00:00-05:00
Asia/Kolkata|noon|2024-02-01T12:00:00+05:30
America/New_York|tomorrow|2024-02-01T00:00:00-05:00
Asia/Kolkata|yesterday|2024-01-31T00:00:00+05:30
America/New_York|tomorrow at 5pm|2024-02-01T17:00:00-05:00
Asia/Kolkata|tomorrow at 5pm|2024-02-02T17:00:00+05:30
America/New_York|noon tomorrow|2024-02-01T12:00:00-05:00
Asia/Kolkata|tomorrow noon|2024-02-02T12:00:00+05:30
America/New_York|in 3 days|2024-02-03T15:00:00-05:00
Asia/Kolkata|in 3 days|2024-02-04T01:30:00+05:30
America/New_York|3 days from now|2024-02-03T15:00:00-05:00
America/New_York|3 days ago|2024-01-28T15:00:00-05:00
Asia/Kolkata|an hour ago|2024-02-01T00:30:00+05:30
America/New_York|two days ago|2024-01-29T15:00:00-05:00
America/New_York|a couple of days ago|2024-01-29T15:00:00-05:00
America/New_York|1.5 hours ago|2024-01-31T13:30:00-05:00
Asia/Kolkata|1h30m|2024-02-01T03:00:00+05:30
America/New_York|1 day 3 hours ago|2024-01-30T12:00:00-05:00
America/New_York|yesterday 1 hour ago|2024-01-29T23:00:00-05:00
America/New_York|next friday|2024-02-02T00:00:00-05:00
Asia/Kolkata|next friday|2024-02-02T00:00:00+05:30
America/New_York|last friday|2024-01-26T00:00:00-05:00
Asia/Kolkata|next thursday|2024-02-08T00:00:00+05:30
Asia/Kolkata|this thursday|2024-02-01T00:00:00+05:30
America/New_York|on friday|2024-02-02T00:00:00-05:00
America/New_York|next week|2024-02-07T15:00:00-05:00
America/New_York|this week|2024-01-31T15:00:00-05:00
America/New_York|next month|2024-02-29T15:00:00-05:00
Asia/Kolkata|next month|2024-03-01T01:30:00+05:30
America/New_York|last day of next month|2024-02-29T00:00:00-05:00
Asia/Kolkata|last day of next month|2024-03-31T00:00:00+05:30
America/New_York|first day of next month|2024-02-01T00:00:00-05:00
Asia/Kolkata|end of month|2024-02-29T00:00:00+05:30
America/New_York|last day of february 2028|2028-02-29T00:00:00-05:00
America/New_York|Dec 25th|2024-12-25T00:00:00-05:00
Asia/Kolkata|25th of December|2024-12-25T00:00:00+05:30
America/New_York|25.12.2026|2026-12-25T00:00:00-05:00
America/New_York|2026/12/25|2026-12-25T00:00:00-05:00
Asia/Kolkata|December 2026|2026-12-01T00:00:00+05:30
# The zone in use settles an abbreviation: IST is +05:30 in Kolkata, +01:00 in Dublin.
Asia/Kolkata|10:00 IST|2024-02-01T10:00:00+05:30|--strict
Europe/Dublin|2024-07-01 10:00 IST|2024-07-01T10:00:00+01:00|--strict
EOF

# A wall time in a gap (2026-03-08 02:30 does not exist in New York) and in a fold (2026-11-01
# 01:30 occurs twice), written or reached by a shift, under each choice of --dst.
instants <<'EOF'
America/New_York|2026-03-08 02:30|2026-03-08T03:30:00-04:00
America/New_York|2026-03-08 02:30|2026-03-08T03:30:00-04:00|--dst=compatible
America/New_York|2026-03-08 02:30|2026-03-08T01:30:00-05:00|--dst=earlier
America/New_York|2026-03-08 02:30|2026-03-08T03:30:00-04:00|--dst=later
America/New_York|2026-03-07 02:30 +1 day|2026-03-08T01:30:00-05:00|--dst=earlier
America/New_York|2026-11-01 01:30|2026-11-01T01:30:00-04:00
America/New_York|2026-11-01 01:30|2026-11-01T01:30:00-04:00|--dst=earlier
America/New_York|2026-11-01 01:30|2026-11-01T01:30:00-05:00|--dst=later
America/New_York|2026-10-31 01:30 +1 day|2026-11-01T01:30:00-05:00|--dst=later
EOF

# check NAME STATUS STDOUT STDERR ARGS...: both streams exactly, and the exit status.
check() {
  name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  run_tool /dev/null "$@"
  expect "$name" "$want_status" "$want_out" "$want_err"
}

# Refusals: the fault, its column, and a suggestion for a word one edit from a known one.
refusals() {
  while IFS='|' read -r zone text want opts; do
    case $zone in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2086  # OPTIONS are words
    check "-z $zone $opts '$text'" 1 "" "morva-date: cannot parse '$text': $want" \
      --now=$now -z "$zone" $opts -- "$text"
  done
}
refusals <<'EOF'
UTC|tomorow|unknown word 'tomorow' at column 1; did you mean 'tomorrow'?
UTC|next fridy|unknown word 'fridy' at column 6; did you mean 'friday'?
UTC|10:00 T|the one-letter zone 'T' at column 7 is refused: only Z (UTC) is read, the other letters are unreliable
UTC|10:00 Mars/Olympus|no zone named 'Mars/Olympus' (column 7) in the zone database
UTC|2024-02-30|no February 30 in 2024 (the date '2024-02-30' at column 1)
UTC|10000-01-01|10000-01-01 lies outside the years 0001..9999 (the date '10000-01-01' at column 1)
UTC|2024-03-10T14:22:01.1234567891Z|fraction of more than 9 digits at column 21: '1234567891'
UTC|é|the byte 0xC3 at column 1 is not part of the language
UTC|10:00 IST|the strict reading refuses 'IST' at column 7: the abbreviation names several zones|--strict
America/New_York|2026-03-08 02:30|2026-03-08 02:30:00 does not exist (the clock skips it) in America/New_York, and the daylight-saving choice is reject (the clock time '02:30' at column 12)|--dst=reject
America/New_York|2026-11-01 01:30|2026-11-01 01:30:00 occurs twice (the clock is set back over it) in America/New_York, and the daylight-saving choice is reject (the clock time '01:30' at column 12)|--dst=reject
EOF
# Without --strict the ambiguous abbreviation is read, from the table.
check "10:00 IST without --strict" 0 "2024-01-31T04:30+00:00" "" \
  --now=$now -z UTC -Iminutes '2024-01-31 10:00 IST'

# The output forms (a format's blanks written as '_', since OPTIONS are words) of one instant
# with nanoseconds, in Paris (+01:00 in March), and of instants at the ends of the range and
# before the epoch.
forms() {
  while IFS='|' read -r text want opts; do
    case $text in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2086  # OPTIONS are words
    check "$opts '$text'" 0 "$want" "" --now=$now $opts -- "$text"
  done
}
forms <<'EOF'
2024-03-10T14:22:01.123456789Z|2024-03-10 15:22:01 CET 1710080521.123456789|-z Europe/Paris
2024-03-10T14:22:01Z|2024-03-10 15:22:01 CET 1710080521|-z Europe/Paris
2024-03-10T14:22:01.123456789Z|2024-03-10-14:22:01 1710080521.123456789|-u
2024-03-10T14:22:01.123456789Z|2024-03-10|-z Europe/Paris -I
2024-03-10T14:22:01.123456789Z|2024-03-10|-z Europe/Paris --iso-8601=date
2024-03-10T14:22:01.123456789Z|2024-03-10T15+01:00|-z Europe/Paris -Ihours
2024-03-10T14:22:01.123456789Z|2024-03-10T15:22+01:00|-z Europe/Paris --iso-8601=minutes
2024-03-10T14:22:01.123456789Z|2024-03-10T15:22:01+01:00|-z Europe/Paris -Iseconds
2024-03-10T14:22:01.123456789Z|2024-03-10T15:22:01,123456789+01:00|-z Europe/Paris --iso-8601=ns
# A value may be cut to its first letters, as the coreutils' date takes it.
2024-03-10T14:22:01.123456789Z|2024-03-10T15:22:01+01:00|-z Europe/Paris -Is
2024-03-10T14:22:01.123456789Z|2024-03-10T15:22+01:00|-z Europe/Paris --iso-8601=min
2024-03-10T14:22:01.123456789Z|2024-03-10T15:22:01,123456789+01:00|-z Europe/Paris -In
2024-03-10T14:22:01.123456789Z|2024-03-10 15:22:01+01:00|-z Europe/Paris --rfc-3339=sec
2024-03-10T14:22:01.123456789Z|2024-03-10|-z Europe/Paris --rfc-3339=date
2024-03-10T14:22:01.123456789Z|2024-03-10 15:22:01+01:00|-z Europe/Paris --rfc-3339=seconds
2024-03-10T14:22:01.123456789Z|2024-03-10 15:22:01.123456789+01:00|-z Europe/Paris --rfc-3339=ns
2024-03-10T14:22:01.123456789Z|Sun, 10 Mar 2024 15:22:01 +0100|-z Europe/Paris -R
2024-03-10T14:22:01.123456789Z|Sun, 10 Mar 2024 09:52:01 -0430|-z -04:30 --rfc-email
2024-03-10T14:22:01.123456789Z|1710080521.123456789|-z Europe/Paris -e
2024-03-10T14:22:01.123456789Z|2024-03-10_15:22:01.123456789_+01:00|-z Europe/Paris -f %Y-%m-%d_%H:%M:%S.%N_%:z
2024-03-10T14:22:01.123456789Z|123_123456_123456789|-z Europe/Paris -f %3N_%6N_%9N
2024-03-10T14:22:01.123456789Z|Sunday_10_March_2024,_20:52_+0630|-z +06:30 --format=%A_%d_%B_%Y,_%H:%M_%z
2024-03-10T14:22:01Z|2024-03-10T14:22:01+00:00|-u -Iseconds
2024-03-10T14:22:01Z|Sun, 10 Mar 2024 14:22:01 +0000|-u -R
# The second shown without nanoseconds is the one the instant falls in, before the epoch too.
@-1.5|-1.500000000|-u -e
@-0.25|-0.250000000|-u --epoch
@-1.5|1969-12-31-23:59:58 -1.500000000|-u
@-1.5|1969-12-31 23:59:58.500000000+00:00|-u --rfc-3339=ns
@-1.5|1969-12-31T23:59:58+00:00|-u -Iseconds
# The range ends, with four digits of year.
0001-01-01T00:00:00Z|0001-01-01T00:00:00+00:00|-u -Iseconds
0001-01-01T00:00:00Z|Mon, 01 Jan 0001 00:00:00 +0000|-u -R
0001-01-01T00:00:00Z|0001-01-01-00:00:00 -62135596800|-u
9999-12-31T23:59:59.999999999Z|9999-12-31 23:59:59.999999999+00:00|-u --rfc-3339=ns
9999-12-31T23:59:59.999999999Z|253402300799.999999999|-u -e
EOF
# An empty format prints an empty line.
check "-f ''" 0 "" "" --now=$now -f '' now
# A format whose text is long is printed whole: here one run of strftime's conversions gives
# 30 times "Wed Jan 31 20:00:00 2024 " (%c of the C locale, by hand) between the year and the
# nanoseconds; one whose text passes 16 MiB (a width of 99999999) is refused, never cut.
long_format="%Y|" long_want="2024|"
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30; do
  long_format="$long_format%c " long_want="${long_want}Wed Jan 31 20:00:00 2024 "
done
check "-f with a long run" 0 "$long_want|000000005" "" --now=$now -u -f "$long_format|%N" @$now.000000005
check "-f past 16 MiB" 1 "" \
  "morva-date: cannot show 'now': the format gives no text within 16777216 bytes" \
  --now=$now -u -f '%99999999Y' now
# An instant whose year in the zone of output lies outside 0001..9999 cannot be shown.
check "year 0 in New York" 1 "" \
  "morva-date: cannot show '0001-01-01T00:00:00Z': -62135596800 seconds falls in a year outside 0001..9999 in America/New_York" \
  --now=$now -z $ny -Iseconds 0001-01-01T00:00:00Z
check "year 10000 at +14:00" 1 "" \
  "morva-date: cannot show '9999-12-31T23:59:59Z': 253402300799 seconds falls in a year outside 0001..9999 in +14:00" \
  --now=$now -z +14:00 9999-12-31T23:59:59Z
# -e shows the instant without a zone, so nothing is out of its reach.
check "-e of year 0 in New York" 0 "-62135596800" "" --now=$now -z $ny -e 0001-01-01T00:00:00Z

# --tsv with every output form: TEXT, a tab and the result, or TEXT, two tabs and the cause.
printf '@0\ntomorow\n' >"$scratch/in"
for form in "-e|0" "-Iseconds|1970-01-01T05:30:00+05:30" "--rfc-3339=ns|1970-01-01 05:30:00.000000000+05:30" \
  "-R|Thu, 01 Jan 1970 05:30:00 +0530" "-f %H:%M|05:30" "--epoch|0" "-I|1970-01-01" \
  "-z +05:30|1970-01-01 05:30:00 +0530 0"; do
  args=${form%%|*} want=${form#*|}
  # shellcheck disable=SC2086  # the options are words
  "$tool" --now=$now -z +05:30 --tsv $args <"$scratch/in" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" = 1 ] || fail "--tsv $args" "exit status $status, want 1"
  [ "$(cat "$scratch/out")" = "@0${tab}${want}
tomorow${tab}${tab}cannot parse 'tomorow': unknown word 'tomorow' at column 1; did you mean 'tomorrow'?" ] ||
    fail "--tsv $args" "stdout [$(cat "$scratch/out")]"
  [ ! -s "$scratch/err" ] || fail "--tsv $args" "stderr [$(cat "$scratch/err")]"
done

# --date-only and --time-only, judged by what the text gave: "tomorrow" names a date, "noon" a
# clock time, "now" neither.
restricted() {
  while IFS='|' read -r text date_only time_only; do
    case $text in '' | '#'*) continue ;; esac
    for restriction in date-only time-only; do
      if [ "$restriction" = date-only ]; then want=$date_only; else want=$time_only; fi
      "$tool" --now=$now -u -e --"$restriction" -- "$text" >"$scratch/out" 2>"$scratch/err"
      status=$?
      if [ "$want" = yes ]; then
        [ "$status" = 0 ] && [ -s "$scratch/out" ] ||
          fail "--$restriction '$text'" "refused: $(cat "$scratch/err")"
      else
        shown="a date alone"
        [ "$restriction" = time-only ] && shown="a time of day"
        [ "$status" = 1 ] && [ "$(cat "$scratch/err")" = "morva-date: '$text' is not $shown" ] ||
          fail "--$restriction '$text'" "status $status, stdout [$(cat "$scratch/out")], stderr [$(cat "$scratch/err")]"
      fi
    done
  done
}
restricted <<'EOF'
2024-03-10|yes|no
tomorrow|yes|no
last day of next month|yes|no
25.12.2026|yes|no
2024-03-10 10:00|no|no
2024-03-10Z|no|no
2024-03-10 +1 day|no|no
friday|no|no
@0|no|no
now|no|no
10:30pm|no|yes
noon|no|yes
10:30pm utc|no|yes
10:30 Europe/Paris|no|yes
10:30 +1 hour|no|yes
tomorrow 10:30|no|no
friday 10:30|no|no
2024-03-10T10:30Z|no|no
EOF
# A text that does not parse is reported as such, not as refused by the restriction.
check "--date-only tomorow" 1 "" \
  "morva-date: cannot parse 'tomorow': unknown word 'tomorow' at column 1; did you mean 'tomorrow'?" \
  --date-only tomorow
# The restriction goes with every output form.
check "--date-only -Iseconds" 0 "2024-03-10T00:00:00+05:30" "" -z +05:30 --date-only -Iseconds 2024-03-10

# --now: fractions, instants before the epoch and beyond 32 bits.
check "--now with a fraction" 0 "1.250000000" "" --now=1.25 -e now
check "--now=@ with a fraction" 0 "1614272400.500000000" "" --now=@1614272400.5 -e now
check "--now=@-1.25" 0 "-1.250000000" "" --now=@-1.25 -e now
check "--now before the epoch" 0 "0" "" --now=-86400 -u -e tomorrow
check "--now beyond 2038" 0 "9999999999" "" --now=9999999999 -e now
check "--now, a day past 2099" 0 "4102444800" "" --now=4102358400 -u -e tomorrow
# Any 64-bit value, both ends included; a text that needs now there is refused with the date
# it reached (worked out apart: -2^63 s falls on -292277022657-01-27, 2^63-1 s on
# 292277026596-12-04), one that does not reads as ever.
check "--now at the first second of 64 bits" 0 "0" "" --now=@-9223372036854775808 -e @0
check "--now at the last second of 64 bits" 0 "0" "" --now=@9223372036854775807 -e @0
check "--now at the first second with a fraction" 0 "1710080521" "" \
  --now=@-9223372036854775807.5 -e 2024-03-10T14:22:01Z
check "--now before the first second" 2 "" \
  "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') '@-9223372036854775808.5'
Try 'morva-date --help'." --now=@-9223372036854775808.5 now
check "--now after the last second" 2 "" \
  "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') '9223372036854775808'
Try 'morva-date --help'." --now=9223372036854775808 now
check "now at the first second of 64 bits" 1 "" \
  "morva-date: cannot parse 'now': -292277022657-01-27 lies outside the years 0001..9999" \
  --now=@-9223372036854775807 -z $ny now
check "an hour before the first second" 1 "" \
  "morva-date: cannot parse '1 hour ago': -292277022657-01-27 lies outside the years 0001..9999 (the relative item '1 hour ago' at column 1)" \
  --now=@-9223372036854775808 -z $ny '1 hour ago'
check "a second past the last second" 1 "" \
  "morva-date: cannot parse '+1 second': 292277026596-12-04 lies outside the years 0001..9999 (the relative item '+1 second' at column 1)" \
  --now=@9223372036854775807 -u '+1 second'

# --explain: the library's report, read in the zone of -z with the reading's choices; the
# verdict first, and the exit status says whether any expression failed.
verdict() {
  "$tool" --explain "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(head -n 1 "$scratch/out")
}
verdict --now=$now -z $in 'tomorrow at 5pm'
want=$(epoch_of 2024-02-02T17:00:00+05:30)
case $status:$out in
  "0:ok: "*"($want.000000000)") ;;
  *) fail "--explain -z $in 'tomorrow at 5pm'" "status $status, verdict [$out], want ($want)" ;;
esac
grep -q "^now: .*in the zone $in" "$scratch/out" ||
  fail "--explain -z $in" "no 'now:' line naming the zone in: $(cat "$scratch/out")"
verdict --now=$now -z $ny tomorow
[ "$status:$out" = "1:error: unknown word 'tomorow' at column 1; did you mean 'tomorrow'?" ] ||
  fail "--explain tomorow" "status $status, verdict [$out]"
verdict --now=$now -z UTC '10:00 IST'
[ "$status" = 0 ] && grep -q '^warning: ' "$scratch/out" ||
  fail "--explain '10:00 IST'" "status $status, no warning in: $(cat "$scratch/out")"
verdict --now=$now -z UTC --strict '10:00 IST'
case $status:$out in
  "1:error: the strict reading refuses 'IST' at column 7"*) ;;
  *) fail "--explain --strict '10:00 IST'" "status $status, verdict [$out]" ;;
esac
verdict --now=$now -z $ny --dst=reject '2026-03-08 02:30' '2026-03-08 03:30'
[ "$status" = 1 ] && [ "$(grep -c '^ok: \|^error: ' "$scratch/out")" = 2 ] ||
  fail "--explain with two operands" "status $status, reports: $(cat "$scratch/out")"

finish "modern reading checks"
