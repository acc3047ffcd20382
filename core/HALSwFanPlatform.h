// The system calls of the software fan control, gathered in one replaceable table: the
// beep after a speed change and the performance counter that times a pass. Production
// code always runs on the system table; tests install a table of their own
// (SetSwFanPlatform) and put the system one back (ResetSwFanPlatform) when done.
#pragma once

#include <windows.h>

typedef struct SW_FAN_PLATFORM
{
    BOOL(WINAPI* pfnMessageBeep)(UINT uType);
    BOOL(WINAPI* pfnQueryPerformanceFrequency)(LARGE_INTEGER* pFrequency);
    BOOL(WINAPI* pfnQueryPerformanceCounter)(LARGE_INTEGER* pCounter);
} SW_FAN_PLATFORM;

// The table in use.
const SW_FAN_PLATFORM& SwFanPlatform();
// Installs a copy of table (entries left NULL fall back to the system's).
void SetSwFanPlatform(const SW_FAN_PLATFORM& table);
// Back to the system table.
void ResetSwFanPlatform();
