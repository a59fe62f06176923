#!/usr/bin/env bash
# A network partition between a seat and the club database, on the real
# program: two program folders on one virtual X display, seat A reaching the
# test server through a TCP relay of the test's own on 127.0.0.1
# (tests/support/tcprelay.py), seat B directly. A runs a net; the relay cuts A off for
# longer than the wait for a silent seat; meanwhile A checks three stations
# in, B takes the net over and checks in one station of its own and one that
# A took as well. Once the link is back A is told exactly the two check-ins
# the server lacks (on the screen and in the file the box names), hands
# them over, and they arrive in B's round once each, after B's, with A's
# check-in times; A follows B's net.
# Usage: partition_program_test.sh NETVOERDER WHOLENET_FOLDER SERVER_ADDRESS_FILE
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
server=$(cat "$3") || { echo "FAIL: no test server address in $3"; exit 1; }

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox psql python3 tesseract import convert
tesseract --list-langs 2>/dev/null | grep -qx nld || skip "tesseract has no Dutch (tesseract-ocr-nld)"

own_display 1600x1200 "$@"

make_work_folder partition

pid=""
pid_b=""
relay=""
wm=""
failed=0
socket=${server#*host=}
admin() { psql -X -q -t -A -h "$socket" -U netvoerder -d postgres -c "$1"; }
pg() { psql -X -q -t -A -h "$socket" -U netvoerder -d nv_partition -c "$1"; }
trap 'end_run "$pid_b" "$relay"; admin "DROP DATABASE IF EXISTS nv_partition WITH (FORCE)" >/dev/null 2>&1' EXIT
admin "DROP DATABASE IF EXISTS nv_partition WITH (FORCE)" && admin "CREATE DATABASE nv_partition" >/dev/null \
    || fail "the test server is not reachable"

python3 "$(dirname "$0")/../support/tcprelay.py" "$socket/.s.PGSQL.5432" "$work/relay-port" >"$work/relay.log" 2>&1 &
relay=$!
for _ in $(seq 100); do [ -s "$work/relay-port" ] && break; sleep 0.05; done
port=$(cat "$work/relay-port" 2>/dev/null)
[ -n "$port" ] || fail "the relay did not start"
cut_link() { kill -USR1 "$relay"; }
restore_link() { kill -USR2 "$relay"; }

club="postgresql://netvoerder@/nv_partition?host=$socket"
"$prepare_folder" "$folder" >/dev/null || fail "the program folder could not be prepared"
"$program" --map "$folder" --naar-club "$club" >"$work/naar-club.log" 2>&1 || fail "--naar-club failed"
for seat in a b; do
    mkdir -p "$work/map-$seat"
    "$prepare_folder" "$work/map-$seat" >/dev/null || fail "the program folder $seat could not be prepared"
done
echo "postgresql://netvoerder@127.0.0.1:$port/nv_partition" >"$work/map-a/database"
echo "$club" >"$work/map-b/database"
start_window_manager

# The window with this title of the program with this process id, in $win.
window_of() {   # window_of PID TITLE [SECONDS]
    local deadline=$((SECONDS + ${3:-30}))
    while :; do
        win=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1)
        [ -n "$win" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && fail "no window \"$2\" of process $1 within ${3:-30} seconds"
        sleep 0.1
    done
}
# A window read back as text, enlarged.
read_window() {   # read_window ID NAME
    timeout 20 import -window "$1" "$work/$2.png" 2>/dev/null || fail "no picture of window $2"
    convert "$work/$2.png" -resize 300% -colorspace gray -threshold 50% "$work/$2-large.png"
    tesseract "$work/$2-large.png" - -l nld --psm 6 2>/dev/null
}
# Calls as far as a reader tells them apart (O, Q and 0 alike; I, S, Z, B, G as 1, 5, 2, 8, 6).
as_read() { tr 'OQISZBG' '0015286' <<<"$1"; }
round_calls() { pg "SELECT concat_ws(',', call1, call2, call3, call4, call5, call6, call7) FROM ronde ORDER BY id DESC LIMIT 1"; }
server_holds() {   # server_holds WHAT CALLS SECONDS
    local deadline=$((SECONDS + $3))
    until [ "$(round_calls)" = "$2" ]; do
        [ "$SECONDS" -ge "$deadline" ] && fail "$1: the server holds [$(round_calls)], expected [$2]"
        sleep 0.2
    done
}
add_on() {   # add_on PID: "Deelnemer Toevoegen" in that seat's main window
    window_of "$1" "VUD ozedevividuv"
    focus "$win"
    xdotool mousemove --window "$win" 100 50 click 1
}

# Seat A runs a net through the relay; seat B, started while it runs, follows.
"$program" --map "$work/map-a" >"$work/a.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
check_in qq1aaa
in_window "Deelnemer Toevoegen" Escape
server_holds "seat A's net" "QQ0NET,QQ1AAA,,,,," 10
round_id=$(pg "SELECT id FROM ronde ORDER BY id DESC LIMIT 1")
"$program" --map "$work/map-b" >"$work/b.log" 2>&1 &
pid_b=$!
window_of "$pid_b" "VUD ozedevividuv"
sleep 2                                                     # B's watch has read the claim

# The link is cut. A goes on with its net; B, hearing nothing from A for
# the wait, asks to take it over and goes on with it.
cut_link
cut_at=$SECONDS
add_on "$pid"
check_in qq2los
check_in qq3lat
check_in qq5mis
in_window "Deelnemer Toevoegen" Escape
window_of "$pid_b" "Ronde overnemen" 75                    # 30 s after A's last heartbeat
focus "$win"
keys Return                                                 # Ja
gone "$win" "Ronde overnemen"
for _ in $(seq 50); do [ "$(pg "SELECT zetel_id FROM zetel")" = "$(head -n 1 "$work/map-b/zetel" | tr -d '\r')" ] && break; sleep 0.1; done
add_on "$pid_b"
check_in qq4bel
check_in qq5mis
in_window "Deelnemer Toevoegen" Escape
server_holds "seat B's round while A is cut off" "QQ0NET,QQ1AAA,QQ4BEL,QQ5MIS,,," 10
while [ $((SECONDS - cut_at)) -lt 35 ]; do sleep 0.5; done  # longer than the wait, by some seconds
echo "The link was cut for $((SECONDS - cut_at)) s"
restore_link

# A is back: told exactly what the server lacks, on the screen and in the file.
window_of "$pid" "Ronde overgenomen" 30
box=$win
seen=$(read_window "$box" box)
as_seen=$(as_read "$seen")
for call in QQ2LOS QQ3LAT; do
    grep -q "$(as_read "$call")" <<<"$as_seen" || fail "A's box does not list $call: [$seen]"
done
for call in QQ0NET QQ1AAA QQ4BEL QQ5MIS; do
    grep -q "$(as_read "$call")" <<<"$as_seen" && fail "A's box lists $call, which the server holds: [$seen]"
done
grep -q "overdragen" <<<"$seen" || fail "A's box does not offer to hand them over: [$seen]"
aside=$(ls "$work/map-a"/aanmeldingen-niet-op-server-*.txt 2>/dev/null)
[ "$(wc -l <<<"$aside")" = 1 ] && [ -n "$aside" ] || fail "no one file of check-ins kept aside: [$aside]"
kept=$(tr -d '\r' <"$aside")
grep -qE "^QQ2LOS(, [^,]*)?, [0-9]{2}:[0-9]{2} UTC
QQ3LAT(, [^,]*)?, [0-9]{2}:[0-9]{2} UTC$" <<<"$kept" || fail "the file kept aside holds [$kept]"
stem=$(basename "$aside" .txt)
grep -q "$(as_read "$stem")" <<<"$(as_read "$(tr -d ' \n' <<<"$seen")")" || fail "A's box does not name the file $stem: [$seen]"

# Handed over ("Overdragen", the default): in B's round once each, after B's.
focus "$box"
keys Return
gone "$box" "Ronde overgenomen"
server_holds "seat B's round after the hand-over" "QQ0NET,QQ1AAA,QQ4BEL,QQ5MIS,QQ2LOS,QQ3LAT," 15
check "check-ins waiting for a seat" "$(pg "SELECT count(*) FROM overdracht")" 0
check "each call once in the round" \
    "$(pg "SELECT count(DISTINCT c) || '/' || count(c) FROM ronde, unnest(ARRAY[call1, call2, call3, call4, call5, call6]) c
           WHERE id = $round_id AND c <> ''")" "6/6"
for _ in $(seq 50); do [ "$(pg "SELECT count(*) FROM aanmelding WHERE ronde_id = $round_id")" = 6 ] && break; sleep 0.1; done
check "check-in times of the calls handed over, as A kept them" \
    "$(pg "SELECT string_agg(slot || ':' || \"call\" || ' ' || substr(utc, 12, 5), ',' ORDER BY slot)
           FROM aanmelding WHERE ronde_id = $round_id AND slot >= 5")" \
    "$(sed -nE 's/^(QQ2LOS|QQ3LAT).*, ([0-9:]{5}) UTC$/\1 \2/p' <<<"$kept" | awk '{ printf "%s%d:%s %s", (NR > 1 ? "," : ""), NR + 4, $1, $2 }')"
check "the seat of the net" "$(pg "SELECT zetel_id FROM zetel")" "$(head -n 1 "$work/map-b/zetel" | tr -d '\r')"
# A follows, and its line names the seat that runs the net now.
window_of "$pid" "VUD ozedevividuv"
main_a=$win
focus "$main_a"                                             # in front: a picture shows what is on the screen
for _ in $(seq 30); do
    timeout 20 import -window "$main_a" -crop 620x20+155+99 +repage "$work/line.png" 2>/dev/null
    convert "$work/line.png" -resize 300% -colorspace gray -threshold 50% "$work/line-large.png"
    line=$(tesseract "$work/line-large.png" - -l nld --psm 7 2>/dev/null)
    grep -q "netvoerder op $(hostname)" <<<"$line" && break
    sleep 0.3
done
grep -q "^Volgen (alleen lezen) — netvoerder op $(hostname)/$(id -un)" <<<"$line" \
    || fail "seat A's follow line does not name the seat that runs the net: [$line]"

kill -TERM "$pid_b" "$pid"
program_ended "$pid_b" 0 "(seat B)"
pid_b=""
wait_for_exit 0
check "the round at the end" "$(round_calls)" "QQ0NET,QQ1AAA,QQ4BEL,QQ5MIS,QQ2LOS,QQ3LAT,"
echo "PASS: a seat cut off past the wait is told exactly what the server lacks and hands it to the running round once"
exit $failed
