#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's test command, with warnings as errors.
set -euo pipefail
cmake --workflow --preset ci
