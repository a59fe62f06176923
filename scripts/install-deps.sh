#!/usr/bin/env bash
# Installs what Netvoerder needs to build, run and test on Debian 12.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6printsupport6 libqt6test6
  qt6-charts-dev libqt6opengl6-dev   # the charts of the statistics window; their CMake files need OpenGL's
  qt6-qpa-plugins qt6-translations-l10n libgl-dev
  mdbtools mdbtools-dev libsqlite3-dev libxcb1-dev
  libpq-dev   # the club connection's socket, to end a statement a paused server never answers
  fonts-arkpandora fonts-dejavu-core
  libespeak-ng-dev espeak-ng-data libpcaudio-dev   # speech: espeak-ng's Dutch voice, sound through pcaudiolib
  qtkeychain-qt6-dev   # the callbook password kept in the desktop's keyring (Secret Service), never in a file
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev   # "Live meekijken": its HTTP server (whose CMake files need WebSockets') and QR code
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth xdotool openbox x11-utils sqlite3 poppler-utils cups cups-bsd printer-driver-cups-pdf libgtest-dev libbenchmark-dev
             dpkg-dev file desktop-file-utils libsqlite3-dev python3 nodejs postgresql sox
             espeak-ng                                     # the spelling alphabet checked against its phonemes (-x)
             pulseaudio pulseaudio-utils                   # the spoken net recorded from a null sink (parec)
             faketime   # the screenshots show a fixed date
             lintian appstream   # the package checked as a Debian maintainer would
             tesseract-ocr tesseract-ocr-nld imagemagick   # the real program's screen read back as text
             python3-pyatspi                               # and its names read from the accessibility bus
             passwd procps                                 # the users of two club seats (useradd, pgrep)
             gnome-keyring dbus                            # a real Secret Service for the callbook password tests
             git strace                                    # a fresh clone tests itself, reading nothing beside it
             chromium chromium-driver nginx curl           # the live page in a real browser, behind a reverse proxy
             clang-14 libclang-rt-14-dev)                  # the fuzz targets: libFuzzer, address and undefined-behaviour sanitizers
  # npm reads the exported ADIF back with an independent reader; a Node.js
  # from elsewhere may bring its own npm, which the Debian package would clash with.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
