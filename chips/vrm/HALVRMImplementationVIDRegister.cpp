/*
 * Supplies the common part of regulators set through VID code registers: absolute control and
 * reporting are on, and boost calls have no effect. Register access, the lookup of default codes
 * and the conversion to millivolts live here. A default voltage is the override if there is one,
 * then the recorded code, and after that the present voltage or 0, depending on the method. Set
 * and live voltages are remembered separately.
 */
#include "HALVRMImplementationVIDRegister.h"

#include <float.h>

#include "HAL.h"
#include "HALImplementation.h"

CHALVRMImplementationVIDRegister::CHALVRMImplementationVIDRegister()
    : m_fLastVoltage(FLT_MAX), m_fLastCurrentVoltage(FLT_MAX)
{
}

CHALVRMImplementationVIDRegister::~CHALVRMImplementationVIDRegister()
{
}

int CHALVRMImplementationVIDRegister::IsVoltageControlSupported()
{
    return 1;
}

int CHALVRMImplementationVIDRegister::IsVoltageBoostControlSupported()
{
    return 0;
}

LONG CHALVRMImplementationVIDRegister::GetVoltageBoost()
{
    return 0;
}

LONG CHALVRMImplementationVIDRegister::GetDefaultVoltageBoost()
{
    return 0;
}

void CHALVRMImplementationVIDRegister::SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

int CHALVRMImplementationVIDRegister::IsVoltageReportingSupported()
{
    return 1;
}

int CHALVRMImplementationVIDRegister::IsConstantVoltageRequested()
{
    if (!m_pHALImplementation)
        return 0;
    CHAL* pHAL = m_pHALImplementation->GetHAL();
    return pHAL && pHAL->IsForceConstantVoltageEnabled();
}

int CHALVRMImplementationVIDRegister::ReadRegister(BYTE bRegister, BYTE& bValue)
{
    // The local copy keeps bValue unchanged when the read fails.
    BYTE b = 0;
    if (!ReadChip(bRegister, &b, 1))
        return 0;
    bValue = b;
    return 1;
}

int CHALVRMImplementationVIDRegister::WriteRegister(BYTE bRegister, BYTE bValue)
{
    return WriteChip(bRegister, &bValue, 1);
}

void CHALVRMImplementationVIDRegister::WriteBank(BYTE bFirst, BYTE bLast, BYTE bValue)
{
    // The counter is wider than a byte so that the loop also ends when bLast is 0xFF.
    for (DWORD dwRegister = bFirst; dwRegister <= bLast; dwRegister++)
        WriteRegister((BYTE)dwRegister, bValue);
}

// Looks in the cache if it is valid, otherwise in the script, and does not ask the chip. dwValue
// is set only on success.
int CHALVRMImplementationVIDRegister::GetDefaultRegisterValue(BYTE bRegister, DWORD& dwValue)
{
    BYTE bValue = 0;
    if (IsCacheValid())
        bValue = GetCacheData(bRegister);
    else if (!GetScriptRegisterValue(bRegister, bValue))
        return 0;
    dwValue = bValue;
    return 1;
}

int CHALVRMImplementationVIDRegister::GetDefaultRegisterValueOrRead(BYTE bRegister, DWORD& dwValue)
{
    // With a valid cache the chip is not asked, and a cached 0 is returned as it is.
    if (IsCacheValid())
        return GetDefaultRegisterValue(bRegister, dwValue);

    // A script value of 0 records nothing: the chip is asked instead.
    BYTE bValue = 0;
    if (!GetScriptRegisterValue(bRegister, bValue) || !bValue)
    {
        if (!ReadRegister(bRegister, bValue))
            return 0;
    }
    dwValue = bValue;
    return 1;
}

DWORD CHALVRMImplementationVIDRegister::ResolveDefaultVoltage(int bFound, DWORD dwDefaultMilli)
{
    if (m_dwDefaultVoltageOverride)
        return m_dwDefaultVoltageOverride;
    if (bFound)
        return dwDefaultMilli;
    // Without an override or a recorded code, the present voltage serves as the default.
    return GetVoltage();
}

DWORD CHALVRMImplementationVIDRegister::ResolveDVIDDefaultVoltage(BYTE bRegister, VID_TABLE table)
{
    if (m_dwDefaultVoltageOverride)
        return m_dwDefaultVoltageOverride;
    DWORD dwValue = 0;
    // A code of 0 counts as no default, so it is not looked up in the table.
    if (GetDefaultRegisterValueOrRead(bRegister, dwValue) && dwValue)
        return TruncateMilli(CVIDTables::Map(table, (BYTE)dwValue));
    return 0;
}

// Fractions are cut off, not rounded: 1.2345 V gives 1234.
DWORD CHALVRMImplementationVIDRegister::TruncateMilli(float fVolts)
{
    float fMilli = fVolts * 1000.0f;
    // Also false for a value that is not a number.
    if (!(fMilli >= 0.0f && fMilli < 4294967296.0f))
        return 0;
    return (DWORD)fMilli;
}

DWORD CHALVRMImplementationVIDRegister::UpdateVoltage(float fVolts)
{
    StoreReading(m_fLastVoltage, fVolts);
    return StoredMilli(m_fLastVoltage);
}

DWORD CHALVRMImplementationVIDRegister::UpdateCurrentVoltage(float fVolts)
{
    StoreReading(m_fLastCurrentVoltage, fVolts);
    return StoredMilli(m_fLastCurrentVoltage);
}
