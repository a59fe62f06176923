#!/usr/bin/env bash
# Makes the user guide's screenshots again: builds the program and its demo
# tools, writes a demo program folder (fictional stations and rounds), runs
# the program on it under Xvfb with a fixed date (faketime), checks a few
# stations in with xdotool and saves the windows as PNG files: once on a
# 1366×768 screen (a laptop, the guide's pictures) and once on 1920×1080 (the
# README's picture).
#
#   bash scripts/screenshots.sh [--scale FACTOR] [--out DIR] [--build DIR]
#
# --scale 2 shows the program as on a 200 % screen (default 1); --out is
# where the pictures go (default docs/screenshots, one folder per screen
# size); --build uses a build folder that already holds the program and the
# demo tools instead of building them (as the tests do).
set -euo pipefail
cd "$(dirname "$0")/.."

scale=1
out=docs/screenshots
build=
screen=
# The evening the pictures show: a Tuesday, one week after the demo's last round.
fixed_date="2025-01-28 20:05:00"
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;   # internal: the size of this run's screen
    *) echo "Unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -z "$screen" ]; then
  if [ -z "$build" ]; then
    bash scripts/install-deps.sh --tests
    build=build
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j"$(nproc)" --target netvoerder netvoerder_demo netvoerder_grab
  fi
  for size in 1366x768 1920x1080; do
    xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96 -nolisten tcp -noreset" \
      bash "$0" --scale "$scale" --out "$out/$size" --build "$build" --screen "$size"
  done
  exit 0
fi

mkdir -p "$out"
work=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Twips (1440 an inch) to screen pixels at this scale.
px() { awk -v t="$1" -v s="$scale" 'BEGIN { printf "%d", t / 15 * s + 0.5 }'; }
# The main window's menu bar, measured at 100 %.
menu_bar=$(px $((19 * 15)))

mapfile -t live_calls < <("$build/tests/demo/netvoerder_demo" "$work/demo")

export QT_SCALE_FACTOR=$scale LANG=nl_NL.UTF-8 LC_ALL= HOME="$work/home"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM
# Only the wall clock is fixed; the timers keep the real monotonic clock.
FAKETIME="@$fixed_date" DONT_FAKE_MONOTONIC=1 \
  faketime -f "@$fixed_date" "$build/netvoerder" --map "$work/demo" >"$work/program.log" 2>&1 &
program_pid=$!

# Waits for a visible window whose whole title matches the pattern $1 and that is not $2.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1 || true)
    if [ -n "$id" ] && [ "$id" != "${2:-}" ]; then
      echo "$id"
      return
    fi
    sleep 0.1
  done
  echo "No window \"$1\" appeared" >&2
  exit 1
}
# Waits until no visible window has the whole title $1.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
}
# click WINDOW X Y [TIMES]
click() { xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1; }
# A click in the middle of a control of the main window, given in twips.
click_main() { click "$main" "$(px $(($1 + $3 / 2)))" $((menu_bar + $(px $(($2 + $4 / 2))))) "${5:-1}"; }
grab() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  # The grabber counts in screen pixels, unscaled.
  env -u QT_SCALE_FACTOR "$build/tests/demo/netvoerder_grab" "$2" "$X" "$Y" "$WIDTH" "$HEIGHT"
  echo "$2"
}

main=$(window "VUD ozedevividuv")

# The start choice: "Nieuwe Ronde" is its left button.
choice=$(window "Selecteer wat je wil gaan doen")
eval "$(xdotool getwindowgeometry --shell "$choice")"
click "$choice" $((WIDTH / 4)) $((HEIGHT * 3 / 4))

# The welcome dialog: the controller's call is in the directory, so the
# round begins as soon as the call box is left.
welcome=$(window "Welkom Netvoerder")
xdotool windowfocus --sync "$welcome"
xdotool type --delay 40 PA9MAR
xdotool key Return

# Each station checks in through the add window, which opens again after each.
previous=
for call in "${live_calls[@]}"; do
  add=$(window "Deelnemer Toevoegen" "$previous")
  xdotool windowfocus --sync "$add"
  xdotool type --delay 40 "$call"
  xdotool key Return
  previous=$add
done
add=$(window "Deelnemer Toevoegen" "$previous")
xdotool windowfocus --sync "$add"
xdotool key Escape
gone "Deelnemer Toevoegen"

# Turns: rows are 360 twips apart, the first row's top at 1680 in the window.
row_top() { echo $((1680 + 360 * $1)); }
beurt() { click_main 15040 "$(row_top "$1")" 1300 375; }
for row in 0 1 2 2 3 4 2 1 6 4; do beurt "$row"; done
# The station on row 6 only listens.
click_main 17220 $(($(row_top 6) + 40)) 1280 300
xdotool mousemove --window "$main" 0 0
sleep 2
grab "$main" "$out/round-sheet.png"

# The notes: the button "Notities" beside "Deelnemer Toevoegen".
click_main 3130 60 1350 1100
notes=$(window "Notities")
sleep 1
grab "$notes" "$out/notes.png"
xdotool windowfocus --sync "$notes"
xdotool key Escape
gone "Notities"

# "Opties", then "Geschiedenis" and its "Statistieken" by their underlined
# letters, wherever other items of the menu come and go.
xdotool windowfocus --sync "$main"
click "$main" "$(px 450)" "$((menu_bar / 2))"
sleep 0.5
xdotool key g
sleep 0.3
xdotool key s
statistics=$(window "Statistieken")
sleep 2
grab "$statistics" "$out/statistics.png"
xdotool windowfocus --sync "$statistics"
xdotool key Escape
gone "Statistieken"

# A double click on a name opens the station directory on that station.
click_main 2480 "$(row_top 5)" 2820 375 2
directory=$(window "HAM Lijst .*")
sleep 1
grab "$directory" "$out/directory.png"
