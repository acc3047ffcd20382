/*
 * Serves the VDDC rail by handing calls on, either to the owning implementation or to its
 * low-level hardware interface. Init takes the level from the detection filter, and that number
 * picks the way from then on. Forwarded calls ask Route, which gives back the level to use and,
 * for level 2, the interface pointer; 0 means nobody takes the call. The constructor leaves the
 * level at 0, so nothing gets through until Init has succeeded.
 */
#include "HALVRMImplementationGeneric.h"

#include <stdlib.h>

#include "HALImplementation.h"
#include "LowLevelHwInterface.h"

CHALVRMImplementationGeneric::CHALVRMImplementationGeneric() : m_dwLevel(0)
{
}

CHALVRMImplementationGeneric::~CHALVRMImplementationGeneric()
{
}

int CHALVRMImplementationGeneric::Init()
{
    // One decimal number, leading blanks allowed, as the "%d" conversion reads it.
    const char* lpFilter = GetDetectionFilter();
    // strtol moves lpEnd past the digits it used, so an end equal to the start means there was no
    // number at all. Text after the number is ignored: "2abc" gives level 2.
    char* lpEnd = NULL;
    long nLevel = strtol(lpFilter, &lpEnd, 10);
    if (lpEnd == lpFilter)
        return 0;
    // Only 0 is refused. Any other number is accepted as the level, a negative one
    // included ("-1" is level 0xFFFFFFFF): such a level forwards nothing (Route answers
    // as the base does), so the rail holds a generic driver that reports 0 everywhere.
    if (nLevel == 0)
        return 0;

    // Stored last, so a refused filter leaves the level as it was.
    m_dwLevel = (DWORD)nLevel;
    return 1;
}

DWORD CHALVRMImplementationGeneric::GetLevel()
{
    return m_dwLevel;
}

// The target is worked out anew on each call. A level is returned only when its target can be
// used: level 1 needs the owner, level 2 a non-null interface as well. That is why callers use
// m_pHALImplementation or pHwInterface without a check of their own.
DWORD CHALVRMImplementationGeneric::Route(CLowLevelHwInterface*& pHwInterface)
{
    // Cleared before the first return, as callers pass an uninitialised local. It stays NULL at
    // level 1 too.
    pHwInterface = NULL;
    // The forwarded operations are all VDDC_ ones, so a different target gets 0 even after a
    // successful Init.
    if (!m_pHALImplementation || m_dwTarget != VRM_TARGET_VDDC)
        return 0;
    if (m_dwLevel == VRM_GENERIC_LEVEL_DRIVER)
        return VRM_GENERIC_LEVEL_DRIVER;
    if (m_dwLevel == VRM_GENERIC_LEVEL_LOW_LEVEL)
    {
        pHwInterface = m_pHALImplementation->GetHwInterface();
        return pHwInterface ? VRM_GENERIC_LEVEL_LOW_LEVEL : 0;
    }
    return 0;
}

// Forwards a getter: the owner's VDDC_ operation at level 1, the interface's at level 2,
// else the base answer 0.
#define GENERIC_FORWARD_GET(name)                                  \
    CLowLevelHwInterface* pHwInterface;                            \
    switch (Route(pHwInterface))                                   \
    {                                                              \
    case VRM_GENERIC_LEVEL_DRIVER:                                 \
        return m_pHALImplementation->VDDC_##name();                \
    case VRM_GENERIC_LEVEL_LOW_LEVEL:                              \
        return pHwInterface->VDDC_##name();                        \
    default:                                                       \
        return 0;                                                  \
    }

// Setter form of the above; a call without a route is dropped silently. Both macros declare
// pHwInterface and expand to a bare switch, so a function body can hold one of them and no other
// variable of that name. The name is pasted behind VDDC_, so owner and interface both need a
// method called exactly that.
#define GENERIC_FORWARD_SET(name, arg)                             \
    CLowLevelHwInterface* pHwInterface;                            \
    switch (Route(pHwInterface))                                   \
    {                                                              \
    case VRM_GENERIC_LEVEL_DRIVER:                                 \
        m_pHALImplementation->VDDC_##name(arg);                    \
        break;                                                     \
    case VRM_GENERIC_LEVEL_LOW_LEVEL:                              \
        pHwInterface->VDDC_##name(arg);                            \
        break;                                                     \
    default:                                                       \
        break;                                                     \
    }

DWORD CHALVRMImplementationGeneric::GetVoltageMin()
{
    GENERIC_FORWARD_GET(GetVoltageMin)
}

DWORD CHALVRMImplementationGeneric::GetVoltageMax()
{
    GENERIC_FORWARD_GET(GetVoltageMax)
}

LONG CHALVRMImplementationGeneric::GetVoltageBoostMin()
{
    GENERIC_FORWARD_GET(GetVoltageBoostMin)
}

LONG CHALVRMImplementationGeneric::GetVoltageBoostMax()
{
    GENERIC_FORWARD_GET(GetVoltageBoostMax)
}

int CHALVRMImplementationGeneric::IsVoltageControlSupported()
{
    GENERIC_FORWARD_GET(IsVoltageControlSupported)
}

DWORD CHALVRMImplementationGeneric::GetVoltage()
{
    GENERIC_FORWARD_GET(GetVoltage)
}

DWORD CHALVRMImplementationGeneric::GetDefaultVoltage()
{
    // An override wins over both targets and holds even without an owner. 0 means none is set, so
    // it cannot serve as an override value.
    if (m_dwDefaultVoltageOverride)
        return m_dwDefaultVoltageOverride;
    GENERIC_FORWARD_GET(GetDefaultVoltage)
}

void CHALVRMImplementationGeneric::SetVoltage(DWORD dwVoltage)
{
    GENERIC_FORWARD_SET(SetVoltage, dwVoltage)
}

int CHALVRMImplementationGeneric::IsVoltageBoostControlSupported()
{
    GENERIC_FORWARD_GET(IsVoltageBoostControlSupported)
}

LONG CHALVRMImplementationGeneric::GetVoltageBoost()
{
    GENERIC_FORWARD_GET(GetVoltageBoost)
}

DWORD CHALVRMImplementationGeneric::GetVoltageBoostUnits()
{
    CLowLevelHwInterface* pHwInterface;
    if (Route(pHwInterface) == VRM_GENERIC_LEVEL_DRIVER)
        return m_pHALImplementation->VDDC_GetVoltageBoostUnits();
    // The low-level interface works in mV only.
    return 0;
}

LONG CHALVRMImplementationGeneric::GetDefaultVoltageBoost()
{
    GENERIC_FORWARD_GET(GetDefaultVoltageBoost)
}

void CHALVRMImplementationGeneric::SetVoltageBoost(LONG nVoltageBoost)
{
    GENERIC_FORWARD_SET(SetVoltageBoost, nVoltageBoost)
}

int CHALVRMImplementationGeneric::IsVoltageReportingSupported()
{
    GENERIC_FORWARD_GET(IsVoltageReportingSupported)
}

DWORD CHALVRMImplementationGeneric::GetCurrentVoltage()
{
    CLowLevelHwInterface* pHwInterface;
    // The getter macro would return the level 1 answer unchanged, but here it needs a correction
    // first: 1 becomes 0, while 1050 passes as it is. The level 2 answer is not corrected.
    switch (Route(pHwInterface))
    {
    case VRM_GENERIC_LEVEL_DRIVER:
    {
        // Some drivers answer 1 for "no reading".
        DWORD dwVoltage = m_pHALImplementation->VDDC_GetCurrentVoltage();
        return dwVoltage == 1 ? 0 : dwVoltage;
    }
    case VRM_GENERIC_LEVEL_LOW_LEVEL:
        return pHwInterface->VDDC_GetCurrentVoltage();
    default:
        return 0;
    }
}

CString CHALVRMImplementationGeneric::GetName()
{
    return CString("Generic");
}

int CHALVRMImplementationGeneric::IsRestoreDefaultsSupported()
{
    GENERIC_FORWARD_GET(IsRestoreDefaultsSupported)
}

void CHALVRMImplementationGeneric::RestoreDefaults()
{
    CLowLevelHwInterface* pHwInterface;
    // GENERIC_FORWARD_SET passes one argument and these calls take none, so the same switch stands
    // here in full.
    switch (Route(pHwInterface))
    {
    case VRM_GENERIC_LEVEL_DRIVER:
        m_pHALImplementation->VDDC_RestoreDefaults();
        break;
    case VRM_GENERIC_LEVEL_LOW_LEVEL:
        pHwInterface->VDDC_RestoreDefaults();
        break;
    default:
        break;
    }
}

void CHALVRMImplementationGeneric::CaptureRestoreDefaultsScript()
{
    // The voltage in force at this moment is handed over as the default, so a call made after
    // SetVoltage would record the changed value. Without a route GetVoltage gives 0, which
    // GetDefaultVoltage treats as no override.
    SetDefaultVoltageOverride(GetVoltage());
}
