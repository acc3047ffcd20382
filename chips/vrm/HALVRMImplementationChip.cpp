#include "HALVRMImplementationChip.h"

CHALVRMImplementationChip::CHALVRMImplementationChip()
{
}

CHALVRMImplementationChip::~CHALVRMImplementationChip()
{
}

int CHALVRMImplementationChip::IsRestoreDefaultsSupported()
{
    return GetRestoreDefaultsScript() != NULL;
}

void CHALVRMImplementationChip::RestoreDefaults()
{
    ExecuteRestoreDefaultsScript(m_nBus, m_nAddress);
}

int CHALVRMImplementationChip::DetectChip(const BYTE* pAddresses, DWORD dwAddressCount, PFN_VRM_IDENTIFY pfnIdentify,
                                          int nCacheCount, int bClearOverride)
{
    if (!bClearOverride)
        return DetectionScan(pAddresses, dwAddressCount, pfnIdentify, nCacheCount);

    if (m_strDetectionFilter.IsEmpty())
        return 0;
    // A chip taken from the detection cache keeps the host's override.
    if (InitFromCache())
        return 1;
    if (!DetectionScan(pAddresses, dwAddressCount, pfnIdentify, nCacheCount))
        return 0;
    SetDefaultVoltageOverride(GetDefaultVoltage());
    return 1;
}
