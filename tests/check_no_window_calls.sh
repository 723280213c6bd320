#!/bin/sh
# Fails when a library that must work without windows (the engine, the
# settings file) calls a function the window half of the platform layer
# defines (windows, dialogs, message boxes, the message queue), or when a
# program built on them alone loads Qt.
#   check_no_window_calls.sh NM "LIBRARIES" "WINDOW_LIBRARIES" "PROGRAMS"
set -eu
nm=$1 libraries=$2 window_libraries=$3 programs=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Global definitions only: a template instance both sides happen to emit
# (weak) is no call into the window half.
for library in $window_libraries; do
  "$nm" --defined-only --format=posix "$library"
done | awk 'NF >= 2 && $2 ~ /^[TDBR]$/ { print $1 }' | sort -u >"$scratch/window"
# A check that finds no window function at all would pass whatever is linked.
if ! c++filt <"$scratch/window" | grep -q '^MessageBox('; then
  echo "no MessageBox among the definitions of: $window_libraries"
  exit 1
fi

failed=0
for library in $libraries; do
  "$nm" --undefined-only --format=posix "$library" | awk 'NF >= 2 && $2 == "U" { print $1 }' |
    sort -u >"$scratch/undefined"
  calls=$(comm -12 "$scratch/undefined" "$scratch/window" | c++filt)
  if [ -n "$calls" ]; then
    echo "$(basename "$library") calls the window half:"
    echo "$calls" | sed 's/^/  /'
    failed=1
  fi
done
for program in $programs; do
  qt=$(ldd "$program" | grep 'libQt' || true)
  if [ -n "$qt" ]; then
    echo "$(basename "$program") loads Qt:"
    echo "$qt"
    failed=1
  fi
done
exit $failed
