// CCPUTopology: packages, cores and threads of the logical CPUs (first version).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class GPUHAL_API CCPUTopology
{
public:
    CCPUTopology();
    virtual ~CCPUTopology();

    void Init();
};
