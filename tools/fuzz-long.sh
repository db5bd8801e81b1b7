#!/usr/bin/env bash
# Runs every fuzz harness (tests/fuzz/) for a given time each, keeping what it finds:
#   tools/fuzz-long.sh [seconds per harness, default 60] [harness...]
# New corpus entries stay in build-fuzz-inputs/corpus/<harness>/ and are used again by the next
# run; crash inputs land in build-fuzz-inputs/artifacts/. A crash input that shows a fault
# belongs, once the fault is mended, in tests/fuzz/<harness>/regressions/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-60}"
shift || true
FUZZ_BUILD_ONLY=1 "$ROOT/scripts/checks/fuzz-inputs.sh"
# shellcheck source=../scripts/sanitizebuild.sh
source "$ROOT/scripts/sanitizebuild.sh"
BUILD="$SANITIZE_BUILD"
HARNESSES=("$@")
[ ${#HARNESSES[@]} -eq 0 ] && HARNESSES=($(ls "$BUILD/seeds"))

export "${SANITIZE_ENV[@]}"
mkdir -p "$BUILD/artifacts"
status=0
for h in "${HARNESSES[@]}"; do
    corpus="$BUILD/corpus/$h"
    mkdir -p "$corpus"
    before=$(ls "$corpus" | wc -l)
    # The harnesses' app folder, removed even after a crash.
    tmp="$(sanitize_tmp_dir "$h")"
    if TMPDIR="$tmp" ROVANA_FUZZ_HARNESS="$h" "$BUILD/tests/fuzz/rovana_fuzz" -max_total_time="$SECONDS_EACH" \
        -max_len=4096 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$BUILD/artifacts/$h-" "$corpus" "$BUILD/seeds/$h" \
        >"$BUILD/long-$h.log" 2>&1; then
        result="ok"
    else
        result="FAILED (see $BUILD/long-$h.log)"
        status=1
    fi
    rm -rf "$tmp"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/long-$h.log" | grep -o '[0-9]*$' || true)
    echo "$h: ${runs:-?} executions in ${SECONDS_EACH} s, corpus $before -> $(ls "$corpus" | wc -l), $result"
done
exit "$status"
