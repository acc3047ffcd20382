// The software automatic fan control of one GPU object: switching, curves, the
// firmware road, the pass with its hysteresis, clamps and flags.
#include <gtest/gtest.h>

#include <float.h>
#include <limits>
#include <vector>

#include "MonitoringGpu.h"
#include "core/HALSwFanPlatform.h"

namespace
{
int g_nBeepCount = 0;
UINT g_uLastBeep = 0xFFFFFFFF;

BOOL WINAPI CountingMessageBeep(UINT uType)
{
    g_nBeepCount++;
    g_uLastBeep = uType;
    return TRUE;
}

// A GPU with fan 0 under software control on the curve 30 °C -> 30 %, 80 °C -> 100 %;
// its GPU temperature is the sensor child's value (Temp()).
class SwFanPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nBeepCount = 0;
        g_uLastBeep = 0xFFFFFFFF;
        SW_FAN_PLATFORM platform = {CountingMessageBeep, NULL, NULL};
        SetSwFanPlatform(platform);

        m_pSensor = m_gpu.AddSensor(SENSOR_KIND_TGPU, 0, 40.0f);
        m_curve.AddNode(30.0f, 30.0f);
        m_curve.AddNode(80.0f, 100.0f);
        m_gpu.m_bFirmwareAuto[0] = 1;  // was under firmware automatic control
        m_gpu.SetSwAutoFanSpeedCurve(0, &m_curve, 0, 0);
    }

    void TearDown() override { ResetSwFanPlatform(); }

    // One pass at a temperature; the SetFanSpeed calls it made.
    std::vector<MONITORING_FAN_CALL> Pass(float fTemperature, DWORD dwFlags, int bSync = 0)
    {
        m_pSensor->SetValue(fTemperature);
        m_gpu.m_setFanSpeedCalls.clear();
        m_gpu.OnSwAutoFanSpeedControl(dwFlags, bSync);
        return m_gpu.m_setFanSpeedCalls;
    }

    // The speed a pass at fTemperature set on fan 0, or -1 when it set nothing.
    long long PassSpeed(float fTemperature, DWORD dwFlags)
    {
        std::vector<MONITORING_FAN_CALL> calls = Pass(fTemperature, dwFlags);
        if (calls.empty())
            return -1;
        EXPECT_EQ(1u, calls.size());
        EXPECT_EQ(0, calls[0].nFan);
        EXPECT_EQ(0, calls[0].bAuto);
        EXPECT_EQ(1, calls[0].nFlag);
        return calls[0].dwSpeed;
    }

    CMonitoringGpu m_gpu;
    CMonitoringSensor* m_pSensor;
    CFanSpeedCurve m_curve;
};
}  // namespace

TEST_F(SwFanPass, HysteresisHoldsOnlyFallingTemperature)
{
    ASSERT_EQ(1, m_gpu.IsSwAutoFanControlEnabled(0));
    const DWORD dwFlags = 3u << 24;
    EXPECT_EQ(70, PassSpeed(59.0f, dwFlags));  // 70.6 truncated
    EXPECT_EQ(-1, PassSpeed(57.0f, dwFlags));  // a fall of 2
    EXPECT_EQ(-1, PassSpeed(56.0f, dwFlags));  // a fall of 3 is not more than 3
    EXPECT_EQ(63, PassSpeed(54.0f, dwFlags));  // a fall of 5 since the last change
    EXPECT_EQ(66, PassSpeed(56.0f, dwFlags));  // rising: at once
    EXPECT_EQ(-1, PassSpeed(56.0f, dwFlags));  // steady: nothing changed
    EXPECT_EQ(66u, m_gpu.m_dwLastSwAutoFanSpeed[0]);
    EXPECT_EQ(56, m_gpu.m_nLastSwAutoFanTemperature[0]);
}

TEST_F(SwFanPass, StepModeCurvesUseTheUpperHysteresisBits)
{
    const DWORD dwFlags = 3u << 28;
    // Interpolating curve: bits 28-31 do not apply, a fall changes at once.
    EXPECT_EQ(70, PassSpeed(59.0f, dwFlags));
    EXPECT_EQ(69, PassSpeed(58.0f, dwFlags));  // 69.2

    CFanSpeedCurve step;
    step.SetStepMode(1);
    step.AddNode(30.0f, 30.0f);
    step.AddNode(50.0f, 50.0f);
    step.AddNode(70.0f, 70.0f);
    m_gpu.SetSwAutoFanSpeedCurve(0, &step, 0, 0);
    EXPECT_EQ(50, PassSpeed(50.0f, dwFlags));
    EXPECT_EQ(-1, PassSpeed(47.0f, dwFlags));  // 30 % after a fall of 3: held
    EXPECT_EQ(30, PassSpeed(46.0f, dwFlags));  // a fall of 4
    // And the lower bits do not hold a step-mode curve.
    EXPECT_EQ(50, PassSpeed(50.0f, 0));
    EXPECT_EQ(30, PassSpeed(49.0f, 0x0F000000));
}

TEST_F(SwFanPass, ForceSetsOnEveryPass)
{
    EXPECT_EQ(70, PassSpeed(59.0f, 0));
    EXPECT_EQ(-1, PassSpeed(59.0f, 0));
    EXPECT_EQ(70, PassSpeed(59.0f, 0x1));
    EXPECT_EQ(67, PassSpeed(57.0f, 0x1 | (9u << 24)));  // forced through the hysteresis
}

TEST_F(SwFanPass, BeepAfterEachChangeOnly)
{
    EXPECT_EQ(70, PassSpeed(59.0f, 0x2));
    EXPECT_EQ(1, g_nBeepCount);
    EXPECT_EQ(0u, g_uLastBeep);
    EXPECT_EQ(-1, PassSpeed(59.0f, 0x2));
    EXPECT_EQ(1, g_nBeepCount);
    EXPECT_EQ(72, PassSpeed(60.0f, 0));
    EXPECT_EQ(1, g_nBeepCount);
}

TEST_F(SwFanPass, ZeroPercentHandsBackToAutomaticBeforeTheClamps)
{
    CFanSpeedCurve curve;
    curve.AddNode(40.0f, 0.0f);
    curve.AddNode(50.0f, 30.0f);
    m_gpu.m_dwFanSpeedMin = 30;
    m_gpu.m_dwFanSpeedMax = 90;
    m_gpu.SetSwAutoFanSpeedCurve(0, &curve, 0, 0);
    ASSERT_EQ(30u, m_gpu.m_dwSwAutoFanSpeedMin[0]);

    std::vector<MONITORING_FAN_CALL> calls = Pass(35.0f, 0x4);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(1, calls[0].bAuto);
    EXPECT_EQ(0xFFFFFFFFu, calls[0].dwSpeed);
    EXPECT_EQ(30u, m_gpu.m_dwLastSwAutoFanSpeed[0]);

    // Without the flag a value of 0 is clamped up to the minimum and set.
    calls = Pass(35.0f, 0x1);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0, calls[0].bAuto);
    EXPECT_EQ(30u, calls[0].dwSpeed);
}

TEST_F(SwFanPass, SwitchFromAutomaticToTheSameClampedSpeedIsAChange)
{
    CFanSpeedCurve curve;
    curve.AddNode(40.0f, 0.0f);
    curve.AddNode(50.0f, 30.0f);
    m_gpu.m_dwFanSpeedMin = 30;
    m_gpu.SetSwAutoFanSpeedCurve(0, &curve, 0, 0);

    ASSERT_EQ(1u, Pass(35.0f, 0x4).size());  // automatic, remembered as 30
    // The curve now asks for 30 % itself: the fan must leave automatic control.
    std::vector<MONITORING_FAN_CALL> calls = Pass(50.0f, 0x4);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0, calls[0].bAuto);
    EXPECT_EQ(30u, calls[0].dwSpeed);
    // And back: a fall of 15 with no hysteresis returns to automatic.
    calls = Pass(35.0f, 0x4);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(1, calls[0].bAuto);
}

TEST_F(SwFanPass, MaximumClamp)
{
    m_gpu.m_dwFanSpeedMax = 60;
    m_gpu.SetSwAutoFanSpeedCurve(0, &m_curve, 0, 0);
    EXPECT_EQ(60, PassSpeed(79.0f, 0));
    EXPECT_EQ(-1, PassSpeed(75.0f, 0));  // still 60 after the clamp
}

TEST_F(SwFanPass, FirmwareCurvePreferredStopsThePass)
{
    m_gpu.m_bFirmwareCurve[0] = 1;
    EXPECT_TRUE(Pass(59.0f, 0x8).empty());
    EXPECT_TRUE(Pass(59.0f, 0x8, 1).empty());
    EXPECT_EQ(70, PassSpeed(59.0f, 0));  // without the flag the software curve runs

    // Only fan 0's firmware support counts.
    m_gpu.m_bFirmwareCurve[0] = 0;
    m_gpu.m_bFirmwareCurve[1] = 1;
    EXPECT_EQ(72, PassSpeed(60.0f, 0x8));
}

TEST_F(SwFanPass, UnreadableTemperatureLeavesTheFanAlone)
{
    EXPECT_EQ(70, PassSpeed(59.0f, 0));
    // The sensor has no data, the vendor has no GPU temperature and the generic sensor is
    // not reported: no temperature at all, so the curve is not read as if at 0 °C.
    EXPECT_TRUE(Pass(FLT_MAX, 0x1).empty());
    EXPECT_TRUE(Pass(std::numeric_limits<float>::quiet_NaN(), 0x1).empty());
    EXPECT_TRUE(Pass(FLT_MAX, 0x1, 1).empty());
    EXPECT_EQ(70u, m_gpu.m_dwLastSwAutoFanSpeed[0]);
    EXPECT_EQ(59, m_gpu.m_nLastSwAutoFanTemperature[0]);

    // A generic sensor that reports 0 °C is a reading like any other.
    m_gpu.m_bGenericSupported[SENSOR_KIND_TGPU][0] = 1;
    EXPECT_EQ(30, PassSpeed(FLT_MAX, 0));
}

TEST_F(SwFanPass, FailedSetIsTriedAgainOnTheNextPass)
{
    m_gpu.m_nSetFanSpeedResult = 0;
    EXPECT_EQ(70, PassSpeed(59.0f, 0x2));
    EXPECT_EQ(0xFFFFFFFFu, m_gpu.m_dwLastSwAutoFanSpeed[0]);
    EXPECT_EQ(0, g_nBeepCount);
    EXPECT_EQ(70, PassSpeed(59.0f, 0x2));

    m_gpu.m_nSetFanSpeedResult = 1;
    EXPECT_EQ(70, PassSpeed(59.0f, 0x2));
    EXPECT_EQ(1, g_nBeepCount);
    EXPECT_EQ(-1, PassSpeed(59.0f, 0x2));
}

TEST_F(SwFanPass, ResetStateSetsTheFanWhateverTheTemperature)
{
    // Below 0 °C after a reset the hysteresis has no last change to compare with.
    EXPECT_EQ(30, PassSpeed(-2.0f, 9u << 24));
    m_gpu.ResetLastSwAutoFanControlState();
    EXPECT_EQ(0xFFFFFFFFu, m_gpu.m_dwLastSwAutoFanSpeed[0]);
    EXPECT_EQ(0, m_gpu.m_nLastSwAutoFanTemperature[0]);
    EXPECT_EQ(30, PassSpeed(-2.0f, 9u << 24));
}

TEST_F(SwFanPass, CurveValuesAreClampedIntoRange)
{
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, -50.0f);
    curve.AddNode(40.0f, 1.0e12f);
    m_gpu.SetSwAutoFanSpeedCurve(0, &curve, 0, 0);
    EXPECT_EQ(0, PassSpeed(30.0f, 0));
    EXPECT_EQ(0xFFFFFFFFll, PassSpeed(45.0f, 0));

    CFanSpeedCurve nan;
    nan.AddNode(30.0f, std::numeric_limits<float>::quiet_NaN());
    m_gpu.SetSwAutoFanSpeedCurve(0, &nan, 0, 0);
    EXPECT_TRUE(Pass(30.0f, 0x1).empty());
}

TEST_F(SwFanPass, SyncSetsAllFansFromFanZero)
{
    m_gpu.m_dwFanCount = 2;
    std::vector<MONITORING_FAN_CALL> calls = Pass(59.0f, 0, 1);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(-1, calls[0].nFan);
    EXPECT_EQ(70u, calls[0].dwSpeed);
    EXPECT_EQ(70u, m_gpu.m_dwLastSwAutoFanSpeed[0]);

    // Fan 0 off: nothing, even with fan 1 on.
    m_gpu.SetSwAutoFanSpeedCurve(1, &m_curve, 0, 0);
    m_gpu.EnableSwAutoFanControl(1, 1);
    m_gpu.EnableSwAutoFanControl(0, 0);
    EXPECT_TRUE(Pass(70.0f, 0, 1).empty());
}

TEST_F(SwFanPass, VisitsEnabledFansBelowTheCountUpToFour)
{
    m_gpu.m_dwFanCount = 5;
    m_gpu.m_dwSwAutoFanCount = 0;
    for (int i = 0; i < 4; i++)
        m_gpu.SetSwAutoFanSpeedCurve(i, &m_curve, 0, 0);
    m_gpu.EnableSwAutoFanControl(HAL_SW_AUTO_FAN_ALL, 1);
    EXPECT_EQ(5u, m_gpu.m_dwSwAutoFanCount);
    std::vector<MONITORING_FAN_CALL> calls = Pass(59.0f, 0);
    ASSERT_EQ(4u, calls.size());
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(i, calls[i].nFan);

    // The count taken at the first switch-on stays; only fans below it are visited.
    m_gpu.m_dwSwAutoFanCount = 2;
    m_gpu.m_dwFanCount = 4;
    m_gpu.EnableSwAutoFanControl(3, 1);
    EXPECT_EQ(2u, m_gpu.m_dwSwAutoFanCount);
    m_gpu.ResetLastSwAutoFanControlState();
    calls = Pass(59.0f, 0);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(1, calls[1].nFan);

    // Disabled fans are skipped.
    m_gpu.EnableSwAutoFanControl(0, 0);
    calls = Pass(80.0f, 0);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(1, calls[0].nFan);
}

// ---------------------------------------------------------------------------------------
// Switching and curves
// ---------------------------------------------------------------------------------------

namespace
{
void MarkLastState(CMonitoringGpu& gpu)
{
    for (int i = 0; i < 4; i++)
    {
        gpu.m_dwLastSwAutoFanSpeed[i] = 50;
        gpu.m_nLastSwAutoFanTemperature[i] = 60;
    }
}

bool LastStateReset(CMonitoringGpu& gpu)
{
    for (int i = 0; i < 4; i++)
        if (gpu.m_dwLastSwAutoFanSpeed[i] != 0xFFFFFFFF || gpu.m_nLastSwAutoFanTemperature[i] != 0)
            return false;
    return true;
}
}  // namespace

TEST(SwFanSwitch, AllFansResetOnlyWhenOneWentOn)
{
    CMonitoringGpu gpu;
    gpu.m_dwFanCount = 2;
    gpu.EnableSwAutoFanControl(1, 1);
    gpu.EnableSwAutoFanControl(2, 1);
    EXPECT_EQ(2u, gpu.m_dwSwAutoFanCount);

    MarkLastState(gpu);
    gpu.EnableSwAutoFanControl(HAL_SW_AUTO_FAN_ALL, 1);  // fans 0 and 3 went on
    EXPECT_TRUE(LastStateReset(gpu));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(1, gpu.IsSwAutoFanControlEnabled(i));

    MarkLastState(gpu);
    gpu.EnableSwAutoFanControl(HAL_SW_AUTO_FAN_ALL, 1);  // all were on already
    EXPECT_FALSE(LastStateReset(gpu));
    gpu.EnableSwAutoFanControl(2, 1);
    EXPECT_FALSE(LastStateReset(gpu));

    gpu.EnableSwAutoFanControl(HAL_SW_AUTO_FAN_ALL, 0);
    EXPECT_FALSE(LastStateReset(gpu));
    EXPECT_EQ(0, gpu.IsSwAutoFanControlEnabled(3));
    gpu.EnableSwAutoFanControl(3, 1);
    EXPECT_TRUE(LastStateReset(gpu));
}

TEST(SwFanSwitch, FanIndexLimits)
{
    CMonitoringGpu gpu;
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 30.0f);

    for (int nFan : {4, -2, 100})
    {
        gpu.EnableSwAutoFanControl(nFan, 1);
        gpu.SetSwAutoFanSpeedCurve(nFan, &curve, 0, 0);
        EXPECT_EQ(0, gpu.IsSwAutoFanControlEnabled(nFan));
        EXPECT_EQ(0, gpu.IsSwAutoFanControlSupported(nFan));
    }
    EXPECT_EQ(0u, gpu.m_dwSwAutoFanCount);  // an ignored fan takes no count
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(0, gpu.m_bSwAutoFanControl[i]);
        EXPECT_FALSE(gpu.m_swAutoFanSpeedCurve[i].IsInitialized());
    }

    // 0xFFFFFFFF reads fan 0.
    gpu.EnableSwAutoFanControl(0, 1);
    EXPECT_EQ(1, gpu.IsSwAutoFanControlEnabled(HAL_SW_AUTO_FAN_ALL));
    EXPECT_EQ(0, gpu.IsSwAutoFanControlSupported(HAL_SW_AUTO_FAN_ALL));
    gpu.SetSwAutoFanSpeedCurve(0, &curve, 0, 0);
    EXPECT_NE(0, gpu.IsSwAutoFanControlSupported(HAL_SW_AUTO_FAN_ALL));
    EXPECT_EQ(0, gpu.IsSwAutoFanControlSupported(1));
    // A curve for all fans is not a fan index of SetSwAutoFanSpeedCurve.
    gpu.SetSwAutoFanSpeedCurve(HAL_SW_AUTO_FAN_ALL, NULL, 0, 0);
    EXPECT_NE(0, gpu.IsSwAutoFanControlSupported(0));
}

TEST(SwFanCurve, SettingACurveKeepsTheFansMode)
{
    struct Case
    {
        int bFirmwareAuto;
        int bWasSw;
        int nExpectedSwitch;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (const Case& c : cases)
    {
        CMonitoringGpu gpu;
        gpu.m_bFirmwareAuto[2] = c.bFirmwareAuto;
        gpu.m_bSwAutoFanControl[2] = c.bWasSw;
        gpu.m_dwFanSpeedMin = 25;
        gpu.m_dwFanSpeedMax = 95;
        MarkLastState(gpu);
        CFanSpeedCurve curve;
        curve.AddNode(30.0f, 30.0f);
        curve.AddNode(60.0f, 90.0f);
        gpu.SetSwAutoFanSpeedCurve(2, &curve, 0, 7);

        EXPECT_EQ(c.nExpectedSwitch, gpu.IsSwAutoFanControlEnabled(2)) << c.bFirmwareAuto << c.bWasSw;
        EXPECT_TRUE(LastStateReset(gpu));
        EXPECT_EQ(25u, gpu.m_dwSwAutoFanSpeedMin[2]);  // fan 0's limits
        EXPECT_EQ(95u, gpu.m_dwSwAutoFanSpeedMax[2]);
        EXPECT_TRUE(gpu.m_setFanSpeedCalls.empty());
        EXPECT_TRUE(gpu.m_setFirmwareCurveCalls.empty());

        // The GPU keeps its own copy.
        curve.RemoveNode(curve.GetHead());
        EXPECT_EQ(2, (int)gpu.m_swAutoFanSpeedCurve[2].GetCount());
    }
}

TEST(SwFanCurve, EmptyingTheCurveHandsASwFanBackToTheFirmware)
{
    CMonitoringGpu gpu;
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 30.0f);
    gpu.m_bFirmwareAuto[1] = 1;
    gpu.SetSwAutoFanSpeedCurve(1, &curve, 0, 0);
    ASSERT_EQ(1, gpu.IsSwAutoFanControlEnabled(1));

    MarkLastState(gpu);
    gpu.SetSwAutoFanSpeedCurve(1, NULL, 0, 0);
    EXPECT_EQ(0, gpu.IsSwAutoFanControlEnabled(1));
    EXPECT_EQ(0, gpu.IsSwAutoFanControlSupported(1));
    EXPECT_TRUE(LastStateReset(gpu));
    ASSERT_EQ(1u, gpu.m_setFanSpeedCalls.size());
    EXPECT_EQ(1, gpu.m_setFanSpeedCalls[0].nFan);
    EXPECT_EQ(1, gpu.m_setFanSpeedCalls[0].bAuto);
    EXPECT_EQ(0xFFFFFFFFu, gpu.m_setFanSpeedCalls[0].dwSpeed);
    EXPECT_EQ(1, gpu.m_setFanSpeedCalls[0].nFlag);

    // A fan that was not under software control is left as it is.
    CFanSpeedCurve empty;
    gpu.SetSwAutoFanSpeedCurve(1, &empty, 0, 0);
    EXPECT_EQ(1u, gpu.m_setFanSpeedCalls.size());
}

TEST(SwFanCurve, FirmwareRoad)
{
    CMonitoringGpu gpu;
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 30.0f);
    gpu.m_bFirmwareCurve[1] = 1;

    // Manual fan: third argument 0; the software state stays untouched.
    gpu.SetSwAutoFanSpeedCurve(1, &curve, 0x8, 0);
    ASSERT_EQ(1u, gpu.m_setFirmwareCurveCalls.size());
    EXPECT_EQ(1, gpu.m_setFirmwareCurveCalls[0].nFan);
    EXPECT_EQ(&curve, gpu.m_setFirmwareCurveCalls[0].pCurve);
    EXPECT_EQ(0, gpu.m_setFirmwareCurveCalls[0].bAuto);
    EXPECT_EQ(0, gpu.IsSwAutoFanControlSupported(1));
    EXPECT_EQ(0, gpu.IsSwAutoFanControlEnabled(1));

    // Firmware automatic or software control: 1.
    gpu.m_bFirmwareAuto[1] = 1;
    gpu.SetSwAutoFanSpeedCurve(1, &curve, 0x8, 0);
    gpu.m_bFirmwareAuto[1] = 0;
    gpu.m_bSwAutoFanControl[1] = 1;
    gpu.SetSwAutoFanSpeedCurve(1, &curve, 0x8, 0);
    ASSERT_EQ(3u, gpu.m_setFirmwareCurveCalls.size());
    EXPECT_EQ(1, gpu.m_setFirmwareCurveCalls[1].bAuto);
    EXPECT_EQ(1, gpu.m_setFirmwareCurveCalls[2].bAuto);

    // keep with no curve does nothing; without keep the NULL curve is passed on.
    gpu.SetSwAutoFanSpeedCurve(1, NULL, 0x8, 1);
    EXPECT_EQ(3u, gpu.m_setFirmwareCurveCalls.size());
    gpu.SetSwAutoFanSpeedCurve(1, NULL, 0x8, 0);
    ASSERT_EQ(4u, gpu.m_setFirmwareCurveCalls.size());
    EXPECT_TRUE(gpu.m_setFirmwareCurveCalls[3].pCurve == NULL);
    EXPECT_TRUE(gpu.m_setFanSpeedCalls.empty());

    // A fan without firmware curves takes the software road despite the flag.
    gpu.SetSwAutoFanSpeedCurve(0, &curve, 0x8, 0);
    EXPECT_EQ(4u, gpu.m_setFirmwareCurveCalls.size());
    EXPECT_NE(0, gpu.IsSwAutoFanControlSupported(0));
}
