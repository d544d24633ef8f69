#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang) and runs each for a bounded time from its committed
# corpus, with the vocabulary's dictionary. A crash, a sanitizer report, a failed check, a
# timeout or running out of memory fails the step; the input that caused it is kept under
# build/fuzz/findings and belongs in fuzz/corpus/<target>/ once fixed, as a regression test.
#
# The time goes with the machine: each target runs on every core (libFuzzer's fork mode, one
# worker a core, a timeout or running out of memory failing it as a crash does) for 10 s a
# core, a minute at most: 20 s of two workers on two cores, a minute of fifteen on fifteen.
# MORVA_TIME_FUZZ_SECONDS sets the time of each target instead. The finder's target, whose
# windows are parses that fuzz_parse already covers, gets half of it.
set -euo pipefail
targets=(fuzz_getdate fuzz_strings fuzz_parse fuzz_find fuzz_zone_data fuzz_zone_diff)
cores=$(nproc)
seconds=$((10 * cores))
[ "$seconds" -gt 60 ] && seconds=60
seconds=${MORVA_TIME_FUZZ_SECONDS:-$seconds}
cmake --preset fuzz
# Only the targets: the preset's plain library and tool are not run here.
cmake --build --preset fuzz --target "${targets[@]}"

findings=build/fuzz/findings
mkdir -p "$findings"
workers=()
[ "$cores" -gt 1 ] && workers=(-fork="$cores" -ignore_timeouts=0 -ignore_ooms=0)
for target in "${targets[@]}"; do
  # New inputs go to a scratch directory, so the committed corpus is only read.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # The dictionary helps only the targets that read expressions.
  dict=()
  [ "$target" = fuzz_getdate ] && dict=(-dict=fuzz/getdate.dict)
  [ "$target" = fuzz_parse ] && dict=(-dict=fuzz/parse.dict)
  [ "$target" = fuzz_find ] && dict=(-dict=fuzz/parse.dict)
  run_seconds=$seconds
  [ "$target" = fuzz_find ] && run_seconds=$(((seconds + 1) / 2))
  echo "== $target for ${run_seconds} s on ${cores} core(s)"
  "build/fuzz/fuzz/$target" "${workers[@]}" \
    -max_total_time="$run_seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 "${dict[@]}" \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$scratch" "fuzz/corpus/$target"
  rm -rf "$scratch"
  trap - EXIT
done
