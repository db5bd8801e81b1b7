#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/. Sourced by run.sh and
# test.sh; safe to run again on a machine where it already ran.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

PACKAGES=(
    build-essential cmake pkg-config ccache
    qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
    libqt5serialport5-dev libqt5serialbus5-dev libqt5svg5-dev
    qtwebengine5-dev libqt5webchannel5-dev
    libtinyxml2-dev libpotrace-dev python3-dev
    xvfb xauth
    libmodbus-dev mbpoll liborocos-kdl-dev libbenchmark-dev libeigen3-dev
    potrace librsvg2-bin libxml2-utils python3-svgelements python3-serial
    clang libclang-rt-14-dev locales
    fonts-liberation2 fonts-noto-cjk
    fonts-dejavu-core
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -q -o DPkg::Lock::Timeout=900
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q -o DPkg::Lock::Timeout=900 "${missing[@]}"
fi

# Tests check that numbers are read and written with a point under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi

# The block and Scratch pages load the npm package blockly from node_modules/ (copied into the
# app folder by the build); their tests run in Node with jsdom.
if ! command -v npm >/dev/null 2>&1; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -q -o DPkg::Lock::Timeout=900
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q -o DPkg::Lock::Timeout=900 nodejs npm
fi
if [ ! -d "$ROOT/node_modules" ]; then
    (cd "$ROOT" && npm ci --no-audit --no-fund --loglevel=error)
fi

# Let clones of the project in other folders share compiled objects through ccache.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
