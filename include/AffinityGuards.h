// CThreadAffinityGuard and CProcessAffinityGuard: scoped guards that pin the calling
// thread or the whole process to one logical processor for the duration of a register
// or CPUID read, so that the reading describes the processor that was asked for.
//
// Both pin only when the system has at least two logical processors, to the processor
// cpu modulo 32 (the single-group view of a 32-bit process), and put the previous mask
// back when they go out of scope.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class GPUHAL_API CThreadAffinityGuard
{
public:
    CThreadAffinityGuard(DWORD dwCpuCount, DWORD dwCpu);
    ~CThreadAffinityGuard();

    CThreadAffinityGuard(const CThreadAffinityGuard&) = delete;
    CThreadAffinityGuard& operator=(const CThreadAffinityGuard&) = delete;

private:
    DWORD m_dwCpuCount;
    DWORD m_dwCpu;
    HANDLE m_hThread;
    DWORD_PTR m_dwPreviousAffinityMask;  // 0 when the thread was not pinned
};

class GPUHAL_API CProcessAffinityGuard
{
public:
    CProcessAffinityGuard(DWORD dwCpuCount, DWORD dwCpu);
    ~CProcessAffinityGuard();

    CProcessAffinityGuard(const CProcessAffinityGuard&) = delete;
    CProcessAffinityGuard& operator=(const CProcessAffinityGuard&) = delete;

private:
    DWORD m_dwCpuCount;
    DWORD m_dwCpu;
    HANDLE m_hProcess;
    DWORD_PTR m_dwProcessAffinityMask;  // 0 when the masks could not be read
    DWORD_PTR m_dwSystemAffinityMask;
};
