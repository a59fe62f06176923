#!/usr/bin/env bash
# Runs the print-queue test against a private print service (cupsd) with a
# queue that writes PDF files (cups-pdf) into a temporary folder. The service
# has its own configuration, spool and socket, so the machine's own printing
# is left alone; it is stopped again afterwards. Where this cannot be set up
# the test runs anyway and skips with the reason.
set -u
test_program="$1"
shift
test_arguments=("$@")

skip() {
    NETVOERDER_CUPS_SKIP="$1" "$test_program" "${test_arguments[@]}"
    exit $?
}

[ "$(id -u)" -eq 0 ] || skip "the private print service must be started as root"
command -v cupsd >/dev/null || skip "cupsd is not installed (package cups)"
command -v lpadmin >/dev/null || skip "lpadmin is not installed (package cups-client)"
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$backend" ] && [ -f "$ppd" ] || skip "the PDF queue driver is not installed (package printer-driver-cups-pdf)"
[ -d /etc/cups ] || skip "/etc/cups is missing"

work=$(mktemp -d /tmp/netvoerder-cups.XXXXXX) || skip "no temporary folder"
tag="netvoerder$$"
# cups-pdf reads its settings for the queue from here (a fixed folder).
queue_conf="/etc/cups/cups-pdf-$tag.conf"
cupsd_pid=""

cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -f "$queue_conf"
    rm -rf "$work"
}
trap cleanup EXIT

chmod 755 "$work"
mkdir -p "$work/spool" "$work/cache" "$work/state" "$work/log" "$work/tmp" "$work/out" "$work/cups-pdf"
chmod 1777 "$work/tmp"
socket="$work/cups.sock"

cat >"$work/cupsd.conf" <<CONF
LogLevel warn
Listen $socket
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/cups-files.conf" <<CONF
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
CONF
cat >"$queue_conf" <<CONF
Out $work/out
AnonDirName $work/out
Spool $work/cups-pdf
Log $work/log
CONF

cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$socket"
for _ in $(seq 100); do
    [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || skip "the private print service did not start: $(tail -n 3 "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tr '\n' ' ')"

queue=NetvoerderTest
lpadmin -p "$queue" -E -v "cups-pdf:/$tag" -P "$ppd" >/dev/null 2>&1 || skip "the PDF queue could not be added"

NETVOERDER_CUPS_QUEUE="$queue" NETVOERDER_CUPS_OUTDIR="$work/out" "$test_program" "${test_arguments[@]}"
status=$?
if [ $status -ne 0 ]; then
    echo "--- print service log ---"
    tail -n 30 "$work/log/error_log" 2>/dev/null
fi
exit $status
