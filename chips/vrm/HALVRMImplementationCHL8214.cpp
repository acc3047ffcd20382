/*
 * Drives a two-loop regulator in which a nonzero override code takes precedence over the DVID
 * register. The restore-defaults script decides which DVID register is in use, and that register
 * in turn selects the loop's override and readout registers. Voltages are set through the override
 * only; the DVID register is just read.
 */
#include "HALVRMImplementationCHL8214.h"

#include <float.h>

#define CHL8214_REG_ID 0x92
#define CHL8214_ID 0x43
#define CHL8214_REG_ID2 0x8C
#define CHL8214_ID2 0x16
#define CHL8214_REG_DVID_FIRST 0x43
#define CHL8214_REG_DVID_DEFAULT 0x46
#define CHL8214_REG_DVID_LOOP2 0x4B
#define CHL8214_REG_DVID_LAST 0x4E
#define CHL8214_REG_OVERRIDE_LOOP1 0x62
#define CHL8214_REG_OVERRIDE_LOOP2 0x64
#define CHL8214_REG_READOUT_LOOP1 0x8D
#define CHL8214_REG_READOUT_LOOP2 0x8E

// Readout steps per volt.
#define CHL8214_READOUT_SCALE 128.0f

CHALVRMImplementationCHL8214::CHALVRMImplementationCHL8214()
{
}

CHALVRMImplementationCHL8214::~CHALVRMImplementationCHL8214()
{
}

int CHALVRMImplementationCHL8214::Init()
{
    // No address list is given, so the two identity registers alone decide, and both must match.
    CVRMDetection detection;
    detection.ExpectRegister(CHL8214_REG_ID, CHL8214_ID);
    detection.ExpectRegister(CHL8214_REG_ID2, CHL8214_ID2);
    return Detect(detection);
}

float CHALVRMImplementationCHL8214::MapVID(BYTE bCode)
{
    return CVIDTables::Map(VID_TABLE_CHL, bCode);
}

// Without a script entry in 0x43 to 0x4E this is 0x46, which belongs to loop 1.
DWORD CHALVRMImplementationCHL8214::GetDVIDRegister()
{
    return GetScriptRegisterInUse(CHL8214_REG_DVID_DEFAULT, CHL8214_REG_DVID_FIRST, CHL8214_REG_DVID_LAST);
}

BYTE CHALVRMImplementationCHL8214::GetOverrideRegister()
{
    // Registers 0x43 to 0x4A select loop 1, 0x4B to 0x4E loop 2. GetReadoutRegister must split at
    // the same point, or the two would address different loops.
    return GetDVIDRegister() >= CHL8214_REG_DVID_LOOP2 ? CHL8214_REG_OVERRIDE_LOOP2 : CHL8214_REG_OVERRIDE_LOOP1;
}

BYTE CHALVRMImplementationCHL8214::GetReadoutRegister()
{
    return GetDVIDRegister() >= CHL8214_REG_DVID_LOOP2 ? CHL8214_REG_READOUT_LOOP2 : CHL8214_REG_READOUT_LOOP1;
}

int CHALVRMImplementationCHL8214::GetDefaultDVIDRegister(DWORD& dwValue)
{
    return GetDefaultRegisterValueOrRead((BYTE)GetDVIDRegister(), dwValue);
}

DWORD CHALVRMImplementationCHL8214::GetVoltage()
{
    float fVolts = FLT_MAX;
    BYTE bCode = 0;
    if (ReadRegister(GetOverrideRegister(), bCode))
    {
        // 0: the loop follows its DVID register. A failed read of that register is no
        // reading (it must not pass for code 0, which decodes to 0 V).
        if (bCode || ReadRegister((BYTE)GetDVIDRegister(), bCode))
            fVolts = MapVID(bCode);
    }
    return UpdateVoltage(fVolts);
}

DWORD CHALVRMImplementationCHL8214::GetCurrentVoltage()
{
    float fVolts = FLT_MAX;
    BYTE bCode = 0;
    if (ReadRegister(GetOverrideRegister(), bCode))
    {
        BYTE bReadout = 0;
        // An active override is reported from its code, without the readout. Otherwise the readout
        // counts 1/128 V steps: 144 gives 1.125 V.
        if (bCode)
            fVolts = MapVID(bCode);
        else if (ReadRegister(GetReadoutRegister(), bReadout))
            fVolts = (float)bReadout / CHL8214_READOUT_SCALE;
    }
    return UpdateCurrentVoltage(fVolts);
}

DWORD CHALVRMImplementationCHL8214::GetDefaultVoltage()
{
    return ResolveDVIDDefaultVoltage((BYTE)GetDVIDRegister(), VID_TABLE_CHL);
}

void CHALVRMImplementationCHL8214::SetVoltage(DWORD dwVoltage)
{
    if (!m_pHALImplementation)
        return;

    BYTE bCode = (BYTE)CVIDTables::FindNearestVID(VID_TABLE_CHL, dwVoltage);
    DWORD dwDefault = 0;
    // When the nearest code equals the default, 0 is written to hand the loop back to its DVID
    // register. A constant voltage request keeps the code in the override even then.
    if (!IsConstantVoltageRequested() && GetDefaultDVIDRegister(dwDefault) && dwDefault == bCode)
        bCode = 0;
    WriteRegister(GetOverrideRegister(), bCode);
}

CString CHALVRMImplementationCHL8214::GetName()
{
    return CString("CHL8214");
}
