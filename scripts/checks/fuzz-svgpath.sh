#!/usr/bin/env bash
# Bounded libFuzzer run (AddressSanitizer and UndefinedBehaviorSanitizer) over the SVG path
# parser and the G-code generator, seeded with the path data of the tests. Built in the shared
# sanitizer build (scripts/sanitizebuild.sh). FUZZ_RUNS sets the number of executions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../sanitizebuild.sh
source "$ROOT/scripts/sanitizebuild.sh"
RUNS="${FUZZ_RUNS:-10000}"
sanitize_build fuzz_svgpath

WORK="$SANITIZE_BUILD/svgpath"
rm -rf "$WORK/seeds"
mkdir -p "$WORK/corpus" "$WORK/seeds"
# One seed file per line of the test path data.
n=0
while IFS= read -r line; do
    printf '%s' "$line" >"$WORK/seeds/seed$n"
    n=$((n + 1))
done <"$ROOT/tests/drawing/fuzz-seeds.txt"

# The time cap keeps CI bounded should a slower machine not reach the count.
export "${SANITIZE_ENV[@]}"
"$SANITIZE_BUILD/tests/fuzz/fuzz_svgpath" -runs="$RUNS" -max_total_time=100 -max_len=1024 \
    -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$WORK/" \
    "$WORK/corpus" "$WORK/seeds"
