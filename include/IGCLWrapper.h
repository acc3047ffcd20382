// CIGCLWrapper: the Intel GPUs of the machine through the Intel Graphics Control Library
// (first version: the lifecycle that CHAL drives).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class CD3DKMTWrapper;

class GPUHAL_API CIGCLWrapper
{
public:
    CIGCLWrapper();
    virtual ~CIGCLWrapper();

    int Init(CD3DKMTWrapper* pD3DKMTWrapper);
    int IsInitialized();
    DWORD GetGpuCount();

private:
    CIGCLWrapper(const CIGCLWrapper&) = delete;
    CIGCLWrapper& operator=(const CIGCLWrapper&) = delete;

    CD3DKMTWrapper* m_pD3DKMTWrapper;  // not owned (CHAL's)
};
