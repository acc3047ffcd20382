/*
 * Sets and reads a 6-bit VID code that can sit in two places: the override register, or a bank of
 * four registers from 0xD4 to 0xD7. Bit 7 of the override register tells which place is in force,
 * so reading, setting and capturing the voltage all look at it before they touch the bank.
 * GetPVIDRegister names the bank register in use.
 */
#include "HALVRMImplementationL6788A.h"

#include <float.h>

#define L6788A_ADDRESS 0x40
#define L6788A_REG_ID 0xD0
#define L6788A_ID 0x53
#define L6788A_REG_OVERRIDE 0xD3
#define L6788A_REG_BANK_FIRST 0xD4
#define L6788A_REG_BANK_LAST 0xD7

// Override register: bit 7 = the code in bits 5-0 is in force; bits 7-6 are kept.
#define L6788A_OVERRIDE_ACTIVE 0x80
#define L6788A_OVERRIDE_KEEP 0xC0
#define L6788A_CODE_MASK 0x3F

CHALVRMImplementationL6788A::CHALVRMImplementationL6788A()
{
}

CHALVRMImplementationL6788A::~CHALVRMImplementationL6788A()
{
}

int CHALVRMImplementationL6788A::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(L6788A_ADDRESS, L6788A_ADDRESS);
    detection.ExpectRegister(L6788A_REG_ID, L6788A_ID);
    return Detect(detection);
}

float CHALVRMImplementationL6788A::MapVID(BYTE bCode)
{
    return CVIDTables::Map(VID_TABLE_PVI_6BIT, bCode);
}

DWORD CHALVRMImplementationL6788A::GetPVIDRegister()
{
    return GetScriptRegisterInUse(L6788A_REG_BANK_FIRST, L6788A_REG_BANK_FIRST, L6788A_REG_BANK_LAST);
}

int CHALVRMImplementationL6788A::GetDefaultPVIDRegister(DWORD& dwValue)
{
    return GetDefaultRegisterValue((BYTE)GetPVIDRegister(), dwValue);
}

DWORD CHALVRMImplementationL6788A::GetVoltage()
{
    // Stays FLT_MAX when a read fails, so UpdateVoltage can tell that from a real voltage. An
    // override byte of 0xA5 is active and holds code 0x25.
    float fVolts = FLT_MAX;
    BYTE bOverride = 0;
    if (ReadRegister(L6788A_REG_OVERRIDE, bOverride))
    {
        BYTE bCode = 0;
        if (bOverride & L6788A_OVERRIDE_ACTIVE)
            fVolts = MapVID(bOverride & L6788A_CODE_MASK);
        else if (ReadRegister((BYTE)GetPVIDRegister(), bCode))
            fVolts = MapVID(bCode & L6788A_CODE_MASK);
    }
    return UpdateVoltage(fVolts);
}

DWORD CHALVRMImplementationL6788A::GetDefaultVoltage()
{
    DWORD dwValue = 0;
    int bFound = GetDefaultPVIDRegister(dwValue);
    // dwValue is used only if the register was found. The mask keeps the code within the 64
    // entries a 6-bit table can have.
    return ResolveDefaultVoltage(bFound, bFound ? TruncateMilli(MapVID((BYTE)(dwValue & L6788A_CODE_MASK))) : 0);
}

void CHALVRMImplementationL6788A::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;

    BYTE bCode = (BYTE)CVIDTables::FindNearestVID(VID_TABLE_PVI_6BIT, dwVoltage);
    BYTE bOverride = 0;
    // Without the override byte it is unknown which register is in force, so nothing is written.
    if (!ReadRegister(L6788A_REG_OVERRIDE, bOverride))
        return;

    // The code goes where the chip takes it from. With the override active, bits 7-6 are kept:
    // 0xC5 and code 0x12 give 0xD2. For a constant voltage all four bank registers get the same
    // code, so it no longer matters which one is picked; otherwise the other three keep theirs.
    if (bOverride & L6788A_OVERRIDE_ACTIVE)
        WriteRegister(L6788A_REG_OVERRIDE, (BYTE)((bOverride & L6788A_OVERRIDE_KEEP) | bCode));
    else if (IsConstantVoltageRequested())
        WriteBank(L6788A_REG_BANK_FIRST, L6788A_REG_BANK_LAST, bCode);
    else
        WriteRegister((BYTE)GetPVIDRegister(), bCode);
}

int CHALVRMImplementationL6788A::IsVoltageReportingSupported()
{
    return 0;
}

DWORD CHALVRMImplementationL6788A::GetCurrentVoltage()
{
    return 0;
}

CString CHALVRMImplementationL6788A::GetName()
{
    return CString("L6788A");
}

void CHALVRMImplementationL6788A::CaptureRestoreDefaultsScript()
{
    BYTE bOverride = 0;
    // While the override is active the bank register does not set the voltage, so its value is not
    // taken as the one to restore.
    if (!ReadRegister(L6788A_REG_OVERRIDE, bOverride) || (bOverride & L6788A_OVERRIDE_ACTIVE))
        return;

    // The script is one pair, register and then value. The value is kept as read, bits 7-6
    // included, and the pair is handed over only after a good read.
    BYTE script[2] = {(BYTE)GetPVIDRegister(), 0};
    if (!ReadRegister(script[0], script[1]))
        return;
    SetRestoreDefaultsScript(script, sizeof(script));
}
