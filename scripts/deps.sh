#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Usage: scripts/deps.sh [--game] [extra packages...]
# --game leaves out the test and benchmark libraries: a player needs only
# the compiler and SDL.
set -euo pipefail

packages=(cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev)
if [ "${1:-}" = "--game" ]; then
    shift
else
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
    echo "Missing packages. Please run as root:"
    echo "  apt-get install ${missing[*]}"
    exit 1
fi
