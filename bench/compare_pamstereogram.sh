#!/usr/bin/env bash
# Times the whole command-line tool making a 1600 x 1200 filter stereogram
# against netpbm's pamstereogram on the same depth picture, alternating the
# two for several repetitions, and prints the ratio of the best times.
#
#   bench/compare_pamstereogram.sh [BUILD_DIR] [DEPTH.bmp] [REPETITIONS]
#
# The tool reads the filter and palette from data/vexolw.cfg.
#
# pamstereogram gets the depth picture already scaled to 1600 x 1200 (and
# inverted, since it takes bright as near where ours takes white as far);
# that preparation is not timed. The tool scales the picture itself, so its
# time includes reading the BMP, generating and writing the result.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
depth=${2:-$top/data/samples/domes.bmp}
repetitions=${3:-5}
render=$build/tools/vexolw-render
settings=$top/data/vexolw.cfg

[[ -x $render ]] || { echo "no $render: build the project first" >&2; exit 1; }
for tool in bmptopnm pamscale pnminvert pamstereogram; do
    command -v "$tool" >/dev/null || { echo "$tool not found (netpbm)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bmptopnm "$depth" 2>/dev/null | pamscale -xsize 1600 -ysize 1200 | pnminvert >"$work/depth.pnm"

# Nanoseconds taken by one run of a command, its standard output going to
# the file named first. A failing command stops the comparison.
elapsed() {
    local out=$1 start end
    shift
    start=$(date +%s%N)
    "$@" >"$out" 2>"$work/errors" || { cat "$work/errors" >&2; return 1; }
    end=$(date +%s%N)
    echo $((end - start))
}

milliseconds() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

best_ours=0 best_theirs=0
for ((i = 1; i <= repetitions; i++)); do
    # A new output file each time, as pamstereogram writes a new file too.
    rm -f "$work/ours.bmp"
    ours=$(elapsed /dev/null "$render" filter --depth "$depth" --out "$work/ours.bmp" \
        --settings "$settings" --size 1600x1200 --clock 1)
    theirs=$(elapsed "$work/theirs.pam" pamstereogram -grayscale "$work/depth.pnm")
    ((best_ours == 0 || ours < best_ours)) && best_ours=$ours
    ((best_theirs == 0 || theirs < best_theirs)) && best_theirs=$theirs
    echo "run $i: vexolw-render $(milliseconds "$ours") ms, pamstereogram $(milliseconds "$theirs") ms"
done
echo "best: vexolw-render $(milliseconds "$best_ours") ms, pamstereogram" \
    "$(milliseconds "$best_theirs") ms, ratio" \
    "$(awk -v a="$best_ours" -v b="$best_theirs" 'BEGIN { printf "%.2f", a / b }')"
