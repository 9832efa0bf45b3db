#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plain, once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh clang-format-14
jobs=$(nproc)

scripts/format.sh --check

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVORRIN_SANITIZE=ON -DTAVORRIN_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" \
    ctest --output-on-failure -j"$jobs")

scripts/deps.sh xvfb xauth xdotool imagemagick x11-utils xfonts-base python3
tests/e2e/run.sh build/tavorrin

echo "All tests passed."
