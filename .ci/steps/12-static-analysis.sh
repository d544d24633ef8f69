#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy with the checked-in .clang-tidy over every C and C++ source of the library, the
# tool, the tests and the fuzz targets, through the compile database of a clang configuration
# (the library's gcc-only flags are then left out), every finding an error. Findings listed in
# .ci/clang-tidy-known.txt (files being rewritten) are shown but tolerated.
#
# cppcheck was tried over the same database and is not run: on this code it reports only
# GoogleTest's macros as syntax errors, write-before-read buffers left uninitialised on purpose
# (the library allocates nothing and fills them per call), and an out-of-bounds access in
# option_table.h that is none (the array has one entry more than the table).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/static-analysis
mkdir -p build
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMORVA_TIME_BUILD_BENCHMARKS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
# The whole report is kept before it is read, and the exit status apart from it.
status=0
report=$(run-clang-tidy -quiet -p "$build" -j "$jobs" 2>/dev/null) || status=$?
findings=$(sed 's/\x1b\[[0-9;]*m//g' <<<"$report" | grep -E '^/.*: (warning|error): ' |
  sed -E "s|^$PWD/||; s/,-warnings-as-errors\]$/]/" | LC_ALL=C sort -u || true)
known=$(grep -v -e '^#' -e '^$' .ci/clang-tidy-known.txt || true)

new="" tolerated=""
while IFS= read -r finding; do
  [ -n "$finding" ] || continue
  file=${finding%%:*}
  check=$(sed -E 's/.*\[([^],]+)[],].*/\1/' <<<"$finding")
  if grep -qxF "$file $check" <<<"$known"; then
    tolerated+="$finding"$'\n'
  else
    new+="$finding"$'\n'
  fi
done <<<"$findings"
while IFS= read -r entry; do
  [ -n "$entry" ] || continue
  grep -qF "${entry%% *}:" <<<"$tolerated" && grep -qF "[${entry#* }]" <<<"$tolerated" ||
    echo "static analysis: '$entry' no longer occurs; remove it from .ci/clang-tidy-known.txt"
done <<<"$known"

if [ -n "$tolerated" ]; then
  echo "static analysis: tolerated (.ci/clang-tidy-known.txt):"
  printf '%s' "$tolerated"
fi
if [ -n "$new" ]; then
  echo "static analysis: clang-tidy findings:"
  printf '%s' "$new"
  exit 1
fi
# A run that failed without a finding (a file that does not compile) fails too.
if [ "$status" -ne 0 ] && [ -z "$tolerated" ]; then
  sed 's/\x1b\[[0-9;]*m//g' <<<"$report" | tail -n 40
  echo "static analysis: clang-tidy failed"
  exit 1
fi
echo "static analysis: no clang-tidy findings outside .ci/clang-tidy-known.txt"
