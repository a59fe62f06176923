#!/usr/bin/env bash
# The help a net gets from its own history, on the program as installed: the
# real executable on a virtual X display with a window manager (openbox),
# driven by xdotool at full typing speed.
#   1. a history of eight rounds; a new net lists the regulars not yet in,
#      most regular first, in the window "Nog niet aangemeld" (read back from
#      a screenshot);
#   2. two first-timers in a typed-ahead series: the note "... doet voor het
#      eerst mee" shows;
#   3. F9 and Enter on the list check a regular in as the add window does
#      (the series goes on: a call typed ahead lands after it), the line leaves
#      the list, and the check-in time is kept;
#   4. "Draaiboek" opens beside the sheet with its placeholders filled, leaves
#      the keyboard where it was, and follows the next check-in.
# Usage: nethelp_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3 tesseract import

own_display 1920x1080 "$@"

make_work_folder nethelp

pid=""
wm=""
failed=0
trap end_run EXIT

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
# The text of a window, as tesseract reads it from a screenshot: once as
# shown, once with light and dark swapped for a highlighted line.
read_window() {   # read_window ID NAME [CROP]
    import -window "$1" ${3:+-crop "$3"} "$work/$2.png" || fail "no screenshot of $2"
    convert "$work/$2.png" -resize 400% -colorspace Gray -threshold 55% "$work/$2-large.png"
    convert "$work/$2-large.png" -negate "$work/$2-negated.png"
    tesseract "$work/$2-large.png" - --psm 6 2>/dev/null
    tesseract "$work/$2-negated.png" - --psm 6 2>/dev/null
}
# Waits for a line matching the pattern in the window's text.
wait_for_text() {   # wait_for_text ID NAME PATTERN [CROP]
    local text=""
    for _ in $(seq 20); do
        text=$(read_window "$1" "$2" "${4:-}")
        grep -Eq "$3" <<<"$text" && return 0
        sleep 0.3
    done
    fail "$2 does not show /$3/; it reads:
$text"
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
# Seven more rounds after the one the folder holds (QQ0NET, QQ3CCC): QQ1AAA
# comes to all seven, QQ2BBB to four, QQ3CCC to two more, QQ4DDD to two.
add_round() {   # add_round DATE CALL...
    local date=$1 columns="rondecall, netvoerder, datum" values="'QQ0NET', 'Kees', '$1'" slot=1
    shift
    for call in QQ0NET "$@"; do
        columns+=", call$slot"
        values+=", '$call'"
        slot=$((slot + 1))
    done
    sql "INSERT INTO ronde ($columns) VALUES ($values)"
}
add_round "maandag 03 februari 2025" QQ1AAA QQ2BBB
add_round "maandag 10 februari 2025" QQ1AAA QQ4DDD
add_round "maandag 17 februari 2025" QQ1AAA QQ2BBB
add_round "maandag 24 februari 2025" QQ1AAA QQ3CCC
add_round "maandag 03 maart 2025" QQ2BBB QQ1AAA
add_round "maandag 10 maart 2025" QQ1AAA QQ3CCC QQ4DDD
add_round "maandag 17 maart 2025" QQ1AAA QQ2BBB
check "rounds before the net" "$(sql 'SELECT count(*) FROM ronde')" 8

start_window_manager
printf '45\r\n' >"$folder/rondetijd"
"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
# --- 2. two first-timers typed ahead: one in the HAM-lijst, one not ---------------
series qq2xyz qq9new
sleep 1.5
window "VUD ozedevividuv"
main=$win
wait_for_text "$main" main "QQ9NEW doet voor het eerst mee" 1300x140+0+0   # the lines above the sheet
in_window "Deelnemer Toevoegen" Escape

# --- 1. the list of regulars not yet in ----------------------------------------------
window "Nog niet aangemeld"
list=$win
wait_for_text "$list" list "QQ1AAA +JAN +7 van ?8"
text=$(read_window "$list" list)
order=$(grep -Eo "QQ[0-9][A-Z]{3}" <<<"$text" | awk '!seen[$0]++' | tr '\n' ' ')
check "the regulars not yet in, most regular first" "$order" "QQ1AAA QQ2BBB QQ3CCC "
grep -Eq "QQ2BBB +PIET +4 van ?8" <<<"$text" || fail "the list lacks QQ2BBB's line:
$text"

# --- 3. F9 and Enter check the first line in; the series goes on ---------------------
focus "$main"
keys F9
window "Nog niet aangemeld"
xdotool key --delay 0 Return
series qq5eee Escape
sleep 1
focus "$main"
keys F9
xdotool key --delay 0 Return
in_window "Deelnemer Toevoegen" Escape
wait_for_text "$list" list "QQ3CCC +ANNA +3 van ?8"
text=$(read_window "$list" list)
order=$(grep -Eo "QQ[0-9][A-Z]{3}" <<<"$text" | awk '!seen[$0]++' | tr '\n' ' ')
check "the list after the two check-ins" "$order" "QQ3CCC "

# --- 4. the net script beside the sheet, filled, and the keyboard stays put -----------
focus "$main"
keys alt+o d
window "Draaiboek"
script=$win
wait_for_text "$script" script "Voor het eerst in de ronde: QQ2XYZ,"
check "the window with the keyboard after the script opened" "$(xdotool getactivewindow)" "$main"
keys Return                                                 # "Deelnemer Toevoegen" still has the focus
series qq6fff Escape
wait_for_text "$script" script "7 deelnemers tot nu"

focus "$main"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 9" Return
wait_for_exit 0

check "the net's calls" "$(sql "SELECT call1, call2, call3, call4, call5, call6, call7 FROM ronde ORDER BY id DESC LIMIT 1")" \
    "QQ0NET|QQ2XYZ|QQ9NEW|QQ1AAA|QQ5EEE|QQ2BBB|QQ6FFF"
check "the names from the HAM-lijst" "$(sql "SELECT naam4, naam6 FROM ronde ORDER BY id DESC LIMIT 1")" "JAN|PIET"
check "check-in times of the list's stations" \
    "$(sql "SELECT count(*) FROM aanmelding WHERE ronde_id = (SELECT max(id) FROM ronde) AND \"call\" IN ('QQ1AAA', 'QQ2BBB')")" 2
echo "PASS"
