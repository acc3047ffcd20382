// CD3DKMTGPUUsage: turns successive engine running times (100 ns units) from the kernel
// graphics statistics into per-node usage percentages, refreshed at most once a second.
// Held by value in every GPU object; not exported.
#pragma once

#include <windows.h>

class CD3DKMTGPUUsage
{
public:
    enum
    {
        MAX_NODES = 256,
        MIN_INTERVAL_MS = 1000,
    };

    CD3DKMTGPUUsage();
    virtual ~CD3DKMTGPUUsage();

    // Feeds one sample taken at tick (ms). The first sample only primes the sampler;
    // later samples less than a second after the last one are ignored. Counts above
    // MAX_NODES are taken as MAX_NODES.
    void Update(DWORD dwTick, const ULONGLONG* pTimes, DWORD dwCount);

    // Usage of a node in percent; 0xFFFFFFFF for a node beyond the node count.
    DWORD GetNodeUsage(DWORD dwNode) const;
    DWORD GetNodeCount() const;
    // Running time of a node at the last accepted sample (0 before the first one or
    // beyond MAX_NODES).
    ULONGLONG GetLastRunningTime(DWORD dwNode) const;

protected:
    DWORD m_dwLastTick;
    DWORD m_dwNodeCount;
    ULONGLONG m_lastRunningTime[MAX_NODES];
    DWORD m_dwNodeUsage[MAX_NODES];
};
