#!/usr/bin/env bash
# Installs what the game needs, builds it, and starts it from the project
# root, where it finds ./resources/ and writes log.txt. Its own build folder
# leaves out the tests and benchmarks, and keeps out of ./test.sh's way.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh --game

cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORRIN_TESTS=OFF -DTAVORRIN_BENCH=OFF
cmake --build build-play -j"$(nproc)" --target tavorrin

exec ./build-play/tavorrin
