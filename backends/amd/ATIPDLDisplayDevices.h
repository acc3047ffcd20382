// The display device enumeration CATIPDLWrapper lists from: USER32's EnumDisplayDevicesA,
// bound at run time, unless a replacement was installed (tests install one to describe a
// machine's display devices).
#pragma once

#include <windows.h>

typedef BOOL(WINAPI* PFN_ATIPDL_ENUM_DISPLAY_DEVICES)(LPCSTR pszDevice, DWORD dwDevNum, PDISPLAY_DEVICEA pDevice,
                                                      DWORD dwFlags);

// NULL restores USER32's function.
void SetATIPDLEnumDisplayDevices(PFN_ATIPDL_ENUM_DISPLAY_DEVICES pfnEnum);
// The installed replacement, else EnumDisplayDevicesA bound from USER32 (NULL when that
// cannot be bound).
PFN_ATIPDL_ENUM_DISPLAY_DEVICES GetATIPDLEnumDisplayDevices();
