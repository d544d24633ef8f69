#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The measured run behind bench/README.md: every benchmark, five repetitions in random order,
# pinned to eight CPUs (enough for the eight-thread runs), with the commit and the size of the
# environment recorded in the output. Build first with the release preset.
#   bench/run.sh [out.json]        CPUS=2-9 by default
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-results.json}
cpus=${CPUS:-2-9}
taskset -c "$cpus" build/release/bench/morva-time-bench --benchmark_min_time=0.2 \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true \
  --benchmark_context=commit="$(git rev-parse --short HEAD)" \
  --benchmark_context=library="$(git log -1 --format=%h -- lib)" \
  --benchmark_context=cpus="taskset -c $cpus" \
  --benchmark_context=environment="$(env | wc -l)" \
  --benchmark_out="$out" --benchmark_out_format=json
