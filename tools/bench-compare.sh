#!/usr/bin/env bash
# Runs benchmarks of two revisions side by side on this machine and prints their medians.
#   tools/bench-compare.sh OLDREV [NEWREV] [BENCH[:ARG,ARG...]...]
# NEWREV defaults to HEAD; BENCH defaults to the streaming runs (G-code page, drawing page,
# teaching player, block bridge). Each revision is checked out in its own worktree with its own
# build folder, tmp-bench-<rev> beside the checkout (BENCH_ROOT to put them elsewhere), and only the benchmark
# targets are built. A benchmark that the old revision lacks is built there from the new
# revision's bench/ sources, against the old revision's code (said in the output).
# The benchmarks then run alternately, old-new then new-old, for ROUNDS rounds (default 5), and
# every number that a benchmark prints is given as the median over the rounds, old beside new
# ("[old | new ratio]"). A benchmark whose source asks for xvfb-run runs under it. Revisions are
# built as committed: changes not yet committed are not measured.
#   ROUNDS=N  JOBS=N (build jobs, default 4)  BENCH_ROOT=DIR  KEEP_LOGS=1 (keep each run's output)
#   BENCH_FROM_NEW=1  build every benchmark named from the new revision's sources on both sides,
#                     so that both measure the same way (the old code must compile under it)
# Examples:
#   tools/bench-compare.sh 4630c74
#   ROUNDS=9 tools/bench-compare.sh 3c8ef16 HEAD bench_blockscript bench_teach:5000,10000
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROUNDS="${ROUNDS:-5}"
JOBS="${JOBS:-4}"
BENCH_ROOT="${BENCH_ROOT:-$(dirname "$ROOT")}"

if [ $# -lt 1 ]; then
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
OLDREV="$1"
shift
NEWREV=HEAD
if [ $# -gt 0 ] && [[ "$1" != bench_* ]]; then
    NEWREV="$1"
    shift
fi
BENCHES=("$@")
if [ ${#BENCHES[@]} -eq 0 ]; then
    BENCHES=(bench_gcodepage:--quick bench_drawingpage bench_teachplayer bench_blockscript)
fi

old_sha="$(git -C "$ROOT" rev-parse --verify "$OLDREV^{commit}")"
new_sha="$(git -C "$ROOT" rev-parse --verify "$NEWREV^{commit}")"
old_dir="$BENCH_ROOT/tmp-bench-${old_sha:0:7}"
new_dir="$BENCH_ROOT/tmp-bench-${new_sha:0:7}"

# A detached worktree of the revision, kept for the next comparison (remove it with
# git worktree remove).
checkout() {
    local sha="$1" dir="$2"
    if [ ! -d "$dir/.git" ] && [ ! -f "$dir/.git" ]; then
        git -C "$ROOT" worktree add --detach "$dir" "$sha" >/dev/null
    fi
    if [ "$(git -C "$dir" rev-parse HEAD)" != "$sha" ]; then
        echo "$dir holds $(git -C "$dir" rev-parse --short HEAD), not ${sha:0:7}" >&2
        exit 1
    fi
}

# Brings a benchmark that the old tree lacks over from the new tree (its .cmake fragment and
# sources beside it); answers whether it did.
borrow() {
    local name="$1" from="$2" to="$3" frag="${1#bench_}"
    if [ -f "$to/bench/$frag.cmake" ] && [ "${BENCH_FROM_NEW:-0}" != 1 ]; then
        return 1
    fi
    if [ ! -f "$from/bench/$frag.cmake" ]; then
        echo "no benchmark $name in ${new_sha:0:7}" >&2
        exit 1
    fi
    cp "$from/bench/$frag.cmake" "$to/bench/"
    local src
    for src in $(grep -o '[A-Za-z0-9_]*\.\(cpp\|h\)' "$from/bench/$frag.cmake" | sort -u); do
        cp "$from/bench/$src" "$to/bench/"
    done
    return 0
}

build() {
    local dir="$1"
    shift
    mkdir -p "$dir/build"
    # Bench targets are built only where the revision has the option; the tests option is there
    # for revisions before that.
    CCACHE_BASEDIR="$dir" CCACHE_NOHASHDIR=1 cmake -S "$dir" -B "$dir/build" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVANA_BUILD_TESTS=ON -DROVANA_BUILD_BENCH=ON \
        -Wno-dev >"$dir/build/configure.log" 2>&1 \
        || { cat "$dir/build/configure.log" >&2; exit 1; }
    CCACHE_BASEDIR="$dir" CCACHE_NOHASHDIR=1 cmake --build "$dir/build" -j"$JOBS" --target "$@" \
        >"$dir/build/build.log" 2>&1 || { tail -40 "$dir/build/build.log" >&2; exit 1; }
}

checkout "$old_sha" "$old_dir"
checkout "$new_sha" "$new_dir"
# The old tree's bench/ as its revision has it, before anything is borrowed again.
git -C "$old_dir" checkout -q -- bench
git -C "$old_dir" clean -fdq -- bench
targets=()
for spec in "${BENCHES[@]}"; do
    targets+=("${spec%%:*}")
done
for t in "${targets[@]}"; do
    if borrow "$t" "$new_dir" "$old_dir"; then
        echo "$t: built at ${old_sha:0:7} from ${new_sha:0:7}'s bench/ sources"
    fi
done
echo "building ${targets[*]} at ${old_sha:0:7} in $old_dir/build"
build "$old_dir" "${targets[@]}"
echo "building ${targets[*]} at ${new_sha:0:7} in $new_dir/build"
build "$new_dir" "${targets[@]}"

logs="$(mktemp -d "$BENCH_ROOT/tmp-bench-logs.XXXXXX")"
run_one() {
    local dir="$1" spec="$2" out="$3" name args=()
    name="${spec%%:*}"
    if [[ "$spec" == *:* ]]; then
        IFS=, read -r -a args <<<"${spec#*:}"
    fi
    local exe
    exe="$(find "$dir/build" -type f -name "$name" -perm -u+x | head -1)"
    local runner=()
    # A benchmark that measures a shown window says it wants a display.
    if grep -q 'xvfb-run' "$dir/bench/$name.cpp" 2>/dev/null; then
        runner=(xvfb-run -a)
    fi
    # Figures are read from standard output; what a run says on standard error is shown only
    # when it failed.
    if ! (cd "$logs" && timeout 1200 "${runner[@]}" "$exe" "${args[@]}") >"$out" 2>"$out.err"; then
        echo "[failed]" >>"$out"
        echo "$name failed at $(basename "$dir"):" >&2
        tail -5 "$out.err" >&2
    fi
}

echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg); $ROUNDS rounds, logs in $logs"
for ((r = 1; r <= ROUNDS; r++)); do
    for spec in "${BENCHES[@]}"; do
        key="${spec//[:,\/]/_}"
        if ((r % 2)); then order=(old new); else order=(new old); fi
        for side in "${order[@]}"; do
            if [ "$side" = old ]; then dir="$old_dir"; else dir="$new_dir"; fi
            run_one "$dir" "$spec" "$logs/$key.$side.$r"
        done
    done
    echo "round $r of $ROUNDS done, load $(cut -d' ' -f1-3 /proc/loadavg)"
done

# Every line of a benchmark's output is one figure line: its words make the key, its numbers
# are the values. Lines whose words differ between runs (a failure) are shown as they came.
for spec in "${BENCHES[@]}"; do
    key="${spec//[:,\/]/_}"
    echo
    echo "== $spec: median of $ROUNDS rounds, ${old_sha:0:7} -> ${new_sha:0:7} (new/old)"
    python3 - "$logs" "$key" "$ROUNDS" <<'EOF'
import re, statistics, sys
logs, key, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
num = re.compile(r'[-+]?\d+(?:\.\d+)?')
def read(side):
    lines = {}
    order = []
    for r in range(1, rounds + 1):
        try:
            text = open(f"{logs}/{key}.{side}.{r}", errors="replace").read().splitlines()
        except OSError:
            continue
        seen = {}
        for line in text:
            # Numbers printed in fixed widths change the spacing: blanks count as one.
            shape = re.sub(r'\s+', ' ', num.sub('#', line)).strip()
            seen[shape] = seen.get(shape, 0) + 1
            k = (shape, seen[shape])
            if k not in lines:
                lines[k] = []
                order.append(k)
            lines[k].append([float(v) for v in num.findall(line)])
    return lines, order
old, old_order = read("old")
new, new_order = read("new")
order = new_order + [k for k in old_order if k not in new]
def fmt(v):
    return f"{v:.0f}" if abs(v) >= 100 or v == int(v) else f"{v:.3g}"
rare = 0
for k in order:
    shape = k[0]
    o = old.get(k, [])
    n = new.get(k, [])
    # A line that most runs of neither side printed (a path with a random name, a failure
    # message) is no figure.
    if 2 * max(len(o), len(n)) < rounds:
        rare += 1
        continue
    if not num.search(shape.replace('#', '0')) and '#' not in shape:
        if o or n:
            print(f"  {shape}   [old {len(o)}, new {len(n)} of {rounds}]")
        continue
    width = max([len(v) for v in o + n] or [0])
    parts = iter(shape.split('#'))
    out = next(parts)
    for i in range(width):
        ov = [v[i] for v in o if len(v) > i]
        nv = [v[i] for v in n if len(v) > i]
        om = statistics.median(ov) if ov else None
        nm = statistics.median(nv) if nv else None
        if om is None or nm is None or om == nm:
            out += fmt(nm if nm is not None else om)
        else:
            ratio = f" {nm / om:.2f}x" if om else ""
            out += f"[{fmt(om)} | {fmt(nm)}{ratio}]"
        out += next(parts, "")
    missing = "" if len(o) == len(n) == rounds else f"   [lines: old {len(o)}, new {len(n)} of {rounds}]"
    print("  " + out + missing)
if rare:
    print(f"  ({rare} lines printed in fewer than half the runs left out)")
EOF
done
echo
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "${KEEP_LOGS:-0}" != 1 ]; then rm -rf "$logs"; fi
