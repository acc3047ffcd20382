#!/bin/bash
# Runs ctest on the current display. One wine server stays up for the whole run, and a
# first program is started alone so that the prefix's desktop process exists before
# the tests start side by side.
set -uo pipefail
wineserver -p >/dev/null 2>&1 || true
wine cmd /c exit >/dev/null 2>&1 || true
ctest --test-dir "$GPUHAL_BUILD" --output-on-failure -j"$(nproc)" "$@"
