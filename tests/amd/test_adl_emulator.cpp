// CATIADLEmulator: reading the description file and answering the emulated ADL calls.
#include "AdlTestSupport.h"

#include <cstddef>

#include "ATIADLEmulator.h"

namespace
{
// Two GPUs (1:0.0 with three levels and a fan, 2:0.0) and three adapters: two outputs
// of the first GPU and one of the second.
const char* const kTwoGpus =
    "[GPU0]\r\nBusNumber=1\r\nActivityReportingSupported=1\r\n"
    "EngineClockMin=10000\r\nEngineClockMax=120000\r\nEngineClockStep=500\r\n"
    "MemoryClockMin=15000\r\nMemoryClockMax=140000\r\nVddcMin=800\r\nVddcMax=1200\r\nVddcStep=6\r\n"
    "PerfLevel0EngineClock=30000\r\nPerfLevel0MemoryClock=15000\r\nPerfLevel0Vddc=900\r\n"
    "PerfLevel1EngineClockDef=60000\r\nPerfLevel1MemoryClock=0\r\nPerfLevel1MemoryClockDef=90000\r\n"
    "PerfLevel1Vddc=1000\r\n"
    "PerfLevel2EngineClock=100000\r\nPerfLevel2EngineClockDef=95000\r\nPerfLevel2MemoryClock=120000\r\n"
    "PerfLevel2Vddc=1150\r\n"
    "PerfLevel4EngineClock=50000\r\n"
    "ActivityPercent=42\r\nCurrentPerformanceLevel=9\r\n"
    "ThermalController0Domain=1\r\nThermalController0DomainIndex=0\r\nThermalController0Flags=1\r\n"
    "ThermalController0Temperature=60000\r\nThermalController0TemperatureMin=55000\r\n"
    "ThermalController0TemperatureMax=62000\r\n"
    "ThermalController0FanSpeedFlags=3\r\nThermalController0FanSpeedMinPercent=20\r\n"
    "ThermalController0FanSpeedMaxPercent=100\r\nThermalController0FanSpeedMinRPM=500\r\n"
    "ThermalController0FanSpeedMaxRPM=3000\r\n"
    "ThermalController0FanSpeedValueTypeDef=1\r\nThermalController0FanSpeedValuePercentDef=35\r\n"
    "ThermalController0FanSpeedValueRPMDef=1200\r\nThermalController0FanSpeedValueFlagsDef=0\r\n"
    "ThermalController1Temperature=70000\r\nThermalController1TemperatureMin=65000\r\n"
    "I2CBusNum=00000002\r\n"
    "[GPU0_I2C1_DEV20]\r\n"
    "Offset00=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\r\n"
    "Offset10=10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f\r\n"
    "Offset30=30 31 32 33 34 35 36 37 38 39 3a 3b 3c 3d 3e 3f\r\n"
    "[GPU0_I2C0_DEV21]\r\n"
    "Offset00=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e\r\n"
    "[GPU1]\r\nBusNumber=2\r\n"
    "[GPU3]\r\nBusNumber=4\r\n"
    "[ADAPTER0]\r\nAdapterIndex=0\r\nUDID=PCI_VEN_1002&DEV_73BF&0\r\nBusNumber=1\r\nVendorID=00001002\r\n"
    "AdapterName=Radeon Test\r\nDisplayName=\\\\.\\DISPLAY1\r\nPresent=1\r\nExist=1\r\n"
    "DriverPath=\\Registry\\Machine\\System\\0000\r\nPNPString=PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\r\n"
    "OSDisplayIndex=3\r\nAccessibility=5\r\nID=0000ABCD\r\n"
    "[ADAPTER1]\r\nAdapterIndex=1\r\nUDID=PCI_VEN_1002&DEV_73BF&1\r\nBusNumber=1\r\nActive=0\r\n"
    "[ADAPTER2]\r\nAdapterIndex=2\r\nUDID=PCI_VEN_1002&DEV_1111&0\r\nBusNumber=2\r\n"
    "[ADAPTER3]\r\nAdapterIndex=3\r\nUDID=PCI_VEN_1002&DEV_2222&0\r\nBusNumber=4\r\n";

// Each test gets its own file and emulator, so levels, fan values or registers changed by one test
// are not seen by the next.
class AdlEmulatorTest : public ::testing::Test
{
protected:
    // The members are built before SetUp runs, so the file already exists here. A failed ASSERT in
    // SetUp keeps the test body from running.
    void SetUp() override { ASSERT_EQ(1, emulator.Init(file.Path())); }

    // Declared before the emulator, so it is destroyed after it.
    TempDescriptionFile file{kTwoGpus};
    CATIADLEmulator emulator;
};
}  // namespace

// Bus number 0 counts as no location. It ends the reading at GPU0, so the valid GPU1 is not
// reached and ADAPTER0 on bus 2 has nothing to belong to.
TEST(AdlEmulatorInit, FirstGpuWithoutLocationGivesNoGpuAndNoAdapters)
{
    TempDescriptionFile file("[GPU0]\r\nBusNumber=0\r\nPerfLevel0EngineClock=30000\r\n"
                             "[GPU1]\r\nBusNumber=2\r\n[ADAPTER0]\r\nUDID=x\r\nBusNumber=2\r\n");
    CATIADLEmulator emulator;
    EXPECT_EQ(0, emulator.Init(file.Path()));
    EXPECT_EQ(0, emulator.IsInitialized());
    EXPECT_TRUE(emulator.GetAdapter(0) == nullptr);
    // The 5 is a marker: the refused call must leave the caller's variable alone.
    int nCount = 5;
    EXPECT_EQ(ADL_ERR_NOT_INIT, emulator.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    EXPECT_EQ(5, nCount);
}

// Sections are numbered without gaps: ADAPTER0 to ADAPTER3 are all read, while GPU3 lies behind
// the missing GPU2.
TEST_F(AdlEmulatorTest, ReadsNumberedSectionsUntilTheFirstMissingOne)
{
    ASSERT_TRUE(emulator.GetAdapter(3) != nullptr);
    EXPECT_TRUE(emulator.GetAdapter(4) == nullptr);
    EXPECT_TRUE(emulator.GetAdapter(-1) == nullptr);
    // GPU3 is never read: the GPUs stop at the missing GPU2.
    EXPECT_TRUE(emulator.GetGpu(3) == nullptr);
    // GetGpu takes an adapter index, not a GPU number, and finds the GPU through the bus number.
    // Adapters 0 and 1 are both on bus 1 and so share one object; adapter 2 leads to the GPU on
    // bus 2.
    ASSERT_TRUE(emulator.GetGpu(0) != nullptr);
    EXPECT_EQ(emulator.GetGpu(0), emulator.GetGpu(1));
    ASSERT_TRUE(emulator.GetGpu(2) != nullptr);
    EXPECT_EQ(2u, emulator.GetGpu(2)->GetBusNumber());
}

TEST_F(AdlEmulatorTest, LevelsTakeTheirDefaultsAndEndAtTheFirstEmptyLevel)
{
    CATIADLEmulatorGPU* pGpu = emulator.GetGpu(0);
    ASSERT_TRUE(pGpu != nullptr);
    EXPECT_EQ(3u, pGpu->GetPerfLevelCount());  // level 3 is empty, level 4 is never read
    // Level 1 has only the default key for its engine clock, so 60000 becomes the current value
    // too.
    EXPECT_EQ(60000u, pGpu->GetPerfLevelEngineClock(1));
    // Here the current key is present but 0, and 0 is replaced by the default just like a missing
    // key.
    EXPECT_EQ(90000u, pGpu->GetPerfLevelMemoryClock(1));
    EXPECT_EQ(100000u, pGpu->GetPerfLevelEngineClock(2));
    // When both keys are given they stay apart: 100000 is current and 95000 the default.
    EXPECT_EQ(95000u, pGpu->GetPerfLevelEngineClockDef(2));
    // The file does give level 4 a clock of 50000, so the 0 shows that the level was not taken in.
    EXPECT_EQ(0u, pGpu->GetPerfLevelEngineClock(4));
    // A current level beyond the levels is the last level.
    EXPECT_EQ(2u, pGpu->GetCurrentPerformanceLevel());
    // The count is fixed at eight, although the file describes only controllers 0 and 1.
    EXPECT_EQ(8u, pGpu->GetThermalControllerCount());
    // Index 3 is the first one past the three levels. The write must be ignored and must not
    // create a level.
    pGpu->SetPerfLevelEngineClock(3, 1);
    EXPECT_EQ(0u, pGpu->GetPerfLevelEngineClock(3));
}

TEST_F(AdlEmulatorTest, AdapterInfoNeedsRoomForEveryAdapter)
{
    std::vector<AdapterInfo> infos(4);
    // The pattern makes writes visible: after the refused call iSize must still hold it, so not
    // even the first record was touched.
    memset(infos.data(), 0xCC, infos.size() * sizeof(AdapterInfo));
    // The size is given in bytes. Room for three of the four adapters is refused outright instead
    // of giving three records.
    EXPECT_EQ(ADL_ERR_INVALID_PARAM_SIZE, emulator.ADL_Adapter_AdapterInfo_Get(infos.data(), 3 * sizeof(AdapterInfo)));
    EXPECT_EQ((int)0xCCCCCCCC, infos[0].iSize);

    ASSERT_EQ(ADL_OK, emulator.ADL_Adapter_AdapterInfo_Get(infos.data(), 4 * sizeof(AdapterInfo)));
    const AdapterInfo& info = infos[0];
    // This is the size of the record in the ADL interface: nine 4-byte integers and six strings of
    // 256 bytes, 36 + 1536.
    EXPECT_EQ(1572, info.iSize);
    EXPECT_EQ(0, info.iAdapterIndex);
    EXPECT_STREQ("PCI_VEN_1002&DEV_73BF&0", info.strUDID);
    EXPECT_EQ(1, info.iBusNumber);
    // The file has 00001002, which is read as hexadecimal; as a decimal number it would come out
    // as 0x3EA.
    EXPECT_EQ(0x1002, info.iVendorID);
    EXPECT_STREQ("Radeon Test", info.strAdapterName);
    EXPECT_STREQ("\\\\.\\DISPLAY1", info.strDisplayName);
    EXPECT_EQ(1, info.iPresent);
    EXPECT_STREQ("PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1", info.strPNPString);
    EXPECT_EQ(3, info.iOSDisplayIndex);
    EXPECT_EQ(2, infos[2].iBusNumber);
    // Adapter 3 is listed although none of the GPUs read is on its bus 4.
    EXPECT_EQ(3, infos[3].iAdapterIndex);
}

TEST_F(AdlEmulatorTest, AdapterFlagsAndId)
{
    int nValue = 7;
    EXPECT_EQ(ADL_OK, emulator.ADL_Adapter_Accessibility_Get(0, &nValue));
    EXPECT_EQ(1, nValue);  // stored 5
    EXPECT_EQ(ADL_OK, emulator.ADL_Adapter_Active_Get(1, &nValue));
    EXPECT_EQ(0, nValue);
    EXPECT_EQ(ADL_OK, emulator.ADL_Adapter_Active_Get(2, &nValue));
    EXPECT_EQ(1, nValue);  // missing key: 1
    EXPECT_EQ(ADL_OK, emulator.ADL_Adapter_ID_Get(0, &nValue));
    // The ID is hexadecimal in the file as well.
    EXPECT_EQ(0xABCD, nValue);
    EXPECT_EQ(ADL_OK, emulator.ADL_Adapter_ID_Get(2, &nValue));
    // ADAPTER2 has no ID key, and the value reported for it is 1.
    EXPECT_EQ(1, nValue);
    // Four adapters have the indexes 0 to 3, so 4 is the first one refused.
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Adapter_Accessibility_Get(4, &nValue));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Adapter_Active_Get(0, nullptr));
}

TEST_F(AdlEmulatorTest, ParametersActivityAndLevels)
{
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    // A marker again: the call must leave this field as the caller had it, which the check for 77
    // proves.
    params.iDiscretePerformanceLevels = 77;
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_ODParameters_Get(0, &params));
    EXPECT_EQ(3, params.iNumberOfPerformanceLevels);
    EXPECT_EQ(1, params.iActivityReportingSupported);
    EXPECT_EQ(77, params.iDiscretePerformanceLevels);
    EXPECT_EQ(120000, params.sEngineClock.iMax);
    EXPECT_EQ(500, params.sEngineClock.iStep);
    EXPECT_EQ(6, params.sVddc.iStep);

    ADLPMActivity activity;
    memset(&activity, 0xFF, sizeof(activity));
    // Adapter 1 is the second output of the first GPU, so it reports that GPU's activity. The
    // current level 9 of the file is cut to 2, and the clocks and voltage are those of level 2.
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_CurrentActivity_Get(1, &activity));
    EXPECT_EQ(100000, activity.iEngineClock);
    EXPECT_EQ(120000, activity.iMemoryClock);
    EXPECT_EQ(1150, activity.iVddc);
    EXPECT_EQ(42, activity.iActivityPercent);
    EXPECT_EQ(2, activity.iCurrentPerformanceLevel);
    // The file has no key for the bus fields. As the record was filled with 0xFF, a 0 here was
    // written by the call.
    EXPECT_EQ(0, activity.iCurrentBusLanes);
    EXPECT_EQ(0, activity.iReserved);

    // A GPU without levels reports 0 clocks.
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_CurrentActivity_Get(2, &activity));
    EXPECT_EQ(0, activity.iEngineClock);

    // A record with room for three levels, laid out as a caller of the driver does: the
    // levels past the record's first one are reached through the buffer, not through the
    // one-element array (whose bounds end inside the buffer).
    alignas(ADLODPerformanceLevels) BYTE buffer[sizeof(ADLODPerformanceLevels) + 2 * sizeof(ADLODPerformanceLevel)] = {};
    ADLODPerformanceLevels* pRecord = reinterpret_cast<ADLODPerformanceLevels*>(buffer);
    ADLODPerformanceLevel* pLevels =
        reinterpret_cast<ADLODPerformanceLevel*>(buffer + offsetof(ADLODPerformanceLevels, aLevels));
    // The caller states its room through iSize, here the header and three levels; the emulator
    // fills no further than that.
    pRecord->iSize = sizeof(buffer);
    // The second argument asks for the defaults. That is why level 2 shows 95000 below and not its
    // current 100000.
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_ODPerformanceLevels_Get(0, 1, pRecord));
    EXPECT_EQ(60000, pLevels[1].iEngineClock);
    EXPECT_EQ(95000, pLevels[2].iEngineClock);  // default of level 2
    pLevels[2].iEngineClock = 110000;
    pLevels[2].iVddc = 1175;
    // The record still holds the defaults for the levels not edited, and all three are written
    // back as current values.
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_ODPerformanceLevels_Set(0, pRecord));
    EXPECT_EQ(110000u, emulator.GetGpu(0)->GetPerfLevelEngineClock(2));
    EXPECT_EQ(1175u, emulator.GetGpu(0)->GetPerfLevelVddc(2));
    // Setting levels changes the current values only; the default must survive so that it can be
    // restored.
    EXPECT_EQ(95000u, emulator.GetGpu(0)->GetPerfLevelEngineClockDef(2));
}

TEST_F(AdlEmulatorTest, LevelRecordsAreFilledOnlyAsFarAsTheirSizeReaches)
{
    struct
    {
        ADLODPerformanceLevels header;  // room for one level
        // Directly behind the one level of the record and just as large as a level, so a second
        // level written too far would land here.
        int guard[3];
    } levels;
    memset(&levels, 0, sizeof(levels));
    // The GPU has three levels, but this size has room for one, and the size decides.
    levels.header.iSize = sizeof(ADLODPerformanceLevels);
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_ODPerformanceLevels_Get(0, 0, &levels.header));
    EXPECT_EQ(30000, levels.header.aLevels[0].iEngineClock);
    EXPECT_EQ(0, levels.guard[0]);

    levels.header.aLevels[0].iEngineClock = 31000;
    // A Set that read past the record would take this as the engine clock of level 1. That level
    // must keep its 60000.
    levels.guard[0] = 99999;
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_ODPerformanceLevels_Set(0, &levels.header));
    EXPECT_EQ(31000u, emulator.GetGpu(0)->GetPerfLevelEngineClock(0));
    EXPECT_EQ(60000u, emulator.GetGpu(0)->GetPerfLevelEngineClock(1));
}

TEST_F(AdlEmulatorTest, TemperatureWalksWithinItsBounds)
{
    ADLTemperature temperature = {sizeof(ADLTemperature), 0};
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_Temperature_Get(0, 0, &temperature));
    // The first reading is the value from the file; the walk starts with the second.
    EXPECT_EQ(60000, temperature.iTemperature);
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_Temperature_Get(0, 0, &temperature));
    // One step is 1000 up or down, and the direction is not fixed, so both outcomes are accepted.
    EXPECT_TRUE(temperature.iTemperature == 59000 || temperature.iTemperature == 61000) << temperature.iTemperature;
    // The range from 55000 to 62000 is only seven steps wide, so fifty readings give the walk
    // ample chance to meet a bound.
    for (int i = 0; i < 50; i++)
    {
        ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_Temperature_Get(0, 0, &temperature));
        EXPECT_GE(temperature.iTemperature, 55000);
        EXPECT_LE(temperature.iTemperature, 62000);
    }
    // Without a maximum the temperature stays.
    for (int i = 0; i < 3; i++)
    {
        // Controller 1 has a minimum of 65000 but no maximum key.
        ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_Temperature_Get(0, 1, &temperature));
        EXPECT_EQ(70000, temperature.iTemperature);
    }
}

TEST_F(AdlEmulatorTest, ThermalControllerIndexesEndAtEight)
{
    ADLThermalControllerInfo info = {sizeof(info), 0, 0, 0};
    ADLTemperature temperature = {sizeof(temperature), 0};
    // Controller 7 is not described in the file but is a valid index, because each GPU has eight
    // controllers.
    EXPECT_EQ(ADL_OK, emulator.ADL_Overdrive5_ThermalDevices_Enum(0, 7, &info));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_ThermalDevices_Enum(0, 8, &info));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_Temperature_Get(0, 8, &temperature));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_Temperature_Get(0, -1, &temperature));
    // Adapter 3 exists but has no GPU, which is answered like a bad index.
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_Temperature_Get(3, 0, &temperature));
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_ThermalDevices_Enum(0, 0, &info));
    EXPECT_EQ(1, info.iThermalDomain);
    EXPECT_EQ(1, info.iFlags);
}

TEST_F(AdlEmulatorTest, FanSpeedSetGetAndDefault)
{
    ADLFanSpeedInfo info = {};
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_FanSpeedInfo_Get(0, 0, &info));
    EXPECT_EQ(3, info.iFlags);
    EXPECT_EQ(20, info.iMinPercent);
    EXPECT_EQ(3000, info.iMaxRPM);

    // Type 2 stores RPM and marks the speed user-defined; the stored type stays percent.
    ADLFanSpeedValue value = {sizeof(value), ADL_DL_FANCTRL_SPEED_TYPE_RPM, 1500, 0};
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_FanSpeed_Set(0, 0, &value));
    CATIADLEmulatorGPU* pGpu = emulator.GetGpu(0);
    EXPECT_EQ(1500u, pGpu->GetThermalControllerFanSpeedValueRPM(0));
    // The caller passed flags of 0; the emulator sets the user-defined mark itself.
    EXPECT_EQ(1u, pGpu->GetThermalControllerFanSpeedValueFlags(0));

    // The record is filled anew with a speed of 0, so the values checked next can only come from
    // the Get.
    value = {sizeof(value), ADL_DL_FANCTRL_SPEED_TYPE_RPM, 0, 0};
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_FanSpeed_Get(0, 0, &value));
    // RPM was asked for, but the stored type, percent from the file's default, decides what is
    // returned. The speed is therefore 35 and not the 1500 just set.
    EXPECT_EQ(ADL_DL_FANCTRL_SPEED_TYPE_PERCENT, value.iSpeedType);
    EXPECT_EQ(35, value.iFanSpeed);
    EXPECT_EQ(1, value.iFlags);

    value = {sizeof(value), ADL_DL_FANCTRL_SPEED_TYPE_PERCENT, 80, 0};
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_FanSpeed_Set(0, 0, &value));
    EXPECT_EQ(80u, pGpu->GetThermalControllerFanSpeedValuePercent(0));

    // Restores percent, RPM and flags together: 80 returns to 35, 1500 to 1200 and the
    // user-defined mark to 0.
    ASSERT_EQ(ADL_OK, emulator.ADL_Overdrive5_FanSpeedToDefault_Set(0, 0));
    EXPECT_EQ(35u, pGpu->GetThermalControllerFanSpeedValuePercent(0));
    EXPECT_EQ(1200u, pGpu->GetThermalControllerFanSpeedValueRPM(0));
    EXPECT_EQ(0u, pGpu->GetThermalControllerFanSpeedValueFlags(0));
}

// A dump section names its bus and its device address. Here the device at 0x20 on bus 1 is
// complete up to offset 0x1F, and the one at 0x21 on bus 0 has a line that is one value short.
TEST_F(AdlEmulatorTest, RegisterDumpsMakeDevicesThatMoveOneByte)
{
    CATIADLEmulatorGPU* pGpu = emulator.GetGpu(0);
    BYTE data[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Four bytes are asked for at the last offset of the second line, but one is delivered. The
    // 0xEE behind it must stay.
    ASSERT_EQ(1, pGpu->I2CRead(1, 0x20, 0x1F, data, 4));
    EXPECT_EQ(0x1F, data[0]);
    EXPECT_EQ(0xEE, data[1]);
    // The 0x20 line is missing: the device keeps offsets below it, the rest is 0.
    ASSERT_EQ(1, pGpu->I2CRead(1, 0x20, 0x35, data, 1));
    // The file has a line for 0x30 that would give 0x35 here, but it comes after the gap and is
    // not used.
    EXPECT_EQ(0x00, data[0]);
    // Fifteen values on the first line make no device.
    EXPECT_EQ(0, pGpu->I2CRead(0, 0x21, 0x00, data, 1));

    BYTE value = 0x5A;
    // The length is 2 while the buffer holds one byte. This relies on the rule that a transfer
    // moves a single byte; the check of register 0x03 below shows that the neighbour was not
    // written.
    ASSERT_EQ(1, pGpu->I2CWrite(1, 0x20, 0x02, &value, 2));
    ASSERT_EQ(1, pGpu->I2CRead(1, 0x20, 0x02, data, 1));
    EXPECT_EQ(0x5A, data[0]);
    // A failed read yields 0 and so fails the comparison, instead of comparing what the previous
    // read left in data.
    EXPECT_EQ(0x03, (BYTE)(pGpu->I2CRead(1, 0x20, 0x03, data, 1) ? data[0] : 0));
}

TEST_F(AdlEmulatorTest, UnknownAdaptersAndNullRecordsAreInvalid)
{
    ADLPMActivity activity = {};
    ADLODParameters params = {};
    ADLFanSpeedValue value = {};
    // Adapter 3 is known but has no GPU, 9 and -1 are outside the list; all of them get the same
    // answer as a null record.
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_CurrentActivity_Get(3, &activity));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_ODParameters_Get(0, nullptr));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_ODParameters_Get(9, &params));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_FanSpeed_Set(0, 0, nullptr));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive5_FanSpeed_Get(-1, 0, &value));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Adapter_AdapterInfo_Get(nullptr, 4 * sizeof(AdapterInfo)));
}

// Init is not called on purpose. The parameters are otherwise valid, so the first three answers
// come from the missing initialisation alone.
TEST(AdlEmulatorCalls, UninitialisedEmulatorAnswersNotInitialisedOrRefuses)
{
    CATIADLEmulator emulator;
    int nValue = 0;
    ADLTemperature temperature = {};
    ADLPMLogDataOutput log = {};
    EXPECT_EQ(ADL_ERR_NOT_INIT, emulator.ADL_Adapter_NumberOfAdapters_Get(&nValue));
    EXPECT_EQ(ADL_ERR_NOT_INIT, emulator.ADL_Overdrive5_Temperature_Get(0, 0, &temperature));
    EXPECT_EQ(ADL_ERR_NOT_INIT, emulator.ADL_Overdrive5_FanSpeedToDefault_Set(0, 0));
    // Refused calls answer -3 whatever the state.
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Overdrive_Caps(0, &nValue, &nValue, &nValue));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL2_New_QueryPMLogData_Get(nullptr, 0, &log));
    EXPECT_EQ(ADL_ERR_INVALID_PARAM, emulator.ADL_Display_WriteAndReadI2C(0, nullptr));
}

// Ties the shipped example to the reader: whoever changes its adapters, levels or register dump
// has to change the numbers here too.
TEST(AdlEmulatorExample, ExampleDescriptionFileDescribesOneGpuWithTwoOutputs)
{
    std::string strPath = WindowsPath(GPUHAL_SOURCE_DIR "/examples/ATIADLEmulator.ini");
    CATIADLEmulator emulator;
    ASSERT_EQ(1, emulator.Init(strPath.c_str()));
    int nCount = 0;
    EXPECT_EQ(ADL_OK, emulator.ADL_Adapter_NumberOfAdapters_Get(&nCount));
    EXPECT_EQ(2, nCount);
    ASSERT_TRUE(emulator.GetGpu(1) != nullptr);
    // The same object for both adapters shows that they are two outputs of one GPU.
    EXPECT_EQ(emulator.GetGpu(0), emulator.GetGpu(1));
    EXPECT_EQ(3u, emulator.GetGpu(0)->GetPerfLevelCount());
    EXPECT_EQ(95000u, emulator.GetGpu(0)->GetPerfLevelEngineClock(2));
    BYTE value = 0;
    // Bus 4 is read only if the bus count in the example is above 4, so this covers the count as
    // well as the dump.
    EXPECT_EQ(1, emulator.GetGpu(0)->I2CRead(4, 0x70, 0x01, &value, 1));
    EXPECT_EQ(0x12, value);
}

// A count taken straight from a file could ask for billions of buses. It is cut to 256, which
// leaves buses 0 to 255, and the dump on the last of them must still be found.
TEST(AdlEmulatorInit, BusCountFromTheFileIsBoundedToTheBusesATransferCanName)
{
    TempDescriptionFile file("[GPU0]\r\nBusNumber=1\r\nI2CBusNum=FFFFFFFF\r\n"
                             "[GPU0_I2C15_DEV50]\r\nOffset00=01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\r\n"
                             "[GPU0_I2C16_DEV50]\r\nOffset00=01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\r\n"
                             "[GPU0_I2C255_DEV50]\r\nOffset00=21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f 30\r\n");
    CATIADLEmulatorGPU gpu;
    // The GPU is used without an emulator around it; the second argument picks the section GPU0.
    ASSERT_EQ(1, gpu.Init(file.Path(), 0));
    EXPECT_EQ(256u, gpu.GetI2CBusNum());
    // The number and the constant are both checked, so a changed constant does not pass unnoticed.
    EXPECT_EQ((DWORD)CATIADLEmulatorGPU::MAX_I2C_BUSES, gpu.GetI2CBusNum());
    BYTE value = 0;
    EXPECT_EQ(1, gpu.I2CRead(15, 0x50, 0x00, &value, 1));
    EXPECT_EQ(0x01, value);
    // Bus numbers in section names are decimal, unlike the count and the device address: I2C16 is
    // bus 16.
    EXPECT_EQ(1, gpu.I2CRead(16, 0x50, 0x00, &value, 1));
    EXPECT_EQ(1, gpu.I2CRead(255, 0x50, 0x00, &value, 1));
    // This dump starts with 0x21 where the other two start with 0x01, so the value proves that the
    // bytes came from bus 255.
    EXPECT_EQ(0x21, value);
}

// "I2CBusNum" is hexadecimal: "30" counts 48 buses, so a dump on bus 32 is read and one
// on bus 48 is not.
TEST(AdlEmulatorInit, EveryBusBelowTheCountIsRead)
{
    // The lines end in a bare \n here, while the other descriptions in these tests use \r\n.
    TempDescriptionFile file("[GPU0]\nBusNumber=1\nI2CBusNum=30\n"
                             "[GPU0_I2C32_DEV50]\nOffset00=01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n"
                             "[GPU0_I2C48_DEV50]\nOffset00=01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n"
                             "[ADAPTER0]\nUDID=x\nBusNumber=1\n");
    CATIADLEmulator emulator;
    ASSERT_EQ(1, emulator.Init(file.Path()));
    CATIADLEmulatorGPU* pGpu = emulator.GetGpu(0);
    ASSERT_NE(nullptr, pGpu);
    // Read as decimal, the count would be 30, and the dump on bus 32 would be left out.
    EXPECT_EQ(0x30u, pGpu->GetI2CBusNum());
    BYTE value = 0;
    EXPECT_EQ(1, pGpu->I2CRead(32, 0x50, 0x02, &value, 1));
    EXPECT_EQ(0x03, value);
    // The dump for bus 48 is complete, so only the count can be the reason for the refusal: 48
    // buses end at number 47.
    EXPECT_EQ(0, pGpu->I2CRead(48, 0x50, 0x02, &value, 1));
}
