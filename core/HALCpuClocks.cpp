// CHAL: the time-stamp counter calibration, the CPU clocks, the polling pass, the busy
// waits and the Intel overclocking mailbox.
#include "HAL.h"

#include <float.h>

#include "AffinityGuards.h"
#include "core/CpuModelTables.h"
#include "core/CpuRegisters.h"

namespace
{
const DWORD MSR_OC_MAILBOX = 0x150;
const DWORD MSR_PERF_STATUS = 0x198;
const DWORD MSR_PLATFORM_INFO = 0xCE;
const DWORD MSR_AMD_HW_PSTATE_STATUS = 0xC0010293;

// With a 10 microsecond pause between reads, 100 tries bound the busy wait to roughly one
// millisecond plus the reads themselves.
const DWORD OC_MAILBOX_RETRIES = 100;

// A calibration measures over at least this long, whatever its caller asks for.
const float TSC_MINIMUM_MEASUREMENT_MS = 1.0f;

bool IsIntelPlatformInfoArchitecture(DWORD dwArchitecture)
{
    return IsCpuArchitectureInRange(dwArchitecture, 0x80860004, 0x80860012) ||
           IsCpuArchitectureInRange(dwArchitecture, 0x80860014, 0x80860018);
}

// Ratio bits 8-12 with bit 14 as the half step (the older ratio encoding).
float HalfStepRatio(DWORD dwValue)
{
    // For example 0x4A00 holds 10 in bits 8 to 12 and has bit 14 set, which gives 10.5.
    float fRatio = (float)((dwValue >> 8) & 0x1F);
    if (dwValue & (1 << 14))
        fRatio += 0.5f;
    return fRatio;
}

LONGLONG PerformanceCounter()
{
    LARGE_INTEGER counter;
    counter.QuadPart = 0;
    CpuPlatform().pfnQueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// The divisor is the number of units in a second: 1000 for milliseconds, 1000000 for microseconds.
// At 10 MHz, 10 ms becomes 100000 ticks. The loop keeps the processor busy throughout, and it
// returns at once when no frequency is available.
void SpinPerformanceCounter(DWORD dwCount, ULONGLONG qwDivisor)
{
    LARGE_INTEGER frequency;
    if (!CpuPlatform().pfnQueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
        return;
    ULONGLONG qwTicks = (ULONGLONG)dwCount * (ULONGLONG)frequency.QuadPart / qwDivisor;
    LONGLONG start = PerformanceCounter();
    while ((ULONGLONG)(PerformanceCounter() - start) < qwTicks)
    {
    }
}
}  // namespace

// Returns time-stamp ticks per millisecond, which is the clock in kHz. The minimum is not a
// waiting time: a call that comes too early keeps the baseline and returns the previous result, so
// the interval goes on growing until a later call accepts it.
ULONGLONG CHAL::CalcTimestampClock(DWORD dwMinimumMs)
{
    // Both ends of a measurement must come from the same processor's counter, so calibration stays
    // on CPU 0.
    CThreadAffinityGuard guard(m_dwCpuCount, 0);

    // One calibration step; false when the performance counter cannot be used.
    auto sample = [this](DWORD dwMinimum) -> bool {
        const CPU_PLATFORM& platform = CpuPlatform();
        LARGE_INTEGER frequency;
        if (!platform.pfnQueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
            return false;

        // The two counters are read back to back because their differences must describe the same
        // interval.
        ULONGLONG qwTsc = platform.pfnReadTimestampCounter();
        ULONGLONG qwCounter = (ULONGLONG)PerformanceCounter();

        if (!m_qwLastPerformanceCounter)
        {
            m_qwLastTimestampCounter = qwTsc;
            m_qwLastPerformanceCounter = qwCounter;
            return true;
        }

        float fElapsedMs =
            (float)(qwCounter - m_qwLastPerformanceCounter) * 1000.0f / (float)frequency.QuadPart;
        float fMinimum = (float)dwMinimum;
        // The floor also keeps the elapsed time above zero for the division below when the caller
        // passes 0.
        if (fMinimum < TSC_MINIMUM_MEASUREMENT_MS)
            fMinimum = TSC_MINIMUM_MEASUREMENT_MS;
        if (fElapsedMs >= fMinimum)
        {
            // For example 36000000 ticks over 10 ms give 3600000 kHz. The baseline moves only
            // together with an accepted result.
            m_qwTimestampClock =
                (ULONGLONG)((double)(qwTsc - m_qwLastTimestampCounter) / (double)fElapsedMs);
            m_qwLastTimestampCounter = qwTsc;
            m_qwLastPerformanceCounter = qwCounter;
        }
        return true;
    };

    if (!sample(dwMinimumMs))
        return m_qwTimestampClock;
    // Nothing measured yet: measure once more over a short wait.
    if (!m_qwTimestampClock)
    {
        // The delay is well above the 1 ms floor, so the second sample can be accepted against the
        // baseline just stored.
        Delay1ms(10);
        sample(0);
    }
    return m_qwTimestampClock;
}

DWORD CHAL::GetNearestCrystalClock(DWORD dwKHz)
{
    static const DWORD candidates[] = {24000, 25000, 19200};
    DWORD dwNearest = 0;
    DWORD dwNearestDistance = 0xFFFFFFFF;
    for (DWORD dwCandidate : candidates)
    {
        DWORD dwDistance = dwKHz > dwCandidate ? dwKHz - dwCandidate : dwCandidate - dwKHz;
        // The strict comparison lets the earlier candidate win a tie: 24500 is 500 away from both
        // 24000 and 25000 and yields 24000. A value such as 22000 is 2000 away from its nearest
        // candidate and yields 0.
        if (dwDistance < dwNearestDistance)
        {
            dwNearest = dwCandidate;
            dwNearestDistance = dwDistance;
        }
    }
    return dwNearestDistance < 1000 ? dwNearest : 0;
}

void CHAL::Delay1ms(DWORD dwCount)
{
    SpinPerformanceCounter(dwCount, 1000);
}

void CHAL::Delay1us(DWORD dwCount)
{
    SpinPerformanceCounter(dwCount, 1000000);
}

// Returns 1 only when the busy bit and the status byte are both clear; on failure the caller's
// answer is left untouched. A NULL pointer just waits for the mailbox to be free.
int CHAL::WaitForResponseFromOCMailbox(DWORD* pdwAnswer)
{
    for (DWORD i = 0; i < OC_MAILBOX_RETRIES; i++)
    {
        DWORD dwHigh, dwLow;
        if (!ReadCpuMsr(MSR_OC_MAILBOX, &dwHigh, &dwLow))
            return 0;
        // Bit 63: busy; bits 32-39: status of the last command.
        if (!(dwHigh & 0x80000000) && !(dwHigh & 0xFF))
        {
            if (pdwAnswer)
                *pdwAnswer = dwLow;
            return 1;
        }
        if (i + 1 < OC_MAILBOX_RETRIES)
            Delay1us(10);
    }
    return 0;
}

int CHAL::WriteCommandToOCMailbox(DWORD dwCommand, DWORD dwParameter, DWORD* pdwAnswer)
{
    if (!WaitForResponseFromOCMailbox(NULL))
        return 0;
    // The command goes into the high half with its top bit set, which is the busy bit polled
    // above, and the parameter into the low half. The wait before it keeps a command still in
    // progress from being overwritten.
    if (!WriteCpuMsr(MSR_OC_MAILBOX, dwCommand | 0x80000000, dwParameter))
        return 0;
    return WaitForResponseFromOCMailbox(pdwAnswer);
}

// Returns MHz, or FLT_MAX when unknown. It reads MSRs of the current processor, so
// GetIntelCpuClock pins the thread before calling it.
float CHAL::GetIntelBusClock()
{
    if (!m_qwTimestampClock)
        return FLT_MAX;

    if (m_dwOCMailboxBusClock)
    {
        DWORD dwAnswer = 0;
        if (WriteCommandToOCMailbox(OC_MAILBOX_GET_BUS_CLOCK, 0, &dwAnswer) &&
            IsPlausibleMailboxBusClock(dwAnswer, m_dwBusClock))
            m_dwOCMailboxBusClock = dwAnswer;
        // A failed or implausible answer keeps the last good value. Adding 500 rounds to whole
        // MHz, so 99980 kHz becomes 100.
        return (float)((m_dwOCMailboxBusClock + 500) / 1000);
    }

    float fRatio = FLT_MAX;
    DWORD dwHigh, dwLow;
    if (IsCpuArchitectureInRange(m_dwCpuArchitecture, 0x80860001, 0x80860003))
    {
        // The ratio is taken from the high half here, while GetIntelClockMul decodes the low half
        // of the same register.
        if (ReadCpuMsr(MSR_PERF_STATUS, &dwHigh, &dwLow))
            fRatio = HalfStepRatio(dwHigh);
    }
    else if (IsIntelPlatformInfoArchitecture(m_dwCpuArchitecture))
    {
        if (ReadCpuMsr(MSR_PLATFORM_INFO, &dwHigh, &dwLow))
            fRatio = (float)((dwLow >> 8) & 0xFF);
    }
    // A zero ratio is treated like a failed read, since it is the divisor below. With 3600000 kHz
    // and a ratio of 36 the result is 100 MHz.
    if (fRatio == FLT_MAX || fRatio == 0.0f)
        return FLT_MAX;
    return (float)m_qwTimestampClock / fRatio / 1000.0f;
}

float CHAL::GetIntelClockMul()
{
    DWORD dwLow;
    if (!ReadCpuMsr(MSR_PERF_STATUS, NULL, &dwLow))
        return FLT_MAX;

    DWORD dwCode = m_dwCpuArchitecture;
    if (dwCode == 0x80860004)
        return (float)(dwLow & 0xFF);
    // The codes 0x8086000B and 0x80860013 fall in the gaps and use the half-step decoding at the
    // end, as do the codes below 0x80860004.
    if (IsCpuArchitectureInRange(dwCode, 0x80860005, 0x8086000A) ||
        IsCpuArchitectureInRange(dwCode, 0x8086000C, 0x80860012) ||
        IsCpuArchitectureInRange(dwCode, 0x80860014, 0x80860018))
        return (float)((dwLow >> 8) & 0xFF);
    return HalfStepRatio(dwLow);
}

float CHAL::GetIntelCpuClock(DWORD dwCpu)
{
    // Only the processors the system has; the pin would otherwise land on another one.
    if (!IsIntelCpu() || dwCpu >= m_dwCpuCount)
        return FLT_MAX;
    // The guard has to cover both reads, so that bus clock and multiplier belong to the same CPU;
    // 100 MHz times 42 gives 4200 MHz.
    CThreadAffinityGuard guard(m_dwCpuCount, dwCpu);
    float fBusClock = GetIntelBusClock();
    if (fBusClock == FLT_MAX)
        return FLT_MAX;
    float fMul = GetIntelClockMul();
    if (fMul == FLT_MAX)
        return FLT_MAX;
    return fBusClock * fMul;
}

float CHAL::GetAMDCpuClock(DWORD dwCpu)
{
    if (!IsAMDCpu() || !IsAMDZenArchitecture() || dwCpu >= m_dwCpuCount)
        return FLT_MAX;
    CThreadAffinityGuard guard(m_dwCpuCount, dwCpu);

    DWORD dwLow;
    if (!ReadCpuMsr(MSR_AMD_HW_PSTATE_STATUS, NULL, &dwLow))
        return FLT_MAX;
    // This layout has a 12-bit field in steps of 5 MHz and no divisor: 900 gives 4500 MHz.
    if (IsAMDZen5Architecture())
        return (float)((dwLow & 0xFFF) * 5);
    DWORD dwFid = dwLow & 0xFF;
    DWORD dwDid = (dwLow >> 8) & 0x3F;
    if (!dwDid)
        return FLT_MAX;
    // A multiplier of 144 and a divisor of 8 give 28800 / 8 = 3600 MHz.
    return (float)(dwFid * 200) / (float)dwDid;
}

float CHAL::GetCpuClock(DWORD dwCpu)
{
    if (IsIntelCpu())
        return GetIntelCpuClock(dwCpu);
    if (IsAMDCpu())
        return GetAMDCpuClock(dwCpu);
    return FLT_MAX;
}

float CHAL::CalcCpuClock(DWORD dwCpu)
{
    float fClock = GetCpuClock(dwCpu);
    // A failed reading is stored as FLT_MAX too, so GetCpuClockAsync does not keep returning an
    // outdated clock.
    if (dwCpu < m_dwCpuCount)
        m_fCpuClockAsync[dwCpu] = fClock;
    return fClock;
}

// The mask holds one int per CPU and must have at least GetCpuCount entries. CPUs with a zero
// entry keep their cached clock, and a NULL mask only refreshes the calibration.
void CHAL::CalcCpuClocks(int* pCpuMask)
{
    if (m_dwCpuClockPollingDelay)
        CpuPlatform().pfnSleep(m_dwCpuClockPollingDelay);

    // The Global prefix makes the name visible across sessions, so other processes that poll
    // hardware under the same mutex are held off during the clock reads. If it cannot be created,
    // the pass runs without it.
    HANDLE hMutex = CpuPlatform().pfnCreateMutexA(NULL, FALSE, "Global\\Access_hw_poll");

    CalcTimestampClock(1000);

    if (hMutex)
        WaitForSingleObject(hMutex, INFINITE);

    if (pCpuMask)
    {
        DWORD dwCount = GetCpuCount();
        for (DWORD i = 0; i < dwCount; i++)
            if (pCpuMask[i])
                CalcCpuClock(i);
    }

    if (hMutex)
    {
        ReleaseMutex(hMutex);
        CloseHandle(hMutex);
    }
}

float CHAL::GetCpuClockAsync(DWORD dwCpu)
{
    return dwCpu < m_dwCpuCount ? m_fCpuClockAsync[dwCpu] : FLT_MAX;
}

int CHAL::GetAsyncClockCalc()
{
    return m_bAsyncClockCalc ? 1 : 0;
}

int CHAL::IsIntelCpuClockReportingSupported(DWORD dwCpu)
{
    // Support is found by a real reading, so each query pins the thread and accesses the hardware.
    return IsIntelCpu() && GetIntelCpuClock(dwCpu) != FLT_MAX ? 1 : 0;
}

int CHAL::IsAMDCpuClockReportingSupported(DWORD dwCpu)
{
    return IsAMDCpu() && GetAMDCpuClock(dwCpu) != FLT_MAX ? 1 : 0;
}

int CHAL::IsCpuClockReportingSupported(DWORD dwCpu)
{
    // The MSR reads behind the clocks go through the CPU driver, so without it the answer is 0
    // before a reading is tried.
    if (!IsCpuDriverOpen())
        return 0;
    if (IsIntelCpu())
        return IsIntelCpuClockReportingSupported(dwCpu);
    if (IsAMDCpu())
        return IsAMDCpuClockReportingSupported(dwCpu);
    return 0;
}
