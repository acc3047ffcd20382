#!/bin/bash
# Seeded fuzzing of the inputs the library parses (tests/fuzz/), under Wine on a virtual
# display. The fuzzers are built first.
#   bash scripts/fuzz.sh <kind> <seed>            replays one seed: the input a failure reported
#   bash scripts/fuzz.sh <kind> --input FILE      runs one written-out input
#   bash scripts/fuzz.sh --minutes N [kind ...]   runs every fuzzer (or the named ones) side by
#                                                 side with fresh seeds for N minutes
#   bash scripts/fuzz.sh --list                   names the kinds
# GPUHAL_BUILD_DIR picks the build folder (build-ubsan for the sanitized build, say).
# A failure writes fuzz-<kind>-<seed>.input into the current folder.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${GPUHAL_BUILD_DIR:-$ROOT/build}"
KINDS=$(cd "$ROOT/tests/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')

usage() { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 1 ] || usage
if [ "$1" = "--list" ]; then echo "$KINDS"; exit 0; fi

if [ "$1" = "--minutes" ]; then
  [ $# -ge 2 ] || usage
  minutes="$2"; shift 2
  selected="${*:-$KINDS}"
else
  [ $# -ge 2 ] || usage
  selected="$1"
fi
for kind in $selected; do
  echo "$KINDS" | grep -qx "$kind" || { echo "unknown kind: $kind (see --list)" >&2; exit 2; }
done

if [ ! -f "$BUILD/CMakeCache.txt" ]; then bash "$ROOT/scripts/build.sh"; fi
targets=()
for kind in $selected; do targets+=(--target "fuzz_$kind"); done
cmake --build "$BUILD" -j"$(nproc)" "${targets[@]}" >/dev/null
bash "$ROOT/scripts/wine-prefix.sh" "$BUILD/wineprefix"
export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
export GPUHAL_FUZZ_BIN="$BUILD/bin"

if [ -z "${minutes:-}" ]; then
  kind="$1"; shift
  if [ "$1" = "--input" ]; then
    args=(--input "$(winepath -w "$2")")
  else
    args=(--seed "$1" --count 1)
  fi
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" wine "$GPUHAL_FUZZ_BIN/fuzz_$kind.exe" "${args[@]}" || status=$?
  wineserver -k >/dev/null 2>&1 || true
  exit $status
fi

# Each fuzzer in a loop of batches from a fresh random seed until the time is up; the
# first failure of a kind ends that kind's loop and the run's status.
export GPUHAL_FUZZ_DEADLINE=$(( $(date +%s) + minutes * 60 ))
export GPUHAL_FUZZ_KINDS="$selected"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  wineserver -p >/dev/null 2>&1 || true
  wine cmd /c exit >/dev/null 2>&1 || true
  loop() {
    local kind="$1" inputs=0
    while [ "$(date +%s)" -lt "$GPUHAL_FUZZ_DEADLINE" ]; do
      local seed=$(( ($(od -An -N6 -tu8 /dev/urandom) % 281474976710656) + 1 ))
      wine "$GPUHAL_FUZZ_BIN/fuzz_$kind.exe" --seed "$seed" --count 200 >/dev/null || return 1
      inputs=$(( inputs + 200 ))
    done
    echo "fuzz $kind: $inputs inputs passed"
  }
  pids=()
  for kind in $GPUHAL_FUZZ_KINDS; do loop "$kind" & pids+=($!); done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  exit $failed
' || status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
