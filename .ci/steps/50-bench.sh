#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmarks build with the release preset and run once, briefly, so that they cannot rot;
# nothing is asserted about time (a CI machine is no place to judge speed).
set -euo pipefail
cmake --preset release -DMORVA_TIME_BUILD_TESTS=OFF
cmake --build --preset release
./build/release/bench/morva-time-bench --benchmark_min_time=0.001 \
  --benchmark_filter='(floor|mixed|/getdate/10am|strings/|long/.*/1024$)' \
  --benchmark_out=build/release/bench-results.json --benchmark_out_format=json >/dev/null
grep -q "\"name\": \"UTC/floor\"" build/release/bench-results.json
