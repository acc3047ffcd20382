// A fake processor platform for the CPU tests: CPUID leaves, a time-stamp counter tied
// to a stepping performance counter, a tick count, affinity masks with a log, the
// logical-processor information, NtQuerySystemInformation and the memory status.
//
// Install() puts it into the library's replaceable table; Uninstall() puts the system
// table back. The library's named mutexes are opened under a name private to this test
// process (PrivateMutexName), so that test processes running side by side on one
// wineserver never block or release each other; the names asked for are logged. Pinning a thread or the process to one processor also points the
// hardware-access test mode's MSR tables at that processor.
#pragma once

#include <windows.h>

#include <string.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "VeltraTestMode.h"
#include "core/CpuPlatform.h"

struct FakeAffinityCall
{
    std::string strWhat;  // "thread" or "process"
    DWORD_PTR dwMask;
};

class FakeCpuPlatform
{
public:
    static inline std::map<DWORD, std::array<DWORD, 4>> cpuid;
    static inline LONGLONG qpcFrequency = 10000000;  // 10 MHz
    static inline LONGLONG qpc = 1;
    static inline LONGLONG qpcStep = 1000;        // added after every counter read (0.1 ms)
    static inline bool qpfFails = false;
    static inline DWORD qpfCalls = 0;
    // Runs on every performance counter read: lets a test's "hardware" act while the
    // library waits.
    static inline std::function<void()> onCounterRead;
    static inline ULONGLONG tscPerQpcTick = 360;  // 3.6 GHz at 10 MHz
    static inline ULONGLONG tscBase = 0;
    static inline LONGLONG qpcAtTscBase = 0;
    static inline DWORD tick = 5000;
    static inline std::vector<DWORD> sleeps;
    static inline DWORD cpuCount = 4;

    static inline DWORD_PTR threadMask = 0xF;
    static inline DWORD_PTR processMask = 0xF;
    static inline DWORD_PTR systemMask = 0xF;
    static inline bool getProcessMaskFails = false;
    static inline std::vector<FakeAffinityCall> affinityCalls;

    // Logical-processor information: absent when !glpiAvailable.
    static inline bool glpiAvailable = true;
    static inline std::vector<BYTE> glpi;
    static inline bool glpiSecondQueryFails = false;
    static inline DWORD glpiReportedSize = 0;  // 0: glpi.size()

    // NtQuerySystemInformation: idle times per CPU (100 ns), or a failing status.
    static inline bool ntqsiAvailable = true;
    static inline std::vector<ULONGLONG> idleTimes;
    static inline LONG ntqsiStatus = 0;
    static inline DWORD ntqsiCalls = 0;

    static inline bool memoryFails = false;
    static inline MEMORYSTATUSEX memory = {};
    static inline bool installedAvailable = true;
    static inline ULONGLONG installedKB = 0;

    // Names the library asked CreateMutexA for, in order.
    static inline std::vector<std::string> mutexNames;

    static void Reset()
    {
        cpuid.clear();
        qpcFrequency = 10000000;
        qpc = 1;
        qpcStep = 1000;
        qpfFails = false;
        qpfCalls = 0;
        onCounterRead = nullptr;
        tscPerQpcTick = 360;
        tscBase = 0;
        qpcAtTscBase = 0;
        tick = 5000;
        sleeps.clear();
        cpuCount = 4;
        threadMask = processMask = systemMask = 0xF;
        getProcessMaskFails = false;
        affinityCalls.clear();
        glpiAvailable = true;
        glpi.clear();
        glpiSecondQueryFails = false;
        glpiReportedSize = 0;
        ntqsiAvailable = true;
        idleTimes.clear();
        ntqsiStatus = 0;
        ntqsiCalls = 0;
        memoryFails = false;
        memory = MEMORYSTATUSEX();
        installedAvailable = true;
        installedKB = 0;
        mutexNames.clear();
    }

    static void Install()
    {
        CPU_PLATFORM table = {};
        table.pfnCpuid = Cpuid;
        table.pfnReadTimestampCounter = ReadTsc;
        table.pfnQueryPerformanceFrequency = Qpf;
        table.pfnQueryPerformanceCounter = Qpc;
        table.pfnGetTickCount = Tick;
        table.pfnSleep = SleepFake;
        table.pfnGetSystemInfo = SystemInfo;
        table.pfnGetLoadedModuleProc = ModuleProc;
        table.pfnGetCurrentProcess = CurrentProcess;
        table.pfnGetCurrentThread = CurrentThread;
        table.pfnGetProcessAffinityMask = GetProcessMask;
        table.pfnSetProcessAffinityMask = SetProcessMask;
        table.pfnSetThreadAffinityMask = SetThreadMask;
        table.pfnGlobalMemoryStatusEx = MemoryStatus;
        table.pfnCreateMutexA = CreateMutexFake;
        SetCpuPlatform(table);
    }

    static void Uninstall() { ResetCpuPlatform(); }

    // The time-stamp counter runs at ratio ticks per performance counter tick from now on.
    static void SetTscRatio(ULONGLONG ratio)
    {
        tscBase = ReadTsc();
        qpcAtTscBase = qpc;
        tscPerQpcTick = ratio;
    }
    static ULONGLONG CurrentTsc() { return ReadTsc(); }
    // Advances the performance counter by that many milliseconds.
    static void AdvanceMs(DWORD ms) { qpc += (LONGLONG)ms * qpcFrequency / 1000; }

    // CPUID helpers.
    static void SetLeaf(DWORD dwLeaf, DWORD a, DWORD b, DWORD c, DWORD d)
    {
        cpuid[dwLeaf] = {a, b, c, d};
    }
    static void SetVendor(const char* lpVendor, DWORD dwMaxLeaf = 0x16)
    {
        DWORD r[3] = {0, 0, 0};
        memcpy(r, lpVendor, strlen(lpVendor) < 12 ? strlen(lpVendor) : 12);
        // EBX, EDX, ECX carry characters 0-3, 4-7 and 8-11.
        SetLeaf(0, dwMaxLeaf, r[0], r[2], r[1]);
    }
    static void SetBrand(const char* lpBrand)
    {
        char text[48] = {};
        strncpy(text, lpBrand, 47);
        SetLeaf(0x80000000, 0x80000008, 0, 0, 0);
        for (DWORD i = 0; i < 3; i++)
        {
            DWORD r[4];
            memcpy(r, text + i * 16, 16);
            SetLeaf(0x80000002 + i, r[0], r[1], r[2], r[3]);
        }
    }
    // The processor identity: vendor and leaf 1 EAX.
    static void SetProcessor(const char* lpVendor, DWORD dwSignature)
    {
        SetVendor(lpVendor);
        SetLeaf(1, dwSignature, 0, 0, 0);
    }

    // Logical-processor information records.
    static void AddGroupRecord(DWORD dwKind, const std::vector<DWORD>& masks,
                               DWORD dwSizeOverride = 0xFFFFFFFF,
                               WORD wGroupCountOverride = 0xFFFF)
    {
        DWORD dwSize = 32 + 12 * (DWORD)masks.size();
        std::vector<BYTE> rec(dwSize, 0);
        DWORD dwRecordSize = dwSizeOverride != 0xFFFFFFFF ? dwSizeOverride : dwSize;
        memcpy(&rec[0], &dwKind, 4);
        memcpy(&rec[4], &dwRecordSize, 4);
        WORD wCount = wGroupCountOverride != 0xFFFF ? wGroupCountOverride : (WORD)masks.size();
        memcpy(&rec[30], &wCount, 2);
        for (size_t i = 0; i < masks.size(); i++)
            memcpy(&rec[32 + 12 * i], &masks[i], 4);
        glpi.insert(glpi.end(), rec.begin(), rec.end());
    }
    static void AddOtherRecord(DWORD dwKind, DWORD dwSize)
    {
        std::vector<BYTE> rec(dwSize, 0xCC);
        memcpy(&rec[0], &dwKind, 4);
        memcpy(&rec[4], &dwSize, 4);
        glpi.insert(glpi.end(), rec.begin(), rec.end());
    }

    // The name under which this process opens the library's mutex lpName.
    static std::string PrivateMutexName(const char* lpName)
    {
        std::string name = lpName;
        for (char& c : name)
            if (c == '\\')
                c = '_';
        return "Local\\gpuhal_test_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    }
    // Opens the private mutex for lpName and takes it; NULL when it could not be taken
    // at once.
    static HANDLE TakePrivateMutex(const char* lpName)
    {
        HANDLE h = CreateMutexA(NULL, FALSE, PrivateMutexName(lpName).c_str());
        if (h && WaitForSingleObject(h, 0) != WAIT_OBJECT_0)
        {
            CloseHandle(h);
            h = NULL;
        }
        return h;
    }

    static int CountAffinityCalls(const char* lpWhat)
    {
        int n = 0;
        for (const FakeAffinityCall& c : affinityCalls)
            if (c.strWhat == lpWhat)
                n++;
        return n;
    }

private:
    static void Cpuid(DWORD dwLeaf, DWORD* pRegs)
    {
        auto it = cpuid.find(dwLeaf);
        for (int i = 0; i < 4; i++)
            pRegs[i] = it != cpuid.end() ? it->second[i] : 0;
    }
    static ULONGLONG ReadTsc()
    {
        return tscBase + (ULONGLONG)(qpc - qpcAtTscBase) * tscPerQpcTick;
    }
    static BOOL WINAPI Qpf(LARGE_INTEGER* p)
    {
        qpfCalls++;
        if (qpfFails)
            return FALSE;
        p->QuadPart = qpcFrequency;
        return TRUE;
    }
    static BOOL WINAPI Qpc(LARGE_INTEGER* p)
    {
        // The value read, then the counter runs on: a time-stamp reading taken right
        // after belongs to the same moment.
        p->QuadPart = qpc;
        qpc += qpcStep;
        if (onCounterRead)
            onCounterRead();
        return TRUE;
    }
    static DWORD WINAPI Tick() { return tick; }
    static void WINAPI SleepFake(DWORD dw) { sleeps.push_back(dw); }
    static void WINAPI SystemInfo(LPSYSTEM_INFO p)
    {
        memset(p, 0, sizeof(*p));
        p->dwNumberOfProcessors = cpuCount;
    }
    static HANDLE WINAPI CreateMutexFake(LPSECURITY_ATTRIBUTES pAttributes, BOOL bInitialOwner,
                                         LPCSTR lpName)
    {
        if (!lpName)
            return CreateMutexA(pAttributes, bInitialOwner, NULL);
        mutexNames.push_back(lpName);
        return CreateMutexA(pAttributes, bInitialOwner, PrivateMutexName(lpName).c_str());
    }
    static HANDLE WINAPI CurrentProcess() { return (HANDLE)(LONG_PTR)-1; }
    static HANDLE WINAPI CurrentThread() { return (HANDLE)(LONG_PTR)-2; }

    static void FollowMask(DWORD_PTR dwMask)
    {
        // A single processor: the MSR calls go there; otherwise to processor 0.
        DWORD dwCpu = 0;
        if (dwMask && !(dwMask & (dwMask - 1)))
            while (!(dwMask & ((DWORD_PTR)1 << dwCpu)))
                dwCpu++;
        CVeltraTestMode::SetCurrentCpu(dwCpu);
    }
    static BOOL WINAPI GetProcessMask(HANDLE, PDWORD_PTR pProcess, PDWORD_PTR pSystem)
    {
        if (getProcessMaskFails)
            return FALSE;
        *pProcess = processMask;
        *pSystem = systemMask;
        return TRUE;
    }
    static BOOL WINAPI SetProcessMask(HANDLE, DWORD_PTR dwMask)
    {
        affinityCalls.push_back({"process", dwMask});
        processMask = dwMask;
        FollowMask(dwMask);
        return TRUE;
    }
    static DWORD_PTR WINAPI SetThreadMask(HANDLE, DWORD_PTR dwMask)
    {
        affinityCalls.push_back({"thread", dwMask});
        DWORD_PTR dwOld = threadMask;
        threadMask = dwMask;
        FollowMask(dwMask);
        return dwOld;
    }

    static BOOL WINAPI Glpi(int /*nRelationship*/, void* pBuffer, DWORD* pdwLength)
    {
        DWORD dwSize = glpiReportedSize ? glpiReportedSize : (DWORD)glpi.size();
        if (!pBuffer || *pdwLength < dwSize)
        {
            *pdwLength = dwSize;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        if (glpiSecondQueryFails)
            return FALSE;
        if (!glpi.empty())
            memcpy(pBuffer, glpi.data(), glpi.size() < *pdwLength ? glpi.size() : *pdwLength);
        *pdwLength = (DWORD)glpi.size();
        return TRUE;
    }
    static LONG WINAPI Ntqsi(ULONG ulClass, PVOID pBuffer, ULONG ulLength, PULONG pulReturned)
    {
        ntqsiCalls++;
        if (ulClass != 42 || ntqsiStatus < 0)
            return ntqsiStatus < 0 ? ntqsiStatus : (LONG)0xC0000003;
        ULONG ulNeeded = (ULONG)idleTimes.size() * 48;
        if (ulLength < ulNeeded)
            return (LONG)0xC0000004;
        memset(pBuffer, 0, ulNeeded);
        for (size_t i = 0; i < idleTimes.size(); i++)
            memcpy((BYTE*)pBuffer + i * 48, &idleTimes[i], 8);
        if (pulReturned)
            *pulReturned = ulNeeded;
        return 0;
    }
    static BOOL WINAPI MemoryStatus(LPMEMORYSTATUSEX p)
    {
        if (memoryFails)
            return FALSE;
        DWORD dwLength = p->dwLength;
        *p = memory;
        p->dwLength = dwLength;
        return TRUE;
    }
    static BOOL WINAPI Installed(PULONGLONG p)
    {
        *p = installedKB;
        return TRUE;
    }
    static FARPROC ModuleProc(const char* lpModule, const char* lpProc)
    {
        std::string proc = lpProc;
        if (proc == "GetLogicalProcessorInformationEx")
            return glpiAvailable ? (FARPROC)(void*)Glpi : NULL;
        if (proc == "NtQuerySystemInformation")
            return ntqsiAvailable ? (FARPROC)(void*)Ntqsi : NULL;
        if (proc == "GetPhysicallyInstalledSystemMemory")
            return installedAvailable ? (FARPROC)(void*)Installed : NULL;
        return GetSystemCpuPlatform().pfnGetLoadedModuleProc(lpModule, lpProc);
    }
};
