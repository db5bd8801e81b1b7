#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its app folder.
#   ./run.sh                      the program, with the serial ports of this machine
#   ./run.sh --simulated [MODEL]  also a simulated device (Kelvary, Q6, ZK7, Brix3 or Norvo),
#                                 offered to the program as one more USB serial port
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/setup.sh"
cd "$ROOT/build/app"

if [ "${1:-}" = "--simulated" ]; then
    model="${2:-Kelvary}"
    simdir="$(mktemp -d)"
    link="$simdir/ttySIM0"
    "$ROOT/build/tests/support/rovana-devsim" --model "$model" --link "$link" &
    sim=$!
    trap 'kill "$sim" 2>/dev/null || true; rm -rf "$simdir"' EXIT
    for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
    export ROVANA_EXTRA_PORTS="$link${ROVANA_EXTRA_PORTS:+;$ROVANA_EXTRA_PORTS}"
    "$ROOT/build/app/rovana-studio" || true
    # A language or model change restarts the program detached: keep the device up for it.
    while pgrep -f "^$ROOT/build/app/rovana-studio" >/dev/null; do sleep 1; done
    exit 0
fi
exec "$ROOT/build/app/rovana-studio"
