#!/bin/bash
# Configures and builds the library, its tests and the example host (after set-up).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${GPUHAL_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/setup.sh"
# GPUHAL_CMAKE_ARGS: further configure options (the sanitized build's, say).
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-i686-mingw32.cmake" ${GPUHAL_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# A Wine prefix of our own inside the build tree.
bash "$ROOT/scripts/wine-prefix.sh" "$BUILD/wineprefix"
