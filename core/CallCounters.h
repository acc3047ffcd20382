// Running counts of the two costly steps under a polling pass: driver calls handed to an
// attached emulator (the NVIDIA and AMD interfaces' hand-over, the NVIDIA wrapper's
// emulated I2C transfers) and cycles of the cross-process named mutexes (each
// CScopedNamedMutex that got a handle: create, wait, release, close). The benchmark reads
// them around its polling passes to show where the time goes.
//
// Internal to the library (not exported): the counters only ever grow, wrap around at
// 2^32 and cost one relaxed atomic increment, so they are always on.
#pragma once

typedef struct CALL_COUNTS
{
    unsigned long ulEmulatorCalls;
    unsigned long ulNamedMutexCycles;
} CALL_COUNTS;

void CountEmulatorCall();
void CountNamedMutexCycle();
// The counts so far; a caller subtracts two readings to count what ran in between.
CALL_COUNTS GetCallCounts();
