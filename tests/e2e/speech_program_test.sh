#!/usr/bin/env bash
# Speech through the program as installed, with the mark "Spraak " ticked in
# the "stem" file, on a virtual X display with a window manager:
#   1. a sound device that swallows the sound (ALSA's null device): a net is
#      begun and stations check in at full typing speed while each call is
#      spoken; nothing stalls, no speech message shows, every check-in is
#      stored. Between events the running round (clock, progress bar) costs
#      under 1 % of a core; its CPU is reported beside a Qt window with just a
#      clock and a progress bar, measured over the same seconds.
#   2. no sound device at all: the net runs as before and one message box
#      "Spraak" says why the program cannot speak, once.
# Usage: speech_program_test.sh NETVOERDER WHOLENET_FOLDER CLOCKANCHOR
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2
anchor_program=$3

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3 getconf

own_display 1600x1200 "$@"

make_work_folder speech
# No sound server: the sound goes to ALSA, set up per run below.
export PULSE_SERVER=unix:/nonexistent/netvoerder-speech-test

pid=""
anchor=""
wm=""
failed=0
trap 'end_run "$anchor"' EXIT
logs="$work/run*.log"

shows() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sql() { sqlite3 -batch -noheader "$db" "$1"; }

begin_net() {   # begin_net LOGNAME: new round, controller QQ0NET, two check-ins
    "$program" --map "$folder" >"$work/$1.log" 2>&1 &
    pid=$!
    in_window "Selecteer wat je wil gaan doen" Return
    begin_round
    series qq1aaa qq2bbb qq3ccc Escape
}

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
printf '1\r\n' >"$folder/stem"
printf '45\r\n' >"$folder/rondetijd"
start_window_manager

# --- 1. speaking to a sound device that swallows the sound ------------------------

printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/null-sound.conf"
export ALSA_CONFIG_PATH="$work/null-sound.conf"
begin_net run1
sleep 1
shows "Deelnemer Toevoegen" && fail "the add window came back after Escape"
check "check-ins stored while spoken" \
    "$(sql "SELECT call1||' '||call2||' '||call3||' '||call4 FROM ronde ORDER BY id DESC LIMIT 1")" \
    "QQ0NET QQ1AAA QQ2BBB QQ3CCC"

# Between events: the last call has been said; the round timer and the clock run.
"$anchor_program" >"$work/anchor.log" 2>&1 &
anchor=$!
window "clock anchor"
sleep 5
shows "Spraak" && fail "a speech message showed although a sound device is there"
hz=$(getconf CLK_TCK)
seconds=20
program_before=$(cpu_ticks "$pid")
anchor_before=$(cpu_ticks "$anchor")
sleep "$seconds"
program_used=$(( $(cpu_ticks "$pid") - program_before ))
anchor_used=$(( $(cpu_ticks "$anchor") - anchor_before ))
kill "$anchor"; wait "$anchor" 2>/dev/null; anchor=""
program_percent=$(awk -v t="$program_used" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')
anchor_percent=$(awk -v t="$anchor_used" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')
ratio=$(awk -v p="$program_used" -v a="$anchor_used" 'BEGIN {if (a > 0) printf "%.1f", p / a; else print "n/a"}')
echo "CPU between events over ${seconds} s: running round ${program_percent} % of a core," \
     "Qt clock + progress bar ${anchor_percent} % (ratio ${ratio})"
awk -v p="$program_percent" 'BEGIN {exit !(p < 1.0)}' \
    || fail "the running round used ${program_percent} % of a core between events (limit 1 %)"

window "VUD ozedevividuv"
focus "$win"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 2" Return
wait_for_exit 0

# --- 2. no sound device: told once, the net runs as before -------------------------

: >"$work/no-sound.conf"
export ALSA_CONFIG_PATH="$work/no-sound.conf"
begin_net run2
in_window "Spraak" Return        # after the series, never in the middle of it
check "check-ins stored without sound" \
    "$(sql "SELECT call2||' '||call3||' '||call4 FROM ronde ORDER BY id DESC LIMIT 1")" "QQ1AAA QQ2BBB QQ3CCC"
window "VUD ozedevividuv"
main=$win
focus "$main"
xdotool mousemove --window "$main" 100 50 click 1      # "Deelnemer Toevoegen": one more station
series qq4ddd Escape
sleep 2
shows "Spraak" && fail "the reason why the program cannot speak was told twice"
focus "$main"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 3" Return
wait_for_exit 0
check "late check-in stored" "$(sql "SELECT call5 FROM ronde ORDER BY id DESC LIMIT 1")" "QQ4DDD"

echo "PASS: a net with speech runs without stalling; without a sound device it is told once"
