#!/usr/bin/env bash
# Runs the sample program on a virtual screen: presses an accelerator key,
# opens a dialog through the Japanese menu with the mouse, takes a
# screenshot and checks that it shows something.
#   xvfb_smoke_test.sh PROGRAM SCREENSHOT
set -euo pipefail
program=$1
shot=$2
work=$(mktemp -d)
cleanup() {
    [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses, chosen by Xvfb itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

"$program" &
app=$!
window=$(timeout 10 xdotool search --sync --name 'サンプル' | head -1)
xdotool windowfocus --sync "$window"

# T starts the clock, whose ticks show in the title.
xdotool key t
for _ in $(seq 50); do
    [[ $(xdotool getwindowname "$window") == 'サンプル (1)' ]] && break
    sleep 0.1
done
[[ $(xdotool getwindowname "$window") == 'サンプル ('* ]] || { echo "the accelerator did nothing"; exit 1; }

# ファイル(F) is at the left of the menu bar; its first item opens the dialog.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 30)) $((Y + 8)) click 1
sleep 0.5
xdotool key Down Return
dialog=$(timeout 10 xdotool search --sync --name 'サンプル設定' | head -1)
[[ -n $dialog ]] || { echo "the menu did not open the dialog"; exit 1; }
sleep 0.5
import -window root "$shot"

# A blank screen has one colour; the window, menu and dialog have many.
colours=$(convert "$shot" -format '%k' info:)
echo "screenshot $shot: $colours colours"
(( colours > 20 )) || { echo "the screenshot is blank"; exit 1; }

xdotool windowfocus --sync "$dialog"
xdotool key Escape
xdotool windowfocus --sync "$window"

# ヘルプ(H) at the right end of the bar, by its mnemonic: a message box.
xdotool key alt+h
sleep 0.3
xdotool key Return
box=$(timeout 10 xdotool search --sync --name '^情報$' | head -1)
[[ -n $box ]] || { echo "the help menu did not show the message box"; exit 1; }
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do xdotool search --name '^情報$' >/dev/null || break; sleep 0.1; done
if xdotool search --name '^情報$' >/dev/null; then echo "the message box did not close"; exit 1; fi

xdotool windowfocus --sync "$window"
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "the program did not end"; exit 1; fi
wait "$app"
app=
