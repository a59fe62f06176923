#!/usr/bin/env bash
# The program as installed, read as a screen reader reads it: on a virtual X
# display with openbox and a session bus, with the toolkit's accessibility
# bridge on, the sheet's boxes are said by column and row and its buttons
# and marks by row, each name once; the frame's name "Deelnemers" no longer
# stands for every box; the progress bar is said by what it shows.
# Usage: accessibility_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

for tool in xvfb-run xauth xdotool openbox dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh --tests installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (python3-pyatspi)"

if [ -z "${NETVOERDER_ATSPI_DISPLAY:-}" ]; then
    export NETVOERDER_ATSPI_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96 -nolisten tcp -noreset" dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d /tmp/netvoerder-atspi.XXXXXX) || exit 1
folder="$work/map"
mkdir -p "$folder" "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

pid=""
wm=""
failed=0
logs="$work/run.log"

trap end_run EXIT

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
start_window_manager
"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
window "VUD ozedevividuv"

# How often each name is said: a box of the sheet once; a label's text twice,
# by the label and by the box or bar it names.
said=("1|Call, rij 3" "1|Naam, rij 3" "1|QTH, rij 3" "1|Onderwerp, rij 3" "1|Afstand, rij 3" "1|Beurt, rij 3"
      "1|Weg, rij 3" "1|Luisteren, rij 3" "1|Call, rij 30" "1|Beurt, rij 30" "1|Deelnemers"
      "2|Voortgang geplande tijd" "2|Zender Call")
timeout 90 /usr/bin/python3 "$(dirname "$0")/atspi_names.py" "${said[@]#*|}" >"$work/names.txt" 2>"$work/atspi.log" \
    || fail "the accessibility bus could not be read: $(cat "$work/names.txt")"
for pair in "${said[@]}"; do
    name=${pair#*|}
    check "how often \"$name\" is said" "$(awk -F'\t' -v n="$name" '$2 == n { print $1 }' "$work/names.txt")" "${pair%%|*}"
done
echo "PASS"
