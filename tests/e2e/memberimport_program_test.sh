#!/usr/bin/env bash
# A member list brought into the HAM-lijst with the keyboard alone, on the
# program as installed (the real executable on a virtual X display with
# openbox, driven by xdotool, keys at full speed): Opties, Geschiedenis,
# "Ledenlijst importeren in HAM-lijst...", the file's name typed into the
# file window, the preview, Tab to "Importeren" and Enter, the message
# confirmed. The directory read back holds the stations in the window's
# forms (country from the call, the Dutch postcode form only for a Dutch
# postcode, a 4-character locator left out, a direction mark gone) and not
# the line whose call is no callsign.
# Usage: memberimport_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3

own_display 1600x1200 "$@"

make_work_folder memberimport

pid=""
wm=""
failed=0
trap end_run EXIT
logs="$work/run.log"

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
start_window_manager
printf '45\r\n' >"$folder/rondetijd"
before=$(sql "SELECT count(*) FROM qrz")
# A secretary's list: a Dutch, a German and a Belgian member, one line whose
# call is no callsign, a right-to-left override before a name.
printf 'Call;Naam;Postcode;Woonplaats;Locator\r\npa1mem;Anna;1234ab;Zwolle;jo32cd\r\nDL1MEM;J\xc3\xbcrgen;40210;D\xc3\xbcsseldorf;JO31\r\nON4MEM;\xe2\x80\xaePiet;2000;Gent;\r\nXYZ;Bob;;Ede;\r\n' \
    >"$work/leden.csv"

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
series Escape
window "VUD ozedevividuv"
focus "$win"
keys alt+o g l                                              # Opties, Geschiedenis, Ledenlijst importeren
window "HAM-lijst importeren"                               # the file window
files=$win
focus "$files"
typed "$work/leden.csv"
keys Return
gone "$files" "HAM-lijst importeren"
window "HAM-lijst importeren"                               # the preview
preview=$win
focus "$preview"
import -window "$preview" "$work/preview.png" 2>/dev/null
keys Tab Return                                             # from the list to "Importeren"
# The message "3 stations toegevoegd, 0 bijgewerkt." bears the same title,
# over the preview, which closes when it is confirmed.
message=""
for _ in $(seq 200); do
    message=$(xdotool search --onlyvisible --name "^HAM-lijst importeren\$" 2>/dev/null | grep -vx "$preview" | head -n 1)
    [ -n "$message" ] && break
    sleep 0.05
done
[ -n "$message" ] || fail "no message after \"Importeren\""
focus "$message"
keys Return
gone "$message" "HAM-lijst importeren"
gone "$preview" "HAM-lijst importeren"

check "stations added" "$(sql "SELECT count(*) FROM qrz")" "$((before + 3))"
check "the members as the window would store them" \
    "$(sql "SELECT call, naam, postcode, qth, grid, land FROM qrz WHERE call LIKE '%MEM' ORDER BY call")" \
    "DL1MEM|JÜRGEN|40210|DÜSSELDORF||DUITSLAND
ON4MEM|PIET|2000|GENT||BELGIE
PA1MEM|ANNA|1234 AB|ZWOLLE|JO32cd|Nederland"
check "the line without a callsign" "$(sql "SELECT count(*) FROM qrz WHERE call = 'XYZ'")" 0
exit 0
