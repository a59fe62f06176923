#!/usr/bin/env bash
# Nothing removed is lost for good, tried on the program as installed (the
# real executable on a virtual X display with openbox, driven by xdotool):
#   1. a double-click on a call (its web page) and then Down empties the
#      live slot at once, as the sheet's rule has it; Ctrl+Z brings it back;
#   2. "wis" answered with OK empties every row; Ctrl+Z brings them back;
#   3. Ctrl+D on a stored round deletes it at once; Ctrl+Z puts it back at
#      its place among the rounds.
# After each Ctrl+Z the database holds exactly what it held before the
# removal: every column of every round, the check-in times (to the second)
# and the turns.
# Usage: undo_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3

own_display 1600x1200 "$@"

make_work_folder undo
# The callsign page opens in no browser here.
export BROWSER=true

pid=""
wm=""
failed=0
trap end_run EXIT
logs="$work/run.log"

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
everything() {
    sql "SELECT * FROM ronde ORDER BY id"
    sql "SELECT * FROM aanmelding ORDER BY ronde_id, slot"
    sql "SELECT * FROM rondebeurt ORDER BY ronde_id, slot"
}
live_calls() { sql "SELECT call1, call2, call3 FROM ronde WHERE id > 1"; }
# Waits up to five seconds for the database to hold this.
stored() {   # stored WHAT QUERY-FUNCTION EXPECTED
    for _ in $(seq 50); do
        [ "$($2)" = "$3" ] && return 0
        sleep 0.1
    done
    check "$1" "$($2)" "$3"
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
start_window_manager
printf '45\r\n' >"$folder/rondetijd"

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
series qq1aaa qq2bbb Escape
window "VUD ozedevividuv"
main=$win
stored "the live round" live_calls "QQ0NET|QQ1AAA|QQ2BBB"
# A turn for QQ1AAA, so the turns are part of what must come back.
focus "$main"
xdotool mousemove --window "$main" 1050 167 click 1
sleep 1.3
before=$(everything)
whole() { everything; }

# --- 1. a key after a double-click on the call ------------------------------------
focus "$main"
xdotool mousemove --window "$main" 100 167 click --repeat 2 --delay 80 1
keys Down
stored "after Down in the call box" live_calls "QQ0NET||QQ2BBB"
import -window root "$work/removed.png" 2>/dev/null
focus "$main"
keys ctrl+z
stored "after Ctrl+Z" whole "$before"

# --- 2. "wis" ------------------------------------------------------------------------
focus "$main"
xdotool mousemove --window "$main" 30 875 click 1
in_window "Verwijder alle deelnemers van ronde 2" shift+Tab space
stored "after wis" live_calls "||"
focus "$main"
keys ctrl+z
stored "after Ctrl+Z on wis" whole "$before"

# --- 3. Ctrl+D on a stored round ---------------------------------------------------
focus "$main"
keys ctrl+Home ctrl+d
count() { sql "SELECT count(*) FROM ronde"; }
stored "rounds after Ctrl+D" count 1
focus "$main"
keys ctrl+z
stored "after Ctrl+Z on Ctrl+D" whole "$before"

focus "$main"
keys ctrl+End ctrl+x
in_window "Afsluiten en opslaan van ronde 2" Return
wait_for_exit 0
check "after the close" "$(everything)" "$before"
echo "PASS"
