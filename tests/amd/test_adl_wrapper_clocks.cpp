// CATIADLWrapper clocks and voltages: performance levels, absolute clocks, clock and
// voltage offsets, current activity, for Overdrive 5, 6, N (plain and X2) and 8, and the
// private escapes of unofficial overclocking.
#include "amd/AdlWrapperTestSupport.h"
#include "amd/CatalystTestSupport.h"

#include <climits>
#include <utility>

namespace
{
// Levels of a fake driver: {clock, memory clock, voltage, enabled} in driver units.
struct Level
{
    // In units of 10 kHz, whereas the wrapper works in kHz: 80000 here reads back as 800000.
    int nClock;
    int nMemory;
    // In millivolts, the unit the wrapper returns, so no factor applies.
    int nVddc;
    // Used by the Overdrive N tables only; the other generations leave it 0.
    int nEnabled;
};

// Plays the driver for the clock tests. The Set functions store level tables in the fixture and
// register static handlers with the fixture as context; the Get handlers answer from those tables,
// and the write handlers record what the wrapper sends. A test then compares the wrapper's kHz
// values and the recorded writes with its tables. Writes through the private escapes end up in the
// member escapes instead.
class AdlWrapperClockTest : public AdlWrapperTest
{
protected:
    void SetUp() override
    {
        AdlWrapperTest::SetUp();
        // Comes before any wrapper call of the test, so that the private escapes reach the fake
        // display driver from the start.
        FakeGdi::Install(&escapes);
        if (pdl.Load(FakesFolder() + "\\atipdlxx.dll"))
            pdl.SetEscapeHandler(FakeDisplayDriver::Handler, &escapes);
    }
    void TearDown() override
    {
        // The base fixture goes down first, while the fake display library and GDI are still in
        // place for whatever it calls on its way out.
        AdlWrapperTest::TearDown();
        pdl.Unload();
        FakeGdi::Uninstall();
    }

    CAdlTestWrapper& W() { return *m_pWrapper; }

    // One GPU of generation nVersion, initialised and selected.
    void InitGpu(int nVersion)
    {
        // Overdrive N capabilities, Overdrive 8 ranges and sensors have to be scripted before this
        // call, because the wrapper caches what it finds during initialisation. The Overdrive 5
        // and 6 tables may follow it, as they are queried when needed.
        SetupGpus(1, nVersion);
        ASSERT_TRUE(InitWrapper());
    }

    // ---- Overdrive 5 ----
    void SetOD5(const std::vector<Level>& current, const std::vector<Level>& defaults, ADLODParameterRange vddc = {})
    {
        od5Current = current;
        od5Default = defaults;
        ADLODParameters params = {};
        params.iSize = sizeof(params);
        // The wrapper sizes its level buffer from this count, and OD5Get checks that size against
        // the table it is asked for.
        params.iNumberOfPerformanceLevels = (int)current.size();
        params.iActivityReportingSupported = 1;
        params.sEngineClock = {30000, 120000, 100};
        params.sMemoryClock = {15000, 140000, 100};
        // Left out, the voltage range is all zero; a step of 0 means that no voltage can be
        // rounded to it.
        params.sVddc = vddc;
        FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_ODParameters_Get, 1, params);
        FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_ODPerformanceLevels_Get, &OD5Get, this);
        FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_ODPerformanceLevels_Set, &OD5Set, this);
    }
    static int OD5Get(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        ADLODPerformanceLevels* p = reinterpret_cast<ADLODPerformanceLevels*>(args[2]);
        // Argument 1 is the default flag, argument 2 the caller's buffer.
        const std::vector<Level>& levels = args[1] ? pTest->od5Default : pTest->od5Current;
        // One level is part of the 20 bytes and each further one adds 12, so three levels make 2 *
        // 12 + 20 = 44. The loop below writes that many levels, so the buffer must have room for
        // them.
        EXPECT_EQ((int)((levels.size() - 1) * 12 + 20), p->iSize);
        for (size_t i = 0; i < levels.size(); i++)
            p->aLevels[i] = {levels[i].nClock, levels[i].nMemory, levels[i].nVddc};
        return ADL_OK;
    }
    // Records the table as it arrives and then returns nSetStatus, so a write shows up in writes
    // even when it is made to fail.
    static int OD5Set(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        ADLODPerformanceLevels* p = reinterpret_cast<ADLODPerformanceLevels*>(args[1]);
        std::vector<Level> written;
        // The structure carries no level count, so the length comes from the current table.
        for (size_t i = 0; i < pTest->od5Current.size(); i++)
            written.push_back({p->aLevels[i].iEngineClock, p->aLevels[i].iMemoryClock, p->aLevels[i].iVddc, 0});
        pTest->writes.push_back(written);
        return pTest->nSetStatus;
    }

    // ---- Overdrive 6 ----
    void SetOD6(const std::vector<Level>& current, const std::vector<Level>& defaults)
    {
        // The Overdrive 5 vectors serve Overdrive 6 too, so a test has the levels of one of the
        // two generations at a time.
        od5Current = current;
        od5Default = defaults;
        ADLOD6Capabilities caps = {};
        caps.iCapabilities = 0x4;
        caps.iNumberOfPerformanceLevels = (int)current.size();
        caps.sEngineClockRange = {30000, 120000, 100};
        caps.sMemoryClockRange = {15000, 140000, 100};
        FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_Capabilities_Get, 1, caps);
        FakeAdl::SetHandler(ADL_EP_ADL_Overdrive6_StateInfo_Get, &OD6Get, this);
        FakeAdl::SetHandler(ADL_EP_ADL_Overdrive6_State_Set, &OD6Set, this);
    }
    static int OD6Get(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        ADLOD6StateInfo* p = reinterpret_cast<ADLOD6StateInfo*>(args[2]);
        // State 1 asks for the default levels and state 4 for the current ones; another value
        // would be a wrong request by the wrapper.
        EXPECT_TRUE(args[1] == 1 || args[1] == 4);
        const std::vector<Level>& levels = args[1] == 1 ? pTest->od5Default : pTest->od5Current;
        // The caller has to fill in the level count before the call, because it tells how much
        // room the buffer has.
        EXPECT_EQ((int)levels.size(), p->iNumberOfPerformanceLevels);
        for (size_t i = 0; i < levels.size(); i++)
            p->aLevels[i] = {levels[i].nClock, levels[i].nMemory};
        return ADL_OK;
    }
    static int OD6Set(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        // Changed clocks are written under state 1, although the same number selects the defaults
        // when reading.
        EXPECT_EQ(1u, args[1]);
        ADLOD6StateInfo* p = reinterpret_cast<ADLOD6StateInfo*>(args[2]);
        std::vector<Level> written;
        for (size_t i = 0; i < pTest->od5Current.size(); i++)
            written.push_back({p->aLevels[i].iEngineClock, p->aLevels[i].iMemoryClock, 0, 0});
        pTest->writes.push_back(written);
        return pTest->nSetStatus;
    }

    // ---- Overdrive N ----
    // Capabilities: plain (bX2 false: the X2 query fails) or X2 with X2 clock control.
    void SetODNCaps(bool bX2, int nLevels, ADLODNParameterRange engine, ADLODNParameterRange memory,
                    ADLODNParameterRange vddc)
    {
        ADLODNCapabilities caps = {};
        caps.iMaximumNumberOfPerformanceLevels = nLevels;
        caps.sEngineClockRange = engine;
        caps.sMemoryClockRange = memory;
        caps.svddcRange = vddc;
        // The plain capabilities are answered in both forms, so with bX2 false the wrapper still
        // has something to fall back on.
        FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_Capabilities_Get, 2, caps);
        if (bX2)
        {
            ADLODNCapabilitiesX2 capsX2 = {};
            capsX2.iMaximumNumberOfPerformanceLevels = nLevels;
            capsX2.sEngineClockRange = engine;
            capsX2.sMemoryClockRange = memory;
            capsX2.svddcRange = vddc;
            FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_CapabilitiesX2_Get, 2, capsX2);
        }
        else
            FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_CapabilitiesX2_Get, ADL_ERR);
    }
    // The system (index 0) and memory (index 1) clocks by mode: current and default.
    void SetODNClocks(const std::vector<Level>& system, const std::vector<Level>& systemDefault,
                      const std::vector<Level>& memory, const std::vector<Level>& memoryDefault)
    {
        // First index: 0 system, 1 memory. Second index: 0 current, 1 default. ODNGet picks its
        // table by the same two numbers.
        odn[0][0] = system;
        odn[0][1] = systemDefault;
        odn[1][0] = memory;
        odn[1][1] = memoryDefault;
        // One handler serves the plain and the X2 calls and tells them apart by the entry point.
        for (DWORD ep : {ADL_EP_ADL2_OverdriveN_SystemClocks_Get, ADL_EP_ADL2_OverdriveN_MemoryClocks_Get,
                         ADL_EP_ADL2_OverdriveN_SystemClocksX2_Get, ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Get})
            FakeAdl::SetHandler(ep, &ODNGet, this);
        for (DWORD ep : {ADL_EP_ADL2_OverdriveN_SystemClocks_Set, ADL_EP_ADL2_OverdriveN_MemoryClocks_Set,
                         ADL_EP_ADL2_OverdriveN_SystemClocksX2_Set, ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set})
            FakeAdl::SetHandler(ep, &ODNSet, this);
    }
    static bool IsX2(DWORD ep)
    {
        return ep == ADL_EP_ADL2_OverdriveN_SystemClocksX2_Get || ep == ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Get ||
               ep == ADL_EP_ADL2_OverdriveN_SystemClocksX2_Set || ep == ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set;
    }
    static int IsMemory(DWORD ep)
    {
        return ep == ADL_EP_ADL2_OverdriveN_MemoryClocks_Get || ep == ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Get ||
               ep == ADL_EP_ADL2_OverdriveN_MemoryClocks_Set || ep == ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set;
    }
    // Treats both structures as plain ints: a header of three, then three ints per level in the
    // plain form and four in the X2 form. Only the stride differs, so one loop fills either.
    static int ODNGet(void* pContext, DWORD ep, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        int* p = reinterpret_cast<int*>(args[2]);  // {size, mode, count, levels...}
        int nMode = p[1];
        // Reads use mode 0 for the current and 1 for the default table; the mode then picks the
        // second index of odn.
        EXPECT_TRUE(nMode == 0 || nMode == 1);
        const std::vector<Level>& levels = pTest->odn[IsMemory(ep)][nMode == 1];
        int nStride = IsX2(ep) ? 4 : 3;
        // Three levels take 2 * 16 + 28 = 60 bytes in the X2 form and (3 + 1) * 12 = 48 in the
        // plain form, each being the 12 byte header plus the levels.
        EXPECT_EQ(IsX2(ep) ? (int)(levels.size() - 1) * 16 + 28 : (int)(levels.size() + 1) * 12, p[0]);
        EXPECT_EQ((int)levels.size(), p[2]);
        for (size_t i = 0; i < levels.size(); i++)
        {
            // Clock, voltage and enabled flag take the first three ints of a level; the fourth of
            // the X2 form is left as the caller had it.
            p[3 + i * nStride] = levels[i].nClock;
            p[4 + i * nStride] = levels[i].nVddc;
            p[5 + i * nStride] = levels[i].nEnabled;
        }
        // An entry point without an entry yields 0, which is ADL_OK, so reads succeed unless a
        // test says otherwise. The buffer has been filled even when an error is returned.
        return pTest->odnGetStatus[ep];
    }
    static int ODNSet(void* pContext, DWORD ep, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        const int* p = reinterpret_cast<const int*>(args[2]);
        int nStride = IsX2(ep) ? 4 : 3;
        std::vector<Level> written;
        // Goes by the count in the written structure, so the recorded length is what the wrapper
        // claimed to send.
        for (int i = 0; i < p[2]; i++)
            written.push_back({p[3 + i * nStride], 0, p[4 + i * nStride], p[5 + i * nStride]});
        pTest->odnWrites.push_back({ep, written});
        // Kept apart from the levels so that a test can compare the modes of several writes at
        // once.
        pTest->odnModes.push_back(p[1]);
        return pTest->nSetStatus;
    }

    // ---- Overdrive 8 ----
    void SetOD8(int nCaps, const std::vector<ADLOD8SingleInitSetting>& settings, const std::vector<int>& current)
    {
        // Stores ranges and current values, both indexed by setting number. The ranges are what
        // the wrapper keeps from initialisation, so this goes before InitGpu.
        SetOD8InitSettingsX2(nCaps, settings);
        SetOD8CurrentSettingsX2(current);
        FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Setting_Set, &OD8Set, this);
    }
    static int OD8Set(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        AdlWrapperClockTest* pTest = static_cast<AdlWrapperClockTest*>(pContext);
        // Copies the whole structure, because the caller's buffer need not outlive the call.
        pTest->od8Writes.push_back(*reinterpret_cast<const ADLOD8SetSetting*>(args[2]));
        const ADLOD8CurrentSetting* pOut = reinterpret_cast<const ADLOD8CurrentSetting*>(args[3]);
        // Argument 3 is an output, yet its count has to be filled in beforehand.
        EXPECT_EQ(ADL_OD8_COUNT, pOut->count);
        return pTest->nSetStatus;
    }
    // 39 settings with every range [0, 0] but the ones given.
    static std::vector<ADLOD8SingleInitSetting> OD8Settings(
        const std::vector<std::pair<int, ADLOD8SingleInitSetting>>& given)
    {
        std::vector<ADLOD8SingleInitSetting> settings(ADL_OD8_COUNT);
        // A setting is given as number, minimum, maximum, default. Those a test does not name get
        // an empty range under their own number.
        for (int i = 0; i < ADL_OD8_COUNT; i++)
            settings[i] = {i, 0, 0, 0};
        for (const auto& g : given)
            settings[g.first] = g.second;
        return settings;
    }

    // The unofficial path refuses an adapter that the driver does not report as accessible.
    void MakeAccessible() { FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_Accessibility_Get, 1, 1); }

    std::vector<Level> od5Current;
    std::vector<Level> od5Default;
    std::vector<std::vector<Level>> writes;
    std::vector<Level> odn[2][2];
    // Statuses by entry point for the Overdrive N reads; clearing the map makes them succeed
    // again.
    std::map<DWORD, int> odnGetStatus;
    std::vector<std::pair<DWORD, std::vector<Level>>> odnWrites;
    std::vector<int> odnModes;
    std::vector<ADLOD8SetSetting> od8Writes;
    // Returned by the write handlers of all four generations after they have recorded the write.
    int nSetStatus = ADL_OK;

    FakeDisplayDriver escapes;
    FakePdlClient pdl;
};

// ---- Overdrive 5 ----

TEST_F(AdlWrapperClockTest, OD5ReadsLevelsInDriverUnits)
{
    InitGpu(5);
    // Only the top level differs between the two tables, so the value read there tells which one
    // was used.
    SetOD5({{30000, 15000, 900, 0}, {50000, 100000, 1000, 0}, {80000, 100000, 1100, 0}},
           {{30000, 15000, 900, 0}, {50000, 100000, 1000, 0}, {75000, 100000, 1050, 0}});
    EXPECT_EQ(3u, W().GetPerfLevelsNum());
    DWORD dwCore = 0, dwMemory = 0, dwVoltage = 0;
    EXPECT_EQ(1, W().GetPerfClocks(2, &dwCore, &dwMemory, &dwVoltage, 0));
    EXPECT_EQ(800000u, dwCore);
    EXPECT_EQ(1000000u, dwMemory);
    EXPECT_EQ(1100u, dwVoltage);
    // The index is held to the last level, so 9 reads level 2 and its default of 75000 * 10.
    EXPECT_EQ(1, W().GetPerfClocks(9, &dwCore, nullptr, nullptr, 1));  // beyond the last level
    EXPECT_EQ(750000u, dwCore);

    DWORD range[6] = {};
    // The outputs come in pairs of minimum and maximum: core, memory, voltage.
    EXPECT_EQ(1, W().GetPerfClocksRange(0, &range[0], &range[1], &range[2], &range[3], &range[4], &range[5]));
    EXPECT_EQ(300000u, range[0]);
    EXPECT_EQ(1200000u, range[1]);
    EXPECT_EQ(150000u, range[2]);
    EXPECT_EQ(1400000u, range[3]);
    EXPECT_EQ(1, W().IsActivityReportingSupported());
    EXPECT_EQ(1, W().IsCoreClockControlSupported());
    EXPECT_EQ(1, W().IsMemoryClockControlSupported());
}

TEST_F(AdlWrapperClockTest, OD5SetEditsTheLastLevelAndEveryLevelSharingItsMemoryClock)
{
    InitGpu(5);
    // The default table is empty on purpose: had the wrapper asked for it here, the size check in
    // OD5Get would fail.
    SetOD5({{30000, 15000, 900, 0}, {50000, 100000, 1000, 0}, {80000, 100000, 1100, 0}}, {});
    // Index 7 is held to level 2. Its old memory clock of 100000 is shared by level 1, so both get
    // 1100000 / 10 = 110000.
    EXPECT_EQ(1, W().SetPerfClocks(7, 900000, 1100000, 1150));
    ASSERT_EQ(1u, writes.size());
    const std::vector<Level>& w = writes[0];
    EXPECT_EQ(30000, w[0].nClock);
    EXPECT_EQ(15000, w[0].nMemory);  // did not share the old memory clock
    EXPECT_EQ(50000, w[1].nClock);
    EXPECT_EQ(110000, w[1].nMemory);
    // Only the memory clock spreads to the sharing level; its core clock and voltage stay its own.
    EXPECT_EQ(1000, w[1].nVddc);
    EXPECT_EQ(90000, w[2].nClock);
    EXPECT_EQ(110000, w[2].nMemory);
    EXPECT_EQ(1150, w[2].nVddc);

    nSetStatus = ADL_ERR;
    // A request of 0 leaves that value unchanged; the result is 0 here only because the driver
    // refuses the write.
    EXPECT_EQ(0, W().SetPerfClocks(2, 900000, 0, 0));
}

TEST_F(AdlWrapperClockTest, OD5ForcedMaximumPerformance)
{
    InitGpu(5);
    std::vector<Level> defaults = {{30000, 15000, 900, 0}, {75000, 100000, 1050, 0}};
    SetOD5({{30000, 15000, 900, 0}, {80000, 100000, 1100, 0}}, defaults);
    // From here on a write gives each level the values of the requested one, so the GPU cannot
    // drop to a slower level.
    W().ForceMaxPerf(1);
    EXPECT_EQ(1, W().SetPerfClocks(1, 850000, 1000000, 0));
    ASSERT_EQ(1u, writes.size());
    for (const Level& level : writes[0])
    {
        EXPECT_EQ(85000, level.nClock);
        EXPECT_EQ(100000, level.nMemory);
        // No voltage was requested, so the levels take the 1100 that the top level already has.
        EXPECT_EQ(1100, level.nVddc);
    }

    // The default clocks: the default table goes back as the driver gave it.
    EXPECT_EQ(1, W().SetPerfClocks(1, 750000, 1000000, 0));
    // 750000 and 1000000 are the top default level times ten, and this is recognised even with
    // forcing on: level 0 returns to 30000 and is not raised.
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(30000, writes[1][0].nClock);
    EXPECT_EQ(75000, writes[1][1].nClock);
    EXPECT_EQ(1050, writes[1][1].nVddc);
}

TEST_F(AdlWrapperClockTest, FindClosestVoltageRoundsUpToTheStep)
{
    InitGpu(5);
    // The level values are fillers; only the voltage range of 800 to 1200 in steps of 6 matters.
    SetOD5({{1, 1, 1, 0}}, {}, {800, 1200, 6});
    struct
    {
        DWORD dwRequest;
        DWORD dwExpected;
    } cases[] = {{1012, 1016}, {1016, 1016}, {700, 800}, {1300, 1200}, {800, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(c.dwExpected, W().FindClosestVoltage(c.dwRequest)) << c.dwRequest;

    SetOD5({{1, 1, 1, 0}}, {}, {800, 1200, 0});
    // With a step of 0 there is nothing to divide by, and the answer is 0 instead of a voltage.
    EXPECT_EQ(0u, W().FindClosestVoltage(1012));
}

TEST_F(AdlWrapperClockTest, OD5ActivityAndNoVoltageOffset)
{
    InitGpu(5);
    ADLPMActivity activity = {};
    activity.iEngineClock = 85000;
    activity.iMemoryClock = 100000;
    activity.iVddc = 1125;
    activity.iActivityPercent = 42;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_CurrentActivity_Get, 1, activity);
    DWORD v[4] = {};
    EXPECT_EQ(1, W().GetCurrentActivity(&v[0], &v[1], &v[2], &v[3]));
    EXPECT_EQ(850000u, v[0]);
    EXPECT_EQ(1000000u, v[1]);
    EXPECT_EQ(1125u, v[2]);
    EXPECT_EQ(42u, v[3]);
    // Overdrive 5 sets voltages per level and has no offset, so both offset calls answer 0.
    EXPECT_EQ(0, W().IsVoltageBoostControlSupported());
    EXPECT_EQ(0, W().SetVoltageBoost(10));
    // The value for a reading that is not available, distinct from a usage of 0 percent.
    EXPECT_EQ(0xFFFFFFFFu, W().GetFbUsage());
    EXPECT_EQ(0, W().GetCurrentVoltage(&v[0]));
}

// ---- Overdrive 6 ----

TEST_F(AdlWrapperClockTest, OD6StatesAndVoltageOffset)
{
    InitGpu(6);
    SetOD6({{30000, 15000, 0, 0}, {80000, 100000, 0, 0}}, {{30000, 15000, 0, 0}, {75000, 90000, 0, 0}});
    EXPECT_EQ(2u, W().GetPerfLevelsNum());
    // The voltage starts at 55 to show that the call does write it: Overdrive 6 levels have none,
    // and 0 is reported.
    DWORD dwCore = 0, dwMemory = 0, dwVoltage = 55;
    EXPECT_EQ(1, W().GetPerfClocks(1, &dwCore, &dwMemory, &dwVoltage, 1));
    EXPECT_EQ(750000u, dwCore);
    EXPECT_EQ(900000u, dwMemory);
    EXPECT_EQ(0u, dwVoltage);

    // The memory request of 0 keeps the 100000 of the level, and the voltage is dropped without
    // making the call fail.
    EXPECT_EQ(1, W().SetPerfClocks(1, 900000, 0, 1200));
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(90000, writes[0][1].nClock);
    EXPECT_EQ(100000, writes[0][1].nMemory);

    // The driver counts in thousandths of a millivolt, the wrapper's offsets in millivolts: a
    // range of -100000 to 100000 becomes -100 to 100.
    ADLOD6VoltageControlInfo info = {-100000, 100000, 6250, 0, 0};
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_VoltageControlInfo_Get, 1, info);
    // The call has two outputs: argument 1 gets the current offset and argument 2 the default.
    // 25000 reads as 25, and 6250 is cut to 6.
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_VoltageControl_Get, 1, 25000);
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_VoltageControl_Get, 2, 6250);
    LONG n = 0;
    EXPECT_EQ(1, W().IsVoltageBoostControlSupported());
    EXPECT_EQ(1, W().GetVoltageBoost(&n));
    EXPECT_EQ(25, n);
    EXPECT_EQ(1, W().GetVoltageBoostDefault(&n));
    EXPECT_EQ(6, n);
    EXPECT_EQ(1, W().GetVoltageBoostMin(&n));
    EXPECT_EQ(-100, n);
    EXPECT_EQ(1, W().GetVoltageBoostMax(&n));
    EXPECT_EQ(100, n);
    // Steps are counted from the minimum and rounded up. -10000 lies 90000 above it, which is 14.4
    // steps; 15 steps of 6250 give 93750 and thus -6250. In the same way 10000 goes to 12500.
    EXPECT_EQ(-6250, W().FindClosestVoltageBoost(-10000));
    EXPECT_EQ(12500, W().FindClosestVoltageBoost(10000));
    EXPECT_EQ(100000, W().FindClosestVoltageBoost(200000));

    EXPECT_EQ(1, W().SetVoltageBoost(-10));
    // -10 mV becomes -10000 and is rounded to the step at -6250. The cast through INT_PTR extends
    // the sign, so the expected value matches the recorded argument in 64 bit builds too.
    EXPECT_EQ((UINT_PTR)(INT_PTR)-6250, FakeAdl::GetLastCall(ADL_EP_ADL_Overdrive6_VoltageControl_Set).args[1]);

    info.iStepValue = 0;  // no step: nothing to round to
    // The reset drops the scripted range as well, so the changed one has to be set again; the
    // wrapper asks for it on each use.
    FakeAdl::Reset();
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_VoltageControlInfo_Get, 1, info);
    EXPECT_EQ(0, W().FindClosestVoltageBoost(-10000));
}

// ---- Overdrive N ----

TEST_F(AdlWrapperClockTest, ODNEditLandsOnTheHighestLevelWithAClock)
{
    // A range is given as mode, minimum, maximum, step, default. It comes before InitGpu because
    // the capabilities are cached there.
    SetODNCaps(false, 3, {0, 30000, 150000, 1, 0}, {0, 50000, 120000, 1, 0}, {0, 800, 1200, 6, 0});
    InitGpu(7);
    // Level 2 has a clock of 0 in each table, so level 1 is the highest that can be read or
    // edited.
    SetODNClocks({{30000, 0, 800, 1}, {90000, 0, 1000, 1}, {0, 0, 0, 0}}, {{30000, 0, 800, 1}, {85000, 0, 950, 1}, {0, 0, 0, 0}},
                 {{50000, 0, 800, 1}, {100000, 0, 900, 1}, {0, 0, 0, 0}}, {{50000, 0, 800, 1}, {95000, 0, 900, 1}, {0, 0, 0, 0}});
    EXPECT_EQ(3u, W().GetPerfLevelsNum());
    DWORD dwCore = 0, dwMemory = 0, dwVoltage = 0;
    // Index 2 names the empty level and is answered from level 1.
    EXPECT_EQ(1, W().GetPerfClocks(2, &dwCore, &dwMemory, &dwVoltage, 0));
    EXPECT_EQ(900000u, dwCore);
    EXPECT_EQ(1000000u, dwMemory);
    EXPECT_EQ(1000u, dwVoltage);

    EXPECT_EQ(1, W().SetPerfClocks(5, 1000000, 1100000, 1050));
    // Core and memory clocks live in separate tables, so one request makes two driver calls,
    // system first.
    ASSERT_EQ(2u, odnWrites.size());
    EXPECT_EQ((DWORD)ADL_EP_ADL2_OverdriveN_SystemClocks_Set, odnWrites[0].first);
    EXPECT_EQ(100000, odnWrites[0].second[1].nClock);
    EXPECT_EQ(1050, odnWrites[0].second[1].nVddc);
    // The empty level goes back empty; giving it a clock would turn it into a usable level.
    EXPECT_EQ(0, odnWrites[0].second[2].nClock);
    EXPECT_EQ((DWORD)ADL_EP_ADL2_OverdriveN_MemoryClocks_Set, odnWrites[1].first);
    EXPECT_EQ(110000, odnWrites[1].second[1].nClock);
    // Writes go out under mode 3, unlike the modes 0 and 1 used for reading.
    EXPECT_EQ((std::vector<int>{3, 3}), odnModes);

    EXPECT_EQ(1016u, W().FindClosestVoltage(1012));
    DWORD range[6] = {};
    EXPECT_EQ(1, W().GetPerfClocksRange(0, &range[0], &range[1], &range[2], &range[3], &range[4], &range[5]));
    EXPECT_EQ(300000u, range[0]);
    EXPECT_EQ(1500000u, range[1]);
    EXPECT_EQ(1200u, range[5]);
}

TEST_F(AdlWrapperClockTest, ODNClockOffsetsOfExtremeDriverClocksAreHeldToTheRange)
{
    // The offsets are differences of the driver's ints times ten: held to the LONG range.
    SetODNCaps(false, 3, {0, INT_MIN, INT_MAX, 1, 0}, {0, 50000, 120000, 1, 0}, {0, 800, 1200, 6, 0});
    InitGpu(7);
    struct Case
    {
        const char* pszWhat;
        int nCurrent, nDefault;
        LONG nOffset;
    } cases[] = {
        {"a current clock far above its default", INT_MAX, -100, LONG_MAX},
        {"a current clock far below its default", INT_MIN, 100, LONG_MIN},
        {"a small offset", 100100, 100000, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // The third level is the top one with a clock, so the offset is taken from its current and
        // default value.
        SetODNClocks({{30000, 0, 800, 1}, {60000, 0, 900, 1}, {c.nCurrent, 0, 1000, 1}},
                     {{30000, 0, 800, 1}, {60000, 0, 900, 1}, {c.nDefault, 0, 1000, 1}},
                     {{50000, 0, 800, 1}, {100000, 0, 900, 1}, {0, 0, 0, 0}},
                     {{50000, 0, 800, 1}, {95000, 0, 900, 1}, {0, 0, 0, 0}});
        LONG v[4] = {};
        EXPECT_EQ(1, W().ODN_GetCoreClockBoost(&v[0], &v[1], &v[2], &v[3]));
        // INT_MAX - (-100) is too large for an int even before the factor of ten, so the
        // calculation needs a wider type before it is held to LONG. The small case gives (100100 -
        // 100000) * 10 = 1000.
        EXPECT_EQ(c.nOffset, v[0]);
        EXPECT_EQ(LONG_MIN, v[1]);  // the range's ends against the default
        EXPECT_EQ(LONG_MAX, v[2]);
    }
}

TEST_F(AdlWrapperClockTest, ODNClockOffsetsAgainstTheDefaults)
{
    SetODNCaps(false, 3, {0, 30000, 100000, 1, 0}, {0, 50000, 120000, 1, 0}, {0, 800, 1200, 6, 0});
    InitGpu(7);
    SetODNClocks({{30000, 0, 800, 1}, {88000, 0, 1000, 0}, {92000, 0, 1000, 1}},
                 {{30000, 0, 800, 1}, {85000, 0, 950, 1}, {90000, 0, 950, 1}},
                 {{50000, 0, 800, 1}, {100000, 0, 900, 1}, {0, 0, 0, 0}}, {{50000, 0, 800, 1}, {95000, 0, 900, 1}, {0, 0, 0, 0}});
    LONG v[4] = {};
    EXPECT_EQ(1, W().ODN_GetCoreClockBoost(&v[0], &v[1], &v[2], &v[3]));
    // Offsets are taken at the top level: (92000 - 90000) * 10 = 20000. The limits are the range's
    // ends against the same default: (30000 - 90000) * 10 = -600000 and (100000 - 90000) * 10 =
    // 100000.
    EXPECT_EQ(20000, v[0]);
    EXPECT_EQ(-600000, v[1]);
    EXPECT_EQ(100000, v[2]);
    EXPECT_EQ(0, v[3]);
    EXPECT_EQ(1, W().ODN_GetMemoryClockBoost(&v[0], &v[1], &v[2], &v[3]));
    // (100000 - 95000) * 10.
    EXPECT_EQ(50000, v[0]);  // level 1: the top level with a clock

    // 150009 / 10 is cut to 15000. Level 0 goes from 30000 to 45000, while level 2 would pass
    // 100000 and is held there.
    EXPECT_EQ(1, W().ODN_SetCoreClockBoost(150009));  // +15000, clamped to the range maximum
    ASSERT_EQ(1u, odnWrites.size());
    const std::vector<Level>& w = odnWrites[0].second;
    EXPECT_EQ(100000, w[2].nClock);
    EXPECT_EQ(88000, w[1].nClock);  // a disabled level keeps its clock
    EXPECT_EQ(45000, w[0].nClock);
    EXPECT_EQ(3, odnModes[0]);
}

TEST_F(AdlWrapperClockTest, ODNX2UsesTheX2CallsAndCorrectsEnabledFlags)
{
    SetODNCaps(true, 2, {0, 30000, 150000, 1, 0}, {0, 50000, 120000, 1, 0}, {0, 800, 1200, 6, 0});
    InitGpu(7);
    // One current level in each table has the enabled flag 2, to be seen as 1 in the writes below.
    SetODNClocks({{30000, 0, 800, 2}, {90000, 0, 1000, 1}}, {{30000, 0, 800, 1}, {85000, 0, 950, 1}},
                 {{50000, 0, 800, 1}, {100000, 0, 900, 2}}, {{50000, 0, 800, 1}, {95000, 0, 900, 1}});
    DWORD dwCore = 0;
    EXPECT_EQ(1, W().GetPerfClocks(1, &dwCore, nullptr, nullptr, 1));
    EXPECT_EQ(850000u, dwCore);
    // With X2 control available, the plain read is not tried at all.
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocks_Get));

    nSetStatus = ADL_OK;
    // Only the memory read fails, after the system clocks have been written, so the request is
    // half done when the error occurs.
    odnGetStatus[ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Get] = ADL_ERR;
    EXPECT_EQ(1, W().SetPerfClocks(1, 950000, 1100000, 0));  // the memory read fails: the first result stays
    ASSERT_EQ(1u, odnWrites.size());
    EXPECT_EQ((DWORD)ADL_EP_ADL2_OverdriveN_SystemClocksX2_Set, odnWrites[0].first);
    EXPECT_EQ(95000, odnWrites[0].second[1].nClock);
    EXPECT_EQ(1, odnWrites[0].second[0].nEnabled);  // 2 became 1

    odnGetStatus.clear();
    odnWrites.clear();
    nSetStatus = ADL_ERR;
    // A core request of 0 skips the system table entirely, so the refused memory write is the only
    // call and decides the result.
    EXPECT_EQ(0, W().SetPerfClocks(1, 0, 1100000, 0));
    ASSERT_EQ(1u, odnWrites.size());
    EXPECT_EQ((DWORD)ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set, odnWrites[0].first);
    EXPECT_EQ(1, odnWrites[0].second[1].nEnabled);
}

TEST_F(AdlWrapperClockTest, ODNWithoutUsableCapabilitiesReadsLikeOD6ButWritesNothing)
{
    // X2 capabilities without X2 clock control and no plain capabilities: neither form.
    SetODNCaps(true, 2, {0, 30000, 150000, 1, 0}, {0, 50000, 120000, 1, 0}, {0, 800, 1200, 6, 0});
    InitGpu(7);
    DWORD dwAdapter = W().m_dwSelectedAdapter;
    // The cached flags are cleared by hand after initialisation, which yields the state with
    // neither form available.
    W().m_bODNClockControlX2[dwAdapter] = 0;
    W().m_bODNCapsValid[dwAdapter] = 0;
    // The Overdrive 6 table has 80000 at level 1 and the Overdrive N table 90000, so the clock
    // read shows which one answered.
    SetOD6({{30000, 15000, 0, 0}, {80000, 100000, 0, 0}}, {{30000, 15000, 0, 0}, {75000, 90000, 0, 0}});
    SetODNClocks({{30000, 0, 800, 1}, {90000, 0, 1000, 1}}, {{30000, 0, 800, 1}, {85000, 0, 950, 1}},
                 {{50000, 0, 800, 1}, {100000, 0, 900, 1}}, {{50000, 0, 800, 1}, {95000, 0, 900, 1}});

    DWORD dwCore = 0;
    EXPECT_EQ(1, W().GetPerfClocks(1, &dwCore, nullptr, nullptr, 0));
    EXPECT_EQ(800000u, dwCore);

    // Reading may fall back to Overdrive 6, writing may not: the request fails, and neither
    // generation's write call is made.
    EXPECT_EQ(0, W().SetPerfClocks(1, 900000, 1000000, 0));
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(odnWrites.empty());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive6_State_Set));
}

TEST_F(AdlWrapperClockTest, ActivityFallsBackThroughTheOlderGenerations)
{
    SetODNCaps(false, 3, {}, {}, {});
    InitGpu(7);
    ADLODNPerformanceStatus odn = {};
    // Each generation gets its own clock and activity, so the values returned identify the one
    // that answered.
    odn.iCoreClock = 90000;
    odn.iMemoryClock = 100000;
    odn.iGPUActivityPercent = 70;
    FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_PerformanceStatus_Get, 2, odn);
    ADLOD6CurrentStatus od6 = {};
    od6.iEngineClock = 80000;
    od6.iActivityPercent = 60;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_CurrentStatus_Get, 1, od6);
    ADLPMActivity od5 = {};
    od5.iEngineClock = 70000;
    od5.iVddc = 1000;
    od5.iActivityPercent = 50;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_CurrentActivity_Get, 1, od5);

    // Columns: the three driver statuses, newest generation first, then the result and outputs.
    // Only the Overdrive 5 answer here carries a voltage; the other two give 0.
    struct
    {
        int nODNStatus;
        int nOD6Status;
        int nOD5Status;
        int nResult;
        DWORD dwCore;
        DWORD dwVoltage;
        DWORD dwActivity;
    } cases[] = {
        {ADL_OK, ADL_OK, ADL_OK, 1, 900000, 0, 70},
        {ADL_ERR, ADL_OK, ADL_OK, 1, 800000, 0, 60},
        {ADL_ERR, ADL_ERR, ADL_OK, 1, 700000, 1000, 50},
        {ADL_ERR, ADL_ERR, ADL_ERR, 0, 5, 5, 5},
    };
    for (const auto& c : cases)
    {
        FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_PerformanceStatus_Get, c.nODNStatus);
        FakeAdl::SetStatus(ADL_EP_ADL_Overdrive6_CurrentStatus_Get, c.nOD6Status);
        FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_CurrentActivity_Get, c.nOD5Status);
        // Starts at 5 so that the last case can show that the outputs stay untouched when all
        // three queries fail.
        DWORD dwCore = 5, dwVoltage = 5, dwActivity = 5;
        EXPECT_EQ(c.nResult, W().GetCurrentActivity(&dwCore, nullptr, &dwVoltage, &dwActivity));
        EXPECT_EQ(c.dwCore, dwCore);
        EXPECT_EQ(c.dwVoltage, dwVoltage);
        EXPECT_EQ(c.dwActivity, dwActivity);
    }
}

TEST_F(AdlWrapperClockTest, ODNClockControlSupportFollowsTheOption)
{
    SetODNCaps(false, 3, {}, {}, {});
    InitGpu(7);
    EXPECT_EQ(1, W().IsCoreClockControlSupported());
    // The option hides both clock controls at once but does not affect the activity readings.
    W().SetODNClockControl(0);
    EXPECT_EQ(0, W().IsCoreClockControlSupported());
    EXPECT_EQ(0, W().IsMemoryClockControlSupported());
    EXPECT_EQ(1, W().IsActivityReportingSupported());
}

// ---- Overdrive 8 ----

class AdlWrapperOD8ClockTest : public AdlWrapperClockTest
{
protected:
    void InitOD8(int nCaps, const std::vector<std::pair<int, ADLOD8SingleInitSetting>>& ranges)
    {
        // Current values in the units of Overdrive 8, MHz and millivolts, so a clock of 2000 here
        // is 2000000 for the wrapper. Settings not named stay 0.
        std::vector<int> current(ADL_OD8_COUNT, 0);
        current[0] = 2000;
        current[1] = 500;
        current[6] = 1950;
        current[7] = 1100;
        current[8] = 1000;
        current[37] = -20;
        // Before InitGpu, since the ranges used for clipping are taken from the initialisation.
        SetOD8(nCaps, OD8Settings(ranges), current);
        InitGpu(8);
        W().SetTuningControlOverride(0);
    }
};

TEST_F(AdlWrapperOD8ClockTest, CoreRequestWithBothClockBitsWritesCurveAndLimit)
{
    // Settings 0 and 6 both hold a core clock but have different maxima, so the clipped values
    // show that each is held to its own range.
    InitOD8(0x1 | 0x2 | 0x4, {{0, {0, 500, 2500, 2100}}, {6, {6, 800, 2400, 2050}}, {8, {8, 500, 1200, 1000}}});
    EXPECT_EQ(0, W().OD8_IsCoreClockBoostControlSupported());
    EXPECT_EQ(3u, W().GetPerfLevelsNum());

    EXPECT_EQ(1, W().SetPerfClocks(2, 3000000, 1100000, 0));
    ASSERT_EQ(1u, od8Writes.size());
    const ADLOD8SetSetting& set = od8Writes[0];
    EXPECT_EQ(ADL_OD8_COUNT, set.count);
    // 3000000 kHz is 3000 MHz, which exceeds both maxima: setting 6 ends at 2400 and setting 0 at
    // 2500.
    EXPECT_EQ(2400, set.od8SettingTable[6].value);  // clipped to the maximum
    EXPECT_EQ(2500, set.od8SettingTable[0].value);
    EXPECT_EQ(1100, set.od8SettingTable[8].value);
    // Settings 0 to 8 are requested together, also those whose value does not change.
    for (int s = 0; s <= 8; s++)
        EXPECT_EQ(1, set.od8SettingTable[s].requested) << s;
    EXPECT_EQ(0, set.od8SettingTable[37].requested);
    EXPECT_EQ(-20, set.od8SettingTable[37].value);  // current values carried over

    DWORD dwCore = 0, dwMemory = 0, dwVoltage = 0;
    EXPECT_EQ(1, W().GetPerfClocks(0, &dwCore, &dwMemory, &dwVoltage, 0));
    // With both bits present the core clock is read from setting 6, not from setting 0 with its
    // 2000, and the voltage from setting 7.
    EXPECT_EQ(1950000u, dwCore);
    EXPECT_EQ(1000000u, dwMemory);
    EXPECT_EQ(1100u, dwVoltage);
    EXPECT_EQ(1, W().GetPerfClocks(0, &dwCore, &dwMemory, &dwVoltage, 1));
    EXPECT_EQ(2050000u, dwCore);
}

TEST_F(AdlWrapperOD8ClockTest, ClippingTakesTheDefaultIntoTheRange)
{
    // The default of 2200 lies above the maximum of 2000, so the range used for clipping reaches
    // up to 2200.
    InitOD8(0x1, {{0, {0, 500, 2000, 2200}}});
    EXPECT_EQ(1, W().SetPerfClocks(0, 2100000, 0, 0));
    ASSERT_EQ(1u, od8Writes.size());
    EXPECT_EQ(2100, od8Writes[0].od8SettingTable[0].value);  // above the maximum, below the default
    // Without the second clock bit the curve's setting 6 is not part of the request.
    EXPECT_EQ(0, od8Writes[0].od8SettingTable[6].requested);
}

TEST_F(AdlWrapperClockTest, OD8ClipTouchesOnlySettingsWithACachedRange)
{
    // The driver lists two settings only.
    SetOD8(0x1, {{0, 500, 2000, 2200}, {1, 300, 900, 400}}, std::vector<int>(ADL_OD8_COUNT, 0));
    InitGpu(8);
    ADLOD8SetSetting set;
    memset(&set, 0, sizeof(set));
    set.od8SettingTable[0].value = 2500;
    set.od8SettingTable[1].value = 100;
    set.od8SettingTable[2].value = 12345;
    // Includes numbers on both sides of the table's bounds. They must be turned away before they
    // index the table or the cached ranges.
    for (int nSetting : {-1, 0, 1, 2, ADL_OD8_COUNT - 1, ADL_OD8_COUNT, 1000})
        W().ClipOD8SetSetting(&set, nSetting);
    W().ClipOD8SetSetting(nullptr, 0);
    EXPECT_EQ(2200, set.od8SettingTable[0].value);  // the default widens the range
    // 100 is raised to the minimum of 300.
    EXPECT_EQ(300, set.od8SettingTable[1].value);
    EXPECT_EQ(12345, set.od8SettingTable[2].value);  // no cached range: left alone
}

TEST_F(AdlWrapperOD8ClockTest, SuccessfulWriteLocksTheLevel)
{
    InitOD8(0x1, {{0, {0, 500, 2500, 2100}}});
    // With locking on, a level counts as done after its first successful write, and further
    // requests for it report success without a driver call.
    W().EnableMultiGpuClockControlLocking(1);
    EXPECT_EQ(1, W().SetPerfClocks(2, 2000000, 0, 0));
    EXPECT_EQ(1, W().IsClockControlLocked(2));
    EXPECT_EQ(1, W().SetPerfClocks(2, 2200000, 0, 0));  // locked: nothing reaches the driver
    EXPECT_EQ(1u, od8Writes.size());

    nSetStatus = ADL_ERR;
    // Uses level 1 because level 2 is locked by now and would report success without trying. A
    // failed write must leave the level unlocked so that it can be tried again.
    EXPECT_EQ(0, W().SetPerfClocks(1, 2000000, 0, 0));
    EXPECT_EQ(0, W().IsClockControlLocked(1));
}

TEST_F(AdlWrapperOD8ClockTest, ClockAndVoltageOffsets)
{
    // Setting 0 runs from -500 to 1000 here. With the same bit and a range that starts at 500 the
    // other tests set absolute clocks; with this range the core clock is an offset control and the
    // absolute one is not offered.
    InitOD8(0x1 | 0x20000, {{0, {0, -500, 1000, 0}}, {37, {37, -100, 50, 0}}});
    EXPECT_EQ(1, W().OD8_IsCoreClockBoostControlSupported());
    EXPECT_EQ(0, W().IsCoreClockControlSupported());
    EXPECT_EQ(1, W().OD8_IsVoltageBoostControlSupported());
    EXPECT_EQ(1, W().IsVoltageBoostControlSupported());
    LONG v[4] = {};
    EXPECT_EQ(1, W().OD8_GetCoreClockBoost(&v[0], &v[1], &v[2], &v[3]));
    // 2000 MHz times 1000; the limits are converted the same way.
    EXPECT_EQ(2000000, v[0]);
    EXPECT_EQ(-500000, v[1]);
    EXPECT_EQ(1000000, v[2]);
    LONG n = 0;
    EXPECT_EQ(1, W().GetVoltageBoost(&n));
    EXPECT_EQ(-20, n);
    EXPECT_EQ(1, W().GetVoltageBoostMin(&n));
    EXPECT_EQ(-100, n);

    EXPECT_EQ(1, W().OD8_SetCoreClockBoost(-99999));
    ASSERT_EQ(1u, od8Writes.size());
    EXPECT_EQ(-99, od8Writes[0].od8SettingTable[0].value);  // truncated towards zero
    EXPECT_EQ(1, od8Writes[0].od8SettingTable[0].requested);
    // An offset write requests its one setting only, unlike an absolute clock, which requests
    // settings 0 to 8.
    EXPECT_EQ(0, od8Writes[0].od8SettingTable[1].requested);

    EXPECT_EQ(1, W().SetVoltageBoost(-300));
    ASSERT_EQ(2u, od8Writes.size());
    // -300 is held to the minimum of -100 before it is sent.
    EXPECT_EQ(-100, od8Writes[1].od8SettingTable[37].value);
    EXPECT_EQ(1, od8Writes[1].od8SettingTable[37].requested);

    // The voltage of the levels reads the offset only where it is no offset control.
    DWORD dwVoltage = 77;
    EXPECT_EQ(1, W().GetPerfClocks(0, nullptr, nullptr, &dwVoltage, 0));
    // Setting 37 is an offset here and not a level's voltage, so the output keeps its 77 although
    // the call succeeds.
    EXPECT_EQ(77u, dwVoltage);
}

TEST_F(AdlWrapperOD8ClockTest, ActivityFromTheSensorLog)
{
    // By the values expected below, sensor 1 is the core clock, 2 the memory clock, 21 the
    // voltage, 19 the activity and 20 the memory usage. Clocks are in MHz and are returned times
    // 1000.
    SetPMLogSensor(1, 1850);
    SetPMLogSensor(2, 1000);
    SetPMLogSensor(21, 0);
    SetPMLogSensor(19, 97);
    SetPMLogSensor(20, 33);
    InitOD8(0x1, {});
    DWORD v[4] = {};
    EXPECT_EQ(1, W().GetCurrentActivity(&v[0], &v[1], &v[2], &v[3]));
    EXPECT_EQ(1850000u, v[0]);
    EXPECT_EQ(1000000u, v[1]);
    EXPECT_EQ(1u, v[2]);  // a voltage reading of 0 reads as 1 mV
    EXPECT_EQ(97u, v[3]);
    EXPECT_EQ(33u, W().GetFbUsage());
    // The sensor log takes the place of the Overdrive N status, which is not queried even as an
    // addition.
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_PerformanceStatus_Get));
}

TEST_F(AdlWrapperOD8ClockTest, FailedSettingsReadEndsTheWrite)
{
    InitOD8(0x1, {{0, {0, 500, 2500, 2100}}});
    // The handler that answers with the current values is taken away as well, so that the error
    // status is the whole answer.
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, ADL_ERR);
    // A write sends the whole settings table with the current values carried over. If they cannot
    // be read, there is nothing valid to send and the driver is not called.
    EXPECT_EQ(0, W().SetPerfClocks(0, 2000000, 0, 0));
    EXPECT_EQ(0, W().GetPerfClocks(0, nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(od8Writes.empty());
}

// ---- unofficial overclocking ----

class AdlWrapperUnofficialTest : public AdlWrapperClockTest
{
protected:
    void InitUnofficial()
    {
        InitGpu(5);
        SetOD5({{30000, 15000, 900, 0}, {80000, 100000, 1100, 0}}, {{30000, 15000, 900, 0}, {75000, 90000, 1000, 0}});
        // Needed before the first escape, as accessibility is checked on each clock call.
        MakeAccessible();
        W().EnableUnofficialOverclocking(1);
        ASSERT_EQ(1, W().IsUnofficialOverclockingEnabled());
        // The escapes report other clocks than the library's 80000 and 100000, so a reading shows
        // where it came from.
        escapes.SetLevel(2, 82000, 101000);
    }
};

TEST_F(AdlWrapperUnofficialTest, ClocksGoThroughTheEscapes)
{
    InitUnofficial();
    DWORD dwCore = 0, dwMemory = 0, dwVoltage = 0;
    // No voltage is asked for, so the escapes can answer alone.
    EXPECT_EQ(1, W().GetPerfClocks(1, &dwCore, &dwMemory, nullptr, 0));
    EXPECT_EQ(820000u, dwCore);
    EXPECT_EQ(1010000u, dwMemory);
    EXPECT_EQ(0, W().GetPerfClocks(1, &dwCore, &dwMemory, nullptr, 1));  // no defaults here

    // A voltage comes from the display library; the clocks stay the escapes'.
    EXPECT_EQ(1, W().GetPerfClocks(1, &dwCore, &dwMemory, &dwVoltage, 0));
    EXPECT_EQ(820000u, dwCore);
    // The voltage is that of level 1 in the library's table, while the core clock is still the
    // 82000 of the escapes times ten.
    EXPECT_EQ(1100u, dwVoltage);

    escapes.bPowerControlAnswered = true;
    // A sign of 0 with a magnitude of 20 stands for -20. The wrapper saves this power control
    // value before writing the levels and puts it back afterwards.
    escapes.dwPowerControlSign = 0;
    escapes.dwPowerControlMagnitude = 20;
    EXPECT_EQ(1, W().SetPerfClocks(1, 900000, 1100000, 0));
    ASSERT_EQ((size_t)CATALYST_PERF_LEVELS_SIZE, escapes.writtenLevels.size());
    // Entries are 32 bytes long, and the third one, set up by InitUnofficial, receives 900000 /
    // 10.
    EXPECT_EQ(90000u, Word(escapes.writtenLevels.data() + 2 * 32 + 6, 0));
    EXPECT_EQ((std::vector<LONG>{-20}), escapes.powerControlWrites);  // saved value restored
    // No clock went through the Overdrive 5 write call.
    EXPECT_TRUE(writes.empty());

    DWORD range[6] = {};
    EXPECT_EQ(1, W().GetPerfClocksRange(0, &range[0], &range[1], &range[2], &range[3], nullptr, nullptr));
    // The call succeeds but reports 0, although the library's own range ends at 1200000.
    EXPECT_EQ(0u, range[1]);  // the library's clock range does not apply
    EXPECT_EQ(1, W().IsCoreClockControlSupported());
}

TEST_F(AdlWrapperUnofficialTest, VoltageRequestLeavesTheEscapeClocksAlone)
{
    InitUnofficial();
    EXPECT_EQ(1, W().SetPerfClocks(1, 0, 0, 1150));
    EXPECT_TRUE(escapes.writtenLevels.empty());
    // The power control value is only saved around a write of clocks, so a request for voltage
    // alone does not read it.
    EXPECT_EQ(0u, escapes.Count(CATALYST_ESCAPE_GET_POWER_CONTROL));
    ASSERT_EQ(1u, writes.size());
    // The library's level keeps its own clock of 80000 and does not pick up the 82000 of the
    // escapes.
    EXPECT_EQ(80000, writes[0][1].nClock);
    EXPECT_EQ(1150, writes[0][1].nVddc);

    // Clocks and voltage: the escapes take the clocks, the library only the voltage.
    EXPECT_EQ(1, W().SetPerfClocks(1, 900000, 0, 1120));
    EXPECT_FALSE(escapes.writtenLevels.empty());
    ASSERT_EQ(2u, writes.size());
    // The new core clock of 900000 went to the escapes; the library's write still carries the old
    // one.
    EXPECT_EQ(80000, writes[1][1].nClock);
    EXPECT_EQ(1120, writes[1][1].nVddc);
}

TEST_F(AdlWrapperUnofficialTest, SuccessfulEscapeWriteLocksTheLevel)
{
    InitUnofficial();
    W().EnableMultiGpuClockControlLocking(1);
    EXPECT_EQ(1, W().SetPerfClocks(1, 900000, 0, 0));
    EXPECT_EQ(1, W().IsClockControlLocked(1));
    // Cleared so that the next check sees only what the second request writes, which is nothing
    // for a locked level.
    escapes.writtenLevels.clear();
    EXPECT_EQ(1, W().SetPerfClocks(1, 950000, 0, 0));
    EXPECT_TRUE(escapes.writtenLevels.empty());

    // A result other than 0 from the escape is a failure. Level 0 is used because level 1 is
    // locked and would report success without a write.
    escapes.nSetLevelsResult = 1;
    EXPECT_EQ(0, W().SetPerfClocks(0, 950000, 0, 0));
    EXPECT_EQ(0, W().IsClockControlLocked(0));
}

TEST_F(AdlWrapperUnofficialTest, InaccessibleAdapterIsLeftAlone)
{
    InitUnofficial();
    // Withdrawn after initialisation, so this works only because the wrapper asks the driver again
    // on each call and does not keep the first answer.
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_Accessibility_Get, 1, 0);
    EXPECT_EQ(0, W().GetPerfClocks(1, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(0, W().SetPerfClocks(1, 900000, 0, 0));
    EXPECT_EQ(0, W().SetDefaultClocks());
    // Refused before any escape is sent, for reads as well as writes.
    EXPECT_TRUE(escapes.codes.empty());
}

TEST_F(AdlWrapperUnofficialTest, DefaultClocksNeedThePowerPlayTable)
{
    InitUnofficial();
    EXPECT_EQ(0, W().IsSetDefaultClocksSupported());  // the level method has no defaults
    EXPECT_EQ(0, W().SetDefaultClocks());

    // Support is decided on each call: once the display driver offers a table, the same wrapper
    // can reset the clocks without a new initialisation.
    escapes.table = BuildV7Table({{1, 0, 1, 0, 0x4}}, {30000, 90000}, {50000, 100000});
    EXPECT_EQ(1, W().IsSetDefaultClocksSupported());
    EXPECT_EQ(1, W().SetDefaultClocks());
    // The defaults are restored by writing the PowerPlay table once and applying it with flag 0.
    ASSERT_EQ(1u, escapes.writtenTables.size());
    EXPECT_EQ(0u, escapes.applyFlags[0]);

    W().EnableUnofficialOverclocking(0);
    EXPECT_EQ(0, W().IsSetDefaultClocksSupported());
    EXPECT_EQ(0, W().SetDefaultClocks());
}

TEST_F(AdlWrapperUnofficialTest, EscapesAddressTheMasterAdaptersDisplay)
{
    InitUnofficial();
    // The result does not matter here; the call is made for the device name and location it leaves
    // in the fake driver.
    W().GetPerfClocks(1, nullptr, nullptr, nullptr, 0);
    ASSERT_FALSE(escapes.devices.empty());
    EXPECT_EQ("DISPLAY", escapes.devices.back());  // no active adapter
    // The GPU is identified by its bus location in the escape, also when no display name is known.
    EXPECT_EQ(1u, escapes.lastLocation.dwBus);
    EXPECT_EQ(0u, escapes.lastLocation.dwDevice);

    // Once the adapter is active, its own display is addressed, without a new initialisation.
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_Active_Get, 1, 1);
    W().GetPerfClocks(1, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ("\\\\.\\DISPLAY11", escapes.devices.back());
}

TEST_F(AdlWrapperUnofficialTest, PowerPlayAndResetOptionsReachTheEscapes)
{
    InitUnofficial();
    // The second state refers to clock entries 1 and 2; entry 2, with 80000 and 100000, is the top
    // one and the only one that may change.
    escapes.table = BuildLegacyTable(6, {{0x8, {0, 0}}, {0x200, {1, 2}}}, {{1, 1}, {2, 2}, {80000, 100000}});
    W().EnableUnofficialOverclockingPowerPlay(1);
    // With this option the write is followed by exactly one reset of the display driver, counted
    // by the fake GDI.
    W().EnableUnofficialOverclockingDrvReset(1);
    EXPECT_EQ(1, W().SetPerfClocks(1, 900000, 1100000, 0));
    ASSERT_EQ(1u, escapes.writtenTables.size());
    EXPECT_EQ(2u, Get24(escapes.writtenTables[0], LegacyTableLayout::ClockEntry(6, 1)));  // only the top entry
    EXPECT_EQ(90000u, Get24(escapes.writtenTables[0], LegacyTableLayout::ClockEntry(6, 2)));
    EXPECT_EQ(1u, FakeGdi::ResetCalls());
}

TEST_F(AdlWrapperUnofficialTest, ClockLimitsNeedAKey)
{
    InitUnofficial();
    DWORD dwCore = 0, dwMemory = 0;
    EXPECT_EQ(0, W().GetClockLimits(&dwCore, &dwMemory, ""));
    EXPECT_EQ(0, W().SetClockLimits(1, 1, ""));
    EXPECT_EQ(0, W().SetClockLimits(1, 1, nullptr));
    // The clock limits do not go through the escapes, so none may have been sent.
    EXPECT_TRUE(escapes.codes.empty());
    // A key that does not exist is reported as a failure too.
    EXPECT_EQ(0, W().GetClockLimits(&dwCore, &dwMemory, "Software\\GpuHalTests\\NoSuchKey"));
}
}  // namespace
