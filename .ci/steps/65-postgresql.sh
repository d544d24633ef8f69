#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The PostgreSQL extension: built once with PGXS against Debian's PostgreSQL 15, installed, and
# its regression suite run by pg_regress against a private server that the script starts and
# stops (bindings/postgresql/run-tests.sh). The benchmark is not run here.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash bindings/postgresql/run-tests.sh
