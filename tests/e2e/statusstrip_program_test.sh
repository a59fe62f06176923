#!/usr/bin/env bash
# The net's status on a laptop, with the program as installed on a virtual X
# display of the given size, openbox, and a desktop panel taking the bottom
# of the screen (openbox margins):
#   1. after a series of 27 check-ins the newest check-in and the timer line
#      are on the screen together;
#   2. the add window, opened again, covers none of the newest rows;
#   3. with the database locked by another program while the sheet is
#      scrolled to its bottom, the save notice shows;
#   4. a click on the bar in the strip pauses the count ("Tijd gepauzeerd").
# 1 to 3 read back from a picture of the screen with tesseract (Dutch).
# Usage: statusstrip_program_test.sh NETVOERDER WHOLENET_FOLDER WIDTHxHEIGHT [SCALE]
# With NETVOERDER_GRAB_DIR set, the pictures are left there.
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
size=$3
scale=${4:-1}

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool xwininfo openbox sqlite3 tesseract import convert
tesseract --list-langs 2>/dev/null | grep -qx nld || skip "tesseract has no Dutch (tesseract-ocr-nld)"

own_display ${size} "$@"

make_work_folder statusstrip
export QT_SCALE_FACTOR="$scale"

pid=""
wm=""
locker=""
failed=0
logs="$work/run.log"

trap 'end_run "$locker"' EXIT

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
typed() { xdotool type --delay 30 "$1"; }

# The screen as a person sees it, read back as text: enlarged twice, for
# the small print of a laptop screen.
screen_text() {   # screen_text NAME
    import -window root "$work/$1.png" 2>/dev/null || fail "no picture of the screen"
    [ -n "${NETVOERDER_GRAB_DIR:-}" ] && cp "$work/$1.png" "$NETVOERDER_GRAB_DIR/statusstrip-$size-$scale-$1.png"
    convert "$work/$1.png" -resize 200% "$work/$1-large.png"
    tesseract "$work/$1-large.png" - -l nld 2>/dev/null | tee "$work/$1.txt"
}

# Whether the screen's text holds this (letters O and digit 0 alike, as the
# reader may mix them up).
shows() {   # shows TEXT FILE
    tr 'O' '0' <"$2" | grep -qF "$(tr 'O' '0' <<<"$1")"
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
printf '45\r\n' >"$folder/rondetijd"

# A panel of 40 pixels at the bottom of the screen, as a desktop's task bar.
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
start_window_manager "$work/rc.xml"

"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
window "Selecteer wat je wil gaan doen"
focus "$win"
keys Return                                                 # "Nieuwe Ronde"
gone "$win" "Selecteer wat je wil gaan doen"
window "Welkom Netvoerder"
focus "$win"
typed qq0net
keys Return

# --- 1. a series of 27 check-ins -----------------------------------------------------

calls=()
for n in $(seq 11 37); do calls+=("PE${n}XK"); done
series "${calls[@]}" Escape
for _ in $(seq 200); do
    [ "$(sql 'SELECT call28 FROM ronde ORDER BY id DESC LIMIT 1' 2>/dev/null)" = PE37XK ] && break
    sleep 0.1
done
check "the 27th check-in, in slot 28" "$(sql 'SELECT call28 FROM ronde ORDER BY id DESC LIMIT 1')" PE37XK
sleep 1
xdotool search --onlyvisible --name '^Deelnemer Toevoegen$' >/dev/null 2>&1 && fail "the add window came back after Escape"
window "VUD ozedevividuv"
main=$win

screen_text series >/dev/null
shows PE37XK "$work/series.txt" || fail "the newest check-in PE37XK is not on the screen"
shows PE36XK "$work/series.txt" || fail "the check-in before it, PE36XK, is not on the screen"
shows "gestart om" "$work/series.txt" || fail "the timer line is not on the screen with the newest check-in"

# --- 2. the save notice with the sheet at its bottom --------------------------------

focus "$main"
keys Return                                                 # the add button still has the keyboard
window "Deelnemer Toevoegen"
focus "$win"
# The add window stands clear of the newest rows.
sleep 0.3
screen_text adding >/dev/null
shows PE37XK "$work/adding.txt" || fail "the add window covers the newest check-in PE37XK"
shows PE36XK "$work/adding.txt" || fail "the add window covers the check-in PE36XK"
# Another program holds the database for a while.
(printf 'BEGIN EXCLUSIVE;\nSELECT 1;\n.shell sleep 20\nCOMMIT;\n' | sqlite3 "$db" >/dev/null) &
locker=$!
sleep 0.5
focus "$win"
typed pe38xk
keys Return Escape
window "VUD ozedevividuv"
focus "$main"
# The wheel over the sheet, down to its end.
xdotool mousemove --window "$main" 700 250 click --repeat 30 --delay 20 5
sleep 2.5                                                   # a write tried and failed
screen_text locked >/dev/null
shows "Ronde nog niet opgeslagen" "$work/locked.txt" || fail "the save notice is not on the screen while the database is locked"
shows PE38XK "$work/locked.txt" || fail "the sheet is not at its bottom rows (PE38XK)"
shows "gestart om" "$work/locked.txt" || fail "the timer line is not on the screen at the sheet's bottom"
wait "$locker"
locker=""
for _ in $(seq 50); do
    [ "$(sql 'SELECT call29 FROM ronde ORDER BY id DESC LIMIT 1')" = PE38XK ] && break
    sleep 0.2
done
check "the check-in written once the database is free" "$(sql 'SELECT call29 FROM ronde ORDER BY id DESC LIMIT 1')" PE38XK

# The bar in the strip still pauses the count: a click near the window's
# bottom edge, where the strip ends with the bar.
info=$(xwininfo -id "$main")
top=$(sed -n 's/^ *Absolute upper-left Y: *\([0-9]*\).*/\1/p' <<<"$info")
left=$(sed -n 's/^ *Absolute upper-left X: *\([0-9]*\).*/\1/p' <<<"$info")
height=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
focus "$main"
xdotool mousemove $(( left + 700 )) $(( top + height - 9 )) click 1
window "Netvoerder"
keys Return
gone "$win" "Netvoerder"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
echo "PASS"
