// CNVAPIWrapper against the fake nvapi.dll: driver version, capability probing with the
// version words sent, the clock table edits (shader-only double write, test mode, the
// clock-domain workaround, bounded counts), the offsets in P-state 2.0 records, the
// performance policies, live clocks and the performance-state table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "NVAPIWrapper.h"
#include "NvApiTestSupport.h"

namespace
{

// The using-declarations open up inherited members, because the tests read the capability words,
// switch the shader flag and call the lock ID function directly. PostInit only counts and does not
// call the base version, so a test can tell how often Init got that far.
class CFakeDriverWrapper : public CNVAPIWrapper
{
public:
    CFakeDriverWrapper() : m_nPostInit(0) {}
    void PostInit() override { m_nPostInit++; }
    using CNVAPIWrapper::m_bShaderClock;
    using CNVAPIWrapper::m_state;
    using CNVAPIWrapper::GetGpuControlLockID;
    int m_nPostInit;
};

// Builds an opaque handle from a made-up number. The tests only pass such values on and compare
// them, so no object has to exist behind them.
NvPhysicalGpuHandle__* Handle(UINT_PTR n)
{
    return reinterpret_cast<NvPhysicalGpuHandle__*>(n);
}

// The clock table the fake driver answers and the writes it received.
struct PerfClockDriver
{
    NV_GPU_PERF_CLOCK_TABLE table;
    // The logs get one entry per call, in call order, so a test can compare the whole sequence and
    // not just the number of calls.
    std::vector<DWORD> askedLevels;
    std::vector<DWORD> writtenLevels;
    std::vector<DWORD> writtenCores;
    DWORD dwWriteFlagsOut = 0;  // level flags the driver adds to a write

    PerfClockDriver()
    {
        memset(&table, 0, sizeof(table));
        table.levelCount = 3;
        table.domainCount = 3;
        table.flags = NV_PERF_CLOCK_TABLE_FLAG_TEST_SUPPORTED;
        // Graphics has to stay at index 0, because Set logs the clock of domain[0] as the core
        // clock.
        SetDomain(0, NVAPI_CLOCK_DOMAIN_GRAPHICS, 600000);
        SetDomain(1, NVAPI_CLOCK_DOMAIN_MEMORY, 4000000);
        SetDomain(2, NVAPI_CLOCK_DOMAIN_PROCESSOR, 1200000);
    }
    // The limits are derived from the clock: 600000 gives a range of 300000 to 1200000. Only
    // entry[0] is filled, whichever level is asked for later.
    void SetDomain(DWORD dwIndex, DWORD dwId, DWORD dwClock)
    {
        NV_GPU_PERF_CLOCK_DOMAIN& d = table.entry[0].domain[dwIndex];
        d.domainId = dwId;
        d.clock = d.defaultClock = dwClock;
        d.minClock = dwClock / 2;
        d.maxClock = dwClock * 2;
    }

    // args[1] is the level and args[2] the caller's record. The same table is answered for every
    // level, so the level shows up only in the log.
    static int Get(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        PerfClockDriver* p = static_cast<PerfClockDriver*>(pContext);
        p->askedLevels.push_back((DWORD)args[1]);
        // The caller's version word is saved and put back around the copy. The table's own version
        // is zero from the constructor's memset and would otherwise replace it.
        DWORD dwVersion = reinterpret_cast<NV_GPU_PERF_CLOCK_TABLE*>(args[2])->version;
        memcpy(reinterpret_cast<void*>(args[2]), &p->table, sizeof(p->table));
        reinterpret_cast<NV_GPU_PERF_CLOCK_TABLE*>(args[2])->version = dwVersion;
        return NVAPI_OK;
    }
    // Logs the write but does not store it in the table. A later Get still answers the starting
    // clocks, so successive SetPerfClocks calls in a test are each judged against 600000, 4000000
    // and 1200000.
    static int Set(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        PerfClockDriver* p = static_cast<PerfClockDriver*>(pContext);
        NV_GPU_PERF_CLOCK_TABLE* pTable = reinterpret_cast<NV_GPU_PERF_CLOCK_TABLE*>(args[2]);
        p->writtenLevels.push_back((DWORD)args[1]);
        p->writtenCores.push_back(pTable->entry[0].domain[0].clock);
        // The flags are added to the caller's record, which is where the outcome of a test write
        // can be read once the call returns.
        pTable->entry[0].flags |= p->dwWriteFlagsOut;
        return NVAPI_OK;
    }
    // The handlers receive this object as a raw context pointer, so it must stay at the same
    // address for as long as the two functions can be called.
    void Install()
    {
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetPerfClocks, Get, this);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_SetPerfClocks, Set, this);
    }
};

class NvapiWrapperFake : public NvApiFakeTest
{
protected:
    // Brings the wrapper up on one GPU with the given driver version.
    void Start(DWORD dwVersion, DWORD dwGpus = 1)
    {
        // The answers have to be in place before Init. Tests that need different ones during
        // start-up set them before calling Start, and the rest may do so afterwards.
        FakeNvApi::SetAnswerValue(NVAPI_ID_SYS_GetDriverAndBranchVersion, 0, dwVersion);
        NvPhysicalGpuHandle__* handles[2] = {Handle(0x100), Handle(0x200)};
        // Two handles are supplied in every case and the count in the next answer decides how many
        // are valid, so dwGpus must not exceed 2.
        FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, handles, sizeof(handles));
        FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, dwGpus);
        // An ASSERT returns only from the function it stands in. A failure here is recorded and
        // ends Start, while the calling test carries on.
        ASSERT_EQ(1, m_wrapper.Init());
        ASSERT_EQ(1, m_wrapper.SelectDevices(0, 1));
    }
    void TearDown() override
    {
        m_wrapper.Uninit();
        NvApiFakeTest::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so settings made on the wrapper do not
    // carry over from one test to the next.
    CFakeDriverWrapper m_wrapper;
};

}  // namespace

TEST_F(NvapiWrapperFake, DriverVersionFromTheSystemOrFromTheFirstDisplay)
{
    Start(53179);
    EXPECT_EQ(53179u, m_wrapper.GetVersion());
    EXPECT_EQ(1, m_wrapper.m_nPostInit);

    // The second half makes the system query fail, so the version must come by the other path: a
    // display handle is enumerated first, then its driver version is read from offset 4, behind
    // the version word. Init runs again on the same wrapper, and PostInit is expected to run with
    // it.
    FakeNvApi::Reset();
    FakeNvApi::SetStatus(NVAPI_ID_SYS_GetDriverAndBranchVersion, NVAPI_ERROR);
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumNvidiaDisplayHandle, 1, (UINT_PTR)0xD1);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetDisplayDriverVersion, 1, (DWORD)53180, 4);
    ASSERT_EQ(1, m_wrapper.Init());
    EXPECT_EQ(53180u, m_wrapper.GetVersion());
    EXPECT_EQ(2, m_wrapper.m_nPostInit);
}

TEST_F(NvapiWrapperFake, CapabilityProbeSendsItsVersionWordsAndReadsTheAnswers)
{
    NV_GPU_PERF_PSTATES20_INFO_V1 pstates;
    memset(&pstates, 0, sizeof(pstates));
    pstates.numPstates = 1;
    pstates.numClocks = 1;
    pstates.pstates[0].clocks[0].domainId = NVAPI_CLOCK_DOMAIN_GRAPHICS;
    pstates.pstates[0].clocks[0].typeId = NV_PSTATE20_CLOCK_TYPE_RANGE;
    // The answer starts at offset 4 and leaves out the version word, so the one sent by the
    // wrapper stays in its record.
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstates20, 1, 4, reinterpret_cast<BYTE*>(&pstates) + 4, sizeof(pstates) - 4);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_PowerMonitorGetInfo, 1, (BYTE)1, 4);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_FanControlGetInfoEx, 1, (BYTE)1, 4);
    // Five fans reported, fans 0, 2 and 3 with a curve: the probe knows three fans.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_FanCurveGetInfo, 1, (BYTE)5, 8);
    // The flag words are 16 bytes apart: fan 0 at 0x14, fan 2 at 0x34 and fan 3 at 0x44. Fan 4
    // would be at 0x54, beyond the 0x4C bytes of this record.
    for (DWORD dwFan : {0u, 2u, 3u})
        FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_FanCurveGetInfo, 1, (DWORD)NV_FAN_CURVE_FAN_FLAG_SUPPORTED,
                                  0x14 + 16 * dwFan);
    // An NVAPI version word holds the structure version in the high 16 bits and the record size in
    // the low 16. 0x20108, for example, is version 2 with 0x108 bytes, so a change in a
    // structure's size shows up here as a different word.
    const struct
    {
        DWORD dwId;
        DWORD dwVersion;
    } probes[] = {
        {NVAPI_ID_GPU_GetPstates20, 0x11C94},          {NVAPI_ID_GPU_GetAllClockFrequencies, 0x20108},
        {NVAPI_ID_GPU_GetVoltageDomainsStatus, 0x1008C}, {NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, 0x10928},
        {NVAPI_ID_GPU_ClientFanCoolersGetInfo, 0x1062C}, {NVAPI_ID_GPU_ClientVoltageRailsGetStatus, 0x1004C},
        {NVAPI_ID_GPU_PowerMonitorGetInfo, 0x10AA8},     {NVAPI_ID_GPU_FanControlGetInfoEx, 0x10524},
        {NVAPI_ID_GPU_FanCurveGetInfo, 0x2004C},
    };
    // The captures must be set before Start, because the probing calls are made while it runs.
    // Four bytes are enough for the version word.
    for (const auto& probe : probes)
        FakeNvApi::SetCapture(probe.dwId, 1, 4);

    Start(45700);

    for (const auto& probe : probes)
    {
        SCOPED_TRACE(probe.dwId);
        DWORD dwVersion = 0;
        EXPECT_EQ(4u, FakeNvApi::GetCapture(probe.dwId, &dwVersion, sizeof(dwVersion)));
        EXPECT_EQ(probe.dwVersion, dwVersion);
    }
    // The whole word is compared (0x1707), so an extra capability bit fails the test just as a
    // missing one does.
    EXPECT_EQ(0x1u | 0x2u | 0x4u | 0x100u | 0x200u | 0x400u | 0x1000u, m_wrapper.m_state.m_dwCaps[0]);
    EXPECT_EQ(1, m_wrapper.PS20_IsSupported());
    EXPECT_EQ(0, m_wrapper.IsCoreClockControlSupported());
    EXPECT_EQ(1, m_wrapper.FanCurve_IsSupported(2));
    // Fan 3 has its flag set and is still refused, which tests the limit of three fans. Fan 4 is
    // counted by the driver but has no flag.
    EXPECT_EQ(0, m_wrapper.FanCurve_IsSupported(3));
    EXPECT_EQ(0, m_wrapper.FanCurve_IsSupported(4));
    // Without the adjusted-record bit the multiplier is the setting (2), then the bit 0x10.
    EXPECT_EQ(2, m_wrapper.VFCurve_GetCoreClockMultiplier());
    m_wrapper.VFCurve_SetCoreClockMultiplier(0);
    EXPECT_EQ(1, m_wrapper.VFCurve_GetCoreClockMultiplier());
}

TEST_F(NvapiWrapperFake, PState20OffsetsGoIntoAOneEntryRecord)
{
    NV_GPU_PERF_PSTATES20_INFO_V1 pstates;
    memset(&pstates, 0, sizeof(pstates));
    pstates.numPstates = 1;
    pstates.numClocks = 1;
    // The reference points into pstates, so later edits through entry change the local record.
    // They reach the fake driver only when SetAnswer is called again.
    NV_GPU_PSTATE20_CLOCK_ENTRY& entry = pstates.pstates[0].clocks[0];
    entry.domainId = NVAPI_CLOCK_DOMAIN_GRAPHICS;
    entry.typeId = NV_PSTATE20_CLOCK_TYPE_SINGLE;
    entry.freq = 1500000;
    entry.freqDelta = 50000;
    entry.freqDeltaMin = -100000;
    entry.freqDeltaMax = 200000;
    Start(45700);
    // This answer is installed after Start, so the clock getters have to ask the driver when they
    // are called and cannot rely on what the probe saw.
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstates20, 1, 4, reinterpret_cast<BYTE*>(&pstates) + 4, sizeof(pstates) - 4);

    DWORD dwCurrent = 0, dwMin = 0, dwMax = 0, dwBase = 0;
    // All results are built on the base clock of 1500000: the offset 50000 gives 1550000, the
    // lower limit -100000 gives 1400000 and the upper limit 200000 gives 1700000.
    ASSERT_EQ(1, m_wrapper.PS20_GetCoreClock(&dwCurrent, &dwMin, &dwMax, &dwBase));
    EXPECT_EQ(1550000u, dwCurrent);
    EXPECT_EQ(1400000u, dwMin);
    EXPECT_EQ(1700000u, dwMax);
    EXPECT_EQ(1500000u, dwBase);

    FakeNvApi::SetCapture(NVAPI_ID_GPU_SetPstates20, 1, sizeof(NV_GPU_PERF_PSTATES20_INFO_V1));
    // The offset sent is the target minus the base clock, 1800000 - 1500000 = 300000, and not the
    // distance from the current 1550000. It lies above the reported limit of 200000 and is passed
    // on without clamping.
    ASSERT_EQ(1, m_wrapper.PS20_SetCoreClock(1800000));
    NV_GPU_PERF_PSTATES20_INFO_V1 written;
    ASSERT_EQ(sizeof(written), FakeNvApi::GetCapture(NVAPI_ID_GPU_SetPstates20, &written, sizeof(written)));
    EXPECT_EQ(0x11C94u, written.version);
    EXPECT_EQ(1u, written.numPstates);
    EXPECT_EQ(1u, written.numClocks);
    EXPECT_EQ(0u, written.numBaseVoltages);
    EXPECT_EQ(0u, written.pstates[0].pstateId);
    EXPECT_EQ(0u, written.pstates[0].clocks[0].domainId);
    EXPECT_EQ(300000, written.pstates[0].clocks[0].freqDelta);

    // The boost call takes the offset itself, so -25000 arrives unchanged. The capture now holds
    // this later write.
    ASSERT_EQ(1, m_wrapper.PS20_SetMemoryClockBoost(-25000));
    ASSERT_EQ(sizeof(written), FakeNvApi::GetCapture(NVAPI_ID_GPU_SetPstates20, &written, sizeof(written)));
    EXPECT_EQ((DWORD)NVAPI_CLOCK_DOMAIN_MEMORY, written.pstates[0].clocks[0].domainId);
    EXPECT_EQ(-25000, written.pstates[0].clocks[0].freqDelta);

    // A range entry has no single clock, but its offsets are readable.
    entry.typeId = NV_PSTATE20_CLOCK_TYPE_RANGE;
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstates20, 1, 4, reinterpret_cast<BYTE*>(&pstates) + 4, sizeof(pstates) - 4);
    EXPECT_EQ(0, m_wrapper.PS20_GetCoreClock(&dwCurrent, NULL, NULL, NULL));
    // nDefault starts at -1 so that the expected 0 proves the call wrote it.
    LONG nOffset = 0, nMin = 0, nMax = 0, nDefault = -1;
    EXPECT_EQ(1, m_wrapper.PS20_GetCoreClockBoost(&nOffset, &nMin, &nMax, &nDefault));
    EXPECT_EQ(50000, nOffset);
    EXPECT_EQ(-100000, nMin);
    EXPECT_EQ(200000, nMax);
    EXPECT_EQ(0, nDefault);
}

// The shader-only case is recognised by comparing the request with the driver's table: core and
// memory match it and only the shader clock differs, 1300000 against 1200000.
TEST_F(NvapiWrapperFake, ShaderOnlyChangeWritesTheTableTwiceAtTheLastLevel)
{
    m_wrapper.m_bShaderClock = 1;
    Start(45700);
    PerfClockDriver driver;
    driver.Install();

    ASSERT_EQ(1, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1300000, 0));
    // Level 0 is read first, and its levelCount of 3 leads to the last level, 3 - 1 = 2. Both
    // writes go to that level, the first with the core clock 1000 lower and the second with the
    // requested value.
    EXPECT_EQ((std::vector<DWORD>{0, 2}), driver.askedLevels);
    EXPECT_EQ((std::vector<DWORD>{2, 2}), driver.writtenLevels);
    EXPECT_EQ((std::vector<DWORD>{599000, 600000}), driver.writtenCores);

    // A core change, or no shader change, writes once.
    driver.writtenCores.clear();
    // The first call changes core and shader together, the second changes nothing. Neither is
    // shader-only, so each adds one entry to the log.
    ASSERT_EQ(1, m_wrapper.SetPerfClocks(3, 610000, 4000000, 1300000, 0));
    ASSERT_EQ(1, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1200000, 0));
    EXPECT_EQ((std::vector<DWORD>{610000, 600000}), driver.writtenCores);
}

TEST_F(NvapiWrapperFake, TestWritesOnceAndNeedsThePassedFlag)
{
    m_wrapper.m_bShaderClock = 1;
    Start(45700);
    PerfClockDriver driver;
    driver.Install();

    // The last argument selects test mode. The request is the shader-only one that is otherwise
    // written twice, yet only one write is expected. The call returns 0 although the driver
    // answered NVAPI_OK, because the passed flag is not set.
    EXPECT_EQ(0, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1300000, 1));
    EXPECT_EQ(1u, driver.writtenCores.size());
    driver.dwWriteFlagsOut = NV_PERF_CLOCK_LEVEL_FLAG_TEST_PASSED;
    EXPECT_EQ(1, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1300000, 1));
    EXPECT_EQ(2u, driver.writtenCores.size());
}

TEST_F(NvapiWrapperFake, ClockDomainWorkaroundByDriverVersionAndSetting)
{
    // The setting 0xFFFFFFFF leaves the choice to the driver version: 19621 is still rewritten and
    // 19622 no longer is. Setting 1 forces the rewrite even for 45700, while 0 and 2 switch it off
    // even for 19610.
    const struct
    {
        DWORD dwVersion;
        DWORD dwSetting;
        bool bRewritten;
    } cases[] = {
        {19621, 0xFFFFFFFF, true}, {19600, 0xFFFFFFFF, true}, {19622, 0xFFFFFFFF, false},
        {45700, 1, true},          {19610, 2, false},         {19610, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwVersion);
        // Version 19610 occurs in two rows, so the setting is traced as well to tell them apart in
        // a failure message.
        SCOPED_TRACE(c.dwSetting);
        // The rows share one wrapper, so the fake is reset and the wrapper started again for each
        // version.
        FakeNvApi::Reset();
        Start(c.dwVersion);
        m_wrapper.SetClockDomainIdWorkaround(c.dwSetting);
        PerfClockDriver driver;
        driver.table.entry[0].domain[0].domainId = NVAPI_CLOCK_DOMAIN_GRAPHICS_ALT;
        driver.table.entry[0].domain[1].domainId = NVAPI_CLOCK_DOMAIN_MEMORY_ALT;
        driver.Install();
        DWORD dwCore = 0, dwMemory = 0;
        ASSERT_EQ(1, m_wrapper.GetPerfClocks(3, &dwCore, &dwMemory, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                             NULL, NULL));
        // Without the rewrite, the alternative IDs match neither the graphics nor the memory
        // domain. The call still returns 1 and the clocks read 0, so success alone does not mean
        // that a clock was found.
        EXPECT_EQ(c.bRewritten ? 600000u : 0u, dwCore);
        EXPECT_EQ(c.bRewritten ? 4000000u : 0u, dwMemory);
    }
}

TEST_F(NvapiWrapperFake, DriverCountsBeyondTheRecordAreBounded)
{
    Start(45700);
    // The workaround is forced on so that its pass over the domains also meets the oversized
    // count.
    m_wrapper.SetClockDomainIdWorkaround(1);
    PerfClockDriver driver;
    driver.table.levelCount = 0x7FFFFFFF;
    driver.table.domainCount = 0xFFFFFFFF;
    driver.Install();
    DWORD dwCore = 0;
    EXPECT_EQ(1, m_wrapper.GetPerfClocks(3, &dwCore, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL));
    EXPECT_EQ(600000u, dwCore);
    NV_GPU_PERF_CLOCK_TABLE table = driver.table;
    // 0xFFFFFFFF means not found. Level 12 is refused although levelCount claims far more levels,
    // and the search for the absent ID 0x55 has to stop at the end of the record despite the
    // domainCount.
    EXPECT_EQ(0xFFFFFFFFu, m_wrapper.FindClockDomainIndex(&table, 12, NVAPI_CLOCK_DOMAIN_GRAPHICS));
    EXPECT_EQ(0xFFFFFFFFu, m_wrapper.FindClockDomainIndex(&table, 0, 0x55));
}

TEST_F(NvapiWrapperFake, ControlLockIdAndTheClockLock)
{
    Start(45700, 2);
    // The bus number is answered before the device is selected again, and it appears as the first
    // part of the ID below. The last part is the argument, 3.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetBusId, 1, (DWORD)1);
    ASSERT_EQ(1, m_wrapper.SelectDevices(0, 0));
    EXPECT_STREQ("1&0&0&3", (const char*)m_wrapper.GetGpuControlLockID(3));
    EXPECT_EQ(0, m_wrapper.IsJoinedGpu(1, 3));

    PerfClockDriver driver;
    driver.Install();
    // With locking on, the first change goes through and the second is skipped but still returns
    // 1. A caller cannot tell from the result whether the clocks were written.
    m_wrapper.EnableMultiGpuClockControlLocking(1);
    ASSERT_EQ(1, m_wrapper.SetPerfClocks(3, 610000, 4000000, 0, 0));
    ASSERT_EQ(1, m_wrapper.SetPerfClocks(3, 620000, 4000000, 0, 0));  // locked: skipped
    EXPECT_EQ((std::vector<DWORD>{610000}), driver.writtenCores);
    m_wrapper.EnableMultiGpuClockControlLocking(0);
    EXPECT_EQ(0, m_wrapper.IsMultiGpuClockControlLockingEnabled());
}

TEST_F(NvapiWrapperFake, RestoreDeviceThatFailsKeepsTheSelection)
{
    Start(45700, 2);
    ASSERT_EQ(1, m_wrapper.SelectGpu(1));
    // Both enumerations, the normal one and the TCC one, have to fail so that RestoreDevice gets
    // no GPU list from either.
    FakeNvApi::SetStatus(NVAPI_ID_EnumPhysicalGPUs, NVAPI_ERROR);
    FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_ERROR);
    EXPECT_EQ(0, m_wrapper.RestoreDevice());
    // Count, index and handle must all survive, so the old list may not be dropped before a new
    // one has been read.
    EXPECT_EQ(2u, m_wrapper.GetGpuCount());
    EXPECT_EQ(1u, m_wrapper.GetSelectedGpu());
    EXPECT_EQ(Handle(0x200), m_wrapper.GetGpuHandle());
}

TEST_F(NvapiWrapperFake, PerformancePoliciesCarryTheSupportedMaskIntoTheStatus)
{
    Start(45700);
    // The supported mask 0x6 stands for policies 1 and 2, and the active mask 0x2 for policy 1
    // alone. The status call must carry the supported mask right behind its version word, hence
    // the 8-byte capture.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_PerfPoliciesGetInfo, 1, (DWORD)0x6, 8);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_PerfPoliciesGetStatus, 1, (DWORD)0x2, 16);
    FakeNvApi::SetCapture(NVAPI_ID_GPU_PerfPoliciesGetStatus, 1, 8);
    EXPECT_EQ(0x6u, m_wrapper.GetSupportedPerfPoliciesMask());
    EXPECT_EQ(0x2u, m_wrapper.GetActivePerfPoliciesMask());
    DWORD sent[2] = {0, 0};
    ASSERT_EQ(8u, FakeNvApi::GetCapture(NVAPI_ID_GPU_PerfPoliciesGetStatus, sent, sizeof(sent)));
    EXPECT_EQ(0x10550u, sent[0]);
    EXPECT_EQ(0x6u, sent[1]);
    // Policy numbers are taken modulo 32.
    EXPECT_EQ(1, m_wrapper.IsPerfPolicyActive(33));
    // Policy 2 is supported but not active, so the two masks must not be mixed up. For the wrapped
    // numbers, 33 becomes 1 and 34 becomes 2.
    EXPECT_EQ(0, m_wrapper.IsPerfPolicyActive(2));
    EXPECT_EQ(1, m_wrapper.IsPerfPolicySupported(34));

    // The status answer is still installed, but the active mask depends on the info call
    // succeeding first, so both masks drop to 0.
    FakeNvApi::SetStatus(NVAPI_ID_GPU_PerfPoliciesGetInfo, NVAPI_ERROR);
    EXPECT_EQ(0u, m_wrapper.GetActivePerfPoliciesMask());
    EXPECT_EQ(0u, m_wrapper.GetSupportedPerfPoliciesMask());
}

TEST_F(NvapiWrapperFake, LiveClocksFromTheFrequenciesOrThePllReadings)
{
    Start(45700);
    // Behind the 8-byte header each domain takes 8 bytes with its frequency in the second half.
    // Domain 0 is therefore at 12, domain 4 (memory) at 8 + 4 * 8 + 4 = 44 and domain 7
    // (processor) at 68.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetAllClockFrequencies, 1, (DWORD)1500000, 12);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetAllClockFrequencies, 1, (DWORD)5000000, 44);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetAllClockFrequencies, 1, (DWORD)3000000, 68);
    FakeNvApi::SetCapture(NVAPI_ID_GPU_GetAllClockFrequencies, 1, 8);
    DWORD dwCore = 0, dwMemory = 0, dwShader = 0;
    ASSERT_EQ(1, m_wrapper.GetClocks(&dwCore, &dwMemory, &dwShader, 0x12));
    EXPECT_EQ(1500000u, dwCore);
    EXPECT_EQ(5000000u, dwMemory);
    EXPECT_EQ(3000000u, dwShader);
    DWORD sent[2] = {0, 0};
    ASSERT_EQ(8u, FakeNvApi::GetCapture(NVAPI_ID_GPU_GetAllClockFrequencies, sent, sizeof(sent)));
    EXPECT_EQ(0x20108u, sent[0]);
    EXPECT_EQ(2u, sent[1]);  // the clock type's low four bits

    m_wrapper.SetPLLClockMonitoring(1);
    // The PLL readings are 28 bytes apart per domain: 260 for domain 0, 260 + 4 * 28 = 372 for
    // memory and 260 + 7 * 28 = 456 for the processor.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetAllClocks, 1, (DWORD)1400000, 260);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetAllClocks, 1, (DWORD)4000000, 372);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetAllClocks, 1, (DWORD)2800000, 456);
    ASSERT_EQ(1, m_wrapper.GetClocks(&dwCore, &dwMemory, &dwShader, 0));
    EXPECT_EQ(1400000u, dwCore);
    EXPECT_EQ(4000000u, dwMemory);
    EXPECT_EQ(2800000u, dwShader);
    FakeNvApi::SetStatus(NVAPI_ID_GPU_GetAllClocks, NVAPI_ERROR);
    // A marker value shows that a failed read leaves the caller's variable untouched.
    dwCore = 7;
    EXPECT_EQ(0, m_wrapper.GetClocks(&dwCore, NULL, NULL, 0));
    EXPECT_EQ(7u, dwCore);
}

TEST_F(NvapiWrapperFake, ShaderClockRatioOfTheDefaults)
{
    Start(45700);
    PerfClockDriver driver;
    driver.Install();
    EXPECT_EQ(0.0f, m_wrapper.GetShaderClockRatio(3));  // shader flag off
    EXPECT_EQ(0, m_wrapper.IsShaderClockControlSupported(3));
    m_wrapper.m_bShaderClock = 1;
    // The ratio is default shader over default core, 1200000 / 600000 = 2. The zero default core
    // clock set further down must give 0 and not a division by zero.
    EXPECT_EQ(2.0f, m_wrapper.GetShaderClockRatio(3));
    EXPECT_EQ(1, m_wrapper.IsShaderClockControlSupported(3));
    driver.table.entry[0].domain[0].defaultClock = 0;
    EXPECT_EQ(0.0f, m_wrapper.GetShaderClockRatio(3));
}

namespace
{
// Two P-states: 0 (900/3000 MHz at 1050 mV) and 8 (300/400 MHz at 800 mV).
void SetPstates(NV_GPU_PERF_PSTATES_INFO_V2& info, DWORD dwCoreOfPstate0)
{
    // The same record is filled more than once, so leftovers of the previous use are cleared
    // first.
    memset(&info, 0, sizeof(info));
    info.numPstates = 2;
    info.numClocks = 2;
    info.numVoltages = 1;
    // The arrays run in parallel. P-state 8 sits at index 1, so a lookup that took the ID for an
    // index would miss it.
    const DWORD ids[2] = {0, 8}, cores[2] = {dwCoreOfPstate0, 300000}, memories[2] = {3000000, 400000},
                volts[2] = {1050, 800};
    for (int i = 0; i < 2; i++)
    {
        info.pstates[i].pstateId = ids[i];
        info.pstates[i].clocks[0].domainId = NVAPI_CLOCK_DOMAIN_GRAPHICS;
        info.pstates[i].clocks[0].freq = cores[i];
        info.pstates[i].clocks[1].domainId = NVAPI_CLOCK_DOMAIN_MEMORY;
        info.pstates[i].clocks[1].freq = memories[i];
        info.pstates[i].voltages[0].domainId = NV_VOLTAGE_DOMAIN_CORE;
        info.pstates[i].voltages[0].mvolt = volts[i];
    }
}
}  // namespace

TEST_F(NvapiWrapperFake, PerformanceStatesReadAndWrite)
{
    Start(45700);
    std::unique_ptr<NV_GPU_PERF_PSTATES_INFO_V2> pInfo(new NV_GPU_PERF_PSTATES_INFO_V2);
    SetPstates(*pInfo, 900000);
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstatesInfo, 1, 4, reinterpret_cast<BYTE*>(pInfo.get()) + 4,
                         sizeof(*pInfo) - 4);
    // The buffer can be reused because SetAnswer keeps its own copy: the expectations below still
    // find 900000 in the first answer.
    SetPstates(*pInfo, 850000);  // the defaults
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstatesInfoEx, 1, 4, reinterpret_cast<BYTE*>(pInfo.get()) + 4,
                         sizeof(*pInfo) - 4);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetCurrentPstate, 1, (DWORD)8);

    DWORD dwCore = 0, dwMemory = 0, dwShader = 0xAA, dwVoltage = 0;
    // 0xFFFFFFFF asks for the current P-state, here 8. The last argument chooses the table, 0 for
    // the current values and 1 for the defaults, which is why P-state 0 later reads 850000.
    ASSERT_EQ(1, m_wrapper.GetPstate(0xFFFFFFFF, &dwCore, &dwMemory, &dwShader, &dwVoltage, 0));
    EXPECT_EQ(300000u, dwCore);
    EXPECT_EQ(400000u, dwMemory);
    EXPECT_EQ(0xAAu, dwShader);  // no processor domain
    EXPECT_EQ(800u, dwVoltage);
    ASSERT_EQ(1, m_wrapper.GetPstate(0, &dwCore, NULL, NULL, &dwVoltage, 1));
    EXPECT_EQ(850000u, dwCore);
    EXPECT_EQ(1050u, dwVoltage);
    EXPECT_EQ(0, m_wrapper.GetPstate(5, &dwCore, NULL, NULL, NULL, 0));

    // Zero values stay as the driver reported them.
    FakeNvApi::SetCapture(NVAPI_ID_GPU_SetPstatesInfo, 1, sizeof(NV_GPU_PERF_PSTATES_INFO_V2));
    // The write is a read-modify-write of the full record: only the memory clock changes, while
    // core clock and voltage go back as 900000 and 1050.
    ASSERT_EQ(1, m_wrapper.SetPstate(0, 0, 3200000, 0, 0));
    ASSERT_EQ(sizeof(*pInfo), FakeNvApi::GetCapture(NVAPI_ID_GPU_SetPstatesInfo, pInfo.get(), sizeof(*pInfo)));
    EXPECT_EQ(0x22494u, pInfo->version);
    EXPECT_EQ(900000u, pInfo->pstates[0].clocks[0].freq);
    EXPECT_EQ(3200000u, pInfo->pstates[0].clocks[1].freq);
    EXPECT_EQ(1050u, pInfo->pstates[0].voltages[0].mvolt);
    // The call count is taken first to show that an unknown P-state is refused before anything is
    // written.
    DWORD dwWrites = FakeNvApi::GetCallCount(NVAPI_ID_GPU_SetPstatesInfo);
    EXPECT_EQ(0, m_wrapper.SetPstate(5, 1000000, 0, 0, 0));
    EXPECT_EQ(dwWrites, FakeNvApi::GetCallCount(NVAPI_ID_GPU_SetPstatesInfo));
}
