// CWOW64: WOW64 queries, bound from kernel32 at run time.
#pragma once

#include <windows.h>

#include "VrexApi.h"

class VREX_API CWOW64
{
public:
    // *pbWow64 = nonzero when hProcess runs under WOW64 (a 32-bit process on 64-bit
    // Windows), else 0 (also where the system knows no WOW64). Nonzero = the query worked.
    static BOOL IsWow64Process(HANDLE hProcess, int* pbWow64);
};
