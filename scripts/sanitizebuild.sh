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
# Set once a unity build failed in this folder: it then builds file by file until removed.
SANITIZE_NO_UNITY="$SANITIZE_BUILD/unity-build-failed"

sanitize_configure() {
    local unity=ON
    [ -e "$SANITIZE_NO_UNITY" ] && unity=OFF
    local cc=clang cxx=clang++
    command -v "$cxx" >/dev/null || { cc=clang-14; cxx=clang++-14; }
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
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 3 ] && jobs=3
    # Unity batches parse the Qt headers once per batch instead of once per file: the build
    # takes about half the time. Sources that clash in a batch (same-named file-local helpers)
    # fail it; then the folder builds file by file from then on, and tests/fuzz/CMakeLists.txt
    # should keep the clashing sources out of the batches.
    sanitize_configure
    if ! cmake --build "$SANITIZE_BUILD" --target "$@" -j"$jobs"; then
        [ -e "$SANITIZE_NO_UNITY" ] && return 1
        echo "sanitizer build: the unity build of $* failed; building file by file" \
            "(remove $SANITIZE_NO_UNITY to try batches again)" >&2
        touch "$SANITIZE_NO_UNITY"
        sanitize_configure
        cmake --build "$SANITIZE_BUILD" --target "$@" -j"$jobs"
    fi
}

sanitize_tmp_dir() {
    # In memory where possible: the pages the harnesses drive save through fsync.
    local base=/dev/shm
    [ -d "$base" ] && [ -w "$base" ] || { base="$SANITIZE_BUILD/tmp"; mkdir -p "$base"; }
    mktemp -d "$base/rovana-fuzz-$1-XXXXXX"
}
