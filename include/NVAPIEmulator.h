// CNVAPIEmulator: fake NVIDIA GPUs described by a text file (first version).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class GPUHAL_API CNVAPIEmulator
{
public:
    CNVAPIEmulator();
    virtual ~CNVAPIEmulator();

    int Init(const char* lpFilePath);
};
