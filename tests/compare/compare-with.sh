#!/bin/sh
# SPDX-License-Identifier: MIT
# Compares the library of another commit (build A) with this tree's release build (build B):
# builds that commit's library alone in a scratch directory, builds this tree's release preset,
# and runs morva-compare on the two with any further options given.
# Usage: tests/compare/compare-with.sh COMMIT [morva-compare options]
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 COMMIT [morva-compare options]" >&2
  exit 2
fi
commit=$1
shift
root=$(git rev-parse --show-toplevel)
if ! git -C "$root" rev-parse --verify --quiet "$commit^{commit}" >/dev/null; then
  echo "$0: no commit '$commit'" >&2
  exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git -C "$root" archive --format=tar "$commit" | tar -x -C "$scratch" -f -
mkdir "$scratch/build"
# Each step's output is shown only when it fails.
quietly() {
  "$@" >"$scratch/step.log" 2>&1 || {
    cat "$scratch/step.log" >&2
    echo "$0: failed: $*" >&2
    exit 2
  }
}
quietly cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORVA_TIME_BUILD_TESTS=OFF -DMORVA_TIME_BUILD_TOOLS=OFF
quietly cmake --build "$scratch/build" --target morva-time
cd "$root"
quietly cmake --preset release
quietly cmake --build --preset release --target morva-compare morva-time
status=0
build/release/tests/compare/morva-compare \
  --lib-a "$scratch/build/lib/libmorva-time/libmorva-time.so.1" \
  --lib-b build/release/lib/libmorva-time/libmorva-time.so.1 "$@" || status=$?
exit "$status"
