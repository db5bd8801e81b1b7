#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its app folder.
#   ./run.sh                      the program, with the serial ports of this machine
#   ./run.sh --simulated [MODEL]  also a simulated device (Kelvary, Q6, ZK7, Brix3 or Norvo),
#                                 offered to the program as one more USB serial port
# Ends with the program's status: 78 when the program refused to start (its settings file is
# missing or damaged: its box said which file and why, and this script says how to get the
# shipped settings back), 69 when it found no display; without a display to show the window on,
# this script says so once the program is built, and ends with 1.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"

# Starts the program; answers its status, said in a line when it refused to start (78,
# RefusedStartExitCode of core/exitcodes.h), with what helps: the build below (setup.sh) puts
# the shipped settings file back only where none is, so a damaged one must be moved aside.
start_program() {
    local status=0
    "$ROOT/build/app/rovana-studio" || status=$?
    if [ "$status" -eq 78 ]; then
        local settings="$ROOT/build/app/res/config.xml"
        if [ ! -e "$settings" ] && [ ! -L "$settings" ]; then
            echo "run.sh: the program refused to start (status 78): its settings file" \
                "$settings is missing. Run ./run.sh again: it puts the shipped settings" \
                "file back." >&2
        else
            # A name no file has yet, so that an earlier damaged file stays too.
            local base aside n=2
            base="$settings.damaged-$(date +%Y%m%d-%H%M%S)"
            aside="$base"
            while [ -e "$aside" ] || [ -L "$aside" ]; do
                aside="$base-$n"
                n=$((n + 1))
            done
            echo "run.sh: the program refused to start (status 78): its settings file" \
                "$settings is damaged; the box it showed said why. To start with the shipped" \
                "settings, move the file aside and run ./run.sh again: it puts the shipped" \
                "settings file in its place. Nothing of yours is deleted. To move it aside:" >&2
            printf '    mv -n %q %q\n' "$settings" "$aside" >&2
        fi
    fi
    return "$status"
}

"$ROOT/scripts/setup.sh"
cd "$ROOT/build/app"

# The window needs a display, unless Qt is told to draw without one (offscreen, vnc...). A
# display that is named but does not run is the program's to tell (status 69).
case "${QT_QPA_PLATFORM:-xcb}" in
xcb* | wayland*)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "run.sh: there is no display to show the window on (neither DISPLAY nor" \
            "WAYLAND_DISPLAY is set). Run it in a desktop session, or over 'ssh -X'." >&2
        exit 1
    fi
    ;;
esac

if [ "${1:-}" = "--simulated" ]; then
    model="${2:-Kelvary}"
    simdir="$(mktemp -d)"
    link="$simdir/ttySIM0"
    "$ROOT/build/tests/support/rovana-devsim" --model "$model" --link "$link" &
    sim=$!
    trap 'kill "$sim" 2>/dev/null || true; rm -rf "$simdir"' EXIT
    for _ in $(seq 50); do
        [ -e "$link" ] && break
        kill -0 "$sim" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -e "$link" ]; then
        echo "run.sh: the simulated device did not start (model \"$model\")." >&2
        exit 1
    fi
    export ROVANA_EXTRA_PORTS="$link${ROVANA_EXTRA_PORTS:+;$ROVANA_EXTRA_PORTS}"
    status=0
    start_program || status=$?
    if [ "$status" -ne 0 ]; then
        exit "$status"
    fi
    # A language or model change restarts the program detached, and this instance ends with 0:
    # keep the device up for the new one. Its status does not reach this script.
    while pgrep -f "^$ROOT/build/app/rovana-studio" >/dev/null; do sleep 1; done
    exit 0
fi
start_program
