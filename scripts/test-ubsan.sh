#!/bin/bash
# Builds the library and every test with the undefined-behaviour checks in trap mode, in
# a folder of its own (<build folder>-ubsan), and runs the whole suite there. A trap is
# an illegal instruction: the test crashes and fails. Arguments go to ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export GPUHAL_BUILD_DIR="${GPUHAL_BUILD_DIR:-$ROOT/build}-ubsan"
export GPUHAL_CMAKE_ARGS="-DGPUHAL_SANITIZE=ON" GPUHAL_UBSAN=0
exec bash "$ROOT/scripts/test.sh" "$@"
