/*
 * Keeps the present wait function in one file-wide pointer, which is never NULL, so Wait calls it
 * without a test.
 */
#include "VRMSettlingWait.h"

namespace
{

void SleepWait(DWORD dwMilliseconds)
{
    Sleep(dwMilliseconds);
}

PFN_VRM_SETTLING_WAIT g_pfnWait = &SleepWait;

}  // namespace

void CVRMSettlingWait::Wait(DWORD dwMilliseconds)
{
    g_pfnWait(dwMilliseconds);
}

PFN_VRM_SETTLING_WAIT CVRMSettlingWait::SetWait(PFN_VRM_SETTLING_WAIT pfnWait)
{
    PFN_VRM_SETTLING_WAIT pfnPrevious = g_pfnWait;
    g_pfnWait = pfnWait ? pfnWait : &SleepWait;
    return pfnPrevious;
}
