// CHALVRMImplementationUP6262: driver of the uP6262 current-injection offset controller
// (see CHALVRMImplementationCurrentInjection).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationCurrentInjection.h"

class GPUHAL_API CHALVRMImplementationUP6262 : public CHALVRMImplementationCurrentInjection
{
public:
    CHALVRMImplementationUP6262();
    ~CHALVRMImplementationUP6262() override;

    // Detection at 0x30-0x35: a read of register 0x01 succeeds.
    // The default-voltage override stays as the host set it.
    int Init();

    CString GetName() override;
};
