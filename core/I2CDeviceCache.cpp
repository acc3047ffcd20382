/*
 * Remembers the bus and address of I2C devices under a pair of string keys. Set updates an entry
 * that Find locates and appends one otherwise, so it adds no duplicate pair. The list owns its
 * entries; Destroy deletes them.
 */
#include "I2CDeviceCache.h"

CI2CDeviceCache::CI2CDeviceCache() : CList<I2C_DEVICE_CACHE_ENTRY*, I2C_DEVICE_CACHE_ENTRY*>(10)
{
}

CI2CDeviceCache::~CI2CDeviceCache()
{
    Destroy();
}

I2C_DEVICE_CACHE_ENTRY* CI2CDeviceCache::Find(const CString& strKey1, const CString& strKey2)
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        I2C_DEVICE_CACHE_ENTRY* pEntry = GetNext(pos);
        // Both keys must match exactly, case included.
        if (pEntry && pEntry->strKey1.Compare(strKey1) == 0 && pEntry->strKey2.Compare(strKey2) == 0)
            return pEntry;
    }
    return NULL;
}

// On a miss both outputs keep what the caller put there.
int CI2CDeviceCache::Get(DWORD& dwBus, DWORD& dwAddress, CString strKey1, CString strKey2)
{
    I2C_DEVICE_CACHE_ENTRY* pEntry = Find(strKey1, strKey2);
    if (!pEntry)
        return 0;
    dwBus = pEntry->dwBus;
    dwAddress = pEntry->dwAddress;
    return 1;
}

void CI2CDeviceCache::Set(DWORD dwBus, DWORD dwAddress, CString strKey1, CString strKey2)
{
    I2C_DEVICE_CACHE_ENTRY* pEntry = Find(strKey1, strKey2);
    if (!pEntry)
    {
        pEntry = new I2C_DEVICE_CACHE_ENTRY;
        pEntry->strKey1 = strKey1;
        pEntry->strKey2 = strKey2;
        AddTail(pEntry);
    }
    pEntry->dwBus = dwBus;
    pEntry->dwAddress = dwAddress;
}

void CI2CDeviceCache::Destroy()
{
    while (!IsEmpty())
        delete RemoveHead();
}
