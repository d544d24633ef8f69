#!/usr/bin/env bash
# The code is clang-formatted; any difference fails CI.
set -euo pipefail
files=$(git ls-files '*.c' '*.cc' '*.h' '*.cpp')
clang-format --dry-run --Werror $files
