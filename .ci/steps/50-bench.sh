#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmarks build with the release preset and run once, briefly, so that they cannot rot:
# a sample of the fixed corpus, every set of real work under every zone setting (whose texts are
# checked before timing), the thread scaling on one and two threads only, then the report in
# print-only mode. Nothing is asserted about time (a CI machine is no place to judge speed).
set -euo pipefail
cmake --preset release -DMORVA_TIME_BUILD_TESTS=OFF
cmake --build --preset release
out=build/release/bench-results.json
./build/release/bench/morva-time-bench --benchmark_min_time=0.001 \
  --benchmark_filter='/(floor|getdate/mixed|getdate/10am|strptime_mktime/mixed|strings/valstr|long/blanks/1024)$|/(log_distinct|log_chrono|log_offset|rfc5322|phrases)/|/threads/.*threads:[12]$' \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null
# A set whose texts the library or its peer misread is reported as an error, not timed.
if grep -q '"error_occurred": true' "$out"; then
  grep -A1 '"error_occurred": true' "$out" >&2
  exit 1
fi
grep -q '"name": "unset/threads/log_distinct/getdate/real_time/threads:2"' "$out"
bench/report.py "$out" --no-readme --no-chart >/dev/null
