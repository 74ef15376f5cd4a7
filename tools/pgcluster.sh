# Sourced by ./check: a throwaway PostgreSQL 15 cluster in a temporary folder, on 127.0.0.1 and a
# free port. The tests log in as a role that may create databases but is no superuser.

corbalt_pg_bin() {
  local d
  for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    [ -x "$d/pg_ctl" ] && { echo "$d"; return 0; }
  done
  return 1
}

# Runs a command as the cluster's owner: the server refuses to run as root.
corbalt_pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    # From a folder the owner may enter: the programs change back to the caller's folder.
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

corbalt_free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
}

# corbalt_pg_start [time zone]: the server's zone, the machine's own when none is given.
corbalt_pg_start() {
  local bin port password zone=()
  # initdb writes the zone into the cluster's configuration, as for a server set up in that zone.
  if [ -n "${1:-}" ]; then zone=(env "TZ=$1"); fi
  bin=$(corbalt_pg_bin) || { echo "check: PostgreSQL server programs not found" >&2; return 1; }
  CORBALT_PG_DIR=$(mktemp -d /tmp/corbalt-pg.XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres: "$CORBALT_PG_DIR"
  port=$(corbalt_free_port)
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  corbalt_pg_as_owner "${zone[@]}" "$bin/initdb" -D "$CORBALT_PG_DIR/data" -U postgres --auth-local=trust \
      --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$CORBALT_PG_DIR/initdb.log" 2>&1 ||
    { cat "$CORBALT_PG_DIR/initdb.log" >&2; return 1; }
  local options="-c listen_addresses=127.0.0.1 -p $port -k $CORBALT_PG_DIR -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200"
  corbalt_pg_as_owner "$bin/pg_ctl" -D "$CORBALT_PG_DIR/data" -l "$CORBALT_PG_DIR/server.log" -w -t 60 \
      -o "$options" start >/dev/null ||
    { cat "$CORBALT_PG_DIR/server.log" >&2; return 1; }
  corbalt_pg_as_owner "$bin/psql" -h "$CORBALT_PG_DIR" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 -q \
      -c "CREATE ROLE corbalt_test LOGIN CREATEDB PASSWORD '$password'" >/dev/null || return 1
  export CORBALT_TEST_PGHOST=127.0.0.1
  export CORBALT_TEST_PGPORT=$port
  export CORBALT_TEST_PGUSER=corbalt_test
  export CORBALT_TEST_PGPASSWORD=$password
  # For the tests that stop and start the cluster (testing/ClusterControl.h): its folder, its
  # programs and the server's options.
  export CORBALT_PG_DIR CORBALT_PG_BIN=$bin CORBALT_PG_OPTIONS=$options
  echo "check: PostgreSQL test cluster on 127.0.0.1:$port"
}

corbalt_pg_stop() {
  [ -n "${CORBALT_PG_DIR:-}" ] || return 0
  local bin
  bin=$(corbalt_pg_bin) || true
  if [ -n "$bin" ] && [ -f "$CORBALT_PG_DIR/data/postmaster.pid" ]; then
    corbalt_pg_as_owner "$bin/pg_ctl" -D "$CORBALT_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$CORBALT_PG_DIR"
  CORBALT_PG_DIR=
}
