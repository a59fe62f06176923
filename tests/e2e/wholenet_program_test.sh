#!/usr/bin/env bash
# A whole net through the program as installed: the real executable on a
# virtual X display with a window manager (openbox), driven by keystrokes as
# a user would (xdotool, at full speed: check-ins are typed one after another
# without waiting for the add window to come back), checked afterwards in its
# database, its settings files and its PDF export.
# Three starts on one program folder:
#   1. a whole net, closed with the saved message;
#   2. a new net whose program is killed (SIGKILL) after a few check-ins, a
#      mark and a remark still being typed;
#   3. a start that views the rounds: the killed net is there, as the latest;
#   4. a net during which another program holds the database locked for five
#      seconds; killed a few seconds after the lock is gone, it has lost nothing;
#   5. Ctrl+S and Escape mid-net, Ctrl+D on the live round answered No, and a
#      key in a call box of a stored round answered No: nothing is lost;
#   6. a directory search with 1,234 hits: the results list has the keyboard
#      at once with its first line current; arrows and Enter pick a station,
#      and the same search again opens the list at its top, End Enter picks
#      the last one (each pick checked by a remark saved on the station shown).
#   7. a net on a club database (a PostgreSQL server of the test's own) whose
#      server is stopped mid-net and started again, then stopped again and the
#      program killed: every check-in reaches the server, the last ones at the
#      next start.
# Usage: wholenet_program_test.sh NETVOERDER WHOLENET_FOLDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1
prepare_folder=$2

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3 pdftotext psql

# Once more, inside a virtual display of its own.
own_display 1600x1200 "$@"

make_work_folder wholenet
unset QT_QUICK_BACKEND

pid=""
wm=""
failed=0
pgcluster="$(cd "$(dirname "$0")/../support" && pwd)/pgcluster.sh"
pgstate="$work/pg/address"

cleanup() {
    [ -f "$pgstate.dir" ] && bash "$pgcluster" stop "$pgstate"
    end_run
}
trap cleanup EXIT

logs="$work/run*.log"

# --- driving the windows ----------------------------------------------------

# Once the keys typed ahead have all been taken, Escape has ended the series:
# the add window does not come back.
series_over() {
    sleep 1
    xdotool search --onlyvisible --name "^Deelnemer Toevoegen\$" >/dev/null 2>&1 \
        && fail "the add window came back after Escape"
}

# The window that has the keyboard now (a message box, for instance).
focused_title() { xdotool getwindowfocus getwindowname 2>/dev/null; }
tabs() { for _ in $(seq "$1"); do keys Tab; done; }

start_program() {   # start_program LOGNAME
    "$program" --map "$folder" >"$work/$1.log" 2>&1 &
    pid=$!
}


# Welcome dialog: the controller's call, which the directory knows.
# A late check-in with the button "Deelnemer Toevoegen"; $main is the main window.
late_check_in() {
    window "VUD ozedevividuv"
    main=$win
    focus "$main"
    xdotool mousemove --window "$main" 100 50 click 1
    check_in "$1"
    in_window "Deelnemer Toevoegen" Escape
}

sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
round() { sql "SELECT $2 FROM ronde ORDER BY id LIMIT 1 OFFSET $(($1 - 1))"; }

# --- the folder: directory and last week's round; a planned time of 45 minutes

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"

start_window_manager
printf '45\r\n' >"$folder/rondetijd"

# --- 1. a whole net -------------------------------------------------------------

net_started=$(date -u +%Y-%m-%dT%H:%M:%SZ)
start_program run1
in_window "Selecteer wat je wil gaan doen" Return           # "Nieuwe Ronde" has the focus
begin_round
window "Deelnemer Toevoegen"
# QQ9ZZZ is not in the directory; QQ1AAA is already in the round: its message
# stops the series, and what was typed after it waits for the message's OK.
series qq1aaa QQ9ZZZ QQ1AAA qq2bbb QQ1MAK Escape           # Escape ends the series
in_window "Dubbele invoer" Return
series_over

late_check_in qq3ccc

# From the button on through the window by Tab: the station fields, then the rows.
focus "$main"
tabs 6
typed QQ0ZND; keys Tab
typed Deventer; keys Tab
typed 145.575; keys Tab Tab Tab                             # the grid stays, the empty band becomes "Mhz"
# Row by row: call, name, QTH, distance, topic, "Beurt", "Weg", "Luisteren".
tabs 5; keys space                                          # a turn for the controller
tabs 8; keys space space                                    # two for JAN
tabs 4; typed BRAM; keys Tab; typed kampen; keys Tab Tab    # the unknown station's row
typed "Eerste keer in de ronde"
tabs 10; keys space                                         # PIET is away: his greyed "Luisteren" is skipped
tabs 6; keys space                                          # a turn for the maker
tabs 10; keys space                                         # ANNA only listens

# The notes: a click into the first note, then typing.
xdotool mousemove --window "$main" 255 50 click 1
window "Notities"
notes=$win
focus "$notes"
xdotool mousemove --window "$notes" 400 120 click 1
typed "Antenne clubhuis"; keys Return; typed "nieuwe coax"
keys Escape
gone "$notes" "Notities"

# "Ronde Tijd": an hour this time.
focus "$main"
xdotool mousemove --window "$main" 95 9 click 1
window "Hoelang moet de ronde ongeveer duren"
asked=$win
focus "$asked"
keys ctrl+a; typed 60; keys Return
gone "$asked" "Hoelang moet de ronde ongeveer duren"

# The round as a PDF file, Ctrl+E typed in the remark box of row 3; the save
# dialog gets the whole path.
focus "$main"
xdotool mousemove --window "$main" 700 194 click 1
keys End ctrl+e
save_pdf Ronde-2.pdf "$work"

# Closing, Ctrl+X, still in the remark box, with the saved message.
focus "$main"
keys ctrl+x
in_window "Afsluiten en opslaan van ronde 2" Return
wait_for_exit 0

check "rounds" "$(sql 'SELECT count(*) FROM ronde')" 2
check "round 2 calls" "$(round 2 "call1, call2, call3, call4, call5, call6, call7")" \
    "QQ0NET|QQ1AAA|QQ9ZZZ|QQ2BBB|QQ1MAK|QQ3CCC|"
check "round 2 header" "$(round 2 "rondecall, netvoerder, naam1, on1")" "QQ0NET|KEES|KEES|Netvoerder"
# Every check-in of the net got its moment, in UTC to the second, during this run.
checked_in="SELECT slot || ':' || \"call\" FROM aanmelding WHERE ronde_id = (SELECT id FROM ronde ORDER BY id LIMIT 1 OFFSET 1)"
check "check-in times" "$(sql "$checked_in ORDER BY slot" | paste -sd ',')" \
    "1:QQ0NET,2:QQ1AAA,3:QQ9ZZZ,4:QQ2BBB,5:QQ1MAK,6:QQ3CCC"
check "check-in moments" "$(sql "SELECT count(*) FROM aanmelding WHERE utc GLOB '????-??-??T??:??:??Z' AND utc >= '$net_started' AND utc <= '$(date -u +%Y-%m-%dT%H:%M:%SZ)'")" 6
check "row of the unknown station" "$(round 2 "naam3, qth3, on3")" "BRAM|KAMPEN|Eerste keer in de ronde"
check "listening marks" "$(round 2 "ifnull(luis4, 0), ifnull(luis5, 0), luis6")" "0|0|1"
check "notes" "$(sql 'SELECT n1 FROM notes ORDER BY id DESC LIMIT 1')" $'Antenne clubhuis\nnieuwe coax'
check "planned time" "$(cat "$folder/rondetijd")" $'60\r'
check "station fields" "$(tr -d '\r' <"$folder/basis" | paste -sd '|')" "QQ0ZND|Deventer|145.575|Mhz|JO32cd"
check "mode" "$(cat "$folder/flag")" $'aan\r'

page=$(pdftotext -layout "$work/Ronde-2.pdf" -) || fail "the exported round cannot be read"
for line in "QQ0NET +KEES +DEVENTER +19 +Km +1 x" \
            "QQ1AAA +JAN +ZWOLLE +43 +Km +2 x" \
            "QQ9ZZZ +BRAM +KAMPEN$" \
            "QQ2BBB +PIET +ARNHEM$" \
            "QQ1MAK +MAKER +ERGENS +95 +Km +1 x" \
            "QQ3CCC +ANNA +ENSCHEDE +47 +Km$" \
            "Netvoerder: QQ0NET, KEES via QQ0ZND op 145.575 Mhz"; do
    grep -Eq "$line" <<<"$page" || fail "the PDF lacks the line /$line/:
$page"
done

# --- 2. the machine dies during the next net --------------------------------------

start_program run2
in_window "Selecteer wat je wil gaan doen" space
# A controller the directory does not know: the first name, then "Begin Ronde" by Enter.
window "Welkom Netvoerder"
welcome=$win
focus "$welcome"
typed qq7new
keys Return
for _ in $(seq 100); do
    [ "$(focused_title)" != "Welkom Netvoerder" ] && break
    sleep 0.05
done
asked=$(xdotool getwindowfocus)
[ "$asked" != "$welcome" ] || fail "no message for the unknown controller"
keys Return                                                 # "Voer je naam in"
for _ in $(seq 100); do
    [ "$(focused_title)" = "Welkom Netvoerder" ] && break
    sleep 0.05
done
focus "$welcome"
typed Gerrit
keys Return Return                                          # to "Begin Ronde", and Enter clicks it
window "Deelnemer Toevoegen"
series qq5eee QQ6FFF Escape
series_over
window "VUD ozedevividuv"
main=$win
focus "$main"                                               # the keyboard is on "Deelnemer Toevoegen"
tabs 34; keys space                                         # WIM only listens
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab      # back past his greyed row to GERDA's topic
typed "Kwam laat binnen"                                    # and the program dies while it is typed
sleep 3                                                     # every change is stored within two seconds
kill -9 "$pid"
wait_for_exit 137

check "rounds after the kill" "$(sql 'SELECT count(*) FROM ronde')" 3
check "round 3 after the kill" "$(round 3 "rondecall, netvoerder, call1, naam1, call2, naam2, on2, call3, naam3, luis3, call4")" \
    "QQ7NEW|Gerrit|QQ7NEW|GERRIT|QQ5EEE|GERDA|Kwam laat binnen|QQ6FFF|WIM|1|"

# --- 3. the next start shows the killed net as the latest round -------------------

start_program run3
in_window "Selecteer wat je wil gaan doen" Tab Return       # "Oud bekijken"
window "VUD ozedevividuv"
main=$win
focus "$main"
keys ctrl+e
save_pdf Ronde-3.pdf "$work"                          # the round shown is number 3
focus "$main"
keys ctrl+x                                                 # viewing: no saved message
wait_for_exit 0

check "mode after viewing" "$(cat "$folder/flag")" $'uit\r'
check "rounds at the end" "$(sql 'SELECT count(*) FROM ronde')" 3
page=$(pdftotext -layout "$work/Ronde-3.pdf" -) || fail "the second export cannot be read"
for line in "QQ7NEW +GERRIT$" "QQ5EEE +GERDA +HENGELO$" "QQ6FFF +WIM +KAMPEN$" \
            "Netvoerder: QQ7NEW, Gerrit via QQ0ZND op 145.575 Mhz"; do
    grep -Eq "$line" <<<"$page" || fail "the PDF of the killed net lacks the line /$line/:
$page"
done

# --- 4. another program holds the database locked during a net -------------------

start_program run4
in_window "Selecteer wat je wil gaan doen" space
begin_round
check_in qq7ggg
# A second program (here sqlite3) holds the write lock for five seconds.
sqlite3 "$db" "BEGIN IMMEDIATE;" ".shell sleep 5" "COMMIT;" >"$work/locker.log" 2>&1 &
locker=$!
sleep 0.5
check_in qq8hhh                                             # the window answers at once
check_in qq9iii
in_window "Deelnemer Toevoegen" Escape
window "VUD ozedevividuv"
wait "$locker" || fail "the locking sqlite3 failed: $(cat "$work/locker.log")"
sleep 3                                                     # the retry writes within about a second
kill -9 "$pid"
wait_for_exit 137

check "rounds after the lock" "$(sql 'SELECT count(*) FROM ronde')" 4
check "round 4 after the lock" "$(round 4 "call1, call2, call3, call4, call5")" "QQ0NET|QQ7GGG|QQ8HHH|QQ9III|"

# --- 5. keys that used to lose or misplace a net --------------------------------

start_program run5
in_window "Selecteer wat je wil gaan doen" space
begin_round
check_in qq5eee
in_window "Deelnemer Toevoegen" Escape
window "VUD ozedevividuv"
main=$win
focus "$main"
keys ctrl+s
in_window "Welkom Netvoerder" Escape                        # back to the net, in entry mode
focus "$main"
keys ctrl+d
in_window "Verwijder onderliggende ronde" Escape            # the question: No
focus "$main"
xdotool mousemove --window "$main" 100 50 click 1           # "Deelnemer Toevoegen" adds to the net
check_in qq6fff
in_window "Deelnemer Toevoegen" Escape
focus "$main"
xdotool mousemove --window "$main" 110 875 click 1          # the navigator's previous: round 4
xdotool mousemove --window "$main" 100 143 click 1          # into the call box of its first row
keys a
in_window "Deelnemer verwijderen uit ronde 4" Escape        # the question: No
focus "$main"
keys ctrl+x
# The close saves the net, round 5, also while round 4 is shown.
in_window "Afsluiten en opslaan van ronde 5" Return
wait_for_exit 0

check "rounds after the keys" "$(sql 'SELECT count(*) FROM ronde')" 5
check "round 5 after the keys" "$(round 5 "call1, call2, call3, call4")" "QQ0NET|QQ5EEE|QQ6FFF|"
check "round 4 after the keys" "$(round 4 "call1, call2, call3, call4")" "QQ0NET|QQ7GGG|QQ8HHH|QQ9III"

# --- 6. many search hits picked from the results list by the keyboard ------------

# 1,234 stations in Zoetermeer after the folder's own: PDAAA, PDAAB … PDBVL.
sql "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1233)
     INSERT INTO qrz (call, naam, qth, land, byzonderheden)
     SELECT 'PD' || char(65 + i / 676) || char(65 + i / 26 % 26) || char(65 + i % 26),
            'NAAM ' || i, 'Zoetermeer', 'NEDERLAND', '' FROM n" || fail "the stations could not be added"
marked="SELECT count(*) FROM qrz WHERE coalesce(byzonderheden, '') <> ''"
marked_before=$(sql "$marked")

start_program run6
in_window "Selecteer wat je wil gaan doen" Tab Return       # "Oud bekijken"
window "VUD ozedevividuv"
main=$win
focus "$main"
xdotool mousemove --window "$main" 210 9 click 1            # "HAM-lijst"
ham_title="HAM Lijst  .verzameling regelmatige/nieuwe. ronde bezoekers"
window "$ham_title"
ham=$win
focus "$ham"
xdotool mousemove --window "$ham" 245 399 click 1           # the chooser "Doorzoek"
sleep 0.5
keys Down Down Down Down Return                             # "Plaats/QTH"
xdotool mousemove --window "$ham" 80 399 click 1            # "Zoek Item"
typed zoetermeer
keys Return

# Picks a line with the keys and saves the remark on the station shown.
pick_and_mark() {   # pick_and_mark REMARK KEYS...
    local remark=$1
    shift
    in_window "Er zijn meerdere resultaten gevonden." "$@"
    focus "$ham"
    xdotool mousemove --window "$ham" 240 285 click 1       # "Bijzonderheden"
    typed "$remark"
    xdotool mousemove --window "$ham" 240 332 click 1       # "Opslaan"
    sleep 0.5
}
pick_and_mark gekozen Down Down Down Up Down Return
check "the fourth station picked" "$(sql "SELECT call FROM qrz WHERE byzonderheden LIKE 'gekozen%'")" PDAAD

xdotool mousemove --window "$ham" 80 399 click 1            # the same search again
keys Return
pick_and_mark laatste End Return
check "the last station picked" "$(sql "SELECT call FROM qrz WHERE byzonderheden LIKE 'laatste%'")" PDBVL
check "stations marked" "$(sql "$marked")" "$((marked_before + 2))"
keys alt+F4                                                 # the window manager closes it
gone "$ham" "$ham_title"
focus "$main"
keys ctrl+x
wait_for_exit 0

# --- 7. a club database whose server goes away during a net -----------------------

bash "$pgcluster" start "$pgstate" >"$work/pg.log" 2>&1 || fail "no server of its own: $(cat "$work/pg.log")"
socket=$(sed 's/.*host=//' "$pgstate")
pg() { psql -X -q -t -A -F '|' -h "$socket" -U netvoerder -d "${2:-nv_net}" -c "$1"; }
pg "CREATE DATABASE nv_net" postgres || fail "the club database could not be made"
club="postgresql://netvoerder@/nv_net?host=$socket"
folder="$work/club"
mkdir -p "$folder"
"$prepare_folder" "$folder" || fail "the club's program folder could not be prepared"
"$program" --map "$folder" --naar-club "$club" >"$work/naar-club.log" 2>&1 || fail "--naar-club: $(cat "$work/naar-club.log")"
echo "$club" >"$folder/database"
printf '45\r\n' >"$folder/rondetijd"
server_round() { pg "SELECT $1 FROM ronde ORDER BY id LIMIT 1 OFFSET 1"; }
server_times() {
    pg "SELECT string_agg(slot || ':' || \"call\", ',' ORDER BY slot) FROM aanmelding
        WHERE ronde_id = (SELECT id FROM ronde ORDER BY id LIMIT 1 OFFSET 1)"
}

start_program run7
in_window "Selecteer wat je wil gaan doen" Return
begin_round
series qq1aaa
sleep 2
check "seat of the net" "$(pg 'SELECT netvoerder FROM zetel')" "QQ0NET KEES"
bash "$pgcluster" pause "$pgstate" || fail "the server did not stop"
series qq2bbb QQ9ZZZ Escape                                 # taken while the server is away
series_over
[ -f "$folder/rondejournaal" ] || fail "the check-ins are not kept on this computer"
bash "$pgcluster" resume "$pgstate" || fail "the server did not start again"
sleep 3                                                     # the retry writes within about a second
check "round on the server after the outage" "$(server_round "call1, call2, call3, call4, call5")" \
    "QQ0NET|QQ1AAA|QQ2BBB|QQ9ZZZ|"
check "check-in times after the outage" "$(server_times)" "1:QQ0NET,2:QQ1AAA,3:QQ2BBB,4:QQ9ZZZ"
[ -f "$folder/rondejournaal" ] && fail "the kept round was not forgotten once on the server"

# Away again, a check-in, and the program dies before the server is back.
bash "$pgcluster" pause "$pgstate" || fail "the server did not stop"
late_check_in qq3ccc
sleep 1
kill -9 "$pid"
wait_for_exit 137
bash "$pgcluster" resume "$pgstate" || fail "the server did not start again"
# The killed seat's claim is its own, and released at the next start once
# it has been silent long enough (as after a crash some time ago).
pg "UPDATE zetel SET hartslag = now() - interval '31 seconds'"

start_program run8
in_window "Selecteer wat je wil gaan doen" Tab Return       # "Oud bekijken"
window "VUD ozedevividuv"
check "round on the server after the next start" "$(server_round "call1, call2, call3, call4, call5, call6")" \
    "QQ0NET|QQ1AAA|QQ2BBB|QQ9ZZZ|QQ3CCC|"
check "seats after the next start" "$(pg 'SELECT count(*) FROM zetel')" 0
focus "$win"
keys ctrl+x
wait_for_exit 0

echo "PASS: a whole net, a killed net, the next start, a locked database, the keys of a net, a search with many hits and a club server that goes away, through the program itself"
