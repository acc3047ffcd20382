// Small helpers of the processor code: CPUID through the replaceable platform table,
// and model-specific register reads and writes through the hardware-access library.
#pragma once

#include <windows.h>

#include "VeltraDriver.h"
#include "core/CpuPlatform.h"

// CPUID: regs receives EAX, EBX, ECX, EDX.
inline void ExecuteCpuid(DWORD dwLeaf, DWORD regs[4])
{
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    CpuPlatform().pfnCpuid(dwLeaf, regs);
}

// Reads an MSR on the processor the calling thread runs on; 0 = the read failed (the
// outputs are then left untouched).
inline int ReadCpuMsr(DWORD dwIndex, DWORD* pdwHigh, DWORD* pdwLow)
{
    MSR_INFO info = {dwIndex, 0, 0};
    if (!g_driver.ReadMSR(&info))
        return 0;
    if (pdwHigh)
        *pdwHigh = info.dwHigh;
    if (pdwLow)
        *pdwLow = info.dwLow;
    return 1;
}

inline int WriteCpuMsr(DWORD dwIndex, DWORD dwHigh, DWORD dwLow)
{
    MSR_INFO info = {dwIndex, dwHigh, dwLow};
    return g_driver.WriteMSR(&info) ? 1 : 0;
}

// Whether the hardware-access driver is open (MSR and PCI access possible).
inline bool IsCpuDriverOpen()
{
    return g_driver.GetHandle() != INVALID_HANDLE_VALUE;
}

// Intel overclocking mailbox command that answers the bus clock in kHz (parameter 0).
const DWORD OC_MAILBOX_GET_BUS_CLOCK = 5;

// Whether a mailbox bus clock answer (kHz) lies between half and twice the bus clock
// that CPUID reports, both ends included.
inline bool IsPlausibleMailboxBusClock(DWORD dwAnswer, DWORD dwBusClock)
{
    return dwAnswer >= dwBusClock / 2 && dwAnswer <= dwBusClock * 2;
}
