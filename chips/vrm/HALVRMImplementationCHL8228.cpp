/*
 * Drives a two-loop regulator whose voltage is set by writing VID codes straight into its DVID
 * registers. The register named by the restore-defaults script, 0xC9 without one, decides the loop
 * for reads and writes alike. GetVoltage decodes the programmed code, while GetCurrentVoltage
 * measures the output through one of two register sets, chosen by SetVIDReadback.
 */
#include "HALVRMImplementationCHL8228.h"

#include <float.h>

#include "HALImplementation.h"
#include "RegulatorProtocol.h"

#define CHL8228_REG_ID 0x8C
// The identity register's three revisions.
#define CHL8228_ID_A 0x03
#define CHL8228_ID_B 0x04
#define CHL8228_ID_C 0x0E
#define CHL8228_REG_DVID_FIRST 0xC6
#define CHL8228_REG_DVID_DEFAULT 0xC9
#define CHL8228_REG_DVID_LOOP2 0xCA
#define CHL8228_REG_DVID_LAST 0xCD
// Loop 1 0xC6..0xC9, loop 2 0xCA..0xCD.
#define CHL8228_LOOP_REGISTERS 4

#define CHL8228_REG_READBACK_HIGH 0x75
#define CHL8228_REG_READBACK_LOOP1 0x76
#define CHL8228_REG_READBACK_LOOP2 0x77
#define CHL8228_READBACK_STEP 0.00625f

#define CHL8228_REG_VOUT_LOOP1 0x5B
#define CHL8228_REG_VOUT_LOOP2 0x5D

// Plausible live output.
#define CHL8228_LIVE_MIN 0.5f
#define CHL8228_LIVE_MAX 2.0f

CHALVRMImplementationCHL8228::CHALVRMImplementationCHL8228() : m_dwVIDReadback(0)
{
}

CHALVRMImplementationCHL8228::~CHALVRMImplementationCHL8228()
{
}

// Runs as the probe during the scan, so it must use the candidate bBus and bAddress: m_nBus and
// m_nAddress are not settled yet. CVRMDetection::Identify has already checked pThis and its owner
// for null.
int CHALVRMImplementationCHL8228::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    // Three revisions, no range.
    BYTE bValue = 0;
    if (!pThis->GetHALImplementation()->I2CRead(bBus, bAddress, CHL8228_REG_ID, &bValue, 1))
        return 0;
    return bValue == CHL8228_ID_A || bValue == CHL8228_ID_B || bValue == CHL8228_ID_C;
}

int CHALVRMImplementationCHL8228::Init()
{
    CVRMDetection detection;
    detection.SetProbe(&Identify);
    return Detect(detection);
}

void CHALVRMImplementationCHL8228::SetVIDReadback(DWORD dwVIDReadback)
{
    m_dwVIDReadback = dwVIDReadback;
}

float CHALVRMImplementationCHL8228::MapVID(BYTE bCode)
{
    return CVIDTables::Map(VID_TABLE_CHL, bCode);
}

DWORD CHALVRMImplementationCHL8228::GetDVIDRegister()
{
    return GetScriptRegisterInUse(CHL8228_REG_DVID_DEFAULT, CHL8228_REG_DVID_FIRST, CHL8228_REG_DVID_LAST);
}

int CHALVRMImplementationCHL8228::IsLoop2()
{
    // 0xC6 to 0xC9 are loop 1, 0xCA to 0xCD loop 2.
    return GetDVIDRegister() >= CHL8228_REG_DVID_LOOP2;
}

int CHALVRMImplementationCHL8228::GetDefaultDVIDRegister(DWORD& dwValue)
{
    return GetDefaultRegisterValueOrRead((BYTE)GetDVIDRegister(), dwValue);
}

DWORD CHALVRMImplementationCHL8228::GetVoltage()
{
    float fVolts = FLT_MAX;
    BYTE bCode = 0;
    // On a failed read fVolts stays at FLT_MAX, so the initial 0 in bCode is not decoded as a
    // voltage.
    if (ReadRegister((BYTE)GetDVIDRegister(), bCode))
        fVolts = MapVID(bCode);
    return UpdateVoltage(fVolts);
}

int CHALVRMImplementationCHL8228::ReadLiveVoltage(float& fVolts)
{
    int bLoop2 = IsLoop2();
    if (m_dwVIDReadback)
    {
        BYTE bHigh = 0;
        BYTE bLow = 0;
        // Both bytes are needed; if either read fails, fVolts is not touched.
        if (!ReadRegister(CHL8228_REG_READBACK_HIGH, bHigh) ||
            !ReadRegister(bLoop2 ? CHL8228_REG_READBACK_LOOP2 : CHL8228_REG_READBACK_LOOP1, bLow))
            return 0;
        // The code has nine bits, and both loops keep their top bit in the shared register 0x75:
        // bit 1 for loop 1, bit 0 for loop 2.
        DWORD dwNinth = bLoop2 ? (bHigh & 0x01) : ((bHigh >> 1) & 0x01);
        // Code 0 stands for one step, hence the + 1. A low byte of 167 gives 168 * 0.00625 = 1.05
        // V; with the ninth bit set and a low byte of 0 it is 257 * 0.00625 = 1.60625 V.
        fVolts = (float)(dwNinth * 256 + bLow + 1) * CHL8228_READBACK_STEP;
        return 1;
    }

    BYTE bRegister = bLoop2 ? CHL8228_REG_VOUT_LOOP2 : CHL8228_REG_VOUT_LOOP1;
    BYTE bHigh = 0;
    BYTE bLow = 0;
    // The high byte sits one register above the low byte, and together they form one word in the
    // linear format.
    if (!ReadRegister((BYTE)(bRegister + 1), bHigh) || !ReadRegister(bRegister, bLow))
        return 0;
    fVolts = ConvertLinearDataFormat((WORD)(bHigh * 256 + bLow));
    return 1;
}

DWORD CHALVRMImplementationCHL8228::GetCurrentVoltage()
{
    float fVolts = FLT_MAX;
    // After a failed read nothing is stored, and the value of an earlier call is returned.
    if (ReadLiveVoltage(fVolts))
        CRegulatorProtocol::StoreInRange(m_fLastCurrentVoltage, fVolts, CHL8228_LIVE_MIN, CHL8228_LIVE_MAX);
    return StoredMilli(m_fLastCurrentVoltage);
}

DWORD CHALVRMImplementationCHL8228::GetDefaultVoltage()
{
    return ResolveDVIDDefaultVoltage((BYTE)GetDVIDRegister(), VID_TABLE_CHL);
}

void CHALVRMImplementationCHL8228::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;

    BYTE bCode = (BYTE)CVIDTables::FindNearestVID(VID_TABLE_CHL, dwVoltage);
    if (IsConstantVoltageRequested())
    {
        // A constant voltage goes to all four registers of the loop, so it holds whichever of them
        // is selected; for loop 2 the last is 0xCA + 4 - 1 = 0xCD. Otherwise only the register in
        // use changes.
        BYTE bFirst = IsLoop2() ? CHL8228_REG_DVID_LOOP2 : CHL8228_REG_DVID_FIRST;
        WriteBank(bFirst, (BYTE)(bFirst + CHL8228_LOOP_REGISTERS - 1), bCode);
    }
    else
    {
        WriteRegister((BYTE)GetDVIDRegister(), bCode);
    }
}

CString CHALVRMImplementationCHL8228::GetName()
{
    return CString("CHL8228");
}
