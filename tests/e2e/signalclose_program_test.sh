#!/usr/bin/env bash
# A signal closes the real program as its menu does, on a virtual X display:
#   1. a normal start and close, for the start's figure;
#   2. a live net whose program gets SIGTERM while the add window waits for
#      the next station: it ends with status 0 without any window left, every
#      check-in is in the database, the lock is gone and the saved message
#      went to the error output instead of a box;
#   3. the next start is a normal one: it does not read every page of the
#      file as after a crash (its figure against the normal start of 1);
#   4. for contrast, a start after SIGKILL does read every page.
# The directory holds many stations so the figures mean something.
# Usage: signalclose_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
stations=${NETVOERDER_SIGNAL_STATIONS:-300000}

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool sqlite3

own_display 1600x1200 "$@"

make_work_folder signal
export QT_LOGGING_RULES="netvoerder.start.info=true"

pid=""
failed=0
trap end_run EXIT

start_program() { "$program" --map "$folder" >"$work/$1.log" 2>&1 & pid=$!; }
# The start's line of the log: "database opened in N ms, ...".
opening() { grep -o "database opened in .*" "$work/$1.log" | head -n 1; }
opening_ms() { opening "$1" | sed 's/database opened in \([0-9]*\) ms.*/\1/'; }
view_and_close() {
    window "Selecteer wat je wil gaan doen"
    focus "$win"
    keys Tab space                                          # "Oud bekijken"
    window "VUD ozedevividuv"
    focus "$win"
    keys ctrl+x
    wait_for_exit 0 200
}
check_in() {
    window "Deelnemer Toevoegen"
    local add=$win
    focus "$add"
    xdotool type --delay 30 "$1"
    keys Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^Deelnemer Toevoegen\$" 2>/dev/null | grep -qx "$add" || return 0
        sleep 0.05
    done
    fail "the add window did not take $1"
}
sql() { sqlite3 -batch -noheader "$db" "$1"; }

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
sql "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $stations)
     INSERT INTO qrz (call, naam, qth, grid) SELECT 'QX' || i, 'NAAM' || i, 'PLAATS', 'JO22qd' FROM n;" \
    || fail "the stations could not be added"

# --- 1. a normal start ------------------------------------------------------------
start_program normal
view_and_close
[ -f "$folder/netvoerder.lock" ] && fail "a clean close left the lock behind"

# --- 2. SIGTERM during a live net ----------------------------------------------------
rounds_before=$(sql "SELECT count(*) FROM ronde")
start_program live
window "Selecteer wat je wil gaan doen"
focus "$win"
keys Return                                                 # "Nieuwe Ronde"
window "Welkom Netvoerder"
focus "$win"
xdotool type --delay 30 qq0net
keys Return
for call in qq1aaa qq2bbb qq3ccc; do check_in "$call"; done
window "Deelnemer Toevoegen"                                # waiting for the next station
kill -TERM "$pid"
wait_for_exit 0 200
check "rounds after the net" "$(sql "SELECT count(*) FROM ronde")" "$((rounds_before + 1))"
check "the net's calls" "$(sql "SELECT call1 || ' ' || call2 || ' ' || call3 || ' ' || call4 FROM ronde ORDER BY id DESC LIMIT 1")" \
      "QQ0NET QQ1AAA QQ2BBB QQ3CCC"
[ -f "$folder/netvoerder.lock" ] && fail "SIGTERM left the lock behind"
grep -q "closing on SIGTERM" "$work/live.log" || fail "the program did not close on SIGTERM"
grep -q "Ronde is opgeslagen!" "$work/live.log" || fail "the saved message did not reach the error output"
check "the station fields were written" "$(test -f "$folder/basis" && echo yes)" yes

# --- 3. the next start is a normal one ------------------------------------------------
start_program after-term
view_and_close
grep -q "tables checked" <<<"$(opening after-term)" || fail "the start after SIGTERM read every page: $(opening after-term)"

# --- 4. after SIGKILL every page is read ------------------------------------------------
start_program killed
window "Selecteer wat je wil gaan doen"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""
start_program after-kill
view_and_close
grep -q "every page is read next" <<<"$(opening after-kill)" || fail "the start after SIGKILL did not read every page: $(opening after-kill)"

echo "Opening the database with $stations stations more in the directory:"
echo "  normal start:        $(opening_ms normal) ms"
echo "  start after SIGTERM: $(opening_ms after-term) ms"
echo "  start after SIGKILL: $(opening_ms after-kill) ms (every page read)"
echo "PASS: SIGTERM closes the live net like the menu; the next start is a normal one"
