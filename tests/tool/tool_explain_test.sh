#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the built morva-date with --explain and --now as a user would: the report's verdict,
# results at a pinned "now" with every kind of option, the verdict after "cannot parse", and
# the usage errors. The zone and "now" are pinned, so every expected line is fixed. Everything
# runs with --compat, the reading whose report and 32-bit limits these are.
#
# usage: tool_explain_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_explain_test.sh PATH-TO-MORVA-DATE}
TZ='EST5EDT,M3.2.0,M11.1.0'
LC_ALL=C
export TZ LC_ALL

# Thursday 2021-02-25 12:00:00 EST.
now=1614272400

. "$(dirname "$0")/tool_test_lib.sh"

# check STATUS STDOUT STDERR ARGS...: both streams exactly, and the exit status.
check() {
  want_status=$1 want_out=$2 want_err=$3
  shift 3
  run_tool /dev/null --compat "$@"
  expect "morva-date $*" "$want_status" "$want_out" "$want_err"
}

# first_lines N ARGS...: the first N lines of standard output, and the exit status.
first_lines() {
  n=$1
  shift
  "$tool" --compat "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(head -n "$n" "$scratch/out")
}

# --now with both spellings, relative and absolute texts.
check 0 '2021-02-26 10:00:00 EST 1614351600
2021-02-22 12:00:00 EST 1614013200' '' --now=$now 'tomorrow 10am' '3 days ago'
check 0 '2021-02-26 10:00:00 EST 1614351600' '' --now=@$now 'tomorrow 10am'
check 0 '2021-02-26-15:00:00 1614351600' '' --now=$now -u 'tomorrow 10am'
check 0 'Friday 05 March' '' --now=$now -f '%A %d %B' 'next friday'
# Restrictions are judged at --now: feb 29 exists in 2020.
check 0 '2020-02-29 00:00:00 EST 1582952400' '' --now=@1582977600 --date-only 'feb 29'
check 1 '' "morva-date: 'feb 25 10am' is not a date alone" --now=$now --date-only 'feb 25 10am'
check 0 '2021-02-25 22:30:00 EST 1614310200' '' --now=$now --time-only '10:30pm'
check 1 '' "morva-date: 'friday 10:30pm' is not a time of day" \
  --now=$now --time-only 'friday 10:30pm'
# Lines of standard input are read at --now too.
printf 'yesterday\n' | "$tool" --compat --now=$now >"$scratch/out" 2>&1
[ "$(cat "$scratch/out")" = '2021-02-24 12:00:00 EST 1614186000' ] ||
  fail "--now=$now < yesterday" "got '$(cat "$scratch/out")'"

# A failure names its cause after the message.
check 1 '' "morva-date: cannot parse 'feb 30': no February 30 in 2021 (the date 'feb 30' at column 1)" \
  --now=$now 'feb 30'
check 1 '' "morva-date: cannot parse 'tomorow': unknown word 'tomorow' at column 1" 'tomorow'
check 1 '' "morva-date: invalid time value: feb 30: no February 30 in 2021 (the date 'feb 30' at column 1)" \
  --now=$now -f '%F' 'feb 30'
check 1 '' "morva-date: cannot parse 'now': now (2147483648) lies outside the 32-bit time range -2147483648..2147483647" \
  --now=2147483648 now

# --explain: the verdict first, then the now and counts lines; exit 1 when any fails.
first_lines 3 --explain --now=$now 'tomorrow 10am'
[ "$status" = 0 ] || fail "--explain 'tomorrow 10am'" "exit status $status"
[ "$out" = 'ok: 2021-02-26 10:00:00 EST (1614351600)
now: 2021-02-25 12:00:00 EST (1614272400)
counts: clock times 1, dates 0, weekdays 0, zones 0, relative items 1' ] ||
  fail "--explain 'tomorrow 10am'" "got '$out'"
"$tool" --compat --explain --now=$now 'feb 30' 'next week' >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" = 1 ] || fail "--explain 'feb 30' 'next week'" "exit status $status"
grep -qx "error: no February 30 in 2021 (the date 'feb 30' at column 1)" "$scratch/out" ||
  fail "--explain 'feb 30'" "no verdict line in: $(cat "$scratch/out")"
grep -qx "ok: 2021-03-11 12:00:00 EST (1615482000)" "$scratch/out" ||
  fail "--explain 'next week'" "no verdict line in: $(cat "$scratch/out")"
grep -qx "warning: 'next' at column 1 counts two: 'next week' moves by two of its unit, not one" \
  "$scratch/out" || fail "--explain 'next week'" "no warning in: $(cat "$scratch/out")"
[ "$(grep -c '^ok: \|^error: ' "$scratch/out")" = 2 ] ||
  fail "--explain 'feb 30' 'next week'" "not one report per expression"

# A byte 0xFF is named as the byte it is, never as a number too large.
"$tool" --compat --explain --now=$now "$(printf '10:\377')" >"$scratch/out" 2>"$scratch/err"
grep -qx "error: unfinished item at the end: '10:' at column 1: ':' must be followed by a number; the byte 0xFF at column 4 ends the expression" \
  "$scratch/out" || fail "--explain '10:\\xff'" "verdict: $(head -n 1 "$scratch/out")"
grep -qx "  column 4: byte 0xFF, which ends the expression" "$scratch/out" ||
  fail "--explain '10:\\xff'" "no token line for the byte in: $(cat "$scratch/out")"
! grep -q "too large" "$scratch/out" || fail "--explain '10:\\xff'" "reads the byte as a number"

# Usage errors.
check 2 '' "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') 'soon'
Try 'morva-date --help'." --now=soon now
check 2 '' 'morva-date: --explain takes none of -d, -f, -u, --date-only, --time-only, --tsv' \
  --explain -u now
check 2 '' 'morva-date: --duration reads no dates and takes no --now' --now=$now -d 60

finish "explain checks"
