// CHAL's software fan control members: the curve for every GPU, the timed pass and the
// protected switch of the selected GPU.
#include <gtest/gtest.h>

#include "MonitoringGpu.h"
#include "TestHost.h"
#include "core/HALSwFanPlatform.h"

namespace
{
class CSwFanHost : public CTestHost
{
public:
    using CHAL::EnableSwAutoFanControl;
    using CHAL::m_fLastSwFanSpeedUpdateTime;
};

LONGLONG g_qwFrequency = 0;
LONGLONG g_qwCounter = 0;
LONGLONG g_qwStep = 0;
int g_nCounterReads = 0;

BOOL WINAPI FakeFrequency(LARGE_INTEGER* pFrequency)
{
    pFrequency->QuadPart = g_qwFrequency;
    return g_qwFrequency != 0;
}

BOOL WINAPI FakeCounter(LARGE_INTEGER* pCounter)
{
    pCounter->QuadPart = g_qwCounter;
    g_qwCounter += g_qwStep;
    g_nCounterReads++;
    return TRUE;
}

BOOL WINAPI SilentBeep(UINT)
{
    return TRUE;
}

class HalSwFan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_qwFrequency = 10000000;
        g_qwCounter = 5000;
        g_qwStep = 2500;  // 0.25 ms per counter reading
        g_nCounterReads = 0;
        SW_FAN_PLATFORM platform = {SilentBeep, FakeFrequency, FakeCounter};
        SetSwFanPlatform(platform);
        m_curve.AddNode(30.0f, 30.0f);
        m_curve.AddNode(80.0f, 100.0f);
    }
    void TearDown() override { ResetSwFanPlatform(); }

    // A GPU object owned by the host, at a GPU temperature of fTemperature.
    CMonitoringGpu* AddGpu(float fTemperature)
    {
        CMonitoringGpu* pGpu = new CMonitoringGpu;
        pGpu->AddSensor(SENSOR_KIND_TGPU, 0, fTemperature);
        pGpu->m_bFirmwareAuto[0] = 1;
        m_host.AddTail(pGpu);
        return pGpu;
    }

    CSwFanHost m_host;
    CFanSpeedCurve m_curve;
};
}  // namespace

TEST_F(HalSwFan, PassWithoutGpusStillStoresItsDuration)
{
    EXPECT_EQ(0.0f, m_host.GetLastSwFanSpeedUpdateTime());
    m_host.OnSwAutoFanSpeedControl(0, 0);
    EXPECT_EQ(2, g_nCounterReads);
    EXPECT_FLOAT_EQ(0.25f, m_host.GetLastSwFanSpeedUpdateTime());

    // Without a counter frequency the pass counts as 0 ms.
    g_qwFrequency = 0;
    m_host.OnSwAutoFanSpeedControl(0, 0);
    EXPECT_EQ(0.0f, m_host.GetLastSwFanSpeedUpdateTime());
}

TEST_F(HalSwFan, PassOnTheSystemCounterIsShort)
{
    ResetSwFanPlatform();
    m_host.m_fLastSwFanSpeedUpdateTime = -1.0f;
    m_host.OnSwAutoFanSpeedControl(0, 0);
    EXPECT_GE(m_host.GetLastSwFanSpeedUpdateTime(), 0.0f);
    EXPECT_LT(m_host.GetLastSwFanSpeedUpdateTime(), 1000.0f);
}

TEST_F(HalSwFan, CurveAndPassReachEveryGpu)
{
    CMonitoringGpu* pFirst = AddGpu(59.0f);
    CMonitoringGpu* pSecond = AddGpu(80.0f);
    m_host.AddTail((CHALImplementation*)NULL);  // an empty slot is skipped

    m_host.SetSwAutoFanSpeedCurve(0, &m_curve, 0, 0);
    m_curve.Uninit();  // each GPU holds its own copy
    EXPECT_NE(0, pFirst->IsSwAutoFanControlSupported(0));
    EXPECT_NE(0, pSecond->IsSwAutoFanControlSupported(0));
    EXPECT_EQ(1, pSecond->IsSwAutoFanControlEnabled(0));

    m_host.OnSwAutoFanSpeedControl(0, 0);
    ASSERT_EQ(1u, pFirst->m_setFanSpeedCalls.size());
    EXPECT_EQ(70u, pFirst->m_setFanSpeedCalls[0].dwSpeed);
    ASSERT_EQ(1u, pSecond->m_setFanSpeedCalls.size());
    EXPECT_EQ(100u, pSecond->m_setFanSpeedCalls[0].dwSpeed);

    // Sync mode reaches each GPU with all of its fans.
    m_host.OnSwAutoFanSpeedControl(0x1, 1);
    ASSERT_EQ(2u, pSecond->m_setFanSpeedCalls.size());
    EXPECT_EQ(-1, pSecond->m_setFanSpeedCalls[1].nFan);
}

TEST_F(HalSwFan, SwitchReachesOnlyTheSelectedGpu)
{
    m_host.EnableSwAutoFanControl(0, 1);  // no GPU: nothing happens

    CMonitoringGpu* pFirst = AddGpu(50.0f);
    CMonitoringGpu* pSecond = AddGpu(50.0f);
    ASSERT_EQ(1, m_host.SelectGpuFast(1));
    m_host.EnableSwAutoFanControl(2, 1);
    EXPECT_EQ(0, pFirst->IsSwAutoFanControlEnabled(2));
    EXPECT_EQ(1, pSecond->IsSwAutoFanControlEnabled(2));
    m_host.EnableSwAutoFanControl(2, 0);
    EXPECT_EQ(0, pSecond->IsSwAutoFanControlEnabled(2));

    // A selection beyond the list reaches nobody.
    m_host.m_dwSelectedGpu = 5;
    m_host.EnableSwAutoFanControl(HAL_SW_AUTO_FAN_ALL, 1);
    EXPECT_EQ(0, pFirst->IsSwAutoFanControlEnabled(0));
    EXPECT_EQ(0, pSecond->IsSwAutoFanControlEnabled(0));
}
