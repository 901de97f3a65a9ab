#!/bin/sh
# Installs, builds and runs every test. With --sanitize, builds and runs them with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize instead; with
# --sanitize=thread, with ThreadSanitizer in build-tsan (every test that proves on several
# workers at once, the desktop program's tests left out). With
# --windows, cross-compiles the core, velmora and the core tests for 64-bit Windows with
# MinGW-w64 in build-windows and runs the tests under Wine.
set -eu
cd "$(dirname "$0")/.."
jobs="$(nproc 2>/dev/null || echo 2)"
ctest_options=""
case "${1:-}" in
    --sanitize)
        scripts/install-deps.sh
        build_dir=build-sanitize
        scripts/build.sh "$build_dir" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
        ;;
    --sanitize=thread)
        scripts/install-deps.sh
        build_dir=build-tsan
        scripts/build.sh "$build_dir" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE_THREAD=ON \
            -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_GUI=OFF
        # A race ends the test that meets it, with both threads' stacks.
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
        export TSAN_OPTIONS
        ;;
    --windows)
        scripts/install-deps.sh --windows
        build_dir=build-windows
        scripts/build.sh "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
            -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_BENCH=OFF \
            -DVELMORA_GTEST_SOURCE_DIR=/usr/src/googletest
        # Wine keeps its own Windows folder in the build folder, says nothing, and needs
        # neither a display nor the .NET and browser add-ons.
        WINEPREFIX="$(pwd)/$build_dir/wine"
        WINEDEBUG=-all
        WINEDLLOVERRIDES="mscoree,mshtml="
        export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
        # One Wine server for every test program (one may be running already), ended
        # with the run. wineboot makes the Windows folder the first time and starts
        # Wine's own services now: started by a test, they would inherit its output and
        # keep CTest waiting for it to end.
        wineserver -p 2>/dev/null || true
        trap 'wineserver -k 2>/dev/null || true' EXIT
        wineboot --init >/dev/null 2>&1
        # Under load Wine now and then fails to start a child process at all ("cannot start
        # velmora.exe"); a test that meets that is run again, at most twice.
        ctest_options="--timeout 300 --repeat until-pass:3"
        ;;
    "")
        scripts/install-deps.sh
        build_dir=build
        scripts/build.sh "$build_dir" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE=OFF
        ;;
    *)
        echo "usage: scripts/test.sh [--sanitize | --sanitize=thread | --windows]" >&2
        exit 1
        ;;
esac
cd "$build_dir"
# shellcheck disable=SC2086 # the options are words
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" $ctest_options
