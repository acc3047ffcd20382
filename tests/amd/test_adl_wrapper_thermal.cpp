// CATIADLWrapper temperatures, power, power and thermal limits and I2C through the fake
// ADL library, on every Overdrive generation.
#include "amd/AdlWrapperFanTestSupport.h"

namespace
{
// Puts the wrapper into a chosen Overdrive generation, so that one test body can compare several.
// A test seeds sensors first, then initialises, then sets the driver answers it needs and calls
// the wrapper. Sensors come first because the sensor log is already read at start-up. Tests that
// need a second wrapper call TearDown and SetUp themselves.
class AdlWrapperThermalTest : public AdlWrapperFanTest
{
protected:
    // Picks the set-up path by generation: 8 and above through InitOD8, 7 through InitODN,
    // anything lower through SetupGpus with the number itself. The result must be checked with
    // ASSERT_TRUE, since every later call relies on an initialised wrapper.
    int InitGeneration(int nVersion)
    {
        // OD8PowerLimit reads this 15 back, so changing it here changes what that test must
        // expect.
        if (nVersion >= 8)
            return InitOD8(OD8_CAPS_POWER_LIMIT, MakeOD8Current({{OD8_POWER_PERCENTAGE, 15}}));
        if (nVersion == 7)
        {
            // The second, third and fifth numbers of each range are minimum, maximum and default:
            // power -20 to 50, temperature 60 to 95 with default 90. ODNPowerAndThermalLimits
            // expects exactly these.
            ADLODNCapabilitiesX2 capsX2 = MakeODNCapsX2({}, {0, -20, 50, 1, 0}, {0, 60, 95, 1, 90});
            return InitODN(nullptr, &capsX2);
        }
        SetupGpus(1, nVersion);
        return InitWrapper();
    }

    // The millidegrees each generation's temperature call answers.
    static void SetMillidegrees(int nVersion, int nMillidegrees)
    {
        // The number after the call is the zero-based position of the output argument, which
        // differs by generation. Overdrive 5 fills a record rather than a plain int, so the value
        // also needs the offset of iTemperature; at offset 0 it would land in the record's size
        // field. Generation 8 takes its temperature from the sensor log and has no branch of its
        // own here.
        if (nVersion == 7)
            FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_Temperature_Get, 3, nMillidegrees);
        else if (nVersion == 6)
            FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_Temperature_Get, 1, nMillidegrees);
        else
            FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_Temperature_Get, 2, nMillidegrees,
                                    offsetof(ADLTemperature, iTemperature));
    }
};

// ---------------------------------------------------------------------------------------
// Temperatures

TEST_F(AdlWrapperThermalTest, CoreTemperatureInWholeDegreesTruncatedTowardsZero)
{
    const struct
    {
        int nMillidegrees;
        // 65999 gives 65, so nothing is rounded up. -500 gives 0 and -1500 gives -1, where
        // rounding down would give -1 and -2.
        LONG nDegrees;
    } cases[] = {{-500, 0}, {65999, 65}, {-1500, -1}, {0, 0}};
    for (int nVersion : {7, 6, 5})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "generation " << nVersion << ", " << c.nMillidegrees);
            // The framework has already run SetUp once, so each round tears down first. The last
            // SetUp is matched by the framework's own TearDown.
            TearDown();
            SetUp();
            ASSERT_TRUE(InitGeneration(nVersion));
            SetMillidegrees(nVersion, c.nMillidegrees);
            // A start value that no case expects, so the cases expecting 0 still prove that the
            // wrapper wrote the result.
            LONG nTemperature = 1234;
            EXPECT_EQ(1, m_pWrapper->GetCoreTemperature(&nTemperature));
            EXPECT_EQ(c.nDegrees, nTemperature);
            EXPECT_EQ(0, m_pWrapper->GetCoreTemperature(nullptr));
        }
    }
}

TEST_F(AdlWrapperThermalTest, CoreTemperatureCallsOfEachGeneration)
{
    ASSERT_TRUE(InitGeneration(7));
    LONG nTemperature = 0;
    EXPECT_EQ(1, m_pWrapper->IsCoreTemperatureReportingSupported());
    m_pWrapper->GetCoreTemperature(&nTemperature);
    FAKEADL_CALL call = FakeAdl::GetLastCall(ADL_EP_ADL2_OverdriveN_Temperature_Get);
    EXPECT_EQ(1u, call.args[2]);  // the core temperature
    // The context takes argument 0 of an ADL2 call, so the adapter index 10 sits in argument 1. In
    // the older ADL calls it is argument 0.
    EXPECT_EQ((UINT_PTR)10, call.args[1]);
    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_Temperature_Get, ADL_ERR);
    // A failed read must leave the caller's variable alone, so 77 has to survive.
    nTemperature = 77;
    EXPECT_EQ(0, m_pWrapper->GetCoreTemperature(&nTemperature));
    EXPECT_EQ(77, nTemperature);
    // Support is lost without a new initialisation, so the wrapper asks the driver again instead
    // of keeping its first answer.
    EXPECT_EQ(0, m_pWrapper->IsCoreTemperatureReportingSupported());

    TearDown();
    SetUp();
    ASSERT_TRUE(InitGeneration(6));
    ADLOD6ThermalControllerCaps caps = {};
    // Bit 0 alone is enough for support. The later 0x302 sets bits 1, 8 and 9 but not bit 0, and
    // must count as unsupported.
    caps.iCapabilities = 0x1;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_ThermalController_Caps, 1, caps);
    EXPECT_EQ(1, m_pWrapper->IsCoreTemperatureReportingSupported());
    FakeAdl::Reset();
    caps.iCapabilities = 0x302;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_ThermalController_Caps, 1, caps);
    EXPECT_EQ(0, m_pWrapper->IsCoreTemperatureReportingSupported());

    TearDown();
    SetUp();
    ASSERT_TRUE(InitGeneration(5));
    EXPECT_EQ(1, m_pWrapper->IsCoreTemperatureReportingSupported());
    call = FakeAdl::GetLastCall(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum);
    // The enumeration asks for thermal controller 0, and a failure of this call is enough to
    // switch support off.
    EXPECT_EQ(0u, call.args[1]);
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->IsCoreTemperatureReportingSupported());
}

TEST_F(AdlWrapperThermalTest, OD8CoreTemperatureFromTheSensorLog)
{
    // With both sensors present, 8 must win over 28, hence 61 and not 70. Log values are already
    // whole degrees, so nothing is divided by 1000.
    SetPMLogSensor(8, 61);
    SetPMLogSensor(28, 70);
    ASSERT_TRUE(InitGeneration(8));
    LONG nTemperature = 0;
    EXPECT_EQ(1, m_pWrapper->GetCoreTemperature(&nTemperature));
    EXPECT_EQ(61, nTemperature);
    EXPECT_EQ(1, m_pWrapper->IsCoreTemperatureReportingSupported());

    // Without the edge sensor the graphics sensor; without either nothing.
    TearDown();
    SetUp();
    SetPMLogSensor(28, 70);
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(1, m_pWrapper->GetCoreTemperature(&nTemperature));
    EXPECT_EQ(70, nTemperature);

    TearDown();
    SetUp();
    ASSERT_TRUE(InitGeneration(8));
    nTemperature = 5;
    EXPECT_EQ(0, m_pWrapper->GetCoreTemperature(&nTemperature));
    EXPECT_EQ(5, nTemperature);
    EXPECT_EQ(0, m_pWrapper->IsCoreTemperatureReportingSupported());

    // A sensor log that could not be read at start-up never answers.
    TearDown();
    SetUp();
    SetPMLogSensor(8, 61);
    // Set before InitGeneration so that the read at start-up fails too. Sensor 8 is seeded, so a
    // missing sensor cannot explain the zero results.
    FakeAdl::SetStatus(ADL_EP_ADL2_New_QueryPMLogData_Get, ADL_ERR);
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(0, m_pWrapper->GetCoreTemperature(&nTemperature));
    EXPECT_EQ(0, m_pWrapper->IsCoreTemperatureReportingSupported());
}

TEST_F(AdlWrapperThermalTest, OD8CoreTemperatureQueriesTheLogOncePerTimestamp)
{
    SetPMLogSensor(8, 61);
    ASSERT_TRUE(InitGeneration(8));
    // Taken after initialisation, because start-up queries the log as well and would otherwise be
    // counted.
    DWORD dwQueries = FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get);
    // A new timestamp makes the stored log stale. The first read below fetches it again and the
    // second reuses it, so the count grows by exactly one.
    m_pWrapper->SetTimestamp(100);
    LONG nTemperature = 0;
    m_pWrapper->GetCoreTemperature(&nTemperature);
    m_pWrapper->GetCoreTemperature(&nTemperature);
    EXPECT_EQ(dwQueries + 1, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
}

TEST_F(AdlWrapperThermalTest, GenericTemperaturesFromTheSensorLog)
{
    // Each sensor has its own value so that a mix-up shows: 9 is memory index 0, 27 is GPU index
    // 1, 10 and 25 are regulator indexes 0 and 1.
    SetPMLogSensor(9, 74);
    SetPMLogSensor(27, 88);
    SetPMLogSensor(10, 55);
    SetPMLogSensor(25, 57);
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(88, m_pWrapper->GetGenericGpuTemperature(1));
    EXPECT_EQ(1, m_pWrapper->IsGenericGpuTemperatureReportingSupported(1));
    EXPECT_EQ(74, m_pWrapper->GetGenericMemTemperature(0));
    EXPECT_EQ(1, m_pWrapper->IsGenericMemTemperatureReportingSupported(0));
    EXPECT_EQ(55, m_pWrapper->GetGenericVrmTemperature(0));
    EXPECT_EQ(57, m_pWrapper->GetGenericVrmTemperature(1));
    EXPECT_EQ(1, m_pWrapper->IsGenericVrmTemperatureReportingSupported(1));

    // Other indexes read nothing, without asking the driver.
    m_pWrapper->SetTimestamp(200);
    DWORD dwCalls = FakeAdl::GetTotalCallCount();
    // GPU index 0 is refused too: the generic GPU reading exists only at index 1, while memory has
    // only index 0.
    for (int nIndex : {0, 2, -1})
    {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(0, m_pWrapper->GetGenericGpuTemperature(nIndex));
        EXPECT_EQ(0, m_pWrapper->IsGenericGpuTemperatureReportingSupported(nIndex));
    }
    for (int nIndex : {1, -1})
    {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(0, m_pWrapper->GetGenericMemTemperature(nIndex));
        EXPECT_EQ(0, m_pWrapper->IsGenericMemTemperatureReportingSupported(nIndex));
    }
    EXPECT_EQ(dwCalls, FakeAdl::GetTotalCallCount());
    // Regulator indexes 0 and 1 are valid, so the refused ones start at 2. The call count was
    // compared before this loop and covers only the GPU and memory loops.
    for (int nIndex : {2, 5, 1000, -1})
    {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(0, m_pWrapper->GetGenericVrmTemperature(nIndex));
        EXPECT_EQ(0, m_pWrapper->IsGenericVrmTemperatureReportingSupported(nIndex));
    }
    EXPECT_EQ(0, m_pWrapper->GetGenericPcbTemperature(0));
    EXPECT_EQ(0, m_pWrapper->IsGenericPcbTemperatureReportingSupported(0));
}

TEST_F(AdlWrapperThermalTest, GenericTemperaturesNeedTheSensor)
{
    // No hotspot and no memory sensor; no regulator sensor.
    SetPMLogSensor(8, 61);
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(0, m_pWrapper->GetGenericGpuTemperature(1));
    EXPECT_EQ(0, m_pWrapper->IsGenericGpuTemperatureReportingSupported(1));
    EXPECT_EQ(0, m_pWrapper->GetGenericMemTemperature(0));
    EXPECT_EQ(0, m_pWrapper->GetGenericVrmTemperature(0));
    EXPECT_EQ(0, m_pWrapper->IsGenericVrmTemperatureReportingSupported(0));

    // Older generations have no sensor log.
    TearDown();
    SetUp();
    // The hotspot sensor is seeded on purpose, so the zeros below come from the generation and not
    // from a missing sensor.
    SetPMLogSensor(27, 88);
    ASSERT_TRUE(InitGeneration(7));
    EXPECT_EQ(0, m_pWrapper->GetGenericGpuTemperature(1));
    EXPECT_EQ(0, m_pWrapper->IsGenericGpuTemperatureReportingSupported(1));
}

// ---------------------------------------------------------------------------------------
// Power

TEST_F(AdlWrapperThermalTest, CurrentPowerInMilliwatts)
{
    // Sensor 23 is preferred over 73 when both exist. The log holds watts and the wrapper returns
    // milliwatts: 150 becomes 150000, not the 200000 of sensor 73.
    SetPMLogSensor(23, 150);
    SetPMLogSensor(73, 200);
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(150000, m_pWrapper->GetCurrentPower());
    EXPECT_EQ(1, m_pWrapper->IsPowerReportingSupported());

    TearDown();
    SetUp();
    // Sensor 73 alone serves as the fallback, scaled the same way.
    SetPMLogSensor(73, 200);
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(200000, m_pWrapper->GetCurrentPower());

    TearDown();
    SetUp();
    ASSERT_TRUE(InitGeneration(8));
    EXPECT_EQ(0, m_pWrapper->GetCurrentPower());
    EXPECT_EQ(0, m_pWrapper->IsPowerReportingSupported());

    TearDown();
    SetUp();
    // Generation 7 reports no power even with the sensor seeded.
    SetPMLogSensor(23, 150);
    ASSERT_TRUE(InitGeneration(7));
    EXPECT_EQ(0, m_pWrapper->GetCurrentPower());
    EXPECT_EQ(0, m_pWrapper->IsPowerReportingSupported());
}

TEST_F(AdlWrapperThermalTest, OD8PowerLimit)
{
    ASSERT_TRUE(InitGeneration(8));
    LONG nPercent = 0, nMin = 0, nMax = 0;
    EXPECT_EQ(1, m_pWrapper->GetPowerControl(&nPercent));
    EXPECT_EQ(15, nPercent);
    EXPECT_EQ(1, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
    // The expected bounds derive from the setting's own index, the minimum being the index and the
    // maximum 1000 more.
    EXPECT_EQ(OD8_POWER_PERCENTAGE, nMin);
    EXPECT_EQ(1000 + OD8_POWER_PERCENTAGE, nMax);

    // The requested value is not clipped; every other value is handed back as read.
    std::map<int, int> values = {{OD8_POWER_PERCENTAGE, 15}, {3, 900}, {38, 7}};
    SetOD8CurrentSettingsX2(MakeOD8Current(values));
    // Must be armed before the write. It names argument 2 and the record's size, so the record can
    // be examined after the call has returned.
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    // 5000 lies far above the maximum reported above, so a clipped value would be noticed.
    m_pWrapper->SetPowerControl(5000);
    ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
    EXPECT_EQ(ADL_OD8_COUNT, set.count);
    for (int s = 0; s < ADL_OD8_COUNT; s++)
    {
        SCOPED_TRACE(s);
        // Only the power entry may be flagged as requested; a flag on any other entry would ask
        // the driver to change that setting too.
        EXPECT_EQ(s == OD8_POWER_PERCENTAGE ? 1 : 0, set.od8SettingTable[s].requested);
        // Entry 3 must carry 900, entry 38 must carry 7, the power entry 5000, and entries without
        // a current value 0.
        EXPECT_EQ(s == OD8_POWER_PERCENTAGE ? 5000 : (values.count(s) ? values[s] : 0), set.od8SettingTable[s].value);
    }
}

TEST_F(AdlWrapperThermalTest, OD8WithoutPowerLimitBit)
{
    // The current settings still hold a power value of 15, so it is the missing capability bit
    // that makes the read fail and leaves 99 in place.
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE, MakeOD8Current({{OD8_POWER_PERCENTAGE, 15}})));
    LONG nPercent = 99;
    EXPECT_EQ(0, m_pWrapper->GetPowerControl(&nPercent));
    EXPECT_EQ(99, nPercent);

    // The range comes from the Overdrive 6 query.
    ADLOD6PowerControlInfo info = {};
    info.iMinValue = -50;
    info.iMaxValue = 50;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_PowerControlInfo_Get, 1, info);
    LONG nMin = 0, nMax = 0;
    EXPECT_EQ(1, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
    EXPECT_EQ(-50, nMin);
    EXPECT_EQ(50, nMax);

    // The set record is still applied, with nothing requested.
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    m_pWrapper->SetPowerControl(20);
    ASSERT_EQ(1u, CapturedCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    EXPECT_EQ(0, CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set).od8SettingTable[9].requested);
}

TEST_F(AdlWrapperThermalTest, ODNPowerAndThermalLimits)
{
    ASSERT_TRUE(InitGeneration(7));
    // Mode, power limit and maximum temperature share one record, so the wrapper has to read it
    // before changing either limit.
    ADLODNPowerLimitSetting limit = {0, 12, 85};
    FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_PowerLimit_Get, 2, limit);
    LONG nPercent = 0, nMin = 0, nMax = 0, nDefault = 0, nTemperature = 0;
    EXPECT_EQ(1, m_pWrapper->GetPowerControl(&nPercent));
    EXPECT_EQ(12, nPercent);
    EXPECT_EQ(1, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
    EXPECT_EQ(-20, nMin);
    EXPECT_EQ(50, nMax);
    EXPECT_EQ(1, m_pWrapper->GetThermalControl(&nTemperature));
    EXPECT_EQ(85, nTemperature);
    EXPECT_EQ(1, m_pWrapper->GetThermalControlRange(&nMin, &nMax, &nDefault));
    EXPECT_EQ(60, nMin);
    EXPECT_EQ(95, nMax);
    EXPECT_EQ(90, nDefault);

    CaptureCalls(ADL_EP_ADL2_OverdriveN_PowerLimit_Set, {{2, sizeof(ADLODNPowerLimitSetting)}});
    m_pWrapper->SetPowerControl(-10);
    ADLODNPowerLimitSetting written = CapturedRecord<ADLODNPowerLimitSetting>(ADL_EP_ADL2_OverdriveN_PowerLimit_Set);
    EXPECT_EQ(3, written.iMode);
    EXPECT_EQ(-10, written.iTDPLimit);
    // The temperature just read goes back unchanged; otherwise setting the power limit would reset
    // the thermal limit.
    EXPECT_EQ(85, written.iMaxOperatingTemperature);
    m_pWrapper->SetThermalControl(80);
    written = CapturedRecord<ADLODNPowerLimitSetting>(ADL_EP_ADL2_OverdriveN_PowerLimit_Set);
    EXPECT_EQ(3, written.iMode);
    // The fake keeps answering 12 after the write of -10. Finding 12 here shows that each setter
    // reads the record afresh instead of reusing what it last wrote.
    EXPECT_EQ(12, written.iTDPLimit);
    EXPECT_EQ(80, written.iMaxOperatingTemperature);

    // Nothing is written when the limits cannot be read.
    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_PowerLimit_Get, ADL_ERR);
    m_pWrapper->SetPowerControl(5);
    m_pWrapper->SetThermalControl(70);
    // Still the two writes from above: both setters gave up after the failed read, since they had
    // no value for the other half of the record.
    EXPECT_EQ(2u, CapturedCount(ADL_EP_ADL2_OverdriveN_PowerLimit_Set));
    EXPECT_EQ(0, m_pWrapper->GetPowerControl(&nPercent));
    EXPECT_EQ(0, m_pWrapper->GetThermalControl(&nTemperature));
}

TEST_F(AdlWrapperThermalTest, ODNLimitRangesFallBackToThePlainCapabilities)
{
    // Only the plain capabilities are supplied, with numbers that differ from those in
    // InitGeneration. With neither kind, as in the second half, both range calls fail.
    ADLODNCapabilities caps = MakeODNCaps({}, {0, -30, 40, 1, 0}, {0, 50, 90, 1, 80});
    ASSERT_TRUE(InitODN(&caps, nullptr));
    LONG nMin = 0, nMax = 0, nDefault = 0;
    EXPECT_EQ(1, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
    EXPECT_EQ(-30, nMin);
    EXPECT_EQ(40, nMax);
    EXPECT_EQ(1, m_pWrapper->GetThermalControlRange(&nMin, &nMax, &nDefault));
    EXPECT_EQ(80, nDefault);

    TearDown();
    SetUp();
    ASSERT_TRUE(InitODN(nullptr, nullptr));
    EXPECT_EQ(0, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
    EXPECT_EQ(0, m_pWrapper->GetThermalControlRange(&nMin, &nMax, &nDefault));
}

TEST_F(AdlWrapperThermalTest, OD8ThermalLimitGoesThroughTheOverdriveNRecord)
{
    ASSERT_TRUE(InitGeneration(8));
    ADLODNPowerLimitSetting limit = {0, 0, 83};
    FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_PowerLimit_Get, 2, limit);
    LONG nTemperature = 0, nMin = 0, nMax = 0, nDefault = 0;
    EXPECT_EQ(1, m_pWrapper->GetThermalControl(&nTemperature));
    EXPECT_EQ(83, nTemperature);
    // The limit can be read and written on this generation, but its range is not available.
    EXPECT_EQ(0, m_pWrapper->GetThermalControlRange(&nMin, &nMax, &nDefault));
    m_pWrapper->SetThermalControl(75);
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_PowerLimit_Set));
}

TEST_F(AdlWrapperThermalTest, OlderGenerationsHaveNoThermalLimit)
{
    for (int nVersion : {6, 5})
    {
        SCOPED_TRACE(nVersion);
        TearDown();
        SetUp();
        ASSERT_TRUE(InitGeneration(nVersion));
        LONG nTemperature = 0, nMin = 0, nMax = 0, nDefault = 0;
        EXPECT_EQ(0, m_pWrapper->GetThermalControl(&nTemperature));
        EXPECT_EQ(0, m_pWrapper->GetThermalControlRange(&nMin, &nMax, &nDefault));
        m_pWrapper->SetThermalControl(80);
        // Neither count may move: the older generations return before any OverdriveN call, for
        // reading and for writing.
        EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_PowerLimit_Get));
        EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_PowerLimit_Set));
    }
}

TEST_F(AdlWrapperThermalTest, OD6AndOD5PowerLimits)
{
    const struct
    {
        int nVersion;
        DWORD dwGet, dwInfo, dwSet;
    } cases[] = {
        {6, ADL_EP_ADL_Overdrive6_PowerControl_Get, ADL_EP_ADL_Overdrive6_PowerControlInfo_Get,
         ADL_EP_ADL_Overdrive6_PowerControl_Set},
        {5, ADL_EP_ADL_Overdrive5_PowerControl_Get, ADL_EP_ADL_Overdrive5_PowerControlInfo_Get,
         ADL_EP_ADL_Overdrive5_PowerControl_Set},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nVersion);
        TearDown();
        SetUp();
        ASSERT_TRUE(InitGeneration(c.nVersion));
        // Argument 1 receives the current value and argument 2 the default. They differ, so
        // returning the default by mistake would give 0 and not -7.
        FakeAdl::SetAnswerValue(c.dwGet, 1, -7);
        FakeAdl::SetAnswerValue(c.dwGet, 2, 0);
        // Minimum, maximum and step. The info records of both generations begin with these three
        // ints, so one array serves both.
        int range[3] = {-25, 25, 1};
        FakeAdl::SetAnswer(c.dwInfo, 1, 0, range, sizeof(range));
        LONG nPercent = 0, nMin = 0, nMax = 0;
        EXPECT_EQ(1, m_pWrapper->GetPowerControl(&nPercent));
        EXPECT_EQ(-7, nPercent);
        EXPECT_EQ(1, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
        EXPECT_EQ(-25, nMin);
        EXPECT_EQ(25, nMax);
        m_pWrapper->SetPowerControl(-12);
        FAKEADL_CALL call = FakeAdl::GetLastCall(c.dwSet);
        EXPECT_EQ(10u, call.args[0]);
        // Arguments are recorded as unsigned pointer-sized values, so the expected -12 is
        // sign-extended to that width before the comparison.
        EXPECT_EQ((UINT_PTR)(INT_PTR)-12, call.args[1]);

        FakeAdl::SetStatus(c.dwGet, ADL_ERR);
        FakeAdl::SetStatus(c.dwInfo, ADL_ERR);
        EXPECT_EQ(0, m_pWrapper->GetPowerControl(&nPercent));
        EXPECT_EQ(0, m_pWrapper->GetPowerControlRange(&nMin, &nMax));
    }
}

// ---------------------------------------------------------------------------------------
// I2C

TEST_F(AdlWrapperThermalTest, I2CTransfers)
{
    ASSERT_TRUE(InitGeneration(5));
    EXPECT_EQ(8u, m_pWrapper->I2CGetBusNum());

    // Captures the I2C record from argument 1 at the moment of the call, so its fields can be
    // checked afterwards.
    CaptureCalls(ADL_EP_ADL_Display_WriteAndReadI2C, {{1, sizeof(ADLI2C)}});
    BYTE data[2] = {};
    EXPECT_EQ(1, m_pWrapper->I2CRead(6, 0x20, 0x8B, data, 2));
    const CAPTURED_CALL& read = Captured(ADL_EP_ADL_Display_WriteAndReadI2C);
    EXPECT_EQ(10u, read.args[0]);
    ADLI2C i2c = CapturedRecord<ADLI2C>(ADL_EP_ADL_Display_WriteAndReadI2C);
    EXPECT_EQ(32, i2c.iSize);
    EXPECT_EQ(6, i2c.iLine);
    // The 7-bit address is shifted left and bit 0 marks a read: 0x20 becomes 0x40, plus 1 gives
    // 0x41. The write below keeps 0x40.
    EXPECT_EQ(0x41, i2c.iAddress);
    EXPECT_EQ(0x8B, i2c.iOffset);
    // Action 3 is ADL's read with a repeated start, and the write below uses action 2.
    EXPECT_EQ(3, i2c.iAction);
    EXPECT_EQ(30, i2c.iSpeed);
    EXPECT_EQ(2, i2c.iDataSize);
    // The driver gets the caller's own pointer, so the buffer must stay valid throughout the call.
    EXPECT_EQ((char*)data, i2c.pcData);

    EXPECT_EQ(1, m_pWrapper->I2CWrite(2, 0x20, 0x21, data, 1));
    i2c = CapturedRecord<ADLI2C>(ADL_EP_ADL_Display_WriteAndReadI2C);
    EXPECT_EQ(0x40, i2c.iAddress);
    EXPECT_EQ(2, i2c.iAction);
    EXPECT_EQ(2, i2c.iLine);
    EXPECT_EQ(1, i2c.iDataSize);

    // Failures, and a transfer without a buffer that never reaches the driver.
    CaptureCalls(ADL_EP_ADL_Display_WriteAndReadI2C, {{1, sizeof(ADLI2C)}}, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->I2CRead(6, 0x20, 0x8B, data, 2));
    EXPECT_EQ(0, m_pWrapper->I2CWrite(6, 0x20, 0x8B, data, 2));
    EXPECT_EQ(0, m_pWrapper->I2CRead(6, 0x20, 0x8B, nullptr, 2));
    EXPECT_EQ(2u, CapturedCount(ADL_EP_ADL_Display_WriteAndReadI2C));
}

TEST_F(AdlWrapperThermalTest, I2CReadFillsTheCallersBuffer)
{
    ASSERT_TRUE(InitGeneration(8));
    // Plays the driver's part by writing through the pointer in the record. The lambda captures
    // nothing and takes the length from iDataSize, so a wrong size or pointer from the wrapper
    // would show in the data.
    FakeAdl::SetHandler(
        ADL_EP_ADL_Display_WriteAndReadI2C,
        [](void*, DWORD, const UINT_PTR* args, DWORD) -> int {
            ADLI2C* pI2C = reinterpret_cast<ADLI2C*>(args[1]);
            for (int i = 0; i < pI2C->iDataSize; i++)
                pI2C->pcData[i] = (char)(0xA0 + i);
            return ADL_OK;
        },
        nullptr);
    BYTE data[3] = {};
    EXPECT_EQ(1, m_pWrapper->I2CRead(0, 0x70, 0, data, 3));
    // Three bytes are requested, giving 0xA0, 0xA1 and 0xA2. Checking the first and last shows
    // that the whole length was filled.
    EXPECT_EQ(0xA0, data[0]);
    EXPECT_EQ(0xA2, data[2]);
}
}  // namespace
