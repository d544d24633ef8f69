#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the morva-date tool as a user does: arguments, standard input, exit status, messages,
# in the compatible reading (--compat), whose output scripts have relied on from the start.
# Usage: morva_date_tool_test.sh PATH-TO-morva-date
set -u
tool=$1
TZ=UTC0
export TZ
failed=0
tmp=${TMPDIR:-/tmp}/morva-date-tool-test.$$
mkdir "$tmp" || exit 1
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# expect_run NAME STATUS STDOUT [ARGS...]: the exact standard output and exit status.
expect_run() {
  name=$1 status=$2 want=$3
  shift 3
  got=$("$tool" --compat "$@" 2>"$tmp/err")
  rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: exit $rc, want $status"
  [ "$got" = "$want" ] || fail "$name: printed '$got', want '$want'"
}

expect_run "absolute date with zone" 0 "2021-02-25 07:45:00 UTC 1614239100" \
  'feb 25 2021 07:45 utc'
expect_run "date and clock with offset" 0 "2021-02-25 05:00:00 UTC 1614229200" \
  '2021-02-25.10:30:00+05:30'
expect_run "two arguments" 0 "$(printf '%s\n%s' '2021-02-25 07:45:00 UTC 1614239100' \
  '1970-01-01 00:00:00 UTC 0')" 'feb 25 2021 07:45 utc' '1970-01-01 00:00 utc'
expect_run "a text that starts with a dash" 0 "2021-02-25 05:45:00 UTC 1614231900" \
  -- '-2 hours feb 25 2021 07:45 utc'

# Printed in the local zone of TZ.
got=$(TZ='EST5EDT,M3.2.0,M11.1.0' "$tool" --compat 'feb 25 2021 07:45 utc')
[ "$got" = "2021-02-25 02:45:00 EST 1614239100" ] || fail "local zone: printed '$got'"

# Tomorrow at ten: the format, and the instant the clock gives (either side of a midnight).
before=$(date -u +%s)
got=$("$tool" --compat 'tomorrow 10am')
rc=$?
after=$(date -u +%s)
[ "$rc" -eq 0 ] || fail "tomorrow 10am: exit $rc"
grep -Eqx '[0-9]{4}-[0-9]{2}-[0-9]{2} 10:00:00 UTC [0-9]+' <<EOF || fail "tomorrow 10am: printed '$got'"
$got
EOF
epoch=${got##* }
lo=$((before - before % 86400 + 86400 + 36000))
hi=$((after - after % 86400 + 86400 + 36000))
[ "$epoch" = "$lo" ] || [ "$epoch" = "$hi" ] || fail "tomorrow 10am: epoch $epoch, want $lo"

# A text that does not parse, on standard input.
echo 'feb 30' | "$tool" --compat >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fail "feb 30: exit $rc, want 1"
[ ! -s "$tmp/out" ] || fail "feb 30: printed '$(cat "$tmp/out")'"
case $(head -n 1 "$tmp/err") in
  "morva-date: cannot parse 'feb 30'"*) ;;
  *) fail "feb 30: message '$(cat "$tmp/err")'" ;;
esac

# Several lines on standard input, the last without a newline.
got=$(printf 'feb 25 2021 07:45 utc\n1970-01-01 00:00:01 utc\n2038-01-19 03:14:06 utc' | "$tool" --compat)
rc=$?
want=$(printf '%s\n%s\n%s' '2021-02-25 07:45:00 UTC 1614239100' '1970-01-01 00:00:01 UTC 1' \
  '2038-01-19 03:14:06 UTC 2147483646')
[ "$rc" -eq 0 ] || fail "stdin lines: exit $rc"
[ "$got" = "$want" ] || fail "stdin lines: printed '$got'"

# Good and bad arguments: the good ones are printed, the bad ones reported, exit 1.
got=$("$tool" --compat 'feb 25 2021 07:45 utc' 'bogus words' '1970-01-01 00:00 utc' 2>"$tmp/err")
rc=$?
[ "$rc" -eq 1 ] || fail "mixed arguments: exit $rc, want 1"
want=$(printf '%s\n%s' '2021-02-25 07:45:00 UTC 1614239100' '1970-01-01 00:00:00 UTC 0')
[ "$got" = "$want" ] || fail "mixed arguments: printed '$got'"
grep -q "^morva-date: cannot parse 'bogus words'" "$tmp/err" ||
  fail "mixed arguments: message '$(cat "$tmp/err")'"

# Help.
"$tool" --compat --help >"$tmp/out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "--help: exit $rc"
grep -q '^Usage: morva-date' "$tmp/out" || fail "--help: printed '$(cat "$tmp/out")'"

if [ "$failed" -eq 0 ]; then echo "morva-date tool: all checks passed"; fi
exit "$failed"
