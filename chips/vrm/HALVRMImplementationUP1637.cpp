/*
 * Reads and sets a regulator whose VID code comes from one of three sources, picked by the top two
 * bits of its mode register: an external VID, a bank of registers or one direct register. Voltage
 * queries read the mode first, then the register it points to, and decode the code through the VID
 * table. In bank mode GetVoltage looks at the register the script uses, while GetCurrentVoltage
 * asks the chip which one is active. The bank's end and the place of its index are parameters, so
 * a related chip can reuse the logic.
 */
#include "HALVRMImplementationUP1637.h"

#include <float.h>

#define UP1637_REG_ID 0xD0
#define UP1637_ID 0x1E
#define UP1637_REG_VID_DIRECT 0xD2
#define UP1637_REG_MODE 0xD3
#define UP1637_REG_BANK_FIRST 0xD4
#define UP1637_REG_BANK_LAST 0xDB
#define UP1637_REG_BANK_INDEX 0xDD
#define UP1637_REG_VID_EXTERNAL 0x8B

// Where the chip takes its VID from (mode register bits 7-6).
#define UP1637_MODE_EXTERNAL 0
#define UP1637_MODE_BANK 1

CHALVRMImplementationUP1637::CHALVRMImplementationUP1637()
    : m_bBankLast(UP1637_REG_BANK_LAST), m_bIndexInMode(0)
{
}

// bBankLast is inclusive. It must fit the index width that bIndexInMode selects: two bits from the
// mode register, or three from the index register.
CHALVRMImplementationUP1637::CHALVRMImplementationUP1637(BYTE bBankLast, int bIndexInMode)
    : m_bBankLast(bBankLast), m_bIndexInMode(bIndexInMode)
{
}

CHALVRMImplementationUP1637::~CHALVRMImplementationUP1637()
{
}

int CHALVRMImplementationUP1637::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x46, 0x47);
    detection.ExpectRegister(UP1637_REG_ID, UP1637_ID);
    return Detect(detection);
}

float CHALVRMImplementationUP1637::MapVID(BYTE bCode)
{
    return CVIDTables::Map(VID_TABLE_UP1637, bCode);
}

DWORD CHALVRMImplementationUP1637::GetPVIDRegister()
{
    // Reading, setting and the default take their bank register from here, so they refer to the
    // same one.
    return GetScriptRegisterInUse(UP1637_REG_BANK_FIRST, UP1637_REG_BANK_FIRST, m_bBankLast);
}

int CHALVRMImplementationUP1637::GetDefaultPVIDRegister(DWORD& dwValue)
{
    return GetDefaultRegisterValue((BYTE)GetPVIDRegister(), dwValue);
}

int CHALVRMImplementationUP1637::ReadMode(BYTE& bMode, BYTE& bModeRegister)
{
    if (!ReadRegister(UP1637_REG_MODE, bModeRegister))
        return 0;
    // 0x42 gives mode 1. The whole byte is handed back too, because its low bits can hold the bank
    // index.
    bMode = (BYTE)(bModeRegister >> 6);
    return 1;
}

int CHALVRMImplementationUP1637::GetActiveBankRegister(BYTE bModeRegister, BYTE& bRegister)
{
    BYTE bIndex = 0;
    // Mode register 0x42 with the index in it gives 2, hence register 0xD6. The three-bit index
    // reaches up to 0xDB.
    if (m_bIndexInMode)
        bIndex = bModeRegister & 0x03;
    else if (ReadRegister(UP1637_REG_BANK_INDEX, bIndex))
        bIndex &= 0x07;
    else
        return 0;
    bRegister = (BYTE)(UP1637_REG_BANK_FIRST + bIndex);
    return 1;
}

int CHALVRMImplementationUP1637::ReadModeVID(BYTE bMode, BYTE bRegisterInBank, float& fVolts)
{
    // Modes 2 and 3 keep this direct register. bRegisterInBank matters in bank mode alone.
    BYTE bRegister = UP1637_REG_VID_DIRECT;
    if (bMode == UP1637_MODE_EXTERNAL)
        bRegister = UP1637_REG_VID_EXTERNAL;
    else if (bMode == UP1637_MODE_BANK)
        bRegister = bRegisterInBank;

    BYTE bCode = 0;
    // A failed read leaves fVolts alone, so the caller's FLT_MAX still says that there is no
    // reading.
    if (!ReadRegister(bRegister, bCode))
        return 0;
    fVolts = MapVID(bCode);
    return 1;
}

DWORD CHALVRMImplementationUP1637::GetVoltage()
{
    BYTE bMode = 0;
    BYTE bModeRegister = 0;
    float fVolts = FLT_MAX;
    if (ReadMode(bMode, bModeRegister))
        ReadModeVID(bMode, (BYTE)GetPVIDRegister(), fVolts);
    return UpdateVoltage(fVolts);
}

DWORD CHALVRMImplementationUP1637::GetCurrentVoltage()
{
    BYTE bMode = 0;
    BYTE bModeRegister = 0;
    float fVolts = FLT_MAX;
    if (ReadMode(bMode, bModeRegister))
    {
        BYTE bRegister = 0;
        // The active index is asked for only in bank mode. Otherwise bRegister stays 0 and
        // ReadModeVID ignores it.
        if (bMode != UP1637_MODE_BANK || GetActiveBankRegister(bModeRegister, bRegister))
            ReadModeVID(bMode, bRegister, fVolts);
    }
    return UpdateCurrentVoltage(fVolts);
}

DWORD CHALVRMImplementationUP1637::GetDefaultVoltage()
{
    DWORD dwValue = 0;
    int bFound = GetDefaultPVIDRegister(dwValue);
    return ResolveDefaultVoltage(bFound, bFound ? TruncateMilli(MapVID((BYTE)dwValue)) : 0);
}

void CHALVRMImplementationUP1637::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;

    BYTE bCode = (BYTE)CVIDTables::FindNearestVID(VID_TABLE_UP1637, dwVoltage);
    BYTE bMode = 0;
    BYTE bModeRegister = 0;
    if (!ReadMode(bMode, bModeRegister))
        return;

    // The code then comes from outside, and neither the bank nor the direct register is its
    // source.
    if (bMode == UP1637_MODE_EXTERNAL)
        return;
    if (bMode != UP1637_MODE_BANK)
    {
        WriteRegister(UP1637_REG_VID_DIRECT, bCode);
        return;
    }
    // With the same code in the whole bank, the output stays the same whichever register the chip
    // selects.
    if (IsConstantVoltageRequested())
        WriteBank(UP1637_REG_BANK_FIRST, m_bBankLast, bCode);
    else
        WriteRegister((BYTE)GetPVIDRegister(), bCode);
}

CString CHALVRMImplementationUP1637::GetName()
{
    return CString("uP1637");
}

void CHALVRMImplementationUP1637::CaptureRestoreDefaultsScript()
{
    BYTE bMode = 0;
    BYTE bModeRegister = 0;
    if (!ReadMode(bMode, bModeRegister) || bMode != UP1637_MODE_BANK)
        return;

    // The script is one register and its value: active index 2 holding 0x30 gives 0xD6, 0x30. It
    // is recorded only once both reads have worked.
    BYTE script[2] = {0, 0};
    if (!GetActiveBankRegister(bModeRegister, script[0]) || !ReadRegister(script[0], script[1]))
        return;
    SetRestoreDefaultsScript(script, sizeof(script));
}
