#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the built morva-date with --find as a user would: the line of each date found (its line,
# its byte span and its instant in the output form chosen), lines read from operands and from
# standard input (NUL bytes and CRLF line ends included), the report that --explain adds, the
# exit status when some or no date was found, and the options --find cannot go with. Now is
# pinned: Wednesday 2026-03-04 10:30 in New York, 15:30 UTC; every instant below was worked
# out by hand and checked with date -d @N.
#
# usage: tool_find_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_find_test.sh PATH-TO-MORVA-DATE}
LC_ALL=C
export LC_ALL
now=@1772638200
tab=$(printf '\t')

. "$(dirname "$0")/tool_test_lib.sh"

# check NAME INPUT-FILE STATUS STDOUT STDERR ARGS...
check() {
  name=$1 input=$2 want_status=$3 want_out=$4 want_err=$5
  shift 5
  run_tool "$input" "$@"
  expect "$name" "$want_status" "$want_out" "$want_err"
}

# Operands, each a line of its own; a line may hold several dates, or none.
# 2026-03-05 12:00 EST is 1772730000, 2026-03-16 00:00 EDT 1773633600, 2026-03-06 00:00 EST
# 1772773200.
check "operands" /dev/null 0 "1${tab}6${tab}22${tab}1772730000
3${tab}4${tab}14${tab}1773633600
3${tab}22${tab}25${tab}1772773200" "" \
  --find --now=$now -z America/New_York -e \
  'lunch tomorrow at noon?' 'no date here, only 3/4 of it' 'due 2026-03-16, or by Fri'

# Standard input: lines count from 1, a line without a date prints nothing, a NUL byte ends no
# line but no span crosses it, and a CRLF line end is not part of the line.
printf 'nothing here\nmeet at 10:30\000 x tomorrow\r\nMar 10 14:22:01 host sshd[7]: ok\n' \
  >"$scratch/in"
check "standard input" "$scratch/in" 0 "2${tab}5${tab}13${tab}1772620200
2${tab}17${tab}25${tab}1772668800
3${tab}0${tab}15${tab}1773152521" "" --find --now=$now -z UTC -e

# --file: the lines of a file, or of standard input with '-', numbered as standard input's. An
# access log's bracketed stamp is found with its brackets; 2000-10-10 13:55:36 -0700 is
# 971211336, "tonight" 2026-03-04 20:00 EST 1772672400.
printf '127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200\nno date, 3/4 of it\nsee you tonight\n' \
  >"$scratch/lines"
found="1${tab}14${tab}42${tab}971211336
3${tab}8${tab}15${tab}1772672400"
check "--file" /dev/null 0 "$found" "" --find --now=$now -z America/New_York -e --file="$scratch/lines"
check "--file=-" "$scratch/lines" 0 "$found" "" --find --now=$now -z America/New_York -e --file=-
printf 'May I help?\n' >"$scratch/no-date"
check "--file without a date" /dev/null 1 "" "" --find -e --file="$scratch/no-date"
check "--file that cannot be opened" /dev/null 3 "" \
  "morva-date: cannot open '$scratch/missing' (--file): No such file or directory" \
  --find -e --file="$scratch/missing"
check "--file and an operand" /dev/null 2 "" \
  "morva-date: --file reads its expressions from the file and takes no operands" \
  --find --file="$scratch/lines" 'tomorrow'

# A line past 64 KiB is not searched, and said so; the lines after it keep their numbers.
awk 'BEGIN { s = "tomorrow "; while (length(s) < 70000) s = s s; print s; print "at 10:30" }' \
  >"$scratch/long"
check "a line too long" "$scratch/long" 0 "2${tab}0${tab}8${tab}1772620200" \
  "morva-date: line 1: longer than 65536 bytes, not searched" --find --now=$now -z UTC -e

# The output forms of the modern reading.
check "default form" /dev/null 0 "1${tab}0${tab}8${tab}2026-03-04 10:30:00 UTC 1772620200" "" \
  --find --now=$now -z UTC 'at 10:30'
check "ISO 8601 in another zone" /dev/null 0 \
  "1${tab}8${tab}28${tab}2026-03-10T15:00:00+01:00" "" \
  --find --now=$now -z Europe/Paris -Iseconds '{"ts": "2026-03-10T14:00:00Z"}'

# --explain: each date's line, then the report of its span read alone.
run_tool /dev/null --find --explain --now=$now -z UTC 'see you at 10:30.'
first=$(printf '%s\n' "$out" | sed -n 1p)
verdict=$(printf '%s\n' "$out" | sed -n 2p)
[ "$status" = 0 ] || fail "--explain" "exit status $status, want 0"
[ "$first" = "1${tab}8${tab}16${tab}2026-03-04 10:30:00 UTC 1772620200" ] ||
  fail "--explain" "first line [$first]"
[ "$verdict" = "ok: 2026-03-04 10:30:00.000000000 UTC (1772620200.000000000)" ] ||
  fail "--explain" "verdict [$verdict]"
printf '%s\n' "$out" | grep -q "^  column 1: 'at' word$" ||
  fail "--explain" "the report's tokens are not those of 'at 10:30' alone: [$out]"

# No date anywhere: nothing printed, exit status 1.
printf 'May I help?\nversion 1.2.3 at 10.0.0.1\n' >"$scratch/none"
check "no date" "$scratch/none" 1 "" "" --find --now=$now -z UTC -e
check "no date in operands" /dev/null 1 "" "" --find --now=$now -e 'the sun' 'sat the exam'

# Options that --find does not go with.
for opts in "--tsv" "--date-only" "--time-only" "-d"; do
  # shellcheck disable=SC2086  # the options are words
  check "--find $opts" /dev/null 2 "" \
    "morva-date: --find takes none of -d, --date-only, --time-only, --tsv" --find $opts x
done

finish "--find checks"
