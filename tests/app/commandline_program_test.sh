#!/usr/bin/env bash
# The command line of the real executable, without any display: --help and
# --version answer and exit 0, a wrong command line is refused in Dutch with
# exit 2, and none of them writes anything in the home folder.
# Usage: commandline_program_test.sh NETVOERDER
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0
pass() { echo "PASS   : $1"; }
fail() { failures=$((failures + 1)); echo "FAIL!  : $1"; }

# run EXPECTED_STATUS ARGUMENTS...: runs the program with no display and every
# per-user folder in the empty home; leaves its output in $out and $err.
run() {
    local expected=$1; shift
    out=$(env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
          XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 \
          timeout 20 "$program" "$@" 2>"$home.err")
    status=$?
    err=$(cat "$home.err"); rm -f "$home.err"
    if [ "$status" -eq "$expected" ]; then pass "'$*' exits $expected"; else fail "'$*' exits $status, not $expected ($err)"; fi
    if [ -z "$(ls -A "$home")" ]; then pass "'$*' writes nothing"; else fail "'$*' wrote $(find "$home" | tr '\n' ' ')"; fi
}
has() {   # has WHAT TEXT PATTERN
    if grep -qF -- "$3" <<<"$2"; then pass "$1"; else fail "$1: no \"$3\" in: $2"; fi
}

for help in --help -h; do
    run 0 "$help"
    has "$help begins with the Dutch usage line" "$out" "Gebruik: netvoerder [OPTIES]"
    for option in "-h, --help" "-v, --version" "--map MAP" "--database ADRES" "--importeer BESTAND" \
                  "--naar-club ADRES" "--van-club ADRES"; do
        has "$help lists $option" "$out" "  $option "
    done
    [ -z "$err" ] && pass "$help says nothing on stderr" || fail "$help said on stderr: $err"
done

for version in --version -v; do
    run 0 "$version"
    if [[ "$out" =~ ^netvoerder\ [0-9]+\.[0-9]+\.[0-9]+$ ]]; then pass "$version prints the version"; else fail "$version printed: $out"; fi
done

# Refusals: the message, and stdout stays empty.
refused() {   # refused MESSAGE ARGUMENTS...
    local message=$1; shift
    run 2 "$@"
    has "'$*' says why" "$err" "$message"
    has "'$*' points at --help" "$err" "'netvoerder --help' toont alle opties."
    [ -z "$out" ] && pass "'$*' prints nothing on stdout" || fail "'$*' printed: $out"
}
refused "Onbekende optie: --bogus." --bogus
refused "Onbekende optie: --bogus." --map /tmp --bogus
refused "Bij de optie --map hoort een waarde: --map MAP." --map
refused "Bij de optie --naar-club hoort een waarde: --naar-club ADRES." --naar-club
refused "De optie --version neemt geen waarde." --version=2
refused "Netvoerder neemt geen losse argumenten, alleen opties: ronde.mdb." ronde.mdb

# Help wins over the rest of the line, a wrong option over help.
run 0 --map "$home/never" --help
[ -e "$home/never" ] && fail "--help with --map made the folder" || pass "--help with --map leaves the folder unmade"
run 2 --help --bogus

[ "$failures" -eq 0 ] && echo "All checks passed" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
