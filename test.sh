#!/usr/bin/env bash
# Installs what is missing (the program's packages and the test, fuzz and benchmark tools),
# builds, and runs every test. Each phase prints how long it took, so that a slow CI machine
# shows where its time went.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
phase_start=$SECONDS
phase_done() {
    echo "== $1 took $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}
"$ROOT/scripts/setup.sh" --tests
phase_done "set-up and build"
# Sanitizer builds and bounded fuzz runs, all in the one sanitizer build folder beside build/
# (scripts/sanitizebuild.sh).
for check in "$ROOT"/scripts/checks/*.sh; do
    [ -e "$check" ] || continue
    echo "== $(basename "$check")"
    "$check"
    phase_done "$(basename "$check")"
done
cd "$ROOT/build"
status=0
ctest --output-on-failure -j"$(nproc)" "$@" || status=$?
phase_done "ctest"
exit "$status"
