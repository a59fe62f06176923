#!/usr/bin/env bash
# Two program folders of one user on one computer, on one club database of
# the test server, each its own copy of the program on one virtual X display:
# one host name and user, two seats. Seat A begins a net; seat B, started
# while it runs, follows it; past several heartbeats A still holds the net
# (the claim in the club database is A's folder's own id), takes a further
# check-in that reaches the server, and no window on the screen says the net
# was taken over.
# Usage: twofolders_program_test.sh NETVOERDER WHOLENET_FOLDER SERVER_ADDRESS_FILE
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
server=$(cat "$3") || { echo "FAIL: no test server address in $3"; exit 1; }

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox psql

own_display 1600x1200 "$@"

make_work_folder twofolders

pid=""
pid_b=""
wm=""
failed=0
socket=${server#*host=}
admin() { psql -X -q -t -A -h "$socket" -U netvoerder -d postgres -c "$1"; }
pg() { psql -X -q -t -A -h "$socket" -U netvoerder -d nv_twofolders -c "$1"; }
trap 'end_run "$pid_b"; admin "DROP DATABASE IF EXISTS nv_twofolders WITH (FORCE)" >/dev/null 2>&1' EXIT
admin "DROP DATABASE IF EXISTS nv_twofolders WITH (FORCE)" && admin "CREATE DATABASE nv_twofolders" >/dev/null \
    || fail "the test server is not reachable"
club="postgresql://netvoerder@/nv_twofolders?host=$socket"
"$prepare_folder" "$folder" >/dev/null || fail "the program folder could not be prepared"
"$program" --map "$folder" --naar-club "$club" >"$work/naar-club.log" 2>&1 || fail "--naar-club failed"
for seat in a b; do
    mkdir -p "$work/map-$seat"
    "$prepare_folder" "$work/map-$seat" >/dev/null || fail "the program folder $seat could not be prepared"
    echo "$club" >"$work/map-$seat/database"
done
start_window_manager

# The window with this title of the program with this process id.
window_of() {   # window_of PID TITLE
    local deadline=$((SECONDS + 30))
    while :; do
        win=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1)
        [ -n "$win" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && fail "no window \"$2\" of process $1 within 30 seconds"
        sleep 0.05
    done
}

"$program" --map "$work/map-a" >"$work/a.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
check_in qq1aaa
in_window "Deelnemer Toevoegen" Escape
for _ in $(seq 50); do [ "$(pg "SELECT count(*) FROM zetel")" = 1 ] && break; sleep 0.1; done
id_a=$(head -n 1 "$work/map-a/zetel" | tr -d '\r')
check "the net's claim is seat A's folder's" "$(pg "SELECT zetel_id FROM zetel")" "$id_a"

"$program" --map "$work/map-b" >"$work/b.log" 2>&1 &
pid_b=$!
window_of "$pid_b" "VUD ozedevividuv"
id_b=$(head -n 1 "$work/map-b/zetel" | tr -d '\r')
[ -n "$id_b" ] && [ "$id_b" != "$id_a" ] || fail "the two folders have one seat id: [$id_a] [$id_b]"
[ "$(pg "SELECT plek FROM zetel")" = "$(hostname)/$(id -un)" ] || fail "the seat is shown as [$(pg "SELECT plek FROM zetel")]"

sleep 25                                                    # two heartbeats and more; B's start long past
check "claims after B's start" "$(pg "SELECT count(*) || ':' || max(zetel_id) FROM zetel")" "1:$id_a"
[ "$(pg "SELECT floor(extract(epoch FROM now() - hartslag)) < 12 FROM zetel")" = t ] || fail "seat A's heartbeat stopped"
[ -z "$(xdotool search --onlyvisible --name "^Ronde overgenomen\$" 2>/dev/null)" ] || fail "a seat was told its net was taken over"
[ -z "$(xdotool search --onlyvisible --name "^Selecteer wat je wil gaan doen\$" 2>/dev/null)" ] \
    || fail "seat B offers a start choice instead of following the running net"

# A goes on with its net.
window_of "$pid" "VUD ozedevividuv"
focus "$win"
xdotool mousemove --window "$win" 100 50 click 1            # "Deelnemer Toevoegen"
check_in qq2bbb
in_window "Deelnemer Toevoegen" Escape
last_round() { pg "SELECT $1 FROM ronde ORDER BY id DESC LIMIT 1"; }
for _ in $(seq 50); do [ "$(last_round call3)" = QQ2BBB ] && break; sleep 0.1; done
check "seat A's net on the server" "$(last_round "concat_ws(',', call1, call2, call3)")" "QQ0NET,QQ1AAA,QQ2BBB"

kill -TERM "$pid_b" "$pid"
program_ended "$pid_b" 0 "(seat B)"
pid_b=""
wait_for_exit 0
check "claims after both closed" "$(pg "SELECT count(*) FROM zetel")" 0
echo "PASS: two folders of one user on one computer are two seats; the running seat keeps its net"
exit $failed
