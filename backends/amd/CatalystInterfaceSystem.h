// The Windows functions CCatalystInterface reaches the display driver with when no escape
// library is present (a GDI device context and ExtEscape), resets the display driver with
// (ChangeDisplaySettingsExA) and waits with. Each is bound from its system library on
// first use unless a replacement was installed (tests install replacements to stand in
// for the display driver).
#pragma once

#include <windows.h>

typedef HDC(WINAPI* PFN_CATALYST_CREATE_DC)(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszOutput,
                                            const DEVMODEA* pInitData);
typedef int(WINAPI* PFN_CATALYST_EXT_ESCAPE)(HDC hdc, int nEscape, int cbInput, LPCSTR pInput, int cbOutput,
                                             LPSTR pOutput);
typedef BOOL(WINAPI* PFN_CATALYST_DELETE_DC)(HDC hdc);
typedef LONG(WINAPI* PFN_CATALYST_CHANGE_DISPLAY_SETTINGS_EX)(LPCSTR pszDeviceName, DEVMODEA* pDevMode, HWND hwnd,
                                                              DWORD dwFlags, LPVOID pParam);
typedef void(WINAPI* PFN_CATALYST_SLEEP)(DWORD dwMilliseconds);

typedef struct CATALYST_SYSTEM_FUNCTIONS
{
    PFN_CATALYST_CREATE_DC pfnCreateDC;
    PFN_CATALYST_EXT_ESCAPE pfnExtEscape;
    PFN_CATALYST_DELETE_DC pfnDeleteDC;
    PFN_CATALYST_CHANGE_DISPLAY_SETTINGS_EX pfnChangeDisplaySettingsEx;
    PFN_CATALYST_SLEEP pfnSleep;
} CATALYST_SYSTEM_FUNCTIONS;

// Installs replacements; a NULL table, or a NULL member, restores the system's function.
void SetCatalystSystemFunctions(const CATALYST_SYSTEM_FUNCTIONS* pFunctions);
// The functions in use: each the installed replacement, else the system's (NULL when it
// cannot be bound).
CATALYST_SYSTEM_FUNCTIONS GetCatalystSystemFunctions();
