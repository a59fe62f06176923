#!/usr/bin/env bash
# The installed program moves a club over: --naar-club copies a program
# folder's database into an empty club database on the test server,
# --van-club copies it back into a new folder; the copy holds the same rows
# in the same order. A second --naar-club is refused and changes nothing.
# Usage: club_program_test.sh NETVOERDER WHOLENET_FOLDER SERVER_ADDRESS_FILE
set -u

program=$1
prepare_folder=$2
server=$(cat "$3") || { echo "FAIL: no test server address in $3"; exit 1; }

work=$(mktemp -d /tmp/netvoerder-club.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
export HOME="$work" LC_ALL=C.UTF-8
failed=0
fail() { failed=1; echo "FAIL: $1"; }
pass() { echo "PASS: $1"; }

socket=${server#*host=}
admin() { psql -X -q -t -A -h "$socket" -U netvoerder -d postgres -c "$1"; }
admin "DROP DATABASE IF EXISTS nv_program WITH (FORCE)" && admin "CREATE DATABASE nv_program" \
    || { echo "FAIL: test server not reachable"; exit 1; }
club="postgresql://netvoerder@/nv_program?host=$socket"

mkdir -p "$work/from" "$work/back"
"$prepare_folder" "$work/from" >/dev/null || { echo "FAIL: preparing the folder"; exit 1; }

out=$("$program" --map "$work/from" --naar-club "$club" 2>"$work/err"); code=$?
[ $code -eq 0 ] && pass "--naar-club exits 0" || fail "--naar-club exits $code: $(cat "$work/err")"
echo "$out" | grep -q "^Gekopieerd van .* naar $club: [0-9]* rondes, [0-9]* stations en 1 rij(en) notities.$" \
    && pass "--naar-club says what it copied" || fail "--naar-club said: $out"

out=$("$program" --map "$work/back" --van-club "$club" 2>"$work/err"); code=$?
[ $code -eq 0 ] && pass "--van-club exits 0" || fail "--van-club exits $code: $(cat "$work/err")"

dump() { sqlite3 "$1/netvoerderbase.mdb" "SELECT * FROM $2 ORDER BY id" | cut -d'|' -f2-; }
[ -n "$(dump "$work/from" qrz)" ] || fail "no stations in the prepared folder"
for table in ronde qrz notes; do
    [ "$(dump "$work/from" $table)" = "$(dump "$work/back" $table)" ] \
        && pass "$table came back whole and in order" || fail "$table differs after the round trip"
done
rounds=$(sqlite3 "$work/from/netvoerderbase.mdb" "SELECT count(*) FROM ronde")
[ "$(psql -X -t -A -h "$socket" -U netvoerder -d nv_program -c 'SELECT count(*) FROM ronde')" = "$rounds" ] \
    && pass "the club database holds $rounds rounds" || fail "round count on the server"

"$program" --map "$work/from" --naar-club "$club" >/dev/null 2>"$work/err"; code=$?
[ $code -eq 1 ] && grep -q "bevat al gegevens" "$work/err" && pass "a second --naar-club is refused" \
    || fail "second --naar-club: exit $code, $(cat "$work/err")"
[ "$(psql -X -t -A -h "$socket" -U netvoerder -d nv_program -c 'SELECT count(*) FROM ronde')" = "$rounds" ] \
    && pass "the refused copy changed nothing" || fail "the refused copy changed the club database"

exit $failed
