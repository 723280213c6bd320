#!/usr/bin/env bash
# When the tool's output reaches the disk: a file that replaces another is
# synced before it takes the old one's name (and its folder after), so a
# crash leaves the old file or the new one; a new file is named as soon as
# it is written, with no sync.
#   file_sync_test.sh VEXOLW_RENDER DATA_FOLDER
set -uo pipefail
render=$1 data=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v strace >/dev/null || fail "strace not found (scripts/setup installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trace() {
  # The leak checker of a sanitizer build cannot run under ptrace.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -e trace=fsync,fdatasync,sync_file_range,rename,renameat,renameat2,linkat \
    -o "$work/trace" "$render" depth --depth "$data/samples/domes.bmp" \
    --out "$work/out.bmp" || fail "the render failed"
  # Only the calls, in order, without process ids and arguments.
  sed -E 's/^[0-9]+ +//; s/\(.*//' "$work/trace" | tr '\n' ' '
}

calls=$(trace)
[ -z "$calls" ] || [ "$calls" = "linkat " ] || fail "a new file: $calls"
[ -s "$work/out.bmp" ] || fail "no new file"

calls=$(trace)
case "$calls" in
  "fsync linkat rename fsync "|"fsync rename fsync ") ;;
  *) fail "a replaced file: $calls" ;;
esac
exit 0
