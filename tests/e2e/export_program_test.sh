#!/usr/bin/env bash
# The shown round exported as CSV through the keyboard, on the program as
# installed (the real executable on a virtual X display with openbox, driven
# by xdotool): Alt+O, G and the item "Rondes exporteren" open the export
# window, Enter exports (reading and writing beside the window), the save
# window takes the path, Enter closes the message and the export window.
# Checked afterwards in the file: every check-in of the net, with its time.
# Usage: export_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3

own_display 1600x1200 "$@"

make_work_folder export
export BROWSER=true

pid=""
wm=""
failed=0
trap end_run EXIT
logs="$work/run.log"

# The visible windows with exactly this title.
titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
# Waits up to ten seconds for that many of them.
titled_count() {   # titled_count TITLE COUNT
    for _ in $(seq 200); do
        [ "$(titled "$1")" -eq "$2" ] && return 0
        sleep 0.05
    done
    fail "not $2 window(s) \"$1\" within ten seconds"
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
start_window_manager
printf '45\r\n' >"$folder/rondetijd"

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
series qq1aaa qq2bbb Escape
window "VUD ozedevividuv"
main=$win
sleep 1

# Opties, Geschiedenis, its second item.
focus "$main"
keys alt+o g
sleep 0.3
keys Down Return
window "Rondes exporteren"
export_window=$win
focus "$export_window"
keys Return                                                  # "Exporteren", the shown round as CSV
window "Opslaglocatie Ronde-[0-9]*.csv"
save=$win
focus "$save"
keys ctrl+a
typed "$work/ronde.csv"
keys Return
gone "$save" "Opslaglocatie Ronde-[0-9]*.csv"
titled_count "Rondes exporteren" 2                           # the message over the export window
keys Return
titled_count "Rondes exporteren" 0

[ -f "$work/ronde.csv" ] || fail "no file was written"
lines=$(tr -d '\r' <"$work/ronde.csv" | sed '1s/^\xEF\xBB\xBF//')
check "header" "$(printf '%s\n' "$lines" | head -n 1)" \
    "Ronde;Datum;Plek;Call;Naam;QTH;Km;Opmerking;Beurten;Weg;Luisteren;Aanmeldtijd (UTC)"
check "participants" "$(printf '%s\n' "$lines" | tail -n +2 | cut -d ';' -f 3,4 | paste -sd ',')" \
    "1;QQ0NET,2;QQ1AAA,3;QQ2BBB"
check "check-in times" "$(printf '%s\n' "$lines" | tail -n +2 | cut -d ';' -f 12 | grep -c '^....-..-.. ..:..:..$')" 3
ls "$work" | grep -q '^ronde\.csv\..' && fail "a file was left beside the export"

focus "$main"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde [0-9]*" Return
wait_for_exit 0
[ "$failed" -eq 0 ] || exit 1
echo "export through the keyboard: ok"
