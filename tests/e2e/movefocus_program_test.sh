#!/usr/bin/env bash
# A move to another round never carries an edit, tried on the program as
# installed (the real executable on a virtual X display with openbox, driven
# by xdotool): for every kind of sheet box (call, name, QTH, distance, remark,
# "Beurt", "Weg", "Luisteren") and every kind of move (the navigator's
# previous button, Ctrl+PgUp, Ctrl+Home, and Ctrl+End back from a stored
# round), the box has the focus before the move and "x y" is typed at full
# speed after it: no stored column of any round changes (database read back
# after each case). The stored round's row 2 listens, so its call box is
# disabled by the move there, and its distances are stored but shown blank.
# Usage: movefocus_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3

own_display 1600x1200 "$@"

make_work_folder movefocus

pid=""
wm=""
failed=0
trap end_run EXIT
logs="$work/run.log"

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
# Every stored column of every round, and the turns and marks kept per round.
everything() {
    sql "SELECT * FROM ronde ORDER BY id"
    if [ "$(sql "SELECT count(*) FROM sqlite_master WHERE name = 'rondebeurt'")" = 1 ]; then
        sql "SELECT * FROM rondebeurt ORDER BY ronde_id, slot"
    fi
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
# Last week's round: QQ3CCC in row 2 only listened; both distances are stored.
sql "UPDATE ronde SET luis2 = 1, weg1 = '19', weg2 = '32'"
start_window_manager
printf '45\r\n' >"$folder/rondetijd"

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
series qq1aaa qq2bbb Escape
window "VUD ozedevividuv"
main=$win
live() { sql "SELECT call1, call2, call3 FROM ronde WHERE id > 1"; }
for _ in $(seq 50); do                                      # the live round is written
    [ "$(live)" = "QQ0NET|QQ1AAA|QQ2BBB" ] && break
    sleep 0.1
done
check "the live round" "$(live)" "QQ0NET|QQ1AAA|QQ2BBB"

# Where the boxes of row 1 and row 2 are in the window, and how a box is
# reached: a text box by a click, a button or mark by Tab from the remark box.
row_y() { echo $((143 + 24 * ($1 - 1))); }
into_box() {   # into_box KIND ROW
    local y
    y=$(row_y "$2")
    case $1 in
    call) xdotool mousemove --window "$main" 100 "$y" click 1 ;;
    name) xdotool mousemove --window "$main" 215 "$y" click 1 ;;
    qth) xdotool mousemove --window "$main" 405 "$y" click 1 ;;
    distance) xdotool mousemove --window "$main" 545 "$y" click 1 ;;
    remark) xdotool mousemove --window "$main" 683 "$y" click 1 ;;
    beurt) xdotool mousemove --window "$main" 683 "$y" click 1 key Tab ;;
    weg) xdotool mousemove --window "$main" 683 "$y" click 1 key Tab Tab ;;
    luisteren) xdotool mousemove --window "$main" 683 "$y" click 1 key Tab Tab Tab ;;
    esac
}
move() {   # move KIND
    case $1 in
    previous-button) xdotool mousemove --window "$main" 110 875 click 1 ;;
    *) xdotool key --delay 0 "$1" ;;
    esac
}

before=$(everything)
cases=0
for move_kind in previous-button ctrl+Prior ctrl+Home ctrl+End; do
    for box in call:1 call:2 name:2 qth:2 distance:2 remark:2 beurt:1 weg:1 luisteren:1; do
        kind=${box%%:*}
        row=${box##*:}
        focus "$main"
        # Ctrl+End goes back to the live round from the stored one; every
        # other move leaves the live round. Ctrl+Home is the stored round.
        if [ "$move_kind" = ctrl+End ]; then
            keys ctrl+Home
            # A stored round's distance box takes no focus: the click leaves none.
            into_box "$kind" "$row"
        else
            keys ctrl+End
            into_box "$kind" "$row"
        fi
        move "$move_kind"
        xdotool key --delay 0 x space y
        sleep 1.3                                           # the autosave has run
        check "after $kind of row $row and $move_kind" "$(everything)" "$before"
        xdotool search --onlyvisible --name "^Deelnemer verwijderen uit ronde" >/dev/null 2>&1 \
            && fail "$kind of row $row and $move_kind asked to empty a slot"
        cases=$((cases + 1))
    done
done
check "cases tried" "$cases" 36

focus "$main"
keys ctrl+End
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 2" Return
wait_for_exit 0
check "after the close" "$(everything)" "$before"
echo "PASS"
