# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer (and libFuzzer's
# coverage instrumentation) in build-fuzz-inputs/, shared by the fuzz harnesses and the
# device-fault table so that their libraries compile once. Sourced by the checks in
# scripts/checks/; ROOT is the source root.
#   sanitize_build TARGET...      builds the targets, two or three compilers at a time
#   sanitize_tmp_dir NAME         makes and prints a fresh folder for one harness run
# SANITIZE_BUILD is the build folder; SANITIZE_ENV the sanitizer options for a run.
SANITIZE_BUILD="$ROOT/build-fuzz-inputs"
SANITIZE_ENV=(
    ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
    LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
)

sanitize_configure() {
    local cc=clang cxx=clang++
    command -v "$cxx" >/dev/null || { cc=clang-14; cxx=clang++-14; }
    local sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
    # Line tables are enough for the reports and keep the compile and link short.
    local flags="-O1 -gline-tables-only -fno-omit-frame-pointer $sanitize"
    cmake -S "$ROOT" -B "$SANITIZE_BUILD" -DCMAKE_BUILD_TYPE=None -DROVANA_FUZZ=ON \
        -DCMAKE_UNITY_BUILD="$1" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
}

sanitize_build() {
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 3 ] && jobs=3
    # Unity batches parse the Qt headers once per batch instead of once per file: the build
    # takes about half the time. Sources that clash in a batch (same-named file-local helpers)
    # fail it; then the build goes on file by file, and tests/fuzz/CMakeLists.txt should list
    # the target.
    sanitize_configure ON
    local target
    for target in "$@"; do
        if ! cmake --build "$SANITIZE_BUILD" --target "$target" -j"$jobs"; then
            echo "sanitizer build: the unity build of $target failed; building file by file" >&2
            sanitize_configure OFF
            cmake --build "$SANITIZE_BUILD" --target "$target" -j"$jobs"
        fi
    done
}

sanitize_tmp_dir() {
    # In memory where possible: the pages the harnesses drive save through fsync.
    local base=/dev/shm
    [ -d "$base" ] && [ -w "$base" ] || { base="$SANITIZE_BUILD/tmp"; mkdir -p "$base"; }
    mktemp -d "$base/rovana-fuzz-$1-XXXXXX"
}
