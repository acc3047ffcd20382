// CVeltraDriver: the kernel driver of the hardware-access library (g_driver), and the
// model-specific register transfer record MSR_INFO.
//
// There is no kernel driver behind this stand-in. Without the test mode Load fails
// (negative), GetHandle answers INVALID_HANDLE_VALUE and every MSR access fails; no
// real MSR is ever read or written. In the test mode (VeltraTestMode.h) Load answers
// what the test programmed and the MSRs come from the test's per-CPU tables.
#pragma once

#include <windows.h>

#include "StringLite.h"
#include "VeltraApi.h"

// One model-specific register transfer: the register index and its 64-bit value split
// into the high and the low 32 bits. ReadMSR fills dwHigh and dwLow; WriteMSR writes them.
typedef struct MSR_INFO
{
    DWORD dwIndex;
    DWORD dwHigh;
    DWORD dwLow;
} MSR_INFO;

class VELTRA_API CVeltraDriver
{
public:
    CVeltraDriver();
    virtual ~CVeltraDriver();

    // Loads (opens) the driver. hModule names the module whose folder holds the driver
    // file; NULL means the calling program. 0 = loaded, negative = failure. Loading an
    // already loaded driver answers 0 again.
    int Load(HMODULE hModule);
    // Closes the driver; GetHandle answers INVALID_HANDLE_VALUE afterwards.
    void Unload();

    // 0 when a driver of another version is in use (or none is loaded).
    int IsCorrectVersionLoaded();
    // The driver's base name without ".sys" ("Veltra", or "VeltraLegacy" for the legacy
    // variant selected by SetLegacyDriver).
    CStringLite GetName();
    // The open driver handle, INVALID_HANDLE_VALUE when no driver is loaded.
    HANDLE GetHandle();

    // Reads or writes the MSR pInfo->dwIndex on the processor the calling thread runs
    // on (callers pin the thread first). Nonzero = success; a failed read leaves the
    // record untouched.
    int ReadMSR(MSR_INFO* pInfo);
    int WriteMSR(MSR_INFO* pInfo);

    // Selection of the legacy driver variant (also through SetLegacyDriver).
    void SetLegacy(int bLegacy);
    int IsLegacy() const;

private:
    CVeltraDriver(const CVeltraDriver&) = delete;
    CVeltraDriver& operator=(const CVeltraDriver&) = delete;

    int m_bLegacy;
    int m_bLoaded;
    HANDLE m_hDriver;
};

// The one driver object of the process.
extern VELTRA_API CVeltraDriver g_driver;

// 1 selects the legacy driver variant (for systems before Windows 10), 0 the current
// one; takes effect with the next Load.
VELTRA_API void SetLegacyDriver(int bLegacy);
