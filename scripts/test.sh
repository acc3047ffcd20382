#!/bin/bash
# Builds everything and runs every test under Wine (window tests on a virtual X display).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--ubsan-only" ]; then
  shift
  exec bash "$ROOT/scripts/test-ubsan.sh" "$@"
fi
BUILD="${GPUHAL_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
export GPUHAL_BUILD="$BUILD"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$ROOT/scripts/ctest-under-wine.sh" "$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
# Then the same suite built to trap on undefined behaviour (GPUHAL_UBSAN=0 skips it).
if [ "${GPUHAL_UBSAN:-1}" != 0 ]; then
  bash "$ROOT/scripts/test-ubsan.sh" "$@" || status=$?
fi
exit $status
