/*
 * Holds float values under a pair of keys until they are read once. Set overwrites the entry with
 * the same pair or appends a new one, so a pair occurs at most once; Get hands the value over and
 * deletes the entry. The list owns its entries, and both lookups are linear.
 */
#include "GpuMonitoringCache.h"

CGpuMonitoringCache::CGpuMonitoringCache()
    : CList<GPU_MONITORING_CACHE_ENTRY*, GPU_MONITORING_CACHE_ENTRY*>(10)
{
}

CGpuMonitoringCache::~CGpuMonitoringCache()
{
    Destroy();
}

void CGpuMonitoringCache::Set(DWORD dwKey1, DWORD dwKey2, float fValue)
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        GPU_MONITORING_CACHE_ENTRY* pEntry = GetNext(pos);
        if (pEntry->dwKey1 == dwKey1 && pEntry->dwKey2 == dwKey2)
        {
            pEntry->fValue = fValue;
            return;
        }
    }
    GPU_MONITORING_CACHE_ENTRY* pEntry = new GPU_MONITORING_CACHE_ENTRY;
    pEntry->dwKey1 = dwKey1;
    pEntry->dwKey2 = dwKey2;
    pEntry->fValue = fValue;
    AddTail(pEntry);
}

// Returns 0 and leaves fValue untouched when the pair is absent, which includes a second Get
// without a Set between.
int CGpuMonitoringCache::Get(DWORD dwKey1, DWORD dwKey2, float& fValue)
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt.
        POSITION current = pos;
        GPU_MONITORING_CACHE_ENTRY* pEntry = GetNext(pos);
        if (pEntry->dwKey1 == dwKey1 && pEntry->dwKey2 == dwKey2)
        {
            fValue = pEntry->fValue;
            RemoveAt(current);
            delete pEntry;
            return 1;
        }
    }
    return 0;
}

void CGpuMonitoringCache::Destroy()
{
    POSITION pos = GetHeadPosition();
    while (pos)
        delete GetNext(pos);
    RemoveAll();
}
