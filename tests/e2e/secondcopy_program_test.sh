#!/usr/bin/env bash
# One copy of the program per program folder, through the real executable on
# a virtual X display:
#   1. while a copy runs, a second start on the same folder says so in a
#      message box, ends with status 1 and leaves every file as it was;
#   2. a copy killed with SIGKILL leaves its lock behind; the next start takes
#      it over and runs as usual, and a clean close removes it.
# Usage: secondcopy_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool sha256sum

own_display 1600x1200 "$@"

make_work_folder secondcopy

first=""
second=""
failed=0

trap 'end_run $first $second' EXIT

# Every file of the folder with its contents, the lock left out of nothing.
snapshot() { (cd "$folder" && find . -type f | LC_ALL=C sort | xargs sha256sum); }

# Views the rounds and closes with Ctrl+X.
view_and_close() {   # view_and_close PID
    window "Selecteer wat je wil gaan doen"
    focus "$win"
    keys Tab space                                          # "Oud bekijken"
    window "VUD ozedevividuv"
    focus "$win"
    keys ctrl+x
    program_ended "$1" 0
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"

# --- 1. a second copy on the same folder ---------------------------------------

"$program" --map "$folder" >"$work/first.log" 2>&1 &
first=$!
window "Selecteer wat je wil gaan doen"
[ -f "$folder/netvoerder.lock" ] || fail "the running program has no lock in its folder"
before=$(snapshot)

"$program" --map "$folder" >"$work/second.log" 2>&1 &
second=$!
window "Netvoerder kan niet starten"
refusal=$win
if command -v tesseract >/dev/null && command -v import >/dev/null; then
    import -window "$refusal" "$work/refusal.png" 2>/dev/null
    text=$(tesseract "$work/refusal.png" - -l nld 2>/dev/null | tr '\n' ' ')
    grep -qi "draait al" <<<"$text" || fail "the refusal does not say why: $text"
fi
focus "$refusal"
keys Return
program_ended "$second" 1
second=""
check "the folder after the refused start" "$(snapshot)" "$before"

view_and_close "$first"
first=""
[ -f "$folder/netvoerder.lock" ] && fail "a clean close left the lock behind"

# --- 2. a killed copy's lock is taken over -----------------------------------------

"$program" --map "$folder" >"$work/killed.log" 2>&1 &
first=$!
window "Selecteer wat je wil gaan doen"
kill -9 "$first"
wait "$first" 2>/dev/null
first=""
[ -f "$folder/netvoerder.lock" ] || fail "the killed program left no lock (nothing to take over)"

"$program" --map "$folder" >"$work/after-kill.log" 2>&1 &
second=$!
view_and_close "$second"
second=""
[ -f "$folder/netvoerder.lock" ] && fail "the lock is still there after a clean close"

echo "PASS: a second copy is refused without touching the folder; a killed copy's lock is taken over"
