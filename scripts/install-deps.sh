#!/bin/sh
# Installs what Velmora needs to build, test and run on Debian 12. Safe to run again:
# when everything is present it only checks.
set -eu

PACKAGES="build-essential cmake pkg-config python3
libgtest-dev libgmock-dev googletest libbenchmark-dev
qt6-base-dev libgl-dev fonts-dejavu-core
qpdf poppler-utils ghostscript libxml2-utils"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
echo "Installing:$missing"
$as_root apt-get update -q
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q --no-install-recommends $missing
