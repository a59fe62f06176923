#!/usr/bin/env bash
# The start with a club database that never answers, through the real
# executable on a virtual X display: a window says that the program is
# connecting while the server is tried, and Escape in it ends the start
# (status 1) without a further box and without the program's own file.
# Usage: connecting_program_test.sh NETVOERDER
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u

program=$1

. "$(dirname "$0")/xdriver.sh"

need_tools xvfb-run xauth xdotool python3

own_display 1280x1024 "$@"

make_work_folder connecting

started=""
listener=""
failed=0

trap 'end_run $started $listener' EXIT

# A loopback port that takes connections and never says a word, as a
# network that swallows everything; its number goes to the file.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
time.sleep(600)
' "$work/port" &
listener=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the silent listener did not start"

"$program" --map "$folder" --database "postgresql://netvoerder@127.0.0.1:$(cat "$work/port")/nv_stil" \
    >"$work/program.log" 2>&1 &
started=$!
window "Verbinden met de clubdatabase"
focus "$win"
keys Escape
gone "$win" "Verbinden met de clubdatabase"
program_ended "$started" 1 "after Escape"
started=""
xdotool search --onlyvisible --name "^Clubdatabase\$" >/dev/null 2>&1 && fail "a box came after Escape"
[ -e "$folder/netvoerderbase.mdb" ] && fail "the program's own file was made after Escape"

# A close asked for by a signal (a logout, kill) while the window says it is
# connecting ends the start at once, as a close does: status 0, nothing made.
"$program" --map "$folder" --database "postgresql://netvoerder@127.0.0.1:$(cat "$work/port")/nv_stil" \
    >"$work/program-term.log" 2>&1 &
started=$!
window "Verbinden met de clubdatabase"
kill -TERM "$started"
program_ended "$started" 0 "after SIGTERM"
started=""
xdotool search --onlyvisible --name "^Clubdatabase\$" >/dev/null 2>&1 && fail "a box came after SIGTERM"
[ -e "$folder/netvoerderbase.mdb" ] && fail "the program's own file was made after SIGTERM"

echo "PASS: the start says it is connecting, and Escape or a signal ends it"
