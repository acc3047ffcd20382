// CNVAPIWrapper against the fake nvapi.dll: driver version, capability probing with the
// version words sent, the clock table edits (shader-only double write, test mode, the
// clock-domain workaround, bounded counts) and the offsets in P-state 2.0 records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NVAPIWrapper.h"
#include "NvApiTestSupport.h"

namespace
{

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

NvPhysicalGpuHandle__* Handle(UINT_PTR n)
{
    return reinterpret_cast<NvPhysicalGpuHandle__*>(n);
}

// The clock table the fake driver answers and the writes it received.
struct PerfClockDriver
{
    NV_GPU_PERF_CLOCK_TABLE table;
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
        SetDomain(0, NVAPI_CLOCK_DOMAIN_GRAPHICS, 600000);
        SetDomain(1, NVAPI_CLOCK_DOMAIN_MEMORY, 4000000);
        SetDomain(2, NVAPI_CLOCK_DOMAIN_PROCESSOR, 1200000);
    }
    void SetDomain(DWORD dwIndex, DWORD dwId, DWORD dwClock)
    {
        NV_GPU_PERF_CLOCK_DOMAIN& d = table.entry[0].domain[dwIndex];
        d.domainId = dwId;
        d.clock = d.defaultClock = dwClock;
        d.minClock = dwClock / 2;
        d.maxClock = dwClock * 2;
    }

    static int Get(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        PerfClockDriver* p = static_cast<PerfClockDriver*>(pContext);
        p->askedLevels.push_back((DWORD)args[1]);
        DWORD dwVersion = reinterpret_cast<NV_GPU_PERF_CLOCK_TABLE*>(args[2])->version;
        memcpy(reinterpret_cast<void*>(args[2]), &p->table, sizeof(p->table));
        reinterpret_cast<NV_GPU_PERF_CLOCK_TABLE*>(args[2])->version = dwVersion;
        return NVAPI_OK;
    }
    static int Set(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        PerfClockDriver* p = static_cast<PerfClockDriver*>(pContext);
        NV_GPU_PERF_CLOCK_TABLE* pTable = reinterpret_cast<NV_GPU_PERF_CLOCK_TABLE*>(args[2]);
        p->writtenLevels.push_back((DWORD)args[1]);
        p->writtenCores.push_back(pTable->entry[0].domain[0].clock);
        pTable->entry[0].flags |= p->dwWriteFlagsOut;
        return NVAPI_OK;
    }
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
        FakeNvApi::SetAnswerValue(NVAPI_ID_SYS_GetDriverAndBranchVersion, 0, dwVersion);
        NvPhysicalGpuHandle__* handles[2] = {Handle(0x100), Handle(0x200)};
        FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, handles, sizeof(handles));
        FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, dwGpus);
        ASSERT_EQ(1, m_wrapper.Init());
        ASSERT_EQ(1, m_wrapper.SelectDevices(0, 1));
    }
    void TearDown() override
    {
        m_wrapper.Uninit();
        NvApiFakeTest::TearDown();
    }

    CFakeDriverWrapper m_wrapper;
};

}  // namespace

TEST_F(NvapiWrapperFake, DriverVersionFromTheSystemOrFromTheFirstDisplay)
{
    Start(53179);
    EXPECT_EQ(53179u, m_wrapper.GetVersion());
    EXPECT_EQ(1, m_wrapper.m_nPostInit);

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
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstates20, 1, 4, reinterpret_cast<BYTE*>(&pstates) + 4, sizeof(pstates) - 4);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_PowerMonitorGetInfo, 1, (BYTE)1, 4);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_FanControlGetInfoEx, 1, (BYTE)1, 4);
    // Five fans reported, fans 0, 2 and 3 with a curve: the probe knows three fans.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_FanCurveGetInfo, 1, (BYTE)5, 8);
    for (DWORD dwFan : {0u, 2u, 3u})
        FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_FanCurveGetInfo, 1, (DWORD)NV_FAN_CURVE_FAN_FLAG_SUPPORTED,
                                  0x14 + 16 * dwFan);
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
    EXPECT_EQ(0x1u | 0x2u | 0x4u | 0x100u | 0x200u | 0x400u | 0x1000u, m_wrapper.m_state.m_dwCaps[0]);
    EXPECT_EQ(1, m_wrapper.PS20_IsSupported());
    EXPECT_EQ(0, m_wrapper.IsCoreClockControlSupported());
    EXPECT_EQ(1, m_wrapper.FanCurve_IsSupported(2));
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
    NV_GPU_PSTATE20_CLOCK_ENTRY& entry = pstates.pstates[0].clocks[0];
    entry.domainId = NVAPI_CLOCK_DOMAIN_GRAPHICS;
    entry.typeId = NV_PSTATE20_CLOCK_TYPE_SINGLE;
    entry.freq = 1500000;
    entry.freqDelta = 50000;
    entry.freqDeltaMin = -100000;
    entry.freqDeltaMax = 200000;
    Start(45700);
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstates20, 1, 4, reinterpret_cast<BYTE*>(&pstates) + 4, sizeof(pstates) - 4);

    DWORD dwCurrent = 0, dwMin = 0, dwMax = 0, dwBase = 0;
    ASSERT_EQ(1, m_wrapper.PS20_GetCoreClock(&dwCurrent, &dwMin, &dwMax, &dwBase));
    EXPECT_EQ(1550000u, dwCurrent);
    EXPECT_EQ(1400000u, dwMin);
    EXPECT_EQ(1700000u, dwMax);
    EXPECT_EQ(1500000u, dwBase);

    FakeNvApi::SetCapture(NVAPI_ID_GPU_SetPstates20, 1, sizeof(NV_GPU_PERF_PSTATES20_INFO_V1));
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

    ASSERT_EQ(1, m_wrapper.PS20_SetMemoryClockBoost(-25000));
    ASSERT_EQ(sizeof(written), FakeNvApi::GetCapture(NVAPI_ID_GPU_SetPstates20, &written, sizeof(written)));
    EXPECT_EQ((DWORD)NVAPI_CLOCK_DOMAIN_MEMORY, written.pstates[0].clocks[0].domainId);
    EXPECT_EQ(-25000, written.pstates[0].clocks[0].freqDelta);

    // A range entry has no single clock, but its offsets are readable.
    entry.typeId = NV_PSTATE20_CLOCK_TYPE_RANGE;
    FakeNvApi::SetAnswer(NVAPI_ID_GPU_GetPstates20, 1, 4, reinterpret_cast<BYTE*>(&pstates) + 4, sizeof(pstates) - 4);
    EXPECT_EQ(0, m_wrapper.PS20_GetCoreClock(&dwCurrent, NULL, NULL, NULL));
    LONG nOffset = 0, nMin = 0, nMax = 0, nDefault = -1;
    EXPECT_EQ(1, m_wrapper.PS20_GetCoreClockBoost(&nOffset, &nMin, &nMax, &nDefault));
    EXPECT_EQ(50000, nOffset);
    EXPECT_EQ(-100000, nMin);
    EXPECT_EQ(200000, nMax);
    EXPECT_EQ(0, nDefault);
}

TEST_F(NvapiWrapperFake, ShaderOnlyChangeWritesTheTableTwiceAtTheLastLevel)
{
    m_wrapper.m_bShaderClock = 1;
    Start(45700);
    PerfClockDriver driver;
    driver.Install();

    ASSERT_EQ(1, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1300000, 0));
    EXPECT_EQ((std::vector<DWORD>{0, 2}), driver.askedLevels);
    EXPECT_EQ((std::vector<DWORD>{2, 2}), driver.writtenLevels);
    EXPECT_EQ((std::vector<DWORD>{599000, 600000}), driver.writtenCores);

    // A core change, or no shader change, writes once.
    driver.writtenCores.clear();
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

    EXPECT_EQ(0, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1300000, 1));
    EXPECT_EQ(1u, driver.writtenCores.size());
    driver.dwWriteFlagsOut = NV_PERF_CLOCK_LEVEL_FLAG_TEST_PASSED;
    EXPECT_EQ(1, m_wrapper.SetPerfClocks(3, 600000, 4000000, 1300000, 1));
    EXPECT_EQ(2u, driver.writtenCores.size());
}

TEST_F(NvapiWrapperFake, ClockDomainWorkaroundByDriverVersionAndSetting)
{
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
        SCOPED_TRACE(c.dwSetting);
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
        EXPECT_EQ(c.bRewritten ? 600000u : 0u, dwCore);
        EXPECT_EQ(c.bRewritten ? 4000000u : 0u, dwMemory);
    }
}

TEST_F(NvapiWrapperFake, DriverCountsBeyondTheRecordAreBounded)
{
    Start(45700);
    m_wrapper.SetClockDomainIdWorkaround(1);
    PerfClockDriver driver;
    driver.table.levelCount = 0x7FFFFFFF;
    driver.table.domainCount = 0xFFFFFFFF;
    driver.Install();
    DWORD dwCore = 0;
    EXPECT_EQ(1, m_wrapper.GetPerfClocks(3, &dwCore, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL));
    EXPECT_EQ(600000u, dwCore);
    NV_GPU_PERF_CLOCK_TABLE table = driver.table;
    EXPECT_EQ(0xFFFFFFFFu, m_wrapper.FindClockDomainIndex(&table, 12, NVAPI_CLOCK_DOMAIN_GRAPHICS));
    EXPECT_EQ(0xFFFFFFFFu, m_wrapper.FindClockDomainIndex(&table, 0, 0x55));
}

TEST_F(NvapiWrapperFake, ControlLockIdAndTheClockLock)
{
    Start(45700, 2);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GPU_GetBusId, 1, (DWORD)1);
    ASSERT_EQ(1, m_wrapper.SelectDevices(0, 0));
    EXPECT_STREQ("1&0&0&3", (const char*)m_wrapper.GetGpuControlLockID(3));
    EXPECT_EQ(0, m_wrapper.IsJoinedGpu(1, 3));

    PerfClockDriver driver;
    driver.Install();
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
    FakeNvApi::SetStatus(NVAPI_ID_EnumPhysicalGPUs, NVAPI_ERROR);
    FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_ERROR);
    EXPECT_EQ(0, m_wrapper.RestoreDevice());
    EXPECT_EQ(2u, m_wrapper.GetGpuCount());
    EXPECT_EQ(1u, m_wrapper.GetSelectedGpu());
    EXPECT_EQ(Handle(0x200), m_wrapper.GetGpuHandle());
}
