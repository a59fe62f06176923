#!/usr/bin/env bash
# Builds the program's fuzz targets with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, libFuzzer) in build-fuzz/, apart from the main
# build, and runs each: first over its seeds (fuzz/corpus/NAME/, which must
# all pass), then on new inputs for the given time.
#
#   scripts/fuzz.sh                    every target, 3 seconds each (the test run)
#   scripts/fuzz.sh --seconds 3600     every target, an hour each
#   scripts/fuzz.sh --seconds 0 memberimport roundjournal
#                                      those targets, until stopped (Ctrl+C)
#
# New inputs that reach new code are kept in build-fuzz/corpus/NAME/; an input
# that crashes is written to build-fuzz/artifacts/NAME/ and the run fails.
# Such an input belongs in fuzz/corpus/NAME/ (and in a regular test) once the
# fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(accessreader accessimport memberimport settingsfiles roundjournal databaseopen serveraddress commandline)
seconds=3
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --seconds=*) seconds="${1#*=}"; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
[ ${#names[@]} -eq 0 ] && names=("${all[@]}")
for name in "${names[@]}"; do
  [ -d "fuzz/corpus/$name" ] || { echo "fuzz.sh: no fuzz target $name (there are: ${all[*]})" >&2; exit 2; }
done

CXX=clang++-14 cmake -S . -B build-fuzz -DNETVOERDER_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers >build-fuzz/build.log 2>&1 \
  || { tail -n 60 build-fuzz/build.log >&2; echo "fuzz.sh: the fuzz targets did not build (build-fuzz/build.log)" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for name in "${names[@]}"; do
  work="build-fuzz/corpus/$name"
  artifacts="build-fuzz/artifacts/$name"
  rm -rf "$artifacts"   # what a run writes there is its own
  mkdir -p "$work" "$artifacts"
  cp -n "fuzz/corpus/$name"/* "$work"/
  # The Access targets also start from the whole Access file of the tests.
  case "$name" in access*) cp -n tests/fixtures/*.mdb "$work"/ ;; esac
  log="build-fuzz/fuzz-$name.log"
  limit=()
  [ "$seconds" != 0 ] && limit=(-max_total_time="$seconds")
  if "build-fuzz/fuzz/fuzz_$name" "${limit[@]}" -timeout=30 -rss_limit_mb=3072 -artifact_prefix="$artifacts/" \
       "$work" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
  else
    failed+=("$name")
    echo "fuzz_$name FAILED (log: $log, inputs: $artifacts/)" >&2
    grep -E -A25 'ERROR|runtime error|Test unit written|SUMMARY' "$log" | head -60 >&2 || tail -40 "$log" >&2
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz.sh: failed: ${failed[*]}" >&2; exit 1; }
