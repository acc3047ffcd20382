// CHALVRMImplementationUP1816: driver of the uP1816 current-injection offset controller
// (see CHALVRMImplementationCurrentInjection).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationCurrentInjection.h"

class GPUHAL_API CHALVRMImplementationUP1816 : public CHALVRMImplementationCurrentInjection
{
public:
    CHALVRMImplementationUP1816();
    ~CHALVRMImplementationUP1816() override;

    // Detection at 0x10-0x15: register 0x5D = 0x18 and register 0x5E = 0x16.
    // The default-voltage override stays as the host set it.
    int Init();

    CString GetName() override;
};
