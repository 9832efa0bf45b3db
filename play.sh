#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the project root,
# where it finds ./resources/ and writes log.txt.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tavorrin

exec ./build/tavorrin
