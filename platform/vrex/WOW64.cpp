/*
 * Looks up IsWow64Process in the already loaded kernel32.dll on each call. A missing export counts
 * as a successful answer of 0, while a failed query returns FALSE with the output still 0.
 */
#include "WOW64.h"

namespace
{
typedef BOOL(WINAPI* PFN_IsWow64Process)(HANDLE, PBOOL);
}

BOOL CWOW64::IsWow64Process(HANDLE hProcess, int* pbWow64)
{
    if (!pbWow64)
        return FALSE;
    *pbWow64 = 0;
    HMODULE hKernel = GetModuleHandleA("kernel32.dll");
    PFN_IsWow64Process pfn =
        hKernel ? reinterpret_cast<PFN_IsWow64Process>(reinterpret_cast<void*>(GetProcAddress(hKernel, "IsWow64Process")))
                : NULL;
    if (!pfn)
        return TRUE;  // a system without WOW64
    BOOL bWow64 = FALSE;
    if (!pfn(hProcess, &bWow64))
        return FALSE;
    *pbWow64 = bWow64 ? 1 : 0;
    return TRUE;
}
