// CHALVRMImplementationChip: what every I2C regulator chip driver shares on top of
// CHALVRMImplementation: the restore defaults (a stored script is all there is to it:
// restoring writes nothing to the chip). Detection is the base's Detect.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementation.h"

class GPUHAL_API CHALVRMImplementationChip : public CHALVRMImplementation
{
public:
    CHALVRMImplementationChip();
    ~CHALVRMImplementationChip() override;

    // A restore-defaults script is stored.
    int IsRestoreDefaultsSupported() override;
    // Hands the detected bus and address to ExecuteRestoreDefaultsScript: no transfer.
    void RestoreDefaults() override;
};
