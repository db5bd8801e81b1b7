#!/usr/bin/env bash
# Bounded libFuzzer run (AddressSanitizer and UndefinedBehaviorSanitizer) over the point-file to
# block XML converter, seeded with the point-file fixtures and the shipped teaching examples, with
# a fixed seed. FUZZ_RUNS sets the number of executions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build-fuzz-blocklyconvert"
RUNS="${FUZZ_RUNS:-40000}"
mkdir -p "$BUILD/obj" "$BUILD/corpus" "$BUILD/seeds"

. "$ROOT/scripts/fuzzbuild.sh"
fuzz_build "$BUILD/fuzz_blocklyconvert" "Qt5Core Qt5Gui Qt5Widgets" "" \
    scripting/blocklyconvert.cpp tests/scripting/fuzz_blocklyconvert.cpp

cp "$ROOT"/tests/scripting/fixtures/pointfiles/*.pmt "$BUILD/seeds/"
n=0
while IFS= read -r -d '' example; do
    cp "$example" "$BUILD/seeds/example$n.pmt"
    n=$((n + 1))
done < <(find "$ROOT/res/app/example/teaching" -name '*.pmt' -print0)

# The time cap keeps CI bounded should a slower machine not reach the count.
"$BUILD/fuzz_blocklyconvert" -seed=1 -runs="$RUNS" -max_total_time=30 -max_len=4096 -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/" "$BUILD/corpus" "$BUILD/seeds"
