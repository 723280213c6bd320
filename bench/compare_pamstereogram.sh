#!/usr/bin/env bash
# Times the whole command-line tool against netpbm's pamstereogram making
# stereograms of the same size, one case after another in every repetition
# (so that a busy machine slows both alike), and prints for each case the
# median times, their ratio and the goal it is held to.
#
#   bench/compare_pamstereogram.sh [BUILD_DIR] [DEPTH.bmp] [REPETITIONS]
#
# The tool reads its filter and palettes from data/vexolw.cfg: palette 0
# has 61 colours (an 8-bit picture), palette 1 has 16 (a 4-bit one).
#
# pamstereogram gets the depth picture already at the output size (and
# inverted, since it takes bright as near where ours takes white as far);
# that preparation is not timed. The tool scales the picture itself, except
# in the case given a depth BMP of the output size, so its time includes
# reading the depth picture, generating and writing the result.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
depth=${2:-$top/data/samples/domes.bmp}
repetitions=${3:-7}
render=$build/tools/vexolw-render
settings=$top/data/vexolw.cfg
tile=$top/data/texture/marble.bmp

[[ -x $render ]] || { echo "no $render: build the project first" >&2; exit 1; }
for tool in bmptopnm pamscale pnminvert pamstereogram; do
    command -v "$tool" >/dev/null || { echo "$tool not found (netpbm)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 1600x1200 640x480; do
    bmptopnm "$depth" 2>/dev/null | pamscale -xsize "${size%x*}" -ysize "${size#*x}" |
        pnminvert >"$work/depth$size.pnm"
done
bmptopnm "$tile" 2>/dev/null >"$work/tile.ppm"
"$render" depth --depth "$depth" --depth-size 1600x1200 --out "$work/depth1600x1200.bmp"

# Each case: name, goal (at most this ratio), the tool's arguments after
# the command and its output, pamstereogram's arguments.
cases=(
    "filter 8-bit 1600x1200|0.25|filter --depth $depth --palette 0 --size 1600x1200 --out $work/o.bmp --clock 1|-grayscale $work/depth1600x1200.pnm"
    "filter 4-bit 1600x1200|0.25|filter --depth $depth --palette 1 --size 1600x1200 --out $work/o.bmp --clock 1|-grayscale $work/depth1600x1200.pnm"
    "texture 8-bit 1600x1200|0.25|texture --depth $depth --texture $tile --size 1600x1200 --out $work/o.bmp|-patfile $work/tile.ppm $work/depth1600x1200.pnm"
    "filter 8-bit 640x480|0.5|filter --depth $depth --palette 0 --size 640x480 --out $work/o.bmp --clock 1|-grayscale $work/depth640x480.pnm"
    "filter 8-bit from a 1600x1200 BMP|0.35|filter --depth $work/depth1600x1200.bmp --palette 0 --size 1600x1200 --out $work/o.bmp --clock 1|-grayscale $work/depth1600x1200.pnm"
    "filter 8-bit 1600x1200 PNG|0.5|filter --depth $depth --palette 0 --size 1600x1200 --out $work/o.png --clock 1|-grayscale $work/depth1600x1200.pnm"
)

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

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
milliseconds() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

declare -a ours theirs
for ((i = 1; i <= repetitions; i++)); do
    for c in "${!cases[@]}"; do
        IFS='|' read -r _ _ ourArgs theirArgs <<<"${cases[$c]}"
        # A new output file each time, as pamstereogram writes a new file too.
        rm -f "$work/o.bmp" "$work/o.png"
        # shellcheck disable=SC2086 # the arguments are split as written
        ours[c]+=" $(elapsed /dev/null "$render" $ourArgs --settings "$settings")"
        # shellcheck disable=SC2086
        theirs[c]+=" $(elapsed "$work/theirs.pam" pamstereogram $theirArgs)"
    done
done

printf '%-36s %10s %14s %7s %6s\n' case "ours ms" "pamstereo ms" ratio goal
for c in "${!cases[@]}"; do
    IFS='|' read -r name goal _ _ <<<"${cases[$c]}"
    a=$(median <<<"${ours[c]}") b=$(median <<<"${theirs[c]}")
    ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
    met=$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (r <= g ? "met" : "not met") }')
    printf '%-36s %10s %14s %7s %6s %s\n' "$name" "$(milliseconds "$a")" "$(milliseconds "$b")" \
        "$ratio" "$goal" "$met"
done
