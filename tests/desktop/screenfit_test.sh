#!/usr/bin/env bash
# The main window on a real X screen of a given size with a window manager:
# starts a virtual display of WIDTHxHEIGHT and openbox, then runs the test.
# Usage: screenfit_test.sh TEST_BINARY WIDTHxHEIGHT
# With NETVOERDER_GRAB_DIR set, pictures of the screen are left there.
set -u
binary=$1
size=$2

for tool in xvfb-run xauth openbox xprop; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh --tests)"; exit 1; }
done

if [ -z "${NETVOERDER_SCREENFIT_DISPLAY:-}" ]; then
    export NETVOERDER_SCREENFIT_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96 -nolisten tcp -noreset" bash "$0" "$@"
fi

work=$(mktemp -d /tmp/netvoerder-screenfit.XXXXXX) || exit 1
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it announces itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 NETVOERDER_SCREEN="$size" "$binary"
status=$?

kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
rm -rf "$work"
exit $status
