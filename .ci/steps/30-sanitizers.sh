#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole suite under AddressSanitizer with UndefinedBehaviorSanitizer, then under
# ThreadSanitizer (threads_test runs eight threads at once); any report fails the step. The
# test presets leave out what a sanitizer cannot look into: the nested builds of the build
# record's tests (they build with the compiler alone), and under ThreadSanitizer the tests of
# programs of one thread (morva-date's tool.* scripts, the comparison harness's processes),
# which the AddressSanitizer run covers.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
cmake --workflow --preset asan-ubsan
cmake --workflow --preset tsan
