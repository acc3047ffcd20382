/*
 * Builds absolute voltage control out of an offset. The default voltage override is the zero
 * point: reading adds the boost to it, and setting turns the request into a boost. With an
 * override of 0 there is no zero point, so voltages read as 0 and requests are dropped.
 */
#include "HALVRMImplementationOverrideOffset.h"

#include <float.h>

#include "chips/vrm/RegulatorProtocol.h"

CHALVRMImplementationOverrideOffset::CHALVRMImplementationOverrideOffset() : m_fLastVoltageBoost(FLT_MAX)
{
}

CHALVRMImplementationOverrideOffset::~CHALVRMImplementationOverrideOffset()
{
}

int CHALVRMImplementationOverrideOffset::IsVoltageControlSupported()
{
    return m_dwDefaultVoltageOverride != 0 && IsVoltageBoostControlSupported();
}

DWORD CHALVRMImplementationOverrideOffset::GetVoltage()
{
    if (!m_dwDefaultVoltageOverride)
        return 0;
    // An offset below the override is no voltage below zero.
    return CRegulatorProtocol::AddOffset(m_dwDefaultVoltageOverride, GetVoltageBoost());
}

DWORD CHALVRMImplementationOverrideOffset::GetDefaultVoltage()
{
    return m_dwDefaultVoltageOverride;
}

void CHALVRMImplementationOverrideOffset::SetVoltage(DWORD dwVoltage)
{
    if (!m_dwDefaultVoltageOverride)
        return;
    // With an override of 1100, a request for 1050 becomes a boost of -50.
    SetVoltageBoost(CRegulatorProtocol::Difference(dwVoltage, m_dwDefaultVoltageOverride));
}

LONG CHALVRMImplementationOverrideOffset::GetDefaultVoltageBoost()
{
    return 0;
}
