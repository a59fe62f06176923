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
check "menu entry has an English comment" grep -q "^Comment=Logbook" "$desktop"
check "menu entry has a Dutch comment" grep -q "^Comment\[nl\]=Logboek" "$desktop"
check "menu entry has a Dutch generic name" grep -q "^GenericName\[nl\]=" "$desktop"
check "menu entry has no [en] variants" sh -c "! grep -q '\[en\]=' '$desktop'"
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
check "README in share/doc" test -f "$prefix/share/doc/netvoerder/README.md"
check "Dutch guide in share/doc" test -f "$prefix/share/doc/netvoerder/handleiding.md"
for picture in $(grep -o 'screenshots/[^)]*\.png' "$prefix/share/doc/netvoerder/handleiding.md" | sort -u); do
  check "the guide's picture $picture is installed beside it" test -f "$prefix/share/doc/netvoerder/$picture"
done
check "copyright file in share/doc" test -f "$prefix/share/doc/netvoerder/copyright"
check "changelog in share/doc" sh -c "gzip -t '$prefix/share/doc/netvoerder/changelog.gz'"
manpage=$prefix/share/man/man1/netvoerder.1.gz
check "manual page netvoerder.1" sh -c "gzip -t '$manpage'"
# The manual page names every option that --help names.
help=$("$prefix/bin/netvoerder" --help 2>/dev/null)
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  check "manual page names $option" sh -c "zcat '$manpage' | sed 's/\\\\-/-/g' | grep -qF -- '\\fB$option\\fR'"
done
if command -v man >/dev/null; then
  check "manual page is read without warnings" sh -c "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$manpage' 2>&1 >/dev/null | (! grep .)"
fi
metainfo=$prefix/share/metainfo/org.example.netvoerder.metainfo.xml
check "AppStream metainfo in share/metainfo" test -f "$metainfo"
# The entry names no address the project does not have: no placeholder, and
# no page or picture on the web that a software centre would show as a dead
# link. So it validates as it is, with its network checks on, on a machine
# without a network (a network of its own with nothing in it, where unshare
# may make one).
check "the metainfo names no placeholder address" sh -c "! grep -Eiq 'example\.(org|com|net|nl)\b|@[^ <]*example' '$metainfo'"
check "the metainfo names no web address" sh -c "! grep -Eq 'https?://' '$metainfo'"
if command -v appstreamcli >/dev/null; then
  offline=()
  unshare -n true 2>/dev/null && offline=(unshare -n)
  check "appstreamcli validate accepts the metainfo${offline:+ without a network}" \
    "${offline[@]}" appstreamcli validate --pedantic "$metainfo"
else
  echo "SKIP   : appstreamcli is not installed"
fi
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
check "each dependency named once" test -z "$(echo "$names" | sort | uniq -d)"
# Every dependency is a real package: the machine that built the program has each of them.
for name in $names; do
  check "dependency $name is an installed package" dpkg-query -W "$name"
done
check "recommends fonts-arkpandora" sh -c "dpkg-deb -f '$deb' Recommends | grep -qw fonts-arkpandora"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/netvoerder ./usr/share/applications/netvoerder.desktop ./usr/share/doc/netvoerder/README.md \
            ./usr/share/doc/netvoerder/handleiding.md ./usr/share/doc/netvoerder/copyright \
            ./usr/share/doc/netvoerder/changelog.gz ./usr/share/man/man1/netvoerder.1.gz \
            ./usr/share/metainfo/org.example.netvoerder.metainfo.xml; do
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
binary=$scratch/unpacked/usr/bin/netvoerder
check "program is position independent (PIE)" sh -c "file '$binary' | grep -q 'pie executable'"
check "program has read-only relocations bound at start (relro, now)" \
  sh -c "readelf -lW '$binary' | grep -q GNU_RELRO && readelf -dW '$binary' | grep -q 'BIND_NOW\|FLAGS.*NOW'"
check "program has the stack protector" sh -c "readelf -sW --dyn-syms '$binary' | grep -q __stack_chk_fail"
# Fortify leaves a mark in the binary only where a call's size is unknown at
# compile time, which this program may not have; the build flags are checked,
# and lintian reports unfortified calls (hardening-no-fortify-functions).
for library in netvoerder_core netvoerder_ui netvoerder; do
  check "$library is compiled with _FORTIFY_SOURCE=2" grep -q "_FORTIFY_SOURCE=2" "$build/CMakeFiles/$library.dir/flags.make"
done

# lintian as a Debian maintainer runs it: no errors; warnings are listed and
# each one left is explained in lintian-explained beside this script.
if command -v lintian >/dev/null; then
  lintian --allow-root --no-tag-display-limit --suppress-tags-from-file "$(dirname "$0")/lintian-explained" \
    "$deb" >"$scratch/lintian.log" 2>&1
  cat "$scratch/lintian.log"
  check "lintian reports no errors" sh -c "! grep -q '^E: ' '$scratch/lintian.log'"
  check "lintian reports no warnings but the explained ones" sh -c "! grep -q '^W: ' '$scratch/lintian.log'"
else
  echo "SKIP   : lintian is not installed"
fi

echo "$checks checks, $failures failed"
[ "$failures" -eq 0 ]
