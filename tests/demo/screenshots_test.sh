#!/usr/bin/env bash
# The guide's screenshot script runs from start to end on the built program
# and makes every picture on both screens; the guide's pictures in the
# repository have the sizes it makes (the pixels are not compared).
# Usage: screenshots_test.sh SOURCE_DIR BUILD_DIR OUT_DIR
# Exits 77 (skipped) when the tools for a virtual display are missing.
set -u
source_dir=$1 build=$2 out=$3
for tool in xvfb-run xauth xdotool faketime; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$out"
bash "$source_dir/scripts/screenshots.sh" --build "$build" --out "$out" || { echo "FAIL: the script failed"; exit 1; }
failures=0
for size in 1366x768 1920x1080; do
    width=${size%x*} height=${size#*x}
    for picture in round-sheet directory notes statistics; do
        file=$out/$size/$picture.png
        read -r w h < <(file "$file" 2>/dev/null | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\).*/\1 \2/p')
        if [ -n "${w:-}" ] && [ "$w" -le "$width" ] && [ "$h" -le "$height" ]; then
            echo "PASS   : $size/$picture.png ($w x $h)"
        else
            echo "FAIL!  : $size/$picture.png is missing or larger than the screen"
            failures=$((failures + 1))
        fi
        # The guide's own picture is one the script made from the program as
        # it is: a window that changed its size since shows in its size.
        kept=$source_dir/docs/screenshots/$size/$picture.png
        read -r kw kh < <(file "$kept" 2>/dev/null | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\).*/\1 \2/p')
        if [ "${kw:-}x${kh:-}" = "${w:-}x${h:-}" ]; then
            echo "PASS   : docs/screenshots/$size/$picture.png has the size the script makes"
        else
            echo "FAIL!  : docs/screenshots/$size/$picture.png is ${kw:-?} x ${kh:-?}, the script makes ${w:-?} x ${h:-?}: run scripts/screenshots.sh"
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ]
