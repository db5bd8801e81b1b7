#!/usr/bin/env bash
# The tests where script threads, the link and the pages meet, built with ThreadSanitizer in
# build-tsan/ and run under it: the link and its record of owed answers, the teaching player,
# the block bridge, the Python page, the G-code page, the drawing run and the conversation
# table. Qt and Python are not built with the sanitizer: the test programs of this build carry
# tests/support/tsanqt.cpp, which shows the sanitizer Qt's locks, and tests/tsan.supp names what
# else of theirs it cannot see through. Prints one line per test and the reports of any that fail.
#   tools/tsan.sh [TEST...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-tsan"
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
    tests=(tst_owedanswers tst_serial tst_statusfollower tst_teachplayer tst_blockscript
        tst_pythonpage tst_gcodepage tst_drawingendtoend tst_conversation)
fi
cc=clang cxx=clang++
command -v "$cxx" >/dev/null || { cc=clang-14; cxx=clang++-14; }
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=thread"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=None -DROVANA_BUILD_TESTS=ON -DROVANA_TSAN=ON \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
    >/dev/null
cmake --build "$BUILD" --target "${tests[@]}" -j"$(nproc)"

export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 exitcode=66 suppressions=$ROOT/tests/tsan.supp"
export QT_QPA_PLATFORM=offscreen
status=0
cd "$BUILD"
for t in "${tests[@]}"; do
    for entry in $(ctest -N -R "^${t}(_.*)?$" | sed -n 's/^ *Test *#[0-9]*: //p'); do
        log="$BUILD/$entry.tsan.log"
        if ctest -R "^${entry}\$" --output-on-failure >"$log" 2>&1 \
            && ! grep -q "WARNING: ThreadSanitizer" "$log"; then
            echo "$entry: clean ($(grep -m1 -o 'Passed *[0-9.]* sec' "$log" || echo passed))"
        else
            status=1
            echo "$entry: FAILED or races reported (log: $log)"
            grep -A30 "WARNING: ThreadSanitizer" "$log" | head -n 80 || true
            grep -E '^(FAIL|   Loc)' "$log" | head -n 20 || true
        fi
    done
done
exit "$status"
