#!/bin/sh
# SPDX-License-Identifier: MIT
# morva-date in scripts: --tsv keeps one output line per input line, a line that holds a NUL
# byte is refused alone, and a failed write to standard output ends the tool with a message
# and exit status 3 instead of going unnoticed. The zone and "now" are pinned. The expected
# results are those of the compatible reading (--compat); tool_modern_test.sh runs --tsv with
# every output form of the default one.
#
# usage: tool_io_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_io_test.sh PATH-TO-MORVA-DATE}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL
now=--now=1614272400  # Thursday 2021-02-25 17:00:00 UTC

. "$(dirname "$0")/tool_test_lib.sh"
tab=$(printf '\t')
nl='
'


# check NAME INPUT-FILE STATUS STDOUT STDERR ARGS...: both streams exactly, and the exit status.
check() {
  name=$1 input=$2 want_status=$3 want_out=$4 want_err=$5
  shift 5
  run_tool "$input" --compat "$@"
  expect "$name" "$want_status" "$want_out" "$want_err"
}

# --tsv: TEXT, a tab, the result; or TEXT, two tabs, the cause. Nothing on standard error.
printf 'tomorrow 10am\nfeb 30\n\n2021-02-25\n' >"$scratch/in"
check "--tsv on standard input" "$scratch/in" 1 \
  "tomorrow 10am${tab}2021-02-26 10:00:00 UTC 1614333600
feb 30${tab}${tab}cannot parse 'feb 30': no February 30 in 2021 (the date 'feb 30' at column 1)
${tab}2021-02-25 00:00:00 UTC 1614211200
2021-02-25${tab}2021-02-25 00:00:00 UTC 1614211200" "" --tsv "$now"
check "--tsv with operands, all accepted" /dev/null 0 \
  "yesterday${tab}2021-02-24-17:00:00 1614186000
-1 hour${tab}2021-02-25-16:00:00 1614268800" "" --tsv -u "$now" yesterday '-1 hour'
check "--tsv with --date-only" /dev/null 1 \
  "10:30${tab}${tab}'10:30' is not a date alone
2021-02-25${tab}2021-02-25 00:00:00 UTC 1614211200" "" --tsv --date-only "$now" 10:30 2021-02-25
check "--tsv with a format" /dev/null 1 \
  "2021-02-25${tab}Thursday\\t25
bogus${tab}${tab}invalid time value: bogus: unknown word 'bogus' at column 1" "" \
  --tsv -f '%A%t%d' "$now" 2021-02-25 bogus
check "--tsv with --duration" /dev/null 1 \
  "694861${tab}1w1d 01:01
-3661${tab}-1:-1:-1
12x${tab}${tab}'12x' is not a whole number of seconds from -2147483648 to 2147483647" "" \
  --tsv -d 694861 -- -3661 12x
# A field never splits its line or its columns: control bytes and '\' are escaped, in the
# text and in a cause that quotes it.
check "--tsv escapes" /dev/null 1 \
  "\\tfeb\\t30 (x\\\\y\\x01)${tab}${tab}cannot parse '\\tfeb\\t30 (x\\\\y\\x01)': no February 30 in 2021 (the date 'feb?30' at column 2)" \
  "" --tsv "$now" "${tab}feb${tab}30 (x\\y$(printf '\001'))"
printf 'now\r\n\rfeb 30\n' >"$scratch/in"
check "--tsv: CRLF ends a line, a lone CR is text" "$scratch/in" 1 \
  "now${tab}2021-02-25 17:00:00 UTC 1614272400
\\rfeb 30${tab}${tab}cannot parse '\\rfeb 30': no February 30 in 2021 (the date 'feb 30' at column 2)" "" \
  --tsv "$now"

# A NUL byte refuses its own line only; the next line is read as it stands.
printf 'now\000x\ntomorrow\n' >"$scratch/in"
check "NUL in a line" "$scratch/in" 1 "2021-02-26 17:00:00 UTC 1614358800" \
  "morva-date: cannot parse 'now\\x00x': a NUL byte at column 4" "$now"
check "NUL in a line, --tsv" "$scratch/in" 1 \
  "now\\x00x${tab}${tab}cannot parse 'now\\\\x00x': a NUL byte at column 4
tomorrow${tab}2021-02-26 17:00:00 UTC 1614358800" "" --tsv "$now"
printf '\000\n60\n' >"$scratch/in"
check "NUL in a span line" "$scratch/in" 1 "00:01:00" \
  "morva-date: cannot parse '\\x00': a NUL byte at column 1" -d

# A line past 65536 bytes (its line end not counted) is refused by its number and never held
# whole; the lines after it are read as usual, and --tsv keeps one line per input line, with
# an empty text. A line of exactly 65536 bytes, also before a CRLF, is read.
long_line() { awk -v n="$1" -v c="$2" 'BEGIN { s = c; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }'; }
{
  echo now
  long_line 65537 a && echo
  long_line 65536 b && printf '\r\n'
  long_line 1000000 c && echo
  echo tomorrow
  long_line 70000 d
} >"$scratch/in"
a64=$(long_line 64 a) b64=$(long_line 64 b) c64=$(long_line 64 c) d64=$(long_line 64 d)
run_tool "$scratch/in" "$now" -u
expect "lines past the limit" 1 "2021-02-25-17:00:00 1614272400
2021-02-26-00:00:00 1614297600" \
  "morva-date: line 2 is 65537 bytes long, past the limit of 65536 bytes, and is not read: it begins '$a64...' (columns 1 to 64 of 65537 bytes)
morva-date: cannot parse '$b64...' (columns 1 to 64 of 65536 bytes): unknown word '$(long_line 45 b)...' at column 1
morva-date: line 4 is 1000000 bytes long, past the limit of 65536 bytes, and is not read: it begins '$c64...' (columns 1 to 64 of 1000000 bytes)
morva-date: line 6 is 70000 bytes long, past the limit of 65536 bytes, and is not read: it begins '$d64...' (columns 1 to 64 of 70000 bytes)"
run_tool "$scratch/in" "$now" -u --tsv
[ "$status" = 1 ] || fail "lines past the limit, --tsv" "exit status $status, want 1"
[ "$err" = "" ] || fail "lines past the limit, --tsv" "stderr [$err]"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 6 ] || fail "lines past the limit, --tsv" "not 6 lines: [$out]"
[ "$(printf '%s\n' "$out" | sed -n 4p)" = "${tab}${tab}line 4 is 1000000 bytes long, past the limit of 65536 bytes, and is not read: it begins '$c64...' (columns 1 to 64 of 1000000 bytes)" ] ||
  fail "lines past the limit, --tsv" "line 4 [$(printf '%s\n' "$out" | sed -n 4p)]"
[ "$(printf '%s\n' "$out" | sed -n 5p)" = "tomorrow${tab}2021-02-26-00:00:00 1614297600" ] ||
  fail "lines past the limit, --tsv" "line 5 [$(printf '%s\n' "$out" | sed -n 5p)]"

# A message quotes a long text in part, around the column of its fault, and says where: the
# last 64 of 5008 bytes, "(x x ... x ) fridy", hold the unknown word at column 5004.
{ printf '(' && long_line 5000 'x ' && printf ') fridy\n'; } >"$scratch/in"
run_tool "$scratch/in" "$now" -u
expect "a long text quoted in part" 1 "" \
  "morva-date: cannot parse '...$(long_line 56 ' x') ) fridy' (columns 4945 to 5008 of 5008 bytes): unknown word 'fridy' at column 5004; did you mean 'friday'?"

# Control bytes never reach standard error raw, whatever the reading and wherever the text
# is named: C0, DEL and C1 (raw or as UTF-8) and bytes that are not UTF-8 are written \xHH,
# printable UTF-8 as it is.
esc=$(printf '\033') bel=$(printf '\007')
run_tool /dev/null "$now" "${esc}]0;pwned${bel}"
expect "an escape in a message" 1 "" \
  "morva-date: cannot parse '\\x1b]0;pwned\\x07': the control character 0x1B at column 1 is not part of the language"
run_tool /dev/null --compat "$now" "${esc}]0;pwned${bel}"
expect "an escape in a message, --compat" 1 "" \
  "morva-date: cannot parse '\\x1b]0;pwned\\x07': unexpected '?' at column 1"
run_tool /dev/null --compat "$now" -f %F "${esc}]0;pwned${bel}"
expect "an escape in a message, --compat -f" 1 "" \
  "morva-date: invalid time value: \\x1b]0;pwned\\x07: unexpected '?' at column 1"
run_tool /dev/null -d "${esc}[2J"
expect "an escape in a span" 1 "" \
  "morva-date: '\\x1b[2J' is not a whole number of seconds from -2147483648 to 2147483647"
run_tool /dev/null "--now=${esc}[2J" now
expect "an escape in an option's value" 2 "" \
  "morva-date: invalid --now value (seconds since the epoch, perhaps after '@') '\\x1b[2J'
Try 'morva-date --help'."
run_tool /dev/null "$now" "$(printf 'caf\303\251 \302\233 \233 \377 \177')"
expect "UTF-8, C1 and other bytes in a message" 1 "" \
  "morva-date: cannot parse 'caf$(printf '\303\251') \\xc2\\x9b \\x9b \\xff \\x7f': the byte 0xC3 at column 4 is not part of the language"

check "--tsv with --explain is a usage error" /dev/null 2 "" \
  "morva-date: --explain takes none of -d, -f, -u, --date-only, --time-only, --tsv" \
  --tsv --explain now

# Write errors: a full device and a closed standard output fail with a message, exit 3.
for args in "now" "--help" "--version" "-d 60"; do
  # shellcheck disable=SC2086  # the arguments are words
  "$tool" --compat $args >/dev/full 2>"$scratch/err"
  status=$?
  [ "$status" = 3 ] || fail "$args >/dev/full" "exit status $status, want 3"
  [ "$(cat "$scratch/err")" = "morva-date: write error: No space left on device" ] ||
    fail "$args >/dev/full" "stderr [$(cat "$scratch/err")]"
done
printf 'now\nnow\n' | "$tool" --compat >/dev/full 2>"$scratch/err"
status=$?
[ "$status" = 3 ] || fail "standard input >/dev/full" "exit status $status, want 3"
[ "$(cat "$scratch/err")" = "morva-date: write error: No space left on device" ] ||
  fail "standard input >/dev/full" "stderr [$(cat "$scratch/err")], one message wanted"
"$tool" --compat now >&- 2>"$scratch/err"
status=$?
[ "$status" = 3 ] || fail "now >&-" "exit status $status, want 3"
[ "$(cat "$scratch/err")" = "morva-date: write error: Bad file descriptor" ] ||
  fail "now >&-" "stderr [$(cat "$scratch/err")]"

# A read error is reported too: a directory cannot be read as lines.
"$tool" --compat <"$scratch" >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" = 3 ] || fail "< directory" "exit status $status, want 3"
[ "$(cat "$scratch/err")" = "morva-date: read error: Is a directory" ] ||
  fail "< directory" "stderr [$(cat "$scratch/err")]"

finish "input and output checks"
