#!/usr/bin/env bash
# The real executable refuses a program folder in which a file it reads is
# not an ordinary file: for each settings file, the database, the lock, the
# round journal and the file dialogs' state, in place of it
#   - a FIFO (reading it would wait for a writer for good),
#   - a link to a FIFO,
#   - a link to /dev/zero (a device that never ends),
#   - a link to /dev/null (a device that is always empty);
# the start ends with the Dutch message naming the file and what it is, on
# the error output within a second (and in a box); SIGTERM ends the program
# within a second while the box waits, and also when sent at once, before
# the message. Nothing in the folder changes. Runs on the offscreen platform:
# no display needed.
# Usage: notregular_program_test.sh NETVOERDER WHOLENET_FOLDER
set -u
program=$1
prepare_folder=$2

work=$(mktemp -d /tmp/netvoerder-notregular.XXXXXX) || exit 1
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
pass() { echo "PASS   : $1"; }
fail() { failures=$((failures + 1)); echo "FAIL!  : $1"; }

mkdir -p "$work/home" "$work/run" "$work/original"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
"$prepare_folder" "$work/original" >/dev/null || { echo "FAIL!  : the program folder could not be prepared"; exit 1; }
mkfifo "$work/pipe"

# Waits up to TENTHS tenths of a second for the program in $pid to end; its
# exit status goes to $status (empty when it did not end).
ended_within() {   # ended_within TENTHS
    status=""
    for _ in $(seq "$1"); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; pid=""; return 0; }
        sleep 0.1
    done
    return 1
}

snapshot() { (cd "$1" && find . -printf '%p %y %l\n' | LC_ALL=C sort); }

# start_case NAME KIND: a copy of the folder with NAME replaced by KIND.
start_case() {
    case_folder="$work/case"
    rm -rf "$case_folder"
    cp -a "$work/original" "$case_folder"
    rm -rf "${case_folder:?}/$1"
    case $2 in
        fifo) mkfifo "$case_folder/$1"; what="een FIFO (named pipe)" ;;
        link-to-fifo) ln -s "$work/pipe" "$case_folder/$1"; what="een koppeling naar $work/pipe, en dat is een FIFO (named pipe)" ;;
        link-to-zero) ln -s /dev/zero "$case_folder/$1"; what="een koppeling naar /dev/zero, en dat is een apparaat" ;;
        link-to-null) ln -s /dev/null "$case_folder/$1"; what="een koppeling naar /dev/null, en dat is een apparaat" ;;
    esac
    before=$(snapshot "$case_folder")
    : >"$work/err"
    "$program" --map "$case_folder" 2>"$work/err" >/dev/null &
    pid=$!
}

names=(netvoerderbase.mdb stem rondetijd basis flag prtcall modus webadressen printer spraakinstellingen
       database rondejournaal callbook meekijken netvoerder.lock QtProject.conf)
kinds=(fifo link-to-fifo link-to-zero link-to-null)

for name in "${names[@]}"; do
    for kind in "${kinds[@]}"; do
        row="$name as $kind"
        start_case "$name" "$kind"
        expected="Netvoerder kan niet starten: Het bestand $case_folder/$name is geen gewoon bestand maar $what."
        said=""
        for _ in $(seq 20); do
            grep -qF -- "$expected" "$work/err" && { said=1; break; }
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -n "$said" ]; then pass "$row: refused within a second, naming the file"
        else fail "$row: no refusal within a second; error output: $(head -c 400 "$work/err")"; fi
        kill -TERM "$pid" 2>/dev/null
        if ended_within 10; then
            [ "$status" = 1 ] && pass "$row: SIGTERM ends the refused start (status 1)" \
                              || fail "$row: exit status $status after SIGTERM, not 1"
        else
            fail "$row: SIGTERM did not end the program within a second"
            kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
        fi
        [ "$(snapshot "$case_folder")" = "$before" ] && pass "$row: the folder is unchanged" \
                                                     || fail "$row: the folder changed"
    done
done

# SIGTERM at once, before any message: the start ends within a second.
# (Sent once the program runs: before that the signal would reach this
# script's own child shell.)
real_program=$(readlink -f "$program")
for name in netvoerderbase.mdb stem; do
    start_case "$name" fifo
    for _ in $(seq 1000); do [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$real_program" ] && break; done
    kill -TERM "$pid" 2>/dev/null
    if ended_within 10; then pass "$name as fifo: SIGTERM at once ends the start (status $status)"
    else fail "$name as fifo: SIGTERM at once did not end the start within a second"
         kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; fi
done

# The same folder with ordinary files only starts as always (the check
# refuses only what is not an ordinary file): still running after two
# seconds, then closed by SIGTERM with status 0.
case_folder="$work/case"
rm -rf "$case_folder"; cp -a "$work/original" "$case_folder"
"$program" --map "$case_folder" 2>"$work/err" >/dev/null &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then pass "ordinary files: the program starts"; else fail "ordinary files: the program ended: $(cat "$work/err")"; fi
kill -TERM "$pid" 2>/dev/null
ended_within 100 && [ "$status" = 0 ] && pass "ordinary files: SIGTERM closes it with status 0" \
    || fail "ordinary files: status ${status:-none} after SIGTERM"

echo "$failures failed"
[ "$failures" -eq 0 ]
