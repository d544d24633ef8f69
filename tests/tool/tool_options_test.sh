#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the built morva-date with its output options as a user would, and checks what it prints
# on each stream and its exit status. Absolute expressions and a pinned zone keep every
# expected line fixed; where a result depends on today, only its shape is checked. Everything
# runs with --compat: these are the options and messages of the compatible reading, kept as
# they have always been (tool_modern_test.sh and tool_readings_test.sh cover the default).
#
# usage: tool_options_test.sh PATH-TO-MORVA-DATE
set -u

tool=${1:?usage: tool_options_test.sh PATH-TO-MORVA-DATE}
TZ='EST5EDT,M3.2.0,M11.1.0'
LC_ALL=C
export TZ LC_ALL

. "$(dirname "$0")/tool_test_lib.sh"

nl='
'

# run INPUT ARGS...: runs the tool with INPUT on standard input (or none with "-").
run() {
  input=$1
  shift
  if [ "$input" = "-" ]; then
    run_tool /dev/null --compat "$@"
  else
    printf '%s' "$input" >"$scratch/in"
    run_tool "$scratch/in" --compat "$@"
  fi
}


# check INPUT STATUS STDOUT STDERR ARGS...: both streams exactly, and the exit status.
check() {
  input=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  run "$input" "$@"
  expect "morva-date $*" "$want_status" "$want_out" "$want_err"
}

# check_shape STATUS EXTENDED-REGEX ARGS...: stdout matches, stderr empty.
check_shape() {
  want_status=$1 pattern=$2
  shift 2
  run - "$@"
  [ "$status" = "$want_status" ] || fail "$*" "exit status $status, want $want_status"
  grep -Eqx "$pattern" <<EOF || fail "$*" "stdout [$out] does not match $pattern"
$out
EOF
  [ -z "$err" ] || fail "$*" "stderr [$err], want none"
}

# --format: local time in the process's zone, whatever zone the text named.
check - 0 "2021-02-25 02:45:00 EST" "" -f '%Y-%m-%d %T %Z' 'feb 25 2021 07:45 utc'
check - 0 "2021-07-01 10:30:00 EDT" "" --format='%Y-%m-%d %T %Z' '2021-07-01 14:30 utc'
check - 0 "1614229200${nl}1614239100" "" --format '%s' 2021-02-25 'feb 25 2021 07:45 utc'
# Options apply to every operand, wherever they stand; a repeated one counts last.
check - 0 "Thursday${nl}Thursday" "" -f %F 2021-02-25 -f %A 'feb 25 2021 07:45 utc'
check - 1 "" "morva-date: invalid time value: bogus: unknown word 'bogus' at column 1" -f '%F' bogus
check - 1 "2021-02-25" "morva-date: invalid time value: 50% 'x': unexpected '%' at column 3 after a clock time" -f '%F' "50% 'x'" 2021-02-25
check - 1 "" "morva-date: time formatting failed for '2021-02-25'" -f '' 2021-02-25

# --utc: the instant as a UTC timestamp, then the epoch seconds.
check - 0 "2021-02-25-07:45:00 1614239100" "" -u 'feb 25 2021 07:45 utc'
check - 0 "2021-07-01-14:30:00 1625149800${nl}2021-02-25-05:00:00 1614229200" "" \
  --utc '2021-07-01 10:30' 2021-02-25
check - 1 "" "morva-date: cannot parse 'nonsense': unknown word 'nonsense' at column 1" -u nonsense

# --date-only and --time-only say which demand a text failed, or that it did not parse.
check - 0 "2021-02-25 00:00:00 EST 1614229200" "" --date-only 2021-02-25
check - 0 "2021-02-25 00:00:00 EST 1614229200" "" --date-only 20210225
check - 1 "" "morva-date: 'feb 25 2021 utc' is not a date alone" --date-only 'feb 25 2021 utc'
check - 1 "" "morva-date: '2021-02-25 3 days' is not a date alone" --date-only '2021-02-25 3 days'
check - 1 "" "morva-date: '10:30' is not a date alone" --date-only 10:30
check - 1 "" "morva-date: cannot parse 'garbage': unknown word 'garbage' at column 1" --date-only garbage
check - 1 "" "morva-date: 'tomorrow' is not a time of day" --time-only tomorrow
check - 1 "" "morva-date: 'friday 10:30pm' is not a time of day" --time-only 'friday 10:30pm'
check - 1 "" "morva-date: '2021-02-25.10:30' is not a time of day" --time-only 2021-02-25.10:30
check - 1 "" "morva-date: cannot parse '25:00': no hour 25 on the 24-hour clock (the clock time '25:00' at column 1)" --time-only 25:00
check - 0 "Thursday" "" --date-only -f %A 2021-02-25
check - 1 "" "morva-date: '10pm' is not a date alone" --date-only -f %A 10pm
check - 0 "2021-02-25-05:00:00 1614229200" "" --date-only -u 2021-02-25
# A time of day today or tomorrow: only the clock and zone are fixed.
TZ=UTC0
check_shape 0 '[0-9]{4}-[0-9]{2}-[0-9]{2} 22:30:00 UTC [0-9]+' --time-only '10:30pm utc'
check_shape 0 '[0-9]{4}-[0-9]{2}-[0-9]{2}-10:30:00 [0-9]+' --time-only -u '10:30 tomorrow'
TZ='EST5EDT,M3.2.0,M11.1.0'

# --duration: spans of seconds, negative ones included, after "--" or not.
check - 0 "1w1d 01:01${nl}-1:-1:-1" "" -d 694861 -- -3661
check - 0 "1w1d 01:01${nl}-1:-1:-1" "" -d 694861 -3661
check - 0 "00:00:00${nl}3550w5d 03:14${nl}-3:-14:-8${nl}00:-1:-30${nl}00:00:07" "" \
  --duration -- -86400 2147483647 -2147483648 -90 +7
range="is not a whole number of seconds from -2147483648 to 2147483647"
check - 1 "00:01:00${nl}1d 01:01" "morva-date: '2147483648' $range" -d 60 2147483648 90061
check - 1 "" "morva-date: '12x' $range${nl}morva-date: '' $range${nl}morva-date: ' 5' $range" \
  -d 12x '' ' 5'
check - 1 "" "morva-date: '-2147483649' $range" -d -- -2147483649

# Standard input, one operand a line, in the chosen mode.
check "60${nl}-90${nl}zz${nl}86400" 1 "00:01:00${nl}00:-1:-30${nl}1d 00:00" "morva-date: 'zz' $range" -d
check "2021-02-25${nl}10:30${nl}" 1 "2021-02-25 00:00:00 EST 1614229200" \
  "morva-date: '10:30' is not a date alone" --date-only
check "feb 25 2021 07:45 utc${nl}" 0 "2021-02-25 02:45" "" -f '%F %R'

# Texts that start with '-' are expressions unless a letter follows the dash.
check - 0 "2021-02-25 00:45:00 EST 1614231900" "" '-2 hours feb 25 2021 07:45 utc'
check - 0 "2021-02-25-05:45:00 1614231900" "" -u -- '-2 hours feb 25 2021 07:45 utc'

# Usage errors: exit status 2 and a message on stderr only.
usage_error() {
  run - "$@"
  [ "$status" = 2 ] || fail "$*" "exit status $status, want 2"
  [ -z "$out" ] || fail "$*" "stdout [$out], want none"
  [ -n "$err" ] || fail "$*" "no message on stderr"
}
usage_error --date-only --time-only 2021-02-25
usage_error -d -u 60
usage_error --duration --date-only 60
usage_error -f %F -u 2021-02-25
usage_error -f
usage_error --format
usage_error --utc=yes 2021-02-25
usage_error --no-such-option
usage_error -x 2021-02-25

# --help names every option and shows it in use.
run - --help
[ "$status" = 0 ] || fail "--help" "exit status $status"
for option in --format= --utc --date-only --time-only --duration --help --version \
  "morva-date -f " "morva-date -u " "morva-date --date-only " "morva-date --time-only " \
  "morva-date -d "; do
  case $out in
    *"$option"*) ;;
    *) fail "--help" "does not show '$option'" ;;
  esac
done

finish "option checks"
