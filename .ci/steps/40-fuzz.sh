#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang) and runs each for a bounded time from its committed
# corpus, with the vocabulary's dictionary. A crash, a sanitizer report, a failed check, a
# timeout or running out of memory fails the step; the input that caused it is kept under
# build/fuzz/findings and belongs in fuzz/corpus/<target>/ once fixed, as a regression test.
set -euo pipefail
seconds="${MORVA_TIME_FUZZ_SECONDS:-60}"
cmake --preset fuzz
cmake --build --preset fuzz

findings=build/fuzz/findings
mkdir -p "$findings"
for target in fuzz_getdate fuzz_strings fuzz_parse fuzz_zone_data fuzz_zone_diff; do
  # New inputs go to a scratch directory, so the committed corpus is only read.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # The dictionary helps only the target that reads expressions.
  dict=()
  [ "$target" = fuzz_getdate ] && dict=(-dict=fuzz/getdate.dict)
  [ "$target" = fuzz_parse ] && dict=(-dict=fuzz/parse.dict)
  # The zone engine's targets and the modern reading's get half a minute each at most, to keep
  # the step short.
  run_seconds=$seconds
  if [[ ( "$target" == fuzz_zone_* || "$target" == fuzz_parse ) && "$run_seconds" -gt 30 ]]; then
    run_seconds=30
  fi
  echo "== $target for ${run_seconds} s"
  "build/fuzz/fuzz/$target" \
    -max_total_time="$run_seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 "${dict[@]}" \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$scratch" "fuzz/corpus/$target"
  rm -rf "$scratch"
  trap - EXIT
done
