// CD3DKMTGPUUsage: per-node GPU usage sampler over the kernel graphics statistics
// (first version). Held by value in every GPU object; not exported.
#pragma once

#include <windows.h>

class CD3DKMTGPUUsage
{
public:
    CD3DKMTGPUUsage();
    virtual ~CD3DKMTGPUUsage();
};
