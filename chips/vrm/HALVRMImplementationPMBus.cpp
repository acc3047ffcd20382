#include "HALVRMImplementationPMBus.h"

#include <float.h>

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE MPS_VENDOR_REGISTER = 0x27;
const BYTE MPS_VENDOR_ID = 0x25;
const BYTE MPS_MODEL_REGISTER = 0x28;
const int PMBUS_CACHE_COUNT = 2;
// Lowest plausible live output.
const float PMBUS_MIN_OUTPUT = 0.5f;

}  // namespace

CHALVRMImplementationPMBus::CHALVRMImplementationPMBus() : m_dwVmaxOverride(0), m_dwVmaxDefault(0)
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

void CHALVRMImplementationPMBus::ReadVoltageCode(BYTE bRegister, float fVoltsPerCode)
{
    WORD wCode = 0;
    if (ReadWord(bRegister, wCode))
        StoreReading(m_fLastVoltage, (float)wCode * fVoltsPerCode);
}

void CHALVRMImplementationPMBus::ReadOffsetCode(BYTE bRegister, float fVoltsPerStep)
{
    WORD wOffset = 0;
    if (ReadWord(bRegister, wOffset))
        StoreReading(m_fLastVoltage, (float)(signed char)(wOffset & 0xFF) * fVoltsPerStep);
}

void CHALVRMImplementationPMBus::StoreOutputVoltage(float fVolts)
{
    CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, fVolts, PMBUS_MIN_OUTPUT, FLT_MAX);
}

int CHALVRMImplementationPMBus::DetectPMBusChip(PFN_VRM_IDENTIFY pfnIdentify)
{
    return DetectChip(NULL, 0, pfnIdentify, PMBUS_CACHE_COUNT, 1);
}

int CHALVRMImplementationPMBus::ProbeModel(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress,
                                           const BYTE* pModels, DWORD dwModelCount)
{
    BYTE bValue = 0;
    if (!CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, MPS_VENDOR_REGISTER, bValue) || bValue != MPS_VENDOR_ID)
        return 0;
    if (!CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, MPS_MODEL_REGISTER, bValue))
        return 0;
    for (DWORD i = 0; i < dwModelCount; i++)
    {
        if (pModels[i] == bValue)
            return 1;
    }
    return 0;
}
