#!/usr/bin/env bash
# Bounded libFuzzer run (AddressSanitizer and UndefinedBehaviorSanitizer) over the SVG path
# parser and the G-code generator, seeded with the path data of the tests. FUZZ_RUNS sets the
# number of executions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build-fuzz-svgpath"
RUNS="${FUZZ_RUNS:-10000}"
mkdir -p "$BUILD/obj" "$BUILD/corpus" "$BUILD/seeds"

. "$ROOT/scripts/fuzzbuild.sh"
SOURCES=(
    drawing/svgparser.cpp drawing/gcodecommand.cpp drawing/gcodegenerator.cpp drawing/biarc.cpp
    geometry/floatmath.cpp tests/drawing/fuzz_svgpath.cpp
)
fuzz_build "$BUILD/fuzz_svgpath" "Qt5Core Qt5Gui" "-I$ROOT/tests/drawing" "${SOURCES[@]}"

# One seed file per line of the test path data.
n=0
while IFS= read -r line; do
    printf '%s' "$line" >"$BUILD/seeds/seed$n"
    n=$((n + 1))
done <"$ROOT/tests/drawing/fuzz-seeds.txt"

# The time cap keeps CI bounded should a slower machine not reach the count.
"$BUILD/fuzz_svgpath" -runs="$RUNS" -max_total_time=100 -max_len=1024 -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$BUILD/" "$BUILD/corpus" "$BUILD/seeds"
