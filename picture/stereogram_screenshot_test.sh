#!/usr/bin/env bash
# Runs the stereogram screenshot test program on a virtual X display, so that
# the program's windows are real X windows and the screen can be captured.
#   stereogram_screenshot_test.sh TEST_PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1 out=$2
mkdir -p "$out"
work=$(mktemp -d)
cleanup() {
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for tool in Xvfb /usr/bin/import /usr/bin/convert; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup installs it)"; exit 1; }
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=xcb
export VEXOLT_SCREENSHOT_DIR=$out
"$program"
echo "screenshots in $out"
