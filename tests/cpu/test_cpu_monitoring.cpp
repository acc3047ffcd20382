// CPU temperatures, power from energy counters, usage and system memory.
#include <thread>

#include "CpuTestHost.h"
#include "VeltraOSVersion.h"

namespace
{
// Drives the monitoring getters of the CPU host over faked registers, clocks and system queries. A
// test sets the registers that start-up reads, identifies a processor, then sets the live
// registers and calls a getter, so the order of these steps decides what the host can see. Power
// and usage need two samples spaced in fake time, and AMD temperatures are cached per polling
// stamp. FLT_MAX stands for no value throughout.
class MonitoringTest : public CpuTest
{
protected:
    // The SMN data register the host bridge answers for address 0x59800.
    static void SetSmnTemperature(DWORD dwValue)
    {
        // Bus 0, device and function 0, offset 0x64 is the data half of an index and data pair;
        // the index goes to 0x60. The fake answers this value whatever index was written, so the
        // index itself is checked in a test of its own.
        CVeltraTestMode::SetPCIConfigDWORD(0, 0, 0x64, dwValue);
    }
};

// ---------------------------------------------------------------------------------------
// Intel temperatures
// ---------------------------------------------------------------------------------------

TEST_F(MonitoringTest, IntelPackageTemperatureIsTjmaxMinusReadout)
{
    Identify("GenuineIntel", 0x000006F6, 4);  // Tjmax 100 from the table
    // The readout is in the bits from 16 up: 0x2F is 47, and 100 - 47 = 53. The set bits in the
    // top byte 0x88 must not leak into the result.
    CVeltraTestMode::SetMSR(0, 0x1B1, 0, 0x882F0000);
    EXPECT_FLOAT_EQ(53.0f, host.GetCpuTemperature(HAL_CPU_PACKAGE));
    // A readout above Tjmax gives a negative temperature.
    host.m_dwTjmaxOverride = 40;
    // The override replaces the table's Tjmax at the time of the read, without a new start-up: 40
    // - 47 = -7. The result is not clamped at 0.
    EXPECT_FLOAT_EQ(-7.0f, host.GetCpuTemperature(HAL_CPU_PACKAGE));
}

// A temperature needs both halves of the subtraction. The first host has Tjmax but no readout, the
// second a readout but no Tjmax.
TEST_F(MonitoringTest, IntelTemperatureWithoutReadingOrTjmaxIsNoValue)
{
    Identify("GenuineIntel", 0x000006F6, 4);
    // A failed read is no temperature (not Tjmax as if the readout were 0).
    EXPECT_EQ(FLT_MAX, host.GetCpuTemperature(HAL_CPU_PACKAGE));
    // The per-core path reads another register, 0x19C, which is not set here either.
    EXPECT_EQ(FLT_MAX, host.GetCpuTemperature(1));
    // A second host keeps the Tjmax found for the first processor out of this half of the test.
    CCpuTestHost other;
    FakeCpuPlatform::SetProcessor("GenuineIntel", 0x000906EA);  // Tjmax from 0x1A2: absent
    other.InitCpu();
    CVeltraTestMode::SetMSR(0, 0x1B1, 0, 0x882F0000);
    EXPECT_EQ(FLT_MAX, other.GetCpuTemperature(HAL_CPU_PACKAGE));
}

// Gives each CPU its own readout, so a read on the wrong processor shows up as a wrong
// temperature.
TEST_F(MonitoringTest, IntelCoreTemperatureIsReadOnThatCpu)
{
    for (DWORD cpu = 0; cpu < 4; cpu++)
    {
        // Tjmax is 100 in bits 16 and up. It is set before Identify so that start-up can already
        // find it.
        CVeltraTestMode::SetMSR(cpu, 0x1A2, 0, 100 << 16);
        // Readouts are 20 to 23, so CPU 0 gives 100 - 20 = 80 and CPU 3 gives 100 - 23 = 77.
        CVeltraTestMode::SetMSR(cpu, 0x19C, 0, (20 + cpu) << 16);
    }
    Identify("GenuineIntel", 0x000906EA, 4);
    // Drops the calls recorded during start-up, so the count below belongs to the two reads: two
    // calls each, one to pin and one to restore.
    FakeCpuPlatform::affinityCalls.clear();
    EXPECT_FLOAT_EQ(80.0f, host.GetCpuTemperature(0));
    EXPECT_FLOAT_EQ(77.0f, host.GetCpuTemperature(3));
    // The process was pinned for each read and got its mask back.
    EXPECT_EQ(4, FakeCpuPlatform::CountAffinityCalls("process"));
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::processMask);
    // A CPU beyond the count has no Tjmax.
    EXPECT_EQ(FLT_MAX, host.GetCpuTemperature(4));
}

TEST_F(MonitoringTest, IntelCpuBeyondTheCountHasNoTemperatureEvenWithAnOverride)
{
    // The registers of "CPU 4" exist (the pin would land on processor 4), but the
    // system has four processors: no reading, no support, and no pinning.
    for (DWORD cpu = 0; cpu < 8; cpu++)
        CVeltraTestMode::SetMSR(cpu, 0x19C, 0, 20 << 16);
    Identify("GenuineIntel", 0x000906EA, 4);
    // Leaf 6 reports the sensors, so a refusal below cannot come from missing processor support.
    FakeCpuPlatform::SetLeaf(6, 0x41, 0, 0, 0);
    // The override supplies a Tjmax for any index, which leaves the CPU count as the one thing
    // that can turn the read down.
    host.m_dwTjmaxOverride = 95;
    // The last valid CPU still works: 95 - 20 = 75.
    EXPECT_FLOAT_EQ(75.0f, host.GetCpuTemperature(3));
    // 4 is the first index past the count. 33 matters because the affinity guards take the index
    // modulo 32: without the count check it would pin to processor 1 and return that CPU's
    // temperature.
    ExpectNoCpuBeyondTheCount(host, {4, 7, 33, 0xFFFFFFFE}, &CCpuTestHost::GetCpuTemperature,
                              &CCpuTestHost::IsCpuTemperatureReportingSupported);
}

// Support depends on the CPUID leaf 6 bits, the package option and a loaded driver. The test takes
// them away one after the other.
TEST_F(MonitoringTest, IntelTemperatureSupport)
{
    Identify("GenuineIntel", 0x000906EA, 4);
    // 0x41 is bit 0 for the digital sensor plus bit 6 for the package sensor.
    FakeCpuPlatform::SetLeaf(6, 0x41, 0, 0, 0);  // digital sensor and package sensor
    EXPECT_TRUE(host.IsCpuTemperatureReportingSupported(2));
    EXPECT_FALSE(host.IsCpuTemperatureReportingSupported(HAL_CPU_PACKAGE));  // option off
    host.m_bPackageTemperatureReporting = 1;
    EXPECT_TRUE(host.IsCpuTemperatureReportingSupported(HAL_CPU_PACKAGE));
    // With bit 6 gone the package is refused although the option is still on.
    FakeCpuPlatform::SetLeaf(6, 0x01, 0, 0, 0);
    EXPECT_FALSE(host.IsCpuTemperatureReportingSupported(HAL_CPU_PACKAGE));
    // The package bit alone does not make a core readable.
    FakeCpuPlatform::SetLeaf(6, 0x40, 0, 0, 0);
    EXPECT_FALSE(host.IsCpuTemperatureReportingSupported(0));
    // Both bits come back first, so that the unloaded driver is the sole reason for the last
    // refusal.
    FakeCpuPlatform::SetLeaf(6, 0x41, 0, 0, 0);
    g_driver.Unload();
    EXPECT_FALSE(host.IsCpuTemperatureReportingSupported(0));
}

// ---------------------------------------------------------------------------------------
// AMD temperatures
// ---------------------------------------------------------------------------------------

struct SmnCase
{
    // The brand string selects the offset that is subtracted from the raw reading.
    const char* lpBrand;
    DWORD dwValue;
    float fTemperature;
};

// The raw reading is the value shifted right by 21, in steps of 0.125 degrees. Bit 19 selects a
// range that starts 49 degrees lower, and some brands have a further offset. The two corrections
// add up.
TEST_F(MonitoringTest, ZenTemperatureFromTheSmnRegister)
{
    // 0x2D400000 >> 21 is 362, and 362 / 8 = 45.25. 0x64000000 gives 800 / 8 = 100, less 20 for
    // the 1800X, 1700X and 1600X, 10 for the 2700X and 27 for the Threadrippers. 0x64080000 also
    // has bit 19 set: 100 - 49 - 27 = 24.
    const SmnCase cases[] = {
        {"AMD Ryzen 5 3600 6-Core Processor", 0x2D400000, 45.25f},
        {"AMD Ryzen 5 3600 6-Core Processor", 0x2D480000, 45.25f - 49.0f},
        {"AMD Ryzen 7 1800X Eight-Core Processor", 0x64000000, 80.0f},
        {"AMD Ryzen 7 1700X Eight-Core Processor", 0x64000000, 80.0f},
        {"AMD Ryzen 5 1600X Six-Core Processor", 0x64000000, 80.0f},
        {"AMD Ryzen 7 2700X Eight-Core Processor", 0x64000000, 90.0f},
        {"AMD Ryzen Threadripper 1950X 16-Core", 0x64000000, 73.0f},
        {"AMD Ryzen Threadripper 2990WX 32-Core", 0x64080000, 24.0f},
        {"", 0x00000000, 0.0f},
    };
    for (const SmnCase& c : cases)
    {
        SCOPED_TRACE(c.lpBrand);
        CCpuTestHost h;
        // The brand has to be in place before InitCpu, which reads the identity.
        FakeCpuPlatform::SetBrand(c.lpBrand);
        FakeCpuPlatform::SetProcessor("AuthenticAMD", 0x00800F11);
        h.InitCpu();
        SetSmnTemperature(c.dwValue);
        // Calls the AMD reader directly, past the cache that GetCpuTemperature keeps per polling
        // stamp.
        EXPECT_FLOAT_EQ(c.fTemperature, h.GetAMDCpuTemperature(0));
    }
}

// An SMN read takes two steps, writing the address to 0x60 and reading the data from 0x64. Another
// program using the same pair in between would change the result, hence the system-wide named
// mutex.
TEST_F(MonitoringTest, ZenSmnAccessWritesTheIndexUnderTheMutex)
{
    Identify("AuthenticAMD", 0x00A20F10);
    SetSmnTemperature(0x2D400000);
    // Start-up may have written to configuration space, so the log is emptied to count this access
    // alone.
    CVeltraTestMode::ClearPCIWriteLog();
    EXPECT_EQ(0x2D400000u, host.GetAMDSMNRegister(0x59800));
    ASSERT_EQ(1u, CVeltraTestMode::GetPCIWriteCount());
    VELTRA_TEST_PCI_WRITE write;
    ASSERT_TRUE(CVeltraTestMode::GetPCIWrite(0, &write));
    EXPECT_EQ(0u, write.dwBus);
    EXPECT_EQ(0u, write.dwDevFn);
    EXPECT_EQ(0x60u, write.dwOffset);
    EXPECT_EQ(0x59800u, write.dwValue);
    // The mutex is free again for another thread.
    ASSERT_EQ(1u, FakeCpuPlatform::mutexNames.size());
    EXPECT_EQ("Global\\Access_PCI", FakeCpuPlatform::mutexNames[0]);
    bool bTaken = false;
    // A Windows mutex can be taken again by the thread that owns it, so a try on this thread would
    // succeed even if the mutex were still held.
    std::thread other([&]() {
        HANDLE h = FakeCpuPlatform::TakePrivateMutex("Global\\Access_PCI");
        bTaken = h != NULL;
        if (h)
        {
            ReleaseMutex(h);
            CloseHandle(h);
        }
    });
    // The join also makes bTaken readable here without a race.
    other.join();
    EXPECT_TRUE(bTaken);
}

TEST_F(MonitoringTest, ZenTemperatureOnlyForNodeZeroAndWithConfigurationSpace)
{
    Identify("AuthenticAMD", 0x00A20F10);
    SetSmnTemperature(0x2D400000);
    EXPECT_EQ(FLT_MAX, host.GetAMDCpuTemperature(1));
    // The package constant is not translated at this level; GetCpuTemperature maps it to package 0
    // before it gets here.
    EXPECT_EQ(FLT_MAX, host.GetAMDCpuTemperature(HAL_CPU_PACKAGE));
    EXPECT_TRUE(host.IsCpuTemperatureReportingSupported(0));
    // Without configuration space the read is all ones: no temperature.
    CVeltraTestMode::SetPCIAvailable(0);
    // Decoded as a reading, all ones would be 2047 / 8 - 49 = 206.875 degrees, so the value has to
    // be recognised before decoding.
    EXPECT_EQ(FLT_MAX, host.GetAMDCpuTemperature(0));
}

struct NorthbridgeCase
{
    DWORD dwSignature;
    // Configuration dword 0: vendor ID 0x1022 in the low half, device ID in the high half.
    DWORD dwIdentity;
    DWORD dwValue;  // dword 0xA4
    float fTemperature;
};

// Families before Zen keep the reading in dword 0xA4 of the northbridge function, again in steps
// of 0.125 from bit 21 up. The families differ in which bits select the range that is 49 degrees
// lower.
TEST_F(MonitoringTest, OlderAMDTemperatureFromTheNorthbridge)
{
    // 0x40030000 >> 21 is 512, which makes 64 degrees, and 64 - 49 = 15. The 0x2D4 values all hold
    // 362 steps, or 45.25 degrees; the lower bits decide whether 49 comes off.
    const NorthbridgeCase cases[] = {
        {0x00100F42, 0x12031022, 0x2D400000, 45.25f},          // family 0x10
        {0x00200F31, 0x13031022, 0x2D400000, 45.25f},          // family 0x11
        {0x00600F20, 0x16031022, 0x40030000, 15.0f},           // 0x15, range select
        {0x00600F20, 0x16031022, 0x2D400000, 45.25f},          // 0x15, plain
        {0x00700F01, 0x15331022, 0x2D480000, 45.25f - 49.0f},  // 0x16, bit 19
        {0x00700F01, 0x15331022, 0x2D430000, 45.25f - 49.0f},  // 0x16, bits 16-17
        {0x00700F01, 0x15331022, 0x2D400000, 45.25f},          // 0x16, plain
    };
    for (const NorthbridgeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwSignature << " " << c.dwValue);
        // 0xC3 is device 24, function 3 (24 * 8 + 3). The identity has to answer before InitCpu,
        // which looks for the node there.
        CVeltraTestMode::SetPCIConfigDWORD(0, 0xC3, 0, c.dwIdentity);
        CVeltraTestMode::SetPCIConfigDWORD(0, 0xC3, 0xA4, c.dwValue);
        CCpuTestHost h;
        FakeCpuPlatform::SetProcessor("AuthenticAMD", c.dwSignature);
        h.InitCpu();
        // Stops here if the node was not found, since the temperatures below would then fail for
        // another reason.
        ASSERT_EQ(0xC3u, h.m_dwAMDNodeDevice[0]);
        EXPECT_FLOAT_EQ(c.fTemperature, h.GetAMDCpuTemperature(0));
        EXPECT_EQ(FLT_MAX, h.GetAMDCpuTemperature(1));  // no second node
        EXPECT_EQ(FLT_MAX, h.GetAMDCpuTemperature(1000));
    }
}

TEST_F(MonitoringTest, AMDTemperatureIsReadOncePerPollingStamp)
{
    // Relationship 3 is a processor package: mask 0x3 puts CPUs 0 and 1 in package 0, mask 0xC
    // puts CPUs 2 and 3 in package 1.
    FakeCpuPlatform::AddGroupRecord(3, {0x3});
    FakeCpuPlatform::AddGroupRecord(3, {0xC});
    Identify("AuthenticAMD", 0x00A20F10);
    SetSmnTemperature(0x2D400000);
    // The cache starts at stamp 0 with no value.
    EXPECT_EQ(FLT_MAX, host.GetCpuTemperature(0));
    // A stamp that differs from the cached one causes a fresh read.
    host.SetTimestamp(1);
    EXPECT_FLOAT_EQ(45.25f, host.GetCpuTemperature(0));
    CVeltraTestMode::ClearPCIWriteLog();
    SetSmnTemperature(0x30000000);
    EXPECT_FLOAT_EQ(45.25f, host.GetCpuTemperature(1));  // same package, same stamp
    // No index write means that the register was not touched, so 45.25 came from the cache.
    EXPECT_EQ(0u, CVeltraTestMode::GetPCIWriteCount());
    // CPU 2 lies in package 1, which Zen does not read.
    EXPECT_EQ(FLT_MAX, host.GetCpuTemperature(2));
    EXPECT_FALSE(host.IsCpuTemperatureReportingSupported(2));
    host.SetTimestamp(2);
    // The new stamp lets the changed register through: 0x30000000 >> 21 is 384, and 384 / 8 = 48.
    EXPECT_FLOAT_EQ(48.0f, host.GetCpuTemperature(HAL_CPU_PACKAGE));  // package 0
}

// ---------------------------------------------------------------------------------------
// Power
// ---------------------------------------------------------------------------------------

TEST_F(MonitoringTest, PackagePowerFromAWrappingEnergyCounter)
{
    // Bits 8 to 12 hold the exponent: 0x0E is 14, so one step is 1/2^14 J. Start-up reads the
    // unit, so it is set before Identify.
    CVeltraTestMode::SetMSR(0, 0x606, 0, 0x0E00);  // 1/16384 J
    Identify("GenuineIntel", 0x000906EA);
    ASSERT_FLOAT_EQ(1.0f / 16384, host.m_fEnergyUnit);
    // Close to the 32-bit limit: from 0xFFFFFF00 to 0x00000100 is 0x200 steps in unsigned
    // arithmetic, although the counter wrapped.
    CVeltraTestMode::SetMSR(0, 0x611, 0, 0xFFFFFF00);
    FakeCpuPlatform::tick = 10000;
    // One sample gives no difference yet, so the power is 0, not FLT_MAX.
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuPower(HAL_CPU_PACKAGE));  // first sample
    CVeltraTestMode::SetMSR(0, 0x611, 0, 0x00000100);
    FakeCpuPlatform::tick = 10100;  // 100 ms: no new sample
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuPower(HAL_CPU_PACKAGE));
    // The interval counts from the first sample at 10000, since the call at 10100 did not replace
    // it.
    FakeCpuPlatform::tick = 10128;
    // 0x200 steps x 1/16384 J over 128 ms.
    EXPECT_FLOAT_EQ(0x200 / 16384.0f * 1000.0f / 128.0f, host.GetCpuPower(HAL_CPU_PACKAGE));
    EXPECT_TRUE(host.IsCpuPowerReportingSupported(HAL_CPU_PACKAGE));
    // Intel reports the package only.
    EXPECT_EQ(FLT_MAX, host.GetCpuPower(3));
    EXPECT_FALSE(host.IsCpuPowerReportingSupported(3));
}

TEST_F(MonitoringTest, PowerWithoutEnergyUnitOrReadingKeepsTheStoredValue)
{
    Identify("GenuineIntel", 0x000906EA);  // no 0x606: unit unknown
    CVeltraTestMode::SetMSR(0, 0x611, 0, 0x1000);
    EXPECT_EQ(FLT_MAX, host.GetCpuPower(HAL_CPU_PACKAGE));
    EXPECT_FALSE(host.IsCpuPowerReportingSupported(HAL_CPU_PACKAGE));
    // With the unit put in by hand, the failing counter read is the one thing left that can
    // prevent a new value.
    host.m_fEnergyUnit = 0.001f;
    host.m_fPackagePower = 12.5f;
    CVeltraTestMode::SetMSRFailure(0, 0x611, 1, 0);
    EXPECT_FLOAT_EQ(12.5f, host.GetCpuPower(HAL_CPU_PACKAGE));
    g_driver.Unload();
    EXPECT_FALSE(host.IsCpuPowerReportingSupported(HAL_CPU_PACKAGE));
}

// The cores and the package have separate counters and samples. With a shared sample, reading one
// core would spoil the next one's difference.
TEST_F(MonitoringTest, AMDCorePowerKeepsOneSamplePerCore)
{
    // Exponent 0x10 is 16, so 65536 steps make 1 J.
    CVeltraTestMode::SetMSR(0, 0xC0010299, 0, 0x1000);  // 1/65536 J
    Identify("AuthenticAMD", 0x00A20F10);
    EXPECT_TRUE(host.IsCpuPowerReportingSupported(3));
    EXPECT_TRUE(host.IsCpuPowerReportingSupported(HAL_CPU_PACKAGE));
    for (DWORD cpu = 0; cpu < 4; cpu++)
        CVeltraTestMode::SetMSR(cpu, 0xC001029A, 0, 1000 * cpu);
    CVeltraTestMode::SetMSR(0, 0xC001029B, 0, 0);
    FakeCpuPlatform::tick = 20000;
    // These three calls store the starting samples for core 1, core 2 and the package.
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuPower(1));
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuPower(2));
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuPower(HAL_CPU_PACKAGE));
    CVeltraTestMode::SetMSR(1, 0xC001029A, 0, 1000 + 65536);  // 1 J more
    CVeltraTestMode::SetMSR(0, 0xC001029B, 0, 2 * 65536);     // 2 J more
    FakeCpuPlatform::tick = 20500;
    // 1 J in 500 ms is 2 W. Core 2's counter stood still and gives 0 W, and the package's 2 J give
    // 4 W.
    EXPECT_FLOAT_EQ(2.0f, host.GetCpuPower(1));
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuPower(2));
    EXPECT_FLOAT_EQ(4.0f, host.GetCpuPower(HAL_CPU_PACKAGE));
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::processMask);
    // No core beyond the CPU count.
    EXPECT_EQ(FLT_MAX, host.GetCpuPower(4));
    EXPECT_EQ(FLT_MAX, host.GetCpuPower(100000));
}

// ---------------------------------------------------------------------------------------
// Usage
// ---------------------------------------------------------------------------------------

TEST_F(MonitoringTest, UsageFromIdleTimes)
{
    // Idle times count in units of 100 ns, so 10000 are 1 ms. Usage is 100 % less the idle share
    // of the time between two samples.
    Identify("GenuineIntel", 0x000906EA, 2);
    ASSERT_NE(nullptr, host.m_pNtQuerySystemInformation);
    FakeCpuPlatform::idleTimes = {1000000, 2000000};
    FakeCpuPlatform::tick = 30000;
    EXPECT_EQ(FLT_MAX, host.GetCpuUsage(0));  // first sample
    FakeCpuPlatform::tick = 30050;
    EXPECT_EQ(FLT_MAX, host.GetCpuUsage(0));  // too early: not sampled
    EXPECT_EQ(1u, FakeCpuPlatform::ntqsiCalls);
    // 200 ms later: CPU 0 idle 50 ms (25 % idle), CPU 1 idle 200 ms.
    FakeCpuPlatform::idleTimes = {1000000 + 500000, 2000000 + 2000000};
    // The interval is 200 ms from tick 30000, because the call at 30050 took no sample.
    FakeCpuPlatform::tick = 30200;
    EXPECT_FLOAT_EQ(75.0f, host.GetCpuUsage(0));
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuUsage(1));  // refreshed by the call for CPU 0
    EXPECT_EQ(2u, FakeCpuPlatform::ntqsiCalls);
    // Idle beyond the interval clamps at 0 %, a standing idle time gives 100 %.
    FakeCpuPlatform::idleTimes = {1500000, 4000000 + 3000000};
    // CPU 1 claims 300 ms of idle time within 200 ms, which would be -50 % without the clamp.
    FakeCpuPlatform::tick = 30400;
    EXPECT_FLOAT_EQ(100.0f, host.GetCpuUsage(0));
    EXPECT_FLOAT_EQ(0.0f, host.GetCpuUsage(1));
    // Indexes at or beyond the count.
    EXPECT_EQ(FLT_MAX, host.GetCpuUsage(2));
    EXPECT_EQ(FLT_MAX, host.GetCpuUsage(HAL_CPU_PACKAGE));
}

TEST_F(MonitoringTest, UsageFailuresKeepTheStoredValue)
{
    // Set before Identify, because start-up looks up the query function and keeps the pointer.
    FakeCpuPlatform::ntqsiAvailable = false;
    Identify("GenuineIntel", 0x000906EA, 2);
    EXPECT_EQ(nullptr, host.m_pNtQuerySystemInformation);
    EXPECT_EQ(FLT_MAX, host.GetCpuUsage(0));

    CCpuTestHost h;
    FakeCpuPlatform::ntqsiAvailable = true;
    h.InitCpu();
    FakeCpuPlatform::idleTimes = {0, 0};
    FakeCpuPlatform::ntqsiStatus = (LONG)0xC0000001;
    EXPECT_EQ(FLT_MAX, h.GetCpuUsage(1));
    // The system answers fewer records than CPUs: only those are sampled.
    FakeCpuPlatform::ntqsiStatus = 0;
    // One record for two CPUs; CPU 1 must not get a figure from data that was not filled in.
    FakeCpuPlatform::idleTimes = {100};
    // Moving on 200 ms rules out the minimum interval as the reason for a missing sample.
    FakeCpuPlatform::tick += 200;
    h.GetCpuUsage(0);
    FakeCpuPlatform::idleTimes = {100};
    FakeCpuPlatform::tick += 200;
    EXPECT_FLOAT_EQ(100.0f, h.GetCpuUsage(0));
    EXPECT_EQ(FLT_MAX, h.GetCpuUsage(1));
}

// A second start-up discards the old idle time and the old result. Otherwise the next call would
// compare with a sample from before the start-up.
TEST_F(MonitoringTest, InitResetsTheUsageSamples)
{
    Identify("GenuineIntel", 0x000906EA, 1);
    FakeCpuPlatform::idleTimes = {100};
    host.GetCpuUsage(0);
    FakeCpuPlatform::tick += 200;
    ASSERT_FLOAT_EQ(100.0f, host.GetCpuUsage(0));
    host.InitCpu();
    EXPECT_EQ(FLT_MAX, host.m_fCpuUsage[0]);
    FakeCpuPlatform::tick += 200;
    // The idle time is still 100, so a surviving sample would give 100 % here. FLT_MAX shows that
    // this call counts as the first.
    EXPECT_EQ(FLT_MAX, host.GetCpuUsage(0));
}

// ---------------------------------------------------------------------------------------
// Memory
// ---------------------------------------------------------------------------------------

TEST_F(MonitoringTest, MemoryFigures)
{
    FakeCpuPlatform::memory.ullTotalPhys = 16ull << 30;
    // The used amount is 5000 MB and one byte; the extra byte is dropped when converting to whole
    // MB.
    FakeCpuPlatform::memory.ullAvailPhys = (16ull << 30) - (5000ull << 20) - 1;
    FakeCpuPlatform::memory.ullTotalPageFile = 24ull << 30;
    FakeCpuPlatform::memory.ullAvailPageFile = 20ull << 30;
    // 4096 KB more than the memory status reports, so the result tells which of the two sources
    // was used.
    FakeCpuPlatform::installedKB = 16777216 + 4096;
    EXPECT_EQ(5000u, host.GetPhyicalMemoryUsage());
    EXPECT_EQ(4096u, host.GetPageFileUsage());
    g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(16777216ull + 4096, host.GetTotalRAM());
    // Without the installed-memory query the total falls back to ullTotalPhys: 16 GB is 16777216
    // KB.
    FakeCpuPlatform::installedAvailable = false;
    EXPECT_EQ(16777216ull, host.GetTotalRAM());
    // Before Vista the memory status is used.
    FakeCpuPlatform::installedAvailable = true;
    g_osVersion.SetOverride(5, 1, 2600, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(16777216ull, host.GetTotalRAM());
    // The override is global and would otherwise reach the tests that run later.
    g_osVersion.ClearOverride();
    // A failed status query is no figure.
    FakeCpuPlatform::memoryFails = true;
    EXPECT_EQ(0xFFFFFFFFu, host.GetPhyicalMemoryUsage());
    EXPECT_EQ(0xFFFFFFFFu, host.GetPageFileUsage());
}

TEST(RealMemory, FiguresMatchTheSystem)
{
    // No InitCpu follows: the memory figures do not depend on the CPU start-up.
    ResetCpuPlatform();
    CCpuTestHost h;
    MEMORYSTATUSEX status = {};
    // GlobalMemoryStatusEx fails unless dwLength holds the size of the structure.
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    // Within 256 MB of what this test saw (other processes run meanwhile).
    EXPECT_NEAR((double)((status.ullTotalPhys - status.ullAvailPhys) >> 20),
                (double)h.GetPhyicalMemoryUsage(), 256.0);
    EXPECT_GT(h.GetTotalRAM(), 0u);
}
}  // namespace
