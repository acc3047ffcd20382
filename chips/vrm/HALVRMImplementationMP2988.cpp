/*
 * Programs an absolute voltage with a code in register 0x41 and a bit in control register 0x43
 * that makes the chip follow it. SetVoltage sets the bit and writes the code, ResetVoltage clears
 * both, and GetVoltage checks the bit to interpret the code. Offsets are not offered, and the
 * voltage calls depend on no type.
 */
#include "HALVRMImplementationMP2988.h"

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE MP2988_MODEL = 0x98;
const BYTE MP2988_REG_VOUT = 0x41;
const BYTE MP2988_REG_CONTROL = 0x43;
const BYTE MP2988_CONTROL_FOLLOW = 0x01;  // bit 0: follow register 0x41
const BYTE MP2988_REG_VOUT_MAX = 0x5C;
const DWORD MP2988_VID_STEP = 625;  // 6.25 mV
const float MP2988_VOLTS_PER_CODE = 0.00625f;
const float MP2988_VOLTS_PER_OUTPUT = 0.0125f;

}  // namespace

CHALVRMImplementationMP2988::CHALVRMImplementationMP2988()
{
}

CHALVRMImplementationMP2988::~CHALVRMImplementationMP2988()
{
}

int CHALVRMImplementationMP2988::Init()
{
    CVRMDetection detection;
    detection.ExpectRegister(MPS_REG_VENDOR, MPS_VENDOR_ID);
    detection.ExpectRegister(MPS_REG_MODEL, MP2988_MODEL);
    detection.SetCacheCount(VRM_PMBUS_CACHE_COUNT);
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

DWORD CHALVRMImplementationMP2988::CalcVID(DWORD dwVoltage)
{
    // 900 mV is 144 steps of 6.25 mV.
    return CRegulatorProtocol::CalcStepCode(dwVoltage, MP2988_VID_STEP, VRM_PMBUS_MAX_VID);
}

DWORD CHALVRMImplementationMP2988::GetVoltage()
{
    BYTE bControl = 0;
    if (ReadByte(MP2988_REG_CONTROL, bControl))
        ReadFollowedVoltage(bControl & MP2988_CONTROL_FOLLOW, MP2988_REG_VOUT, MP2988_VOLTS_PER_CODE);
    return StoredMilli(m_fLastVoltage);
}

void CHALVRMImplementationMP2988::SetVoltage(DWORD dwVoltage)
{
    if (!dwVoltage)
    {
        ResetVoltage();
        return;
    }

    // The ceiling is written ahead of the target, which could otherwise exceed the old limit.
    if (m_dwVmaxOverride)
        WriteWord(MP2988_REG_VOUT_MAX, (WORD)CalcVID(m_dwVmaxOverride));
    BYTE bControl = 0;
    // The other seven control bits are written back as read. Without a good read the register is
    // left alone, since their values would be lost.
    if (ReadByte(MP2988_REG_CONTROL, bControl))
        WriteByte(MP2988_REG_CONTROL, (BYTE)(bControl | MP2988_CONTROL_FOLLOW));
    WriteWord(MP2988_REG_VOUT, (WORD)CalcVID(dwVoltage));
}

void CHALVRMImplementationMP2988::ResetVoltage()
{
    if (!m_pHALImplementation)
        return;

    // A default of 0 means the earlier ceiling is unknown, so the present one stays.
    if (m_dwVmaxOverride && m_dwVmaxDefault)
        WriteWord(MP2988_REG_VOUT_MAX, (WORD)CalcVID(m_dwVmaxDefault));
    BYTE bControl = 0;
    // Leaves before the code is cleared: a chip that still follows register 0x41 would take the 0
    // as its target.
    if (!ReadByte(MP2988_REG_CONTROL, bControl))
        return;
    WriteByte(MP2988_REG_CONTROL, (BYTE)(bControl & ~MP2988_CONTROL_FOLLOW));
    WriteWord(MP2988_REG_VOUT, 0);
}

LONG CHALVRMImplementationMP2988::GetVoltageBoost()
{
    return 0;
}

void CHALVRMImplementationMP2988::SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

DWORD CHALVRMImplementationMP2988::GetCurrentVoltage()
{
    BYTE bOutput = 0;
    // One byte in 12.5 mV steps, twice the step of the programmed code: 84 is 1.05 V.
    if (ReadByte(PMBUS_READ_VOUT, bOutput))
        StoreOutputVoltage(bOutput * MP2988_VOLTS_PER_OUTPUT);
    return StoredMilli(m_fLastCurrentVoltage);
}

CString CHALVRMImplementationMP2988::GetName()
{
    return CString("MP2988");
}
