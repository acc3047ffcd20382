// CATIADLWrapper fans through the fake ADL library: fan speed in percent and RPM, range,
// mode, support and setting on every Overdrive generation, and the Overdrive N to
// Overdrive 5 fallback.
#include "amd/AdlWrapperFanTestSupport.h"

#include "ATIADLEmulator.h"

namespace
{
// Passed to SetFanSpeed in place of a percentage to hand the fan back to automatic control.
const DWORD AUTO = 0xFFFFFFFF;

// Fixture for the fan tests. Its helpers start the wrapper on a fake Overdrive 8 or Overdrive N
// GPU and prepare the driver's fan answers; the tests then compare what the wrapper returns and
// what it sends to the driver. Output variables often start at 0xDEAD, which shows whether a
// failing getter wrote to them.
class AdlWrapperFansTest : public AdlWrapperFanTest
{
protected:
    // An Overdrive 8 GPU with a fan curve of the given speeds (temperatures 40..80).
    int InitOD8Fans(const int (&speeds)[5], int nCaps = OD8_CAPS_FAN_CURVE | OD8_CAPS_ZERO_RPM,
                    const std::vector<ADLOD8SingleInitSetting>& init = MakeOD8Init())
    {
        // Equal speeds make the wrapper see a fixed fan speed and differing ones an automatic
        // curve, so the speeds argument also chooses the mode a test begins in.
        std::map<int, int> values;
        SetOD8FanCurve(values, {40, 50, 60, 70, 80}, speeds);
        return InitOD8(nCaps, MakeOD8Current(values), init);
    }

    // An Overdrive N GPU without extended settings and with the fan speed range given,
    // X2 or plain, the fallback option off.
    int InitODNFans(int nMin, int nMax, bool bX2)
    {
        ADLODNParameterRange range = {0, nMin, nMax, 1, 0};
        ADLODNCapabilities caps = MakeODNCaps(range);
        ADLODNCapabilitiesX2 capsX2 = MakeODNCapsX2(range);
        int nResult = InitODN(bX2 ? nullptr : &caps, bX2 ? &capsX2 : nullptr);
        // Switched off so that the Overdrive N path is tested alone; with the option on, the
        // Overdrive 5 calls would be tried first. The fallback tests switch it on again after this
        // helper.
        m_pWrapper->SetODNToOD5FanControlFallback(0);
        return nResult;
    }

    // Prepares the Overdrive N fan record. Its target and minimum limit together encode the mode:
    // 1650 and 1650 read as a manual speed, 1650 and 0 as automatic.
    static void SetFanControl(int nCurrent, int nTarget, int nMinLimit)
    {
        ADLODNFanControl control = {};
        control.iCurrentFanSpeed = nCurrent;
        control.iTargetFanSpeed = nTarget;
        control.iMinFanLimit = nMinLimit;
        FakeAdl::SetAnswerValue(ADL_EP_ADL2_OverdriveN_FanControl_Get, 2, control);
    }

    // Overdrive 5 fan speed: answers percent or RPM by the requested type.
    static int OD5FanSpeedHandler(void*, DWORD, const UINT_PTR* args, DWORD)
    {
        ADLFanSpeedValue* pValue = reinterpret_cast<ADLFanSpeedValue*>(args[2]);
        if (args[1] != 0 || pValue->iSize != (int)sizeof(ADLFanSpeedValue))
            return ADL_ERR_INVALID_PARAM;
        pValue->iFanSpeed = pValue->iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_PERCENT ? 42 : 2100;
        pValue->iFlags = ADL_DL_FANCTRL_FLAG_USER_DEFINED_SPEED;
        return ADL_OK;
    }
};

// ---------------------------------------------------------------------------------------
// Overdrive 8

TEST_F(AdlWrapperFansTest, OD8EqualFanCurveSpeedsAreAFixedSpeed)
{
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}));
    DWORD dwPercent = 0;
    // No fan sensor is prepared, so 45 can come from nowhere but the curve settings.
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(45u, dwPercent);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    EXPECT_EQ(1, m_pWrapper->IsFanControlSupported());
}

TEST_F(AdlWrapperFansTest, OD8DifferingSpeedsReadThePercentSensor)
{
    // Sensor 15 supplies the fan speed in percent and sensor 14 the speed in RPM. The sensor is
    // prepared before the wrapper starts so that its first sample already contains it.
    SetPMLogSensor(15, 62);
    ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}));
    DWORD dwPercent = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(62u, dwPercent);
    EXPECT_EQ(1, m_pWrapper->IsAutoFanSpeed());

    // The percent comes from the sample already held: a new polling pass queries nothing.
    m_pWrapper->SetTimestamp(50);
    DWORD dwQueries = FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get);
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(dwQueries, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
}

TEST_F(AdlWrapperFansTest, OD8WithoutPercentSensorScalesTheRPMToTheCachedMaximum)
{
    const struct
    {
        int nRPM;
        DWORD dwPercent;
    } cases[] = {{1501, 51}, {3000, 100}, {3500, 100}, {0, 0}, {1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nRPM);
        TearDown();
        SetUp();
        SetPMLogSensor(14, c.nRPM);
        ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}, OD8_CAPS_FAN_CURVE,
                                MakeOD8Init({{OD8_FAN_MIN_SPEED, {0, 500, 3000, 1000}}})));
        DWORD dwPercent = 0xDEAD;
        EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
        EXPECT_EQ(c.dwPercent, dwPercent);
    }
}

TEST_F(AdlWrapperFansTest, OD8WithoutAnyFanSensorOrMaximumReadsNothing)
{
    // Neither sensor 15 nor sensor 14; then sensor 14 with a cached maximum of 0.
    ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}));
    DWORD dwPercent = 0xDEAD;
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));

    TearDown();
    SetUp();
    SetPMLogSensor(14, 1500);
    // A maximum of 0 cannot serve as a divisor, so the getter has to give up and leave the output
    // as it was.
    ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}, OD8_CAPS_FAN_CURVE,
                            MakeOD8Init({{OD8_FAN_MIN_SPEED, {0, 0, 0, 0}}})));
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(0xDEADu, dwPercent);
}

TEST_F(AdlWrapperFansTest, OD8FailingOrShortSettingsListGivesNothing)
{
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}));
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, ADL_ERR);
    DWORD dwPercent = 0xDEAD;
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
    // A 0 here does not prove a manual fan: the same answer is given when the settings cannot be
    // read.
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    // The setter depends on a successful read as well, because it sends the current curve
    // temperatures along with the new speed.
    EXPECT_EQ(0, m_pWrapper->SetFanSpeed(50));

    // A list that ends before the fan curve is not read beyond its end.
    std::map<int, int> values;
    SetOD8FanCurve(values, {40, 50, 60, 70, 80}, {45, 45, 45, 45, 45});
    // With 24 settings the list ends at index 23, while the fan curve runs to 28. The speeds that
    // do fit are equal, so a reader that skipped the length check could mistake them for a fixed
    // speed.
    SetOD8CurrentSettingsX2(MakeOD8Current(values, 24));
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(0xDEADu, dwPercent);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    EXPECT_EQ(0, m_pWrapper->SetFanSpeed(50));
}

TEST_F(AdlWrapperFansTest, OD8WithoutFanCurveBitUsesOverdrive6Queries)
{
    // The five speeds are equal, but without the fan curve bit they are not consulted and no
    // Overdrive 8 write is made.
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}, OD8_CAPS_POWER_LIMIT));
    DWORD dwPercent = 0;
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(0, m_pWrapper->SetFanSpeed(50));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));

    ADLOD6ThermalControllerCaps caps = {};
    // 0x302 and 0x102 differ in bit 0x200 alone, which shows that fan control support depends on
    // that bit.
    caps.iCapabilities = 0x302;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_ThermalController_Caps, 1, caps);
    EXPECT_EQ(1, m_pWrapper->IsFanControlSupported());
    // Clears the fake driver's earlier answers before the second capability record is installed.
    FakeAdl::Reset();
    caps.iCapabilities = 0x102;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_ThermalController_Caps, 1, caps);
    EXPECT_EQ(0, m_pWrapper->IsFanControlSupported());

    ADLOD6FanSpeedInfo info = {};
    // Type 0x100 stands for a user-defined speed, so the fan does not count as automatic. The
    // value 0x1 in OD6Fans gives the opposite answer.
    info.iSpeedType = 0x100;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_FanSpeed_Get, 1, info);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
}

TEST_F(AdlWrapperFansTest, OD8FanRPMComesFromTheSensorLog)
{
    SetPMLogSensor(14, 1234);
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}));
    DWORD dwRPM = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(1234u, dwRPM);
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_FanControl_Get));

    // Without the sensor the answer is still 1 and the output stays.
    TearDown();
    SetUp();
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}));
    // Callers have to initialise the output themselves, since a return of 1 does not promise that
    // it was written.
    dwRPM = 77;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(77u, dwRPM);

    // Without a sensor log the Overdrive N fan control record answers.
    TearDown();
    SetUp();
    // The error is set before the wrapper starts, so no earlier sample can supply the RPM.
    FakeAdl::SetStatus(ADL_EP_ADL2_New_QueryPMLogData_Get, ADL_ERR);
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}));
    SetFanControl(1800, 0, 0);
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(1800u, dwRPM);
}

TEST_F(AdlWrapperFansTest, OD8FanSpeedRangeIsTheCachedRangeOfTheFirstCurveSpeed)
{
    // Minimum and maximum are taken from the range 15 to 100 of the first curve speed; the default
    // of 30 plays no part.
    ASSERT_TRUE(InitOD8Fans({45, 45, 45, 45, 45}, OD8_CAPS_FAN_CURVE,
                            MakeOD8Init({{OD8_FAN_SPEED1, {0, 15, 100, 30}}})));
    DWORD dwMin = 0, dwMax = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax));
    EXPECT_EQ(15u, dwMin);
    EXPECT_EQ(100u, dwMax);

    // Only generation 8 exactly.
    m_pWrapper->SetOverdriveVersionOverride(9);
    EXPECT_EQ(0, m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax));
}

TEST_F(AdlWrapperFansTest, OD8ManualSpeedWritesTheFiveCurveSpeeds)
{
    ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}));
    // Argument 2 is the record of requested changes and argument 3 the record for the driver's
    // output. Both must arrive with their count filled in.
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set,
                 {{2, sizeof(ADLOD8SetSetting)}, {3, sizeof(ADLOD8CurrentSetting)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(65));

    ASSERT_EQ(1u, CapturedCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
    ADLOD8CurrentSetting output = CapturedRecord<ADLOD8CurrentSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set, 1);
    EXPECT_EQ(ADL_OD8_COUNT, set.count);
    EXPECT_EQ(ADL_OD8_COUNT, output.count);
    for (int s = 0; s < ADL_OD8_COUNT; s++)
    {
        SCOPED_TRACE(s);
        const ADLOD8SingleSetSetting& entry = set.od8SettingTable[s];
        EXPECT_EQ(0, entry.reset);
        // The curve is a run of ten settings that alternate temperature and speed. SPEED1 + 8 is
        // the fifth speed and so the end of the run.
        if (s >= OD8_FAN_TEMPERATURE1 && s <= OD8_FAN_SPEED1 + 8)
        {
            EXPECT_EQ(1, entry.requested);
            int k = (s - OD8_FAN_TEMPERATURE1) / 2;
            // An odd distance from the first temperature is a speed and gets 65. An even one is a
            // temperature and keeps its value as read: distance 2 gives k = 1 and 50, distance 3
            // gives 65.
            EXPECT_EQ((s - OD8_FAN_TEMPERATURE1) % 2 ? 65 : 40 + 10 * k, entry.value);
        }
        else if (s == OD8_FAN_ZERO_RPM)
        {
            // A manual speed also requests zero RPM with the value 0. The other settings are
            // neither requested nor carried.
            EXPECT_EQ(1, entry.requested);
            EXPECT_EQ(0, entry.value);
        }
        else
        {
            EXPECT_EQ(0, entry.requested);
            EXPECT_EQ(0, entry.value);
        }
    }
}

TEST_F(AdlWrapperFansTest, OD8AutomaticResetsTheCurveAndZeroRPMToTheirDefaults)
{
    ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}));
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    // Automatic mode is requested through reset entries; the shared helper that checks them also
    // serves the default fan curve test.
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    ExpectOD8FanCurveReset(CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set));
}

TEST_F(AdlWrapperFansTest, OD8ZeroRPMIsLeftAloneWithoutTheOverrideOrTheBit)
{
    for (int bOverride = 0; bOverride < 2; bOverride++)
    {
        SCOPED_TRACE(bOverride);
        TearDown();
        SetUp();
        // The first round has the capability without the override, the second the override without
        // the capability. Missing either one is enough to leave zero RPM out of the request.
        int nCaps = bOverride ? OD8_CAPS_FAN_CURVE : OD8_CAPS_FAN_CURVE | OD8_CAPS_ZERO_RPM;
        ASSERT_TRUE(InitOD8Fans({30, 40, 50, 60, 70}, nCaps));
        m_pWrapper->SetZeroRPMOverride(bOverride);
        // The call is captured although it answers with an error, so the test can see both the
        // attempted write and the failure passed back to the caller.
        CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}}, ADL_ERR);
        EXPECT_EQ(0, m_pWrapper->SetFanSpeed(50));  // the driver refuses
        ADLOD8SetSetting set = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set);
        EXPECT_EQ(0, set.od8SettingTable[OD8_FAN_ZERO_RPM].requested);
        EXPECT_EQ(1, set.od8SettingTable[OD8_FAN_SPEED1].requested);
    }
}

TEST_F(AdlWrapperFansTest, OD8SetterSwitchesTheTuningControlFirstWhenAsked)
{
    std::map<int, int> values;
    SetOD8FanCurve(values, {40, 50, 60, 70, 80}, {30, 40, 50, 60, 70});
    ASSERT_TRUE(InitOD8(OD8_CAPS_FAN_CURVE | OD8_CAPS_TUNING_CONTROL, MakeOD8Current(values)));
    CaptureCalls(ADL_EP_ADL2_Overdrive8_Setting_Set, {{2, sizeof(ADLOD8SetSetting)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(50));
    ASSERT_EQ(2u, CapturedCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    // The last two arguments select the record within a call and then the call. Call 0 is the
    // separate tuning control write that precedes the fan write.
    ADLOD8SetSetting tuning = CapturedRecord<ADLOD8SetSetting>(ADL_EP_ADL2_Overdrive8_Setting_Set, 0, 0);
    EXPECT_EQ(1, tuning.od8SettingTable[OD8_TUNING_CONTROL].requested);
    EXPECT_EQ(3, tuning.od8SettingTable[OD8_TUNING_CONTROL].value);

    m_pWrapper->SetTuningControlOverride(0);
    // With the override off, one further write is made instead of two, raising the count from 2 to
    // 3.
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(50));
    EXPECT_EQ(3u, CapturedCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
}

// ---------------------------------------------------------------------------------------
// Overdrive N

TEST_F(AdlWrapperFansTest, ODNPercentFromTheFanControlRecord)
{
    // The percentage is the fan speed against the range maximum. 1501 of 3000 is 50.03, which the
    // X2 record rounds up to 51 and the plain one cuts to 50. When target and minimum limit are
    // equal the fan is under manual control, so 1650 of 3000 gives 55 whatever the current 1000
    // says. Otherwise the current speed counts: 1000 of 3000 gives 33.
    const struct
    {
        bool bX2;
        int nCurrent, nTarget, nMinLimit;
        DWORD dwPercent;
    } cases[] = {
        {true, 1501, 0, 500, 51},     // upwards with the X2 range
        {false, 1501, 0, 500, 50},    // truncated with the plain range
        {true, 400, 0, 500, 0},       // below the range minimum (500)
        {true, 3100, 0, 500, 100},    // above the range maximum
        {true, 1000, 1650, 1650, 55}, // target equals the minimum limit: the target counts
        {false, 1000, 900, 1650, 33}, // otherwise the current speed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bX2 << " " << c.nCurrent << " " << c.nTarget);
        TearDown();
        SetUp();
        // The two cases that lie outside the range need a minimum of 500; the others use 0 to keep
        // the division simple.
        ASSERT_TRUE(InitODNFans(c.nCurrent == 400 || c.nCurrent == 3100 ? 500 : 0, 3000, c.bX2));
        SetFanControl(c.nCurrent, c.nTarget, c.nMinLimit);
        DWORD dwPercent = 0xDEAD;
        EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
        EXPECT_EQ(c.dwPercent, dwPercent);
    }
}

TEST_F(AdlWrapperFansTest, ODNEmptyOrMissingRangeGivesNothing)
{
    // The ranges are empty, reversed and without a positive maximum. None of them can turn RPM
    // into percent or back, so the getter and the setter both fail, and the setter does not write.
    const struct
    {
        int nMin, nMax;
    } cases[] = {{3000, 3000}, {3000, 1000}, {-100, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nMin << ".." << c.nMax);
        TearDown();
        SetUp();
        ASSERT_TRUE(InitODNFans(c.nMin, c.nMax, true));
        SetFanControl(0, 0, 0);
        DWORD dwPercent = 0xDEAD;
        EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
        EXPECT_EQ(0, m_pWrapper->SetFanSpeed(50));
        EXPECT_EQ(0xDEADu, dwPercent);
        EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_FanControl_Set));
    }

    // Neither capability record.
    TearDown();
    SetUp();
    ASSERT_TRUE(InitODN(nullptr, nullptr));
    m_pWrapper->SetODNToOD5FanControlFallback(0);
    DWORD dwPercent = 0;
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
}

TEST_F(AdlWrapperFansTest, ODNManualSpeedSetsTargetAndMinimumLimit)
{
    ASSERT_TRUE(InitODNFans(0, 3300, true));
    // Target and limit start out different, so the values the setter changes can be told from
    // those it leaves as read.
    SetFanControl(1200, 1000, 800);
    CaptureCalls(ADL_EP_ADL2_OverdriveN_FanControl_Set, {{2, sizeof(ADLODNFanControl)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(50));
    ADLODNFanControl control = CapturedRecord<ADLODNFanControl>(ADL_EP_ADL2_OverdriveN_FanControl_Set);
    EXPECT_EQ(3, control.iMode);
    // Half of 3300 is 1650. It goes into both the target and the minimum limit, and this equality
    // is what the getters later take as a manual speed.
    EXPECT_EQ(1650, control.iTargetFanSpeed);
    EXPECT_EQ(1650, control.iMinFanLimit);
    EXPECT_EQ(1200, control.iCurrentFanSpeed);  // the rest as read

    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    control = CapturedRecord<ADLODNFanControl>(ADL_EP_ADL2_OverdriveN_FanControl_Set);
    // Automatic changes the mode alone. The target of 1000 and limit of 800 are the values read
    // again from the fake driver, which does not remember the manual write.
    EXPECT_EQ(2, control.iMode);
    EXPECT_EQ(1000, control.iTargetFanSpeed);
    EXPECT_EQ(800, control.iMinFanLimit);

    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_FanControl_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->SetFanSpeed(50));
    // The record has to be read before it is modified, so a failed read leaves the count at the
    // two earlier writes.
    EXPECT_EQ(2u, CapturedCount(ADL_EP_ADL2_OverdriveN_FanControl_Set));
}

TEST_F(AdlWrapperFansTest, ODNModeAndSupportFromTheFanControlRecord)
{
    ASSERT_TRUE(InitODNFans(0, 3000, true));
    // Target and limit are equal, so the fan counts as manual. With the limit at 0 in the second
    // record it counts as automatic.
    SetFanControl(1200, 1650, 1650);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    EXPECT_EQ(1, m_pWrapper->IsFanControlSupported());
    FakeAdl::Reset();
    SetFanControl(1200, 1650, 0);
    EXPECT_EQ(1, m_pWrapper->IsAutoFanSpeed());

    // When the record cannot be read, the mode, support and RPM queries all answer 0, so a 0 from
    // IsAutoFanSpeed again does not prove a manual fan.
    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_FanControl_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    EXPECT_EQ(0, m_pWrapper->IsFanControlSupported());
    DWORD dwRPM = 0;
    EXPECT_EQ(0, m_pWrapper->GetFanSpeedRPM(&dwRPM));

    FakeAdl::Reset();
    SetFanControl(1234, 0, 0);
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(1234u, dwRPM);
    DWORD dwMin = 0, dwMax = 0;
    // Overdrive N does not report a fan speed range, although the wrapper uses one internally for
    // its percentages.
    EXPECT_EQ(0, m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax));
}

TEST_F(AdlWrapperFansTest, ODNExtendedFanCurve)
{
    ADLODNParameterRange range = {0, 0, 3000, 1, 0};
    ADLODNCapabilitiesX2 capsX2 = MakeODNCapsX2(range);
    // Setting 2 is a marker that must be carried through the write unchanged and unflagged. Zero
    // RPM starts at 1 so that clearing it can be seen.
    std::map<int, int> values = {{ODN_EXT_ZERO_RPM, 1}, {2, 7}};
    for (int k = 0; k < 5; k++)
    {
        values[ODN_EXT_FAN_TEMPERATURE1 + 2 * k] = 40 + 10 * k;
        values[ODN_EXT_FAN_SPEED1 + 2 * k] = 35;
    }
    ASSERT_TRUE(InitODN(nullptr, &capsX2, ODN_EXT_CAPS_FAN_CURVE | ODN_EXT_CAPS_ZERO_RPM, MakeODNExtInit(),
                        MakeODNExtCurrent(values)));
    m_pWrapper->SetODNToOD5FanControlFallback(0);

    // Five equal speeds: a fixed speed, read without the fan control record.
    DWORD dwPercent = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(35u, dwPercent);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    EXPECT_EQ(1, m_pWrapper->IsFanControlSupported());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_FanControl_Get));

    CaptureCalls(ADL_EP_ADL2_OverdriveN_SettingsExt_Set,
                 {{3, 16 * sizeof(int)}, {4, 16 * sizeof(int)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(60));
    const CAPTURED_CALL& manual = Captured(ADL_EP_ADL2_OverdriveN_SettingsExt_Set);
    EXPECT_EQ(16u, manual.args[2]);
    const int* pValid = reinterpret_cast<const int*>(manual.records[0].data());
    const int* pValues = reinterpret_cast<const int*>(manual.records[1].data());
    for (int i = 0; i < 16; i++)
    {
        SCOPED_TRACE(i);
        // Speeds lie at even distances 0 to 8 from the first speed setting, the temperatures
        // between them. A manual speed flags just the five speeds and zero RPM, while a curve
        // write flags the temperatures too.
        bool bSpeed = i >= ODN_EXT_FAN_SPEED1 && i <= ODN_EXT_FAN_SPEED1 + 8 && (i - ODN_EXT_FAN_SPEED1) % 2 == 0;
        EXPECT_EQ(bSpeed || i == ODN_EXT_ZERO_RPM ? 1 : 0, pValid[i]);
        // The lookup goes through count first because indexing a map with a missing key would
        // insert it, and this map is used again below.
        int nExpected = values.count(i) ? values[i] : 0;
        if (bSpeed)
            nExpected = 60;
        else if (i == ODN_EXT_ZERO_RPM)
            nExpected = 0;
        EXPECT_EQ(nExpected, pValues[i]);
    }

    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    const CAPTURED_CALL& automatic = Captured(ADL_EP_ADL2_OverdriveN_SettingsExt_Set);
    // Automatic writes the cached defaults, 200 plus the setting number, over the speeds and zero
    // RPM. The pointer is fetched again because it must refer to the second write.
    pValues = reinterpret_cast<const int*>(automatic.records[1].data());
    EXPECT_EQ(206, pValues[6]);
    EXPECT_EQ(214, pValues[14]);
    EXPECT_EQ(201, pValues[ODN_EXT_ZERO_RPM]);
    EXPECT_EQ(40, pValues[5]);  // temperatures stay

    // Speeds that differ: the fan control record decides.
    values[ODN_EXT_FAN_SPEED1 + 2] = 50;
    SetODNSettingsExt(ODN_EXT_CAPS_FAN_CURVE, MakeODNExtInit(), MakeODNExtCurrent(values));
    SetFanControl(1501, 0, 500);
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(51u, dwPercent);
    EXPECT_EQ(1, m_pWrapper->IsAutoFanSpeed());
}

TEST_F(AdlWrapperFansTest, ODNExtendedWriteNeverExceedsItsSixteenValues)
{
    ADLODNCapabilitiesX2 capsX2 = MakeODNCapsX2({0, 0, 3000, 1, 0});
    // The list has 24 settings while the write holds sixteen, so the number sent has to be capped.
    ASSERT_TRUE(InitODN(nullptr, &capsX2, ODN_EXT_CAPS_FAN_CURVE, MakeODNExtInit(24), MakeODNExtCurrent({}, 24)));
    m_pWrapper->SetODNToOD5FanControlFallback(0);
    CaptureCalls(ADL_EP_ADL2_OverdriveN_SettingsExt_Set, {});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(60));
    EXPECT_EQ(16u, Captured(ADL_EP_ADL2_OverdriveN_SettingsExt_Set).args[2]);

    // A list too short for the fan curve is not written.
    SetODNSettingsExt(ODN_EXT_CAPS_FAN_CURVE, MakeODNExtInit(10), MakeODNExtCurrent({}, 10));
    EXPECT_EQ(0, m_pWrapper->SetFanSpeed(60));
    EXPECT_EQ(1u, CapturedCount(ADL_EP_ADL2_OverdriveN_SettingsExt_Set));
}

// ---------------------------------------------------------------------------------------
// Overdrive N to Overdrive 5 fallback

TEST_F(AdlWrapperFansTest, FallbackTakesTheOverdrive5RoadUntilItFails)
{
    ASSERT_TRUE(InitODNFans(0, 3000, true));
    // Option 1 sends fan reads through Overdrive 5 first. As long as they succeed, the Overdrive N
    // record is not queried.
    m_pWrapper->SetODNToOD5FanControlFallback(1);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, &AdlWrapperFansTest::OD5FanSpeedHandler, nullptr);
    DWORD dwPercent = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(42u, dwPercent);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_FanControl_Get));

    // The Overdrive 5 call fails: the fallback is given up and the Overdrive N road answers.
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_FanSpeed_Get, ADL_ERR);
    SetFanControl(1501, 0, 500);
    // One call covers the whole change: it tries Overdrive 5, sets the option to 0 and still
    // returns the Overdrive N result, so the caller sees no failure.
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(51u, dwPercent);
    EXPECT_EQ(0u, m_pWrapper->GetODNToOD5FanControlFallback());
}

TEST_F(AdlWrapperFansTest, FallbackRPMFailureKeepsTheOption)
{
    ASSERT_TRUE(InitODNFans(0, 3000, true));
    m_pWrapper->SetODNToOD5FanControlFallback(1);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, &AdlWrapperFansTest::OD5FanSpeedHandler, nullptr);
    DWORD dwRPM = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(2100u, dwRPM);

    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_FanSpeed_Get, ADL_ERR);
    // Unlike the percent getter, the RPM getter does not fall through to Overdrive N when
    // Overdrive 5 fails. It returns 0 and leaves the option at 1 for the next call.
    EXPECT_EQ(0, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(1u, m_pWrapper->GetODNToOD5FanControlFallback());
}

TEST_F(AdlWrapperFansTest, FallbackTwoResetsThroughOverdrive5AndThenOverdriveN)
{
    ASSERT_TRUE(InitODNFans(0, 3000, true));
    // Option 2 adds an Overdrive N write after the Overdrive 5 reset, and a successful reset
    // leaves the option as it is.
    m_pWrapper->SetODNToOD5FanControlFallback(2);
    SetFanControl(1200, 1650, 1650);
    CaptureCalls(ADL_EP_ADL2_OverdriveN_FanControl_Set, {{2, sizeof(ADLODNFanControl)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeedToDefault_Set));
    ASSERT_EQ(1u, CapturedCount(ADL_EP_ADL2_OverdriveN_FanControl_Set));
    EXPECT_EQ(2, CapturedRecord<ADLODNFanControl>(ADL_EP_ADL2_OverdriveN_FanControl_Set).iMode);
    EXPECT_EQ(2u, m_pWrapper->GetODNToOD5FanControlFallback());

    // With option 1 the Overdrive 5 reset alone.
    m_pWrapper->SetODNToOD5FanControlFallback(1);
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    // Still the single write made under option 2, so option 1 stopped after the Overdrive 5 reset.
    EXPECT_EQ(1u, CapturedCount(ADL_EP_ADL2_OverdriveN_FanControl_Set));

    // A failing Overdrive 5 reset ends there.
    m_pWrapper->SetODNToOD5FanControlFallback(2);
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_FanSpeedToDefault_Set, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->SetFanSpeed(AUTO));
    // The Overdrive N write depends on the Overdrive 5 reset: if that fails, the setter returns 0
    // and does not go on to the second step.
    EXPECT_EQ(1u, CapturedCount(ADL_EP_ADL2_OverdriveN_FanControl_Set));
}

// ---------------------------------------------------------------------------------------
// Overdrive 6 and Overdrive 5

TEST_F(AdlWrapperFansTest, OD6Fans)
{
    SetupGpus(1, 6);
    ASSERT_TRUE(InitWrapper());
    ADLOD6FanSpeedInfo info = {};
    // Type 0x1 is the percent type without the user-defined bit 0x100, so the fan counts as
    // automatic.
    info.iSpeedType = 0x1;
    info.iFanSpeedPercent = 37;
    info.iFanSpeedRPM = 1800;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive6_FanSpeed_Get, 1, info);
    DWORD dwPercent = 0, dwRPM = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(37u, dwPercent);
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(1800u, dwRPM);
    EXPECT_EQ(1, m_pWrapper->IsAutoFanSpeed());
    DWORD dwMin = 0, dwMax = 0;
    EXPECT_EQ(0, m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax));

    CaptureCalls(ADL_EP_ADL_Overdrive6_FanSpeed_Set, {{1, sizeof(ADLOD6FanSpeedValue)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(55));
    ADLOD6FanSpeedValue value = CapturedRecord<ADLOD6FanSpeedValue>(ADL_EP_ADL_Overdrive6_FanSpeed_Set);
    EXPECT_EQ(1, value.iSpeedType);
    EXPECT_EQ(55, value.iFanSpeed);
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive6_FanSpeed_Reset));
    // Automatic uses the separate reset call, so the capture of the set call still holds just the
    // 55 percent request.
    EXPECT_EQ(1u, CapturedCount(ADL_EP_ADL_Overdrive6_FanSpeed_Set));

    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive6_FanSpeed_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());
}

// ---------------------------------------------------------------------------------------
// Every attempted fan, power or thermal limit change ends with OnSetHwSettings

TEST_F(AdlWrapperFansTest, SettersRunTheSettingsHookOnTheirWayOut)
{
    // The lambdas capture nothing and therefore convert to plain function pointers. Their results
    // are ignored on purpose: the hook also runs for changes that fail, such as a fan speed
    // without the curve bit or without a range. The one exception here is the Overdrive 6 thermal
    // limit, which has nothing to set.
    const struct
    {
        const char* lpName;
        int nVersion;
        void (*pfnSet)(CATIADLWrapper*);
        bool bErased;
    } cases[] = {
        {"OD8 fan without fan curve bit", 8, [](CATIADLWrapper* p) { p->SetFanSpeed(50); }, true},
        {"OD8 power", 8, [](CATIADLWrapper* p) { p->SetPowerControl(10); }, true},
        {"ODN fan without range", 7, [](CATIADLWrapper* p) { p->SetFanSpeed(50); }, true},
        {"ODN thermal", 7, [](CATIADLWrapper* p) { p->SetThermalControl(80); }, true},
        {"OD6 fan", 6, [](CATIADLWrapper* p) { p->SetFanSpeed(AUTO); }, true},
        {"OD6 thermal (no limit)", 6, [](CATIADLWrapper* p) { p->SetThermalControl(80); }, false},
        {"OD5 power", 5, [](CATIADLWrapper* p) { p->SetPowerControl(-5); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lpName);
        TearDown();
        SetUp();
        if (c.nVersion == 8)
            ASSERT_TRUE(InitOD8(OD8_CAPS_POWER_LIMIT, MakeOD8Current({})));
        else if (c.nVersion == 7)
            ASSERT_TRUE(InitODN(nullptr, nullptr));
        else
        {
            SetupGpus(1, c.nVersion);
            ASSERT_TRUE(InitWrapper());
        }
        m_pWrapper->SetODNToOD5FanControlFallback(0);
        // Armed after the wrapper is started and configured, so an erased setting can be put down
        // to the setter under test.
        ArmStartupSettings();
        c.pfnSet(m_pWrapper.get());
        EXPECT_EQ(c.bErased, StartupSettingsErased());
    }

    // A thermal limit that cannot be read changes nothing.
    TearDown();
    SetUp();
    // The thermal limit is read with the power limit call, so making that call fail stops
    // SetThermalControl before it attempts a change.
    FakeAdl::SetStatus(ADL_EP_ADL2_OverdriveN_PowerLimit_Get, ADL_ERR);
    ASSERT_TRUE(InitODN(nullptr, nullptr));
    ArmStartupSettings();
    m_pWrapper->SetThermalControl(80);
    EXPECT_FALSE(StartupSettingsErased());
}

TEST_F(AdlWrapperFansTest, OD5Fans)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, &AdlWrapperFansTest::OD5FanSpeedHandler, nullptr);
    DWORD dwPercent = 0, dwRPM = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(42u, dwPercent);
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRPM(&dwRPM));
    EXPECT_EQ(2100u, dwRPM);
    EXPECT_EQ(0, m_pWrapper->IsAutoFanSpeed());  // user-defined flag

    ADLFanSpeedInfo info = {};
    // Flags 0x3 report fan control and 0x1 further down does not, so support depends on bit 0x2.
    info.iFlags = 0x3;
    info.iMinPercent = 20;
    info.iMaxPercent = 100;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_FanSpeedInfo_Get, 2, info);
    DWORD dwMin = 0, dwMax = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax));
    EXPECT_EQ(20u, dwMin);
    EXPECT_EQ(100u, dwMax);
    EXPECT_EQ(1, m_pWrapper->IsFanControlSupported());
    // Drops the earlier answers and call counts; the final check on the number of speed reads
    // relies on starting from zero here.
    FakeAdl::Reset();
    info.iFlags = 0x1;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_FanSpeedInfo_Get, 2, info);
    EXPECT_EQ(0, m_pWrapper->IsFanControlSupported());

    CaptureCalls(ADL_EP_ADL_Overdrive5_FanSpeed_Set, {{2, sizeof(ADLFanSpeedValue)}});
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(70));
    ADLFanSpeedValue value = CapturedRecord<ADLFanSpeedValue>(ADL_EP_ADL_Overdrive5_FanSpeed_Set);
    // The driver checks the record by its size, which is 16 bytes for four integers. Type 1 says
    // the value of 70 is a percentage.
    EXPECT_EQ(16, value.iSize);
    EXPECT_EQ(1, value.iSpeedType);
    EXPECT_EQ(70, value.iFanSpeed);
    EXPECT_EQ(0, value.iFlags);
    EXPECT_EQ(0u, Captured(ADL_EP_ADL_Overdrive5_FanSpeed_Set).args[1]);

    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeedToDefault_Set));
    // No fallback on a true Overdrive 5 adapter: a failing read stays a failure.
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_FanSpeed_Get, ADL_ERR);
    EXPECT_EQ(0, m_pWrapper->GetFanSpeed(&dwPercent));
    // Exactly one read since the reset, so the failure was neither retried nor passed on to
    // another generation's call.
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeed_Get));
}
// ---------------------------------------------------------------------------------------
// An emulated Overdrive 5 GPU: the emulator answers the fan and thermal calls

TEST_F(AdlWrapperFansTest, EmulatedOverdrive5FanAndTemperature)
{
    // Describes one GPU and one adapter that share bus number 1. The minimum and maximum
    // temperature equal the current one, which pins the reading. The default fan entry is 35
    // percent with flags 0, the state that automatic control must return to.
    TempDescriptionFile file(
        "[GPU0]\r\nBusNumber=1\r\n"
        "ThermalController0Domain=1\r\nThermalController0Flags=1\r\n"
        "ThermalController0Temperature=61500\r\nThermalController0TemperatureMin=61500\r\n"
        "ThermalController0TemperatureMax=61500\r\n"
        "ThermalController0FanSpeedFlags=3\r\nThermalController0FanSpeedMinPercent=20\r\n"
        "ThermalController0FanSpeedMaxPercent=100\r\nThermalController0FanSpeedMinRPM=500\r\n"
        "ThermalController0FanSpeedMaxRPM=3000\r\n"
        "ThermalController0FanSpeedValueTypeDef=1\r\nThermalController0FanSpeedValuePercentDef=35\r\n"
        "ThermalController0FanSpeedValueRPMDef=1200\r\nThermalController0FanSpeedValueFlagsDef=0\r\n"
        "[ADAPTER0]\r\nAdapterIndex=0\r\nUDID=PCI_VEN_1002&DEV_6798&0\r\nBusNumber=1\r\n"
        "VendorID=00001002\r\nPresent=1\r\nExist=1\r\n");
    CATIADLEmulator emulator;
    ASSERT_EQ(1, emulator.Init(file.Path()));
    // Set before InitWrapper so that the GPU is already found through the emulator and not through
    // the fake driver.
    m_pWrapper->SetEmulator(&emulator);
    ASSERT_TRUE(InitWrapper());
    ASSERT_EQ(1u, m_pWrapper->GetGpuCount());

    LONG nTemperature = 0;
    EXPECT_EQ(1, m_pWrapper->IsCoreTemperatureReportingSupported());
    EXPECT_EQ(1, m_pWrapper->GetCoreTemperature(&nTemperature));
    // The description gives the temperature in thousandths of a degree; 61500 is 61.5 and the
    // fraction is dropped.
    EXPECT_EQ(61, nTemperature);
    DWORD dwMin = 0, dwMax = 0, dwPercent = 0;
    EXPECT_EQ(1, m_pWrapper->GetFanSpeedRange(&dwMin, &dwMax));
    EXPECT_EQ(20u, dwMin);
    EXPECT_EQ(100u, dwMax);
    EXPECT_EQ(1, m_pWrapper->IsFanControlSupported());
    // The default flags are 0, without the user-defined bit, so the fan starts out automatic.
    EXPECT_EQ(1, m_pWrapper->IsAutoFanSpeed());

    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(80));
    // The emulator keeps the speed it was given, so a set can be read back. After the automatic
    // request the same getter returns the default of 35.
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(80u, dwPercent);
    EXPECT_EQ(1, m_pWrapper->SetFanSpeed(AUTO));
    EXPECT_EQ(1, m_pWrapper->GetFanSpeed(&dwPercent));
    EXPECT_EQ(35u, dwPercent);
    // Nothing reached the fake driver.
    EXPECT_EQ(0u, FakeAdl::GetTotalCallCount());
    // The wrapper was given a pointer to the local emulator. It has to go first, because the
    // fixture's own cleanup runs after the test body, when the emulator no longer exists.
    m_pWrapper.reset();
}
}  // namespace
