/*
 * Answers the support questions for drivers that work either by voltage or by offset; m_dwType
 * picks one, so the two controls are not reported together.
 */
#include "HALVRMImplementationModal.h"

#include <float.h>

// FLT_MAX marks both readings as not yet taken, a value no real voltage reaches.
CHALVRMImplementationModal::CHALVRMImplementationModal()
    : m_dwType(VRM_MODE_VOLTAGE), m_fLastVoltage(FLT_MAX), m_fLastCurrentVoltage(FLT_MAX)
{
}

CHALVRMImplementationModal::~CHALVRMImplementationModal()
{
}

void CHALVRMImplementationModal::SetType(DWORD dwType)
{
    m_dwType = dwType;
}

int CHALVRMImplementationModal::IsVoltageControlSupported()
{
    return m_dwType == VRM_MODE_VOLTAGE;
}

int CHALVRMImplementationModal::IsAutoVoltageControlSupported()
{
    return 1;
}

DWORD CHALVRMImplementationModal::GetDefaultVoltage()
{
    return 0;
}

int CHALVRMImplementationModal::IsVoltageBoostControlSupported()
{
    return m_dwType == VRM_MODE_OFFSET;
}

LONG CHALVRMImplementationModal::GetDefaultVoltageBoost()
{
    return 0;
}

int CHALVRMImplementationModal::IsVoltageReportingSupported()
{
    return 1;
}
