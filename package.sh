#!/usr/bin/env bash
# Builds the Debian package of Tamsel from a Release build in build-release/ and prints its
# path: build-release/tamsel_<version>_<architecture>.deb. Install it with
#   sudo apt install ./build-release/tamsel_*.deb
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TAMSEL_ROOT"

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSEL_BUILD_TESTS=OFF >/dev/null
cmake --build build-release
rm -f build-release/tamsel_*.deb
(cd build-release && cpack -G DEB >/dev/null)
ls build-release/tamsel_*.deb
