#!/usr/bin/env bash
# The program's own use of the processor on a virtual X display, over 10 s:
#   bench/program_cpu.sh idle    [PROGRAM]  the face sample open, nothing to do
#   bench/program_cpu.sh animate [PROGRAM]  a 1600 x 1200 filter stereogram of
#                                           it, its palette animated at the
#                                           fastest speed (a step each 55 ms tick)
# PROGRAM defaults to build/app/vexolw. Prints the wake-ups (context switches
# of all the program's threads) per second and the share of one core used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?idle or animate}
program=$(realpath "${2:-$root/build/app/vexolw}")
seconds=10
fail() { echo "program_cpu: $*" >&2; exit 1; }
source "$root/tests/support/xvfb.sh"
need_tools Xvfb xdotool
[ -x "$program" ] || fail "no $program"
start_xvfb 2400x1800  # larger than the stereogram, for all of it to be shown

work=$(mktemp -d)
trap 'stop_programs; rm -rf "$work"' EXIT
cp -r "$root/data" "$work/data"
if [ "$mode" = animate ]; then
    # Last settings: screen size record 5 (1600 x 1200), animation speed 1.
    sed -i '1s/^0,1,1,0,0,100,0,0,/0,5,1,0,0,100,0,1,/; 1s/,640,480,/,1600,1200,/' \
        "$work/data/vexolw.cfg"
fi
(cd "$work/data" && exec "$program" samples/face.wmf) &
pid=$!
program_pids+=($pid)
main=$(wait_for_window "Vexolt for Window") || fail "the main window did not appear"
if [ "$mode" = animate ]; then
    xdotool windowfocus --sync "$main"
    xdotool key f
    dialog=$(wait_for_window "ステレオグラム設定（フィルター）") || fail "F opened no dialog"
    xdotool windowfocus --sync "$dialog"
    xdotool key Return
fi
sleep 3  # started, and the stereogram made

# Context switches and processor ticks of every thread of the program.
switches() {
    cat /proc/$pid/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'
}
ticks() {
    cat /proc/$pid/task/*/stat | awk '{ n += $14 + $15 } END { print n }'
}
s0=$(switches) t0=$(ticks)
sleep $seconds
s1=$(switches) t1=$(ticks)
hz=$(getconf CLK_TCK)
awk -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v hz="$hz" -v d=$seconds -v m="$mode" \
    'BEGIN { printf "%s: %.1f wake-ups/s, %.1f %% of a core\n", m, s / d, 100 * t / hz / d }'
