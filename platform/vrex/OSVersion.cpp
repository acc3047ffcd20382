/*
 * Answers version questions from four cached numbers. Each getter calls Query first, which asks
 * Windows once and then returns at once. An override writes into the same four fields and blocks
 * Query, so the getters need no separate path for it.
 */
#include "OSVersion.h"

#include <string.h>

namespace
{
typedef LONG(WINAPI* PFN_RtlGetVersion)(OSVERSIONINFOW*);
typedef BOOL(WINAPI* PFN_GetVersionExA)(OSVERSIONINFOA*);

FARPROC Bind(const char* lpModule, const char* lpName)
{
    // GetModuleHandleA finds only modules already loaded and takes no reference, so there is
    // nothing to free.
    HMODULE h = GetModuleHandleA(lpModule);
    return h ? GetProcAddress(h, lpName) : NULL;
}
}

COSVersion::COSVersion()
    : m_bQueried(FALSE), m_bOverride(FALSE), m_dwMajor(0), m_dwMinor(0), m_dwBuild(0), m_dwPlatformId(0)
{
}

COSVersion::~COSVersion()
{
}

void COSVersion::Query()
{
    if (m_bQueried || m_bOverride)
        return;
    // Set before the attempts, so a query that fails both ways is not repeated on every call.
    m_bQueried = TRUE;

    // RtlGetVersion reports the real version, whatever the compatibility settings of the
    // process; GetVersionExA is the fallback where ntdll lacks it.
    PFN_RtlGetVersion pfnRtl =
        reinterpret_cast<PFN_RtlGetVersion>(reinterpret_cast<void*>(Bind("ntdll.dll", "RtlGetVersion")));
    if (pfnRtl)
    {
        OSVERSIONINFOW vi;
        memset(&vi, 0, sizeof(vi));
        // Both version calls require the structure size to be filled in beforehand.
        vi.dwOSVersionInfoSize = sizeof(vi);
        if (pfnRtl(&vi) == 0)
        {
            m_dwMajor = vi.dwMajorVersion;
            m_dwMinor = vi.dwMinorVersion;
            m_dwBuild = vi.dwBuildNumber;
            m_dwPlatformId = vi.dwPlatformId;
            return;
        }
    }
    PFN_GetVersionExA pfnEx =
        reinterpret_cast<PFN_GetVersionExA>(reinterpret_cast<void*>(Bind("kernel32.dll", "GetVersionExA")));
    if (pfnEx)
    {
        OSVERSIONINFOA vi;
        memset(&vi, 0, sizeof(vi));
        vi.dwOSVersionInfoSize = sizeof(vi);
        if (pfnEx(&vi))
        {
            m_dwMajor = vi.dwMajorVersion;
            m_dwMinor = vi.dwMinorVersion;
            // On Windows 9x the high word of the build number holds the version.
            m_dwBuild = vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? (vi.dwBuildNumber & 0xFFFF) : vi.dwBuildNumber;
            m_dwPlatformId = vi.dwPlatformId;
        }
    }
}

int COSVersion::IsWindows9x()
{
    Query();
    return m_dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

int COSVersion::IsWindowsVistaOrLater()
{
    Query();
    // Vista is version 6.0, so 5.1 answers 0 while 6.1 and 10.0 answer 1. The platform test keeps
    // 9x out whatever its major number.
    return m_dwPlatformId == VER_PLATFORM_WIN32_NT && m_dwMajor >= 6;
}

DWORD COSVersion::GetMajorVersion()
{
    Query();
    return m_dwMajor;
}

DWORD COSVersion::GetMinorVersion()
{
    Query();
    return m_dwMinor;
}

DWORD COSVersion::GetBuildNumber()
{
    Query();
    return m_dwBuild;
}

DWORD COSVersion::GetPlatformId()
{
    Query();
    return m_dwPlatformId;
}

void COSVersion::SetOverride(DWORD dwMajor, DWORD dwMinor, DWORD dwBuild, DWORD dwPlatformId)
{
    m_bOverride = TRUE;
    m_dwMajor = dwMajor;
    m_dwMinor = dwMinor;
    m_dwBuild = dwBuild;
    m_dwPlatformId = dwPlatformId;
}

void COSVersion::ClearOverride()
{
    m_bOverride = FALSE;
    // Needed because the override has overwritten the cached numbers.
    m_bQueried = FALSE;  // the real numbers are asked for again
}
