// CATIADLWrapper: the one object through which the library talks to all AMD GPUs
// (first version: the lifecycle that CHAL drives).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class CATIADLEmulator;

class GPUHAL_API CATIADLWrapper
{
public:
    CATIADLWrapper();
    virtual ~CATIADLWrapper();

    void SetEmulator(CATIADLEmulator* pEmulator);
    CATIADLEmulator* GetEmulator();

    int Init();
    int IsInitialized();
    DWORD GetGpuCount();

private:
    CATIADLWrapper(const CATIADLWrapper&) = delete;
    CATIADLWrapper& operator=(const CATIADLWrapper&) = delete;

    CATIADLEmulator* m_pEmulator;  // not owned (CHAL's)
};
