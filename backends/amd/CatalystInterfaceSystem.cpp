// The replaceable Windows functions of CCatalystInterface.
#include "CatalystInterfaceSystem.h"

namespace
{
// A NULL member means "use the system's function", so the zeroed initial state replaces nothing.
CATALYST_SYSTEM_FUNCTIONS g_replacements = {};

template <class PFN>
PFN BindSystem(const char* pszLibrary, const char* pszName)
{
    // An already loaded library is reused without raising its reference count.
    HMODULE hModule = GetModuleHandleA(pszLibrary);
    if (!hModule)
        hModule = LoadLibraryA(pszLibrary);  // stays loaded for the process
    if (!hModule)
        return NULL;
    return reinterpret_cast<PFN>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}
}  // namespace

void SetCatalystSystemFunctions(const CATALYST_SYSTEM_FUNCTIONS* pFunctions)
{
    // Copies the whole table, so the caller's may go away afterwards, and members it leaves NULL
    // drop earlier replacements.
    if (pFunctions)
        g_replacements = *pFunctions;
    else
        g_replacements = CATALYST_SYSTEM_FUNCTIONS();
}

CATALYST_SYSTEM_FUNCTIONS GetCatalystSystemFunctions()
{
    // The gaps are filled in a copy; g_replacements keeps only what was installed, so system
    // functions are looked up again on each call.
    CATALYST_SYSTEM_FUNCTIONS functions = g_replacements;
    if (!functions.pfnCreateDC)
        functions.pfnCreateDC = BindSystem<PFN_CATALYST_CREATE_DC>("GDI32", "CreateDCA");
    if (!functions.pfnExtEscape)
        functions.pfnExtEscape = BindSystem<PFN_CATALYST_EXT_ESCAPE>("GDI32", "ExtEscape");
    if (!functions.pfnDeleteDC)
        functions.pfnDeleteDC = BindSystem<PFN_CATALYST_DELETE_DC>("GDI32", "DeleteDC");
    // The "A" export matches the ANSI string and DEVMODEA types of the typedef.
    if (!functions.pfnChangeDisplaySettingsEx)
        functions.pfnChangeDisplaySettingsEx =
            BindSystem<PFN_CATALYST_CHANGE_DISPLAY_SETTINGS_EX>("USER32", "ChangeDisplaySettingsExA");
    if (!functions.pfnSleep)
        functions.pfnSleep = BindSystem<PFN_CATALYST_SLEEP>("KERNEL32", "Sleep");
    return functions;
}
