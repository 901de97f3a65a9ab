#!/bin/sh
# Installs, builds and runs velmora on the bundled example collection.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF
echo "== velmora list examples/collection.cmp"
build/src/velmora list examples/collection.cmp
echo "== velmora prove examples/collection.cmp"
build/src/velmora prove examples/collection.cmp
