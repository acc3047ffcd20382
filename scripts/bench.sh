#!/bin/bash
# Builds everything and runs the polling and start-up benchmark under Wine, against
# description files of 1 to 8 emulated GPUs that it writes next to the program.
# Prints one table; read its ratios and counts, the times depend on the machine.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${GPUHAL_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
cd "$BUILD/bin"
exec wine ./gpuhal_bench.exe "$@"
