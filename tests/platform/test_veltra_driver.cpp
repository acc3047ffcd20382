// The kernel driver, MSR and PCI access of the hardware-access stand-in.
#include <gtest/gtest.h>

#include "PCIBusManager.h"
#include "VeltraDriver.h"
#include "VeltraOSVersion.h"
#include "VeltraTestMode.h"

namespace
{
// g_driver and the test mode outlive a single test, so both ends of a test reset the state.
class VeltraDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
    }
    void TearDown() override
    {
        CVeltraTestMode::Reset();
    }

    // Loads the driver in test mode. The load result must be set to 0 first, since a load fails by
    // default. The ASSERT ends only this helper, so a test runs on after a failed load.
    static void LoadTestDriver()
    {
        CVeltraTestMode::Enable(1);
        CVeltraTestMode::SetDriverLoadResult(0);
        ASSERT_EQ(0, g_driver.Load(nullptr));
    }
};

TEST_F(VeltraDriverTest, WithoutTheTestModeEverythingFailsCleanly)
{
    EXPECT_LT(g_driver.Load(nullptr), 0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, g_driver.GetHandle());
    EXPECT_EQ(0, g_driver.IsCorrectVersionLoaded());
    EXPECT_STREQ("Veltra", g_driver.GetName());

    // The order is index, high half, low half. The two patterns are there to show that a failed
    // read leaves the caller's values alone.
    MSR_INFO msr = {0x10, 0x11111111, 0x22222222};
    EXPECT_EQ(0, g_driver.ReadMSR(&msr));
    EXPECT_EQ(0x11111111u, msr.dwHigh);  // untouched
    EXPECT_EQ(0x22222222u, msr.dwLow);
    EXPECT_EQ(0, g_driver.WriteMSR(&msr));
    EXPECT_EQ(0, g_driver.ReadMSR(nullptr));

    CPCIBusManager pci;
    PCI_DEVICE_LOCATION location = {0, 0};
    EXPECT_EQ(0, pci.IsAvailable());
    // A failed read gives all ones, the value a PCI read returns where no device answers.
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&location, 0));
    EXPECT_EQ(0, pci.SetBusDataDWORD(&location, 0x60, 1));
}

TEST_F(VeltraDriverTest, LegacySelectionChangesTheName)
{
    SetLegacyDriver(1);
    EXPECT_STREQ("VeltraLegacy", g_driver.GetName());
    // The test puts the selection back itself, because other tests expect the normal name.
    SetLegacyDriver(0);
    EXPECT_STREQ("Veltra", g_driver.GetName());
}

TEST_F(VeltraDriverTest, TestModeProgramsLoadNameAndVersion)
{
    CVeltraTestMode::Enable(1);
    EXPECT_EQ(-1, g_driver.Load(nullptr));  // fails until told otherwise
    CVeltraTestMode::SetDriverLoadResult(-5);
    EXPECT_EQ(-5, g_driver.Load(nullptr));
    EXPECT_EQ(INVALID_HANDLE_VALUE, g_driver.GetHandle());

    CVeltraTestMode::SetDriverLoadResult(0);
    CVeltraTestMode::SetDriverName("Custom");
    // The version check is separate from loading: Load succeeds below while IsCorrectVersionLoaded
    // still answers 0.
    CVeltraTestMode::SetDriverVersionCorrect(0);
    EXPECT_EQ(0, g_driver.Load(nullptr));
    HANDLE h = g_driver.GetHandle();
    EXPECT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_NE(nullptr, h);
    EXPECT_EQ(0, g_driver.IsCorrectVersionLoaded());
    EXPECT_STREQ("Custom", g_driver.GetName());
    // Failed attempts count too: the loads returning -1, -5 and 0 make three.
    EXPECT_EQ(3u, CVeltraTestMode::GetDriverLoadCount());

    // Leaving the test mode drops the test driver.
    CVeltraTestMode::Enable(0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, g_driver.GetHandle());
}

TEST_F(VeltraDriverTest, MSRTablesArePerCpuWithFailuresAndAWriteLog)
{
    // The arguments are CPU, register, high half and low half. The tables can be filled before the
    // test mode is switched on.
    CVeltraTestMode::SetMSR(0, 0x198, 0x1, 0x2000);
    CVeltraTestMode::SetMSR(1, 0x198, 0x3, 0x4000);
    CVeltraTestMode::SetMSR(1, 0x1A2, 0, 0x640000);
    // Makes both reading and writing of this register fail on CPU 1, although it has a value.
    CVeltraTestMode::SetMSRFailure(1, 0x1A2, 1, 1);

    MSR_INFO msr = {0x198, 0, 0};
    CVeltraTestMode::Enable(1);
    EXPECT_EQ(0, g_driver.ReadMSR(&msr));  // not loaded yet
    LoadTestDriver();

    // Selects whose table the driver uses, in place of the CPU the thread runs on.
    CVeltraTestMode::SetCurrentCpu(1);
    ASSERT_EQ(1, g_driver.ReadMSR(&msr));
    EXPECT_EQ(0x3u, msr.dwHigh);
    EXPECT_EQ(0x4000u, msr.dwLow);
    CVeltraTestMode::SetCurrentCpu(0);
    ASSERT_EQ(1, g_driver.ReadMSR(&msr));
    EXPECT_EQ(0x2000u, msr.dwLow);

    // Failing and unknown registers.
    CVeltraTestMode::SetCurrentCpu(1);
    // The sevens would be overwritten by the stored 0 and 0x640000 if the failing read still
    // delivered data.
    MSR_INFO failing = {0x1A2, 7, 7};
    EXPECT_EQ(0, g_driver.ReadMSR(&failing));
    EXPECT_EQ(7u, failing.dwLow);
    MSR_INFO unknown = {0x1234, 0, 0};
    EXPECT_EQ(0, g_driver.ReadMSR(&unknown));

    // Writes: the table changes where the register accepts them; all are logged.
    MSR_INFO write = {0x198, 0xA, 0xB};
    EXPECT_EQ(1, g_driver.WriteMSR(&write));
    EXPECT_EQ(0, g_driver.WriteMSR(&failing));
    EXPECT_EQ(0, g_driver.WriteMSR(&unknown));
    DWORD high = 0, low = 0;
    ASSERT_TRUE(CVeltraTestMode::GetMSR(1, 0x198, &high, &low));
    EXPECT_EQ(0xAu, high);
    EXPECT_EQ(0xBu, low);
    ASSERT_TRUE(CVeltraTestMode::GetMSR(0, 0x198, &high, &low));
    // The write went to CPU 1 only, the one selected at that time.
    EXPECT_EQ(0x2000u, low);  // the other CPU's copy stays

    // One accepted and two refused writes are logged in order, so index 3 is the first one past
    // the end.
    ASSERT_EQ(3u, CVeltraTestMode::GetMSRWriteCount());
    VELTRA_TEST_MSR_WRITE logged{};
    ASSERT_TRUE(CVeltraTestMode::GetMSRWrite(0, &logged));
    EXPECT_EQ(1u, logged.dwCpu);
    EXPECT_EQ(0x198u, logged.dwIndex);
    EXPECT_EQ(0xBu, logged.dwLow);
    EXPECT_TRUE(logged.bSucceeded);
    ASSERT_TRUE(CVeltraTestMode::GetMSRWrite(1, &logged));
    EXPECT_FALSE(logged.bSucceeded);
    EXPECT_FALSE(CVeltraTestMode::GetMSRWrite(3, &logged));
}

TEST_F(VeltraDriverTest, MSRCpuFollowsThePinnedThread)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    // Uses CPU 1 where there is one, as that tells a real lookup from a constant 0. A machine with
    // one processor falls back to CPU 0.
    DWORD cpu = si.dwNumberOfProcessors > 1 ? 1 : 0;
    CVeltraTestMode::SetMSR(0, 0x10, 0, 100);
    CVeltraTestMode::SetMSR(1, 0x10, 0, 101);
    LoadTestDriver();

    // No CPU is selected through the test mode here, so the table must follow the thread. The mask
    // has one bit per CPU, which makes it 2 for CPU 1, and the return value is the old mask or 0
    // on failure.
    DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), (DWORD_PTR)1 << cpu);
    ASSERT_NE(0u, previous);
    // Gives up the time slice so that the thread can move to its CPU before the read.
    Sleep(0);
    MSR_INFO msr = {0x10, 0, 0};
    int ok = g_driver.ReadMSR(&msr);
    // The old mask is restored before the checks, so a failing ASSERT cannot leave the thread
    // pinned for later tests.
    SetThreadAffinityMask(GetCurrentThread(), previous);
    ASSERT_EQ(1, ok);
    // CPU 0 holds 100 and CPU 1 holds 101, so the value names the table that was used.
    EXPECT_EQ(100u + cpu, msr.dwLow);
}

TEST_F(VeltraDriverTest, PCIConfigurationSpacePerLocation)
{
    // Device 0x18, function 3 packs to 0xC3.
    const DWORD devfn = (0x18 << 3) | 3;
    CVeltraTestMode::SetPCIConfigDWORD(0, devfn, 0x00, 0x16031022);
    CVeltraTestMode::SetPCIConfigDWORD(0, devfn, 0x64, 0x12345678);
    CPCIBusManager pci;
    PCI_DEVICE_LOCATION nb = {0, devfn};
    // No dword is ever set for this location, which is what makes its device absent.
    PCI_DEVICE_LOCATION absent = {0, (0x19 << 3) | 3};

    CVeltraTestMode::Enable(1);
    EXPECT_EQ(0, pci.IsAvailable());  // needs the driver
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&nb, 0));
    LoadTestDriver();
    ASSERT_EQ(1, pci.IsAvailable());

    EXPECT_EQ(0x16031022u, pci.GetBusDataDWORD(&nb, 0x00));
    EXPECT_EQ(0x12345678u, pci.GetBusDataDWORD(&nb, 0x64));
    // Setting any dword makes the device present, and its other dwords then read 0 instead of all
    // ones.
    EXPECT_EQ(0u, pci.GetBusDataDWORD(&nb, 0x08));  // present device, unset dword
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&absent, 0x00));

    // Bad offsets and locations answer as an absent device.
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&nb, 0x1000));
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&nb, 0x62));
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(nullptr, 0));
    // Bus numbers end at 0xFF, so 0x100 is one too many.
    PCI_DEVICE_LOCATION badBus = {0x100, devfn};
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&badBus, 0));

    EXPECT_EQ(1, pci.SetBusDataDWORD(&nb, 0x60, 0x5A000));
    EXPECT_EQ(0, pci.SetBusDataDWORD(&absent, 0x60, 1));
    EXPECT_EQ(0, pci.SetBusDataDWORD(&nb, 0x2000, 1));
    // Offset 0x60 had no value before; the write through the driver created it in the table.
    EXPECT_EQ(0x5A000u, CVeltraTestMode::GetPCIConfigDWORD(0, devfn, 0x60));

    // Refused writes are logged as well, for the absent device and for the offset out of range.
    ASSERT_EQ(3u, CVeltraTestMode::GetPCIWriteCount());
    VELTRA_TEST_PCI_WRITE w{};
    ASSERT_TRUE(CVeltraTestMode::GetPCIWrite(0, &w));
    EXPECT_EQ(devfn, w.dwDevFn);
    EXPECT_EQ(0x60u, w.dwOffset);
    EXPECT_EQ(0x5A000u, w.dwValue);
    EXPECT_TRUE(w.bSucceeded);
    ASSERT_TRUE(CVeltraTestMode::GetPCIWrite(1, &w));
    EXPECT_FALSE(w.bSucceeded);

    // This switch wins over a loaded driver and a filled table: reads answer all ones again.
    CVeltraTestMode::SetPCIAvailable(0);
    EXPECT_EQ(0, pci.IsAvailable());
    EXPECT_EQ(0xFFFFFFFFu, pci.GetBusDataDWORD(&nb, 0x00));
}

TEST_F(VeltraDriverTest, SharedOSVersionAnswersTheRunningSystem)
{
    EXPECT_EQ(0, g_osVersion.IsWindows9x());
    // Only a lower bound is checked, since the version depends on the machine running the test.
    EXPECT_GE(g_osVersion.GetMajorVersion(), 5u);
}
}  // namespace
