#!/usr/bin/env bash
# Installs what is missing, builds Release and starts Tamsel.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TAMSEL_ROOT"

ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSEL_BUILD_TESTS=OFF "${CMAKE_LAUNCHER_ARGS[@]}" >/dev/null
cmake --build build-release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "tamsel: no display found (DISPLAY is not set); try: xvfb-run ./run.sh" >&2
    exit 1
fi
exec ./build-release/app/tamsel "$@"
