// CATIADLWrapper: the one object through which the library talks to all AMD GPUs
// (first version: the lifecycle that CHAL drives).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "ATIADLInterface.h"
#include "GpuControlLock.h"

class CATIADLEmulator;

class GPUHAL_API CATIADLWrapper
{
public:
    CATIADLWrapper();
    virtual ~CATIADLWrapper();

    void SetEmulator(CATIADLEmulator* pEmulator);
    CATIADLEmulator* GetEmulator();
    // The wrapper's binding of the display library.
    CATIADLInterface* GetInterface();

    int Init();
    int IsInitialized();
    DWORD GetGpuCount();

    // Unofficial overclocking through the private driver escapes (set by Init).
    int IsUnofficialOverclockingSupported();

    // Multi-GPU locking of the wrapper's own fan and clock requests; switching either
    // way forgets the locks. Nothing without a lock in use.
    void EnableMultiGpuClockControlLocking(int bEnable);
    void EnableMultiGpuFanControlLocking(int bEnable);

protected:
    int IsMultiGpuClockControlLockingEnabled();
    int IsMultiGpuFanControlLockingEnabled();

    int m_bUnofficialOverclockingSupported;
    CMultiGpuControlLock m_fanControlLock;
    CMultiGpuControlLock m_clockControlLock;
    CMultiGpuControlLock* m_pFanControlLock;    // in use; the own lock unless replaced
    CMultiGpuControlLock* m_pClockControlLock;

private:
    CATIADLWrapper(const CATIADLWrapper&) = delete;
    CATIADLWrapper& operator=(const CATIADLWrapper&) = delete;

    CATIADLEmulator* m_pEmulator;  // not owned (CHAL's)
    CATIADLInterface m_interface;
};
