#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The code is clang-formatted; any difference fails CI.
set -euo pipefail
files=$(git ls-files '*.c' '*.cc' '*.h' '*.cpp')
clang-format --dry-run --Werror $files
