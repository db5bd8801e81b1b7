# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer (and libFuzzer's
# coverage instrumentation) in build-fuzz-inputs/, shared by every check of scripts/checks/: the
# fuzz programs, the path library's fuzz run and the device-fault table, so that the libraries
# beneath them compile once. Sourced by the checks; ROOT is the source root.
#   sanitize_build TARGET...      builds the targets, at most three compilers at a time
#   sanitize_tmp_dir NAME         makes and prints a fresh folder for one harness run
# SANITIZE_BUILD is the build folder; SANITIZE_ENV the sanitizer options for a run.
SANITIZE_BUILD="$ROOT/build-fuzz-inputs"
SANITIZE_ENV=(
    ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
    LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
)
# Left by a combined (unity) build that failed: the folder then builds file by file, but only
# while what failed it stays as it was. Its first line is a fingerprint of the sources its errors
# named and of every CMake file (the make-up of the batches); the lines after it name those
# sources. Once they change, the marker goes and the combined build is tried again.
SANITIZE_NO_UNITY="$SANITIZE_BUILD/unity-build-failed"
# The combined build's own output, kept for a look after it failed.
SANITIZE_UNITY_LOG="$SANITIZE_BUILD/unity-build.log"

sanitize_compilers() {
    if command -v clang++ >/dev/null; then echo "clang clang++"; else echo "clang-14 clang++-14"; fi
}

# The sources of the tree that a build log's diagnostics name ("path:line:col: error:", its
# notes and "In file included from" lines), relative to ROOT, once each. Paths a launcher
# made relative are looked up from ROOT; files of the build folders or outside ROOT are left out.
sanitize_named_sources() {
    grep -oE '^(In file included from )?[^ :]+:[0-9]+(:[0-9]+)?[:,]' "$1" |
        sed -E 's/^In file included from //; s/:[0-9]+(:[0-9]+)?[:,]$//' |
        while IFS= read -r path; do
            case "$path" in
            "$ROOT"/*) path="${path#"$ROOT"/}" ;;
            /*) continue ;;
            *) while [ "${path#../}" != "$path" ]; do path="${path#../}"; done ;;
            esac
            case "$path" in build*) continue ;; esac
            [ -f "$ROOT/$path" ] && printf '%s\n' "$path"
        done | LC_ALL=C sort -u
}

# The fingerprint of the named sources (every source of the tree when none is named) with the
# CMake files and the compiler: what a combined build's success depends on. A named source that
# is gone changes it; it never fails.
sanitize_unity_fingerprint() {
    local cxx
    cxx=$(sanitize_compilers | cut -d' ' -f2)
    (
        cd "$ROOT" || exit 0
        "$cxx" --version 2>/dev/null | sed -n 1p
        {
            if [ $# -gt 0 ]; then
                printf '%s\0' "$@"
            else
                find . \( -path './build*' -o -path ./node_modules -o -path ./.git \) -prune -o \
                    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0
            fi
            find . \( -path './build*' -o -path ./node_modules -o -path ./.git \) -prune -o \
                -type f \( -name CMakeLists.txt -o -name '*.cmake' \) -print0
        } | LC_ALL=C sort -z | xargs -0 -r sha256sum 2>/dev/null
        true
    ) | sha256sum | cut -d' ' -f1
}

# Removes the marker when what failed the combined build has changed since.
sanitize_drop_stale_marker() {
    [ -e "$SANITIZE_NO_UNITY" ] || return 0
    local recorded sources=()
    recorded=$(head -n 1 "$SANITIZE_NO_UNITY")
    mapfile -t sources < <(tail -n +2 "$SANITIZE_NO_UNITY")
    if [ "$recorded" != "$(sanitize_unity_fingerprint "${sources[@]}")" ]; then
        rm -f "$SANITIZE_NO_UNITY"
        echo "sanitizer build: what failed the combined build earlier has changed; trying it" \
            "again" >&2
    fi
}

sanitize_configure() {
    local unity=ON
    [ -e "$SANITIZE_NO_UNITY" ] && unity=OFF
    local cc cxx
    read -r cc cxx < <(sanitize_compilers)
    local sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
    # Line tables are enough for the reports and keep the compile and link short.
    local flags="-O1 -gline-tables-only -fno-omit-frame-pointer $sanitize"
    local args=(-DCMAKE_BUILD_TYPE=None -DROVANA_FUZZ=ON -DCMAKE_UNITY_BUILD="$unity"
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined")
    # Configured once per set of options: every check asks for its targets, and a configure
    # of the whole tree costs tens of seconds on a small machine. The build itself configures
    # again when a CMakeLists.txt changed.
    local stamp="$SANITIZE_BUILD/configured-with"
    if [ -f "$SANITIZE_BUILD/CMakeCache.txt" ] && [ -f "$stamp" ] &&
        [ "$(cat "$stamp")" = "${args[*]}" ]; then
        return 0
    fi
    cmake -S "$ROOT" -B "$SANITIZE_BUILD" "${args[@]}" >/dev/null
    printf '%s' "${args[*]}" >"$stamp"
}

sanitize_build() {
    # The pipe below fails with the build, not with its last filter.
    local -
    set -o pipefail
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 3 ] && jobs=3
    # Unity batches parse the Qt headers once per batch instead of once per file: the build
    # takes about half the time. Sources that clash in a batch (same-named file-local helpers)
    # fail it; then the folder builds file by file until those sources change, and
    # tests/fuzz/CMakeLists.txt should keep the clashing sources out of the batches.
    sanitize_drop_stale_marker
    sanitize_configure
    if [ -e "$SANITIZE_NO_UNITY" ]; then
        local named
        named=$(tail -n +2 "$SANITIZE_NO_UNITY" | tr '\n' ' ')
        echo "sanitizer build: file by file: the combined build failed on" \
            "${named:-these sources }unchanged since" >&2
        cmake --build "$SANITIZE_BUILD" --target "$@" -j"$jobs"
        return
    fi
    # Its lines are marked, so that errors of its own are not taken for the check's.
    echo "sanitizer build: trying the combined (unity) build of $*; its lines begin with" \
        "\"combined|\", and should it fail the check goes on file by file" >&2
    mkdir -p "$SANITIZE_BUILD"
    if cmake --build "$SANITIZE_BUILD" --target "$@" -j"$jobs" 2>&1 | tee "$SANITIZE_UNITY_LOG" |
        sed -u 's/^/combined| /'; then
        return 0
    fi
    local sources=()
    mapfile -t sources < <(sanitize_named_sources "$SANITIZE_UNITY_LOG")
    sanitize_unity_fingerprint "${sources[@]}" >"$SANITIZE_NO_UNITY"
    if [ ${#sources[@]} -gt 0 ]; then
        printf '%s\n' "${sources[@]}" >>"$SANITIZE_NO_UNITY"
    fi
    echo "sanitizer build: THE COMBINED BUILD FAILED (the \"combined|\" errors above, also in" \
        "$SANITIZE_UNITY_LOG); that alone does not fail the check, which goes on file by file." \
        "Errors below this line are the check's own." >&2
    if [ ${#sources[@]} -gt 0 ]; then
        echo "sanitizer build: file by file until these change: ${sources[*]}" >&2
    else
        echo "sanitizer build: file by file until a source changes" >&2
    fi
    sanitize_configure
    cmake --build "$SANITIZE_BUILD" --target "$@" -j"$jobs"
}

sanitize_tmp_dir() {
    # In memory where possible: the pages the harnesses drive save through fsync.
    local base=/dev/shm
    [ -d "$base" ] && [ -w "$base" ] || { base="$SANITIZE_BUILD/tmp"; mkdir -p "$base"; }
    mktemp -d "$base/rovana-fuzz-$1-XXXXXX"
}
