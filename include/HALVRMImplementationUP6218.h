// CHALVRMImplementationUP6218: driver of the uP6218 VID offset controller (see
// CHALVRMImplementationVIDOffset). Mode register 0x1D, VID register 0x1A, offset
// register 0x09, then 0x88 to register 0x17.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDOffset.h"

class GPUHAL_API CHALVRMImplementationUP6218 : public CHALVRMImplementationVIDOffset
{
public:
    CHALVRMImplementationUP6218();
    ~CHALVRMImplementationUP6218() override;

    // Detection at 0x45-0x47: register 0xB2 = 0x0E and register 0x1D (bits 5-0) 2 or 3.
    // The default-voltage override stays as the host set it.
    int Init();

    CString GetName() override;
};
