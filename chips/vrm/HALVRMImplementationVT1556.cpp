/*
 * Reads and sets a regulator's voltage over I2C as 9-bit codes; the register bank keeps each code
 * in a pair with the high byte at the even address. The restore-defaults script picks the pair,
 * and the voltage read, the default lookup and the normal write share that choice, so they refer
 * to the same setting. Reads end in the Update functions, with FLT_MAX for a failed transfer.
 * Voltage reads and writes hold the sequence lock for their whole run of transfers.
 */
#include "HALVRMImplementationVT1556.h"

#include <float.h>

#include "chips/I2CSequenceLock.h"

#define VT1556_REG_ID 0x1A
#define VT1556_ID 0x02
#define VT1556_REG_LIVE 0x1C
#define VT1556_REG_UNLOCK 0x1D
#define VT1556_UNLOCK 0x55
#define VT1556_REG_GBUS_FIRST 0x94
#define VT1556_REG_GBUS_LAST 0x9A

// Bits 15-7 of a pair: the code; 250 mV + 5 mV per step.
#define VT1556_CODE_SHIFT 7
#define VT1556_CODE_MAX 511
#define VT1556_BASE_MV 250
#define VT1556_STEP_MV 5

CHALVRMImplementationVT1556::CHALVRMImplementationVT1556()
{
}

CHALVRMImplementationVT1556::~CHALVRMImplementationVT1556()
{
}

int CHALVRMImplementationVT1556::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x70, 0x73);
    detection.ExpectRegister(VT1556_REG_ID, VT1556_ID);
    detection.SetSequenceLock();
    return Detect(detection);
}

float CHALVRMImplementationVT1556::DecodeGBus(WORD wValue)
{
    // The low 7 bits fall away: 0x9600 gives code 300, so 300 x 5 + 250 = 1750 mV, returned as
    // 1.75.
    DWORD dwMilli = (DWORD)(wValue >> VT1556_CODE_SHIFT) * VT1556_STEP_MV + VT1556_BASE_MV;
    return (float)dwMilli / 1000.0f;
}

DWORD CHALVRMImplementationVT1556::GetGBusRegister()
{
    // The last even bank register the script names.
    BYTE bRegister = VT1556_REG_GBUS_FIRST;
    BYTE* pScript = GetRestoreDefaultsScript();
    // Register numbers sit at even offsets, each followed by its value; testing i + 1 keeps a lone
    // last byte out. With no script or no match the first bank register stands.
    for (DWORD i = 0; pScript && i + 1 < GetRestoreDefaultsScriptSize(); i += 2)
    {
        BYTE bScriptRegister = pScript[i];
        if (bScriptRegister >= VT1556_REG_GBUS_FIRST && bScriptRegister <= VT1556_REG_GBUS_LAST &&
            !(bScriptRegister & 1))
            bRegister = bScriptRegister;
    }
    return bRegister;
}

int CHALVRMImplementationVT1556::GetDefaultGBusRegister(DWORD& dwValue)
{
    BYTE bRegister = (BYTE)GetGBusRegister();
    BYTE bHigh = 0;
    BYTE bLow = 0;
    if (IsCacheValid())
    {
        bHigh = GetCacheData(bRegister);
        bLow = GetCacheData((BYTE)(bRegister + 1));
    }
    else
    {
        int bHighFound = GetScriptRegisterValue(bRegister, bHigh);
        int bLowFound = GetScriptRegisterValue((BYTE)(bRegister + 1), bLow);
        // One half named by the script is enough to go on.
        if (!bHighFound && !bLowFound)
            return 0;
    }
    dwValue = (DWORD)bHigh << 8 | bLow;
    return 1;
}

DWORD CHALVRMImplementationVT1556::GetVoltage()
{
    CI2CSequenceLock lock;
    BYTE bRegister = (BYTE)GetGBusRegister();
    BYTE bHigh = 0;
    BYTE bLow = 0;
    if (!ReadRegister(bRegister, bHigh) || !ReadRegister((BYTE)(bRegister + 1), bLow))
        return UpdateVoltage(FLT_MAX);
    return UpdateVoltage(DecodeGBus((WORD)(bHigh << 8 | bLow)));
}

DWORD CHALVRMImplementationVT1556::GetCurrentVoltage()
{
    CI2CSequenceLock lock;
    BYTE abyValue[2] = {0, 0};
    // The live value comes low byte first, the reverse of the bank pairs.
    if (!ReadChip(VT1556_REG_LIVE, abyValue, sizeof(abyValue)))
        return UpdateCurrentVoltage(FLT_MAX);
    return UpdateCurrentVoltage(DecodeGBus((WORD)(abyValue[1] << 8 | abyValue[0])));
}

DWORD CHALVRMImplementationVT1556::GetDefaultVoltage()
{
    DWORD dwValue = 0;
    int bFound = GetDefaultGBusRegister(dwValue);
    // Same scale as DecodeGBus, but in whole mV: code 300 gives (300 + 50) x 5 = 1750.
    return ResolveDefaultVoltage(bFound, ((dwValue >> VT1556_CODE_SHIFT) + VT1556_BASE_MV / VT1556_STEP_MV) *
                                             VT1556_STEP_MV);
}

void CHALVRMImplementationVT1556::WriteUnlocked(BYTE bRegister, BYTE bValue)
{
    // Sent before each data byte, so WritePair makes four writes.
    WriteRegister(VT1556_REG_UNLOCK, VT1556_UNLOCK);
    WriteRegister(bRegister, bValue);
}

void CHALVRMImplementationVT1556::WritePair(BYTE bRegister, WORD wValue)
{
    WriteUnlocked(bRegister, (BYTE)(wValue >> 8));
    WriteUnlocked((BYTE)(bRegister + 1), (BYTE)(wValue & 0xFF));
}

void CHALVRMImplementationVT1556::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;

    // Whole steps above the base, limited to the 9-bit range (requests below the base
    // give code 0).
    DWORD dwCode = 0;
    // Without this test the unsigned subtraction would wrap for low requests and end at code 511,
    // the highest voltage. 1103 mV gives 853 / 5 = 170, which is 1100 mV.
    if (dwVoltage > VT1556_BASE_MV)
        dwCode = (dwVoltage - VT1556_BASE_MV) / VT1556_STEP_MV;
    if (dwCode > VT1556_CODE_MAX)
        dwCode = VT1556_CODE_MAX;
    WORD wValue = (WORD)(dwCode << VT1556_CODE_SHIFT);

    CI2CSequenceLock lock;
    if (IsConstantVoltageRequested())
    {
        for (DWORD dwRegister = VT1556_REG_GBUS_FIRST; dwRegister <= VT1556_REG_GBUS_LAST; dwRegister += 2)
            WritePair((BYTE)dwRegister, wValue);
    }
    else
    {
        WritePair((BYTE)GetGBusRegister(), wValue);
    }
}

CString CHALVRMImplementationVT1556::GetName()
{
    return CString("VT1556");
}
