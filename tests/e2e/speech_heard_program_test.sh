#!/usr/bin/env bash
# Every check-in of a series heard whole and in order, by ear as it were: the
# program as installed, with the mark "Spraak " ticked, speaks to a PulseAudio
# server of this test's own whose only sink is a null sink; parec records
# that sink's monitor while ten stations are checked in at full typing speed.
# The recording is then matched, text by text, against espeak-ng's own
# rendering of what should have been said (speech_heard): the controller's
# own call, then the ten calls in their order, each whole, in whichever way
# the announcer chose (whole, or shorter while they piled up). Reports when
# the last one ended, counted from the moment the last Enter was typed.
# Usage: speech_heard_program_test.sh NETVOERDER WHOLENET_FOLDER SPEECH_HEARD
# Exits 77 (skipped) when the tools for a virtual display or PulseAudio are missing.
set -u

program=$1
prepare_folder=$2
speech_heard=$3

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3 pulseaudio parec pactl python3

own_display 1600x1200 "$@"

make_work_folder speechheard

pid=""
wm=""
pa=""
recorder=""
failed=0
stop_sound() {
    local p
    for p in "$recorder" "$pa"; do
        if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then
            kill "$p" 2>/dev/null
            wait "$p" 2>/dev/null
        fi
    done
    recorder=""
    pa=""
}
trap 'stop_sound; end_run' EXIT
logs="$work/*.log"
sql() { sqlite3 -batch -noheader "$db" "$1"; }
now() { date +%s.%N; }

# --- a sound server of this run's own: one null sink, recorded --------------------
rate=22050   # espeak-ng's own rate: nothing is resampled on the way
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes --log-target=stderr \
    -L "module-native-protocol-unix auth-anonymous=1" \
    -L "module-null-sink sink_name=netvoerder_heard rate=$rate channels=1" >"$work/pulseaudio.log" 2>&1 &
pa=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || fail "the test's own PulseAudio server did not start"
pactl set-default-sink netvoerder_heard || fail "the null sink is missing"
parec -d netvoerder_heard.monitor --rate=$rate --channels=1 --format=s16le >"$work/heard.raw" 2>"$work/parec.log" &
recorder=$!
recording_began=$(now)

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
printf '1\r\n' >"$folder/stem"
# Every station came before, so none is welcomed as new: each is said as a
# regular check-in.
sql "INSERT INTO ronde (rondecall, datum, call1, call2, call3, call4, call5, call6, call7, call8, call9, call10, call11)
     VALUES ('QQ0NET', 'maandag 20 januari 2025', 'QQ0NET', 'QQ1AAA', 'QQ2BBB', 'QQ3CCC', 'QQ4DDD', 'QQ5EEE',
             'QQ6FFF', 'QQ7GGG', 'QQ8HHH', 'QQ2XYZ', 'QQ1MAK')"
printf '45\r\n' >"$folder/rondetijd"
start_window_manager

# --- a net: the controller, then ten stations at full speed -----------------------
"$program" --map "$folder" >"$work/run.log" 2>&1 &
pid=$!
in_window "Selecteer wat je wil gaan doen" Return
begin_round
sleep 4   # the controller's own call is said meanwhile
series qq1aaa qq2bbb qq3ccc qq4ddd qq5eee qq6fff qq7ggg qq8hhh qq2xyz qq1mak Escape
last_enter=$(now)
sleep 16
shows() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
shows "Spraak" && fail "the program said it cannot speak although a sound server is there"
check "check-ins stored" \
    "$(sql "SELECT call2||' '||call3||' '||call4||' '||call5||' '||call6||' '||call7||' '||call8||' '||call9||' '||call10||' '||call11 FROM ronde ORDER BY id DESC LIMIT 1")" \
    "QQ1AAA QQ2BBB QQ3CCC QQ4DDD QQ5EEE QQ6FFF QQ7GGG QQ8HHH QQ2XYZ QQ1MAK"
window "VUD ozedevividuv"
focus "$win"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 3" Return
wait_for_exit 0
stop_sound

# --- what was heard ------------------------------------------------------------------
[ -s "$work/heard.raw" ] || fail "nothing was recorded from the null sink"
"$speech_heard" "$work/heard.raw" "$rate" \
    "?checkin QQ0NET KEES" \
    "checkin QQ1AAA JAN" "checkin QQ2BBB PIET" "checkin QQ3CCC ANNA" "checkin QQ4DDD HENK" \
    "checkin QQ5EEE GERDA" "checkin QQ6FFF WIM" "checkin QQ7GGG SASKIA" "checkin QQ8HHH RUUD" \
    "checkin QQ2XYZ LIES" "checkin QQ1MAK MAKER" >"$work/heard.txt" 2>&1
heard_status=$?
cat "$work/heard.txt"
[ "$heard_status" -eq 0 ] || fail "not every check-in was heard whole and in order"
ended=$(tail -n 1 "$work/heard.txt" | sed -n 's/.* to \([0-9.]*\) s .*/\1/p')

# The matching knows a cut-off text: the same recording with the end of the
# fifth call silenced is refused.
line=$(grep '^heard' "$work/heard.txt" | sed -n 6p)
from=$(echo "$line" | sed -n 's/.* from \([0-9.]*\) s to .*/\1/p')
to=$(echo "$line" | sed -n 's/.* to \([0-9.]*\) s .*/\1/p')
python3 - "$work/heard.raw" "$work/cut.raw" "$from" "$to" "$rate" <<'CUT'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
begin, end, rate = float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
cut_from = int((begin + 0.6 * (end - begin)) * rate) * 2
data[cut_from:int(end * rate) * 2] = bytes(int(end * rate) * 2 - cut_from)
open(sys.argv[2], 'wb').write(data)
CUT
"$speech_heard" "$work/cut.raw" "$rate" \
    "?checkin QQ0NET KEES" \
    "checkin QQ1AAA JAN" "checkin QQ2BBB PIET" "checkin QQ3CCC ANNA" "checkin QQ4DDD HENK" \
    "checkin QQ5EEE GERDA" >"$work/cut.txt" 2>&1 \
    && fail "a call whose end was silenced in the recording still counted as heard whole"
grep -q "^NOT HEARD WHOLE.*QQ5EEE" "$work/cut.txt" || { cat "$work/cut.txt"; fail "the silenced call was not the one refused"; }

awk -v e="$ended" -v b="$recording_began" -v l="$last_enter" \
    'BEGIN {printf "The tenth call ended %.1f s after its Enter was typed (recorded from %.1f s before the series)\n", e - (l - b), l - b}'
echo "PASS: ten check-ins typed at full speed were each heard whole, in order"
