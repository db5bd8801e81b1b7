#!/usr/bin/env bash
# The path library's archive and Huffman readers built with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, build-asan-pathscene/), and a bounded fuzz run over them:
# a fixed seed and a fixed number of inputs, so every run checks the same cases.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build-asan-pathscene"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$SANITIZE -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="$SANITIZE -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" >/dev/null
# Only the path libraries, the geometry and core base beneath them, and the fuzz program: a
# few dozen files, so three jobs are plenty.
jobs=$(nproc)
[ "$jobs" -gt 3 ] && jobs=3
cmake --build "$BUILD" --target tst_pathscenefuzz -j"$jobs"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$BUILD/tests/pathlib/tst_pathscenefuzz" 20000 22
