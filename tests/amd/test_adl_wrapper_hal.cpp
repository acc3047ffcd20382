// CHALImplementationATIADL over the real wrapper and the fake ADL library: the
// select/restore rule, the I2C mutex, the one-shot values, the activity ring, I2C bus
// mapping, strings and the operation table; and CHAL::Init creating the AMD objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "amd/AdlWrapperTestSupport.h"
#include "DisplayDeviceManager.h"
#include "HALImplementationATIADL.h"
#include "HALImplementationNVAPI.h"
#include "LowLevelHwInterface.h"
#include "RegValue.h"
#include "TestHost.h"
#include "NamedMutexProbe.h"

namespace
{
// A low-level interface that records its I2C traffic and names its core family.
class CRecordingHwInterface : public CLowLevelHwInterface
{
public:
    // Differs from the 8 buses the vendor road reports, so a test can tell from the count alone
    // which road answered.
    DWORD I2CGetBusNum() override { return 3; }
    int I2CRead(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed, DWORD byBus) override
    {
        m_nReads++;
        // The bus is kept exactly as it arrived, which lets a test see whether the HAL remapped it
        // on the way.
        m_bLastBus = (BYTE)byBus;
        (void)byAddress, (void)byReg, (void)pBuffer, (void)dwLength, (void)dwSpeed;
        return 1;
    }
    int I2CWrite(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength, DWORD dwSpeed, DWORD byBus) override
    {
        m_nWrites++;
        m_bLastBus = (BYTE)byBus;
        (void)byAddress, (void)byReg, (void)pBuffer, (void)dwLength, (void)dwSpeed;
        return 1;
    }
    // The alias is read anew at each call, so a test may change m_strAlias while the interface is
    // attached and see the next answer follow it.
    CStringLite GetCoreFamilyAliasStr() override { return CStringLite(m_strAlias.c_str()); }

    int m_nReads = 0;
    int m_nWrites = 0;
    // No test passes bus 0xFF, so this start value means that no transfer has arrived yet.
    BYTE m_bLastBus = 0xFF;
    std::string m_strAlias;
};

bool IsI2CMutexHeld()
{
    // The name must match the mutex the HAL takes around its driver calls. Under another name the
    // probe would find nothing held, and the held counts below would stay at 0.
    return IsNamedMutexHeldElsewhere("Global\\Access_ATI_I2C");
}

// Notes at each call of an entry point whether the mutex is held, then answers 0.
struct MUTEX_PROBE
{
    int nCalls = 0;
    // A test expects this to equal nCalls. It must also check nCalls itself, because 0 == 0 would
    // pass for a call that never reached the driver.
    int nHeld = 0;
};

// Runs inside the faked driver call, so the mutex is sampled at the very moment the HAL is in the
// driver. It leaves the output arguments untouched and counts only.
int ProbeMutexHandler(void* pContext, DWORD, const UINT_PTR*, DWORD)
{
    MUTEX_PROBE* pProbe = static_cast<MUTEX_PROBE*>(pContext);
    pProbe->nCalls++;
    if (IsI2CMutexHeld())
        pProbe->nHeld++;
    return ADL_OK;
}

// Answers the Overdrive 6 status with the next activity of a list.
struct ACTIVITY_SCRIPT
{
    std::vector<int> activities;
    // Counts every query, also those past the end of the list.
    size_t nNext = 0;
};

int ActivityHandler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
{
    ACTIVITY_SCRIPT* pScript = static_cast<ACTIVITY_SCRIPT*>(pContext);
    // The second argument of the entry point is the caller's status structure, so the answer is
    // written straight into the memory of the code under test.
    ADLOD6CurrentStatus* pStatus = reinterpret_cast<ADLOD6CurrentStatus*>(args[1]);
    pStatus->iEngineClock = 100000;
    pStatus->iMemoryClock = 87500;
    // Queries beyond the end of the list answer an activity of 0 rather than reading outside the
    // vector.
    pStatus->iActivityPercent = pScript->nNext < pScript->activities.size() ? pScript->activities[pScript->nNext] : 0;
    pScript->nNext++;
    return ADL_OK;
}

const char* const kHalTestKey = "SOFTWARE\\gpuhal-tests\\amd-hal";
}  // namespace

class AdlHalTest : public AdlWrapperTest
{
protected:
    void TearDown() override
    {
        // The objects hold the raw wrapper pointer given to Init, so they go first, while the
        // wrapper of the base fixture still exists.
        m_gpus.clear();
        AdlWrapperTest::TearDown();
    }

    // One object per wrapper GPU.
    void MakeGpus()
    {
        // The count comes from the wrapper, so InitWrapper must have succeeded before; GPU i of
        // the wrapper ends up at position i of m_gpus.
        for (DWORD i = 0; i < m_pWrapper->GetGpuCount(); i++)
        {
            m_gpus.emplace_back(new CHALImplementationATIADL);
            m_gpus.back()->Init(m_pWrapper.get(), i);
        }
    }

    // There is no range check: MakeGpus must have run and n must be below the wrapper's GPU count.
    CHALImplementationATIADL& Gpu(size_t n) { return *m_gpus[n]; }

    std::vector<std::unique_ptr<CHALImplementationATIADL>> m_gpus;
};

// ---- binding and the select/restore rule ----

TEST_F(AdlHalTest, WithoutAWrapperEveryOperationAnswersItsEmptyValue)
{
    // Init is deliberately not called, so the object has neither a wrapper nor a low-level
    // interface. The empty value depends on the operation: 0 for clocks, GPU usage and I2C,
    // 0xFFFFFFFF for memory usage and the device index, and an empty string for most texts.
    CHALImplementationATIADL gpu;
    EXPECT_EQ(nullptr, gpu.GetWrapper());
    EXPECT_EQ(0u, gpu.GetGpu());
    EXPECT_EQ(0u, gpu.GetGpuUsage());
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetVideomemoryUsage());
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetFbUsage());
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetDevice(NULL));
    EXPECT_EQ(0u, gpu.GetCurrentCoreClock(0));
    EXPECT_EQ(0u, gpu.GetCoreClock());
    EXPECT_EQ(0, gpu.SetFanSpeed(0, 0, 50, 0));
    EXPECT_EQ(0, gpu.I2CRead(0, 0x20, 0, NULL, 0));
    EXPECT_EQ(0u, gpu.I2CGetBusNum());
    EXPECT_EQ(0, gpu.IsAccessible());
    EXPECT_EQ(0, gpu.GetLocation(NULL, NULL, NULL));  // the base's answer without an interface
    EXPECT_STREQ("", gpu.GetDeviceStr());
    EXPECT_STREQ("", gpu.GetDriverStr(0));
    EXPECT_STREQ("", gpu.GetVBIOSVersionStr());
    EXPECT_STREQ("", gpu.GetHardwareString(1));
    EXPECT_STREQ("Crossfire", gpu.GetMultiGpuModeName());
    EXPECT_EQ(1u, gpu.GetFanCount());
    // These three return nothing; the test only needs them to come back without touching the
    // absent wrapper.
    gpu.SetTimestamp(5);
    gpu.SetClockBoost(1000, 1000);
    gpu.VDDC_SetVoltage(1100);
}

TEST_F(AdlHalTest, EveryCallSelectsItsGpuAndRestoresTheSelection)
{
    SetupGpus(3, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // GPU 2 is selected because none of the calls below addresses it. A call that forgot to select
    // would answer for GPU 2, and one that forgot to restore would leave 0 or 1 selected.
    ASSERT_EQ(1, m_pWrapper->SelectGpu(2));

    EXPECT_EQ(10u, Gpu(0).GetGpuHandle());
    EXPECT_EQ(11u, Gpu(1).GetGpuHandle());
    EXPECT_STREQ("AMD Radeon Test 2", Gpu(1).GetDeviceStr());
    EXPECT_EQ(2u, m_pWrapper->GetSelectedGpu());

    // The 9s are values the adapter does not have, so the 0 expected for the device proves that
    // the output was written.
    BYTE bBus = 0, bDevice = 9, bFunction = 9;
    EXPECT_EQ(1, Gpu(0).GetLocation(&bBus, &bDevice, &bFunction));
    EXPECT_EQ(1, bBus);
    EXPECT_EQ(0, bDevice);

    // A fan read on GPU 1 asks the driver for adapter 11 and leaves GPU 2 selected.
    Gpu(1).GetFanSpeed(0, NULL);
    ASSERT_GE(FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeed_Get), 1u);
    // The first argument of the entry point is the adapter index, here the handle of GPU 1 and not
    // its position in the wrapper.
    EXPECT_EQ(11u, FakeAdl::GetLastCall(ADL_EP_ADL_Overdrive5_FanSpeed_Get).args[0]);
    EXPECT_EQ(2u, m_pWrapper->GetSelectedGpu());

    // Similar GPUs: same PCI identifiers (the fixture's adapters all share one).
    EXPECT_EQ(1, Gpu(0).IsSimilarGpu(&Gpu(1)));
    // An object of the other vendor's class, never initialised: the comparison has to answer 0 for
    // it without needing a wrapper behind it.
    CHALImplementationNVAPI nvidia;
    EXPECT_EQ(0, Gpu(0).IsSimilarGpu(&nvidia));
    EXPECT_EQ(2u, m_pWrapper->GetSelectedGpu());
}

TEST_F(AdlHalTest, FanTemperatureAndI2CCallsHoldTheI2CMutex)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // One probe per entry point, so that a missing lock around one kind of call cannot hide behind
    // the others.
    MUTEX_PROBE fan, temperature, i2c;
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, ProbeMutexHandler, &fan);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_Temperature_Get, ProbeMutexHandler, &temperature);
    FakeAdl::SetHandler(ADL_EP_ADL_Display_WriteAndReadI2C, ProbeMutexHandler, &i2c);

    DWORD dwSpeed = 0;
    Gpu(0).GetFanSpeed(0, &dwSpeed);
    LONG nTemperature = 0;
    Gpu(0).GetTemperatures(&nTemperature, NULL, NULL);
    BYTE data[2] = {};
    EXPECT_EQ(1, Gpu(0).I2CRead(1, 0x20, 0x10, data, 2));
    EXPECT_EQ(1, Gpu(0).I2CWrite(1, 0x20, 0x10, data, 2));

    // At least one call is required first; only then does the equality below show that each call
    // ran under the mutex. The exact number of fan and temperature calls is left open.
    EXPECT_GE(fan.nCalls, 1);
    EXPECT_EQ(fan.nCalls, fan.nHeld);
    EXPECT_GE(temperature.nCalls, 1);
    EXPECT_EQ(temperature.nCalls, temperature.nHeld);
    // One read and one write make exactly one driver call each.
    EXPECT_EQ(2, i2c.nCalls);
    EXPECT_EQ(2, i2c.nHeld);
    // The mutex is released again once the operations have returned.
    EXPECT_FALSE(IsI2CMutexHeld());

    // The bus count needs no mutex.
    EXPECT_EQ(8u, Gpu(0).I2CGetBusNum());
}

// ---- one-shot values and the activity ring ----

TEST_F(AdlHalTest, OneActivityQueryServesOneReadOfEachValue)
{
    SetupGpus(1, 5);
    ADLPMActivity activity = {};
    activity.iSize = sizeof(activity);
    activity.iEngineClock = 150000;
    activity.iMemoryClock = 100000;
    activity.iVddc = 1150;
    activity.iActivityPercent = 37;
    // The structure is handed out through argument 1 of the entry point, which receives the
    // caller's activity buffer.
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_CurrentActivity_Get, 1, activity);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();

    // The HAL answers in units ten times finer than the driver's: 150000 becomes 1500000, and the
    // memory clock 100000 becomes 1000000. The voltage and the usage pass unchanged. The first
    // read queries, and the three after it take their values from the same answer.
    EXPECT_EQ(1500000u, Gpu(0).GetCurrentCoreClock(0));
    EXPECT_EQ(1000000u, Gpu(0).GetCurrentMemoryClock());
    EXPECT_EQ(1150u, Gpu(0).VDDC_GetCurrentVoltage());
    EXPECT_EQ(37u, Gpu(0).GetGpuUsage());
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_CurrentActivity_Get));

    // The same value twice in a row: two queries.
    EXPECT_EQ(1500000u, Gpu(0).GetCurrentCoreClock(0));
    EXPECT_EQ(1500000u, Gpu(0).GetCurrentCoreClock(0));
    EXPECT_EQ(3u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_CurrentActivity_Get));

    // Another source gives nothing and queries nothing.
    EXPECT_EQ(0u, Gpu(0).GetCurrentCoreClock(1));
    EXPECT_EQ(3u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_CurrentActivity_Get));

    // Values of the last query not yet handed out are still served without a query.
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_CurrentActivity_Get, ADL_ERR);
    EXPECT_EQ(37u, Gpu(0).GetGpuUsage());
    EXPECT_EQ(1, Gpu(0).VDDC_IsVoltageReportingSupported());
    EXPECT_EQ(3u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_CurrentActivity_Get));
    // Then a failing query leaves them empty: 0.
    EXPECT_EQ(0u, Gpu(0).GetGpuUsage());
    EXPECT_EQ(0, Gpu(0).VDDC_IsVoltageReportingSupported());
    EXPECT_EQ(0u, Gpu(0).GetCurrentCoreClock(0));
}

TEST_F(AdlHalTest, SlidingWindowAveragesTheLastActivities)
{
    SetupGpus(1, 6);
    ACTIVITY_SCRIPT script;
    script.activities = {10, 20, 30, 40, 50};
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive6_CurrentStatus_Get, ActivityHandler, &script);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // The window length belongs to the wrapper, while the readings are collected by the GPU object
    // as GetGpuUsage is called.
    m_pWrapper->SetActivityMonitoringSlidingWindow(4);

    // Until the window of 4 is full, the average runs over the readings there are: 10, then 30 / 2
    // = 15, 60 / 3 = 20 and 100 / 4 = 25. The fifth reading pushes out the 10, giving (20 + 30 +
    // 40 + 50) / 4 = 35.
    const DWORD expected[5] = {10, 15, 20, 25, 35};
    for (DWORD i = 0; i < 5; i++)
        EXPECT_EQ(expected[i], Gpu(0).GetGpuUsage()) << i;
}

TEST_F(AdlHalTest, SlidingWindowIsBoundedByTheRing)
{
    SetupGpus(1, 6);
    ACTIVITY_SCRIPT script;
    // 300 readings are more than the ring's 256 places, so it wraps, and since they rise steadily
    // the average tells which of them were kept.
    for (int i = 1; i <= 300; i++)
        script.activities.push_back(i);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive6_CurrentStatus_Get, ActivityHandler, &script);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    m_pWrapper->SetActivityMonitoringSlidingWindow(1000);

    DWORD dwUsage = 0;
    for (int i = 0; i < 300; i++)
        dwUsage = Gpu(0).GetGpuUsage();
    // The ring holds the last 256 readings, 45 to 300.
    EXPECT_EQ((45u + 300u) / 2, dwUsage);
}

TEST_F(AdlHalTest, BufferedActivityWithoutWindowOrSamples)
{
    SetupGpus(1, 6);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    EXPECT_EQ(0u, Gpu(0).GetBufferedActivity());  // no window
    m_pWrapper->SetActivityMonitoringSlidingWindow(4);
    EXPECT_EQ(0u, Gpu(0).GetBufferedActivity());  // nothing filled
    // A reading of 0 is a sample like any other: (0 + 9) / 2 is 4 in whole numbers. If 0 were
    // taken for an empty place, the answer would be 9.
    Gpu(0).SetBufferedActivity(0);
    Gpu(0).SetBufferedActivity(9);
    EXPECT_EQ(4u, Gpu(0).GetBufferedActivity());
}

TEST_F(AdlHalTest, Overdrive5ActivityIsNotBuffered)
{
    SetupGpus(1, 5);
    ADLPMActivity activity = {};
    activity.iActivityPercent = 80;
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_CurrentActivity_Get, 1, activity);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    m_pWrapper->SetActivityMonitoringSlidingWindow(4);
    EXPECT_EQ(80u, Gpu(0).GetGpuUsage());
    // The usage was read with a window set, yet the ring stayed empty: the Overdrive 5 path
    // returns the driver's value directly and stores no sample.
    EXPECT_EQ(0u, Gpu(0).GetBufferedActivity());
}

// ---- fans ----

TEST_F(AdlHalTest, KeepingAnUnreadableFanSpeedSetsNothing)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_FanSpeed_Get, ADL_ERR);
    // A level of 0xFFFFFFFF asks to keep the present speed, which must first be read from the
    // driver. As that read fails, there is no level to set and the call answers 0.
    EXPECT_EQ(0, Gpu(0).SetFanSpeed(0, 0, 0xFFFFFFFF, 0));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeed_Set));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeedToDefault_Set));
    // The failing path must release the mutex too, or every later fan, temperature or I2C call
    // would find it taken.
    EXPECT_FALSE(IsI2CMutexHeld());
}

TEST_F(AdlHalTest, AutoFanSpeedRequestsAutomaticControl)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // The second argument asks for automatic control. The level 40 given with it is not sent: only
    // the return to default is requested.
    Gpu(0).SetFanSpeed(0, 1, 40, 0);
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeedToDefault_Set));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeed_Set));
    EXPECT_EQ(1, Gpu(0).IsAutoFanControlSupported(0));
}

// ---- I2C ----

TEST_F(AdlHalTest, I2CBusesFourAndSixTradePlacesOnTheVendorRoad)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // Indexed by the caller's bus, giving the line the driver is asked for; 4 and 6 are exchanged
    // and the others map to themselves.
    const BYTE mapped[8] = {0, 1, 2, 3, 6, 5, 4, 7};
    for (BYTE bBus = 0; bBus < 8; bBus++)
        EXPECT_EQ(mapped[bBus], Gpu(0).I2CMapBus(bBus));
    // A bus beyond the eight of the table comes back unchanged instead of being looked up.
    EXPECT_EQ(200, Gpu(0).I2CMapBus(200));

    BYTE data = 0;
    struct LineProbe
    {
        // Copies the line number from the request structure in argument 1 into the int given as
        // context, so the test sees the bus after mapping.
        static int Handler(void* pContext, DWORD, const UINT_PTR* args, DWORD)
        {
            *static_cast<int*>(pContext) = reinterpret_cast<ADLI2C*>(args[1])->iLine;
            return ADL_OK;
        }
    };
    int nLine = -1;
    FakeAdl::SetHandler(ADL_EP_ADL_Display_WriteAndReadI2C, &LineProbe::Handler, &nLine);
    ASSERT_EQ(1, Gpu(0).I2CRead(4, 0x30, 0x8B, &data, 1));
    EXPECT_EQ(6, nLine);
    ASSERT_EQ(1, Gpu(0).I2CWrite(6, 0x30, 0x8B, &data, 1));
    EXPECT_EQ(4, nLine);
    // The combined write and read answers 0 here, although the separate operations on the same
    // object work.
    EXPECT_EQ(0, Gpu(0).I2CWriteAndRead(1, 0x30, &data, 1, &data, 1));
}

TEST_F(AdlHalTest, LowLevelI2CUsesTheUnmappedBus)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    CRecordingHwInterface hw;
    // Attaching an interface is not enough to change the road; EnableLowLevelI2CAccess has to be
    // switched on as well, as the calls below show in both states.
    Gpu(0).SetHwInterface(&hw);

    BYTE data = 0;
    Gpu(0).I2CRead(4, 0x30, 0, &data, 1);  // switch off: the vendor road
    EXPECT_EQ(0, hw.m_nReads);
    EXPECT_EQ(8u, Gpu(0).I2CGetBusNum());

    Gpu(0).EnableLowLevelI2CAccess(1);
    // Taken after the first read, which still went to the driver. The count must not move again
    // once the switch is on.
    DWORD dwAdlCalls = FakeAdl::GetCallCount(ADL_EP_ADL_Display_WriteAndReadI2C);
    EXPECT_EQ(1, Gpu(0).I2CRead(4, 0x30, 0, &data, 1));
    // Bus 4 arrives as 4, not as 6: the exchange of 4 and 6 applies to the vendor road alone.
    EXPECT_EQ(4, hw.m_bLastBus);
    EXPECT_EQ(1, Gpu(0).I2CWrite(6, 0x30, 0, &data, 1));
    EXPECT_EQ(6, hw.m_bLastBus);
    EXPECT_EQ(1, hw.m_nReads);
    EXPECT_EQ(1, hw.m_nWrites);
    EXPECT_EQ(3u, Gpu(0).I2CGetBusNum());
    EXPECT_EQ(dwAdlCalls, FakeAdl::GetCallCount(ADL_EP_ADL_Display_WriteAndReadI2C));
    // hw lives on the stack and ends with the test body, before TearDown destroys the GPU object,
    // so the pointer is taken back here.
    Gpu(0).SetHwInterface(NULL);
}

// ---- identity strings ----

TEST_F(AdlHalTest, HardwareStringFromThePnpString)
{
    // The first adapter has a complete PnP string, the second one stops after the vendor.
    SetAdapters({MakeAdlAdapter(10, 3, 0, 0, 0x1002, "PCI\\VEN_1002&DEV_731F&SUBSYS_E4111DA2&REV_C4"),
                 MakeAdlAdapter(11, 4, 0, 0, 0x1002, "PCI\\VEN_1002")});
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // The bus prefix up to the backslash is cut off. With argument 1 the adapter's location is
    // appended, here bus 3 from MakeAdlAdapter.
    EXPECT_STREQ("VEN_1002&DEV_731F&SUBSYS_E4111DA2&REV_C4", Gpu(0).GetHardwareString(0));
    EXPECT_STREQ("VEN_1002&DEV_731F&SUBSYS_E4111DA2&REV_C4&BUS_3&DEV_0&FN_0", Gpu(0).GetHardwareString(1));
    // Without the device part there is nothing to identify the card by, so the whole string stays
    // empty and not even the location of bus 4 is given.
    EXPECT_STREQ("", Gpu(1).GetHardwareString(1));
}

TEST_F(AdlHalTest, VbiosVersionString)
{
    SetupGpus(1, 5);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    ADLBiosInfo bios = {};
    strcpy(bios.strVersion, "113-EXT-1");
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_VideoBiosInfo_Get, 1, bios);
    EXPECT_STREQ("113-EXT-1", Gpu(0).GetVBIOSVersionStr());
    FakeAdl::SetStatus(ADL_EP_ADL_Adapter_VideoBiosInfo_Get, ADL_ERR);
    // The driver is asked again at each call, so a failure gives an empty string and not the
    // version read just before.
    EXPECT_STREQ("", Gpu(0).GetVBIOSVersionStr());
}

// Prepares one adapter whose driver path is the test's registry key and stores a software version
// there, so that the driver strings come from known values. The path and the version are in place
// before InitWrapper runs. TearDown deletes both values, since the registry outlives the test and
// a leftover edition would change the strings of the next one.
class AdlHalDriverStringTest : public AdlHalTest
{
protected:
    void SetUp() override
    {
        AdlHalTest::SetUp();
        AdapterInfo info = MakeAdlAdapter(10, 1);
        snprintf(info.strDriverPath, sizeof(info.strDriverPath), "%s", kHalTestKey);
        SetAdapters({info});
        SetRegistryValue("RadeonSoftwareVersion", "21.5.2");
        ASSERT_TRUE(InitWrapper());
        MakeGpus();
    }
    void TearDown() override
    {
        CRegValue reg;
        reg.SetRegistryKey(HKEY_LOCAL_MACHINE, kHalTestKey);
        reg.DeleteValue("RadeonSoftwareVersion");
        reg.DeleteValue("RadeonSoftwareEdition");
        AdlHalTest::TearDown();
    }
    static void SetRegistryValue(const char* lpName, const char* lpValue)
    {
        CRegValue reg;
        reg.SetRegistryKey(HKEY_LOCAL_MACHINE, kHalTestKey);
        // The length includes the terminating zero, as REG_SZ data should.
        ASSERT_TRUE(reg.SetValueEx(lpName, lpValue, (DWORD)strlen(lpValue) + 1, REG_SZ));
    }
};

TEST_F(AdlHalDriverStringTest, WithoutALowLevelInterface)
{
    EXPECT_STREQ("Catalyst 21.5.2", Gpu(0).GetDriverStr(0));
    EXPECT_STREQ("Catalyst 21.5.2", Gpu(0).GetDriverStr(1));
    // The edition is looked up at each call, so a value written now already changes the next
    // string: the product name turns from Catalyst to Adrenalin while the version stays.
    SetRegistryValue("RadeonSoftwareEdition", "Adrenalin Edition");
    EXPECT_STREQ("Adrenalin 21.5.2", Gpu(0).GetDriverStr(0));
    EXPECT_STREQ(kHalTestKey, Gpu(0).GetRegistryKey());
}

TEST_F(AdlHalDriverStringTest, WithALowLevelInterface)
{
    CVeltraTestMode::Enable(1);
    // The simulated display adapter has bus 1, like the ADL adapter of the fixture, and its device
    // key is the same test key, so both ways to the software version lead to one value.
    VELTRA_TEST_ADAPTER adapter = {};
    adapter.bHasLocation = 1;
    adapter.dwBus = 1;
    adapter.dwVendorID = 0x1002;
    adapter.pszDriverVersion = "27.20";
    adapter.pszDeviceKey = kHalTestKey;
    CVeltraTestMode::AddAdapter(adapter);
    CDisplayDeviceManager manager;
    ASSERT_EQ(0, manager.Init());
    CRecordingHwInterface hw;
    // Ties the interface to display device 0. Through it the HAL can find the driver version 27.20
    // and the device index asked for below.
    ASSERT_NE(0, manager.RegisterClient(&hw, 0));
    Gpu(0).SetHwInterface(&hw);

    // Argument 0 puts the display driver's version in front of the software version; argument 1
    // leaves it out.
    EXPECT_STREQ("27.20, Catalyst 21.5.2", Gpu(0).GetDriverStr(0));
    EXPECT_STREQ("Catalyst 21.5.2", Gpu(0).GetDriverStr(1));
    EXPECT_EQ(0u, Gpu(0).GetDevice(&manager));

    // No version under the adapter's key: the interface's key is read instead.
    m_pWrapper->m_adapterInfo[0].strDriverPath[0] = 0;
    EXPECT_STREQ("27.20, Catalyst 21.5.2", Gpu(0).GetDriverStr(0));
    Gpu(0).SetHwInterface(NULL);
}

// ---- operation table ----

TEST_F(AdlHalTest, FijiAndSmcVoltageControl)
{
    SetupGpus(1, 7);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // The core family is known only through the low-level interface, so without one the answer is
    // 0.
    EXPECT_EQ(0, Gpu(0).IsFiji());
    CRecordingHwInterface hw;
    hw.m_strAlias = "fiji";
    Gpu(0).SetHwInterface(&hw);
    EXPECT_EQ(1, Gpu(0).IsFiji());
    hw.m_strAlias = "Ellesmere";
    EXPECT_EQ(0, Gpu(0).IsFiji());
    // No core regulator: voltage control is not through the SMC.
    EXPECT_EQ(0, Gpu(0).IsVoltageControlViaSMC());
    m_pWrapper->EnableUnofficialOverclocking(1);
    // With unofficial overclocking on, setting clocks on this Overdrive N GPU is reported to
    // affect the fan control but not the voltage control.
    EXPECT_EQ(0, Gpu(0).IsVoltageControlAppliedBySetClocks());
    EXPECT_EQ(0, Gpu(0).IsVoltageControlAffectedBySetClocks());
    EXPECT_EQ(1, Gpu(0).IsFanControlAffectedBySetClocks());
    EXPECT_EQ(1, Gpu(0).IsClockControlAffectedBySetPowerLimit());
    Gpu(0).SetHwInterface(NULL);
}

TEST_F(AdlHalTest, ConstantAnswers)
{
    SetupGpus(1, 8);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    CHALImplementationATIADL& gpu = Gpu(0);
    EXPECT_EQ(1, gpu.IsMemoryClockReportingSupported());
    EXPECT_EQ(1, gpu.IsCoreClockReportingSupported());
    EXPECT_EQ(0, gpu.IsShaderClockReportingSupported());
    EXPECT_EQ(0, gpu.IsPcbTemperatureReportingSupportedImp());
    EXPECT_EQ(0, gpu.IsMemoryTemperatureReportingSupportedImp());
    EXPECT_EQ(1u, gpu.GetTemperaturesCaps());
    EXPECT_EQ(0u, gpu.GetMultiGpuMode());
    EXPECT_STREQ("", gpu.GetMultiGpuModeStr());
    // Usages this class cannot report answer 0xFFFFFFFF, which no percentage can equal, and the
    // matching support query answers 0. A plain 0 would look like an idle unit.
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetVidUsage());
    EXPECT_EQ(0, gpu.IsVidUsageReportingSupported());
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetBusUsage());
    EXPECT_EQ(0, gpu.IsBusUsageReportingSupported());
    EXPECT_EQ(0.0f, gpu.GetShaderClockRatio());
    EXPECT_EQ(0, gpu.IsEmulated());
    // Memory usage from the operating system only when the host asks for it.
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetVideomemoryUsage());
    EXPECT_EQ(0, gpu.IsVideomemoryUsageReportingSupported());
}

TEST_F(AdlHalTest, OperationsThatAGenerationLacksAskTheDriverNothing)
{
    // One wrapper with three generations, so GPU 0 is Overdrive 6, GPU 1 Overdrive N and GPU 2
    // Overdrive 8.
    SetAdapters({MakeAdlAdapter(10, 1), MakeAdlAdapter(11, 2), MakeAdlAdapter(12, 3)});
    SetOverdriveVersion(10, 6);
    SetOverdriveVersion(11, 7);
    SetOverdriveVersion(12, 8);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();

    // Overdrive 6: no absolute core voltage.
    DWORD dwCalls = FakeAdl::GetTotalCallCount();
    EXPECT_EQ(0u, Gpu(0).VDDC_GetVoltage());
    EXPECT_EQ(0u, Gpu(0).VDDC_GetDefaultVoltage());
    EXPECT_EQ(0u, Gpu(0).VDDC_GetCurrentVoltage());
    Gpu(0).VDDC_SetVoltage(1100);
    EXPECT_EQ(dwCalls, FakeAdl::GetTotalCallCount());

    // Overdrive N: no voltage offset.
    EXPECT_EQ(0, Gpu(1).VDDC_IsVoltageBoostControlSupported());
    EXPECT_EQ(0, Gpu(1).VDDC_GetVoltageBoost());
    EXPECT_EQ(0, Gpu(1).VDDC_GetDefaultVoltageBoost());
    EXPECT_EQ(0, Gpu(1).VDDC_GetVoltageBoostMin());
    EXPECT_EQ(0, Gpu(1).VDDC_GetVoltageBoostMax());
    Gpu(1).VDDC_SetVoltageBoost(50);
    // A voltage of 0 is no request.
    Gpu(2).VDDC_SetVoltage(0);
    EXPECT_EQ(dwCalls, FakeAdl::GetTotalCallCount());

    // Clock offsets: Overdrive 8 sets the core offset through Overdrive 8 only, Overdrive N
    // through Overdrive N only.
    DWORD dwODNSets = FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocks_Set) +
                      FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocksX2_Set) +
                      FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_MemoryClocks_Set) +
                      FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set);
    Gpu(2).SetClockBoost(50000, 100000);
    EXPECT_EQ(dwODNSets, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocks_Set) +
                             FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_SystemClocksX2_Set) +
                             FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_MemoryClocks_Set) +
                             FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_MemoryClocksX2_Set));
    DWORD dwOD8Sets = FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set);
    Gpu(1).SetClockBoost(50000, 100000);
    EXPECT_EQ(dwOD8Sets, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    // Calls on GPUs 1 and 2 have left the selection where it was.
    EXPECT_EQ(0u, m_pWrapper->GetSelectedGpu());
}

TEST_F(AdlHalTest, TimestampReachesTheWrapperSensorLog)
{
    SetupGpus(1, 8);
    ASSERT_TRUE(InitWrapper());
    MakeGpus();
    // Initialisation may already have queried the log, so the test compares against this count.
    DWORD dwQueries = FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get);
    // Both retrievals below fall under the same timestamp: the first one queries the driver and
    // the second finds the log already read for 77, which makes one query in all.
    Gpu(0).SetTimestamp(77);
    m_pWrapper->RetreivePMLogData();
    m_pWrapper->RetreivePMLogData();
    EXPECT_EQ(dwQueries + 1, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
}

// ---- the facade creates the AMD objects ----

TEST_F(AdlWrapperTest, HalInitCreatesOneAmdObjectPerGpuFirst)
{
    SetupGpus(2, 5);
    CTestHost host;
    // The hook puts the AMD wrapper into the host during Init. The host then owns it, and the test
    // never deletes it.
    host.m_initWrappers = [](CTestHost& h) { h.m_pATIADLWrapper = new CATIADLWrapper(); };
    host.Init(0, 0, 0);
    ASSERT_EQ(2, (int)host.GetCount());
    for (DWORD i = 0; i < 2; i++)
    {
        // The cast gives null for an object of another class, so it proves which implementation
        // Init chose for this position.
        CHALImplementationATIADL* pGpu = dynamic_cast<CHALImplementationATIADL*>(host.GetGpu(i));
        ASSERT_NE(nullptr, pGpu) << i;
        EXPECT_EQ(host.GetATIADLWrapper(), pGpu->GetWrapper());
        EXPECT_EQ(i, pGpu->GetGpu());
    }
    host.Uninit();
    // Uninit alone must give up the wrapper, and with it the loaded ADL library, although host
    // itself is still alive.
    EXPECT_FALSE(AdlModuleLoaded());
}
