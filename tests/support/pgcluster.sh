#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: "start STATEFILE" makes one in
# a fresh temporary folder, listening only on a Unix socket in that folder,
# and writes its address (a postgresql:// URL) to STATEFILE; "stop STATEFILE"
# stops it and removes the folder; "pause STATEFILE" stops the server and
# "resume STATEFILE" starts it again on its data, as a server that goes away
# and comes back during a net. As root the server runs as the
# unprivileged user nobody, since PostgreSQL refuses to run as root. The
# user nv_wachtwoord and the members of the role nv_wachtwoorden (the club
# seats of a test) log in with a password; all others are trusted.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  [ -x "$d/initdb" ] && { bindir=$d; break; }
done

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

# Stops the server first and removes its folder only once no process of it
# is left: a server stopped with SIGSTOP is woken to hear the stop, and one
# that does not go within 20 seconds is killed.
stop_cluster() {
  [ -f "$state.dir" ] || return 0
  local dir postmaster="" p
  dir=$(cat "$state.dir")
  [ -f "$dir/data/postmaster.pid" ] && postmaster=$(head -n 1 "$dir/data/postmaster.pid")
  if [ -n "$postmaster" ] && kill -0 "$postmaster" 2>/dev/null; then
    kill -CONT "$postmaster" $(pgrep -P "$postmaster") 2>/dev/null || true
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
    if kill -0 "$postmaster" 2>/dev/null; then
      kill -KILL "$postmaster" $(pgrep -P "$postmaster") 2>/dev/null || true
    fi
    for _ in $(seq 100); do
      kill -0 "$postmaster" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$dir"
  rm -f "$state" "$state.dir"
}

start_server() {
  as_server "$bindir/pg_ctl" -D "$1/data" -l "$1/server.log" -w \
    -o "-k $1 -c listen_addresses='' -p 5432 -c fsync=off -c max_connections=200" start >/dev/null \
    || { cat "$1/server.log" >&2; exit 1; }
}

case "$action" in
  pause)
    as_server "$bindir/pg_ctl" -D "$(cat "$state.dir")/data" -m fast -w stop >/dev/null
    ;;
  resume)
    start_server "$(cat "$state.dir")"
    ;;
  start)
    [ -n "$bindir" ] || { echo "PostgreSQL server programs not found (Debian package postgresql)" >&2; exit 1; }
    stop_cluster
    mkdir -p "$(dirname "$state")"
    dir=$(mktemp -d /tmp/netvoerder-pg.XXXXXX)
    echo "$dir" >"$state.dir"
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
    as_server "$bindir/initdb" -D "$dir/data" -U netvoerder --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # Some users must give a password (from ~/.pgpass), as on a club's server;
    # every other user is trusted on the socket.
    { echo "local all nv_wachtwoord scram-sha-256"; echo "local all +nv_wachtwoorden scram-sha-256"
      cat "$dir/data/pg_hba.conf"; } >"$dir/pg_hba.new"
    cat "$dir/pg_hba.new" >"$dir/data/pg_hba.conf" && rm -f "$dir/pg_hba.new"
    start_server "$dir"
    echo "postgresql://netvoerder@/postgres?host=$dir" >"$state"
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: $0 start|stop|pause|resume STATEFILE" >&2
    exit 2
    ;;
esac
