#!/bin/bash
# Builds everything and runs the example host against the emulated GPUs of the
# description files shipped in examples/.
set -euo pipefail
source "$(dirname "$0")/wine-prelude.sh"
cd "$BUILD/bin"
exec wine ./gpuhal_example.exe "$@"
