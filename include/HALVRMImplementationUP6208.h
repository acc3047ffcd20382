// CHALVRMImplementationUP6208: driver of the uP6208 VID offset controller (see
// CHALVRMImplementationVIDOffset). Mode register 0x0C, VID register 0x0B, offset read
// back from register 0x04 and written to registers 0x04-0x07, then 0x80 to register
// 0x0D; the output reading is 12.5 mV above VID plus offset.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDOffset.h"

class GPUHAL_API CHALVRMImplementationUP6208 : public CHALVRMImplementationVIDOffset
{
public:
    CHALVRMImplementationUP6208();
    ~CHALVRMImplementationUP6208() override;

    // Detection at 0x45-0x47: register 0xB2 = 0x01 and register 0x0F = 0x11. The
    // default-voltage override stays as the host set it.
    int Init();

    CString GetName() override;
};
