#!/usr/bin/env bash
# The online callbook through the real executable on a virtual X display,
# against the tests' own callbook server on 127.0.0.1 (HamQTH's interface),
# on a desktop without a keyring:
#   1. a series with two calls the HAM-lijst does not know and one it knows,
#      typed at full speed, lands exactly; no box interrupts it;
#   2. once the series is over the password is asked, once; then both
#      unknown calls get their name, QTH and distance by themselves;
#   3. a later series is not asked again and its visitor is filled too;
#   4. a name typed while the server is slow stays; the QTH still comes;
#   5. with the server gone the net goes on and the strip says so.
# Usage: callbook_program_test.sh NETVOERDER WHOLENET_FOLDER CALLBOOK_SERVER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
callbook_server=$3

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3

own_display 1600x1200 "$@"

make_work_folder callbook
# No session bus: this desktop has no keyring.
unset DBUS_SESSION_BUS_ADDRESS

pid=""
wm=""
server=""
failed=0
trap 'end_run $server' EXIT
logs="$work/*.log"

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
latest() { sql "SELECT $1 FROM ronde ORDER BY id DESC LIMIT 1"; }

# Waits up to ten seconds until the latest round's column holds the text.
stored() {   # stored COLUMN EXPECTED
    local value=""
    for _ in $(seq 100); do
        value=$(latest "$1")
        [ "$value" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1 of the round: got [$value], expected [$2]"
}

no_window() {   # no_window TITLE SECONDS
    for _ in $(seq $(($2 * 10))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && fail "a window \"$1\" came"
        sleep 0.1
    done
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
"$callbook_server" "$work/port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port" 2>/dev/null)
[ -n "$port" ] || fail "the callbook server did not start"
printf 'HamQTH\r\nPA3TST\r\n' >"$folder/callbook"
printf 'HamQthAddress=http://127.0.0.1:%s/xml.php\r\n' "$port" >"$folder/webadressen"

start_window_manager
"$program" --map "$folder" >"$work/program.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round

# --- 1. the series, at full speed ---------------------------------------------
series qq9zzz qq1aaa qq9yyy Escape
sleep 1
xdotool search --onlyvisible --name "^Deelnemer Toevoegen\$" >/dev/null 2>&1 && fail "the add window came back"
stored call2 QQ9ZZZ
stored call3 QQ1AAA
stored call4 QQ9YYY
check "the known station" "$(latest naam3)" JAN

# --- 2. the password, asked once the series is over -----------------------------
window "Wachtwoord callbook"
focus "$win"
typed geheim
keys Return
gone "$win" "Wachtwoord callbook"
stored naam2 PETR
stored qth2 NERATOVICE
stored weg2 617
stored naam4 JAN
stored qth4 ZWOLLE

# --- 3. a later series: not asked again, filled all the same ----------------------
window "VUD ozedevividuv"
focus "$win"
xdotool mousemove --window "$win" 100 50 click 1
series qq9xxx Escape
stored call5 QQ9XXX
stored naam5 KLAAS
no_window "Wachtwoord" 1

# --- 4. a name typed before the (slow) answer stays --------------------------------
window "VUD ozedevividuv"
main=$win
focus "$main"
xdotool mousemove --window "$main" 100 50 click 1
series qq9vvv Escape
stored call6 QQ9VVV
focus "$main"
xdotool mousemove --window "$main" 260 263 click 1          # the name box of row 6
typed bert
keys Tab
stored naam6 bert
stored qth6 VAALS                                          # the answer came, and filled only the empty fields
check "the typed name after the answer" "$(latest naam6)" bert

# --- 5. the server gone: the net goes on, the strip says so ----------------------
kill "$server"; wait "$server" 2>/dev/null; server=""
window "VUD ozedevividuv"
main=$win
focus "$main"
xdotool mousemove --window "$main" 100 50 click 1
series qq9www Escape
stored call7 QQ9WWW
check "the unknown call's name without a server" "$(latest naam7)" ""
no_window "Callbook" 2
if [ -n "${NETVOERDER_CALLBOOK_SCREEN:-}" ] && command -v import >/dev/null; then
    sleep 1
    import -window "$main" "$NETVOERDER_CALLBOOK_SCREEN" 2>/dev/null
fi
kill -0 "$pid" 2>/dev/null || fail "the program ended"
exit 0
