#!/usr/bin/env bash
# A club net on the program as installed while its server hangs: the server
# is paused (SIGSTOP, every connection left open) in the middle of the net.
#   1. a check-in series typed at full speed lands whole at once, and the
#      window goes on answering keys: the round exported as a PDF while the
#      server is still paused holds every call;
#   2. once the server continues, the stations' names and places come from
#      the club's directory into the round, on the server too;
#   3. the program closes as always, and every call is on the server.
# Runs a PostgreSQL server of its own (the shared test server must not be
# paused under the other tests).
# Usage: clubpause_program_test.sh NETVOERDER WHOLENET_FOLDER PGCLUSTER_SCRIPT
# Exits 77 (skipped) when the tools for a virtual display or the server are missing.
set -u

program=$1
prepare_folder=$2
cluster=$3

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox psql pdftotext pgrep

own_display 1600x1200 "$@"

make_work_folder clubpause

pid=""
wm=""
failed=0
state="$work/pg/address"
postmaster=""
server_processes() { echo "$postmaster" $(pgrep -P "$postmaster"); }
freeze() { kill -STOP $(server_processes); }
thaw() { [ -n "$postmaster" ] && kill -CONT $(server_processes) 2>/dev/null; }
# The server is stopped before end_run removes the folder that holds its state.
trap 'thaw; bash "$cluster" stop "$state" >/dev/null 2>&1; end_run' EXIT
logs="$work/run.log"

mkdir -p "$work/pg"
bash "$cluster" start "$state" >"$work/pg.log" 2>&1 || fail "the test's own PostgreSQL server did not start"
socket=$(cat "$state.dir")
postmaster=$(head -n 1 "$socket/data/postmaster.pid")
pg() { psql -X -q -t -A -h "$socket" -U netvoerder -d "${2:-nv_pauze}" -c "$1"; }
pg "CREATE DATABASE nv_pauze" postgres >/dev/null || fail "no club database"
club="postgresql://netvoerder@/nv_pauze?host=$socket"

# The club's stations and rounds, moved over from the program folder, whose
# settings the seat keeps using.
"$prepare_folder" "$folder" >/dev/null || fail "the program folder could not be prepared"
"$program" --map "$folder" --naar-club "$club" >"$work/naar-club.log" 2>&1 || fail "--naar-club failed"

start_window_manager
"$program" --map "$folder" --database "$club" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
in_window "Deelnemer Toevoegen" Escape
window "VUD ozedevividuv"
main=$win
last_round() { pg "SELECT $1 FROM ronde ORDER BY id DESC LIMIT 1"; }
for _ in $(seq 50); do [ "$(last_round call1)" = QQ0NET ] && break; sleep 0.1; done
check "the net's first call on the server" "$(last_round call1)" QQ0NET
number=$(pg "SELECT count(*) FROM ronde")                  # the net's place among the rounds

# --- 1. the server hangs; the series goes on at full speed --------------------------
freeze || fail "the server could not be paused"
focus "$main"
xdotool mousemove --window "$main" 100 50 click 1           # "Deelnemer Toevoegen"
series qq1aaa qq2bbb qq3ccc Escape
# Once the keys typed ahead have all been taken, Escape has ended the series.
for _ in $(seq 100); do
    sleep 0.5
    xdotool search --onlyvisible --name "^Deelnemer Toevoegen\$" >/dev/null 2>&1 || break
done
xdotool search --onlyvisible --name "^Deelnemer Toevoegen\$" >/dev/null 2>&1 \
    && fail "the series typed while the server hangs did not end"
sleep 1                                                     # keys typed after a series' Escape are dropped
focus "$main"
keys ctrl+e
save_pdf "Ronde-$number.pdf" "$work"
page=$(pdftotext -layout "$work/Ronde-$number.pdf" -) || fail "the round exported while the server hangs cannot be read"
for call in QQ0NET QQ1AAA QQ2BBB QQ3CCC; do
    grep -q "$call" <<<"$page" || fail "the round exported while the server hangs lacks $call:
$page"
done

# --- 2. the server answers again; the details follow --------------------------------
thaw
for _ in $(seq 200); do
    [ "$(last_round "concat_ws('|', call2, naam2, qth2, call4, naam4, qth4)")" = "QQ1AAA|JAN|ZWOLLE|QQ3CCC|ANNA|ENSCHEDE" ] && break
    sleep 0.1
done
check "the checked-in stations' details on the server" \
    "$(last_round "concat_ws('|', call2, naam2, qth2, call3, naam3, qth3, call4, naam4, qth4)")" \
    "QQ1AAA|JAN|ZWOLLE|QQ2BBB|PIET|ARNHEM|QQ3CCC|ANNA|ENSCHEDE"

# --- 3. the program closes as always ------------------------------------------------
focus "$main"
keys ctrl+x
window "Afsluiten en opslaan van ronde .*"
focus "$win"
keys Return
wait_for_exit 0
check "the calls on the server" "$(last_round "concat_ws(',', call1, call2, call3, call4, call5)")" \
    "QQ0NET,QQ1AAA,QQ2BBB,QQ3CCC,"
check "the check-in times on the server" \
    "$(pg "SELECT count(*) FROM aanmelding WHERE ronde_id = (SELECT max(id) FROM ronde)")" 4
check "the round journal after the close" "$(ls "$folder" | grep -c '^rondejournaal')" 0
echo "PASS: a club net goes on at full speed while its server hangs, and the details follow"
