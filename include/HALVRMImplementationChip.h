// CHALVRMImplementationChip: what the I2C regulator chip drivers of the VID-register,
// PMBus, loop-command and offset families share on top of CHALVRMImplementation: the
// restore defaults (a stored script is all there is to it: restoring writes nothing to
// the chip) and the detection frame.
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

protected:
    // The detection scan over pAddresses (NULL: every address) with the register count
    // nCacheCount. With bClearOverride a chip found by the scan (not from the detection
    // cache) takes GetDefaultVoltage () as its default-voltage override.
    int DetectChip(const BYTE* pAddresses, DWORD dwAddressCount, PFN_VRM_IDENTIFY pfnIdentify, int nCacheCount,
                   int bClearOverride);
};
