#!/usr/bin/env bash
# Installs the Debian packages the desk needs (only those missing), then configures and builds it.
# Usage: scripts/setup.sh BUILD_DIR [--target NAME]... [extra cmake arguments...]
# Without --target everything is built: the desk, the box client, the tests and the benchmarks.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
shift || true

targets=()
cmake_arguments=()
while (($#)); do
    if [[ "$1" == --target ]]; then
        if (($# < 2)); then
            echo "setup.sh: --target needs a target name" >&2
            exit 2
        fi
        targets+=("$2")
        shift 2
    else
        cmake_arguments+=("$1")
        shift
    fi
done

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6sql6-sqlite libgl-dev
    libssl-dev libasound2-dev libfreexl-dev libsqlite3-dev libx11-dev libxcb1-dev
    fonts-wqy-microhei qt6-translations-l10n xvfb xauth sqlite3
    poppler-utils
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then
        SUDO="sudo"
    fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_arguments[@]}"
if ((${#targets[@]})); then
    cmake --build "$BUILD_DIR" --parallel --target "${targets[@]}"
else
    cmake --build "$BUILD_DIR" --parallel
fi
