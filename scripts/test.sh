#!/usr/bin/env bash
# Installs what is missing, builds Netvoerder with its tests and runs them all,
# then runs each fuzz target over its seeds and for a few seconds more
# (scripts/fuzz.sh, in a clang build of its own in build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
# The runs on a virtual X display of their own (the real program, the screen
# sizes, the guide's pictures) each start an X server, a window manager, the
# program and its readers at once: they run a few at a time after the others,
# so that every display is served in time.
on_own_display='_program($|_)|^test_screenfit_|^test_screenshots$'
displays=$(( $(nproc) / 3 ))
[ "$displays" -ge 1 ] || displays=1
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -E "$on_own_display" || status=$?
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$displays" -R "$on_own_display" || status=$?
[ "$status" -eq 0 ] || exit "$status"
cd ..
bash scripts/fuzz.sh --seconds 3
