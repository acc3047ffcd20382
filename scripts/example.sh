#!/bin/bash
# Builds everything and runs the example host against the emulated GPUs of the
# description files shipped in examples/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${GPUHAL_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
cd "$BUILD/bin"
exec wine ./gpuhal_example.exe "$@"
