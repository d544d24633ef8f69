#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The extension's benchmark (not a test; CI does not run it): builds and installs the
# extension in an optimised build, starts a private server as the tests do, and prints the
# median time of each query of bench.sql. RUNS sets how many times each query runs (7).
#
# usage: bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${PG_CONFIG:-}" ]; then
  PG_CONFIG=pg_config
  [ -x /usr/lib/postgresql/15/bin/pg_config ] && PG_CONFIG=/usr/lib/postgresql/15/bin/pg_config
fi
export PG_CONFIG
make -s -j"$(nproc)" PG_CONFIG="$PG_CONFIG" >/dev/null
as_root=""
[ "$(id -u)" -eq 0 ] || as_root=sudo
$as_root make -s install PG_CONFIG="$PG_CONFIG" >/dev/null

# shellcheck source=../test-server.sh
. ./test-server.sh
trap pg_server_stop EXIT
pg_server_start shared_buffers=512MB work_mem=64MB
echo "PostgreSQL $("$PG_CONFIG" --version | sed 's/^PostgreSQL //'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
psql -X -v ON_ERROR_STOP=1 -v runs="${RUNS:-7}" -f bench/bench.sql
