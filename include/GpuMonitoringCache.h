// CGpuMonitoringCache: a store of float values keyed by two DWORDs whose reads consume
// the value: Get hands a value out once and forgets it.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

struct GPU_MONITORING_CACHE_ENTRY
{
    DWORD dwKey1;
    DWORD dwKey2;
    float fValue;
};

// Owns its entries (raw pointers in the list), so it is not copyable.
class GPUHAL_API CGpuMonitoringCache : public CList<GPU_MONITORING_CACHE_ENTRY*, GPU_MONITORING_CACHE_ENTRY*>
{
public:
    CGpuMonitoringCache();
    ~CGpuMonitoringCache() override;

    // Overwrites the value of the (key1, key2) entry or appends a new entry.
    void Set(DWORD dwKey1, DWORD dwKey2, float fValue);
    // 1 with the value of the (key1, key2) entry, which is removed; 0 and fValue
    // untouched when there is none.
    int Get(DWORD dwKey1, DWORD dwKey2, float& fValue);
    // Deletes every entry.
    void Destroy();
};
