#!/usr/bin/env bash
# The path library's archive and Huffman readers built with AddressSanitizer and
# UndefinedBehaviorSanitizer in the shared sanitizer build (scripts/sanitizebuild.sh), and a
# bounded fuzz run over them: a fixed seed and a fixed number of inputs, so every run checks the
# same cases.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../sanitizebuild.sh
source "$ROOT/scripts/sanitizebuild.sh"
sanitize_build tst_pathscenefuzz

export "${SANITIZE_ENV[@]}"
"$SANITIZE_BUILD/tests/pathlib/tst_pathscenefuzz" 20000 22
