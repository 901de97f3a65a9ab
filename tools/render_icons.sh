#!/bin/sh
# Renders data/icons/velmora.svg into the PNG sizes the desktop icon theme uses,
# data/icons/velmora-<size>.png. The PNG files are committed, so that building and
# installing need no SVG renderer; run this again after changing the SVG.
set -eu
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null 2>&1; then
    [ "$(id -u)" -eq 0 ] && as_root="" || as_root="sudo"
    DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q --no-install-recommends librsvg2-bin
fi
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" data/icons/velmora.svg \
        --output "data/icons/velmora-$size.png"
done
