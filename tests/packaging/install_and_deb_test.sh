#!/usr/bin/env bash
# Installs the built program into a scratch prefix and builds the Debian
# package, then checks that both hold what a desktop needs.
# Usage: install_and_deb_test.sh BUILD_DIR CMAKE CPACK
set -uo pipefail
build=$1 cmake=$2 cpack=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0 checks=0

pass() { checks=$((checks + 1)); echo "PASS   : $1"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL!  : $1"; }
check() { local what=$1; shift; if "$@" >/dev/null 2>&1; then pass "$what"; else fail "$what"; fi; }

if [ ! -x "$build/netvoerder" ]; then
  echo "FAIL!  : the program is not built in $build"
  exit 1
fi

icon_sizes="16 24 32 48 64 128 256 512"

# --- the install into a prefix ---
prefix=$scratch/prefix
if "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  pass "cmake --install into a scratch prefix"
else
  cat "$scratch/install.log"; fail "cmake --install into a scratch prefix"
fi
check "program in bin" test -x "$prefix/bin/netvoerder"
desktop=$prefix/share/applications/netvoerder.desktop
check "menu entry in share/applications" test -f "$desktop"
check "menu entry starts netvoerder" grep -qx "Exec=netvoerder" "$desktop"
check "menu entry names its icon" grep -qx "Icon=netvoerder" "$desktop"
check "menu entry in the ham radio menu" grep -q "^Categories=.*HamRadio;" "$desktop"
check "menu entry has a Dutch comment" grep -q "^Comment=Logboek" "$desktop"
if command -v desktop-file-validate >/dev/null; then
  check "menu entry passes desktop-file-validate" desktop-file-validate "$desktop"
else
  echo "SKIP   : desktop-file-validate is not installed"
fi
for size in $icon_sizes; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/netvoerder.png
  if [ -f "$png" ] && file "$png" | grep -q "PNG image data, $size x $size"; then
    pass "icon of $size pixels"
  else
    fail "icon of $size pixels ($png)"
  fi
done
check "user guide in share/doc" test -f "$prefix/share/doc/netvoerder/README.md"
check "no data files installed" test -z "$(find "$prefix" -name 'netvoerderbase.mdb' -o -name portable)"

# Started from the install, the program keeps its data in the per-user
# folder: the folder of the executable holds no database.
home=$scratch/home
mkdir -p "$home"
HOME=$home XDG_DATA_HOME= "$prefix/bin/netvoerder" >"$scratch/run.log" 2>&1 &
pid=$!
database=$home/.local/share/netvoerder/netvoerderbase.mdb
for _ in $(seq 600); do
  [ -f "$database" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
check "installed program makes its database in ~/.local/share/netvoerder" test -f "$database"
check "nothing written beside the installed program" test -z "$(ls "$prefix/bin" | grep -v '^netvoerder$')"

# --- the Debian package ---
mkdir -p "$scratch/pkg"
if (cd "$scratch/pkg" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg") >"$scratch/cpack.log" 2>&1; then
  pass "cpack -G DEB"
else
  cat "$scratch/cpack.log"; fail "cpack -G DEB"
fi
deb=$(ls "$scratch"/pkg/netvoerder_*.deb 2>/dev/null | head -n1)
if [ -z "$deb" ]; then
  fail "package file netvoerder_*.deb made"
  echo "$checks checks, $failures failed"
  exit 1
fi
pass "package file $(basename "$deb") made"

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = netvoerder
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
check "package version $version" test -n "$version" -a "$(field Version)" = "$version"
check "package section" test "$(field Section)" = hamradio
depends=$(field Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/^ *//; s/ *$//' | sed '/^$/d')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql \
              qt6-qpa-plugins qt6-translations-l10n libmdb3 libc6 libstdc++6 \
              libespeak-ng1 espeak-ng-data libpcaudio0; do
  if echo "$names" | grep -qx "$needed"; then pass "depends on $needed"; else fail "depends on $needed"; fi
done
# Every dependency is a real package: the machine that built the program has each of them.
for name in $names; do
  check "dependency $name is an installed package" dpkg-query -W "$name"
done
check "recommends fonts-arkpandora" sh -c "dpkg-deb -f '$deb' Recommends | grep -qw fonts-arkpandora"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/netvoerder ./usr/share/applications/netvoerder.desktop ./usr/share/doc/netvoerder/README.md; do
  if echo "$contents" | grep -qx "$path"; then pass "package holds $path"; else fail "package holds $path"; fi
done
for size in $icon_sizes; do
  path=./usr/share/icons/hicolor/${size}x${size}/apps/netvoerder.png
  if echo "$contents" | grep -qx "$path"; then pass "package holds $path"; else fail "package holds $path"; fi
done
if dpkg-deb -c "$deb" | awk 'substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w" {bad = 1} END {exit bad}'; then
  pass "no group- or world-writable files in the package"
else
  fail "no group- or world-writable files in the package"
fi
if command -v apt-get >/dev/null; then
  check "apt would install the package with its dependencies" apt-get -s -q install "$deb"
fi
mkdir -p "$scratch/unpacked"
dpkg-deb -x "$deb" "$scratch/unpacked"
check "packaged program is stripped" sh -c "file '$scratch/unpacked/usr/bin/netvoerder' | grep -q ', stripped'"

echo "$checks checks, $failures failed"
[ "$failures" -eq 0 ]
