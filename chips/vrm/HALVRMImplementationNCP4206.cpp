/*
 * Replaces the chip's own VID with a code in register 0x21, which counts while bit 3 of the
 * control register is set. SetVoltage writes the code and then sets the bit; ResetVoltage clears
 * the bit and leaves the code in place. GetVoltage reports the programmed code, or 0 while the bit
 * is clear, whereas GetCurrentVoltage decodes the live VID.
 */
#include "HALVRMImplementationNCP4206.h"

#include <float.h>

#include "RegulatorProtocol.h"

#define NCP4206_ADDRESS 0x20
#define NCP4206_REG_ID 0x99
#define NCP4206_ID 0x41
#define NCP4206_REG_VID_OVERRIDE 0x21
#define NCP4206_REG_CONTROL 0xD2
#define NCP4206_REG_CONTROL_COPY 0xD3
#define NCP4206_REG_VID_LIVE 0x8B
// The register cache of this chip covers two registers.
#define NCP4206_CACHE_COUNT 2

// Control register bit 3: the override VID is in force.
#define NCP4206_CONTROL_OVERRIDE 0x08

CHALVRMImplementationNCP4206::CHALVRMImplementationNCP4206()
{
}

CHALVRMImplementationNCP4206::~CHALVRMImplementationNCP4206()
{
}

int CHALVRMImplementationNCP4206::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(NCP4206_ADDRESS, NCP4206_ADDRESS);
    detection.ExpectRegister(NCP4206_REG_ID, NCP4206_ID);
    detection.SetCacheCount(NCP4206_CACHE_COUNT);
    // A chip found by the scan clears the override; one from the detection cache keeps it.
    detection.SetOwnDefaultVoltage();
    return Detect(detection);
}

float CHALVRMImplementationNCP4206::MapVID(BYTE bCode)
{
    return CVIDTables::Map(VID_TABLE_VR11, bCode);
}

int CHALVRMImplementationNCP4206::IsAutoVoltageControlSupported()
{
    return 1;
}

DWORD CHALVRMImplementationNCP4206::GetVoltage()
{
    BYTE bControl = 0;
    // FLT_MAX stands for a failed read, which must stay distinct from the 0 that means no
    // override.
    if (!ReadRegister(NCP4206_REG_CONTROL, bControl))
        return UpdateVoltage(FLT_MAX);
    if (!(bControl & NCP4206_CONTROL_OVERRIDE))
    {
        // The chip follows its own VID: nothing is programmed.
        m_fLastVoltage = 0.0f;
        return 0;
    }

    BYTE bCode = 0;
    return UpdateVoltage(ReadRegister(NCP4206_REG_VID_OVERRIDE, bCode) ? MapVID(bCode) : FLT_MAX);
}

DWORD CHALVRMImplementationNCP4206::GetDefaultVoltage()
{
    return 0;
}

// Keeps both control registers at the same value, so changes to the control byte should go through
// here.
void CHALVRMImplementationNCP4206::WriteControl(BYTE bControl)
{
    WriteRegister(NCP4206_REG_CONTROL, bControl);
    WriteRegister(NCP4206_REG_CONTROL_COPY, bControl);
}

void CHALVRMImplementationNCP4206::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;
    if (!dwVoltage)
    {
        ResetVoltage();
        return;
    }

    BYTE bCode = (BYTE)CVIDTables::FindNearestVID(VID_TABLE_VR11, dwVoltage);
    BYTE bControl = 0;
    // Read before anything is written, so a failure here leaves the chip as it was.
    if (!ReadRegister(NCP4206_REG_CONTROL, bControl))
        return;
    // The code is in place before the bit puts it in force; the other way round the chip would
    // briefly run on an old code. A control byte of 0x41 becomes 0x49.
    WriteRegister(NCP4206_REG_VID_OVERRIDE, bCode);
    WriteControl((BYTE)(bControl | NCP4206_CONTROL_OVERRIDE));
}

void CHALVRMImplementationNCP4206::ResetVoltage()
{
    if (!m_pHALImplementation)
        return;
    BYTE bControl = 0;
    if (!ReadRegister(NCP4206_REG_CONTROL, bControl))
        return;
    // Clears bit 3 alone, so 0x49 goes back to 0x41. The wait after it gives the output time to
    // reach the chip's own VID before the caller goes on.
    WriteControl((BYTE)(bControl & ~NCP4206_CONTROL_OVERRIDE));
    CRegulatorProtocol::Settle(REGULATOR_SETTLE_MS);
}

DWORD CHALVRMImplementationNCP4206::GetCurrentVoltage()
{
    BYTE abyVID[2] = {0, 0};
    // Two bytes are read, but the VID is taken from the first one.
    return UpdateCurrentVoltage(ReadChip(NCP4206_REG_VID_LIVE, abyVID, sizeof(abyVID)) ? MapVID(abyVID[0]) : FLT_MAX);
}

CString CHALVRMImplementationNCP4206::GetName()
{
    return CString("NCP4206");
}
