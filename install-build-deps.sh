#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs, with apt-get, the Debian or Ubuntu packages that building morva-time and running its
# tests need, when any is missing; when all are there it says so and needs no root. The lists
# are .ci/packages-quick-start (what the README's Quick start needs: the default) and
# .ci/packages (everything CI runs: --all). Other systems: see "Quick start" in README.md.
#
# usage: ./install-build-deps.sh [--all]
set -eu
cd "$(dirname "$0")"
list=.ci/packages-quick-start
case ${1-} in
  --all) list=.ci/packages ;;
  "") ;;
  *)
    echo "usage: $0 [--all]" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-build-deps: this is not a Debian or Ubuntu system (no dpkg-query, apt-get);" >&2
  echo "install the packages that README.md names for your system, then run the build." >&2
  exit 1
fi

missing=""
for package in $(grep -v -e '^#' -e '^$' "$list"); do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $package"
done
if [ -z "$missing" ]; then
  echo "install-build-deps: every package of $list is installed"
else
  if [ "$(id -u)" -eq 0 ]; then
    as_root=""
  elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
  else
    echo "install-build-deps: missing:$missing" >&2
    echo "as root, run: apt-get update && apt-get install --no-install-recommends$missing" >&2
    exit 1
  fi
  echo "install-build-deps: installing with apt-get${as_root:+ (through sudo)}:$missing"
  export DEBIAN_FRONTEND=noninteractive
  # The package lists of a fresh system are empty (container images ship none).
  $as_root apt-get update -qq
  # Another package manager at work (an unattended upgrade) holds dpkg's lock a while: wait.
  # shellcheck disable=SC2086  # the package names are words
  $as_root apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 $missing
fi

# The project's CMake presets need CMake 3.25 (Debian 12, Ubuntu 24.04 and later).
version=$(cmake --version | sed -n 's/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
# shellcheck disable=SC2086  # major and minor
set -- $version
if [ "${1:-0}" -lt 3 ] || { [ "${1:-0}" -eq 3 ] && [ "${2:-0}" -lt 25 ]; }; then
  echo "install-build-deps: this system's CMake is ${1:-?}.${2:-?}; the build needs 3.25 or later" >&2
  exit 1
fi
