// The system services the processor code stands on, gathered in one replaceable table:
// CPUID, the time-stamp counter, the performance counter, the tick count, sleeping, the
// system information, affinity control, the memory status, the named mutexes and the
// lookup of functions in already loaded modules. Production code always runs on the
// system table; tests install a table of their own (SetCpuPlatform) and put the system
// one back (ResetCpuPlatform) when they are done.
#pragma once

#include <windows.h>

typedef struct CPU_PLATFORM
{
    // Executes CPUID for dwLeaf (subleaf 0): pRegs receives EAX, EBX, ECX, EDX.
    void (*pfnCpuid)(DWORD dwLeaf, DWORD* pRegs);
    // The time-stamp counter of the processor the calling thread runs on.
    ULONGLONG (*pfnReadTimestampCounter)();
    BOOL(WINAPI* pfnQueryPerformanceFrequency)(LARGE_INTEGER* pFrequency);
    BOOL(WINAPI* pfnQueryPerformanceCounter)(LARGE_INTEGER* pCounter);
    DWORD(WINAPI* pfnGetTickCount)();
    void(WINAPI* pfnSleep)(DWORD dwMilliseconds);
    void(WINAPI* pfnGetSystemInfo)(LPSYSTEM_INFO pInfo);
    // The address of lpProcName in the already loaded module lpModuleName; NULL when
    // the module is not loaded or has no such export. Never loads a module.
    FARPROC (*pfnGetLoadedModuleProc)(const char* lpModuleName, const char* lpProcName);
    HANDLE(WINAPI* pfnGetCurrentProcess)();
    HANDLE(WINAPI* pfnGetCurrentThread)();
    BOOL(WINAPI* pfnGetProcessAffinityMask)(HANDLE hProcess, PDWORD_PTR pProcessMask,
                                            PDWORD_PTR pSystemMask);
    BOOL(WINAPI* pfnSetProcessAffinityMask)(HANDLE hProcess, DWORD_PTR dwMask);
    DWORD_PTR(WINAPI* pfnSetThreadAffinityMask)(HANDLE hThread, DWORD_PTR dwMask);
    BOOL(WINAPI* pfnGlobalMemoryStatusEx)(LPMEMORYSTATUSEX pStatus);
    // Opens (or creates) the named cross-process mutexes of the processor code.
    HANDLE(WINAPI* pfnCreateMutexA)(LPSECURITY_ATTRIBUTES pAttributes, BOOL bInitialOwner,
                                    LPCSTR lpName);
} CPU_PLATFORM;

// The table in use.
const CPU_PLATFORM& CpuPlatform();
// The table of the real system.
const CPU_PLATFORM& GetSystemCpuPlatform();
// Installs a copy of table (entries left NULL fall back to the system's).
void SetCpuPlatform(const CPU_PLATFORM& table);
// Back to the system table.
void ResetCpuPlatform();
