#!/bin/sh
# Installs what Velmora needs to build, test and run on Debian 12. Safe to run again:
# when everything is present it only checks.
#   --windows   also the MinGW-w64 cross compiler and Wine (scripts/test.sh --windows)
#   --package   also the Debian packaging and checking tools (scripts/package.sh)
set -eu

PACKAGES="build-essential cmake pkg-config python3
libgtest-dev libgmock-dev googletest libbenchmark-dev
qt6-base-dev libgl-dev fonts-dejavu-core
qpdf poppler-utils ghostscript libxml2-utils desktop-file-utils"

for option in "$@"; do
    case "$option" in
        --windows) PACKAGES="$PACKAGES g++-mingw-w64-x86-64-posix wine wine64" ;;
        --package) PACKAGES="$PACKAGES dpkg-dev fakeroot file lintian shared-mime-info" ;;
        *) echo "install-deps.sh: unknown option $option" >&2; exit 1 ;;
    esac
done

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
