// COSVersion: the Windows version as the framework library reports it. The answers
// come from the real system (RtlGetVersion, so no compatibility shim can lower them);
// tests may replace them with an override.
#pragma once

#include <windows.h>

#include "VrexApi.h"

class VREX_API COSVersion
{
public:
    COSVersion();
    virtual ~COSVersion();

    int IsWindows9x();
    int IsWindowsVistaOrLater();
    DWORD GetMajorVersion();
    DWORD GetMinorVersion();
    DWORD GetBuildNumber();
    DWORD GetPlatformId();  // VER_PLATFORM_WIN32_WINDOWS for 9x, VER_PLATFORM_WIN32_NT otherwise

    // Test seam: answer these numbers instead of the real ones until cleared.
    void SetOverride(DWORD dwMajor, DWORD dwMinor, DWORD dwBuild, DWORD dwPlatformId);
    void ClearOverride();

private:
    void Query();

    BOOL m_bQueried;
    BOOL m_bOverride;
    DWORD m_dwMajor;
    DWORD m_dwMinor;
    DWORD m_dwBuild;
    DWORD m_dwPlatformId;
};
