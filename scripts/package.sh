#!/bin/sh
# Builds the Debian package velmora_<version>_amd64.deb in build-package with Debian's
# hardening flags, installs it with dpkg (as root, as CI runs), checks the installed
# programs and files, runs lintian (any error fails), and removes the package again.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi

build_dir=build-package
step() { printf '== %s\n' "$*"; }

step "build"
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_GUI=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"
[ -x "$build_dir/src/ui/velmora-gui" ] || { echo "velmora-gui was not built (is Qt 6 installed?)" >&2; exit 1; }
rm -f "$build_dir"/velmora_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
version="$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
package="$build_dir/velmora_${version}_amd64.deb"
[ -f "$package" ] || { echo "cpack did not make $package" >&2; exit 1; }
dpkg-deb --field "$package" Package Version Architecture Depends

step "install"
$as_root dpkg -i "$package"
# The package goes again however the checks end.
trap '$as_root dpkg -P velmora >/dev/null' EXIT

step "installed programs"
examples=/usr/share/doc/velmora/examples
/usr/bin/velmora --version
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/velmora-gui --version
check_installed_example() {
    # The example holds false and not-round touches on purpose, and an Other composition
    # that check leaves unproved (it runs no outside prover without --other): the verdicts
    # must be those of the build, and the exit status 3, for touches that are not true.
    check_status=0
    /usr/bin/velmora check "$examples/collection.cmp" > "$build_dir/installed-check.txt" ||
        check_status=$?
    cat "$build_dir/installed-check.txt"
    if [ "$check_status" -ne 3 ]; then
        echo "velmora check of the installed example: exit status $check_status, expected 3" >&2
        exit 1
    fi
    "$build_dir/src/velmora" check examples/collection.cmp | cmp - "$build_dir/installed-check.txt"
    tail -n 1 "$build_dir/installed-check.txt" |
        grep -qx '16 compositions: 10 true, 3 false, 1 not round, 0 errors, 2 not proved'
}
check_installed_example
man -w velmora velmora-gui
for page in velmora velmora-gui; do
    warnings="$(man --warnings -l "/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || { echo "$page(1): $warnings" >&2; exit 1; }
done
bash --norc -c '. /usr/share/bash-completion/completions/velmora && complete -p velmora'

step "desktop entry, MIME type and icon"
desktop-file-validate /usr/share/applications/velmora.desktop
xmllint --noout /usr/share/mime/packages/velmora.xml
# dpkg's triggers have run update-mime-database and update-desktop-database.
grep -qx 'application/x-velmora-collection:\*\.cmp' /usr/share/mime/globs
grep -q '^application/x-velmora-collection=velmora.desktop;' /usr/share/applications/mimeinfo.cache
ls /usr/share/icons/hicolor/*/apps/velmora.*

step "lintian"
# Its exit status is 1 for an error in the package and 2 when lintian itself fails;
# warnings and notes are listed and do not fail.
lintian_status=0
lintian --info --display-info --fail-on error "$package" > "$build_dir/lintian.txt" 2>&1 ||
    lintian_status=$?
cat "$build_dir/lintian.txt"
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian: status $lintian_status" >&2
    exit 1
fi

step "remove"
trap - EXIT
$as_root dpkg -P velmora
if [ -e /usr/bin/velmora ] || [ -e /usr/share/applications/velmora.desktop ]; then
    echo "files of the package are left after removing it" >&2
    exit 1
fi
echo "package checks passed: $package"
