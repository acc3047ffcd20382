#!/bin/bash
# Makes the pictures of docs/images: builds everything (after set-up), then runs the
# example windows under Wine on a virtual display, which paint the library's windows and
# write each one's pixels as a PNG file. Running it again gives the same files.
set -euo pipefail
source "$(dirname "$0")/wine-prelude.sh"
mkdir -p "$ROOT/docs/images"
# The folder as the program sees it (drive Z: is the root folder). Not through winepath:
# a Wine process started outside the virtual display would leave a session without one.
OUT="Z:${ROOT//\//\\}\\docs\\images"
cd "$BUILD/bin"
status=0
# One program first, alone, so that the prefix's desktop process exists before the
# windows are created.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  'wine cmd /c exit >/dev/null 2>&1 || true; wine ./gpuhal_example_windows.exe --capture "$1"' _ "$OUT" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
