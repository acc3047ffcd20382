// Control lock lists: CGpuControlLock remembers whether one control of one GPU was
// already applied; CMultiGpuControlLock is the list of such locks, keyed by a GPU control
// lock ID "%d&%d&%d&%d" (PCI bus, device, function, control index) compared without
// regard to case.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

class GPUHAL_API CGpuControlLock
{
public:
    explicit CGpuControlLock(const char* lpID);
    CGpuControlLock(const CGpuControlLock& other) = default;
    CGpuControlLock& operator=(const CGpuControlLock& other) = default;
    virtual ~CGpuControlLock();

    const char* GetID();
    int IsLocked();
    // Stores the flag (0 unlocks).
    void Lock(int bLock);

protected:
    CString m_strID;
    int m_bLocked;
};

// Owns its locks (raw pointers in the list), so it is not copyable.
class GPUHAL_API CMultiGpuControlLock : public CList<CGpuControlLock*, CGpuControlLock*>
{
public:
    CMultiGpuControlLock();
    ~CMultiGpuControlLock() override;

    // Stores the flag and forgets every lock, whatever the previous value.
    void EnableLocking(int bEnable);
    int IsLockingEnabled();

    // The stored flag of the lock for lpID, 0 when there is none; the locking flag is
    // not consulted (the callers do that).
    int IsLocked(const char* lpID);
    // Sets the flag of the lock for lpID, creating the lock when there is none.
    void Lock(const char* lpID, int bLock);
    // Deletes every lock.
    void Reset();

protected:
    CGpuControlLock* FindLock(const char* lpID);

    int m_bLockingEnabled;
};
