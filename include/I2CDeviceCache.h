// CI2CDeviceCache: per-GPU cache of the I2C (bus, address) pairs found by child chip
// detection, keyed by (detection filter text, chip part name) with exact comparison, so
// that a regulator and a sensor driver on the same chip find it once. At most one entry
// exists per key pair; the cache owns its entries.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

typedef struct I2C_DEVICE_CACHE_ENTRY
{
    DWORD dwBus;
    DWORD dwAddress;
    CString strKey1;  // the driver's detection filter text
    CString strKey2;  // the chip's part name
} I2C_DEVICE_CACHE_ENTRY;

class GPUHAL_API CI2CDeviceCache : public CList<I2C_DEVICE_CACHE_ENTRY*, I2C_DEVICE_CACHE_ENTRY*>
{
public:
    CI2CDeviceCache();
    // Deletes every entry.
    virtual ~CI2CDeviceCache();

    // The entry whose keys equal both arguments: copies its bus and address and returns
    // 1; else 0 with the outputs untouched.
    int Get(DWORD& dwBus, DWORD& dwAddress, CString strKey1, CString strKey2);
    // Updates the entry with these keys, or appends a new one.
    void Set(DWORD dwBus, DWORD dwAddress, CString strKey1, CString strKey2);
    // Deletes every entry and empties the list.
    void Destroy();

private:
    I2C_DEVICE_CACHE_ENTRY* Find(const CString& strKey1, const CString& strKey2);

    // The cache owns its entries: it is never copied.
    CI2CDeviceCache(const CI2CDeviceCache&) = delete;
    CI2CDeviceCache& operator=(const CI2CDeviceCache&) = delete;
};
