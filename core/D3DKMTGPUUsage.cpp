/*
 * Turns the growing running time counters of GPU nodes into percentages of the wall time between
 * two Update calls; the first call only stores the starting point.
 */
#include "D3DKMTGPUUsage.h"

#include <string.h>

CD3DKMTGPUUsage::CD3DKMTGPUUsage() : m_dwLastTick(0), m_dwNodeCount(0)
{
    memset(m_lastRunningTime, 0, sizeof(m_lastRunningTime));
    memset(m_dwNodeUsage, 0, sizeof(m_dwNodeUsage));
}

CD3DKMTGPUUsage::~CD3DKMTGPUUsage()
{
}

void CD3DKMTGPUUsage::Update(DWORD dwTick, const ULONGLONG* pTimes, DWORD dwCount)
{
    if (dwCount > MAX_NODES)
        dwCount = MAX_NODES;
    if (!pTimes)
        dwCount = 0;

    if (!m_dwLastTick)
    {
        for (DWORD i = 0; i < dwCount; ++i)
            m_lastRunningTime[i] = pTimes[i];
        m_dwLastTick = dwTick;
        m_dwNodeCount = dwCount;
        return;
    }

    // Unsigned subtraction gives the right interval even when the tick count wraps: from
    // 0xFFFFFF00 to 0x100 is 512 ms.
    const DWORD dwElapsed = dwTick - m_dwLastTick;
    // Too early a call leaves the stored times untouched, so the next one measures the whole
    // interval.
    if (dwElapsed < MIN_INTERVAL_MS)
        return;

    // 10 000 units of 100 ns per millisecond of wall time are 100 %. Both the divisor
    // (up to 49 days of ms times 100) and the difference need 64 bits.
    const LONGLONG divisor = (LONGLONG)dwElapsed * 100;
    for (DWORD i = 0; i < dwCount; ++i)
    {
        // For 1000 ms the divisor is 100000, so 2500000 units (250 ms) of running time give 25.
        const LONGLONG delta = (LONGLONG)(pTimes[i] - m_lastRunningTime[i]);
        LONGLONG usage = delta / divisor;
        if (usage < 0)
            usage = 0;
        if (usage > 100)
            usage = 100;
        m_dwNodeUsage[i] = (DWORD)usage;
        m_lastRunningTime[i] = pTimes[i];
    }
    m_dwLastTick = dwTick;
    m_dwNodeCount = dwCount;
}

DWORD CD3DKMTGPUUsage::GetNodeUsage(DWORD dwNode) const
{
    return dwNode < m_dwNodeCount ? m_dwNodeUsage[dwNode] : 0xFFFFFFFF;
}

DWORD CD3DKMTGPUUsage::GetNodeCount() const
{
    return m_dwNodeCount;
}

ULONGLONG CD3DKMTGPUUsage::GetLastRunningTime(DWORD dwNode) const
{
    return dwNode < MAX_NODES ? m_lastRunningTime[dwNode] : 0;
}
