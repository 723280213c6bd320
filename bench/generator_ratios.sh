#!/usr/bin/env bash
# Each generator's time beside its floor, as a ratio:
#   bench/generator_ratios.sh [BUILD] [ROUNDS] [CORE]
# Runs BUILD/bench/stereogram_bench (default build) ROUNDS times (default 4),
# ten repetitions each, pinned to processor CORE (default 1), and prints the
# least ns per output pixel of every benchmark, then generator / floor.
# On a shared machine the least of many runs is what the code costs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
rounds=${2:-4}
core=${3:-1}
bench="$root/$build/bench/stereogram_bench"
[ -x "$bench" ] || { echo "generator_ratios: no $bench" >&2; exit 1; }
for _ in $(seq "$rounds"); do
    taskset -c "$core" "$bench" --benchmark_repetitions=10 --benchmark_format=json 2>/dev/null
done | python3 -c '
import json, re, sys
least = {}
for doc in re.split(r"(?<=\})\s*(?=\{)", sys.stdin.read()):
    for b in json.loads(doc)["benchmarks"]:
        if b.get("run_type") == "iteration":
            name = b["name"].removeprefix("BM_")
            least[name] = min(least.get(name, float("inf")), b["time_per_pixel"] * 1e9)
for name in sorted(least):
    print(f"{name:24} {least[name]:6.3f} ns")
for kind, arg, bits in (("Filter", "200", 8), ("Filter", "16", 4), ("Texture", "8", 8),
                        ("Texture", "4", 4)):
    g, f = least[f"{kind}Stereogram/{arg}"], least[f"{kind}Floor/{arg}"]
    print(f"{kind.lower():7} {bits}-bit: generator / floor = {g / f:.2f}")
'
