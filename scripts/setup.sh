#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/. Called by run.sh and
# test.sh; safe to run again on a machine where it already ran.
#   scripts/setup.sh           what building and running the program need (run.sh)
#   scripts/setup.sh --tests   that, and the test, fuzz and benchmark tools, and builds the
#                              tests too (test.sh)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
TESTS=0
if [ "${1:-}" = "--tests" ]; then TESTS=1; fi

# Building and running the program, and the outside programs its pages start: avrdude (arm
# firmware), Node with the npm packages of package.json (the block pages' blockly, the box's
# flasher), the Arduino tool with its AVR core (the Scratch page's Verify and Upload) and
# pyserial (the Scratch page's MicroPython board tool).
RUN_PACKAGES=(
    build-essential cmake pkg-config ccache
    qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
    libqt5serialport5-dev libqt5serialbus5-dev libqt5svg5-dev
    qtwebengine5-dev libqt5webchannel5-dev
    libtinyxml2-dev libpotrace-dev python3-dev
    nodejs npm
    avrdude arduino arduino-core-avr arduino-builder python3-serial
    fonts-liberation2 fonts-noto-cjk fonts-dejavu-core
)
# The tests, fuzzing and benchmarks: a virtual display for the web pages (xvfb-run needs xauth),
# a Modbus client, reference kinematics and tracing, SVG and XML checkers, clang's libFuzzer and
# sanitizers with llvm-symbolizer (their reports name functions and lines through it), lld (the
# build links its hundred test programs with it), the benchmark library, valgrind (the teaching
# benchmark counts instructions under callgrind), and a comma-decimal locale.
TEST_PACKAGES=(
    xvfb xauth
    libmodbus-dev mbpoll liborocos-kdl-dev libeigen3-dev libbenchmark-dev valgrind
    potrace librsvg2-bin libxml2-utils python3-svgelements
    clang libclang-rt-14-dev llvm lld locales
    # Debian's GTK theme for Qt, which a desktop install brings (libqt5gui5 recommends it) and
    # this script's --no-install-recommends leaves out: with it Qt would show GTK's file
    # dialogs, and a test makes sure the program's stay Qt's own.
    qt5-gtk-platformtheme
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=("${RUN_PACKAGES[@]}")
if [ "$TESTS" = 1 ]; then packages+=("${TEST_PACKAGES[@]}"); fi
missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
# A node of another origin (not Debian's package) serves as well.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
    for i in "${!missing[@]}"; do
        case "${missing[$i]}" in nodejs | npm) unset 'missing[i]' ;; esac
    done
    missing=("${missing[@]}")
fi
# Without Recommends: the web engine's would bring geoclue and with it ModemManager, which
# probes every new USB serial port (an arm's among them), besides daemons the program never
# uses. What the program and the tests need is named in the lists above.
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -q -o DPkg::Lock::Timeout=900
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 \
        "${missing[@]}"
fi

# Tests check that numbers are read and written with a point under a comma-decimal locale.
if [ "$TESTS" = 1 ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi

# The npm packages of package-lock.json: again whenever the lock file changed since the last
# install. The program needs the dependencies; the tests also the development ones. The lock
# file holds versions that Debian 12's Node runs: a package that wants another Node is an error
# here, not a warning that the quiet log level would hide.
npm_ci=(npm ci --engine-strict --no-audit --no-fund --loglevel=error)
stamp="$ROOT/node_modules/.package-lock.json"
if [ ! -f "$stamp" ] || [ "$ROOT/package-lock.json" -nt "$stamp" ]; then
    if [ "$TESTS" = 1 ]; then
        (cd "$ROOT" && "${npm_ci[@]}")
    else
        (cd "$ROOT" && "${npm_ci[@]}" --omit=dev)
    fi
elif [ "$TESTS" = 1 ] && [ ! -d "$ROOT/node_modules/jsdom" ]; then
    (cd "$ROOT" && "${npm_ci[@]}")
fi

# Let clones of the project in other folders share compiled objects through ccache.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1

# The tests need the test tools to configure; the program alone builds without them. A build
# folder that has the tests keeps them.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$TESTS" = 1 ]; then
    options+=(-DROVANA_BUILD_TESTS=ON)
elif [ ! -f "$BUILD/CMakeCache.txt" ]; then
    options+=(-DROVANA_BUILD_TESTS=OFF)
fi
# Configured once: a build runs CMake again by itself whenever a CMakeLists.txt or a globbed
# folder changed, so a configured folder with these options is only built.
cached() { grep -qx "$1" "$BUILD/CMakeCache.txt" 2>/dev/null; }
if { [ ! -f "$BUILD/Makefile" ] && [ ! -f "$BUILD/build.ninja" ]; } ||
    ! cached "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo" ||
    { [ "$TESTS" = 1 ] && ! cached "ROVANA_BUILD_TESTS:BOOL=ON"; }; then
    cmake -S "$ROOT" -B "$BUILD" "${options[@]}" >/dev/null
fi
# The program's road builds only the program, its app folder and the simulated device, even in
# a build folder that holds the tests: a start never waits for test targets.
if [ "$TESTS" = 1 ]; then
    cmake --build "$BUILD" -j"$(nproc)"
else
    cmake --build "$BUILD" --target rovana_run -j"$(nproc)"
fi
