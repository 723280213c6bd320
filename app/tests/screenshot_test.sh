#!/usr/bin/env bash
# Starts the program on a virtual X display in its data/ folder, checks the
# window's class, takes a screenshot of the main window and checks the tool
# strip's 16 colour cells in it, opens the version dialog from the Help menu
# by its keys, and ends the program through ファイル → 終了.
#   screenshot_test.sh PROGRAM DATA_DIR OUTPUT_DIR
set -euo pipefail
program=$1 data=$2 out=$3
mkdir -p "$out"
fail() { echo "screenshot test: $*" >&2; exit 1; }
source "$(dirname "$0")/../../tests/support/xvfb.sh"
need_tools Xvfb xdotool xwininfo xprop /usr/bin/import /usr/bin/convert
start_xvfb

(cd "$data" && exec "$program") &
program_pid=$!
program_pids+=("$program_pid")
main=$(wait_for_window "Vexolt for Window") || fail "the main window did not appear"
sleep 1  # let it paint

# Docks match the window to the desktop entry (StartupWMClass) by its class.
wm_class=$(xprop -id "$main" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "vexolw", "vexolw"' ] || fail "window class: $wm_class"

# The window's own pixels; the strip is the band under the menu bar.
/usr/bin/import -window "$main" "$out/main_window.png"
eval "$(xwininfo -id "$main" | awk '/Width:/ {print "width=" $2} /Height:/ {print "height=" $2}')"
[ "$width" -gt 300 ] && [ "$height" -gt 200 ] || fail "window of ${width}x${height}"
colours=$(/usr/bin/convert "$out/main_window.png" -crop "${width}x$((height / 5))+0+0" +repage \
    -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u)
for c in FFFFFF 00FFFF FF00FF 0000FF FFFF00 00FF00 FF0000 808080 C0C0C0 008080 800080 \
         000080 808000 008000 800000 000000; do
    grep -q "#$c" <<<"$colours" || fail "depth colour #$c missing from the tool strip"
done

# Help (ヘルプ(&H)) → バージョン情報(&V)...
xdotool windowfocus --sync "$main"
xdotool key alt+h
sleep 0.3
xdotool key v
about=$(wait_for_window "のバージョン情報") || fail "the version dialog did not open"
/usr/bin/import -window root "$out/version_dialog.png"
xdotool windowfocus --sync "$about"
xdotool key Return
for _ in $(seq 50); do
    xdotool search --name "のバージョン情報" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --name "のバージョン情報" >/dev/null 2>&1 && fail "the version dialog did not close"

# ファイル(&F) → 終了(&X) ends the program cleanly.
xdotool windowfocus --sync "$main"
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end on 終了"
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "screenshot test: passed; screenshots in $out"
