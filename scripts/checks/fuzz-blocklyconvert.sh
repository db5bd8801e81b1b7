#!/usr/bin/env bash
# Bounded libFuzzer run (AddressSanitizer and UndefinedBehaviorSanitizer) over the point-file to
# block XML converter, seeded with the point-file fixtures and the shipped teaching examples, with
# a fixed seed. Built in the shared sanitizer build (scripts/sanitizebuild.sh). FUZZ_RUNS sets
# the number of executions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../sanitizebuild.sh
source "$ROOT/scripts/sanitizebuild.sh"
RUNS="${FUZZ_RUNS:-40000}"
sanitize_build fuzz_blocklyconvert

WORK="$SANITIZE_BUILD/blocklyconvert"
rm -rf "$WORK/seeds"
mkdir -p "$WORK/corpus" "$WORK/seeds"
cp "$ROOT"/tests/scripting/fixtures/pointfiles/*.pmt "$WORK/seeds/"
n=0
while IFS= read -r -d '' example; do
    cp "$example" "$WORK/seeds/example$n.pmt"
    n=$((n + 1))
done < <(find "$ROOT/res/app/example/teaching" -name '*.pmt' -print0)

# The time cap keeps CI bounded should a slower machine not reach the count.
export "${SANITIZE_ENV[@]}"
"$SANITIZE_BUILD/tests/fuzz/fuzz_blocklyconvert" -seed=1 -runs="$RUNS" -max_total_time=30 \
    -max_len=4096 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$WORK/" \
    "$WORK/corpus" "$WORK/seeds"
