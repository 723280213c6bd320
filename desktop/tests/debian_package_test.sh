#!/usr/bin/env bash
# Makes the Debian package from a build and checks its control fields and its
# files against the install rules, then unpacks it into a scratch root and
# runs the tool from there.
#   debian_package_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
rm -rf "$scratch"; mkdir -p "$scratch"
(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
deb=$(ls "$scratch"/vexolw_*.deb)

fail() { echo "FAIL: $*"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = vexolw ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 fonts-ipafont-gothic xdg-utils libpng16-16 libjpeg62-turbo qt6-translations-l10n; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep"
done

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/vexolw ./usr/bin/vexolw-render ./usr/share/applications/org.vexolt.Vexolw.desktop \
         ./usr/share/metainfo/org.vexolt.Vexolw.metainfo.xml ./usr/share/man/man1/vexolw.1 \
         ./usr/share/icons/hicolor/scalable/apps/org.vexolt.Vexolw.svg ./usr/share/vexolw/vexolw.cfg; do
  grep -qx -- "$f" <<<"$files" || fail "$f is not in the package"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
cd "$root/usr/share/vexolw"
"$root/usr/bin/vexolw-render" depth --depth samples/face.wmf --out "$scratch/face.bmp" ||
  fail "the packaged tool does not run"
[ -s "$scratch/face.bmp" ] || fail "the packaged tool wrote nothing"
