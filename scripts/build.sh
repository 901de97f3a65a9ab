#!/bin/sh
# Configures and builds into the folder given (default: build). Further arguments go to
# CMake's configure step.
set -eu
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
if [ $# -gt 0 ]; then shift; fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"
