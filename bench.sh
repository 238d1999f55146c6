#!/usr/bin/env bash
# Installs what is missing, builds Release with the benchmarks in build-bench, runs every
# benchmark and prints one table: each benchmark's median against the budget it reports.
#
#   ./bench.sh [repetitions]     (5 when not given)
#
# The raw results (console and JSON, one pair per benchmark program) stay in
# build-bench/bench-results/.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TAMSEL_ROOT"

repetitions="${1:-5}"
if ! [[ "$repetitions" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: ./bench.sh [repetitions]" >&2
    exit 2
fi

# python3-matplotlib: the peer that tamsel-render's process is measured against
# (bench/peer_wulff.py, run with Debian's /usr/bin/python3).
ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev python3 python3-matplotlib

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSEL_BUILD_BENCH=ON \
    -DTAMSEL_BUILD_TESTS=OFF "${CMAKE_LAUNCHER_ARGS[@]}" >/dev/null
cmake --build build-bench --target cycle_bench crystal_bench readout_bench holder_bench slip_bench kikuchi_bench picture_bench user_entries_bench process_bench

export QT_QPA_PLATFORM=offscreen
results=build-bench/bench-results
rm -rf "$results"
mkdir -p "$results"
for program in cycle_bench crystal_bench readout_bench holder_bench slip_bench kikuchi_bench picture_bench user_entries_bench process_bench; do
    echo "Running $program ($repetitions repetitions)..."
    "build-bench/bench/$program" --benchmark_repetitions="$repetitions" \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$program.json" --benchmark_out_format=json \
        >"$results/$program.txt" 2>&1
done

python3 - "$results"/*.json <<'PY'
import json
import re
import sys

# Budgets come from the benchmarks themselves: target_us against the median wall-clock time,
# target_MB against the median of the rss_MB counter.
UNIT_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def time_text(us):
    return f"{us:.1f} µs" if us < 1000 else f"{us / 1000:.2f} ms"


rows = []
peers = []
load = None
for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    load = load or data.get("context", {}).get("load_avg")
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "aggregate" or b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(manual_time|iterations:\d+)", "", b["run_name"])
        if b.get("error_occurred"):
            rows.append((name, "error", "", b.get("error_message", "")))
            continue
        if "target_MB" in b:
            value, target = b.get("rss_MB", float("nan")), b["target_MB"]
            rows.append((name, f"{value:.1f} MB", f"{target:.0f} MB",
                         "yes" if value < target else "NO"))
            continue
        us = b["real_time"] * UNIT_US[b.get("time_unit", "ns")]
        if b.get("peer_ms"):
            cpu = f", {b['times_peer_cpu']:.1f}× in processor time" if "times_peer_cpu" in b else ""
            peers.append(f"{name}: {b['peer_ms'] * 1000 / us:.1f}× the peer's wall-clock time "
                         f"({time_text(b['peer_ms'] * 1000)}){cpu}")
        if b.get("floor_ms"):
            peers.append(f"{name}: {us / (b['floor_ms'] * 1000):.2f}× the minimal Qt program's "
                         f"wall-clock time ({time_text(b['floor_ms'] * 1000)})")
        if "target_us" in b:
            target = b["target_us"]
            rows.append((name, time_text(us), time_text(target), "yes" if us < target else "NO"))
        else:
            rows.append((name, time_text(us), "", ""))

if load:
    print(f"\nLoad average when the benchmarks started: {', '.join(f'{x:.2f}' for x in load)}")
header = ("benchmark", "median", "target", "met")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(4)]
line = "  ".join("{:<%d}" % w for w in widths)
print(line.format(*header))
print(line.format(*("-" * w for w in widths)))
for r in rows:
    print(line.format(*r))
for p in peers:
    print(p)
missed = sum(1 for r in rows if r[3] == "NO")
print(f"\n{missed} target(s) missed." if missed else "\nEvery target met.")
PY
