#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it as a new user would:
# started in an empty home folder, the program keeps its settings in the
# user's configuration folder, seeded from the installed one; started in a
# folder with its own settings file, it keeps them there and leaves the home
# folder alone. Each run makes a filter stereogram with F and Enter, which
# writes the parameter line ("1," first: the dialog ended with OK).
#   installed_program_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
fail() { echo "installed program test: $*" >&2; exit 1; }
source "$(dirname "$0")/../../tests/support/xvfb.sh"
need_tools Xvfb xdotool
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
start_xvfb

# Runs the installed program in folder $1 with HOME=$2, makes a filter
# stereogram, waits until settings file $3 has the new parameter line and
# ends the program.
make_stereogram_in() {
    local folder=$1 home=$2 settings=$3
    (cd "$folder" && HOME=$home XDG_CONFIG_HOME= exec "$prefix/bin/vexolw") &
    program_pids+=($!)
    local main dialog
    main=$(wait_for_window "Vexolt for Window") || fail "the main window did not appear"
    xdotool windowfocus --sync "$main"
    xdotool key f
    dialog=$(wait_for_window "ステレオグラム設定（フィルター）") || fail "F opened no dialog in $folder"
    xdotool windowfocus --sync "$dialog"
    xdotool key Return
    for _ in $(seq 100); do
        head -c 2 "$settings" 2>/dev/null | grep -q '^1,' && break
        sleep 0.1
    done
    head -c 2 "$settings" 2>/dev/null | grep -q '^1,' || fail "no new parameter line in $settings"
    kill "${program_pids[-1]}"
    wait "${program_pids[-1]}" 2>/dev/null || true
}

home=$scratch/home
mkdir -p "$home"
make_stereogram_in "$home" "$home" "$home/.config/vexolw/vexolw.cfg"
cmp -s <(tail -n +2 "$home/.config/vexolw/vexolw.cfg") <(tail -n +2 "$prefix/share/vexolw/vexolw.cfg") ||
    fail "the user's settings file is not the installed one"

# vexolw-render takes its default settings file by the same rule.
home=$scratch/render-home
mkdir -p "$home"
sizes=$(cd "$home" && HOME=$home XDG_CONFIG_HOME= "$prefix/bin/vexolw-render" list sizes) ||
    fail "vexolw-render list sizes failed in an empty home"
[ -n "$sizes" ] && [ -s "$home/.config/vexolw/vexolw.cfg" ] ||
    fail "vexolw-render did not take the installed settings into the user's folder"

portable=$scratch/portable home=$scratch/other-home
cp -r "$prefix/share/vexolw" "$portable"
mkdir -p "$home"
make_stereogram_in "$portable" "$home" "$portable/vexolw.cfg"
[ -z "$(ls -A "$home")" ] || fail "the home folder got $(ls -A "$home") beside a portable folder"
echo "installed program test: passed"
