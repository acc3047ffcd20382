/*
 * Gives the fixed answers of a regulator that can shift its output but not set it: the absolute
 * voltage queries return 0, SetVoltage does nothing, and boost control and voltage reporting are
 * announced.
 */
#include "HALVRMImplementationOffsetOnly.h"

#include <float.h>

// FLT_MAX marks a reading not made yet, which 0 could not do.
CHALVRMImplementationOffsetOnly::CHALVRMImplementationOffsetOnly()
    : m_fLastVoltageBoost(FLT_MAX), m_fLastCurrentVoltage(FLT_MAX)
{
}

CHALVRMImplementationOffsetOnly::~CHALVRMImplementationOffsetOnly()
{
}

int CHALVRMImplementationOffsetOnly::IsVoltageControlSupported()
{
    return 0;
}

DWORD CHALVRMImplementationOffsetOnly::GetVoltage()
{
    return 0;
}

DWORD CHALVRMImplementationOffsetOnly::GetDefaultVoltage()
{
    return 0;
}

void CHALVRMImplementationOffsetOnly::SetVoltage(DWORD /*dwVoltage*/)
{
}

int CHALVRMImplementationOffsetOnly::IsVoltageBoostControlSupported()
{
    return 1;
}

LONG CHALVRMImplementationOffsetOnly::GetDefaultVoltageBoost()
{
    return 0;
}

int CHALVRMImplementationOffsetOnly::IsVoltageReportingSupported()
{
    return 1;
}
