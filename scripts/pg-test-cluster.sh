#!/usr/bin/env bash
# Throwaway PostgreSQL cluster for the test suite.
#   scripts/pg-test-cluster.sh start <dir>   creates and starts it, prints the
#                                            environment the tests read (eval it)
#   scripts/pg-test-cluster.sh stop <dir>    stops it and removes the folder
#   scripts/pg-test-cluster.sh restart <dir> fast|immediate
#                                            restarts it (the tests of a
#                                            workstation that outlives a restart)
#   scripts/pg-test-cluster.sh halt <dir>    stops it, keeping the folder
#   scripts/pg-test-cluster.sh resume <dir>  starts a halted one again
# It listens on 127.0.0.1 only, checks passwords with scram-sha-256, and has an
# administering login that may create databases and roles but is no superuser.
set -euo pipefail

cmd=${1:?start|stop|restart|halt|resume}
dir=${2:?cluster folder}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

# initdb and postgres refuse to run as root: use the postgres account then.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  data="$dir/data"
  sock="$dir"
  pwfile="$dir/su.pw"
  supw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  adminpw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$supw" > "$pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$pwfile"
  chmod 600 "$pwfile"
  as_owner "$bindir/initdb" -D "$data" -U postgres --pwfile="$pwfile" --no-sync \
      --auth-local=peer --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # A free port on loopback, looked for from a random one: a cluster a test
  # has halted for a while keeps its port, which a cluster started meanwhile
  # would otherwise be likely to take.
  port=$((54330 + RANDOM % 5000))
  while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
  cat >> "$data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$sock'
password_encryption = 'scram-sha-256'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
CONF
  # Only the loopback address, with passwords checked; peer over the socket.
  cat > "$data/pg_hba.conf" <<HBA
local   all   all                  peer map=wk
host    all   all   127.0.0.1/32   scram-sha-256
HBA
  # Peer map: the operating-system account of the tests may log in as itself.
  osuser=$(id -un)
  cat > "$data/pg_ident.conf" <<IDENT
wk   postgres   postgres
wk   $osuser    $osuser
IDENT
  as_owner "$bindir/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  as_owner "$bindir/psql" -h "$sock" -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 <<SQL >/dev/null
CREATE ROLE wkadmin LOGIN CREATEDB CREATEROLE PASSWORD '$adminpw';
DO \$\$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$osuser') THEN
    EXECUTE format('CREATE ROLE %I LOGIN CREATEDB CREATEROLE', '$osuser');
  END IF;
END \$\$;
SQL
  echo "export WK_TEST_PG_HOST=127.0.0.1"
  echo "export WK_TEST_PG_PORT=$port"
  echo "export WK_TEST_PG_SOCKET=$sock"
  echo "export WK_TEST_PG_ADMIN=wkadmin"
  echo "export WK_TEST_PG_ADMIN_PASSWORD=$adminpw"
  ;;
stop)
  if [ -d "$dir/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
restart)
  mode=${3:-fast}
  case "$mode" in fast|immediate) ;; *) echo "restart mode: fast or immediate" >&2; exit 2 ;; esac
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -m "$mode" restart >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  ;;
halt)
  as_owner "$bindir/pg_ctl" -D "$dir/data" -w -t 60 -m fast stop >/dev/null
  ;;
resume)
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  ;;
*)
  echo "usage: $0 start|stop|restart|halt|resume <dir>" >&2; exit 2 ;;
esac
