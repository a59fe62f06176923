#!/usr/bin/env bash
# A damaged round journal at the start of the program as installed, on a
# club database of the test server, on a virtual X display:
#   1. for each form of damage (cut in half, random bytes, empty) the
#      "Bewaarde ronde" box shows over the main window, the start choice
#      waits until it is answered, the journal's bytes are kept aside, and a
#      net begun afterwards has every check-in on the server; Ctrl+X reports
#      the round saved only once it is;
#   2. SIGTERM while the box is up, while the start choice is up and while
#      the welcome window is up ends the program with status 0 and no window.
# Usage: startnotice_program_test.sh NETVOERDER WHOLENET_FOLDER SERVER_ADDRESS_FILE
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
server=$(cat "$3") || { echo "FAIL: no test server address in $3"; exit 1; }

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox psql cmp

own_display 1600x1200 "$@"

make_work_folder startnotice

pid=""
wm=""
failed=0
socket=${server#*host=}
admin() { psql -X -q -t -A -h "$socket" -U netvoerder -d postgres -c "$1"; }
pg() { psql -X -q -t -A -h "$socket" -U netvoerder -d nv_startnotice -c "$1"; }
trap 'end_run; admin "DROP DATABASE IF EXISTS nv_startnotice WITH (FORCE)" >/dev/null 2>&1' EXIT
admin "DROP DATABASE IF EXISTS nv_startnotice WITH (FORCE)" && admin "CREATE DATABASE nv_startnotice" >/dev/null \
    || fail "the test server is not reachable"
club="postgresql://netvoerder@/nv_startnotice?host=$socket"
"$prepare_folder" "$folder" >/dev/null || fail "the program folder could not be prepared"
"$program" --map "$folder" --naar-club "$club" >"$work/naar-club.log" 2>&1 || fail "--naar-club failed"
start_window_manager

# A program folder of its own on the club database, with a journal damaged so.
damaged_folder() {   # damaged_folder NAME half|random|empty
    local f="$work/$1"
    mkdir -p "$f"
    "$prepare_folder" "$f" >/dev/null || fail "the program folder $1 could not be prepared"
    echo "$club" >"$f/database"
    local whole="{\"server\":\"$club\",\"ronde\":-1,\"kolommen\":{\"rondecall\":\"PA3JAN\",\"call1\":\"PA3JAN\",\"call2\":\"PD0AAA\"}}"
    case $2 in
    half) printf '%s' "${whole:0:$((${#whole} / 2))}" >"$f/rondejournaal" ;;
    random) head -c 64 /dev/urandom >"$f/rondejournaal" ;;
    empty) : >"$f/rondejournaal" ;;
    esac
    cp "$f/rondejournaal" "$work/$1.journal"
    dir="$f"
}
start_in() { "$program" --map "$1" >"$work/$2.log" 2>&1 & pid=$!; }
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
last_round() { pg "SELECT $1 FROM ronde ORDER BY id DESC LIMIT 1"; }

# --- 1. each form of damage, then a net -----------------------------------------------
for damage in half random empty; do
    damaged_folder "net-$damage" "$damage"
    start_in "$dir" "net-$damage"
    window "Bewaarde ronde"
    box=$win
    [ -n "$(visible "VUD ozedevividuv")" ] || fail "$damage: the box shows before the main window"
    ls "$dir" | grep -q '^rondejournaal-onleesbaar-' || fail "$damage: the damaged journal was not kept aside"
    sleep 3                                                 # past the start choice's 2.6 s
    [ -z "$(visible "Selecteer wat je wil gaan doen")" ] || fail "$damage: the start choice came before the box was answered"
    focus "$box"
    keys Return
    gone "$box" "Bewaarde ronde"
    in_window "Selecteer wat je wil gaan doen" Return        # "Nieuwe Ronde"
    begin_round
    check_in on4zzz
    in_window "Deelnemer Toevoegen" Escape
    window "VUD ozedevividuv"
    focus "$win"
    keys ctrl+x
    window "Afsluiten en opslaan van ronde .*"
    focus "$win"
    keys Return
    wait_for_exit 0
    check "$damage: the net on the server" "$(last_round "concat_ws(',', call1, call2, call3)")" "QQ0NET,ON4ZZZ,"
    aside=$(ls "$dir" | grep '^rondejournaal-onleesbaar-')
    [ "$(echo "$aside" | wc -l)" -eq 1 ] || fail "$damage: kept aside: [$aside]"
    cmp -s "$dir/$aside" "$work/net-$damage.journal" || fail "$damage: the kept journal's bytes changed"
    [ -e "$dir/rondejournaal" ] && fail "$damage: the net's own journal was left behind though the server holds it"
    echo "PASS: $damage journal told over the window, then a net with every check-in"
done

# --- 2. SIGTERM at each window of the start -------------------------------------------
for stage in box choice welcome; do
    damaged_folder "term-$stage" random
    start_in "$dir" "term-$stage"
    window "Bewaarde ronde"
    if [ "$stage" != box ]; then
        in_window "Bewaarde ronde" Return
        window "Selecteer wat je wil gaan doen"
        if [ "$stage" = welcome ]; then
            focus "$win"
            keys Return
            window "Welkom Netvoerder"
        fi
    fi
    kill -TERM "$pid"
    wait_for_exit 0 100
    for title in "VUD ozedevividuv" "Bewaarde ronde" "Selecteer wat je wil gaan doen" "Welkom Netvoerder"; do
        [ -z "$(visible "$title")" ] || fail "SIGTERM at the $stage left \"$title\" on the screen"
    done
    ls "$dir" | grep -q '^rondejournaal-onleesbaar-' || fail "SIGTERM at the $stage lost the kept journal"
    echo "PASS: SIGTERM at the $stage closes the program"
done
exit $failed
