#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads
# of it: the desktop entry, the AppStream data, the icons, the manual pages.
#   desktop_files_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 prefix=$2/usr
rm -rf "$2"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
id=org.vexolt.Vexolw
share=$prefix/share

for f in bin/vexolw bin/vexolw-render share/vexolw/vexolw.cfg share/vexolw/help/vexolw.html \
         share/vexolw/texture/stone.bmp share/vexolw/samples/face.wmf share/doc/vexolt/LICENSE; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$icon" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop entry"
grep -qx 'Exec=vexolw %f' "$share/applications/$id.desktop" || fail "Exec line"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"; fail "AppStream data"; }
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$share/metainfo/$id.metainfo.xml")
[ -n "$version" ] && [ "$version" != "@PROJECT_VERSION@" ] || fail "no release version"

for page in vexolw vexolw-render; do
  out=$(MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1" 2>&1 >/dev/null) || fail "man $page"
  [ -z "$out" ] || fail "man $page warns: $out"
  MANWIDTH=80 man -l "$share/man/man1/$page.1" | grep -q "$version" || fail "man $page has no version"
done
