// CHALVRMImplementationUP6204: the uP6204 regulator, found at 0x40 by register 0xD0 =
// 0x11. It works exactly as the L6788A (override register 0xD3, bank 0xD4..0xD7, 6-bit
// PVI codes, no live readout).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationL6788A.h"

class GPUHAL_API CHALVRMImplementationUP6204 : public CHALVRMImplementationL6788A
{
public:
    CHALVRMImplementationUP6204();
    ~CHALVRMImplementationUP6204() override;

    // Detection.
    int Init();

    CString GetName() override;
};
