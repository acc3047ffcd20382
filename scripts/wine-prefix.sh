#!/bin/bash
# Makes the tests' Wine prefix (once) and switches Wine's crash dialog off in it (on
# every run, so an older prefix gets it too): a crashing test prints its dump and fails
# at once instead of waiting on a dialog under the virtual display.
# Usage: wine-prefix.sh <prefix folder>
set -euo pipefail
export WINEPREFIX="$1" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
# Let that server end (it saves the value), so that the tests start one of their own on
# their display; a server that an interrupted run left running for good is stopped.
timeout 60 wineserver -w >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
