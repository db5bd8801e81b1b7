#!/usr/bin/env bash
# libFuzzer over every reader of outside input (tests/fuzz/): the settings files, the XML
# reader, device replies, panel, point, drawing and nc files, the traced SVG and Modbus TCP
# frames. One clang build of the libraries the harnesses need (scripts/sanitizebuild.sh, with
# AddressSanitizer and UndefinedBehaviorSanitizer), then a bounded run per harness: a fixed
# seed, FUZZ_RUNS executions (default 600) and FUZZ_SECONDS at most (default 20) each, two
# harnesses at a time. FUZZ_BUILD_ONLY=1 stops after the build and the seed corpora
# (tools/fuzz-long.sh uses that).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../sanitizebuild.sh
source "$ROOT/scripts/sanitizebuild.sh"
BUILD="$SANITIZE_BUILD"
RUNS="${FUZZ_RUNS:-600}"
SECONDS_CAP="${FUZZ_SECONDS:-20}"
sanitize_build rovana_fuzz
FUZZER="$BUILD/tests/fuzz/rovana_fuzz"

# Seed corpora: the kept seeds and regression inputs of each harness, and the shipped files
# it reads.
HARNESSES=(xmlconfig sysconfig machines armreply paramreply panelfile pointfile drawingfile
    ncprogram tracedsvg modbus)
shipped() {
    local app="$ROOT/res/app"
    case "$1" in
    xmlconfig) find "$app" -maxdepth 2 -name '*.xml' ;;
    sysconfig) echo "$app/config.xml" ;;
    machines) echo "$app/config_m.xml" ;;
    panelfile) ls "$app"/*/Angle.xml "$app"/*/Cartesian.xml ;;
    pointfile) find "$app/example/teaching" -name '*.pmt' ;;
    tracedsvg) find "$app/samples" -name '*.svg' ;;
    ncprogram) find "$app" -name '*.gcode' ;;
    esac
}
for h in "${HARNESSES[@]}"; do
    seeds="$BUILD/seeds/$h"
    rm -rf "$seeds"
    mkdir -p "$seeds"
    for kind in seeds regressions; do
        [ -d "$ROOT/tests/fuzz/$h/$kind" ] && find "$ROOT/tests/fuzz/$h/$kind" -type f \
            -exec cp {} "$seeds/" \;
    done
    n=0
    while IFS= read -r file; do
        [ -n "$file" ] && cp "$file" "$seeds/shipped$n-$(basename "$file")" && n=$((n + 1))
    done < <(shipped "$h")
done
[ "${FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

export "${SANITIZE_ENV[@]}"
run() {
    local h="$1" corpus="$BUILD/corpus-ci/$1"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$BUILD/artifacts"
    # The harnesses' app folder lives in a folder of the run's own, removed even after a crash.
    local tmp
    tmp="$(sanitize_tmp_dir "$h")"
    if TMPDIR="$tmp" ROVANA_FUZZ_HARNESS="$h" "$FUZZER" -seed=1 -runs="$RUNS" -max_total_time="$SECONDS_CAP" \
        -max_len=4096 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$BUILD/artifacts/$h-" "$corpus" "$BUILD/seeds/$h" \
        >"$BUILD/$h.log" 2>&1; then
        echo "$h: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/$h.log" | grep -o '[0-9]*$') executions"
    else
        echo "$h: FAILED"
        tail -n 60 "$BUILD/$h.log"
        rm -rf "$tmp"
        return 1
    fi
    rm -rf "$tmp"
}
# Two harnesses at a time: CI has two cores.
failed=0
pids=()
names=()
for h in "${HARNESSES[@]}"; do
    run "$h" &
    pids+=($!)
    names+=("$h")
    if [ ${#pids[@]} -ge 2 ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
        names=("${names[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
