# SPDX-License-Identifier: MIT
# Sourced by the tests of morva-date (after they set $tool): a scratch directory that goes at
# exit, the count of failed checks, one run of the tool with its streams and exit status kept,
# the comparison of them with what is wanted, and the summary line.

scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
failures=0

# fail NAME WHY: counts a failed check and says which.
fail() {
  failures=$((failures + 1))
  printf 'FAIL: %s\n  %s\n' "$1" "$2"
}

# run_tool INPUT-FILE ARGS...: runs $tool with standard input from INPUT-FILE; sets status,
# out and err (the streams as $(...) keeps them, without their last newlines).
run_tool() {
  run_input=$1
  shift
  "$tool" "$@" <"$run_input" >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

# expect NAME STATUS STDOUT STDERR: the last run's exit status and both streams, exactly.
expect() {
  [ "$status" = "$2" ] || fail "$1" "exit status $status, want $2"
  [ "$out" = "$3" ] || fail "$1" "stdout [$out], want [$3]"
  [ "$err" = "$4" ] || fail "$1" "stderr [$err], want [$4]"
}

# finish WHAT: the summary line, and exit status 1 when a check failed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all morva-date $1 passed"
}
