#!/usr/bin/env bash
# The device-fault table (tests/mainwindow/tst_devicefaults: the real window offscreen against a
# simulated device that hangs up, sends garbage, loses an "ok" or answers with a stop word) run
# once under AddressSanitizer and UndefinedBehaviorSanitizer, in the sanitizer build that the
# fuzz harnesses share (scripts/sanitizebuild.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../sanitizebuild.sh
source "$ROOT/scripts/sanitizebuild.sh"
sanitize_build tst_devicefaults

export "${SANITIZE_ENV[@]}"
export QT_QPA_PLATFORM=offscreen
log="$SANITIZE_BUILD/devicefaults.log"
if "$SANITIZE_BUILD/tests/mainwindow/tst_devicefaults" >"$log" 2>&1; then
    grep -m1 '^Totals:' "$log"
else
    echo "asan-devicefaults: FAILED"
    grep -E '^(FAIL|   Loc)|ERROR: |SUMMARY: |runtime error' "$log" | head -n 40
    tail -n 80 "$log"
    exit 1
fi
