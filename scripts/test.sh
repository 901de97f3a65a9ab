#!/bin/sh
# Installs, builds and runs every test. With --sanitize, builds and runs them with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize instead.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=build-sanitize
    scripts/build.sh "$build_dir" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
else
    build_dir=build
    scripts/build.sh "$build_dir" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE=OFF
fi
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
