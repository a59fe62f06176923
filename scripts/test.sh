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
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
cd ..
bash scripts/fuzz.sh --seconds 3
