#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole suite through ctest (Qt tests on the offscreen platform).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TAMSEL_ROOT"

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev cups \
    printer-driver-cups-pdf poppler-utils clang libclang-rt-14-dev ccache \
    "${PACKAGE_PACKAGES[@]}" desktop-file-utils appstream man-db groff-base \
    xvfb openbox x11-utils lintian libavogadro-data
source scripts/common.sh # again: ccache may have just been installed

if [ -x scripts/print_spooler.sh ]; then
    source scripts/print_spooler.sh
    start_print_spooler
    export TAMSEL_REQUIRE_PRINTER=1
fi

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMSEL_SANITIZE=ON \
    -DTAMSEL_WERROR=ON -DTAMSEL_BUILD_BENCH=ON "${CMAKE_LAUNCHER_ARGS[@]}" >/dev/null
cmake --build build-test

# A soak of the random window test runs after the suite, on its own (see README); the suite's
# own run of that test stays short.
soak_minutes="${TAMSEL_SOAK_MINUTES:-}"
unset TAMSEL_SOAK_MINUTES

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$TAMSEL_ROOT/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"

if [ -n "$soak_minutes" ]; then
    echo "Soak: the random window test for $soak_minutes minutes"
    TAMSEL_SOAK_MINUTES="$soak_minutes" build-test/tests/app/app_robust_window_test randomUse summary
fi

# Fuzzing (libFuzzer needs clang): each target runs briefly from its seed inputs; the inputs it
# finds stay in build-fuzz/corpus, a crash input in build-fuzz/artifacts.
fuzz_seconds="${TAMSEL_FUZZ_SECONDS:-20}"
if command -v clang++ >/dev/null && [ "$fuzz_seconds" -gt 0 ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAMSEL_BUILD_FUZZ=ON -DTAMSEL_BUILD_APP=OFF -DTAMSEL_BUILD_TESTS=OFF -DTAMSEL_WERROR=OFF \
        >/dev/null
    cmake --build build-fuzz
    mkdir -p build-fuzz/artifacts
    for target in box_number render_options lattice crystal_file; do
        mkdir -p "build-fuzz/corpus/$target"
        echo "Fuzzing ${target} for ${fuzz_seconds} s"
        "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$fuzz_seconds" -max_len=8192 \
            -timeout=10 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${target}-" \
            "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>&1 | grep -v '^#[0-9]'
    done
elif [ "$fuzz_seconds" -gt 0 ]; then
    echo "Fuzzing skipped: clang++ is not installed"
fi
