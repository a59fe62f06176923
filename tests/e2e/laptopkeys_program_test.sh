#!/usr/bin/env bash
# The program as installed, worked from the keyboard on a virtual X display
# with a window manager (openbox), as on a laptop without a mouse at hand:
#   1. Alt+O and F10 open the main window's menu, Alt+R asks the planned time
#      in a box wide enough for its title;
#   2. Alt+L opens the directory; there Alt+N pressed inside the fields of a
#      new station nobody typed in stores nothing; Alt+O pressed inside the
#      postcode field stores its normal form, so does the close box (Alt+F4);
#      Alt+P opens the directory's menu (Alt+O stays "Opslaan");
#      F10 and the arrow keys reach every title of the main window's bar, also
#      those without a menu, and Enter carries one out; Escape closes the
#      directory as its close box does;
#   3. a click on the progress bar says "Tijd gepauzeerd" in a box as wide as
#      its title "Netvoerder" needs;
#   4. F10 and the item's letter x end the program.
# Usage: laptopkeys_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool xwininfo openbox sqlite3

own_display 1600x1200 "$@"

make_work_folder laptopkeys

pid=""
wm=""
failed=0
logs="$work/run.log"

trap end_run EXIT

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
typed() { xdotool type --delay 30 "$1"; }

# Whether a menu has popped up: a viewable window of the program that the
# window manager leaves alone (override-redirect), taller than a tool tip.
popup_shown() {
    local w info height
    for w in $(xdotool search --onlyvisible --class '^netvoerder$' 2>/dev/null); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        height=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
        [ "${height:-0}" -ge 36 ] && return 0
    done
    return 1
}

expect_popup() {   # expect_popup WHAT
    for _ in $(seq 60); do
        popup_shown && return 0
        sleep 0.05
    done
    fail "$1 opened no menu"
}

expect_no_popup() {   # expect_no_popup WHAT
    for _ in $(seq 60); do
        popup_shown || return 0
        sleep 0.05
    done
    fail "$1 left a menu open"
}

# The box's outer width against what its title needs in openbox: about 8
# pixels a character in its bold title font, and the window icon with three
# buttons at about 25 pixels each.
wide_enough() {   # wide_enough WINDOW TITLE
    local width needed
    width=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    needed=$(( ${#2} * 8 + 100 ))
    [ "${width:-0}" -ge "$needed" ] || fail "the box \"$2\" is $width pixels wide; its title needs $needed"
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"

start_window_manager

stations_before=$(sql 'SELECT count(*) FROM qrz')

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
window "Selecteer wat je wil gaan doen"
focus "$win"
keys Tab space                                              # "Oud bekijken"
gone "$win" "Selecteer wat je wil gaan doen"
window "VUD ozedevividuv"
main=$win
focus "$main"

# --- 1. the main window's menu ---------------------------------------------------

# Escape closes the menu and leaves its title lit on the bar; a second
# Escape leaves the bar, as on the desktop the program comes from.
close_menu() {   # close_menu WHAT
    keys Escape
    expect_no_popup "$1"
    keys Escape
    sleep 0.3
    xdotool search --onlyvisible --name '^Netvoerder$' >/dev/null 2>&1 && fail "Escape after $1 reached the window"
    return 0
}

keys alt+o
expect_popup "Alt+O"
close_menu "Alt+O"
keys F10
expect_popup "F10"
close_menu "F10"
keys alt+o
expect_popup "Alt+O once more"
close_menu "Alt+O once more"
keys alt+r
window "Hoelang moet de ronde ongeveer duren"
asked=$win
wide_enough "$asked" "Hoelang moet de ronde ongeveer duren"
keys Escape
gone "$asked" "Hoelang moet de ronde ongeveer duren"

# --- 2. the directory ------------------------------------------------------------

focus "$main"
keys alt+l
window "HAM Lijst .*"
directory=$win
focus "$directory"
sleep 0.6                                                   # it moves to its last station first
keys alt+n
sleep 0.4
keys Return Return Return Return Return Return Return       # through the new station's fields to the telephone
keys alt+n                                                  # a new station again: the first is dropped
sleep 0.4
check "stations after two untouched new ones" "$(sql 'SELECT count(*) FROM qrz')" "$stations_before"
check "blank stations" "$(sql "SELECT count(*) FROM qrz WHERE call = '' OR call IS NULL")" 0

typed qq7lap; keys Return
typed Lap; keys Return Return
typed 5678cd
keys alt+o                                                  # saved from inside the postcode field
sleep 0.6
check "the saved station" "$(sql "SELECT call, naam, postcode, land FROM qrz WHERE call LIKE 'QQ7LAP'")" \
    "QQ7LAP|LAP|5678 CD|Nederland"
check "stations after the save" "$(sql 'SELECT count(*) FROM qrz')" "$((stations_before + 1))"

keys alt+p
expect_popup "Alt+P in the directory"
keys Escape Escape
expect_no_popup "Escape in the directory's menu"
keys ctrl+a
typed 9999zz
keys alt+F4                                                 # the close box, from inside the postcode field
gone "$directory" "HAM Lijst .*"
check "the postcode left by the close box" "$(sql "SELECT postcode FROM qrz WHERE call = 'QQ7LAP'")" "9999 ZZ"

# F10 and the arrows walk the whole bar, past the titles without a menu
# ("Ronde Tijd", then the menu "Apps", then "HAM-lijst"); Enter there opens
# the directory. Escape closes it as the close box does: the postcode left
# by it gets its normal form.
focus "$main"
keys F10 Right Right Right Return
window "HAM Lijst .*"
directory=$win
focus "$directory"
sleep 0.6                                                   # it moves to its last station first
keys Return Return Return ctrl+a                            # from the call through name and address to the postcode
typed 1234ab
keys Escape
gone "$directory" "HAM Lijst .*"
check "the postcode left by Escape" "$(sql "SELECT postcode FROM qrz WHERE call = 'QQ7LAP'")" "1234 AB"

# Leftwards from "Opties" round the end: "Versie Info", "Help", "HAM-lijst",
# the menu "Apps", "Ronde Tijd"; Enter asks the planned time.
focus "$main"
keys F10 Left Left Left Left Left Return
window "Hoelang moet de ronde ongeveer duren"
asked=$win
keys Escape
gone "$asked" "Hoelang moet de ronde ongeveer duren"

# --- 3. a box titled "Netvoerder" -------------------------------------------------

focus "$main"
# The progress bar across the bottom, 15 pixels high: 5400 twips from the
# left, 12830 down (a twip is 1/15 pixel at 96 dpi), below a menu bar of
# about 22 pixels.
xdotool mousemove --window "$main" 600 $(( 12830 / 15 + 22 + 7 )) click 1
window "Netvoerder"
box=$win
wide_enough "$box" "Netvoerder"
keys Return
gone "$box" "Netvoerder"

# --- 4. F10, x ends the program ----------------------------------------------------

focus "$main"
keys F10
expect_popup "F10"
keys x
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "F10 x did not end the program"
wait "$pid"
check "exit status" "$?" 0
pid=""
echo "PASS"
