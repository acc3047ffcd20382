/*
 * Gives regulators with byte and word registers their common access and decoding steps. Words
 * travel low byte first through ReadWord and WriteWord, and the decoding methods scale a code to
 * volts and store it in a remembered reading. A failed read leaves that reading as it was.
 */
#include "HALVRMImplementationPMBus.h"

#include <float.h>

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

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
    // On failure wValue keeps what the caller put there.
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
    // 0x1234 goes out as 0x34, 0x12, the order ReadWord expects.
    BYTE data[2] = {(BYTE)(wValue & 0xFF), (BYTE)(wValue >> 8)};
    return WriteChip(bRegister, data, sizeof(data));
}

int CHALVRMImplementationPMBus::UpdateWord(BYTE bRegister, WORD wSet, WORD wClear)
{
    WORD wValue = 0;
    // Without the old value the other bits would be lost, so a failed read ends before the write.
    // A bit in both masks ends up clear: 0x0012 with set 0x0100 and clear 0x0002 gives 0x0110.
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

void CHALVRMImplementationPMBus::ReadFollowedVoltage(int bFollowing, BYTE bRegister, float fVoltsPerCode)
{
    // When not following, 0 V replaces the older reading and the bus is not used.
    if (bFollowing)
        ReadVoltageCode(bRegister, fVoltsPerCode);
    else
        m_fLastVoltage = 0.0f;
}

void CHALVRMImplementationPMBus::ReadOffsetCode(BYTE bRegister, float fVoltsPerStep)
{
    WORD wOffset = 0;
    // Only the low byte counts, as a signed number: 0x00FE is -2 steps.
    if (ReadWord(bRegister, wOffset))
        StoreReading(m_fLastVoltage, (float)(signed char)(wOffset & 0xFF) * fVoltsPerStep);
}

void CHALVRMImplementationPMBus::StoreOutputVoltage(float fVolts)
{
    // FLT_MAX as the upper end leaves just the lower limit in effect.
    CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, fVolts, PMBUS_MIN_OUTPUT, FLT_MAX);
}
