#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Python package, installed as bindings/python/README.md says: built together with the
# library into a fresh venv over the system's Python and Debian's numpy, pandas and Dask, with
# pip kept off any package index; then its tests (the Dask example's among them), whose oracle
# is the tool morva-date.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
venv=$root/build/python-venv
rm -rf "$venv" bindings/python/build
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-build-isolation --no-index ./bindings/python
cmake --preset ci >/dev/null
cmake --build --preset ci --target morva-date >/dev/null
cd bindings/python
MORVA_DATE="$root/build/ci/tools/morva-date/morva-date" "$venv/bin/python" -m pytest -q \
  -p no:cacheprovider tests
