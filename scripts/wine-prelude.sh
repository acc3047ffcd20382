# Sourced by the scripts that run a built program under Wine (not run on its own): sets
# ROOT and BUILD, builds everything (after set-up), and sets the Wine environment of the
# build's own prefix.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${GPUHAL_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
