#!/usr/bin/env bash
# Remakes the foreign metafile fixtures: each SVG drawing here is opened in
# LibreOffice Draw and exported both as WMF and as PNG, so that the tests can
# compare where our playback puts the shapes with where that program does.
# Needs LibreOffice Draw (Debian: libreoffice-draw); the tests do not.
set -euo pipefail
cd "$(dirname "$0")"
export HOME=$(mktemp -d)
trap 'rm -rf "$HOME"' EXIT
for svg in libreoffice-*.svg; do
  soffice --headless --convert-to wmf "$svg" >/dev/null
  soffice --headless --convert-to png "$svg" >/dev/null
done
