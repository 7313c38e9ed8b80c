#!/usr/bin/env bash
# Builds datcodec and runs the whole test suite; then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, every fuzz target for a
# short while (scripts/fuzz.sh SECONDS runs them longer), and last the Windows
# build (mingw-w64) with the whole suite run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDATCODEC_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

scripts/fuzz.sh 25

# Windows: cross-built, statically linked, and tested under Wine in a prefix
# made for this run only.
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64 googletest xvfb
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows -j"$(nproc)"
DATCODEC_WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/datcodec-wine.XXXXXX")
export DATCODEC_WINEPREFIX
trap 'scripts/wine-run.sh "$DATCODEC_WINEPREFIX" --end; rm -rf "$DATCODEC_WINEPREFIX"' EXIT
ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
