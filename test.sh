#!/usr/bin/env bash
# Installs what is missing (the program's packages and the test, fuzz and benchmark tools),
# builds, and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/setup.sh" --tests
# Sanitizer builds and bounded fuzz runs, each in a build folder of its own beside build/.
for check in "$ROOT"/scripts/checks/*.sh; do
    [ -e "$check" ] || continue
    echo "== $(basename "$check")"
    "$check"
done
cd "$ROOT/build"
ctest --output-on-failure -j"$(nproc)" "$@"
