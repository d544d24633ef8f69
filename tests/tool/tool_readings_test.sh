#!/bin/sh
# SPDX-License-Identifier: MIT
# morva-date's two readings side by side: texts that the modern reading (the default) and the
# compatible one (--compat) read differently, each with both results; the options of the modern
# reading alone, which --compat refuses; and the usage errors of the modern reading's options.
# The zone and "now" are pinned, and every expected line is worked out by hand.
#
# usage: tool_readings_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_readings_test.sh PATH-TO-MORVA-DATE}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL

# Thursday 2021-02-25 17:00:00 UTC.
now=1614272400

. "$(dirname "$0")/tool_test_lib.sh"

# check NAME STATUS STDOUT STDERR ARGS...: both streams exactly, and the exit status.
check() {
  name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  run_tool /dev/null "$@"
  expect "$name" "$want_status" "$want_out" "$want_err"
}

# Rows "TEXT|MODERN|COMPAT": what each reading prints for TEXT at $now in UTC, in the default
# form; a result beginning "morva-date: " is the message of a refusal.
differences() {
  while IFS='|' read -r text modern compat; do
    case $text in '' | '#'*) continue ;; esac
    for reading in modern compat; do
      if [ "$reading" = modern ]; then
        want=$modern
        set -- --now=$now -- "$text"
      else
        want=$compat
        set -- --compat --now=$now -- "$text"
      fi
      case $want in
        "morva-date: "*) check "$reading '$text'" 1 "" "$want" "$@" ;;
        *) check "$reading '$text'" 0 "$want" "" "$@" ;;
      esac
    done
  done
}
differences <<'EOF'
# 'T' separates a date and a time; the compatible reading takes it for a military zone, with
# the sign that reading has always given it (14:22:01 less seven hours).
2024-03-10T14:22:01|2024-03-10 14:22:01 UTC 1710080521|2024-03-10 07:22:01 UTC 1710055321
# Day words name midnight; the compatible reading counts a day from now.
today|2021-02-25 00:00:00 UTC 1614211200|2021-02-25 17:00:00 UTC 1614272400
tomorrow|2021-02-26 00:00:00 UTC 1614297600|2021-02-26 17:00:00 UTC 1614358800
# 'next' is one unit ahead, and 'this week' is this week; the compatible reading counts two.
next month|2021-03-25 17:00:00 UTC 1616691600|2021-04-25 17:00:00 UTC 1619370000
this week|2021-02-25 17:00:00 UTC 1614272400|2021-03-04 17:00:00 UTC 1614877200
next friday|2021-02-26 00:00:00 UTC 1614297600|2021-03-05 00:00:00 UTC 1614902400
# 'at' is a filler; the compatible reading takes it for a zone two hours behind UTC.
tomorrow at 5pm|2021-02-26 17:00:00 UTC 1614358800|2021-02-26 19:00:00 UTC 1614366000
# 'ago' negates its own phrase; the compatible reading negates the day word too.
yesterday 1 hour ago|2021-02-23 23:00:00 UTC 1614121200|2021-02-26 16:00:00 UTC 1614355200
# Two-digit years and years before 1970.
10/11/12|2012-10-11 00:00:00 UTC 1349913600|morva-date: cannot parse '10/11/12': the year 1912 is outside 1970..2038 (the date '10/11/12' at column 1)
1969-07-20|1969-07-20 00:00:00 UTC -14256000|morva-date: cannot parse '1969-07-20': the year 1969 is outside 1970..2038 (the date '1969-07-20' at column 1)
2039-01-01|2039-01-01 00:00:00 UTC 2177452800|morva-date: cannot parse '2039-01-01': the year 2039 is outside 1970..2038 (the date '2039-01-01' at column 1)
# Month shifts clamp; the compatible reading refuses a day the month lacks.
jan 31 2021 1 month|2021-02-28 00:00:00 UTC 1614470400|morva-date: cannot parse 'jan 31 2021 1 month': no February 31 in 2021: a shift of 1 month from 2021-01-31 00:00:00 UTC (1612051200) (the relative item '1 month' at column 13)
# Phrases that only the modern reading knows.
in 3 days|2021-02-28 17:00:00 UTC 1614531600|morva-date: cannot parse 'in 3 days': unknown word 'in' at column 1
noon|2021-02-25 12:00:00 UTC 1614254400|morva-date: cannot parse 'noon': unknown word 'noon' at column 1
@1700000000.5|2023-11-14 22:13:20 UTC 1700000000.500000000|morva-date: cannot parse '@1700000000.5': unexpected '@' at column 1
# A byte outside the language is a fault; the compatible reading stops reading there.
é|morva-date: cannot parse 'é': the byte 0xC3 at column 1 is not part of the language|2021-02-25 00:00:00 UTC 1614211200
# An unknown word gets a suggestion in the modern reading.
tomorow|morva-date: cannot parse 'tomorow': unknown word 'tomorow' at column 1; did you mean 'tomorrow'?|morva-date: cannot parse 'tomorow': unknown word 'tomorow' at column 1
EOF

# The output of -u and -f in each reading: -u is --zone=UTC in the modern reading and goes with
# -f there; --compat keeps its refusal.
check "-u -f" 0 "14:22 +00:00" "" --now=$now -u -f '%H:%M %:z' '2024-03-10 15:22 +01:00'
check "--compat -u -f" 2 "" "morva-date: -f prints local time and cannot be combined with -u" \
  --compat --now=$now -u -f '%H:%M' now
# -u and -z set the same zone; the last counts, -u with the form it always had.
check "-z then -u" 0 "2021-02-25-17:00:00 1614272400" "" --now=$now -z Asia/Kolkata -u now
check "-u then -z" 0 "2021-02-25 22:30:00 IST 1614272400" "" --now=$now -u -z Asia/Kolkata now
# -z reads the text in the zone, not only prints in it.
check "-z reads in the zone" 0 "1614276000" "" --now=$now -z Asia/Kolkata -e '2021-02-25 23:30'
TZ=America/New_York
export TZ
check "local is TZ" 0 "2021-02-25 12:00:00 EST 1614272400" "" --now=$now -z local now
check "no zone is TZ" 0 "2021-02-25 12:00:00 EST 1614272400" "" --now=$now now
TZ=UTC0
export TZ
# The value of -I is optional and never a word of its own: the word after -I is an operand.
check "-I and an operand" 0 "2024-03-10" "" --now=$now -u -I 2024-03-10T23:22:01Z
# The same output form again counts last.
check "-Iseconds -Ins" 0 "2021-02-25T17:00:00,000000000+00:00" "" --now=$now -u -Iseconds -Ins now
check "-f -f" 0 "17" "" --now=$now -u -f %M -f %H now

# The options of the modern reading alone are usage errors with --compat, before it or after.
only="--compat takes none of -z, --dst, --day-first, --strict, --prefer, -I, --rfc-3339, -R, -e, --find"
for args in "-z|-z UTC" "--dst|--dst=later" "--day-first|--day-first" "--strict|--strict" \
  "--prefer|--prefer=past" \
  "-I|-Iseconds" "-I|--iso-8601" "--rfc-3339|--rfc-3339=ns" "-R|--rfc-email" "-e|-e" \
  "--find|--find"; do
  shown=${args%%|*} opts=${args#*|}
  # shellcheck disable=SC2086  # the options are words
  check "--compat $opts" 2 "" "morva-date: $shown belongs to the modern reading; $only" \
    --compat $opts now
  # shellcheck disable=SC2086  # the options are words
  check "$opts --compat" 2 "" "morva-date: $shown belongs to the modern reading; $only" \
    $opts --compat now
done
# --now keeps its 32-bit whole seconds with --compat.
check "--compat --now=1.5" 2 "" "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') '1.5'
Try 'morva-date --help'." --now=1.5 --compat now

# Usage errors of the modern reading: exit status 2, a message, nothing on standard output.
try="Try 'morva-date --help'."
zones="(give a name of the zone database such as Europe/Paris, UTC, an offset such as +05:30, or local)"
check "unknown zone" 2 "" "morva-date: invalid zone for -z: no zone named 'Mars/Olympus' in the zone database $zones
$try" -z Mars/Olympus now
check "misspelt zone" 2 "" "morva-date: invalid zone for -z: no zone named 'Europe/Pariss' in the zone database; did you mean 'Europe/Paris'? $zones
$try" -z Europe/Pariss now
check "zone in the wrong case" 2 "" "morva-date: invalid zone for -z: no zone named 'america/new_york' in the zone database; did you mean 'America/New_York'? $zones
$try" -z america/new_york now
check "empty zone" 2 "" "morva-date: invalid zone for -z: no zone named '' in the zone database $zones
$try" --zone= now
check "bad --prefer" 2 "" "morva-date: invalid --prefer value (past, future or nearest) 'recent'
$try" --prefer=recent now
check "zone without a name" 2 "" "morva-date: missing argument for option '--zone'
$try" now --zone
check "bad --dst" 2 "" "morva-date: invalid --dst value (compatible, earlier, later or reject) 'latest'
$try" --dst=latest now
check "bad -I" 2 "" "morva-date: invalid --iso-8601 value (date, hours, minutes, seconds or ns) 'secs'
$try" -Isecs now
check "bad --rfc-3339" 2 "" "morva-date: invalid --rfc-3339 value (date, seconds or ns) 'minutes'
$try" --rfc-3339=minutes now
check "--rfc-3339 without a value" 2 "" "morva-date: missing argument for option '--rfc-3339'
$try" now --rfc-3339
check "--rfc-email with a value" 2 "" "morva-date: no argument allowed for '--rfc-email=x'
$try" --rfc-email=x now
check "bad --now" 2 "" "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') '1.1234567891'
$try" --now=1.1234567891 now
check "--now beyond 64 bits" 2 "" "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') '9223372036854775808'
$try" --now=9223372036854775808 now
check "two output forms" 2 "" "morva-date: -I and -R choose two output forms; give one" -Iseconds -R now
check "-f and -e" 2 "" "morva-date: -f and -e choose two output forms; give one" -f %s -e now
check "--explain with an output form" 2 "" \
  "morva-date: --explain takes none of -d, -f, -I, --rfc-3339, -R, -e, --date-only, --time-only, --tsv" \
  --explain -R now
dur="--duration reads no dates and takes none of -f, -u, -z, --dst, --day-first, --strict, -I, --rfc-3339, -R, -e, --date-only, --time-only"
for opts in "-z UTC" "-u" "--dst=later" "--strict" "-e" "-Ins" "--date-only"; do
  # shellcheck disable=SC2086  # the options are words
  check "-d $opts" 2 "" "morva-date: $dur" -d $opts 60
done
check "-d --now" 2 "" "morva-date: --duration reads no dates and takes no --now" -d --now=0 60
check "--date-only --time-only" 2 "" "morva-date: --date-only and --time-only exclude each other" \
  --date-only --time-only now
# A zone and the reading's choices go with --explain.
"$tool" --explain --now=$now -z Asia/Kolkata --dst=later --strict --day-first now >"$scratch/out" 2>&1
[ $? = 0 ] && [ "$(head -n 1 "$scratch/out")" = "ok: 2021-02-25 22:30:00.000000000 IST (1614272400.000000000)" ] ||
  fail "--explain with the reading's options" "$(cat "$scratch/out")"

finish "reading checks"
