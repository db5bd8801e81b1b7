#!/usr/bin/env bash
# Bounded libFuzzer run (AddressSanitizer and UndefinedBehaviorSanitizer) over the SVG path
# parser and the G-code generator, seeded with the path data of the tests. FUZZ_RUNS sets the
# number of executions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build-fuzz-svgpath"
RUNS="${FUZZ_RUNS:-10000}"
mkdir -p "$BUILD/obj" "$BUILD/corpus" "$BUILD/seeds"

CXX=clang++
command -v "$CXX" >/dev/null || CXX=clang++-14
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(ccache)
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

SANITIZE=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
read -r -a QT_CFLAGS <<<"$(pkg-config --cflags Qt5Core Qt5Gui)"
read -r -a QT_LIBS <<<"$(pkg-config --libs Qt5Core Qt5Gui)"
SOURCES=(
    drawing/svgparser.cpp drawing/gcodecommand.cpp drawing/gcodegenerator.cpp drawing/biarc.cpp
    geometry/floatmath.cpp tests/drawing/fuzz_svgpath.cpp
)

objects=()
pids=()
for src in "${SOURCES[@]}"; do
    obj="$BUILD/obj/$(basename "${src%.cpp}").o"
    objects+=("$obj")
    "${LAUNCHER[@]}" "$CXX" -std=c++17 -g -O1 -fPIC "${SANITIZE[@]}" -I"$ROOT" -I"$ROOT/tests/drawing" \
        "${QT_CFLAGS[@]}" -c "$ROOT/$src" -o "$obj" &
    pids+=($!)
    # Two compilers at a time: the machine is shared.
    if [ ${#pids[@]} -ge 2 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
"$CXX" "${SANITIZE[@]}" "${objects[@]}" "${QT_LIBS[@]}" -o "$BUILD/fuzz_svgpath"

# One seed file per line of the test path data.
n=0
while IFS= read -r line; do
    printf '%s' "$line" >"$BUILD/seeds/seed$n"
    n=$((n + 1))
done <"$ROOT/tests/drawing/fuzz-seeds.txt"

# The time cap keeps CI bounded should a slower machine not reach the count.
"$BUILD/fuzz_svgpath" -runs="$RUNS" -max_total_time=100 -max_len=1024 -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$BUILD/" "$BUILD/corpus" "$BUILD/seeds"
