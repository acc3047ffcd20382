#!/bin/bash
# Builds everything and runs the polling and start-up benchmark under Wine, against
# description files of 1 to 8 emulated GPUs that it writes next to the program.
# Prints one table; read its ratios and counts, the times depend on the machine.
set -euo pipefail
source "$(dirname "$0")/wine-prelude.sh"
cd "$BUILD/bin"
exec wine ./gpuhal_bench.exe "$@"
