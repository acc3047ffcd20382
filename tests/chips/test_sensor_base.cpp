// The sensor driver base: target names, filter splitting, the formula over the chip's
// variables with their last good values, and the detection skeleton with the shared
// detection cache.
#include <gtest/gtest.h>

#include <float.h>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "TestChips.h"

namespace
{

// Targets run in groups of four (GPU, PCB, memory, VRM). The target modulo 4 picks the kind, and
// the group number is appended from the second group on: target 6 is 4 + 2, hence "TMEM2" and
// "Memory 2". Targets from 20 up have empty names, not NULL.
TEST(SensorBase, TargetNames)
{
    const char* const shortNames[] = {"TGPU", "TPCB", "TMEM", "TVRM", "TGPU2", "TPCB2", "TMEM2", "TVRM2",
                                      "TGPU3", "TPCB3", "TMEM3", "TVRM3", "TGPU4", "TPCB4", "TMEM4", "TVRM4",
                                      "TGPU5", "TPCB5", "TMEM5", "TVRM5", "", ""};
    const char* const longNames[] = {"Core", "PCB", "Memory", "VRM", "Core 2", "PCB 2", "Memory 2", "VRM 2",
                                     "Core 3", "PCB 3", "Memory 3", "VRM 3", "Core 4", "PCB 4", "Memory 4",
                                     "VRM 4", "Core 5", "PCB 5", "Memory 5", "VRM 5", "", ""};
    for (DWORD t = 0; t < 22; t++)
    {
        CTestChipSensor sensor;
        // The last round swaps 21 for the largest DWORD, so the range check is tried both just
        // past the end (20) and at the extreme.
        sensor.SetTarget(t == 21 ? 0xFFFFFFFF : t);
        EXPECT_STREQ(shortNames[t], sensor.GetTargetName(0)) << t;
        EXPECT_STREQ(longNames[t], sensor.GetTargetName(1)) << t;
    }
}

// The text before the colon limits the buses and the text after it the addresses. Without a colon
// everything is the address part. "1:" has nothing after the colon, so its "1" counts as an
// address and the bus part stays empty.
TEST(SensorBase, SplitsTheDetectionFilter)
{
    const struct
    {
        const char* lpFilter;
        const char* lpBus;
        const char* lpAddress;
    } cases[] = {{"0x4C", "", "0x4C"}, {"0,1:0x28-0x2F", "0,1", "0x28-0x2F"}, {"1:", "", "1"}, {"", "", ""}};
    for (const auto& c : cases)
    {
        CTestChipSensor sensor;
        sensor.SetDetectionFilter(c.lpFilter);
        EXPECT_STREQ(c.lpFilter, sensor.GetDetectionFilter());
        EXPECT_STREQ(c.lpBus, sensor.m_strBusFilter) << c.lpFilter;
        EXPECT_STREQ(c.lpAddress, sensor.m_strAddressFilter) << c.lpFilter;
    }
}

// Puts a matching chip at bus 0, address 0x22, and a sensor whose filter covers it. Init is left
// to each test, so a test can still check for zero transfers beforehand. m_gpu is declared before
// m_sensor, so it outlives the sensor that is given its address.
class SensorFormula : public ::testing::Test
{
protected:
    SensorFormula()
    {
        m_pChip = m_gpu.AddChip(0, 0x22);
        m_pChip->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
        m_sensor.SetHALImplementation(&m_gpu);
        m_sensor.SetTarget(0);
        m_sensor.SetDetectionFilter("0x20-0x2F");
    }

    CFakeGpu m_gpu;
    CFakeI2CChip* m_pChip;
    CTestChipSensor m_sensor;
};

TEST_F(SensorFormula, EvaluatesOverLiveVariables)
{
    ASSERT_EQ(1, m_sensor.Init());
    EXPECT_EQ(0x22, m_sensor.GetDev());
    m_pChip->SetRegister(TEST_CHIP_VALUE_REGISTER, 40);
    m_pChip->SetRegister(TEST_CHIP_VALUE_REGISTER + 1, 60);

    // Variable names match without regard to case. The two registers give (40 + 60) / 2 = 50, and
    // after the change below (42 + 60) / 2 = 51.
    m_sensor.SetFormula("(Temperature1 + temperature2) / 2");
    EXPECT_FLOAT_EQ(50.0f, m_sensor.GetData());

    // Every evaluation reads the chip again.
    m_pChip->SetRegister(TEST_CHIP_VALUE_REGISTER, 42);
    EXPECT_FLOAT_EQ(51.0f, m_sensor.GetData());

    // A new formula is used from the next evaluation on.
    m_sensor.SetFormula("Temperature2 - 10");
    EXPECT_FLOAT_EQ(50.0f, m_sensor.GetData());
}

// FLT_MAX is the "no value" answer of a formula. It appears while a variable has no good reading
// yet, and also when the formula names a variable the chip lacks.
TEST_F(SensorFormula, KeepsLastGoodValuesAndDeclinesMissingOnes)
{
    ASSERT_EQ(1, m_sensor.Init());
    m_sensor.SetFormula("Temperature1");

    // Never read: the variable is declined and the formula has no value.
    m_pChip->SetReadFailure(TEST_CHIP_VALUE_REGISTER, 1);
    EXPECT_EQ(FLT_MAX, m_sensor.GetData());
    FORMULATRANSLATOR_VALUE_DESC value;
    // The seeds show that a declined variable leaves the caller's descriptor untouched.
    value.dwType = 7;
    value.dwValue = 0x12345678;
    EXPECT_FALSE(m_sensor.GetVariable("Temperature1", &value));
    EXPECT_EQ(7u, value.dwType);
    EXPECT_EQ(0x12345678u, value.dwValue);

    // One good read, then failures: the last good value stands.
    m_pChip->SetReadFailure(TEST_CHIP_VALUE_REGISTER, 0);
    m_pChip->SetRegister(TEST_CHIP_VALUE_REGISTER, 66);
    EXPECT_FLOAT_EQ(66.0f, m_sensor.GetData());
    m_pChip->SetReadFailure(TEST_CHIP_VALUE_REGISTER, 1);
    EXPECT_FLOAT_EQ(66.0f, m_sensor.GetData());

    // The read failure is still set, so this value comes from the stored reading. The lookup
    // ignores case here too.
    EXPECT_TRUE(m_sensor.GetVariable("TEMPERATURE1", &value));
    EXPECT_EQ((DWORD)FORMULATRANSLATOR_VALUE_TYPE_FLOAT, value.dwType);
    EXPECT_FLOAT_EQ(66.0f, value.fltValue);

    // Names the chip does not have.
    EXPECT_FALSE(m_sensor.GetVariable("Temperature3", &value));
    m_sensor.SetFormula("Temperature3 + 1");
    EXPECT_EQ(FLT_MAX, m_sensor.GetData());
}

// Covers no formula set, a formula with a missing operand, and NULL after a formula was set. Each
// ends in FLT_MAX.
TEST_F(SensorFormula, NoFormulaOrBadFormulaHasNoValue)
{
    ASSERT_EQ(1, m_sensor.Init());
    EXPECT_EQ(FLT_MAX, m_sensor.GetData());
    m_sensor.SetFormula("Temperature1 +");
    EXPECT_EQ(FLT_MAX, m_sensor.GetData());
    m_sensor.SetFormula(NULL);
    EXPECT_EQ(FLT_MAX, m_sensor.GetData());
}

TEST_F(SensorFormula, DetectionSkeleton)
{
    // No filter: no traffic.
    CTestChipSensor unfiltered;
    unfiltered.SetHALImplementation(&m_gpu);
    EXPECT_EQ(0, unfiltered.Init());
    // The fixture sets registers directly on the fake chip, which is not a transfer, so the log is
    // still empty.
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    // No owner, or no bus.
    CTestChipSensor orphan;
    orphan.SetDetectionFilter("0x22");
    EXPECT_EQ(0, orphan.Init());
    EXPECT_EQ(0, orphan.InitFromCache());
    orphan.InitCache();
    EXPECT_EQ(FLT_MAX, orphan.GetVariableValue("Temperature1"));
    CFakeGpu busless(0);
    CTestChipSensor none;
    none.SetHALImplementation(&busless);
    none.SetDetectionFilter("0x22");
    EXPECT_EQ(0, none.Init());

    // The bus part limits the buses.
    m_gpu.Buses().SetBusCount(2);
    // The fixture's GPU gets a second bus first, so that this chip has a bus to sit on.
    m_gpu.AddChip(1, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    CTestChipSensor second;
    second.SetHALImplementation(&m_gpu);
    // The fixture's chip at bus 0, address 0x22 also fits the address part. That its ID register
    // was not read shows that the bus part kept bus 0 out of the scan.
    second.SetDetectionFilter("1:0x20,0x22");
    ASSERT_EQ(1, second.Init());
    EXPECT_EQ(1, second.GetBus());
    EXPECT_EQ(0x20, second.GetDev());
    EXPECT_EQ(0u, m_gpu.Buses().CountTransfers(0, 0x22, TEST_CHIP_ID_REGISTER, FAKE_I2C_READ));
}

// A regulator and a sensor driver of the same part share one detection entry, keyed by filter text
// and part name. The regulator is found by a scan, and the sensor then takes bus 0, address 0x22
// from the cache.
TEST_F(SensorFormula, FindsTheRegulatorOfTheSameChipInTheCache)
{
    CFakeGpuHost host;
    m_gpu.SetHAL(&host);
    CTestChipVRM vrm("SHARED", 0x5A);
    vrm.SetHALImplementation(&m_gpu);
    vrm.SetDetectionFilter("0x20-0x2F");
    ASSERT_EQ(1, vrm.Init());
    // Drops the regulator's own probes, so the zero below counts the sensor's transfers alone.
    m_gpu.ClearLog();

    CTestChipSensor sensor("SHARED", 0x77);  // its own test would fail
    sensor.SetHALImplementation(&m_gpu);
    sensor.SetDetectionFilter("0x20-0x2F");
    ASSERT_EQ(1, sensor.Init());
    EXPECT_EQ(0, sensor.GetBus());
    EXPECT_EQ(0x22, sensor.GetDev());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    // Sensors involve no host hook for their cache.
    EXPECT_EQ(1, host.CountCalls("SaveVRMCache"));

    // Another filter text is another key.
    CTestChipSensor other("SHARED", 0x77);
    other.SetHALImplementation(&m_gpu);
    other.SetDetectionFilter("0x22");
    // The miss leads to a real scan, where the chip's ID 0x5A does not match the expected 0x77.
    EXPECT_EQ(0, other.Init());
}

}  // namespace
