#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The extension's tests against a real server: build the module, test its conversions of
# instants at the ends of their ranges, check that it shows the backend nothing but its own
# entry points, install it (as root, or through sudo), start a
# private server (test-server.sh), run the regression suite with pg_regress (make
# installcheck), and stop the server whatever happened. PG_CONFIG chooses the PostgreSQL
# (by default Debian's PostgreSQL 15).
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${PG_CONFIG:-}" ]; then
  PG_CONFIG=pg_config
  [ -x /usr/lib/postgresql/15/bin/pg_config ] && PG_CONFIG=/usr/lib/postgresql/15/bin/pg_config
fi
export PG_CONFIG
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

make -s -j"$jobs" PG_CONFIG="$PG_CONFIG" >build.log 2>&1 || { cat build.log; exit 1; }
rm -f build.log

make -s build/instant_test PG_CONFIG="$PG_CONFIG"
build/instant_test

# The library inside the module is hidden: the backend and its other modules see only the
# magic block and the SQL functions with their info records.
leaked=$(nm -D --defined-only morva_time.so | awk '{ print $3 }' |
  grep -v -E '^(Pg_magic_func|pg_morva_[a-z_]+|pg_finfo_pg_morva_[a-z_]+)$' || true)
if [ -n "$leaked" ]; then
  echo "postgresql: the module exports more than its entry points:" >&2
  echo "$leaked" >&2
  exit 1
fi

as_root=""
[ "$(id -u)" -eq 0 ] || as_root=sudo
$as_root make -s install PG_CONFIG="$PG_CONFIG" >/dev/null

# shellcheck source=test-server.sh
. ./test-server.sh
trap pg_server_stop EXIT
pg_server_start
if ! make -s installcheck PG_CONFIG="$PG_CONFIG"; then
  cat build/regress/regression.diffs >&2 || true
  exit 1
fi
