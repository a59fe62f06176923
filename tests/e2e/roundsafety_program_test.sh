#!/usr/bin/env bash
# Keys and clicks that used to change a net the controller did not mean to
# change, tried on the program as installed: the real executable on a virtual
# X display with a window manager (openbox), driven by xdotool.
#   1. a browse during the net: the previous round, a click into a call box
#      there, back with Ctrl+End, a key: the live round stays whole;
#   2. Enter on both removal questions (Ctrl+D on the live round, a key in a
#      call box of a stored round) removes nothing;
#   3. Ctrl+PgUp typed in the middle of a check-in series moves nowhere and
#      the series lands whole; a key right after the Escape that ends a series
#      goes to "Deelnemer Toevoegen", where it opens the next series;
#   4. the live round shown again (after the browse, after Ctrl+S and Escape)
#      has its distances, in its PDF too.
# Usage: roundsafety_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3 pdftotext

own_display 1600x1200 "$@"

make_work_folder safety

pid=""
wm=""
failed=0
trap end_run EXIT
logs="$work/run.log"

no_window() {   # no_window TITLE-PATTERN WHY
    sleep 1.5
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && fail "$2"
    return 0
}
sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
round() { sql "SELECT $2 FROM ronde ORDER BY id LIMIT 1 OFFSET $(($1 - 1))"; }

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xdotool get_num_desktops >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool get_num_desktops >/dev/null 2>&1 || fail "openbox did not start"
printf '45\r\n' >"$folder/rondetijd"
stored_before=$(round 1 "call1, call2, call3")

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
check_in qq1aaa
in_window "Deelnemer Toevoegen" Escape
window "VUD ozedevividuv"
main=$win

# --- 1. the browse case ----------------------------------------------------------
focus "$main"
xdotool mousemove --window "$main" 110 875 click 1          # the navigator's previous: round 1
xdotool mousemove --window "$main" 100 143 click 1          # into the call box of its first row
keys ctrl+End                                               # back to the live round
keys Down
no_window "^Deelnemer verwijderen uit ronde" "a key after the move asked to empty a slot"
sleep 1.5                                                   # the autosave has run
check "the live round after the browse" "$(round 2 "call1, call2")" "QQ0NET|QQ1AAA"

# --- 2. Enter on the removal questions ---------------------------------------------
focus "$main"
keys ctrl+d
in_window "Verwijder onderliggende ronde" Return            # Nee is the default
check "rounds after Enter on Ctrl+D" "$(sql 'SELECT count(*) FROM ronde')" 2
focus "$main"
xdotool mousemove --window "$main" 110 875 click 1          # round 1
xdotool mousemove --window "$main" 100 143 click 1
keys a
in_window "Deelnemer verwijderen uit ronde 1" Return        # Nee is the default
focus "$main"
keys ctrl+End

# --- 3. keys during and right after a series --------------------------------------
xdotool mousemove --window "$main" 100 50 click 1           # "Deelnemer Toevoegen"
window "Deelnemer Toevoegen"
focus "$win"
# Ctrl+PgUp in the middle of a burst.
xdotool key --delay 0 q q 2 b b b Return ctrl+Prior q q 3 c c c Return
sleep 1
# Escape in the add window, and Enter at once after it, with nothing
# clicked in between: it goes to "Deelnemer Toevoegen" and opens the next series.
window "Deelnemer Toevoegen"
focus "$win"
xdotool key --delay 0 Escape
gone "$win" "Deelnemer Toevoegen"
xdotool key --delay 0 Return
check_in qq4ddd
in_window "Deelnemer Toevoegen" Escape
sleep 1.5
check "the series with Ctrl+PgUp in it" "$(round 2 "call1, call2, call3, call4, call5")" \
    "QQ0NET|QQ1AAA|QQ2BBB|QQ3CCC|QQ4DDD"

# --- 4. distances after Ctrl+S and Escape ------------------------------------------
focus "$main"
keys ctrl+s
in_window "Welkom Netvoerder" Escape
focus "$main"
keys ctrl+e
save_pdf Ronde-2.pdf "$work"                          # the live round is shown
focus "$main"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 2" Return
wait_for_exit 0

check "rounds" "$(sql 'SELECT count(*) FROM ronde')" 2
check "the stored round" "$(round 1 "call1, call2, call3")" "$stored_before"
check "the live round" "$(round 2 "call1, call2, call3, call4, call5, call6")" "QQ0NET|QQ1AAA|QQ2BBB|QQ3CCC|QQ4DDD|"
page=$(pdftotext -layout "$work/Ronde-2.pdf" -) || fail "the exported round cannot be read"
for line in "QQ0NET +KEES +DEVENTER +19 +Km" "QQ1AAA +JAN +ZWOLLE +43 +Km"; do
    grep -Eq "$line" <<<"$page" || fail "the PDF lacks the line /$line/:
$page"
done
echo "PASS"
