// CATIADLEmulator::Build: recording a description file from the driver (the fake ADL
// library) and reading it back.
#include "AdlTestSupport.h"

#include <cstring>

#include "ATIADLEmulator.h"

namespace
{
// Builds the record of a present adapter on bus nBus. pszUDID is copied with strcpy, so it has to
// fit into strUDID with its terminator.
AdapterInfo MakeAdapter(int nIndex, int nBus, const char* pszUDID)
{
    AdapterInfo info;
    // Fields not set below stay 0, device and function number among them, so two records with the
    // same nBus describe one location.
    memset(&info, 0, sizeof(info));
    info.iSize = sizeof(info);
    info.iAdapterIndex = nIndex;
    strcpy(info.strUDID, pszUDID);
    info.iBusNumber = nBus;
    info.iVendorID = 0x1002;
    strcpy(info.strAdapterName, "Radeon Test");
    info.iPresent = 1;
    strcpy(info.strPNPString, "PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1");
    info.iOSDisplayIndex = nIndex;
    return info;
}

// Current levels 30000/60000 kHz x 10, default levels 5000 lower.
int LevelsHandler(void*, DWORD, const UINT_PTR* args, DWORD)
{
    // The argument order is that of ADL_Overdrive5_ODPerformanceLevels_Get: adapter, default flag,
    // caller's buffer.
    const int nDefault = (int)args[1];
    ADLODPerformanceLevels* pLevels = reinterpret_cast<ADLODPerformanceLevels*>(args[2]);
    // The structure already holds one level of 12 bytes in its 20, so two levels need (2 - 1) * 12
    // + 20 = 32 bytes. A caller that sized its buffer for another count is refused before anything
    // is written to it.
    if (pLevels->iSize != (2 - 1) * 12 + 20)
        return ADL_ERR_INVALID_PARAM_SIZE;
    for (int l = 0; l < 2; l++)
    {
        // Level 1 gives 30000 * 2 = 60000 as the current clock and 55000 as the default; level 0
        // gives 30000 and 25000.
        pLevels->aLevels[l].iEngineClock = 30000 * (l + 1) - (nDefault ? 5000 : 0);
        pLevels->aLevels[l].iMemoryClock = 100000;
        pLevels->aLevels[l].iVddc = 900 + 100 * l;
    }
    return ADL_OK;
}

// Answers in the unit the caller put into iSpeedType, 40 for percent and 1800 otherwise, so a
// recording that holds both numbers must have asked twice.
int FanSpeedHandler(void*, DWORD, const UINT_PTR* args, DWORD)
{
    ADLFanSpeedValue* pValue = reinterpret_cast<ADLFanSpeedValue*>(args[2]);
    pValue->iFanSpeed = pValue->iSpeedType == ADL_DL_FANCTRL_SPEED_TYPE_PERCENT ? 40 : 1800;
    pValue->iFlags = 0;
    return ADL_OK;
}

// Runs each test with an interface already bound to the fake library and a description file that
// has old content. Tests script the driver's answers, call Build and read the file back by section
// and key.
class AdlEmulatorBuildTest : public AdlFakeTest
{
protected:
    void SetUp() override
    {
        AdlFakeTest::SetUp();
        // Build queries the driver through this interface. A fatal failure here keeps the test
        // body from running.
        ASSERT_EQ(1, adl.Init());
    }

    // Three adapters: two outputs at bus 1 and one at bus 2.
    void ScriptAdapters()
    {
        // The number after the entry point is the index of the pointer argument that receives the
        // answer.
        FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 3);
        AdapterInfo infos[3] = {MakeAdapter(0, 1, "A0"), MakeAdapter(1, 1, "A1"), MakeAdapter(2, 2, "A2")};
        FakeAdl::SetAnswer(ADL_EP_ADL_Adapter_AdapterInfo_Get, 0, 0, infos, sizeof(infos));
    }

    CATIADLInterface adl;
    // A recording never writes the section Stale, so whether its key can still be read tells a
    // replaced file from an untouched one.
    TempDescriptionFile file{"[Stale]\r\nKey=1\r\n"};
};
}  // namespace

// Two of the three adapters share bus 1, so three ADAPTER sections but only two GPU sections are
// expected.
TEST_F(AdlEmulatorBuildTest, RecordsAdaptersAndOneGpuPerLocation)
{
    ScriptAdapters();
    FakeAdl::SetStatus(ADL_EP_ADL_Adapter_Accessibility_Get, ADL_ERR);
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_Active_Get, 1, 0);
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_ID_Get, 1, 0x1234);
    ADLODParameters params;
    memset(&params, 0, sizeof(params));
    // Has to match the two levels that LevelsHandler accepts, or the level query fails on its size
    // check.
    params.iNumberOfPerformanceLevels = 2;
    params.iActivityReportingSupported = 1;
    params.sEngineClock = {10000, 120000, 500};
    params.sVddc = {800, 1200, 6};
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_ODParameters_Get, 1, params);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_ODPerformanceLevels_Get, LevelsHandler, nullptr);
    // The statuses are used up across GPUs: GPU0 gets controller 0 and is refused at index 1, and
    // GPU1 is refused at its first query. Hence only GPU0 has a controller below.
    FakeAdl::SetStatuses(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum, {ADL_OK, ADL_ERR});
    ADLThermalControllerInfo controller = {sizeof(controller), 1, 0, 1};
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum, 2, controller);
    ADLFanSpeedInfo fanInfo = {sizeof(fanInfo), 3, 20, 100, 500, 3000};
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_FanSpeedInfo_Get, 2, fanInfo);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive5_FanSpeed_Get, FanSpeedHandler, nullptr);
    // The offset places the value in iTemperature alone and leaves the size field the caller
    // filled in.
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Overdrive5_Temperature_Get, 2, 55000, offsetof(ADLTemperature, iTemperature));

    ASSERT_EQ(1, CATIADLEmulator::Build(&adl, file.Path()));

    EXPECT_EQ("", file.Read("Stale", "Key"));
    EXPECT_EQ("A1", file.Read("ADAPTER1", "UDID"));
    EXPECT_EQ("00001002", file.Read("ADAPTER0", "VendorID"));
    EXPECT_EQ("1", file.Read("ADAPTER0", "Accessibility"));  // failed query
    EXPECT_EQ("0", file.Read("ADAPTER0", "Active"));
    EXPECT_EQ("00001234", file.Read("ADAPTER2", "ID"));
    // Buses 1, 1, 2 become GPU0 on bus 1 and GPU1 on bus 2; the second adapter on bus 1 adds no
    // section.
    EXPECT_EQ("1", file.Read("GPU0", "BusNumber"));
    EXPECT_EQ("2", file.Read("GPU1", "BusNumber"));
    EXPECT_EQ("", file.Read("GPU2", "BusNumber"));
    EXPECT_EQ("120000", file.Read("GPU0", "EngineClockMax"));
    EXPECT_EQ("", file.Read("GPU0", "EngineClockStep"));
    EXPECT_EQ("60000", file.Read("GPU0", "PerfLevel1EngineClock"));
    EXPECT_EQ("55000", file.Read("GPU0", "PerfLevel1EngineClockDef"));
    EXPECT_EQ("1000", file.Read("GPU0", "PerfLevel1Vddc"));
    EXPECT_EQ("1", file.Read("GPU0", "ThermalController0Domain"));
    EXPECT_EQ("3000", file.Read("GPU0", "ThermalController0FanSpeedMaxRPM"));
    EXPECT_EQ("40", file.Read("GPU0", "ThermalController0FanSpeedValuePercent"));
    EXPECT_EQ("1", file.Read("GPU0", "ThermalController0FanSpeedValueTypeDef"));
    EXPECT_EQ("1800", file.Read("GPU0", "ThermalController0FanSpeedValueRPM"));
    EXPECT_EQ("55000", file.Read("GPU0", "ThermalController0Temperature"));
    EXPECT_EQ("", file.Read("GPU0", "ThermalController1Domain"));
    EXPECT_EQ("", file.Read("GPU1", "ThermalController0Domain"));

    // The recording reads back as the same GPUs.
    CATIADLEmulator emulator;
    ASSERT_EQ(1, emulator.Init(file.Path()));
    CATIADLEmulatorGPU* pGpu = emulator.GetGpu(1);
    ASSERT_TRUE(pGpu != nullptr);
    // GetGpu goes by adapter index: adapters 0 and 1 are outputs of the same GPU and yield the
    // same object.
    EXPECT_EQ(emulator.GetGpu(0), pGpu);
    EXPECT_EQ(2u, pGpu->GetPerfLevelCount());
    EXPECT_EQ(25000u, pGpu->GetPerfLevelEngineClockDef(0));
    EXPECT_EQ(40u, pGpu->GetThermalControllerFanSpeedValuePercent(0));
    EXPECT_EQ(1u, pGpu->GetThermalControllerFanSpeedValueType(0));
    // No bounds recorded: the temperature does not walk.
    EXPECT_EQ(55000u, pGpu->GetThermalControllerTemperature(0));
    // Read a second time because a walking temperature shows only as a difference between two
    // reads.
    EXPECT_EQ(55000u, pGpu->GetThermalControllerTemperature(0));
}

TEST_F(AdlEmulatorBuildTest, FailsWithoutAdaptersOrAdapterRecords)
{
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 0);
    EXPECT_EQ(0, CATIADLEmulator::Build(&adl, file.Path()));
    EXPECT_EQ("1", file.Read("Stale", "Key"));  // a failed recording leaves the file as it was

    // Drops the scripted answers and the call counts, so the next case starts from a fresh driver.
    FakeAdl::Reset();
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 2);
    FakeAdl::SetStatus(ADL_EP_ADL_Adapter_AdapterInfo_Get, ADL_ERR);
    EXPECT_EQ(0, CATIADLEmulator::Build(&adl, file.Path()));
    EXPECT_EQ("1", file.Read("Stale", "Key"));

    // An adapter count from the driver that cannot be true is not believed.
    FakeAdl::Reset();
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, 0x10000000);
    EXPECT_EQ(0, CATIADLEmulator::Build(&adl, file.Path()));
    // The count is refused before the records are asked for, so no buffer is ever sized from it.
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_AdapterInfo_Get));
    EXPECT_EQ(0, CATIADLEmulator::Build(nullptr, file.Path()));
}

TEST_F(AdlEmulatorBuildTest, ThermalEnumerationEndsAtTheControllersAFileHolds)
{
    // A driver that answers every controller index and fails the parameters query: the
    // GPU sections hold their location and controllers only.
    ScriptAdapters();
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_FanSpeedInfo_Get, ADL_ERR);
    ASSERT_EQ(1, CATIADLEmulator::Build(&adl, file.Path()));
    // Two GPUs are each asked for exactly the number of controllers a file can hold. Indexes 0 to
    // 7 are recorded and index 8 is not.
    EXPECT_EQ(2u * CATIADLEmulatorGPU::MAX_THERMAL_CONTROLLERS,
              FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum));
    EXPECT_EQ("0", file.Read("GPU1", "ThermalController7Domain"));
    EXPECT_EQ("", file.Read("GPU1", "ThermalController8Domain"));
    // Without fan information the current fan speed is not queried either.
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_FanSpeed_Get));

    FakeAdl::Reset();
    ScriptAdapters();
    // Build still succeeds when the parameters query fails: the GPU keeps its location, while
    // clocks, voltages and controllers are skipped.
    FakeAdl::SetStatus(ADL_EP_ADL_Overdrive5_ODParameters_Get, ADL_ERR);
    ASSERT_EQ(1, CATIADLEmulator::Build(&adl, file.Path()));
    EXPECT_EQ("1", file.Read("GPU0", "BusNumber"));
    EXPECT_EQ("", file.Read("GPU0", "VddcMax"));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive5_ThermalDevices_Enum));
}
