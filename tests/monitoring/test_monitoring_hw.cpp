// The low-level ("Hw") readings: the interface's readings behind a mask bit and a
// capability bit, the sensor object's readings, and the fallbacks to the normal ones.
#include <gtest/gtest.h>

#include <float.h>
#include <limits>
#include <string>

#include "MonitoringGpu.h"

namespace
{
// One reading with a capability bit, its accessors and where its values live.
struct CapsReading
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as googletest requires.
    const char* pszName;
    // Bit in the mask given to EnableLowLevelMonitoring. It is numbered separately from dwCapsBit:
    // the core clock has mask bit 0x1 but capability bit 0x8.
    DWORD dwMaskBit;
    DWORD dwCapsBit;
    int bActivity;  // GPU usage: the unified activity keeps the backend's figure
    DWORD (CHALImplementation::*pfnGet)();
    int (CHALImplementation::*pfnIsSupported)();
    // Pointer to the field of the interface that the getter should read; SetUp writes the
    // low-level value through it, so one test body serves every row.
    DWORD CMonitoringHwInterface::*pLowLevel;
};

// The rows are filled by position, so the order must match the members of CapsReading. A swapped
// mask and capability bit would still compile, since both are DWORD.
const CapsReading kCapsReadings[] = {
    {"CoreClock", 0x1, 0x8, 0, &CHALImplementation::GetHwCoreClock, &CHALImplementation::IsHwCoreClockReportingSupported,
     &CMonitoringHwInterface::m_dwCoreClk},
    {"ShaderClock", 0x2, 0x40, 0, &CHALImplementation::GetHwShaderClock,
     &CHALImplementation::IsHwShaderClockReportingSupported, &CMonitoringHwInterface::m_dwShaderClk},
    {"MemoryClock", 0x4, 0x1, 0, &CHALImplementation::GetHwMemoryClock,
     &CHALImplementation::IsHwMemoryClockReportingSupported, &CMonitoringHwInterface::m_dwMemClk},
    {"GpuUsage", 0x10, 0x1000, 1, &CHALImplementation::GetHwGpuUsage, &CHALImplementation::IsHwGpuUsageReportingSupported,
     &CMonitoringHwInterface::m_dwGPUUsage},
    {"FbUsage", 0x20, 0x2000, 0, &CHALImplementation::GetHwFbUsage, &CHALImplementation::IsHwFbUsageReportingSupported,
     &CMonitoringHwInterface::m_dwFBUsage},
    {"Power", 0x10000, 0x10000, 0, &CHALImplementation::GetHwPower, &CHALImplementation::IsHwPowerReportingSupported,
     &CMonitoringHwInterface::m_dwGPUPower},
};

// The two values differ so that the number a getter returns tells which source answered.
const DWORD kLowLevelValue = 111;
const DWORD kNormalValue = 222;

class HwCapsReading : public ::testing::TestWithParam<CapsReading>
{
protected:
    void SetUp() override
    {
        // Normal readings all answer kNormalValue and report no support.
        m_gpu.m_dwCurrentCoreClock = kNormalValue;
        m_gpu.m_dwCurrentShaderClock = kNormalValue;
        m_gpu.m_dwCurrentMemoryClock = kNormalValue;
        m_gpu.m_dwGpuUsage = kNormalValue;
        m_gpu.m_dwFbUsage = kNormalValue;
        m_gpu.m_nAbsPower = (LONG)kNormalValue;
        // Only the field under test gets 111, so a getter wired to another reading's field does
        // not pick this value up.
        m_hw.*(GetParam().pLowLevel) = kLowLevelValue;
    }

    // The inner parentheses are required: a call binds tighter than .*, so without them the
    // expression would not compile.
    DWORD Get() { return (m_gpu.*(GetParam().pfnGet))(); }
    int IsSupported() { return (m_gpu.*(GetParam().pfnIsSupported))(); }

    CMonitoringGpu m_gpu;
    CMonitoringHwInterface m_hw;
};
}  // namespace

// Starts from conditions that each withhold one requirement, then grants them all. For the core
// clock, "other mask bits only" gives mask 0xFFFFFFFE with all capabilities, so only the missing
// bit 0x1 can explain the 222; "mask and capability" gives 0x1 and 0x8 and must return 111.
TEST_P(HwCapsReading, LowLevelOnlyWithMaskBitCapabilityBitAndRealGpu)
{
    const CapsReading& r = GetParam();
    struct Condition
    {
        const char* pszName;
        int bInterface;
        DWORD dwMask;
        DWORD dwCaps;
        int bEmulated;
        int bUnified;
        // Also the exact result expected from the support query while normal reporting is off.
        // With unified activity it is 0 for GpuUsage and 1 for the other rows.
        int bLowLevel;  // expected source
    };
    const Condition conditions[] = {
        {"mask 0", 1, 0, 0xFFFFFFFF, 0, 0, 0},
        {"other mask bits only", 1, ~r.dwMaskBit, 0xFFFFFFFF, 0, 0, 0},
        {"no capability", 1, r.dwMaskBit, ~r.dwCapsBit, 0, 0, 0},
        {"no interface", 0, r.dwMaskBit, r.dwCapsBit, 0, 0, 0},
        {"emulated", 1, r.dwMaskBit, r.dwCapsBit, 1, 0, 0},
        {"mask and capability", 1, r.dwMaskBit, r.dwCapsBit, 0, 0, 1},
        {"unified activity", 1, r.dwMaskBit, r.dwCapsBit, 0, 1, r.bActivity ? 0 : 1},
    };
    // The same GPU and interface serve all conditions, so each pass sets every input again;
    // otherwise a row would inherit state, such as emulation, from the one before.
    for (const Condition& c : conditions)
    {
        m_gpu.SetHwInterface(c.bInterface ? &m_hw : NULL);
        m_gpu.EnableLowLevelMonitoring(c.dwMask);
        m_hw.m_dwCaps = c.dwCaps;
        m_gpu.m_bEmulated = c.bEmulated;
        m_gpu.m_bUnifiedActivity = c.bUnified;

        // With normal support off, the support query can only answer 1 through the low-level path.
        // Switching it on afterwards must give 1 in every row, because either source is enough.
        m_gpu.m_bNormalReportingSupported = 0;
        EXPECT_EQ(c.bLowLevel ? kLowLevelValue : kNormalValue, Get()) << c.pszName;
        EXPECT_EQ(c.bLowLevel, IsSupported()) << c.pszName;
        m_gpu.m_bNormalReportingSupported = 1;
        EXPECT_EQ(1, IsSupported()) << c.pszName;
    }
}

INSTANTIATE_TEST_SUITE_P(Readings, HwCapsReading, ::testing::ValuesIn(kCapsReadings),
                         [](const ::testing::TestParamInfo<CapsReading>& info) { return std::string(info.param.pszName); });

TEST(HwReadings, CapsAndSensorObject)
{
    CMonitoringGpu gpu;
    CMonitoringHwInterface hw;
    // No mask is enabled in this test, so the capability word and the sensor pointer must be
    // reachable without one.
    hw.m_dwCaps = 0x3049;
    EXPECT_EQ(0u, gpu.GetHwCaps());
    EXPECT_TRUE(gpu.GetHwSensor() == NULL);

    gpu.SetHwInterface(&hw);
    EXPECT_EQ(0x3049u, gpu.GetHwCaps());
    EXPECT_TRUE(gpu.GetHwSensor() == NULL);  // no vendor part

    CFakeDeviceSensor sensor;
    hw.SetSensor(&sensor);
    EXPECT_EQ(&sensor, gpu.GetHwSensor());

    // Emulation hides the capability word but not the sensor pointer, so a caller cannot take a
    // non-null sensor as proof of a real GPU.
    gpu.m_bEmulated = 1;
    EXPECT_EQ(0u, gpu.GetHwCaps());
    EXPECT_EQ(&sensor, gpu.GetHwSensor());

    gpu.m_dwFanCount = 3;
    EXPECT_EQ(3u, gpu.GetHwFanCount());
}

namespace
{
// The GPU with a low-level interface whose sensor object the test programs; every
// normal reading has its own value.
class HwSensorReadings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hw.SetSensor(&m_sensor);
        m_gpu.SetHwInterface(&m_hw);
        // These are mask bits, not capability bits: 0x1000 and 0x2000 here open fan readings,
        // while as capability bits in the table above they stand for GPU and FB usage. The fixture
        // sets no capability word, as the sensor readings depend on the sensor itself.
        m_gpu.EnableLowLevelMonitoring(0x100 | 0x200 | 0x1000 | 0x2000);
        m_gpu.m_nGeneric[SENSOR_KIND_TGPU][0] = 40;
        // Index 1 differs from index 0, so a getter that ignores its index is noticed.
        m_gpu.m_nGeneric[SENSOR_KIND_TGPU][1] = 41;
        m_gpu.m_nGeneric[SENSOR_KIND_TMEM][0] = 50;
        m_gpu.m_nGeneric[SENSOR_KIND_TPCB][0] = 60;
        m_gpu.m_dwFanCount = 2;
        m_gpu.m_bFanSpeedOk = 1;
        m_gpu.m_dwFanSpeed = 33;
        m_gpu.m_bFanSpeedRPMOk = 1;
        m_gpu.m_dwFanSpeedRPM = 1500;
    }

    CMonitoringGpu m_gpu;
    CMonitoringHwInterface m_hw;
    CFakeDeviceSensor m_sensor;
};
}  // namespace

// Sources are added step by step, and after each step the readings without a source must still
// give their normal value. Selector 0x40000 feeds the memory temperature; 0x10000 feeds the GPU
// temperature, fan duty and tachometer.
TEST_F(HwSensorReadings, EachReadingUsesItsSourceSelector)
{
    // Nothing available: the normal readings.
    EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(50, m_gpu.GetHwMemTemperature(0));
    EXPECT_EQ(33u, m_gpu.GetHwFanSpeed(0));
    EXPECT_EQ(1500u, m_gpu.GetHwFanSpeedRPM(0));
    EXPECT_EQ(0, m_gpu.IsHwGpuTemperatureReportingSupported(0));
    EXPECT_EQ(1, m_gpu.IsHwFanSpeedReportingSupported(0));  // the backend's own test

    // The memory temperature comes from the memory source only.
    m_sensor.SetTemperature(0x40000, 88.7f);
    EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0));
    // The fraction is cut off, not rounded: 88.7 gives 88, and below 71.9 gives 71 and 2100.9
    // gives 2100.
    EXPECT_EQ(88, m_gpu.GetHwMemTemperature(0));
    EXPECT_EQ(1, m_gpu.IsHwMemTemperatureReportingSupported(0));
    EXPECT_EQ(0, m_gpu.IsHwGpuTemperatureReportingSupported(0));

    m_sensor.SetTemperature(0x10000, 71.9f);
    m_sensor.SetFanDuty(0x10000, 45.5f);
    m_sensor.SetTachometer(0x10000, 2100.9f);
    EXPECT_EQ(71, m_gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(45u, m_gpu.GetHwFanSpeed(0));
    EXPECT_EQ(2100u, m_gpu.GetHwFanSpeedRPM(0));
    EXPECT_EQ(1, m_gpu.IsHwGpuTemperatureReportingSupported(0));
    EXPECT_EQ(1, m_gpu.IsHwFanSpeedRPMReportingSupported(0));

    // The board temperature has no low-level path.
    EXPECT_EQ(60, m_gpu.GetHwPcbTemperature(0));
    EXPECT_EQ(0, m_gpu.IsHwPcbTemperatureReportingSupported(0));
}

TEST_F(HwSensorReadings, OnlyIndexZeroMaskBitAndRealGpuReachTheSensor)
{
    // Every source has a value here, so a normal reading below can only come from the index, the
    // mask, emulation or the missing sensor.
    m_sensor.SetTemperature(0x10000, 71.0f);
    m_sensor.SetTemperature(0x40000, 88.0f);
    m_sensor.SetFanDuty(0x10000, 45.0f);
    m_sensor.SetTachometer(0x10000, 2100.0f);

    // Index and fan 1 always take the normal reading.
    EXPECT_EQ(41, m_gpu.GetHwGpuTemperature(1));
    EXPECT_EQ(33u, m_gpu.GetHwFanSpeed(1));
    EXPECT_EQ(1500u, m_gpu.GetHwFanSpeedRPM(1));
    EXPECT_EQ(0, m_gpu.IsHwGpuTemperatureReportingSupported(1));

    // Each reading has its own mask bit.
    m_gpu.EnableLowLevelMonitoring(0x100);
    EXPECT_EQ(71, m_gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(50, m_gpu.GetHwMemTemperature(0));
    EXPECT_EQ(33u, m_gpu.GetHwFanSpeed(0));
    EXPECT_EQ(1500u, m_gpu.GetHwFanSpeedRPM(0));
    // The new mask replaces the old one instead of adding to it: the GPU temperature drops from 71
    // back to 40 once 0x100 is gone.
    m_gpu.EnableLowLevelMonitoring(0x2000);
    EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(2100u, m_gpu.GetHwFanSpeedRPM(0));
    EXPECT_EQ(33u, m_gpu.GetHwFanSpeed(0));

    // Emulated GPUs and GPUs without a vendor part use the normal readings.
    m_gpu.EnableLowLevelMonitoring(0xFFFFFFFF);
    m_gpu.m_bEmulated = 1;
    EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(0, m_gpu.IsHwGpuTemperatureReportingSupported(0));
    // Emulation is switched off first, so that the missing sensor alone accounts for the fallback.
    m_gpu.m_bEmulated = 0;
    m_hw.SetSensor(NULL);
    EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(33u, m_gpu.GetHwFanSpeed(0));
}

// Converting a float to an integer type that cannot hold it is undefined in C++, so the range has
// to be checked before the cast. Each bad value must give the normal reading instead.
TEST_F(HwSensorReadings, SensorValueThatIsNoNumberFallsBack)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const float values[] = {fNaN, fInf, -fInf, FLT_MAX, 3.0e9f};
    for (float f : values)
    {
        m_sensor.SetTemperature(0x10000, f);
        m_sensor.SetTemperature(0x40000, f);
        // 3.0e9 is too large for a signed 32-bit temperature (limit 2147483647) but fits an
        // unsigned fan reading (limit 4294967295). The duty therefore takes 5.0e9 in that pass,
        // and the tachometer takes -2.0 to cover the negative side.
        m_sensor.SetFanDuty(0x10000, f == 3.0e9f ? 5.0e9f : f);
        m_sensor.SetTachometer(0x10000, f == 3.0e9f ? -2.0f : f);
        EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0)) << f;
        EXPECT_EQ(50, m_gpu.GetHwMemTemperature(0)) << f;
        EXPECT_EQ(33u, m_gpu.GetHwFanSpeed(0)) << f;
        EXPECT_EQ(1500u, m_gpu.GetHwFanSpeedRPM(0)) << f;
    }
    // A fan duty just below zero truncates to 0.
    m_sensor.SetFanDuty(0x10000, -0.5f);
    // The normal speed is 33, so 0 shows that the sensor value was accepted: -0.5 truncates into
    // range, whereas -2.0 above did not.
    EXPECT_EQ(0u, m_gpu.GetHwFanSpeed(0));
}

// EnableLowLevelMonitoring is never called, so this checks the default of a new GPU object. All
// capabilities, a core clock of 999 and a 90 degree sensor are on offer, yet none may show
// through.
TEST(HwReadings, MaskZeroEqualsNormalReadings)
{
    CMonitoringGpu gpu;
    CMonitoringHwInterface hw;
    CFakeDeviceSensor sensor;
    sensor.SetTemperature(0x10000, 90.0f);
    sensor.SetFanDuty(0x10000, 90.0f);
    hw.SetSensor(&sensor);
    hw.m_dwCaps = 0xFFFFFFFF;
    hw.m_dwCoreClk = 999;
    gpu.SetHwInterface(&hw);
    gpu.m_dwCurrentCoreClock = 1500;
    gpu.m_nGeneric[SENSOR_KIND_TGPU][0] = 40;
    gpu.m_bFanSpeedOk = 1;
    gpu.m_dwFanSpeed = 30;

    EXPECT_EQ(1500u, gpu.GetHwCoreClock());
    EXPECT_EQ(40, gpu.GetHwGpuTemperature(0));
    EXPECT_EQ(30u, gpu.GetHwFanSpeed(0));
    EXPECT_EQ(gpu.GetGpuTemperature(0), gpu.GetHwGpuTemperature(0));
}

// ---------------------------------------------------------------------------------------
// The same readings through the hardware-access library's own interface in its test mode.
// ---------------------------------------------------------------------------------------

#include "DisplayDeviceManager.h"
#include "VeltraTestMode.h"

namespace
{
class HwReadingsVeltra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test mode keeps its state in static members, so it is cleared both before and after
        // each test to keep adapters from leaking into the next one.
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        VELTRA_TEST_ADAPTER adapter{};
        adapter.bHasLocation = 1;
        adapter.dwBus = 1;
        adapter.dwVendorID = 0x10DE;
        CVeltraTestMode::AddAdapter(adapter);
    }
    void TearDown() override
    {
        // The interface attached by the test is a local of its body and is already destroyed here,
        // so the GPU must let go of the pointer.
        m_gpu.SetHwInterface(NULL);
        CVeltraTestMode::Reset();
    }

    CDisplayDeviceManager m_manager;
    CMonitoringGpu m_gpu;
};
}  // namespace

TEST_F(HwReadingsVeltra, ProgrammedInterfaceAnswersBehindTheMask)
{
    CFakeDeviceSensor sensor;
    sensor.SetTemperature(0x10000, 64.5f);
    VELTRA_TEST_HW_INTERFACE desc{};
    // The capability bits of the core clock, GPU usage and power from the table above, together
    // 0x11008.
    desc.dwCaps = 0x8 | 0x1000 | 0x10000;
    desc.dwCoreClk = 1800000;
    desc.dwGPUUsage = 97;
    desc.dwGPUPower = 210;
    desc.pSensor = &sensor;
    CVeltraTestMode::SetHwInterface(0, desc);

    CLowLevelHwInterface hw;
    // The order matters: the manager is initialised first, then the client is registered for
    // adapter 0, and only then is the client itself initialised. ASSERT stops the test at a failed
    // step, since the readings below rely on all three.
    ASSERT_EQ(0, m_manager.Init());
    ASSERT_EQ(1, m_manager.RegisterClient(&hw, 0));
    ASSERT_EQ(0, hw.Init());
    m_gpu.SetHwInterface(&hw);
    m_gpu.m_dwCurrentCoreClock = 1500000;
    m_gpu.m_dwGpuUsage = 10;
    m_gpu.m_nAbsPower = 150;
    m_gpu.m_nGeneric[SENSOR_KIND_TGPU][0] = 40;

    // The mask is still 0: the capabilities and the sensor are visible, but the values remain the
    // normal ones, 1500000 rather than 1800000.
    EXPECT_EQ(desc.dwCaps, m_gpu.GetHwCaps());
    EXPECT_EQ(&sensor, m_gpu.GetHwSensor());
    EXPECT_EQ(1500000u, m_gpu.GetHwCoreClock());
    EXPECT_EQ(40, m_gpu.GetHwGpuTemperature(0));

    m_gpu.EnableLowLevelMonitoring(0x1 | 0x10 | 0x100 | 0x10000);
    EXPECT_EQ(1800000u, m_gpu.GetHwCoreClock());
    EXPECT_EQ(97u, m_gpu.GetHwGpuUsage());
    EXPECT_EQ(210u, m_gpu.GetHwPower());
    EXPECT_EQ(64, m_gpu.GetHwGpuTemperature(0));
    // Unified activity sends only the usage back to the normal figure, from 97 to 10; power stays
    // at the low-level 210.
    m_gpu.m_bUnifiedActivity = 1;
    EXPECT_EQ(10u, m_gpu.GetHwGpuUsage());
    EXPECT_EQ(210u, m_gpu.GetHwPower());
}
