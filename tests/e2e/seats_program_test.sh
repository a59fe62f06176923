#!/usr/bin/env bash
# Three club seats on one club database, as three operators use them: three
# copies of the program as installed, run by three users of this computer (each with
# a home of its own and its password only in ~/.pgpass), each on a virtual X
# display of its own with a window manager (openbox), driven by xdotool. A
# seat's sheet is read back from its screen (tesseract), the round from the
# server.
#   1. seat B views the stored rounds before the net; seat A begins one:
#      within 2 s B's line offers it, Ctrl+End follows it, and every check-in
#      of a burst typed on A shows on B's sheet;
#   2. keys in B's call boxes (and Ctrl+D) and clicks on "Beurt", "Weg" and
#      "Luisteren" of filled rows change nothing on B's sheet or on the
#      server, and ask nothing;
#   3. C, started during the net, follows it at once; A is killed: B and C
#      both ask "Ronde overnemen" (the wait for a silent seat is real), B's Ja
#      comes first and takes the round over, C's Ja is told who took it and
#      C follows B; B checks further stations in: every call and its
#      check-in time is on the server, and on C's sheet;
#   4. A started again follows B's round; the same keys and clicks on A
#      change nothing.
# Usage: seats_program_test.sh NETVOERDER WHOLENET_FOLDER SERVER_ADDRESS_FILE
# Makes the three users (and removes them), so it runs as root; exits 77
# (skipped) otherwise or when a tool is missing.
set -u

program=$(readlink -f "$1")
prepare_folder=$(readlink -f "$2")
address_file=$3

. "$(dirname "$0")/xdriver.sh"

need_tools Xvfb xauth xdotool openbox psql tesseract import convert compare useradd userdel runuser pgrep od
tesseract --list-langs 2>/dev/null | grep -qx nld || skip "tesseract has no Dutch (tesseract-ocr-nld)"
[ "$(id -u)" -eq 0 ] || skip "the two users of the seats can only be made by root"
server=$(cat "$address_file") || { echo "FAIL: no test server address in $address_file"; exit 1; }
socket=${server#*host=}

work=$(mktemp -d /tmp/netvoerder-seats.XXXXXX) || exit 1
chmod 711 "$work"                                           # the seats' users reach their own folders in it
export HOME="$work/home-root" LC_ALL=C.UTF-8 PGOPTIONS="--client-min-messages=warning"
mkdir -p "$HOME"
failed=0

# The seats' users may not reach the build folder (a checkout under a private
# folder): they run a copy of the program from the run's own folder.
install -m 755 "$program" "$work/netvoerder" || { echo "FAIL: the program could not be copied for the seats"; exit 1; }
seat_program="$work/netvoerder"
logs="$work/*.log"
declare -A user role display xvfb wm main seatpid

# --- the users, the club database and the displays ------------------------------

# Users of earlier runs that were stopped before their end go first.
for old in $(getent passwd | cut -d: -f1 | grep -E '^nvzetel[ab][0-9]+$'); do
    kill -0 "${old:8}" 2>/dev/null || userdel "$old" 2>/dev/null
done

stop_seat() {   # stop_seat LETTER
    local p=${seatpid[$1]:-}
    [ -n "$p" ] && kill -9 "$p" 2>/dev/null
    seatpid[$1]=""
}

# Whatever still runs as the seat's user (it runs nothing but this test's).
end_user() {   # end_user LETTER
    local p
    [ -n "${user[$1]:-}" ] || return 0
    for p in $(pgrep -u "${user[$1]}"); do kill -9 "$p" 2>/dev/null; done
    userdel "${user[$1]}" 2>/dev/null
}

cleanup() {
    local seat p
    for seat in a b c; do
        if [ "$failed" -ne 0 ] && [ -n "${display[$seat]:-}" ]; then
            DISPLAY=":${display[$seat]}" XAUTHORITY="$work/xauth-$seat" timeout 20 import -window root "$work/screen-$seat.png" 2>/dev/null \
                && echo "Seat $seat's screen at the end: $work/screen-$seat.png"
        fi
        stop_seat "$seat"
        for p in "${wm[$seat]:-}" "${xvfb[$seat]:-}"; do
            [ -n "$p" ] && kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
        done
        end_user "$seat"
    done
    admin "DROP DATABASE IF EXISTS nv_seats_program WITH (FORCE)" >/dev/null 2>&1
    admin "DROP ROLE IF EXISTS nv_zetel_a" >/dev/null 2>&1
    admin "DROP ROLE IF EXISTS nv_zetel_b" >/dev/null 2>&1
    admin "DROP ROLE IF EXISTS nv_zetel_c" >/dev/null 2>&1
    if [ "$failed" -eq 0 ]; then rm -rf "$work"; else echo "The folder of the run is kept in $work"; fi
}
trap cleanup EXIT

admin() { psql -X -q -t -A -F '|' -h "$socket" -U netvoerder -d "${2:-postgres}" -c "$1"; }
pg() { admin "$1" nv_seats_program; }

admin "DROP DATABASE IF EXISTS nv_seats_program WITH (FORCE)" || fail "the test server is not reachable"
admin "DO \$\$ BEGIN CREATE ROLE nv_wachtwoorden NOLOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END \$\$" \
    || fail "the password group could not be made"
admin "CREATE DATABASE nv_seats_program" || fail "the club database could not be made"
mkdir -p "$work/club"
"$prepare_folder" "$work/club" >/dev/null || fail "the program folder could not be prepared"
"$program" --map "$work/club" --naar-club "postgresql://netvoerder@/nv_seats_program?host=$socket" >"$work/naar-club.log" 2>&1 \
    || fail "--naar-club: $(cat "$work/naar-club.log")"
pg "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO nv_wachtwoorden;
    GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO nv_wachtwoorden" \
    || fail "the rights of the seats could not be given"

# A user of this computer with a program folder on the club database, its
# password in ~/.pgpass only; a database user of its own that must give it.
make_seat() {   # make_seat LETTER
    local seat=$1 home="$work/home-$1" folder="$work/map-$1" password
    password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
    user[$seat]="nvzetel$seat$$"
    role[$seat]="nv_zetel_$seat"
    useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin --user-group "${user[$seat]}" \
        || fail "the user ${user[$seat]} could not be made"
    admin "DROP ROLE IF EXISTS ${role[$seat]}" && admin "CREATE ROLE ${role[$seat]} LOGIN PASSWORD '$password' IN ROLE nv_wachtwoorden" \
        || fail "the database user ${role[$seat]} could not be made"
    mkdir -p "$home/run" "$folder"
    "$prepare_folder" "$folder" >/dev/null || fail "the program folder of seat $seat could not be prepared"
    echo "postgresql://${role[$seat]}@/nv_seats_program?host=$socket" >"$folder/database"
    printf '45\r\n' >"$folder/rondetijd"
    printf '*:*:nv_seats_program:%s:%s\n' "${role[$seat]}" "$password" >"$home/.pgpass"
    chmod 600 "$home/.pgpass"
    chmod 700 "$home/run"
    chown -R "${user[$seat]}:" "$home" "$folder"
}

# A virtual display of its own at the first free number, with a key only
# its seat's user and this script hold, and openbox on it.
start_display() {   # start_display LETTER
    local seat=$1 n auth="$work/xauth-$1"
    for n in $(seq 140 399); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        rm -f "$auth"
        xauth -q -f "$auth" add ":$n" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
        Xvfb ":$n" -screen 0 1600x1200x24 -dpi 96 -nolisten tcp -noreset -auth "$auth" >"$work/xvfb-$seat.log" 2>&1 &
        xvfb[$seat]=$!
        for _ in $(seq 100); do
            if DISPLAY=":$n" XAUTHORITY="$auth" xdotool getdisplaygeometry >/dev/null 2>&1; then
                display[$seat]=$n
                install -o "${user[$seat]}" -m 600 "$auth" "$work/home-$seat/.Xauthority"
                on_seat "$seat"
                openbox --sm-disable >"$work/openbox-$seat.log" 2>&1 &
                wm[$seat]=$!
                for _ in $(seq 100); do
                    xdotool get_num_desktops >/dev/null 2>&1 && return 0
                    sleep 0.05
                done
                fail "openbox did not start on seat $seat's display"
            fi
            kill -0 "${xvfb[$seat]}" 2>/dev/null || break   # the number was taken meanwhile
            sleep 0.05
        done
        kill "${xvfb[$seat]}" 2>/dev/null
        wait "${xvfb[$seat]}" 2>/dev/null
        xvfb[$seat]=""
    done
    fail "no free X display for seat $seat"
}

# The X helpers work on this seat's display from now on.
on_seat() {   # on_seat LETTER
    export DISPLAY=":${display[$1]}" XAUTHORITY="$work/xauth-$1"
    seat_now=$1
    win=${main[$1]:-}
}

# The program as the seat's user, on its display, in a login environment
# of its own; its process id goes to seatpid.
start_seat() {   # start_seat LETTER LOGNAME
    local seat=$1 home="$work/home-$1"
    rm -f "$home/pid"
    runuser -u "${user[$seat]}" -- sh -c 'echo $$ >"$HOME/pid"; exec "$@"' seat \
        env -i HOME="$home" USER="${user[$seat]}" LOGNAME="${user[$seat]}" PATH=/usr/bin:/bin \
        DISPLAY=":${display[$seat]}" XAUTHORITY="$home/.Xauthority" XDG_RUNTIME_DIR="$home/run" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$home/run/no-bus" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$seat_program" --map "$work/map-$seat" >"$work/$2.log" 2>&1 &
    for _ in $(seq 100); do
        [ -s "$home/pid" ] && break
        sleep 0.05
    done
    seatpid[$seat]=$(cat "$home/pid" 2>/dev/null)
    [ -n "${seatpid[$seat]}" ] || fail "seat $seat's program did not start"
    on_seat "$seat"
}

main_window() {   # main_window LETTER
    on_seat "$1"
    window "VUD ozedevividuv"
    main[$1]=$win
}

# --- reading a seat's screen ---------------------------------------------------

# The y of row ROW (1 to 30) of the sheet, in the main window; the x of the
# columns.
row_y() { echo $((143 + 24 * ($1 - 1))); }
CALL_X=100 TURN_X=1046 AWAY_X=1102 LISTEN_X=1155

# The main window of the seat worked on (a picture of a window that is
# not on the screen, such as a closed add window, never comes).
main_now() { echo "${main[$seat_now]}"; }

# A part of the seat's main window, enlarged, read back as text.
read_screen() {   # read_screen NAME X Y WIDTH HEIGHT [TESSERACT_OPTIONS...]
    local name=$1 geometry="${4}x${5}+${2}+${3}"
    shift 5
    timeout 20 import -window "$(main_now)" -crop "$geometry" +repage "$work/$name.png" 2>/dev/null || fail "no picture of the window"
    convert "$work/$name.png" -resize 300% -colorspace gray -threshold 50% "$work/$name-large.png"
    tesseract "$work/$name-large.png" - "$@" 2>/dev/null
}

# The calls on the sheet shown, in slot order, separated by commas, as far
# as a reader tells them apart: the letters O and Q and the digit 0 alike,
# the letters I, S, Z, B and G as the digits 1, 5, 2, 8 and 6, and a run of
# one sign as one (the pictures of the two seats' sheets are compared
# exactly besides).
as_read() { tr 'OQISZBG' '0015286' <<<"$1" | tr -s 'A-Z0-9'; }
sheet_calls() {   # sheet_calls NAME
    as_read "$(read_screen "$1" 37 133 128 722 -l eng --psm 6 -c tessedit_char_whitelist=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \
        | tr -d ' \r' | grep -v '^$' | paste -sd ',')"
}

# The call, name and QTH columns of both seats' sheets, as pictures: the
# same rows show alike to the pixel.
same_sheets() {   # same_sheets WHAT
    local seat
    for seat in a b; do
        on_seat "$seat"
        xdotool mousemove --window "$win" 800 1000
        sleep 0.3
        timeout 20 import -window "$(main_now)" -crop 494x722+37+133 +repage "$work/rows-$seat.png" 2>/dev/null || fail "no picture of seat $seat"
    done
    compare -metric AE "$work/rows-a.png" "$work/rows-b.png" "$work/rows-difference.png" 2>"$work/rows.diff" \
        || fail "$1: the sheets of seat A and seat B differ in $(cat "$work/rows.diff") pixels (rows-difference.png)"
}

# The notice line over the sheet (following, offered net).
FOLLOW_LINE=620x20+155+99
follow_line() { read_screen "follow-$1" 155 99 620 20 -l nld --psm 7; }
# Waits until the notice line looks other than in the picture given, with a
# look at the screen cheap enough to take many times a second.
line_changes() {   # line_changes PICTURE TENTHS
    for _ in $(seq "$2"); do
        timeout 20 import -window "$(main_now)" -crop "$FOLLOW_LINE" +repage "$work/line-now.png" 2>/dev/null
        compare -metric AE "$1" "$work/line-now.png" null: 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Waits up to SECONDS for the seat's sheet to show these calls.
sheet_shows() {   # sheet_shows WHAT CALLS SECONDS
    local deadline=$((SECONDS + $3)) seen
    while :; do
        seen=$(sheet_calls sheet)
        [ "$seen" = "$(as_read "$2")" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && fail "$1: the sheet shows [$seen], expected [$(as_read "$2")]"
        sleep 0.3
    done
}

# The round on the server, whole, and its check-in times.
server_round() { pg "SELECT r::text FROM ronde r WHERE id = $round_id"; }
server_calls() {
    pg "SELECT concat_ws(',', $(for i in $(seq 30); do printf 'nullif(call%d, %s),' "$i" "''"; done | sed 's/,$//'))
        FROM ronde WHERE id = $round_id"
}
server_times() {
    pg "SELECT string_agg(slot || ':' || \"call\" || '@' || utc, ',' ORDER BY slot) FROM aanmelding WHERE ronde_id = $round_id"
}
# Waits up to five seconds for the round on the server to hold these calls.
server_holds() {   # server_holds WHAT CALLS
    for _ in $(seq 50); do
        [ "$(server_calls)" = "$2" ] && return 0
        sleep 0.1
    done
    check "$1" "$(server_calls)" "$2"
}
# Slots 1 to N of the round on the server, every field.
server_slots() {   # server_slots N
    local columns="" i field
    for i in $(seq "$1"); do
        for field in call naam qth on weg luis; do columns+="$field$i, "; done
    done
    pg "SELECT concat_ws('|', ${columns%, }) FROM ronde WHERE id = $round_id"
}
# The distances the seat's sheet shows, top down, blank rows left out.
sheet_distances() { read_screen distances 521 133 60 722 -l eng --psm 6 -c tessedit_char_whitelist=0123456789 | tr -d ' \r' | grep -v '^$' | paste -sd ','; }
# The titles of the seat's other windows on the screen (a question, the
# greeting picture shown at the start); the list of regulars not yet in,
# which stands beside the sheet of a net, is part of the main window's view.
visible_others() {
    local w name
    for w in $(xdotool search --onlyvisible --class '.' 2>/dev/null); do
        [ "$w" = "$(main_now)" ] && continue
        name=$(xdotool getwindowname "$w" 2>/dev/null)
        [ "$name" = "Nog niet aangemeld" ] || echo "[$name]"
    done
}
# Waits until the main window is the seat's only window on the screen.
alone() {   # alone WHAT
    for _ in $(seq 100); do
        [ -z "$(visible_others)" ] && return 0
        sleep 0.1
    done
    fail "$1: other windows stay open: $(visible_others | paste -sd ' ')"
}

# A seat started while a net runs: its greeting picture comes and goes and
# it follows the net at once, without a question.
follows_after_start() {   # follows_after_start LETTER LOGNAME WHAT
    start_seat "$1" "$2"
    main_window "$1"
    for _ in $(seq 100); do                                 # the greeting picture comes and goes
        [ -n "$(visible_others)" ] && break
        sleep 0.1
    done
    alone "$3"
    for _ in $(seq 50); do
        line=$(follow_line "$2")
        grep -q "Volgen (alleen lezen)" <<<"$line" && return 0
        sleep 0.2
    done
    fail "$3 does not follow the net: [$line]"
}

# Waits until the seat asks to take the silent seat's net over.
asks_to_take_over() {   # asks_to_take_over LETTER DEADLINE
    on_seat "$1"
    until xdotool search --onlyvisible --name "^Ronde overnemen\$" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$2" ] && fail "seat $1 did not ask to take the round over"
        sleep 0.2
    done
}

# Keys in the call boxes and clicks on the row controls of filled rows of
# the seat shown: nothing may change on its sheet or on the server, and no
# question may come.
try_to_change() {   # try_to_change LETTER CALLS
    local seat=$1 calls=$2 before_round before_times row
    on_seat "$seat"
    before_round=$(server_round)
    before_times=$(server_times)
    xdotool mousemove --window "$win" 800 1000
    sleep 0.3
    timeout 20 import -window "$(main_now)" -crop 180x260+1000+131 +repage "$work/marks-before-$seat.png"
    focus "$win"
    for row in 2 3 1; do
        xdotool mousemove --window "$win" "$CALL_X" "$(row_y $row)" click 1
        keys x Delete BackSpace End BackSpace Home Delete Down Return q
    done
    xdotool mousemove --window "$win" "$CALL_X" "$(row_y 4)" click 1
    keys BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace Up Return
    keys ctrl+d                                             # "Verwijder onderliggende ronde"
    for row in 1 2 3 4; do
        xdotool mousemove --window "$win" "$TURN_X" "$(row_y $row)" click 1 sleep 0.2 \
            mousemove --window "$win" "$AWAY_X" "$(row_y $row)" click 1 sleep 0.2 \
            mousemove --window "$win" "$LISTEN_X" "$(row_y $row)" click 1 sleep 0.2
    done
    xdotool mousemove --window "$win" 800 1000
    sleep 2                                                 # a change would be written within a second
    check "questions on seat $seat after the keys and clicks" "$(visible_others | paste -sd '|')" ""
    check "the round on the server after seat $seat's keys and clicks" "$(server_round)" "$before_round"
    check "the check-in times on the server after seat $seat's keys and clicks" "$(server_times)" "$before_times"
    sheet_shows "seat $seat's sheet after its keys and clicks" "$calls" 0
    timeout 20 import -window "$(main_now)" -crop 180x260+1000+131 +repage "$work/marks-after-$seat.png"
    compare -metric AE "$work/marks-before-$seat.png" "$work/marks-after-$seat.png" null: 2>"$work/marks-$seat.diff" \
        || fail "the turns and marks on seat $seat's sheet changed: $(cat "$work/marks-$seat.diff") pixels differ"
}

# --- the run ----------------------------------------------------------------------

for seat in a b c; do
    make_seat $seat
    start_display $seat
done
echo "Seats: ${user[a]} on :${display[a]}, ${user[b]} on :${display[b]}, ${user[c]} on :${display[c]}"

# 1. B views the stored rounds; A begins a net.
start_seat b seat-b
in_window "Selecteer wat je wil gaan doen" Tab Return       # "Oud bekijken"
main_window b
sleep 1                                                     # painted whole
timeout 20 import -window "$(main_now)" -crop "$FOLLOW_LINE" +repage "$work/line-before.png" 2>/dev/null
start_seat a seat-a
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde"
begin_round
began=$(date +%s.%N)
on_seat b
line_changes "$work/line-before.png" 100 || fail "seat B's notice line did not change within 10 s of the net's begin"
noticed=$(date +%s.%N)
line=$(follow_line offer)
grep -Eq "KEES voert nu ronde 2 .{1,3} volgen met Ctrl.End" <<<"$line" || fail "seat B offers no net: [$line]"
noticed_after=$(awk -v a="$began" -v b="$noticed" 'BEGIN { printf "%.1f", b - a }')
claimed_after=$(awk -v a="$began" -v b="$(pg "SELECT extract(epoch FROM begonnen) FROM zetel")" 'BEGIN { printf "%.1f", b - a }')
echo "Seat B offered the net ${noticed_after} s after \"Begin Ronde\" on seat A (read from its screen; seat A claimed the net on the server after ${claimed_after} s)"
awk -v t="$noticed_after" 'BEGIN { exit !(t < 2) }' || fail "seat B noticed the net only after ${noticed_after} s"

main_window a
round_id=$(pg "SELECT ronde_id FROM zetel")
check "seat of the net" "$(pg "SELECT plek FROM zetel")" "$(hostname)/${user[a]}"
on_seat b
focus "${main[b]}"
keys ctrl+End
sleep 1
line=$(follow_line following)
grep -q "Volgen (alleen lezen)" <<<"$line" || fail "seat B does not follow after Ctrl+End: [$line]"

on_seat a
series qq1aaa qq2bbb QQ9ZZZ qq1mak qq3ccc Escape
a_calls="QQ0NET,QQ1AAA,QQ2BBB,QQ9ZZZ,QQ1MAK,QQ3CCC"
server_holds "seat A's net on the server" "$a_calls"
on_seat b
sheet_shows "seat B's sheet while following" "$a_calls" 3
alone "seat B following"
same_sheets "following"
on_seat b
check "check-in times of seat A's net" "$(pg "SELECT count(*) FROM aanmelding WHERE ronde_id = $round_id AND utc ~ '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$'")" 6

# 2. B is read-only.
try_to_change b "$a_calls"
times_of_a=$(server_times)
slots_of_a=$(server_slots 6)

# 3. C comes during the net and follows it.
follows_after_start c seat-c "seat C started during the net"
sheet_shows "seat C's sheet, following seat A" "$a_calls" 3

# A dies; B and C both ask to take the round over, B's Ja comes first.
on_seat a
sleep 1
kill -9 "${seatpid[a]}"
killed=$SECONDS
seatpid[a]=""
deadline=$((SECONDS + 75))
asks_to_take_over b "$deadline"
echo "Seat B asked to take the round over $((SECONDS - killed)) s after seat A was killed"
asks_to_take_over c "$deadline"
echo "Seat C asked to take the round over $((SECONDS - killed)) s after seat A was killed"
on_seat b
taken=$(date -u +%Y-%m-%dT%H:%M:%SZ)
in_window "Ronde overnemen" Return                          # Ja
sleep 1
check "seat of the net after the take-over" "$(pg "SELECT plek FROM zetel")" "$(hostname)/${user[b]}"
# C's Ja comes second: C is told who took the net and follows it.
on_seat c
in_window "Ronde overnemen" Return                          # Ja
window "Ronde overnemen"
timeout 20 import -window "$win" "$work/too-late.png" 2>/dev/null || fail "no picture of seat C's answer"
convert "$work/too-late.png" -resize 300% "$work/too-late-large.png"
told=$(tesseract "$work/too-late-large.png" - -l nld 2>/dev/null | tr '\n' ' ')
grep -q "${user[b]} nam de ronde al over" <<<"$told" && grep -q "je volgt nu" <<<"$told" || fail "seat C was told [$told]"
in_window "Ronde overnemen" Return                          # OK
check "seat of the net after seat C's Ja" "$(pg "SELECT plek FROM zetel")" "$(hostname)/${user[b]}"
line=$(follow_line after-take-over)
grep -q "Volgen (alleen lezen)" <<<"$line" || fail "seat C does not follow seat B's net: [$line]"
on_seat b
check "the round after the take-over" "$(server_slots 6)" "$slots_of_a"
check "check-in times after the take-over" "$(server_times)" "$times_of_a"
focus "${main[b]}"
xdotool mousemove --window "${main[b]}" 100 50 click 1      # "Deelnemer Toevoegen"
series qq4ddd qq5eee qq6fff Escape
all_calls="$a_calls,QQ4DDD,QQ5EEE,QQ6FFF"
server_holds "the round on the server after seat B's check-ins" "$all_calls"
sleep 1.5
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
check "check-in times of seat A's stations, kept" "$(pg "SELECT string_agg(slot || ':' || \"call\" || '@' || utc, ',' ORDER BY slot)
    FROM aanmelding WHERE ronde_id = $round_id AND slot <= 6")" "$times_of_a"
check "check-in times of seat B's stations" "$(pg "SELECT string_agg(slot || ':' || \"call\", ',' ORDER BY slot)
    FROM aanmelding WHERE ronde_id = $round_id AND slot > 6 AND utc >= '$taken' AND utc <= '$now'")" \
    "7:QQ4DDD,8:QQ5EEE,9:QQ6FFF"
sheet_shows "seat B's sheet after its check-ins" "$all_calls" 2
check "seat A's stations on the server after seat B's check-ins" "$(server_slots 6)" "$slots_of_a"
# The round taken over is this seat's live round: its distances show, the
# ones seat A worked out as well as its own.
check "the distances on seat B's sheet" "$(sheet_distances)" "19,43,95,47,13,43,50"
on_seat c
sheet_shows "seat C's sheet, following seat B" "$all_calls" 3

# 4. A again: idle after its start, it follows B's round at once.
follows_after_start a seat-a-again "seat A started again"
sheet_shows "seat A's sheet, following seat B" "$all_calls" 3
same_sheets "seat A following seat B"
try_to_change a "$all_calls"

# The end: A and C close, B closes its net.
for seat in a c; do
    on_seat $seat
    focus "${main[$seat]}"
    keys ctrl+x
    for _ in $(seq 100); do kill -0 "${seatpid[$seat]}" 2>/dev/null || break; sleep 0.1; done
    kill -0 "${seatpid[$seat]}" 2>/dev/null && fail "seat $seat did not close"
    seatpid[$seat]=""
done
on_seat b
focus "${main[b]}"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 2" Return
for _ in $(seq 100); do kill -0 "${seatpid[b]}" 2>/dev/null || break; sleep 0.1; done
kill -0 "${seatpid[b]}" 2>/dev/null && fail "seat B did not close"
seatpid[b]=""
check "the round at the end" "$(server_calls)" "$all_calls"
check "seats at the end" "$(pg 'SELECT count(*) FROM zetel')" 0
check "check-in times at the end" "$(pg "SELECT count(*) FROM aanmelding WHERE ronde_id = $round_id")" 9

echo "PASS: a seat open before the net follows it, stays read-only, takes it over when the other seat dies before a third seat's Ja, the third is told and follows, and the first follows again"
