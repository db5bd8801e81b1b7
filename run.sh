#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its app folder.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/setup.sh"
cd "$ROOT/build/app"
exec ./rovana-studio
