#!/usr/bin/env bash
# A clone tests itself with nothing beside it. The repository is cloned into
# a fresh folder of its own (no ../shared or anything else next to it) and
# configured there; then
#   1. every test's command, arguments, environment and working folder, and
#      every path compiled into a program, lie inside the clone (or are the
#      system's programs and libraries);
#   2. the tests that read files of the repository (the Access import's
#      fixture) are built in the clone and pass there, and every file their
#      run opens, tries or runs lies inside the clone, its scratch folders or
#      the system's folders.
# Only what is committed is cloned: a file the tests need but never added
# shows up here. The whole suite in a fresh clone is what .ci/run runs.
# Usage: fresh_clone_test.sh SOURCE_DIR CMAKE CTEST
# Exits 77 (skipped) when the source is not a git checkout or git or strace
# is missing.
set -u

source_dir=$(cd "$1" && pwd -P)
cmake=$2
ctest=$3

command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
command -v strace >/dev/null || { echo "SKIP: strace is not installed (scripts/install-deps.sh --tests)"; exit 77; }
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
    || { echo "SKIP: $source_dir is not a git checkout"; exit 77; }

scratch=$(mktemp -d /tmp/netvoerder-clone.XXXXXX) || exit 1
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/netvoerder"
failed=0
fail() { failed=1; echo "FAIL: $1"; }

git clone -q --no-hardlinks "$source_dir" "$clone" || { echo "FAIL: git clone"; exit 1; }
[ "$(ls -A "$scratch")" = netvoerder ] || { echo "FAIL: the clone's folder holds more than the clone"; exit 1; }

# The build shares the compiler cache with every other build on this machine,
# keyed on paths relative to the clone, so a second run compiles little.
export CCACHE_BASEDIR="$clone" CCACHE_NOHASHDIR=1
"$cmake" -S "$clone" -B "$clone/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; echo "FAIL: the clone does not configure"; exit 1; }

# A path is the clone's when it lies in it; the system's folders are allowed
# for programs, libraries, fonts and devices; scratch folders are the tests'
# own (made with mktemp). Anything else is read from beside the clone.
outside() {   # outside: paths on standard input that are neither the clone's nor the system's
    python3 -c '
import os, sys
clone, scratch = sys.argv[1], os.path.dirname(sys.argv[1])
own = [clone, scratch + "/home"]
allowed = [clone, "/usr", "/lib", "/lib64", "/bin", "/sbin", "/etc", "/proc", "/sys", "/dev", "/tmp", "/run", "/var/tmp"]
seen = set()
for line in sys.stdin:
    path = line.rstrip("\n")
    if not path or path in seen:
        continue
    seen.add(path)
    full = os.path.normpath(path if path.startswith("/") else os.path.join(clone, "build", path))
    if path.startswith("/") or ".." in path.split("/"):
        inside = lambda folders: any(full == a or full.startswith(a + "/") for a in folders)
        # The folders above the clone are looked at on the way to it (a path
        # made canonical); beside the clone is outside, though it lies in /tmp.
        if clone.startswith(full + "/"):
            continue
        if not inside(allowed) or (inside([scratch]) and not inside(own)):
            print(path)
' "$clone"
}

# --- 1. what the configured clone refers to ----------------------------------------------
"$ctest" --test-dir "$clone/build" --show-only=json-v1 >"$scratch/tests.json" 2>"$scratch/ctest.err" \
    || { cat "$scratch/ctest.err"; echo "FAIL: ctest cannot list the clone's tests"; exit 1; }
count=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["tests"]))' "$scratch/tests.json")
[ "$count" -gt 50 ] || fail "the clone lists only $count tests"
referred=$(python3 -c '
import json, re, sys
data = json.load(open(sys.argv[1]))
words = []
for t in data["tests"]:
    words += t.get("command", [])
    for p in t.get("properties", []):
        if p["name"] in ("ENVIRONMENT", "WORKING_DIRECTORY"):
            v = p["value"]
            words += v if isinstance(v, list) else [v]
for c in json.load(open(sys.argv[2])):
    words += re.findall(r"-D\w+=\\?\"([^\"\\]+)", c["command"])
for w in words:
    for part in re.split(r"[=;:]", w):
        if part.startswith("/") or "../" in part:
            print(part)
' "$scratch/tests.json" "$clone/build/compile_commands.json" | outside)
[ -z "$referred" ] || fail "the clone's tests refer to files outside it:
$referred"

# --- 2. the tests that read the repository's files, run in the clone ------------------------
readers=(test_accessimport)
"$cmake" --build "$clone/build" -j6 --target "${readers[@]}" >"$scratch/build.log" 2>&1 \
    || { tail -n 30 "$scratch/build.log"; echo "FAIL: the clone does not build ${readers[*]}"; exit 1; }
mkdir -p "$scratch/home"
pattern="^($(IFS='|'; echo "${readers[*]}"))\$"
# Run from inside the clone, with a home of its own and only the system's
# programs on the path (a search along a longer path tries files elsewhere).
(cd "$clone/build" && HOME="$scratch/home" PATH=/usr/bin:/bin strace -f -qq -s 4096 -e trace=%file -o "$scratch/files.trace" \
    "$ctest" -R "$pattern" --output-on-failure) >"$scratch/run.log" 2>&1 \
    || { cat "$scratch/run.log"; fail "${readers[*]} fail in the clone"; }
grep -q "100% tests passed" "$scratch/run.log" || fail "not every test ran in the clone: $(tail -n 3 "$scratch/run.log")"
grep -q "access2000-netvoerderbase.mdb" "$scratch/files.trace" || fail "the run did not read the fixture at all"
opened=$(grep -o '"[^"]*"' "$scratch/files.trace" | tr -d '"' | outside)
[ -z "$opened" ] || fail "the tests in the clone touched files outside it:
$opened"

[ "$failed" -eq 0 ] && echo "PASS: a fresh clone with nothing beside it tests itself from its own files"
exit "$failed"
