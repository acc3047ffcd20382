/*
 * Holds the one table of system calls that the software fan control goes through, starting as a
 * copy of the constant system table; it is shared without a lock, so exchange it only while no
 * control pass runs.
 */
#include "core/HALSwFanPlatform.h"

namespace
{
const SW_FAN_PLATFORM g_systemSwFanPlatform = {::MessageBeep, ::QueryPerformanceFrequency,
                                               ::QueryPerformanceCounter};

SW_FAN_PLATFORM g_swFanPlatform = g_systemSwFanPlatform;
}  // namespace

const SW_FAN_PLATFORM& SwFanPlatform()
{
    return g_swFanPlatform;
}

// A NULL entry takes the system function, not the one installed before, so successive installs do
// not build on each other.
void SetSwFanPlatform(const SW_FAN_PLATFORM& table)
{
    g_swFanPlatform.pfnMessageBeep =
        table.pfnMessageBeep ? table.pfnMessageBeep : g_systemSwFanPlatform.pfnMessageBeep;
    g_swFanPlatform.pfnQueryPerformanceFrequency = table.pfnQueryPerformanceFrequency
                                                       ? table.pfnQueryPerformanceFrequency
                                                       : g_systemSwFanPlatform.pfnQueryPerformanceFrequency;
    g_swFanPlatform.pfnQueryPerformanceCounter = table.pfnQueryPerformanceCounter
                                                     ? table.pfnQueryPerformanceCounter
                                                     : g_systemSwFanPlatform.pfnQueryPerformanceCounter;
}

void ResetSwFanPlatform()
{
    g_swFanPlatform = g_systemSwFanPlatform;
}
