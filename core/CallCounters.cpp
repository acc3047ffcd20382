/*
 * Keeps two process-wide counters that the Count functions raise and GetCallCounts copies out.
 */
#include "core/CallCounters.h"

#include <atomic>

namespace
{
// Monitoring may run on several host threads at once.
std::atomic<unsigned long> g_ulEmulatorCalls(0);
std::atomic<unsigned long> g_ulNamedMutexCycles(0);
}  // namespace

void CountEmulatorCall()
{
    g_ulEmulatorCalls.fetch_add(1, std::memory_order_relaxed);
}

void CountNamedMutexCycle()
{
    g_ulNamedMutexCycles.fetch_add(1, std::memory_order_relaxed);
}

CALL_COUNTS GetCallCounts()
{
    CALL_COUNTS counts;
    // The two loads are separate, so a count made between them can show in the second figure only.
    counts.ulEmulatorCalls = g_ulEmulatorCalls.load(std::memory_order_relaxed);
    counts.ulNamedMutexCycles = g_ulNamedMutexCycles.load(std::memory_order_relaxed);
    return counts;
}
