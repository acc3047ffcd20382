/*
 * Raises a regulator's output by 0 to 150 mV in 10 mV steps and reports its live voltage. Setting
 * a boost runs in a fixed order: unlock, switch the offset on in the control register, then write
 * the step count to three registers. GetVoltageBoost reads back the first of them.
 */
#include "HALVRMImplementationUP9512.h"

#include <float.h>


namespace
{

const BYTE UP9512_REG_VENDOR = 0x27;
const BYTE UP9512_VENDOR = 0x00;
const BYTE UP9512_REG_DEVICE = 0x28;
const BYTE UP9512_DEVICE = 0x2B;
const BYTE UP9512_REG_OFFSET = 0x0A;  // then 0x0B and 0x0C
const BYTE UP9512_REG_CONTROL = 0x2A;
const BYTE UP9512_CONTROL_OFFSET = 0x40;
const BYTE UP9512_REG_UNLOCK = 0x39;
const BYTE UP9512_UNLOCK = 0x94;
const BYTE UP9512_REG_OUTPUT = 0x2D;
const LONG UP9512_STEP_MV = 10;
const LONG UP9512_MAX_OFFSET_MV = 150;

}  // namespace

CHALVRMImplementationUP9512::CHALVRMImplementationUP9512()
{
}

CHALVRMImplementationUP9512::~CHALVRMImplementationUP9512()
{
}

int CHALVRMImplementationUP9512::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x20, 0x27);
    detection.ExpectRegister(UP9512_REG_VENDOR, UP9512_VENDOR);
    detection.ExpectRegister(UP9512_REG_DEVICE, UP9512_DEVICE);
    return Detect(detection);
}

void CHALVRMImplementationUP9512::WriteByte(BYTE bRegister, BYTE bValue)
{
    WriteChip(bRegister, &bValue, 1);
}

LONG CHALVRMImplementationUP9512::GetVoltageBoost()
{
    BYTE bOffset = 0;
    if (!ReadChip(UP9512_REG_OFFSET, &bOffset, 1))
        return 0;
    // The low nibble is enough, as SetVoltageBoost puts the same count in both: 0x55 gives 50 mV.
    return (bOffset & 0x0F) * UP9512_STEP_MV;
}

void CHALVRMImplementationUP9512::SetVoltageBoost(LONG nVoltageBoost)
{
    if (!m_pHALImplementation)
        return;

    // The step count has no sign, so a negative request becomes 0.
    if (nVoltageBoost < 0)
        nVoltageBoost = 0;
    if (nVoltageBoost > UP9512_MAX_OFFSET_MV)
        nVoltageBoost = UP9512_MAX_OFFSET_MV;

    WriteByte(UP9512_REG_UNLOCK, UP9512_UNLOCK);
    BYTE bControl = 0;
    // The other control bits are kept. If they cannot be read, the register is not written.
    if (ReadChip(UP9512_REG_CONTROL, &bControl, 1))
        WriteByte(UP9512_REG_CONTROL, (BYTE)(bControl | UP9512_CONTROL_OFFSET));

    BYTE bSteps = (BYTE)(nVoltageBoost / UP9512_STEP_MV);
    // Multiplying by 0x11 copies the count into both nibbles: 57 mV gives 5 steps and 0x55. The
    // 150 mV limit keeps the count at 15 or less, so the product fits a byte. The third register
    // takes the count in its low nibble alone.
    WriteByte(UP9512_REG_OFFSET, (BYTE)(bSteps * 0x11));
    WriteByte(UP9512_REG_OFFSET + 1, (BYTE)(bSteps * 0x11));
    WriteByte(UP9512_REG_OFFSET + 2, bSteps);
}

DWORD CHALVRMImplementationUP9512::GetCurrentVoltage()
{
    BYTE bOutput = 0;
    // The reading is kept in millivolts here, not volts: 120 counts are 1200 mV.
    if (ReadChip(UP9512_REG_OUTPUT, &bOutput, 1))
        StoreReading(m_fLastCurrentVoltage, bOutput * 10.0f);
    // No read has worked yet, and FLT_MAX does not fit a DWORD.
    if (m_fLastCurrentVoltage == FLT_MAX)
        return 0;
    return (DWORD)m_fLastCurrentVoltage;
}

CString CHALVRMImplementationUP9512::GetName()
{
    return CString("uP9512");
}
