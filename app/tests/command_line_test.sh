#!/usr/bin/env bash
# The options that answer without a window: they must work with no display.
#   command_line_test.sh VEXOLW VERSION
set -uo pipefail
vexolw=$1 version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }

out=$("$vexolw" --help) || fail "--help exits $?"
[[ "$out" == Usage:\ vexolw* ]] || fail "--help prints: $out"
out=$("$vexolw" --version) || fail "--version exits $?"
[ "$out" = "vexolw $version" ] || fail "--version prints: $out"

for args in "--bogus" "-x" "a.wmf b.wmf"; do
  err=$("$vexolw" $args 2>&1 >/dev/null); status=$?
  [ $status -eq 2 ] || fail "'$args' exits $status"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'$args' says more than one line: $err"
done
