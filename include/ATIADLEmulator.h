// CATIADLEmulator: fake AMD GPUs described by a text file (first version).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class GPUHAL_API CATIADLEmulator
{
public:
    CATIADLEmulator();
    virtual ~CATIADLEmulator();

    // Reads the description file; nonzero when at least one GPU was read.
    int Init(const char* lpFilePath);
    int IsInitialized();

private:
    CATIADLEmulator(const CATIADLEmulator&) = delete;
    CATIADLEmulator& operator=(const CATIADLEmulator&) = delete;

    int m_bInitialized;
};
