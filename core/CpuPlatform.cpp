// The system table of the processor services, and the one seam that executes CPUID and
// RDTSC for both compilers.
#include "core/CpuPlatform.h"

#ifdef _MSC_VER
#include <intrin.h>
#endif

namespace
{
// Subleaf 0 is passed explicitly because some leaves, leaf 4 for instance, choose their answer by
// ECX, which would otherwise hold whatever was left in it.
void SystemCpuid(DWORD dwLeaf, DWORD* pRegs)
{
#ifdef _MSC_VER
    int regs[4] = {0, 0, 0, 0};
    __cpuidex(regs, (int)dwLeaf, 0);
    for (int i = 0; i < 4; i++)
        pRegs[i] = (DWORD)regs[i];
#else
    DWORD a = 0, b = 0, c = 0, d = 0;
    __asm__ __volatile__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(dwLeaf), "c"(0));
    pRegs[0] = a;
    pRegs[1] = b;
    pRegs[2] = c;
    pRegs[3] = d;
#endif
}

ULONGLONG SystemReadTimestampCounter()
{
#ifdef _MSC_VER
    return __rdtsc();
#else
    return __builtin_ia32_rdtsc();
#endif
}

// GetModuleHandleA takes no reference on the module, so the address is good only as long as
// something else keeps the module loaded.
FARPROC SystemGetLoadedModuleProc(const char* lpModuleName, const char* lpProcName)
{
    HMODULE hModule = GetModuleHandleA(lpModuleName);
    return hModule ? GetProcAddress(hModule, lpProcName) : NULL;
}

// The entries are matched to CPU_PLATFORM by position, so they must stand in the order of its
// fields.
const CPU_PLATFORM g_systemCpuPlatform = {
    SystemCpuid,
    SystemReadTimestampCounter,
    QueryPerformanceFrequency,
    QueryPerformanceCounter,
    GetTickCount,
    Sleep,
    GetSystemInfo,
    SystemGetLoadedModuleProc,
    GetCurrentProcess,
    GetCurrentThread,
    GetProcessAffinityMask,
    SetProcessAffinityMask,
    SetThreadAffinityMask,
    GlobalMemoryStatusEx,
    CreateMutexA,
};

// Initialised from the table above, which therefore has to stay before it in this file.
CPU_PLATFORM g_cpuPlatform = g_systemCpuPlatform;

template <typename T>
void FillFrom(T& entry, T fallback)
{
    if (!entry)
        entry = fallback;
}
}  // namespace

const CPU_PLATFORM& CpuPlatform()
{
    return g_cpuPlatform;
}

const CPU_PLATFORM& GetSystemCpuPlatform()
{
    return g_systemCpuPlatform;
}

// Completes a copy before installing it, so the caller's table is left as it was. A field added to
// CPU_PLATFORM needs its own FillFrom line here, or a NULL in it would be installed.
void SetCpuPlatform(const CPU_PLATFORM& table)
{
    CPU_PLATFORM t = table;
    const CPU_PLATFORM& s = g_systemCpuPlatform;
    FillFrom(t.pfnCpuid, s.pfnCpuid);
    FillFrom(t.pfnReadTimestampCounter, s.pfnReadTimestampCounter);
    FillFrom(t.pfnQueryPerformanceFrequency, s.pfnQueryPerformanceFrequency);
    FillFrom(t.pfnQueryPerformanceCounter, s.pfnQueryPerformanceCounter);
    FillFrom(t.pfnGetTickCount, s.pfnGetTickCount);
    FillFrom(t.pfnSleep, s.pfnSleep);
    FillFrom(t.pfnGetSystemInfo, s.pfnGetSystemInfo);
    FillFrom(t.pfnGetLoadedModuleProc, s.pfnGetLoadedModuleProc);
    FillFrom(t.pfnGetCurrentProcess, s.pfnGetCurrentProcess);
    FillFrom(t.pfnGetCurrentThread, s.pfnGetCurrentThread);
    FillFrom(t.pfnGetProcessAffinityMask, s.pfnGetProcessAffinityMask);
    FillFrom(t.pfnSetProcessAffinityMask, s.pfnSetProcessAffinityMask);
    FillFrom(t.pfnSetThreadAffinityMask, s.pfnSetThreadAffinityMask);
    FillFrom(t.pfnGlobalMemoryStatusEx, s.pfnGlobalMemoryStatusEx);
    FillFrom(t.pfnCreateMutexA, s.pfnCreateMutexA);
    // CpuPlatform() returns a reference to this very object, so a reference taken earlier sees the
    // new entries too.
    g_cpuPlatform = t;
}

void ResetCpuPlatform()
{
    g_cpuPlatform = g_systemCpuPlatform;
}
