// The replaceable display device enumeration of CATIPDLWrapper.
#include "ATIPDLDisplayDevices.h"

namespace
{
// NULL means that USER32's own function is looked up.
PFN_ATIPDL_ENUM_DISPLAY_DEVICES g_pfnReplacement = NULL;
}  // namespace

void SetATIPDLEnumDisplayDevices(PFN_ATIPDL_ENUM_DISPLAY_DEVICES pfnEnum)
{
    g_pfnReplacement = pfnEnum;
}

PFN_ATIPDL_ENUM_DISPLAY_DEVICES GetATIPDLEnumDisplayDevices()
{
    if (g_pfnReplacement)
        return g_pfnReplacement;
    // GetModuleHandleA adds no reference, so a USER32 that is already loaded is used as it is.
    HMODULE hUser32 = GetModuleHandleA("USER32");
    if (!hUser32)
        hUser32 = LoadLibraryA("USER32");  // stays loaded for the process
    // The result is not stored: without a replacement, each call looks the function up again.
    if (!hUser32)
        return NULL;
    return reinterpret_cast<PFN_ATIPDL_ENUM_DISPLAY_DEVICES>(
        reinterpret_cast<void*>(GetProcAddress(hUser32, "EnumDisplayDevicesA")));
}
