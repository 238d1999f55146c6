#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole suite through ctest (Qt tests on the offscreen platform).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TAMSEL_ROOT"

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev cups \
    printer-driver-cups-pdf poppler-utils clang libclang-rt-14-dev

if [ -x scripts/print_spooler.sh ]; then
    source scripts/print_spooler.sh
    start_print_spooler
    export TAMSEL_REQUIRE_PRINTER=1
fi

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMSEL_SANITIZE=ON \
    -DTAMSEL_WERROR=ON -DTAMSEL_BUILD_BENCH=ON >/dev/null
cmake --build build-test

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$TAMSEL_ROOT/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"
