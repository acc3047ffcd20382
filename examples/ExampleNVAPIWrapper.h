// CExampleNVAPIWrapper: the example host's NVIDIA wrapper. It keeps the library's default
// options, sorts the GPUs by their NVAPI GPU ID and reports the driver it found.
#pragma once

#include "NVAPIWrapper.h"

class CExampleNVAPIWrapper : public CNVAPIWrapper
{
public:
    CExampleNVAPIWrapper();
    void PostInit() override;
};
