/*
 * Shifts a regulator's voltage by setting a current code, where the offset is minus the current
 * times m_fR1. SetOutput picks the register and SetR1 the scale; until R1 is nonzero, offsets are
 * neither read nor written.
 */
#include "HALVRMImplementationCurrentInjection.h"

#include <float.h>
#include <math.h>

#include "VIDTables.h"

namespace
{

const BYTE CURRENT_RANGE_BIT = 0x80;  // codes 128-255: the coarse range
const DWORD CURRENT_FINE_OUTPUT = 2;  // the output that has the fine range only

}  // namespace

CHALVRMImplementationCurrentInjection::CHALVRMImplementationCurrentInjection() : m_dwOutput(0), m_fR1(0.0f)
{
}

CHALVRMImplementationCurrentInjection::~CHALVRMImplementationCurrentInjection()
{
}

void CHALVRMImplementationCurrentInjection::SetOutput(DWORD dwOutput)
{
    // An output out of range is ignored and the previous one stays, which keeps the register
    // between 1 and VRM_CURRENT_INJECTION_OUTPUTS.
    if (dwOutput < VRM_CURRENT_INJECTION_OUTPUTS)
        m_dwOutput = dwOutput;
}

void CHALVRMImplementationCurrentInjection::SetR1(float fR1)
{
    // Scaled once here so that a table value times m_fR1 is in volts: an R1 of 1000 becomes 0.001,
    // and a table value of -20 then reads as +20 mV.
    m_fR1 = fR1 / 1000000.0f;
}

LONG CHALVRMImplementationCurrentInjection::MapCurrentOffset(BYTE bCode)
{
    return CVIDTables::MapCurrentOffset(bCode);
}

BYTE CHALVRMImplementationCurrentInjection::GetCurrentRegister()
{
    return (BYTE)(m_dwOutput + 1);
}

int CHALVRMImplementationCurrentInjection::IsVoltageBoostControlSupported()
{
    return m_fR1 != 0.0f;
}

LONG CHALVRMImplementationCurrentInjection::GetVoltageBoost()
{
    if (m_fR1 == 0.0f)
        return 0;

    BYTE bCode = 0;
    if (ReadChip(GetCurrentRegister(), &bCode, 1))
        StoreReading(m_fLastVoltageBoost, -(float)MapCurrentOffset(bCode) * m_fR1);
    return StoredMilliSigned(m_fLastVoltageBoost);
}

void CHALVRMImplementationCurrentInjection::SetVoltageBoost(LONG nVoltageBoost)
{
    if (!m_pHALImplementation || m_fR1 == 0.0f)
        return;

    // The reverse of GetVoltageBoost: with m_fR1 at 0.001, +20 mV asks for -20.
    float fTarget = -(float)nVoltageBoost / (m_fR1 * 1000.0f);
    LONG table[256];
    CVIDTables::BuildCurrentOffsetTable(table);

    DWORD dwLast = m_dwOutput == CURRENT_FINE_OUTPUT ? 127 : 255;
    // Code 0 (no current) stands when no distance is finite (an R1 that is not a number).
    DWORD dwBest = 0;
    float fBest = FLT_MAX;
    for (DWORD c = 0; c <= dwLast; c++)
    {
        float fDistance = fabsf(fTarget - (float)table[c]);
        // The strict comparison keeps the lowest code when two are equally near.
        if (fDistance < fBest)
        {
            fBest = fDistance;
            dwBest = c;
        }
    }

    // A change of range passes through no current first.
    BYTE bRegister = GetCurrentRegister();
    BYTE bPresent = 0;
    // The exclusive or shows whether bit 7 changes: from 0x85 to 0x10 it does, so 0 is written
    // first; from 0x05 to 0x10 it does not.
    if (ReadChip(bRegister, &bPresent, 1) && ((bPresent ^ dwBest) & CURRENT_RANGE_BIT))
    {
        BYTE bZero = 0;
        WriteChip(bRegister, &bZero, 1);
    }
    BYTE bCode = (BYTE)dwBest;
    WriteChip(bRegister, &bCode, 1);
}

int CHALVRMImplementationCurrentInjection::IsVoltageReportingSupported()
{
    // The current voltage is simply GetVoltage, so it can be reported only where voltage control
    // exists.
    return IsVoltageControlSupported();
}

DWORD CHALVRMImplementationCurrentInjection::GetCurrentVoltage()
{
    return GetVoltage();
}
