// CHALImplementationNVAPI: clocks (performance level 3, the 3D level), clock tests, clock
// offsets and performance limits.
#include "HALImplementationNVAPI.h"

#include "NVAPIGpuSelection.h"
#include "NVAPIWrapper.h"

namespace
{
// The 3D performance level the facade's clocks stand for.
const DWORD NVAPI_3D_PERF_LEVEL = 3;

// Which output of GetPerfClocks an operation reads.
enum PERF_CLOCK_FIELD
{
    // The names index the array in ReadPerfClock, so CORE stays at 0 and FIELD_COUNT stays last. A
    // new field goes before FIELD_COUNT and needs its own argument in the GetPerfClocks call.
    CORE,
    MEMORY,
    SHADER,
    CORE_DEFAULT,
    MEMORY_DEFAULT,
    SHADER_DEFAULT,
    CORE_MIN,
    CORE_MAX,
    MEMORY_MIN,
    MEMORY_MAX,
    SHADER_MIN,
    SHADER_MAX,
    FIELD_COUNT
};

// Fetches all twelve outputs and returns one, so each getter built on it costs a full wrapper read
// and nothing is cached. No wrapper or a failed read gives 0, which a caller cannot tell from a
// clock of 0.
DWORD ReadPerfClock(CNVAPIWrapper* pWrapper, DWORD dwGpu, PERF_CLOCK_FIELD field)
{
    if (!pWrapper)
        return 0;
    CNVAPIGpuSelection selection(pWrapper, dwGpu);
    // Starting at 0 means that an output the wrapper leaves alone reads as 0.
    DWORD v[FIELD_COUNT] = {0};
    // Arguments are matched by position: three present clocks, three defaults, then a minimum and
    // maximum pair for core, memory and shader. A wrong order here would still compile, since the
    // pointers have the same type.
    if (!pWrapper->GetPerfClocks(NVAPI_3D_PERF_LEVEL, &v[CORE], &v[MEMORY], &v[SHADER], &v[CORE_DEFAULT],
                                 &v[MEMORY_DEFAULT], &v[SHADER_DEFAULT], &v[CORE_MIN], &v[CORE_MAX], &v[MEMORY_MIN],
                                 &v[MEMORY_MAX], &v[SHADER_MIN], &v[SHADER_MAX]))
        return 0;
    return v[field];
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Absolute clocks

int CHALImplementationNVAPI::IsCoreClockControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsCoreClockControlSupported();
}

int CHALImplementationNVAPI::IsMemoryClockControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsMemoryClockControlSupported();
}

int CHALImplementationNVAPI::IsShaderClockControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // Shader control is asked for per performance level, unlike core and memory control.
    return m_pWrapper->IsShaderClockControlSupported(NVAPI_3D_PERF_LEVEL);
}

// 0.0f stands for no wrapper, so a caller that divides by the ratio must test it first.
float CHALImplementationNVAPI::GetShaderClockRatio()
{
    if (!m_pWrapper)
        return 0.0f;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetShaderClockRatio(NVAPI_3D_PERF_LEVEL);
}

// This is the clock held in the 3D level's record; the running clock comes from
// GetCurrentCoreClock.
DWORD CHALImplementationNVAPI::GetCoreClock()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, CORE);
}

DWORD CHALImplementationNVAPI::GetMemoryClock()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, MEMORY);
}

DWORD CHALImplementationNVAPI::GetShaderClock()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, SHADER);
}

// The default comes from the same performance level as GetCoreClock, so the two can be compared
// directly.
DWORD CHALImplementationNVAPI::GetDefaultCoreClock()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, CORE_DEFAULT);
}

DWORD CHALImplementationNVAPI::GetDefaultMemoryClock()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, MEMORY_DEFAULT);
}

DWORD CHALImplementationNVAPI::GetDefaultShaderClock()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, SHADER_DEFAULT);
}

// A failed read makes the minimum and the maximum 0, so a range of 0 to 0 means that no range is
// known.
DWORD CHALImplementationNVAPI::GetCoreClockMin()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, CORE_MIN);
}

DWORD CHALImplementationNVAPI::GetCoreClockMax()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, CORE_MAX);
}

DWORD CHALImplementationNVAPI::GetMemoryClockMin()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, MEMORY_MIN);
}

DWORD CHALImplementationNVAPI::GetMemoryClockMax()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, MEMORY_MAX);
}

DWORD CHALImplementationNVAPI::GetShaderClockMin()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, SHADER_MIN);
}

DWORD CHALImplementationNVAPI::GetShaderClockMax()
{
    return ReadPerfClock(m_pWrapper, m_dwGpu, SHADER_MAX);
}

// The final 0 applies the clocks, while TestClocks makes the same call with 1. The bounds from the
// Min and Max getters are not applied here; the values go to the wrapper as given.
int CHALImplementationNVAPI::SetClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->SetPerfClocks(NVAPI_3D_PERF_LEVEL, dwCoreClock, dwMemoryClock, dwShaderClock, 0);
}

// Changes nothing and reports failure, in line with IsSetDefaultClocksSupported. A caller can
// still pass the results of the GetDefault getters to SetClocks.
int CHALImplementationNVAPI::SetDefaultClocks()
{
    return 0;
}

int CHALImplementationNVAPI::IsSetDefaultClocksSupported()
{
    return 0;
}

int CHALImplementationNVAPI::SetClockLimits(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/)
{
    return 0;
}

// Neither output is written, so a caller must look at the result before using them.
int CHALImplementationNVAPI::GetClockLimits(DWORD* /*pdwCoreClock*/, DWORD* /*pdwMemoryClock*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsClockTestSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsPerfClocksTestSupported();
}

// Repeats the test request and stops at the first refusal. A count of 0 passes without a driver
// call. The delay also follows the last try: three successful tries with a delay of 100 sleep for
// about 300 ms in all.
int CHALImplementationNVAPI::TestClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, DWORD dwCount,
                                        DWORD dwDelay)
{
    if (!m_pWrapper)
        return 0;
    if (dwCount == 0)
        return 1;
    // One selection covers the whole loop, so this GPU stays selected through the sleeps.
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    for (DWORD dwTry = 0; dwTry < dwCount; dwTry++)
    {
        if (!m_pWrapper->SetPerfClocks(NVAPI_3D_PERF_LEVEL, dwCoreClock, dwMemoryClock, dwShaderClock, 1))
            return 0;
        if (dwDelay)
            Sleep(dwDelay);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Current clocks (one-shot cache)

void CHALImplementationNVAPI::RefreshCurrentClocks()
{
    // The caller must have checked m_pWrapper and selected this GPU, because neither is done here.
    // The markers let an output the wrapper does not write stay recognisably empty.
    DWORD dwCore = EMPTY_READING, dwMemory = EMPTY_READING, dwShader = EMPTY_READING;
    if (!m_pWrapper->GetClocks(&dwCore, &dwMemory, &dwShader, 0))
    {
        // Without live readings: the clocks of the current performance level.
        dwCore = dwMemory = dwShader = EMPTY_READING;
        // The markers were set again just before, since the failed call may have written some
        // outputs. This result is not tested: a clock left unwritten keeps its marker, and
        // TakeCurrentClock turns that into 0.
        m_pWrapper->GetPerfClocks(0xFFFFFFFF, &dwCore, &dwMemory, &dwShader, NULL, NULL, NULL, NULL, NULL, NULL,
                                  NULL, NULL, NULL);
    }
    // The three entries are replaced together, so a value not yet taken from the last refresh
    // gives way to the newer one.
    m_dwCurrentCoreClock = dwCore;
    m_dwCurrentMemoryClock = dwMemory;
    m_dwCurrentShaderClock = dwShader;
}

// dwEntry must be one of the three members that RefreshCurrentClocks fills. Asking for core,
// memory and shader in turn costs one refresh, at the first call; asking for core again finds its
// entry empty and refreshes all three. An entry still empty after that gives 0.
DWORD CHALImplementationNVAPI::TakeCurrentClock(DWORD& dwEntry)
{
    if (dwEntry == EMPTY_READING)
        RefreshCurrentClocks();
    DWORD dwClock = TakeReading(dwEntry, EMPTY_READING);
    return dwClock == EMPTY_READING ? 0 : dwClock;
}

// dwSource 0 goes through the one-shot cache. Another source is read directly, and the cached
// entries are neither used nor changed, so it does not disturb a caller that polls the default
// source.
DWORD CHALImplementationNVAPI::GetCurrentCoreClock(DWORD dwSource)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (dwSource != 0)
    {
        DWORD dwCore = 0;
        if (!m_pWrapper->GetClocks(&dwCore, NULL, NULL, dwSource))
            return 0;
        return dwCore;
    }
    return TakeCurrentClock(m_dwCurrentCoreClock);
}

// Called after GetCurrentCoreClock(0), this returns the memory clock of the same refresh if it has
// not been taken yet, so the two values belong together.
DWORD CHALImplementationNVAPI::GetCurrentMemoryClock()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return TakeCurrentClock(m_dwCurrentMemoryClock);
}

DWORD CHALImplementationNVAPI::GetCurrentShaderClock()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return TakeCurrentClock(m_dwCurrentShaderClock);
}

// ---------------------------------------------------------------------------------------
// Clock offsets. P-state 2.0 GPUs keep theirs in P-state 0; curve GPUs apply one offset to
// every point of the graphics or memory range, the graphics one counted in multiples of the
// curve multiplier in the driver's records.

namespace
{
// The point ranges and offset limits of a curve GPU's graphics and memory domains.
struct CURVE_BOOST_RANGES
{
    // The limits are signed because an offset may lower a clock. A Last of 0 counts as a domain
    // without points, which ReadCurveBoost and the two support checks test for.
    LONG nGraphicsMin, nGraphicsMax, nMemoryMin, nMemoryMax;
    DWORD dwGraphicsFirst, dwGraphicsLast, dwMemoryFirst, dwMemoryLast;
};

// The fields are zeroed before the read, so one that the wrapper does not fill is 0 rather than
// left over from the stack.
int ReadCurveBoostRanges(CNVAPIWrapper* pWrapper, CURVE_BOOST_RANGES& ranges)
{
    ranges = CURVE_BOOST_RANGES();
    return pWrapper->VFCurve_GetClockBoostRanges(&ranges.nGraphicsMin, &ranges.nGraphicsMax, &ranges.nMemoryMin,
                                                 &ranges.nMemoryMax, &ranges.dwGraphicsFirst, &ranges.dwGraphicsLast,
                                                 &ranges.dwMemoryFirst, &ranges.dwMemoryLast);
}

// The offset over a curve GPU's point range; 0 when the range cannot be read or is empty.
LONG ReadCurveBoost(CNVAPIWrapper* pWrapper, int bMemory)
{
    CURVE_BOOST_RANGES ranges;
    if (!ReadCurveBoostRanges(pWrapper, ranges))
        return 0;
    DWORD dwFirst = bMemory ? ranges.dwMemoryFirst : ranges.dwGraphicsFirst;
    DWORD dwLast = bMemory ? ranges.dwMemoryLast : ranges.dwGraphicsLast;
    if (dwLast == 0)
        return 0;
    LONG nOffset = 0;
    // One offset is expected for the whole range, because SetClockBoost writes the same value from
    // the first to the last point.
    if (!pWrapper->VFCurve_GetClockBoost(&nOffset, dwFirst, dwLast))
        return 0;
    if (bMemory)
        return nOffset;
    // SetClockBoost multiplies the core offset by this multiplier, so the division gives the
    // caller's figure back: 100 with a multiplier of 2 is written as 200 and read as 200 / 2 =
    // 100. The test for 0 prevents a division by zero. Memory offsets are not scaled.
    LONG nMultiplier = pWrapper->VFCurve_GetCoreClockMultiplier();
    return nMultiplier ? nOffset / nMultiplier : nOffset;
}

// The range of the core (bMemory 0) or memory clock offset: the curve's on GPUs with a
// curve, else the performance-state table's; 0 for a bound that could not be read.
void ReadClockBoostRange(CNVAPIWrapper* pWrapper, int bMemory, LONG& nMin, LONG& nMax)
{
    // Set first, because the reads below can fail without writing to them.
    nMin = 0;
    nMax = 0;
    // A curve GPU whose ranges cannot be read returns with both bounds at 0; it does not fall back
    // to the performance-state table.
    if (pWrapper->VFCurve_IsSupported())
    {
        CURVE_BOOST_RANGES ranges;
        if (!ReadCurveBoostRanges(pWrapper, ranges))
            return;
        nMin = bMemory ? ranges.nMemoryMin : ranges.nGraphicsMin;
        nMax = bMemory ? ranges.nMemoryMax : ranges.nGraphicsMax;
    }
    else if (bMemory)
        pWrapper->PS20_GetMemoryClockBoost(NULL, &nMin, &nMax, NULL);
    else
        pWrapper->PS20_GetCoreClockBoost(NULL, &nMin, &nMax, NULL);
}
}  // namespace

// On a curve GPU, support means a readable graphics range that is not empty. On other GPUs it
// means that the P-state 2.0 read succeeds; with four NULL outputs that call is a pure probe.
int CHALImplementationNVAPI::IsCoreClockBoostControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
    {
        CURVE_BOOST_RANGES ranges;
        return ReadCurveBoostRanges(m_pWrapper, ranges) && ranges.dwGraphicsLast > 0;
    }
    return m_pWrapper->PS20_GetCoreClockBoost(NULL, NULL, NULL, NULL);
}

// The P-state result is not tested, so an offset that cannot be read stays 0 and looks like no
// offset. IsCoreClockBoostControlSupported tells the two cases apart.
LONG CHALImplementationNVAPI::GetCoreClockBoost()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        return ReadCurveBoost(m_pWrapper, 0);
    LONG nOffset = 0;
    m_pWrapper->PS20_GetCoreClockBoost(&nOffset, NULL, NULL, NULL);
    return nOffset;
}

LONG CHALImplementationNVAPI::GetCoreClockBoostMin()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // Neither needs a starting value, because ReadClockBoostRange sets both before anything in it
    // can fail.
    LONG nMin, nMax;
    ReadClockBoostRange(m_pWrapper, 0, nMin, nMax);
    return nMin;
}

// Makes its own driver read, separate from GetCoreClockBoostMin, so fetching the full range takes
// two reads.
LONG CHALImplementationNVAPI::GetCoreClockBoostMax()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    LONG nMin, nMax;
    ReadClockBoostRange(m_pWrapper, 0, nMin, nMax);
    return nMax;
}

LONG CHALImplementationNVAPI::GetDefaultCoreClockBoost()
{
    // The default offset is 0 on both generations.
    return 0;
}

// Tests the memory range separately from the graphics range, so a curve GPU can offer one offset
// and not the other.
int CHALImplementationNVAPI::IsMemoryClockBoostControlSupported()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
    {
        CURVE_BOOST_RANGES ranges;
        return ReadCurveBoostRanges(m_pWrapper, ranges) && ranges.dwMemoryLast > 0;
    }
    return m_pWrapper->PS20_GetMemoryClockBoost(NULL, NULL, NULL, NULL);
}

// The argument 1 picks the memory points and skips the division by the core multiplier.
LONG CHALImplementationNVAPI::GetMemoryClockBoost()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
        return ReadCurveBoost(m_pWrapper, 1);
    LONG nOffset = 0;
    m_pWrapper->PS20_GetMemoryClockBoost(&nOffset, NULL, NULL, NULL);
    return nOffset;
}

// The third argument of the range read is the domain: 1 for memory here, 0 in the core versions.
LONG CHALImplementationNVAPI::GetMemoryClockBoostMin()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    LONG nMin, nMax;
    ReadClockBoostRange(m_pWrapper, 1, nMin, nMax);
    return nMin;
}

LONG CHALImplementationNVAPI::GetMemoryClockBoostMax()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    LONG nMin, nMax;
    ReadClockBoostRange(m_pWrapper, 1, nMin, nMax);
    return nMax;
}

// The core default is 0 as well, so SetClockBoost(0, 0) writes the default of both offsets.
LONG CHALImplementationNVAPI::GetDefaultMemoryClockBoost()
{
    return 0;
}

// Both offsets are written in each call, so a caller that changes one has to pass the present
// value of the other, for example from GetMemoryClockBoost. If a curve GPU's ranges cannot be
// read, neither offset is written. No result is returned; reading the offsets back shows what took
// effect.
void CHALImplementationNVAPI::SetClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost)
{
    if (!m_pWrapper)
        return;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->VFCurve_IsSupported())
    {
        CURVE_BOOST_RANGES ranges;
        if (!ReadCurveBoostRanges(m_pWrapper, ranges))
            return;
        // The graphics points take the scaled value: an offset of 100 with a multiplier of 2 is
        // written as 200. ReadCurveBoost undoes this, so the two must change together.
        m_pWrapper->VFCurve_SetClockBoost(m_pWrapper->VFCurve_GetCoreClockMultiplier() * nCoreClockBoost,
                                          ranges.dwGraphicsFirst, ranges.dwGraphicsLast);
        m_pWrapper->VFCurve_SetClockBoost(nMemoryClockBoost, ranges.dwMemoryFirst, ranges.dwMemoryLast);
        return;
    }
    m_pWrapper->PS20_SetCoreClockBoost(nCoreClockBoost);
    m_pWrapper->PS20_SetMemoryClockBoost(nMemoryClockBoost);
}

// ---------------------------------------------------------------------------------------
// Performance limits

int CHALImplementationNVAPI::IsPerfLimitSupported(DWORD dwLimit)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsPerfPolicySupported(dwLimit);
}

// One fetched mask answers one question per limit. A clear bit in m_dwPerfLimitsNotHandedOut means
// that the limit was already answered from this mask, or that none was fetched yet, so a new mask
// is read and all bits are set. Asking for limits 0, 1 and 2 in turn costs one read; asking for 0
// again starts the next.
int CHALImplementationNVAPI::IsPerfLimitActive(DWORD dwLimit)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // Limit numbers are taken modulo 32, as the wrapper takes policy numbers.
    DWORD dwBit = 1u << (dwLimit % 32);
    if (!(m_dwPerfLimitsNotHandedOut & dwBit))
    {
        m_dwActivePerfLimitsMask = m_pWrapper->GetActivePerfPoliciesMask();
        m_dwPerfLimitsNotHandedOut = 0xFFFFFFFF;
    }
    // Limits that differ by 32 share a bit: for 34, 34 % 32 is 2 and dwBit is 4, the same entry as
    // limit 2.
    m_dwPerfLimitsNotHandedOut &= ~dwBit;
    return (m_dwActivePerfLimitsMask & dwBit) ? 1 : 0;
}

// Reads a new mask and leaves the one-shot state of IsPerfLimitActive alone, so the two can
// briefly disagree.
DWORD CHALImplementationNVAPI::GetActivePerfLimitsMask()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetActivePerfPoliciesMask();
}
