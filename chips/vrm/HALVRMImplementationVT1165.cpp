/*
 * Reads and sets a regulator that has four 7-bit SVID registers and a separate VID register. The
 * live select bit and the VID mode together decide which register gives the output and how its
 * code is decoded. The mode comes from a packed configuration word, whose fields are read on
 * demand and then kept. GetVoltage and SetVoltage use the SVID register the script uses, while
 * GetCurrentVoltage follows the chip's own selection. Runs of related register accesses are held
 * under a sequence lock.
 */
#include "HALVRMImplementationVT1165.h"

#include <float.h>
#include <math.h>

#include "chips/I2CSequenceLock.h"

#define VT1165_REG_ID 0x1A
#define VT1165_ID 0x0A
#define VT1165_REG_RADC 0x02
#define VT1165_REG_SVID_FIRST 0x15
#define VT1165_REG_SVID_LAST 0x18
#define VT1165_REG_LIVE_SELECT 0x19
#define VT1165_REG_VID 0x1C

// The RADC field holding the VID mode, and the mode whose live voltage comes from a
// bank register or a fixed step.
#define VT1165_RADC_MODE_FIELD 3
#define VT1165_MODE_BANK 3

#define VT1165_SVID_BASE 0.45f
#define VT1165_SVID_STEP 0.0125f
#define VT1165_SVID_CODE_MAX 127

CHALVRMImplementationVT1165::CHALVRMImplementationVT1165() : m_nVIDMode(VT1165_NOT_READ)
{
    for (int n = 0; n < VT1165_RADC_FIELDS; n++)
        m_RADC[n] = VT1165_NOT_READ;
}

CHALVRMImplementationVT1165::~CHALVRMImplementationVT1165()
{
}

int CHALVRMImplementationVT1165::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x70, 0x71);
    detection.ExpectRegister(VT1165_REG_ID, VT1165_ID);
    detection.SetSequenceLock();
    return Detect(detection);
}

float CHALVRMImplementationVT1165::DecodeSVID(BYTE bValue)
{
    // Bit 7 is not part of the code. 0x3C is 60 steps and gives 1.2 V.
    return (float)(bValue & 0x7F) * VT1165_SVID_STEP + VT1165_SVID_BASE;
}

BYTE CHALVRMImplementationVT1165::GetRADC(int n)
{
    if (n < 0 || n >= VT1165_RADC_FIELDS)
        return VT1165_NOT_READ;
    // A field that has been read is not read again. Without a HAL the mark for not read is
    // returned.
    if (m_RADC[n] != VT1165_NOT_READ || !m_pHALImplementation)
        return m_RADC[n];

    // Field n is bits 5n to 5n + 4 of the registers' 40-bit little-endian word.
    int nFirstBit = 5 * n;
    // Field 3 is bits 15 to 19, so it spans bytes 1 and 2, registers 0x03 and 0x04.
    int nFirstByte = nFirstBit / 8;
    int nLastByte = (nFirstBit + 4) / 8;

    CI2CSequenceLock lock;
    DWORD dwWord = 0;  // the bytes read, from byte nFirstByte on
    for (int nByte = nFirstByte; nByte <= nLastByte; nByte++)
    {
        BYTE bValue = 0;
        // The field keeps its mark for not read, so a later call tries again.
        if (!ReadRegister((BYTE)(VT1165_REG_RADC + nByte), bValue))
            return m_RADC[n];
        dwWord |= (DWORD)bValue << (8 * (nByte - nFirstByte));
    }

    // The field asked for, and the next one too when it lies wholly in the bytes read.
    int nBits = 8 * (nLastByte - nFirstByte + 1);
    // Field 1 needs bytes 0 and 1, which also hold field 2 (bits 10 to 14), so both are stored.
    // Field 3 reads bytes 1 and 2, but field 4 would end at bit 17 of those 16 bits and is left
    // out.
    for (int nField = n; nField <= n + 1 && nField < VT1165_RADC_FIELDS; nField++)
    {
        int nShift = 5 * nField - 8 * nFirstByte;
        if (nShift + 5 > nBits)
            break;
        m_RADC[nField] = (BYTE)((dwWord >> nShift) & 0x1F);
    }
    return m_RADC[n];
}

BYTE CHALVRMImplementationVT1165::GetVIDMode()
{
    if (m_nVIDMode == VT1165_NOT_READ)
    {
        BYTE bField = GetRADC(VT1165_RADC_MODE_FIELD);
        // The mode is the field's upper three bits: 0x0D gives 3. A failed read is not stored as a
        // mode.
        if (bField != VT1165_NOT_READ)
            m_nVIDMode = (BYTE)(bField >> 2);
    }
    return m_nVIDMode;
}

float CHALVRMImplementationVT1165::MapVID(BYTE bCode)
{
    // Mode 3 has no table here and gets FLT_MAX, like a mode that could not be read.
    // GetCurrentVoltage handles mode 3 before it would come here.
    switch (GetVIDMode())
    {
    case 0:
        return CVIDTables::Map(VID_TABLE_VRD10, bCode);
    case 1:
        return CVIDTables::Map(VID_TABLE_5BIT, bCode);
    case 2:
        return CVIDTables::Map(VID_TABLE_5BIT_HIGH, bCode);
    default:
        return FLT_MAX;
    }
}

DWORD CHALVRMImplementationVT1165::GetSVIDRegister()
{
    return GetScriptRegisterInUse(VT1165_REG_SVID_FIRST, VT1165_REG_SVID_FIRST, VT1165_REG_SVID_LAST);
}

int CHALVRMImplementationVT1165::GetDefaultSVIDRegister(DWORD& dwValue)
{
    return GetDefaultRegisterValue((BYTE)GetSVIDRegister(), dwValue);
}

DWORD CHALVRMImplementationVT1165::GetVoltage()
{
    CI2CSequenceLock lock;
    BYTE bValue = 0;
    return UpdateVoltage(ReadRegister((BYTE)GetSVIDRegister(), bValue) ? DecodeSVID(bValue) : FLT_MAX);
}

int CHALVRMImplementationVT1165::GetActiveSVIDRegister(BYTE& bRegister)
{
    BYTE bIndex = 0;
    if (!ReadRegister(VT1165_REG_VID, bIndex))
        return 0;
    // Bits 5-4 select the register: 0x20 gives 2, hence 0x17.
    bRegister = (BYTE)(VT1165_REG_SVID_FIRST + ((bIndex >> 4) & 0x03));
    return 1;
}

DWORD CHALVRMImplementationVT1165::GetCurrentVoltage()
{
    // GetVIDMode can reach GetRADC, which takes the same kind of lock again, so the lock has to
    // allow nesting within one thread.
    CI2CSequenceLock lock;
    float fVolts = FLT_MAX;
    BYTE bSelect = 0;
    if (!ReadRegister(VT1165_REG_LIVE_SELECT, bSelect))
        return UpdateCurrentVoltage(fVolts);

    // Bit 0 set means that the output follows an SVID register.
    int bFromBank = bSelect & 0x01;
    BYTE bValue = 0;
    BYTE bRegister = 0;
    if (GetVIDMode() == VT1165_MODE_BANK)
    {
        if (!bFromBank)
        {
            // A fixed step: 1.00, 1.05, 1.10 or 1.15 V.
            if (ReadRegister(VT1165_REG_VID, bValue))
                fVolts = 1.0f + 0.05f * (float)(bValue & 0x03);
        }
        else if (GetActiveSVIDRegister(bRegister) && ReadRegister(bRegister, bValue))
        {
            fVolts = DecodeSVID(bValue);
        }
    }
    else if (bFromBank)
    {
        // The 450 mV base only with bit 7 set.
        if (ReadRegister(VT1165_REG_SVID_LAST, bValue))
            fVolts = (float)(bValue & 0x7F) * VT1165_SVID_STEP + (float)(bValue >> 7) * VT1165_SVID_BASE;
    }
    else if (ReadRegister(VT1165_REG_VID, bValue))
    {
        fVolts = MapVID(bValue);
    }
    return UpdateCurrentVoltage(fVolts);
}

DWORD CHALVRMImplementationVT1165::GetDefaultVoltage()
{
    DWORD dwValue = 0;
    int bFound = GetDefaultSVIDRegister(dwValue);
    // Worked out directly in millivolts: code 60 gives 1200. When nothing was found, dwValue is 0
    // and ResolveDefaultVoltage ignores the resulting 450.
    float fMilli = (float)(dwValue & 0x7F) * 12.5f + 450.0f;
    return ResolveDefaultVoltage(bFound, (DWORD)fMilli);
}

void CHALVRMImplementationVT1165::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;

    // The lowest code at or above the request, limited to the 7-bit range.
    float fSteps = ((float)dwVoltage - 450.0f) / 12.5f;
    // Rounding up keeps the output from falling below the request: 1001 mV is 44.08 steps, so code
    // 45 and 1012.5 mV.
    double dCode = ceil((double)fSteps);
    BYTE bCode = 0;
    // The limits are applied before narrowing, as a request for 5000 mV comes to 364 steps, too
    // many for a byte. Requests of 450 mV or less keep code 0.
    if (dCode >= VT1165_SVID_CODE_MAX)
        bCode = VT1165_SVID_CODE_MAX;
    else if (dCode > 0.0)
        bCode = (BYTE)dCode;

    CI2CSequenceLock lock;
    // The chip may switch between the four registers, so a constant voltage needs the same code in
    // each of them.
    if (IsConstantVoltageRequested())
        WriteBank(VT1165_REG_SVID_FIRST, VT1165_REG_SVID_LAST, bCode);
    else
        WriteRegister((BYTE)GetSVIDRegister(), bCode);
}

CString CHALVRMImplementationVT1165::GetName()
{
    return CString("VT1165");
}

void CHALVRMImplementationVT1165::CaptureRestoreDefaultsScript()
{
    CI2CSequenceLock lock;
    BYTE bSelect = 0;
    // An SVID register is the one to restore only if the chip is in bank mode and the live select
    // bit points to the bank. Otherwise nothing is recorded.
    if (!ReadRegister(VT1165_REG_LIVE_SELECT, bSelect) || GetVIDMode() != VT1165_MODE_BANK || !(bSelect & 0x01))
        return;

    BYTE script[2] = {0, 0};
    // The first read settles which register the second one asks for, so their order matters.
    if (!GetActiveSVIDRegister(script[0]) || !ReadRegister(script[0], script[1]))
        return;
    SetRestoreDefaultsScript(script, sizeof(script));
}
