/*
 * Programs the chip through one VID register per loop and reads the same register back, so
 * GetVoltage shows what the chip holds and not what was last asked for. A VID of 0 stands for no
 * programmed voltage: ResetVoltage writes it, SetVoltage(0) leads there, and GetVoltage stores it
 * as 0 V. Offsets cannot be set.
 */
#include "HALVRMImplementationIR3595A.h"

#include <float.h>

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const BYTE IR3595A_REG_VENDOR = 0xFC;
const BYTE IR3595A_VENDOR = 0x49;
const BYTE IR3595A_REG_DEVICE = 0xFD;
const BYTE IR3595A_DEVICE = 0x52;
const BYTE IR3595A_REG_REVISION = 0xFB;
const BYTE IR3595A_REVISION_FIRST = 0x27;
const BYTE IR3595A_REVISION_LAST = 0x2A;
const BYTE IR3595A_REG_VID = 0x7A;  // + 2 x loop
const BYTE IR3595A_REG_OFFSET = 0x8D;  // + loop
const BYTE IR3595A_REG_TELEMETRY_HIGH = 0x9A;
const BYTE IR3595A_REG_TELEMETRY_LOW = 0x9B;
const BYTE IR3595A_REG_TELEMETRY_LOOP1 = 0x9C;
const DWORD IR3595A_MAX_CODE = 511;
const float IR3595A_VOLTS_PER_CODE = 0.00625f;
const float IR3595A_MIN_OUTPUT = 0.5f;

}  // namespace

CHALVRMImplementationIR3595A::CHALVRMImplementationIR3595A()
{
}

CHALVRMImplementationIR3595A::~CHALVRMImplementationIR3595A()
{
}

int CHALVRMImplementationIR3595A::Init()
{
    CVRMDetection detection;
    detection.ExpectRegister(IR3595A_REG_VENDOR, IR3595A_VENDOR);
    detection.ExpectRegister(IR3595A_REG_DEVICE, IR3595A_DEVICE);
    detection.ExpectRegisterInRange(IR3595A_REG_REVISION, 0xFF, IR3595A_REVISION_FIRST, IR3595A_REVISION_LAST);
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

// The requested type is dropped, so the object keeps the one it was built with.
void CHALVRMImplementationIR3595A::SetType(DWORD /*dwType*/)
{
}

BYTE CHALVRMImplementationIR3595A::GetVIDRegister()
{
    // The loops' registers lie two apart: 0x7A for loop 0 and 0x7C for loop 1.
    return (BYTE)(IR3595A_REG_VID + 2 * m_dwOutput);
}

void CHALVRMImplementationIR3595A::ResetVoltage()
{
    BYTE bVID = 0;
    WriteChip(GetVIDRegister(), &bVID, 1);
}

DWORD CHALVRMImplementationIR3595A::GetVoltage()
{
    BYTE bVID = 0;
    // The byte is the upper part of a nine-bit code worth (code + 1) x 6.25 mV, and the missing
    // low bit counts as 0. A byte of 80 is code 160, so 161 steps or 1006.25 mV. 0 is handled
    // apart, or it would show up as 6.25 mV.
    if (ReadChip(GetVIDRegister(), &bVID, 1))
        StoreReading(m_fLastVoltage, bVID ? (2 * bVID + 1) * IR3595A_VOLTS_PER_CODE : 0.0f);
    return StoredMilli(m_fLastVoltage);
}

void CHALVRMImplementationIR3595A::SetVoltage(DWORD dwVoltage)
{
    if (!dwVoltage)
    {
        ResetVoltage();
    }
    else
    {
        // The shift drops the lowest code bit, so the voltages that can be set lie 12.5 mV apart.
        // The top code 511 becomes 255 and still fits the byte.
        BYTE bVID = (BYTE)(CRegulatorProtocol::CalcLoopVoltageCode(dwVoltage, IR3595A_MAX_CODE) >> 1);
        WriteChip(GetVIDRegister(), &bVID, 1);
    }
    m_dwRequestedVoltage = dwVoltage;
}

LONG CHALVRMImplementationIR3595A::GetVoltageBoost()
{
    return 0;
}

LONG CHALVRMImplementationIR3595A::GetDefaultVoltageBoost()
{
    return GetCachedOffset((BYTE)(IR3595A_REG_OFFSET + m_dwOutput));
}

void CHALVRMImplementationIR3595A::SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

DWORD CHALVRMImplementationIR3595A::GetCurrentVoltage()
{
    BYTE bHigh = 0;
    BYTE bLow = 0;
    if (m_dwOutput == 0)
    {
        // Loop 0 has a 16-bit reading in 1/2048 V: 0x08 and 0x00 make 2048, which is 1.0 V. Both
        // reads must succeed, or a half-filled value would be stored.
        if (ReadChip(IR3595A_REG_TELEMETRY_HIGH, &bHigh, 1) && ReadChip(IR3595A_REG_TELEMETRY_LOW, &bLow, 1))
            CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, ((bHigh << 8) | bLow) / 2048.0f,
                                             IR3595A_MIN_OUTPUT, FLT_MAX);
    }
    else if (ReadChip(IR3595A_REG_TELEMETRY_LOOP1, &bLow, 1))
    {
        // Loop 1 has a single byte in 1/64 V, a step of about 15.6 mV: 0x40 is 1.0 V.
        CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, bLow / 64.0f, IR3595A_MIN_OUTPUT, FLT_MAX);
    }
    return StoredMilli(m_fLastCurrentVoltage);
}

CString CHALVRMImplementationIR3595A::GetName()
{
    return CString("IR3595A");
}
