#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: "start STATEFILE" makes one in
# a fresh temporary folder, listening only on a Unix socket in that folder,
# and writes its address (a postgresql:// URL) to STATEFILE; "stop STATEFILE"
# stops it and removes the folder. As root the server runs as the
# unprivileged user nobody, since PostgreSQL refuses to run as root.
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

stop_cluster() {
  [ -f "$state.dir" ] || return 0
  local dir
  dir=$(cat "$state.dir")
  if [ -d "$dir/data" ]; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  rm -f "$state" "$state.dir"
}

case "$action" in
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
    as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-k $dir -c listen_addresses='' -p 5432 -c fsync=off -c max_connections=200" start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql://netvoerder@/postgres?host=$dir" >"$state"
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: $0 start|stop STATEFILE" >&2
    exit 2
    ;;
esac
