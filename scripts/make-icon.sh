#!/usr/bin/env bash
# Writes app/DatCodec.ico, the Windows window's icon, from the icon the Qt
# window draws (app/AppIcon.cpp). Run it after changing the drawing and commit
# the file: the Windows build has no Qt to draw it with.
#   scripts/make-icon.sh [BUILD]     (BUILD: a Linux build folder, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target datcodec-make-icon
QT_QPA_PLATFORM=offscreen "$build/app/datcodec-make-icon" app/DatCodec.ico
