# SPDX-License-Identifier: MIT
# A private PostgreSQL server for the tests and the benchmark, sourced by them: initdb in a new
# temporary directory, a Unix socket in that directory and no TCP listener, run as an
# unprivileged account (the current one, or under root the `postgres` account that Debian's
# packages create, else `nobody`; MORVA_PG_USER chooses another). pg_server_start exports
# PGHOST, PGPORT, PGUSER and PGDATABASE for psql and pg_regress; pg_server_stop stops the server
# and removes the directory, and is safe to call more than once (put it in an EXIT trap).
#
# PG_CONFIG names the pg_config of the server to use (the default: the first on PATH).

pg_server_bindir=""
pg_server_dir=""
pg_server_account=""

# Runs a command as the server's account.
pg_server_as() {
  if [ -n "$pg_server_account" ]; then
    runuser -u "$pg_server_account" -- "$@"
  else
    "$@"
  fi
}

# pg_server_start [SETTING=VALUE]...: every argument is a server setting (postgres -c).
pg_server_start() {
  pg_server_bindir=$("${PG_CONFIG:-pg_config}" --bindir) || return 1
  pg_server_dir=$(mktemp -d "${TMPDIR:-/tmp}/morva-pg.XXXXXX") || return 1
  if [ "$(id -u)" -eq 0 ]; then
    pg_server_account=${MORVA_PG_USER:-}
    if [ -z "$pg_server_account" ]; then
      if id postgres >/dev/null 2>&1; then pg_server_account=postgres; else pg_server_account=nobody; fi
    fi
    chown "$pg_server_account" "$pg_server_dir" || return 1
  fi
  local options="-c listen_addresses='' -k $pg_server_dir -c fsync=off"
  local setting
  for setting in "$@"; do options="$options -c $setting"; done
  pg_server_as "$pg_server_bindir/initdb" -D "$pg_server_dir/data" -U morva -A trust \
    --encoding=UTF8 --locale=C --no-sync >"$pg_server_dir/initdb.log" 2>&1 ||
    { cat "$pg_server_dir/initdb.log" >&2; return 1; }
  pg_server_as "$pg_server_bindir/pg_ctl" -D "$pg_server_dir/data" -l "$pg_server_dir/server.log" \
    -o "$options" -w -t 60 start >/dev/null ||
    { cat "$pg_server_dir/server.log" >&2; return 1; }
  export PGHOST=$pg_server_dir PGPORT=5432 PGUSER=morva PGDATABASE=postgres
}

pg_server_stop() {
  [ -n "$pg_server_dir" ] || return 0
  if [ -f "$pg_server_dir/data/postmaster.pid" ]; then
    pg_server_as "$pg_server_bindir/pg_ctl" -D "$pg_server_dir/data" -m fast -w -t 60 stop \
      >/dev/null 2>&1 ||
      pg_server_as "$pg_server_bindir/pg_ctl" -D "$pg_server_dir/data" -m immediate stop \
        >/dev/null 2>&1 || echo "test server: could not stop the server in $pg_server_dir" >&2
  fi
  rm -rf "$pg_server_dir"
  pg_server_dir=""
}
