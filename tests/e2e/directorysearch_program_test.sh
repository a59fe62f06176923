#!/usr/bin/env bash
# A directory search with many hits through the program as installed: the
# real executable on a virtual X display with a window manager (openbox),
# driven by keystrokes (xdotool) as a user would:
#   1. "Plaats/QTH" contains "zoetermeer" lists 1,234 stations; the list has
#      the keyboard at once with its first line current, so Down Down Down Up
#      Down Enter picks the fourth station;
#   2. the same search again opens the list at its top once more; End Enter
#      picks the last station.
# Each pick is checked by a remark typed on the station shown and saved,
# read back from the database afterwards.
# Usage: directorysearch_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

skip() {
    echo "SKIP: $1"
    exit 77
}

for tool in xvfb-run xauth xdotool openbox sqlite3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh --tests installs it)"
done

if [ -z "${NETVOERDER_DIRECTORYSEARCH_DISPLAY:-}" ]; then
    export NETVOERDER_DIRECTORYSEARCH_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96 -nolisten tcp" bash "$0" "$@"
fi

work=$(mktemp -d /tmp/netvoerder-directorysearch.XXXXXX) || exit 1
folder="$work/map"
db="$folder/netvoerderbase.mdb"
mkdir -p "$folder" "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

pid=""
wm=""
failed=0

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [ -n "$wm" ]; then
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
    fi
    if [ "$failed" -eq 0 ]; then rm -rf "$work"; else echo "The folder of the run is kept in $work"; fi
}
trap cleanup EXIT

fail() {
    failed=1
    echo "FAIL: $1"
    command -v import >/dev/null && import -window root "$work/screen.png" 2>/dev/null \
        && echo "The screen at that moment: $work/screen.png"
    [ -s "$work/run.log" ] && { echo "--- $work/run.log"; tail -n 20 "$work/run.log"; }
    exit 1
}

check() { [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"; }

window() {
    win=$(timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$win" ] || fail "no window \"$1\" within 15 seconds"
}
focus() { timeout 5 xdotool windowfocus --sync "$1" || fail "window $1 did not take the keyboard"; }
keys() { xdotool key --delay 30 "$@"; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

gone() {   # gone TITLE: waits until no window has the title
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window \"$1\" is still open"
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
# 1,234 stations in Zoetermeer after the folder's own: PDAAA, PDAAB … PDBVL.
sqlite3 "$db" "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1233)
               INSERT INTO qrz (call, naam, qth, land, byzonderheden)
               SELECT 'PD' || char(65 + i / 676) || char(65 + i / 26 % 26) || char(65 + i % 26),
                      'NAAM ' || i, 'Zoetermeer', 'NEDERLAND', '' FROM n" \
    || fail "the stations could not be added"

marked_before=$(sqlite3 "$db" "SELECT count(*) FROM qrz WHERE coalesce(byzonderheden, '') <> ''")

openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
window "Selecteer wat je wil gaan doen"
focus "$win"
keys Tab space                                              # "Oud bekijken"
window "VUD ozedevividuv"
main=$win
focus "$main"
click "$main" 210 9                                         # "HAM-lijst" on the menu bar
window "HAM Lijst  .verzameling regelmatige/nieuwe. ronde bezoekers"
ham=$win
focus "$ham"

# Positions in the directory window (pixels at 96 dpi).
combo=(245 399)
search_box=(80 399)
remarks=(240 285)
save=(240 332)

click "$ham" "${combo[@]}"
sleep 0.5
keys Down Down Down Down Return                             # "Plaats/QTH"
click "$ham" "${search_box[@]}"
xdotool type --delay 0 zoetermeer
keys Return

pick_and_mark() {   # pick_and_mark REMARK KEY...: picks with the keys, saves the remark on the station shown
    local remark=$1
    shift
    window "Er zijn meerdere resultaten gevonden."
    focus "$win"
    keys "$@"
    gone "Er zijn meerdere resultaten gevonden."
    focus "$ham"
    click "$ham" "${remarks[@]}"
    xdotool type --delay 0 "$remark"
    click "$ham" "${save[@]}"
    sleep 0.5
}

pick_and_mark gekozen Down Down Down Up Down Return
check "the fourth station picked" \
    "$(sqlite3 "$db" "SELECT call FROM qrz WHERE byzonderheden LIKE 'gekozen%'")" "PDAAD"

# The same search again: the list opens at its top, End goes to the last line.
click "$ham" "${search_box[@]}"
keys Return
pick_and_mark laatste End Return
check "the last station picked" \
    "$(sqlite3 "$db" "SELECT call FROM qrz WHERE byzonderheden LIKE 'laatste%'")" "PDBVL"
check "stations marked" "$(sqlite3 "$db" "SELECT count(*) FROM qrz WHERE coalesce(byzonderheden, '') <> ''")" \
    "$((marked_before + 2))"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
echo "PASS"
