#!/usr/bin/env bash
# The live page as a listener sees it: the real program under a virtual X
# display with "Live meekijken" on (this computer only), Debian's nginx on
# loopback in front of it as a club would put it on the internet, and
# Debian's Chromium (headless, driven by playwright-core) with one page
# straight from the program and one through nginx. A series of check-ins,
# turns and a mark is typed and clicked into the program; every one shows in
# the page in order, within 100 ms of the program's event; hostile names
# from the HAM-lijst show as text and run nothing; the HAM-lijst's address,
# postcode, telephone and e-mail never show; when the program stops, both
# pages say so.
# Usage: livepage_program_test.sh NETVOERDER WHOLENET_FOLDER BROWSER_DIR
# Exits 77 (skipped) when a tool is missing.
set -u

program=$1
prepare_folder=$2
browser_dir=$3

. "$(dirname "$0")/../e2e/xdriver.sh"

need_tools xvfb-run xauth xdotool openbox sqlite3 node nginx
command -v chromium >/dev/null || skip "chromium is not installed (scripts/install-deps.sh --tests installs it)"
[ -f "$browser_dir/node_modules/playwright-core/package.json" ] || skip "playwright-core is not installed in $browser_dir"

own_display 1920x1080 "$@"

make_work_folder livepage
pid=""
wm=""
proxy=""
failed=0
logs="$work/run.log $work/nginx/error.log"
# nginx's master ends its workers when told TERM; a kill -9 would leave
# them behind.
stop_proxy() {
    if [ -n "$proxy" ] && kill -TERM "$proxy" 2>/dev/null; then
        wait "$proxy" 2>/dev/null
    fi
    proxy=""
}
trap 'stop_proxy; end_run' EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
proxy_port=$(free_port)

"$prepare_folder" "$folder" || fail "the program folder could not be prepared"
printf 'aan\r\n127.0.0.1\r\n%s\r\n' "$port" >"$folder/meekijken"
printf 'PI9DEM\r\nClubhuis\r\n145.275 MHz\r\n2 m\r\nJO32cd\r\n' >"$folder/basis"
# Stations whose names are markup, with everything the sheet does not show filled in.
sqlite3 "$db" "INSERT INTO qrz (call, naam, adres, postcode, qth, grid, land, telefoon, email, byzonderheden) VALUES
  ('PA1XSS', '<script>window.__pwned=1</script>', 'Geheimstraat 1', '1234 AB', '\"><img src=x onerror=\"window.__pwned=2\">',
   'JO32ab', 'Nederland', '0612345678', 'geheim@example.org', '<b>vet</b>'),
  ('PA2XSS', '</td></tr><tr><td>nep', 'Geheimstraat 2', '1234 AB', '<iframe src=\"/\">', '', '', '0612345678',
   'geheim@example.org', '')" || fail "the stations could not be stored"

# nginx in front of the program, as the README shows it.
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<NGINX
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 512; }
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$proxy_port;
        location /gebeurtenissen {
            proxy_pass http://127.0.0.1:$port;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_buffering off;
            proxy_cache off;
            proxy_read_timeout 1h;
        }
        location / {
            proxy_pass http://127.0.0.1:$port;
        }
    }
}
NGINX
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' >"$work/nginx/stdout.log" 2>&1 &
proxy=$!

start_window_manager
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
window "VUD ozedevividuv"
main=$win
window "Deelnemer Toevoegen"
for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$proxy_port/" && break
    sleep 0.1
done

PAGE="http://127.0.0.1:$port/" PROXIED="http://127.0.0.1:$proxy_port/" PROGRAM_PID=$pid MAIN_WINDOW=$main \
    PROFILE="$work/profile" RESULTS="$work/results.json" NODE_PATH="$browser_dir/node_modules" \
    node "$browser_dir/livepage_browser.js" || fail "the page in the browser"
wait_for_exit 0
[ -n "${NETVOERDER_LIVEPAGE_RESULTS:-}" ] && cp "$work/results.json" "$NETVOERDER_LIVEPAGE_RESULTS"
echo "PASS"
