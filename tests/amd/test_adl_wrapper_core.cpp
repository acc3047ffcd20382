// CATIADLWrapper core: start-up, adapters and GPUs, selection, caches, sensor log,
// accessibility, registry strings, tuning control override and multi-GPU locks.
#include <gtest/gtest.h>

#include <string>

#include "amd/AdlWrapperTestSupport.h"
#include "RegValue.h"
#include "core/CpuPlatform.h"

namespace
{
// Tick count that the accessibility tests move forward by hand, so their period checks use exact
// numbers and never wait for real time.
DWORD g_dwFakeTick = 0;
DWORD WINAPI FakeTick()
{
    return g_dwFakeTick;
}

// A registry key of our own under HKLM for the driver string tests.
const char* const kTestKey = "SOFTWARE\\gpuhal-tests\\amd-wrapper-core";

// The length passed counts the terminator, so an empty string is still written as one byte and the
// value exists. ASSERT_TRUE leaves only this helper when the write fails, not the calling test.
// Writing under HKLM normally needs an elevated process.
void SetRegString(const char* lpKey, const char* lpName, const char* lpValue)
{
    CRegValue reg;
    reg.SetRegistryKey(HKEY_LOCAL_MACHINE, lpKey);
    ASSERT_TRUE(reg.SetValueEx(lpName, lpValue, (DWORD)strlen(lpValue) + 1, REG_SZ));
}

// The result of DeleteValue is ignored on purpose of use: the registry fixture's TearDown calls
// this for names that a given test may not have written. The key itself stays behind.
void DeleteReg(const char* lpKey, const char* lpName)
{
    CRegValue reg;
    reg.SetRegistryKey(HKEY_LOCAL_MACHINE, lpKey);
    reg.DeleteValue(lpName);
}

// No data buffer is passed, so only the success of the query counts, and the size left in cb is
// dropped.
bool RegValueExists(const char* lpKey, const char* lpName)
{
    CRegValue reg;
    reg.SetRegistryKey(HKEY_LOCAL_MACHINE, lpKey);
    DWORD cb = 0;
    return reg.QueryValueEx(lpName, NULL, &cb, NULL) != FALSE;
}
}  // namespace

// ---- start-up and GPU grouping ----

TEST_F(AdlWrapperTest, ConstructorDefaults)
{
    // These are the values before Init has run. Later tests build on them: Init may clear the
    // supported flag for newer adapters, and Uninit has to bring it back to 1.
    EXPECT_EQ(0, m_pWrapper->IsInitialized());
    EXPECT_EQ(1, m_pWrapper->IsUnofficialOverclockingSupported());
    EXPECT_EQ(0, m_pWrapper->IsUnofficialOverclockingEnabled());
    EXPECT_EQ(1u, m_pWrapper->GetODNToOD5FanControlFallback());
    EXPECT_EQ(1u, m_pWrapper->GetODNClockControl());
    EXPECT_EQ(0u, m_pWrapper->GetGpuCount());
    EXPECT_EQ(1, m_pWrapper->IsAccessible());
    // Nothing is loaded by construction.
    EXPECT_FALSE(AdlModuleLoaded());
}

TEST_F(AdlWrapperTest, AdaptersAtOneLocationFormOneGpuAndOtherVendorsAreSkipped)
{
    // Adapters 5 and 6 share bus 3 and so make one GPU. Adapter 7 has NVIDIA's vendor ID and is
    // skipped. The decimal 1002 of adapter 8 and the 0x00011002 of adapter 9, whose low 16 bits
    // are 0x1002, both count as AMD.
    SetAdapters({MakeAdlAdapter(5, 3), MakeAdlAdapter(6, 3), MakeAdlAdapter(7, 4, 0, 0, 0x10DE),
                 MakeAdlAdapter(8, 1, 0, 0, 1002), MakeAdlAdapter(9, 2, 0, 0, 0x00011002)});
    ASSERT_EQ(1, InitWrapper());
    // The adapter count keeps the skipped NVIDIA entry; only the GPU count leaves it out.
    EXPECT_EQ(5u, m_pWrapper->GetAdapterCount());
    ASSERT_EQ(3u, m_pWrapper->GetGpuCount());

    // Sorted by location: buses 1, 2, 3.
    BYTE bBus = 0, bDevice = 9, bFunction = 9;
    // The device and function variables start at 9, so a first call that wrote nothing to them
    // would fail the checks for 0.
    for (DWORD dwGpu = 0; dwGpu < 3; dwGpu++)
    {
        m_pWrapper->GetGpuLocation(dwGpu, &bBus, &bDevice, &bFunction);
        EXPECT_EQ(dwGpu + 1, bBus);
        EXPECT_EQ(0, bDevice);
        EXPECT_EQ(0, bFunction);
    }
    m_pWrapper->GetGpuLocation(0, NULL, NULL, NULL);  // null outputs are allowed

    // The GPU at bus 3 uses the first of its two adapters.
    ASSERT_EQ(1, m_pWrapper->SelectGpu(2));
    // Two kinds of index are in play. FindAdapter gives the position in the adapter array, here 0,
    // while GetGpuHandle gives the driver's own adapter index, here 5.
    EXPECT_EQ(0u, m_pWrapper->FindAdapter(2));
    EXPECT_EQ(5u, m_pWrapper->GetGpuHandle());
    EXPECT_STREQ("AMD Radeon Test 3", m_pWrapper->GetAdapterName());
    EXPECT_STREQ("\\\\.\\DISPLAY6", m_pWrapper->GetDisplayName());
    // GPU 0 is the fourth array entry after sorting, so selecting it has to map back to driver
    // adapter 8 rather than to the first entry.
    ASSERT_EQ(1, m_pWrapper->SelectGpu(0));
    EXPECT_EQ(8u, m_pWrapper->GetGpuHandle());
}

TEST_F(AdlWrapperTest, GpusFoundOutOfOrderAreSorted)
{
    // The arguments after the bus are device and function. Adapters 2 and 3 share bus 2 at 1/0 and
    // 0/1, and the device is compared before the function, so adapter 3 comes first although its
    // function number is higher.
    SetAdapters({MakeAdlAdapter(0, 3), MakeAdlAdapter(1, 1), MakeAdlAdapter(2, 2, 1, 0), MakeAdlAdapter(3, 2, 0, 1)});
    ASSERT_EQ(1, InitWrapper());
    ASSERT_EQ(4u, m_pWrapper->GetGpuCount());
    const BYTE expected[4][3] = {{1, 0, 0}, {2, 0, 1}, {2, 1, 0}, {3, 0, 0}};
    for (DWORD dwGpu = 0; dwGpu < 4; dwGpu++)
    {
        BYTE bBus = 0, bDevice = 0, bFunction = 0;
        m_pWrapper->GetGpuLocation(dwGpu, &bBus, &bDevice, &bFunction);
        EXPECT_EQ(expected[dwGpu][0], bBus) << dwGpu;
        EXPECT_EQ(expected[dwGpu][1], bDevice) << dwGpu;
        EXPECT_EQ(expected[dwGpu][2], bFunction) << dwGpu;
    }
    ASSERT_EQ(1, m_pWrapper->SelectGpu(0));
    EXPECT_EQ(1u, m_pWrapper->GetGpuHandle());
}

TEST_F(AdlWrapperTest, InitCreatesBothContextsAndUninitDestroysThem)
{
    SetupGpus(1, 5);
    ASSERT_EQ(1, InitWrapper());
    // One Init makes one context for each of the two ADL interfaces. Both counts matter, since
    // every context created needs its own destroy call in Uninit.
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Main_Control_Create));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Main_Control_Create));
    FAKEADL_CALL create = FakeAdl::GetLastCall(ADL_EP_ADL_Main_Control_Create);
    // ADL allocates the buffers it returns through this callback, so it has to be the wrapper's
    // own allocator.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(&CATIADLWrapper::ADL_Main_Memory_Alloc), create.args[0]);
    EXPECT_EQ(1u, create.args[1]);
    FAKEADL_CALL info = FakeAdl::GetLastCall(ADL_EP_ADL_Adapter_AdapterInfo_Get);
    // The second argument is the buffer size in bytes. For one adapter it is 9 int fields and 6
    // strings of 256 characters: 36 + 1536 = 1572. A changed structure layout or packing shows up
    // here.
    EXPECT_EQ(1572u, info.args[1]);

    // Uninit destroys both contexts, empties the GPU and adapter tables and unloads the library,
    // so that a later Init can start again from nothing.
    m_pWrapper->Uninit();
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Main_Control_Destroy));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Main_Control_Destroy));
    EXPECT_EQ(0, m_pWrapper->IsInitialized());
    EXPECT_EQ(0u, m_pWrapper->GetGpuCount());
    EXPECT_EQ(0u, m_pWrapper->GetAdapterCount());
    EXPECT_FALSE(AdlModuleLoaded());
    // A second Uninit destroys nothing twice.
    m_pWrapper->Uninit();
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Main_Control_Destroy));
}

TEST_F(AdlWrapperTest, AFailingADL2ContextIsTolerated)
{
    SetupGpus(1, 5);
    // The ADL2 context is optional. Init still succeeds without it, and Uninit must then leave out
    // the ADL2 destroy call, as there is no context to hand over, but still destroy the ADL one.
    FakeAdl::SetStatus(ADL_EP_ADL2_Main_Control_Create, ADL_ERR);
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(1u, m_pWrapper->GetGpuCount());
    m_pWrapper->Uninit();
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Main_Control_Destroy));
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Main_Control_Destroy));
}

TEST_F(AdlWrapperTest, InitFailuresLeaveTheWrapperEmpty)
{
    // Each row makes one step of Init fail, either through an error status from an entry point or
    // through an adapter count that Init has to reject.
    struct CASE
    {
        const char* lpName;
        DWORD dwEntryPoint;  // fails, or ADL_EP_COUNT for none
        int nAdapterCount;
    };
    const CASE cases[] = {
        {"context", ADL_EP_ADL_Main_Control_Create, 1},
        {"adapter count", ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 1},
        {"adapter array", ADL_EP_ADL_Adapter_AdapterInfo_Get, 1},
        {"256 adapters", ADL_EP_COUNT, 256},
        {"negative count", ADL_EP_COUNT, -1},
    };
    for (const CASE& c : cases)
    {
        // Reset drops the error status of the previous row. Without it the failures would pile up,
        // and a later row could pass because of an earlier one.
        FakeAdl::Reset();
        SetupGpus(1, 8);
        // This replaces the count that SetupGpus arranged. In the first three rows it is still 1,
        // so only the chosen entry point is at fault there.
        FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_NumberOfAdapters_Get, 0, c.nAdapterCount, 0);
        if (c.dwEntryPoint != ADL_EP_COUNT)
            FakeAdl::SetStatus(c.dwEntryPoint, ADL_ERR);
        // A new wrapper for each row keeps the zero counts below from depending on what the
        // previous Init did.
        m_pWrapper.reset(new CAdlTestWrapper);
        EXPECT_EQ(0, m_pWrapper->Init()) << c.lpName;
        EXPECT_EQ(0u, m_pWrapper->GetGpuCount()) << c.lpName;
        EXPECT_EQ(0u, m_pWrapper->GetAdapterCount()) << c.lpName;
        EXPECT_EQ(1, m_pWrapper->IsUnofficialOverclockingSupported()) << c.lpName;
        // No Overdrive query means that Init gave up before asking about single adapters, and the
        // library must be unloaded again on each of these paths.
        EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Overdrive_Caps)) << c.lpName;
        EXPECT_FALSE(AdlModuleLoaded()) << c.lpName;
    }
}

TEST_F(AdlWrapperTest, NoLibraryMeansNoGpus)
{
    UseFolder("adl_missing");
    EXPECT_EQ(0, m_pWrapper->Init());
    EXPECT_EQ(0u, m_pWrapper->GetGpuCount());
}

TEST_F(AdlWrapperTest, InitPointsTheSelectionAtTheSelectedGpusAdapter)
{
    // Sorting puts the adapter at bus 1 (the second one) under GPU 0.
    SetAdapters({MakeAdlAdapter(0, 3), MakeAdlAdapter(1, 1)});
    // Init is called directly with no SelectGpu before the checks, so Init itself must have set
    // the handle. Left at the first array entry, the handle would be 0 instead of 1.
    ASSERT_EQ(1, m_pWrapper->Init());
    EXPECT_EQ(0u, m_pWrapper->GetSelectedGpu());
    EXPECT_EQ(1u, m_pWrapper->GetGpuHandle());
    EXPECT_STREQ("AMD Radeon Test 1", m_pWrapper->GetAdapterName());

    // A selection beyond the new GPU table finds no location, not the one an earlier
    // table left behind (bus 3, now an NVIDIA adapter).
    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    // The selection is still 1, which was the GPU at bus 3. The new list has a single AMD GPU at
    // bus 5, and bus 3 now belongs to array entry 1, the NVIDIA adapter.
    SetAdapters({MakeAdlAdapter(20, 5), MakeAdlAdapter(21, 3, 0, 0, 0x10DE)});
    ASSERT_EQ(1, m_pWrapper->Init());
    ASSERT_EQ(1u, m_pWrapper->GetGpuCount());
    // With no location for GPU 1, FindAdapter falls back to array index 0, hence handle 20.
    // Matching the old bus 3 would have given index 1 and handle 21.
    EXPECT_EQ(0u, m_pWrapper->FindAdapter(1));
    EXPECT_EQ(20u, m_pWrapper->GetGpuHandle());
}

TEST_F(AdlWrapperTest, SelectGpuBeyondTheCountKeepsTheSelection)
{
    SetupGpus(2, 5);
    ASSERT_EQ(1, InitWrapper());
    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    // With two GPUs, index 2 is the first one out of range. The call returns 0 and must change
    // neither the selected index nor the handle, which would otherwise stop matching each other.
    EXPECT_EQ(0, m_pWrapper->SelectGpu(2));
    EXPECT_EQ(1u, m_pWrapper->GetSelectedGpu());
    EXPECT_EQ(11u, m_pWrapper->GetGpuHandle());
}

// ---- Overdrive generation and caches ----

TEST_F(AdlWrapperTest, OverdriveVersionPerAdapterAndOverride)
{
    SetAdapters({MakeAdlAdapter(10, 1), MakeAdlAdapter(11, 2), MakeAdlAdapter(12, 3)});
    SetOverdriveVersion(10, 8);
    SetOverdriveVersion(11, 7);  // adapter 12 fails the query: version 0
    ASSERT_EQ(1, InitWrapper());
    // A failed version query does not fail Init. It leaves version 0 for that adapter alone, and
    // the other two keep their own versions.
    const int expected[3] = {8, 7, 0};
    for (DWORD dwGpu = 0; dwGpu < 3; dwGpu++)
    {
        ASSERT_EQ(1, m_pWrapper->SelectGpu(dwGpu));
        EXPECT_EQ(expected[dwGpu], m_pWrapper->GetOverdriveVersion()) << dwGpu;
    }
    // A non-zero override replaces the version of the selected adapter. Setting it to 0 lifts the
    // override, so the 0 read afterwards is the queried version of adapter 12, the last one
    // selected.
    m_pWrapper->SetOverdriveVersionOverride(6);
    EXPECT_EQ(6, m_pWrapper->GetOverdriveVersion());
    m_pWrapper->SetOverdriveVersionOverride(0);
    EXPECT_EQ(0, m_pWrapper->GetOverdriveVersion());
}

TEST_F(AdlWrapperTest, Overdrive8CachesAndClearsUnofficialOverclocking)
{
    SetupGpus(1, 8);
    // The option is switched on before Init so that the checks below can show Init clearing it
    // again for an Overdrive 8 adapter.
    m_pWrapper->EnableUnofficialOverclocking(1);
    std::vector<ADLOD8SingleInitSetting> settings;
    for (int i = 0; i < 70; i++)  // more than the cache holds
        settings.push_back({i, -i, 100 + i, 50});
    SetOD8InitSettingsX2(0x10000, settings);
    SetPMLogSensor(ATIADL_PMLOG_TEMPERATURE_EDGE, 55);
    ASSERT_EQ(1, InitWrapper());

    FAKEADL_CALL call = FakeAdl::GetLastCall(ADL_EP_ADL2_Overdrive8_Init_SettingX2_Get);
    // Argument 0 of an ADL2 call is the context, so the adapter index is argument 1. In the older
    // ADL calls it is argument 0.
    EXPECT_EQ(10u, call.args[1]);
    EXPECT_EQ(1, m_pWrapper->m_bOD8InitSettingValid[0]);
    EXPECT_EQ(0x10000u, m_pWrapper->m_dwOD8X2Caps[0]);
    // The driver's list has 70 settings and the cache keeps 64, so entries 64 to 69 are dropped.
    // The last one kept is entry 63, with feature 63 and maximum 100 + 63 = 163. The stored count
    // must be the cut one, as it bounds later reads.
    EXPECT_EQ(64u, m_pWrapper->m_dwOD8X2Count[0]);
    EXPECT_EQ(63, m_pWrapper->m_od8X2Settings[0][63].featureID);
    EXPECT_EQ(163, m_pWrapper->m_od8X2Settings[0][63].maxValue);
    EXPECT_EQ(1, m_pWrapper->m_bPMLogValid[0]);
    EXPECT_EQ(0, m_pWrapper->IsUnofficialOverclockingSupported());
    EXPECT_EQ(0, m_pWrapper->IsUnofficialOverclockingEnabled());
    // Overdrive N calls are not made for an Overdrive 8 adapter.
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_Capabilities_Get));

    DWORD dwValue = 0;
    EXPECT_EQ(1, m_pWrapper->GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_EDGE, &dwValue));
    EXPECT_EQ(55u, dwValue);
    // The hotspot sensor was never set up in the fake, so it is reported as unsupported. The index
    // 100000 lies far beyond the sensor table and has to be refused before it is used as an index.
    EXPECT_EQ(0, m_pWrapper->GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_HOTSPOT, &dwValue));
    EXPECT_EQ(0, m_pWrapper->GetPMLogSensorData(100000, &dwValue));

    // Uninit restores the supported flag.
    m_pWrapper->Uninit();
    EXPECT_EQ(1, m_pWrapper->IsUnofficialOverclockingSupported());
}

TEST_F(AdlWrapperTest, OverdriveNCachesAndX2ClockControl)
{
    SetupGpus(1, 7);
    std::vector<ADLODNExtSingleInitSetting> init;
    // As with Overdrive 8, more settings are offered than the cache holds: 40 against 32. The last
    // field is the default value, so the last entry kept, 31, must read 31 * 2 = 62.
    for (int i = 0; i < 40; i++)
        init.push_back({i, 0, 100, 1, i * 2});
    SetODNSettingsExt(0x3F, init, std::vector<int>(40, 7));
    m_pWrapper->EnableUnofficialOverclocking(1);
    ASSERT_EQ(1, InitWrapper());

    EXPECT_EQ(1, m_pWrapper->m_bODNCapsValid[0]);
    EXPECT_EQ(1, m_pWrapper->m_bODNCapsX2Valid[0]);
    // The full fake binds all four X2 clock calls.
    EXPECT_EQ(1, m_pWrapper->m_bODNClockControlX2[0]);
    EXPECT_EQ(0x3Fu, m_pWrapper->m_dwODNExtCaps[0]);
    EXPECT_EQ(32u, m_pWrapper->m_dwODNExtCount[0]);
    EXPECT_EQ(62, m_pWrapper->m_odnExtSettings[0][31].defaultValue);
    // An adapter whose X2 capabilities are valid takes away unofficial overclocking, including the
    // request made before Init.
    EXPECT_EQ(0, m_pWrapper->IsUnofficialOverclockingSupported());
    EXPECT_EQ(0, m_pWrapper->IsUnofficialOverclockingEnabled());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Init_Setting_Get));

    // With the X2 unofficial overclocking option the escapes stay available.
    m_pWrapper->SetODNX2UnofficialOverclocking(1);
    // The request has to be repeated here, because the first Init cleared it. With the X2 option
    // set, the second Init leaves both flags at 1.
    m_pWrapper->EnableUnofficialOverclocking(1);
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(1, m_pWrapper->IsUnofficialOverclockingSupported());
    EXPECT_EQ(1, m_pWrapper->IsUnofficialOverclockingEnabled());
}

TEST_F(AdlWrapperTest, OlderGenerationsCacheNothing)
{
    SetupGpus(1, 6);
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Init_Setting_Get));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_OverdriveN_Capabilities_Get));
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
    // No sensor log was taken for this generation, so the lookup returns 0 and a null output
    // pointer does no harm.
    EXPECT_EQ(0, m_pWrapper->GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_EDGE, NULL));
    EXPECT_EQ(1, m_pWrapper->IsUnofficialOverclockingSupported());
}

TEST_F(AdlWrapperTest, ResetODNToOD5FanControlFallback)
{
    SetAdapters({MakeAdlAdapter(10, 1), MakeAdlAdapter(11, 2)});
    SetOverdriveVersion(10, 8);
    SetOverdriveVersion(11, 7);
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(0, m_pWrapper->ResetODNToOD5FanControlFallback());  // version 8
    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    // The return value tells whether something changed. The fallback starts at 1, so the first
    // call on a version 7 adapter clears it and returns 1, and the second finds it already 0 and
    // returns 0.
    EXPECT_EQ(1, m_pWrapper->ResetODNToOD5FanControlFallback());
    EXPECT_EQ(0u, m_pWrapper->GetODNToOD5FanControlFallback());
    EXPECT_EQ(0, m_pWrapper->ResetODNToOD5FanControlFallback());
}

// ---- sensor log ----

TEST_F(AdlWrapperTest, SensorLogIsQueriedOncePerTimestamp)
{
    SetupGpus(2, 8);
    ASSERT_EQ(1, InitWrapper());
    // Init itself samples the log once for each adapter, two in all. The checks below count from
    // this number, so that only the queries made by RetreivePMLogData are tested.
    DWORD dwInitQueries = FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get);
    EXPECT_EQ(2u, dwInitQueries);

    // Before the first stamp both stamps are 0: Init's sample is used.
    m_pWrapper->RetreivePMLogData();
    EXPECT_EQ(dwInitQueries, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));

    // The wrapper's stamp is now 100 while adapter 10 still has 0, so the first call queries and
    // stores the new stamp. The second call finds them equal and reuses the sample.
    m_pWrapper->SetTimestamp(100);
    m_pWrapper->RetreivePMLogData();
    m_pWrapper->RetreivePMLogData();
    EXPECT_EQ(dwInitQueries + 1, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
    EXPECT_EQ(10u, FakeAdl::GetLastCall(ADL_EP_ADL2_New_QueryPMLogData_Get).args[1]);

    // Each adapter keeps its own stamp.
    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    m_pWrapper->RetreivePMLogData();
    EXPECT_EQ(dwInitQueries + 2, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
    EXPECT_EQ(11u, FakeAdl::GetLastCall(ADL_EP_ADL2_New_QueryPMLogData_Get).args[1]);

    // A new stamp makes the sample of GPU 1 stale again. That is the third query after Init: one
    // for adapter 10 and two for adapter 11.
    m_pWrapper->SetTimestamp(101);
    m_pWrapper->RetreivePMLogData();
    EXPECT_EQ(dwInitQueries + 3, FakeAdl::GetCallCount(ADL_EP_ADL2_New_QueryPMLogData_Get));
}

TEST_F(AdlWrapperTest, AFirstFailedSensorLogQueryNeverReportsSensors)
{
    SetupGpus(1, 8);
    SetPMLogSensor(ATIADL_PMLOG_TEMPERATURE_EDGE, 60);
    // The statuses are used up in order: the query in Init gets the error, and a later one would
    // succeed. If that later success could make the log valid, the edge sensor would be found and
    // the test would fail.
    FakeAdl::SetStatuses(ADL_EP_ADL2_New_QueryPMLogData_Get, {ADL_ERR, ADL_OK});
    ASSERT_EQ(1, InitWrapper());
    m_pWrapper->SetTimestamp(5);
    m_pWrapper->RetreivePMLogData();
    EXPECT_EQ(0, m_pWrapper->GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_EDGE, NULL));
}

TEST_F(AdlWrapperTest, RegulatorTemperatureSensorsInOrder)
{
    SetupGpus(1, 8);
    // The sensors are set up out of order, and the last one is given a support flag of 0. The
    // result has to follow the sensor numbers and leave the unsupported one out, so 3 of the 4 are
    // counted.
    SetPMLogSensor(ATIADL_PMLOG_TEMPERATURE_VRMVDD1, 40);
    SetPMLogSensor(ATIADL_PMLOG_TEMPERATURE_VRVDDC, 41);
    SetPMLogSensor(ATIADL_PMLOG_TEMPERATURE_VRSOC, 42);
    SetPMLogSensor(ATIADL_PMLOG_TEMPERATURE_VRMVDD, 43, 0);
    ASSERT_EQ(1, InitWrapper());
    DWORD sensors[5] = {};
    ASSERT_EQ(3u, m_pWrapper->EnumPMLogVRMTemperatureSensors(sensors));
    // The array receives sensor numbers, not the temperatures 40 to 42. The caller passes each
    // number on to GetPMLogSensorData to get a reading.
    EXPECT_EQ(10u, sensors[0]);
    EXPECT_EQ(24u, sensors[1]);
    EXPECT_EQ(26u, sensors[2]);
}

// ---- identity ----

TEST_F(AdlWrapperTest, PciIdentifiersFromThePnpString)
{
    SetAdapters({MakeAdlAdapter(0, 1), MakeAdlAdapter(1, 2, 0, 0, 0x1002, "PCI\\VEN_1002&DEV_73BF"),
                 MakeAdlAdapter(2, 3, 0, 0, 0x1002, "PCI\\VEN_1002&DEV_731F&SUBSYS_E4111DA2&REV_C4")});
    ASSERT_EQ(1, InitWrapper());
    DWORD dwId = 0, dwSubsystem = 0, dwRevision = 0;
    ASSERT_EQ(1, m_pWrapper->GetPCIIdentifiers(&dwId, &dwSubsystem, &dwRevision));
    // The device ID goes in the high word and the vendor ID in the low word: 73BF and 1002 give
    // 0x73BF1002.
    EXPECT_EQ(0x73BF1002u, dwId);
    EXPECT_EQ(0x0E3A1002u, dwSubsystem);
    EXPECT_EQ(0xC1u, dwRevision);

    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    // The string of GPU 1 ends after the device ID, with no subsystem or revision. The call then
    // fails as a whole, and the 7 shows that the output was left alone even though the device ID
    // could have been read.
    dwId = 7;
    EXPECT_EQ(0, m_pWrapper->GetPCIIdentifiers(&dwId, &dwSubsystem, &dwRevision));
    EXPECT_EQ(7u, dwId);

    // Similar: same vendor and device word.
    ASSERT_EQ(1, m_pWrapper->SelectGpu(0));
    // GPU 2 has the same vendor but device 731F instead of 73BF, so it does not match. A GPU is
    // similar to itself, and index 3, one past the last GPU, matches nothing.
    EXPECT_EQ(0, m_pWrapper->IsSimilarGpu(2));
    EXPECT_EQ(1, m_pWrapper->IsSimilarGpu(0));
    EXPECT_EQ(0, m_pWrapper->IsSimilarGpu(3));
    // Comparing with another GPU must leave the caller's selection as it was.
    EXPECT_EQ(0u, m_pWrapper->GetSelectedGpu());
    // Under the similar mode the selected GPU counts as joined to itself. The Crossfire mode and
    // the unknown mode 7 join nothing at all, not even the selected GPU.
    EXPECT_EQ(1, m_pWrapper->IsJoinedGpu(0, ATIADL_MULTIGPU_SIMILAR));
    EXPECT_EQ(0, m_pWrapper->IsJoinedGpu(0, ATIADL_MULTIGPU_CROSSFIRE));
    EXPECT_EQ(0, m_pWrapper->IsJoinedGpu(0, 7));
}

TEST_F(AdlWrapperTest, AnUnterminatedPnpStringIsReadWithinItsField)
{
    AdapterInfo info = MakeAdlAdapter(0, 1);
    // This fills the field to its last byte, so there is no terminator. An ordinary string search
    // would run on into the next member of the structure; a bounded one finds no identifiers and
    // returns 0.
    memset(info.strPNPString, 'A', sizeof(info.strPNPString));
    SetAdapters({info});
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(0, m_pWrapper->GetPCIIdentifiers(NULL, NULL, NULL));
}

TEST_F(AdlWrapperTest, MasterAdapter)
{
    // The last adapter is a GPU (its vendor field's low 16 bits read 0x1002) but not a
    // master candidate: the master search compares the whole field.
    std::vector<AdapterInfo> adapters = {MakeAdlAdapter(0, 1), MakeAdlAdapter(1, 2), MakeAdlAdapter(2, 3),
                                         MakeAdlAdapter(3, 4, 0, 0, 0x10DE), MakeAdlAdapter(4, 5, 0, 0, 0x00011002)};
    // The lowest OS display index wins, and the first adapter wins a tie. Entries 3 and 4 have
    // index 0 but are ruled out by their vendor field, and entries 1 and 2 tie at 2, so the
    // expected master is 1.
    adapters[0].iOSDisplayIndex = 5;
    adapters[1].iOSDisplayIndex = 2;
    adapters[2].iOSDisplayIndex = 2;
    adapters[3].iOSDisplayIndex = 0;
    adapters[4].iOSDisplayIndex = 0;
    SetAdapters(adapters);
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_Active_Get, 1, 1);
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(4u, m_pWrapper->GetGpuCount());
    EXPECT_EQ(1u, m_pWrapper->FindMasterAdapter());
    // A failing activity query counts as active.
    FakeAdl::SetStatus(ADL_EP_ADL_Adapter_Active_Get, ADL_ERR);
    EXPECT_EQ(1u, m_pWrapper->FindMasterAdapter());

    // An adapter the driver reports inactive is not the master.
    struct Inactive
    {
        // Argument 0 is the adapter index and argument 1 points to the activity result. Adapter 1
        // is reported inactive and the others active.
        static int Handler(void*, DWORD, const UINT_PTR* args, DWORD)
        {
            *reinterpret_cast<int*>(args[1]) = (int)args[0] == 1 ? 0 : 1;
            return ADL_OK;
        }
    };
    // The handler has to take over from the error status set above. If that error were still
    // returned, adapter 1 would count as active and remain the master. With it inactive, entry 2
    // is next at the same display index.
    FakeAdl::SetHandler(ADL_EP_ADL_Adapter_Active_Get, &Inactive::Handler, nullptr);
    EXPECT_EQ(2u, m_pWrapper->FindMasterAdapter());

    // The cached adapter records are changed directly, with no new Init. Entries 0 and 2 are now
    // absent, 1 is inactive, and 3 and 4 have the wrong vendor, so no master is left and the
    // result is 0xFFFFFFFF.
    m_pWrapper->m_adapterInfo[0].iPresent = 0;
    m_pWrapper->m_adapterInfo[2].iPresent = 0;
    EXPECT_EQ(0xFFFFFFFFu, m_pWrapper->FindMasterAdapter());
}

TEST_F(AdlWrapperTest, VbiosVersion)
{
    SetupGpus(1, 8);
    ASSERT_EQ(1, InitWrapper());
    ADLBiosInfo bios = {};
    strcpy(bios.strVersion, "113-D4120100-101");
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_VideoBiosInfo_Get, 1, bios);
    char szVersion[256] = "x";
    ASSERT_EQ(1, m_pWrapper->GetVbiosVersionString(szVersion));
    EXPECT_STREQ("113-D4120100-101", szVersion);

    // An unterminated version string is cut at 255 characters.
    memset(bios.strVersion, 'V', sizeof(bios.strVersion));
    // Reset drops the first answer in the fake only. The wrapper stays initialized, so the same
    // adapter is asked again.
    FakeAdl::Reset();
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_VideoBiosInfo_Get, 1, bios);
    // The buffer is one byte longer than the 256 bytes a caller has to provide. The cut string
    // takes 255 characters and a terminator, so the last byte must still be z afterwards.
    char szLong[257];
    memset(szLong, 'z', sizeof(szLong));
    ASSERT_EQ(1, m_pWrapper->GetVbiosVersionString(szLong));
    EXPECT_EQ(255u, strlen(szLong));
    EXPECT_EQ('z', szLong[256]);

    FakeAdl::SetStatus(ADL_EP_ADL_Adapter_VideoBiosInfo_Get, ADL_ERR);
    // A failed query must leave the caller's buffer as it was, without even emptying it.
    strcpy(szVersion, "kept");
    EXPECT_EQ(0, m_pWrapper->GetVbiosVersionString(szVersion));
    EXPECT_STREQ("kept", szVersion);
}

// ---- accessibility ----

class AdlWrapperAccessibilityTest : public AdlWrapperTest
{
protected:
    void SetUp() override
    {
        AdlWrapperTest::SetUp();
        // Only the tick function is filled in; the rest of the table is zero. The table is set
        // through a free function rather than on the wrapper, so TearDown has to put the usual one
        // back.
        CPU_PLATFORM table = {};
        table.pfnGetTickCount = FakeTick;
        SetCpuPlatform(table);
        // Each test starts again at 5000, whatever tick the previous one ended on.
        g_dwFakeTick = 5000;
    }
    void TearDown() override
    {
        ResetCpuPlatform();
        AdlWrapperTest::TearDown();
    }
};

TEST_F(AdlWrapperAccessibilityTest, PollsOncePerPeriod)
{
    SetupGpus(1, 8);
    ASSERT_EQ(1, InitWrapper());
    FakeAdl::SetAnswerValue(ADL_EP_ADL_Adapter_Accessibility_Get, 1, 0);

    EXPECT_EQ(1, m_pWrapper->IsAccessible());  // checking off
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_Accessibility_Get));

    // The period is 1000 ticks. The first call after switching the check on queries at once, here
    // at tick 5000, and the answer is kept until the period has passed.
    m_pWrapper->EnableAccessibilityChecking(1000);
    EXPECT_EQ(0, m_pWrapper->IsAccessible());
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_Accessibility_Get));
    EXPECT_EQ(10u, FakeAdl::GetLastCall(ADL_EP_ADL_Adapter_Accessibility_Get).args[0]);

    g_dwFakeTick += 10;
    EXPECT_EQ(0, m_pWrapper->IsAccessible());
    // The tick is now 6000, and 6000 - 5000 is equal to the period. Only a larger difference
    // brings a new query, so the kept answer 0 is returned.
    g_dwFakeTick += 990;  // exactly the period: not yet
    EXPECT_EQ(0, m_pWrapper->IsAccessible());
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_Accessibility_Get));

    // A failing query counts as accessible.
    FakeAdl::SetStatus(ADL_EP_ADL_Adapter_Accessibility_Get, ADL_ERR);
    // At tick 6001 the difference is 1001, which is past the period, so the driver is asked a
    // second time.
    g_dwFakeTick += 1;
    EXPECT_EQ(1, m_pWrapper->IsAccessible());
    EXPECT_EQ(2u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_Accessibility_Get));

    // A period of 0 switches the check off again, and the wrapper then answers 1 without asking
    // the driver.
    m_pWrapper->EnableAccessibilityChecking(0);
    EXPECT_EQ(1, m_pWrapper->IsAccessible());
    EXPECT_EQ(2u, FakeAdl::GetCallCount(ADL_EP_ADL_Adapter_Accessibility_Get));
}

// ---- registry and driver strings ----

class AdlWrapperRegistryTest : public AdlWrapperTest
{
protected:
    void TearDown() override
    {
        // Every value name that these tests write is removed, because the registry outlives the
        // process. A value left behind would break the checks that expect a missing one, such as
        // the first one in Edition.
        for (const char* lpName : {"RadeonSoftwareEdition", "RadeonSoftwareVersion", "Catalyst_Version",
                                   "PP_EscapeInput", "PP_CNEscapeInput", "Other"})
            DeleteReg(kTestKey, lpName);
        AdlWrapperTest::TearDown();
    }
    // Points the driver path of the single adapter at the test key, so that lookups through the
    // wrapper end there. The path has to be in place before InitWrapper, as Init reads the adapter
    // records.
    void SetupOneGpuAtTheTestKey(int bPresent = 1)
    {
        AdapterInfo info = MakeAdlAdapter(10, 1);
        snprintf(info.strDriverPath, sizeof(info.strDriverPath), "%s", kTestKey);
        info.iPresent = bPresent;
        SetAdapters({info});
        ASSERT_EQ(1, InitWrapper());
    }
};

TEST_F(AdlWrapperRegistryTest, RegistryKeyNeedsAPresentAdapter)
{
    SetupOneGpuAtTheTestKey();
    EXPECT_STREQ(kTestKey, m_pWrapper->GetRegistryKey());
    // Clearing the present flag in the wrapper's own record is enough: the key is worked out at
    // each call and becomes an empty string, not a null pointer.
    m_pWrapper->m_adapterInfo[0].iPresent = 0;
    EXPECT_STREQ("", m_pWrapper->GetRegistryKey());
}

TEST_F(AdlWrapperRegistryTest, Edition)
{
    SetupOneGpuAtTheTestKey();
    // An empty key argument stands for the registry key of the selected GPU, which is why the
    // values written below are found both with it and with kTestKey. A missing value and an empty
    // one give the same default.
    EXPECT_STREQ("Catalyst", m_pWrapper->GetEdition(""));  // missing value
    SetRegString(kTestKey, "RadeonSoftwareEdition", "");
    EXPECT_STREQ("Catalyst", m_pWrapper->GetEdition(""));
    // The word Edition and the spaces around the name are removed, so this leaves Pro. The next
    // value has its space in front instead.
    SetRegString(kTestKey, "RadeonSoftwareEdition", "Pro Edition ");
    EXPECT_STREQ("Pro", m_pWrapper->GetEdition(""));
    EXPECT_STREQ("Pro", m_pWrapper->GetEdition(kTestKey));
    SetRegString(kTestKey, "RadeonSoftwareEdition", " Adrenalin Edition");
    EXPECT_STREQ("Adrenalin", m_pWrapper->GetEdition(""));
    // Legacy detection passes over the edition value, which is still in the registry at this
    // point.
    m_pWrapper->SetLegacyVersionDetection(1);
    EXPECT_STREQ("Catalyst", m_pWrapper->GetEdition(""));
}

TEST_F(AdlWrapperRegistryTest, VersionStringAndNumber)
{
    SetupOneGpuAtTheTestKey();
    EXPECT_STREQ("", m_pWrapper->GetVersionStr(""));
    EXPECT_EQ(0u, m_pWrapper->GetVersion(""));

    SetRegString(kTestKey, "Catalyst_Version", "15.7");
    EXPECT_STREQ("15.7", m_pWrapper->GetVersionStr(""));
    // The number is the first part times 100 plus the second: 15 * 100 + 7 = 1507.
    EXPECT_EQ(1507u, m_pWrapper->GetVersion(""));

    // Both version values exist now, and RadeonSoftwareVersion comes before Catalyst_Version. The
    // third part of 21.5.2 does not enter the number: 21 * 100 + 5 = 2105.
    SetRegString(kTestKey, "RadeonSoftwareVersion", "21.5.2");
    EXPECT_STREQ("21.5.2", m_pWrapper->GetVersionStr(kTestKey));
    EXPECT_EQ(2105u, m_pWrapper->GetVersion(""));

    // Legacy detection goes straight to Catalyst_Version, even though the newer value is still
    // there.
    m_pWrapper->SetLegacyVersionDetection(1);
    EXPECT_STREQ("15.7", m_pWrapper->GetVersionStr(""));

    m_pWrapper->SetLegacyVersionDetection(0);
    // A version without a dot cannot be split into two parts, so the number is 0, although the
    // text looks like a finished result.
    SetRegString(kTestKey, "RadeonSoftwareVersion", "2105");
    EXPECT_EQ(0u, m_pWrapper->GetVersion(""));
}

TEST_F(AdlWrapperRegistryTest, OnSetHwSettingsErasesTheStartupSettingsWhenAsked)
{
    SetupOneGpuAtTheTestKey();
    SetRegString(kTestKey, "PP_EscapeInput", "a");
    SetRegString(kTestKey, "PP_CNEscapeInput", "b");
    SetRegString(kTestKey, "Other", "c");

    // Erasing is off by default, so the first call must leave the values in place.
    m_pWrapper->OnSetHwSettings();
    EXPECT_TRUE(RegValueExists(kTestKey, "PP_EscapeInput"));

    m_pWrapper->SetEraseStartupSettings(1);
    m_pWrapper->OnSetHwSettings();
    EXPECT_FALSE(RegValueExists(kTestKey, "PP_EscapeInput"));
    EXPECT_FALSE(RegValueExists(kTestKey, "PP_CNEscapeInput"));
    // Only the named startup values are erased; the rest of the driver's key has to survive.
    EXPECT_TRUE(RegValueExists(kTestKey, "Other"));
}

// ---- tuning control override ----

TEST_F(AdlWrapperTest, TuningControlAlreadyManualSetsNothing)
{
    SetupGpus(1, 8);
    // The 0x10000 capability bit says that the adapter has the tuning control. Without it the
    // override sets nothing, as the edge case test shows.
    SetOD8InitSettingsX2(0x10000, {});
    std::vector<int> current(39, 0);
    // The value 3 is the manual mode, which is what the override would set. It therefore has
    // nothing to send and returns 0.
    current[ATIADL_OD8_TUNING_CONTROL] = 3;
    SetOD8CurrentSettingsX2(current);
    ASSERT_EQ(1, InitWrapper());

    EXPECT_EQ(0, m_pWrapper->OverrideOD8TuningControl());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    // The IsAutoDefault value is written as 0 even when the tuning control needs no change, so a
    // return of 0 does not mean that nothing was done.
    ASSERT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Adapter_RegValueInt_Set));
    FAKEADL_CALL reg = FakeAdl::GetLastCall(ADL_EP_ADL2_Adapter_RegValueInt_Set);
    EXPECT_EQ(10u, reg.args[1]);
    EXPECT_EQ(1u, reg.args[2]);
    EXPECT_EQ(0u, reg.args[3]);
    // The fake records the bare pointer, so this reads the name after the call has returned. It
    // works only while the name is kept in storage that outlives the call.
    EXPECT_STREQ("IsAutoDefault", reinterpret_cast<const char*>(reg.args[4]));
    EXPECT_EQ(0u, reg.args[5]);
}

namespace
{
ADLOD8SetSetting g_lastSet;
// Copies the whole record, because the pointer is good only during the call. It succeeds only if
// the output record arrives with its count already set to ADL_OD8_COUNT, so an override that left
// this out would fail the test.
int RecordSettingSet(void*, DWORD, const UINT_PTR* args, DWORD)
{
    g_lastSet = *reinterpret_cast<ADLOD8SetSetting*>(args[2]);
    const ADLOD8CurrentSetting* pOut = reinterpret_cast<ADLOD8CurrentSetting*>(args[3]);
    return pOut && pOut->count == ADL_OD8_COUNT ? ADL_OK : ADL_ERR;
}
}  // namespace

TEST_F(AdlWrapperTest, TuningControlIsSwitchedToManual)
{
    SetupGpus(1, 8);
    SetOD8InitSettingsX2(0x10000 | 0x1, {});
    std::vector<int> current;
    // Each entry gets a value of its own, for example 105 for entry 5, so a value copied to the
    // wrong place is noticed.
    for (int i = 0; i < 39; i++)
        current.push_back(100 + i);
    current[ATIADL_OD8_TUNING_CONTROL] = 1;
    SetOD8CurrentSettingsX2(current);
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Setting_Set, RecordSettingSet, nullptr);
    ASSERT_EQ(1, InitWrapper());

    memset(&g_lastSet, 0, sizeof(g_lastSet));
    EXPECT_EQ(1, m_pWrapper->OverrideOD8TuningControl());
    ASSERT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    EXPECT_EQ(39, g_lastSet.count);
    // The other entries carry their current values with requested and reset at 0, which tells the
    // driver to leave them alone. Only the tuning control is marked as requested.
    for (int i = 0; i < 39; i++)
    {
        if (i == ATIADL_OD8_TUNING_CONTROL)
            continue;
        EXPECT_EQ(100 + i, g_lastSet.od8SettingTable[i].value) << i;
        EXPECT_EQ(0, g_lastSet.od8SettingTable[i].requested) << i;
        EXPECT_EQ(0, g_lastSet.od8SettingTable[i].reset) << i;
    }
    EXPECT_EQ(3, g_lastSet.od8SettingTable[ATIADL_OD8_TUNING_CONTROL].value);
    EXPECT_EQ(1, g_lastSet.od8SettingTable[ATIADL_OD8_TUNING_CONTROL].requested);
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Adapter_RegValueInt_Set));
}

TEST_F(AdlWrapperTest, TuningControlOverrideEdgeCases)
{
    SetupGpus(1, 8);
    SetOD8InitSettingsX2(0, {});  // no tuning control capability
    // Every entry is 1, so the tuning control is not manual. Only the missing capability bit keeps
    // the override from setting it.
    std::vector<int> current(39, 1);
    SetOD8CurrentSettingsX2(current);
    ASSERT_EQ(1, InitWrapper());
    EXPECT_EQ(0, m_pWrapper->OverrideOD8TuningControl());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    // Neither the missing capability nor a set that is left out stops the registry write.
    EXPECT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Adapter_RegValueInt_Set));

    // A short list from the driver: entry 36 is not read.
    SetOD8InitSettingsX2(0x10000, {});
    ASSERT_EQ(1, InitWrapper());
    SetOD8CurrentSettingsX2(std::vector<int>(10, 1));
    EXPECT_EQ(0, m_pWrapper->OverrideOD8TuningControl());
    EXPECT_EQ(0u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));

    // Reading the settings fails: nothing else happens.
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, nullptr, nullptr);
    FakeAdl::SetStatus(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get, ADL_ERR);
    // The earlier calls in this test have already written the registry value, so the check
    // compares with the count at this point instead of 0.
    DWORD dwRegWrites = FakeAdl::GetCallCount(ADL_EP_ADL2_Adapter_RegValueInt_Set);
    EXPECT_EQ(0, m_pWrapper->OverrideOD8TuningControl());
    EXPECT_EQ(dwRegWrites, FakeAdl::GetCallCount(ADL_EP_ADL2_Adapter_RegValueInt_Set));

    // Below Overdrive 8 nothing is asked.
    m_pWrapper->SetOverdriveVersionOverride(7);
    DWORD dwReads = FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get);
    EXPECT_EQ(0, m_pWrapper->OverrideOD8TuningControl());
    EXPECT_EQ(dwReads, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Current_SettingX2_Get));
}

// ---- Overdrive 8 records of the full driver size ----

// A driver built against the 77-entry records reads and writes all of each record,
// whatever its count says. These handlers act so: they check that everything beyond the
// 39 entries the library fills is zero, then write every byte of the full record.
namespace
{
// Two different patterns, neither of them zero, keep the cases apart: a 0x5A in the guarded record
// would be a byte written by the driver past the end of its buffer.
const BYTE kGuard = 0xC3;
const BYTE kDriverFill = 0x5A;

// Acts as the driver and as its notebook. The fake passes the object back to the static handlers
// as their context, and the tests read the fields afterwards. They start at 0, so a handler that
// never ran fails the checks.
struct FullRecordDriver
{
    // Only the Init handler uses this pointer. The set test leaves it null.
    CAdlTestWrapper* pWrapper = nullptr;
    int nInitCount = 0;      // count field the library sent
    int bInitSpareZero = 0;  // the entries beyond the count were zero
    int nSetCount = 0;
    int nOutputCount = 0;
    int bSetSpareZero = 0;
    int bOutputSpareZero = 0;
    int bNeighbourGuarded = 0;

    static bool AllZero(const void* p, size_t cb)
    {
        const BYTE* pb = static_cast<const BYTE*>(p);
        for (size_t i = 0; i < cb; i++)
            if (pb[i])
                return false;
        return true;
    }

    // The count and the spare entries have to be looked at first, since the memset further down
    // overwrites the whole record.
    static int Init(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        FullRecordDriver* pDriver = static_cast<FullRecordDriver*>(pContext);
        ADLOD8InitSettingDriverRecord* pRecord = reinterpret_cast<ADLOD8InitSettingDriverRecord*>(args[2]);
        pDriver->nInitCount = pRecord->record.count;
        pDriver->bInitSpareZero = AllZero(pRecord->spare, sizeof(pRecord->spare));
        // The next adapter's cached record gets a guard pattern just before the write.
        memset(&pDriver->pWrapper->m_od8InitSetting[1], kGuard, sizeof(ADLOD8InitSetting));
        pDriver->bNeighbourGuarded = 1;
        memset(pRecord, kDriverFill, sizeof(*pRecord));
        // The driver claims its full count, more than the cached type can hold, so the wrapper
        // must cut it to 39 before using it as a loop bound.
        pRecord->record.count = ADL_OD8_DRIVER_COUNT;
        for (int i = 0; i < ADL_OD8_COUNT; i++)
            pRecord->record.od8SettingTable[i] = {i, -i, 1000 + i, 500 + i};
        return ADL_OK;
    }

    // Notes what the library sent in both records, then fills the whole output record. Its count
    // is overwritten with the fill pattern too, so the library must not take that count as given.
    static int Set(void* pContext, DWORD, const UINT_PTR* args, DWORD)
    {
        FullRecordDriver* pDriver = static_cast<FullRecordDriver*>(pContext);
        const ADLOD8SetSettingDriverRecord* pSet = reinterpret_cast<const ADLOD8SetSettingDriverRecord*>(args[2]);
        ADLOD8CurrentSettingDriverRecord* pOutput = reinterpret_cast<ADLOD8CurrentSettingDriverRecord*>(args[3]);
        pDriver->nSetCount = pSet->record.count;
        pDriver->bSetSpareZero = AllZero(pSet->spare, sizeof(pSet->spare));
        pDriver->nOutputCount = pOutput->record.count;
        pDriver->bOutputSpareZero = AllZero(pOutput->spare, sizeof(pOutput->spare));
        memset(pOutput, kDriverFill, sizeof(*pOutput));
        return ADL_OK;
    }
};
}  // namespace

TEST_F(AdlWrapperTest, Overdrive8InitRecordOfTheFullDriverSizeStaysInItsBuffer)
{
    SetupGpus(1, 8);
    FullRecordDriver driver;
    driver.pWrapper = m_pWrapper.get();
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Init_Setting_Get, &FullRecordDriver::Init, &driver);
    ASSERT_EQ(1, InitWrapper());

    // If the handler had not run, the guard pattern would never have been written, and the byte
    // loop below would be comparing unrelated memory.
    ASSERT_TRUE(driver.bNeighbourGuarded);
    EXPECT_EQ(ADL_OD8_COUNT, driver.nInitCount);
    EXPECT_TRUE(driver.bInitSpareZero);
    // The record after adapter 0's cache is untouched by the driver's write.
    const BYTE* pNeighbour = reinterpret_cast<const BYTE*>(&m_pWrapper->m_od8InitSetting[1]);
    for (size_t i = 0; i < sizeof(ADLOD8InitSetting); i++)
        ASSERT_EQ(kGuard, pNeighbour[i]) << "byte " << i;
    // The cache holds the 39 entries, its count bounded to what it holds.
    EXPECT_EQ(1, m_pWrapper->m_bOD8InitSettingValid[0]);
    const ADLOD8InitSetting& cached = m_pWrapper->m_od8InitSetting[0];
    // The driver's larger count has been cut to the 39 entries that the cache holds. The last one,
    // 38, reads 1000 + 38 and 500 + 38.
    EXPECT_EQ(ADL_OD8_COUNT, cached.count);
    EXPECT_EQ(38, cached.od8SettingTable[38].featureID);
    EXPECT_EQ(1038, cached.od8SettingTable[38].maxValue);
    EXPECT_EQ(538, cached.od8SettingTable[38].defaultValue);
}

TEST_F(AdlWrapperTest, Overdrive8SetRecordsOfTheFullDriverSizeCarryNothingBeyondTheCount)
{
    SetupGpus(1, 8);
    SetOD8InitSettingsX2(0x10000, {});
    std::vector<int> current(ADL_OD8_COUNT, 7);
    // A tuning control of 1 together with the capability bit makes the override send a set call,
    // which is what brings the handler into play.
    current[ATIADL_OD8_TUNING_CONTROL] = 1;
    SetOD8CurrentSettingsX2(current);
    FullRecordDriver driver;
    FakeAdl::SetHandler(ADL_EP_ADL2_Overdrive8_Setting_Set, &FullRecordDriver::Set, &driver);
    ASSERT_EQ(1, InitWrapper());

    // Sentinels on either side of the call's frame.
    volatile DWORD dwBefore = 0x13579BDF;
    EXPECT_EQ(1, m_pWrapper->OverrideOD8TuningControl());
    volatile DWORD dwAfter = 0x2468ACE0;
    ASSERT_EQ(1u, FakeAdl::GetCallCount(ADL_EP_ADL2_Overdrive8_Setting_Set));
    EXPECT_EQ(ADL_OD8_COUNT, driver.nSetCount);
    EXPECT_EQ(ADL_OD8_COUNT, driver.nOutputCount);
    // Nothing requested, reset or valued beyond the 39 entries, and room for the output.
    EXPECT_TRUE(driver.bSetSpareZero);
    EXPECT_TRUE(driver.bOutputSpareZero);
    // Declaring the sentinel volatile makes this check read the stored value instead of the known
    // constant.
    EXPECT_EQ(0x13579BDFu, dwBefore);
    EXPECT_EQ(0x2468ACE0u, dwAfter);
    // The wrapper's state is intact: the same override runs again.
    EXPECT_EQ(1, m_pWrapper->OverrideOD8TuningControl());
    EXPECT_EQ(0x10000u, m_pWrapper->m_dwOD8X2Caps[0]);
}

// ---- multi-GPU locks ----

TEST_F(AdlWrapperTest, ControlLocksUseTheSelectedGpusLocation)
{
    SetAdapters({MakeAdlAdapter(0, 1), MakeAdlAdapter(1, 3, 2, 1)});
    ASSERT_EQ(1, InitWrapper());
    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    // The lock name is made of bus, device, function and the number passed in: 3, 2, 1 and 2. The
    // same control on another GPU therefore has another name.
    EXPECT_STREQ("3&2&1&2", m_pWrapper->GetGpuControlLockID(2));

    // With the multi-GPU option off, the lock covers only this control on this GPU. Control 1
    // stays free, and so does control 2 on GPU 0.
    m_pWrapper->LockClockControl(2, 1);
    EXPECT_EQ(1, m_pWrapper->IsClockControlLocked(2));
    EXPECT_EQ(0, m_pWrapper->IsClockControlLocked(1));
    ASSERT_EQ(1, m_pWrapper->SelectGpu(0));
    EXPECT_EQ(0, m_pWrapper->IsClockControlLocked(2));

    m_pWrapper->LockFanControl(1);
    EXPECT_EQ(1, m_pWrapper->IsFanControlLocked());
    // Turning the option on changes what a lock applies to, so the fan lock taken just before does
    // not carry over.
    m_pWrapper->EnableMultiGpuFanControlLocking(1);
    EXPECT_EQ(1, m_pWrapper->IsMultiGpuFanControlLockingEnabled());
    EXPECT_EQ(0, m_pWrapper->IsFanControlLocked());  // switching clears the locks

    // A replaced lock is used from then on; without a lock nothing is locked.
    CMultiGpuControlLock shared;
    shared.EnableLocking(1);
    // The wrapper keeps the pointer and does not copy the lock, as the check on shared below
    // shows. The caller owns the object and has to keep it alive until it is replaced, which the
    // NULL call does here before shared goes out of scope.
    m_pWrapper->SetMultiGpuClockControlLock(&shared);
    EXPECT_EQ(1, m_pWrapper->IsMultiGpuClockControlLockingEnabled());
    m_pWrapper->LockClockControl(0, 1);
    // GPU 0 is at bus 1, device 0, function 0, and control 0 is locked, which gives this name.
    EXPECT_EQ(1, shared.IsLocked("1&0&0&0"));
    m_pWrapper->SetMultiGpuClockControlLock(NULL);
    m_pWrapper->LockClockControl(0, 1);
    EXPECT_EQ(0, m_pWrapper->IsClockControlLocked(0));
    EXPECT_EQ(0, m_pWrapper->IsMultiGpuClockControlLockingEnabled());
    // With no lock object this call has nothing to switch; it only has to return without using the
    // null pointer.
    m_pWrapper->EnableMultiGpuClockControlLocking(1);
}

// ---- multi-GPU setters ----

namespace
{
std::vector<int> g_fanSetAdapters;
// Notes the adapter index of each fan call in the order the calls arrive, so the tests can check
// both which GPUs were reached and in what order.
int RecordFanSet(void*, DWORD, const UINT_PTR* args, DWORD)
{
    g_fanSetAdapters.push_back((int)args[0]);
    return ADL_OK;
}
}  // namespace

TEST_F(AdlWrapperTest, MultiGpuSettersReachTheJoinedGpus)
{
    // GPUs 0 and 2 share their PCI identifiers; GPU 1 is another chip.
    const char* const lpOtherChip = "PCI\\VEN_1002&DEV_731F&SUBSYS_E4111DA2&REV_C4";
    SetAdapters({MakeAdlAdapter(10, 1), MakeAdlAdapter(11, 2, 0, 0, 0x1002, lpOtherChip), MakeAdlAdapter(12, 3)});
    for (int nAdapter = 10; nAdapter <= 12; nAdapter++)
        SetOverdriveVersion(nAdapter, 6);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive6_FanSpeed_Set, RecordFanSet, nullptr);
    ASSERT_EQ(1, InitWrapper());

    struct CASE
    {
        DWORD dwMode;
        DWORD dwSelected;
        int nResult;
        std::vector<int> adapters;
    };
    // The selected GPU alone is set when the mode is off. In similar mode GPU 0 also reaches GPU
    // 2, which gives adapters 10 and 12, while GPU 1 has no match but itself. Crossfire joins
    // nothing, so no call is made and the result is 0.
    const CASE cases[] = {
        {ATIADL_MULTIGPU_OFF, 2, 1, {12}},
        {ATIADL_MULTIGPU_SIMILAR, 0, 1, {10, 12}},
        {ATIADL_MULTIGPU_SIMILAR, 1, 1, {11}},
        {ATIADL_MULTIGPU_CROSSFIRE, 0, 0, {}},
    };
    for (const CASE& c : cases)
    {
        // The list is shared by all rows, so it has to be emptied before each of them.
        g_fanSetAdapters.clear();
        m_pWrapper->SetMultiGpuFanControl(c.dwMode);
        ASSERT_EQ(1, m_pWrapper->SelectGpu(c.dwSelected));
        EXPECT_EQ(c.nResult, m_pWrapper->SetMultiGpuFanSpeed(40)) << c.dwMode << "/" << c.dwSelected;
        EXPECT_EQ(c.adapters, g_fanSetAdapters) << c.dwMode << "/" << c.dwSelected;
        // The setter may work on several GPUs, but it must end with the caller's selection and
        // handle both back in place.
        EXPECT_EQ(c.dwSelected, m_pWrapper->GetSelectedGpu());
        EXPECT_EQ(10u + c.dwSelected, m_pWrapper->GetGpuHandle());
    }

    // The clock setter follows its own mode: Crossfire joins nothing.
    m_pWrapper->SetMultiGpuClockControl(ATIADL_MULTIGPU_CROSSFIRE);
    ASSERT_EQ(1, m_pWrapper->SelectGpu(1));
    // The total is taken after SelectGpu, so only driver calls made by the clock setter itself
    // could change it.
    DWORD dwCalls = FakeAdl::GetTotalCallCount();
    EXPECT_EQ(0, m_pWrapper->SetMultiGpuPerfClocks(0, 500000, 0, 0));
    EXPECT_EQ(1u, m_pWrapper->GetSelectedGpu());
    EXPECT_EQ(dwCalls, FakeAdl::GetTotalCallCount());
}

TEST_F(AdlWrapperTest, MultiGpuSetterOnASingleGpuIsThePlainSetter)
{
    SetupGpus(1, 6);
    FakeAdl::SetHandler(ADL_EP_ADL_Overdrive6_FanSpeed_Set, RecordFanSet, nullptr);
    ASSERT_EQ(1, InitWrapper());
    g_fanSetAdapters.clear();
    // With a single GPU the mode is not looked at. Crossfire reached nothing with three GPUs
    // above, but here the fan of adapter 10 is still set and the result is 1.
    m_pWrapper->SetMultiGpuFanControl(ATIADL_MULTIGPU_CROSSFIRE);
    EXPECT_EQ(1, m_pWrapper->SetMultiGpuFanSpeed(40));
    EXPECT_EQ(std::vector<int>({10}), g_fanSetAdapters);
}
