#include "HALVRMImplementationPMBus.h"

#include <float.h>

#include "HALImplementation.h"

namespace
{

const BYTE MPS_VENDOR_REGISTER = 0x27;
const BYTE MPS_VENDOR_ID = 0x25;
const BYTE MPS_MODEL_REGISTER = 0x28;
const int PMBUS_CACHE_COUNT = 2;

}  // namespace

CHALVRMImplementationPMBus::CHALVRMImplementationPMBus()
    : m_dwType(VRM_PMBUS_TYPE_VOLTAGE),
      m_dwVmaxOverride(0),
      m_dwVmaxDefault(0),
      m_fLastVoltage(FLT_MAX),
      m_fLastCurrentVoltage(FLT_MAX)
{
}

CHALVRMImplementationPMBus::~CHALVRMImplementationPMBus()
{
}

void CHALVRMImplementationPMBus::SetVmaxDefault(DWORD dwVoltage)
{
    m_dwVmaxDefault = dwVoltage;
}

void CHALVRMImplementationPMBus::SetVmaxOverride(DWORD dwVoltage)
{
    m_dwVmaxOverride = dwVoltage;
}

void CHALVRMImplementationPMBus::SetType(DWORD dwType)
{
    m_dwType = dwType;
}

int CHALVRMImplementationPMBus::IsVoltageControlSupported()
{
    return m_dwType == VRM_PMBUS_TYPE_VOLTAGE;
}

int CHALVRMImplementationPMBus::IsAutoVoltageControlSupported()
{
    return 1;
}

DWORD CHALVRMImplementationPMBus::GetDefaultVoltage()
{
    return 0;
}

int CHALVRMImplementationPMBus::IsVoltageBoostControlSupported()
{
    return m_dwType == VRM_PMBUS_TYPE_OFFSET;
}

LONG CHALVRMImplementationPMBus::GetDefaultVoltageBoost()
{
    return 0;
}

int CHALVRMImplementationPMBus::IsVoltageReportingSupported()
{
    return 1;
}

int CHALVRMImplementationPMBus::IsRestoreDefaultsSupported()
{
    return GetRestoreDefaultsScript() != NULL;
}

void CHALVRMImplementationPMBus::RestoreDefaults()
{
    ExecuteRestoreDefaultsScript(m_nBus, m_nAddress);
}

int CHALVRMImplementationPMBus::ReadByte(BYTE bRegister, BYTE& bValue)
{
    return ReadChip(bRegister, &bValue, 1);
}

int CHALVRMImplementationPMBus::ReadWord(BYTE bRegister, WORD& wValue)
{
    BYTE data[2] = {0, 0};
    if (!ReadChip(bRegister, data, sizeof(data)))
        return 0;
    wValue = (WORD)(data[0] | (data[1] << 8));
    return 1;
}

int CHALVRMImplementationPMBus::WriteByte(BYTE bRegister, BYTE bValue)
{
    return WriteChip(bRegister, &bValue, 1);
}

int CHALVRMImplementationPMBus::WriteWord(BYTE bRegister, WORD wValue)
{
    BYTE data[2] = {(BYTE)(wValue & 0xFF), (BYTE)(wValue >> 8)};
    return WriteChip(bRegister, data, sizeof(data));
}

int CHALVRMImplementationPMBus::UpdateWord(BYTE bRegister, WORD wSet, WORD wClear)
{
    WORD wValue = 0;
    if (!ReadWord(bRegister, wValue))
        return 0;
    WriteWord(bRegister, (WORD)((wValue | wSet) & ~wClear));
    return 1;
}

int CHALVRMImplementationPMBus::DetectChip(const BYTE* pAddresses, DWORD dwAddressCount,
                                           PFN_VRM_IDENTIFY pfnIdentify)
{
    if (m_strDetectionFilter.IsEmpty())
        return 0;
    // A chip taken from the detection cache keeps the host's override.
    if (InitFromCache())
        return 1;
    if (!DetectionScan(pAddresses, dwAddressCount, pfnIdentify, PMBUS_CACHE_COUNT))
        return 0;
    SetDefaultVoltageOverride(GetDefaultVoltage());
    return 1;
}

int CHALVRMImplementationPMBus::ProbeByte(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress, BYTE bRegister,
                                          BYTE& bValue)
{
    CHALImplementation* pOwner = pThis->GetHALImplementation();
    return pOwner && pOwner->I2CRead(bBus, bAddress, bRegister, &bValue, 1);
}

int CHALVRMImplementationPMBus::ProbeModel(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress,
                                           const BYTE* pModels, DWORD dwModelCount)
{
    BYTE bValue = 0;
    if (!ProbeByte(pThis, bBus, bAddress, MPS_VENDOR_REGISTER, bValue) || bValue != MPS_VENDOR_ID)
        return 0;
    if (!ProbeByte(pThis, bBus, bAddress, MPS_MODEL_REGISTER, bValue))
        return 0;
    for (DWORD i = 0; i < dwModelCount; i++)
    {
        if (pModels[i] == bValue)
            return 1;
    }
    return 0;
}
