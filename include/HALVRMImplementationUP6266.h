// CHALVRMImplementationUP6266: the uP6266 regulator, found at 0x51 to 0x53 by register
// 0xD0 = 0x12. It works as the uP1637 (same mode register and codes) with a bank of four
// registers, 0xD4..0xD7, whose present index is bits 1-0 of the mode register 0xD3.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationUP1637.h"

class GPUHAL_API CHALVRMImplementationUP6266 : public CHALVRMImplementationUP1637
{
public:
    CHALVRMImplementationUP6266();
    ~CHALVRMImplementationUP6266() override;

    // Detection.
    int Init();

    CString GetName() override;
};
