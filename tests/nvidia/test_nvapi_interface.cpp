// CNVAPIInterface against the fake nvapi.dll: lifecycle, one driver call per member,
// the emulator hand-over, the own lookups with their retries and the TCC enumeration.
#include <functional>

#include "NVAPIEmulator.h"
#include "NVAPIInterface.h"
#include "NvApiTestSupport.h"
#include "core/CallCounters.h"

namespace
{
NvPhysicalGpuHandle__* GpuHandle(UINT_PTR n)
{
    return reinterpret_cast<NvPhysicalGpuHandle__*>(n);
}

// m_nvapi starts uninitialised here: a test that needs the driver calls Init itself, and several
// check what happens without it.
class NVAPIInterfaceTest : public NvApiFakeTest
{
protected:
    CNVAPIInterface m_nvapi;
};
}  // namespace

// Follows one full cycle: the module appears with Init and is gone after Uninit, with one
// Initialize and one Unload call in between. The library can run its Unload only while it is
// loaded, so Uninit has to call it before releasing the module.
TEST_F(NVAPIInterfaceTest, InitLoadsTheSystemFolderLibraryAndUninitReleasesIt)
{
    EXPECT_FALSE(NvApiModuleLoaded());
    EXPECT_EQ(m_nvapi.IsInitialized(), 0);

    EXPECT_EQ(m_nvapi.Init(), NVAPI_OK);
    EXPECT_TRUE(NvApiModuleLoaded());
    EXPECT_EQ(m_nvapi.IsInitialized(), 1);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_Initialize), 1u);

    m_nvapi.Uninit();
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_Unload), 1u);
    EXPECT_FALSE(NvApiModuleLoaded());
    EXPECT_EQ(m_nvapi.IsInitialized(), 0);
}

// Initialize can fail only after the library was loaded, so Init has to release it again and hand
// back the driver's own status. Otherwise a module would stay loaded behind an interface that
// reports itself as uninitialised.
TEST_F(NVAPIInterfaceTest, FailedInitialisationLeavesNothingLoaded)
{
    FakeNvApi::SetStatus(NVAPI_ID_Initialize, NVAPI_ERROR);
    EXPECT_EQ(m_nvapi.Init(), NVAPI_ERROR);
    EXPECT_FALSE(NvApiModuleLoaded());
    EXPECT_EQ(m_nvapi.IsInitialized(), 0);
    // The entry points then answer as before any initialisation.
    EXPECT_EQ(NvAPI_GPU_GetCurrentPstate(GpuHandle(1), nullptr), NVAPI_API_NOT_INITIALIZED);
}

TEST_F(NVAPIInterfaceTest, MissingLibraryIsReportedAndNothingLoads)
{
    TempDescriptionFile empty;  // a folder without nvapi.dll: the temporary folder
    char szFolder[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, szFolder);
    // Init looks for the library in the folder given here, so pointing it at one without nvapi.dll
    // gives NVAPI_LIBRARY_NOT_FOUND rather than a status from a driver.
    CVeltraTestMode::SetSystemFolder(szFolder);
    EXPECT_EQ(m_nvapi.Init(), NVAPI_LIBRARY_NOT_FOUND);
    EXPECT_EQ(m_nvapi.IsInitialized(), 0);
}

TEST_F(NVAPIInterfaceTest, EntryPointOfAnUnresolvedIdAnswersNoImplementation)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    // The id is made unresolvable after Init and the change still takes effect, so the entry point
    // looks its function up at the call, not during Init. The status comes from the interface
    // side: the driver saw no call beyond Initialize.
    FakeNvApi::SetResolvable(NVAPI_ID_GPU_GetPstates20, 0);
    EXPECT_EQ(m_nvapi.GpuGetPstates20(GpuHandle(1), nullptr), NVAPI_NO_IMPLEMENTATION);
    EXPECT_EQ(FakeNvApi::GetTotalCallCount(), 1u);  // Initialize only
}

// Every member reaches the driver exactly once, through its own interface id, and
// passes the driver's status through.
TEST_F(NVAPIInterfaceTest, EachMemberCallsItsInterfaceIdOnce)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    CNVAPIInterface& n = m_nvapi;
    NvPhysicalGpuHandle__* g = GpuHandle(0x1234);
    NvDisplayHandle__* d = reinterpret_cast<NvDisplayHandle__*>(0x5678);
    NvUnAttachedDisplayHandle__* u = reinterpret_cast<NvUnAttachedDisplayHandle__*>(0x9ABC);
    // The lambdas in the table capture these locals by reference, so they must live until the loop
    // has run. Several rows share dw and sz as outputs, since no check reads what was written
    // there.
    DWORD dw = 0;
    char sz[64] = {0};
    NvDisplayHandle__* hd = nullptr;
    NvUnAttachedDisplayHandle__* hu = nullptr;
    NvPhysicalGpuHandle__* hg[128] = {};
    NvLogicalGpuHandle__* hl[64] = {};

    // One row pairs a member with the interface id it must reach; pszName labels failures and also
    // decides below whether the GPU handle is checked.
    struct CASE
    {
        const char* pszName;
        DWORD dwId;
        std::function<_NvAPI_Status()> call;
    };
    // Null records suffice because the rows check the status, the counts and the arguments, not
    // returned data. Member and id names do not always match: GetLogicalGPUHandles goes through
    // EnumLogicalGPUs and GetVersionString through GetInterfaceVersionString.
    // GetPhysicalGPUHandles has no row, since it runs two enumerations and would break the count
    // of one; it has tests of its own below. A new member needs a row here to be covered.
    const CASE cases[] = {
        {"CreateDisplayFromUnAttachedDisplay", NVAPI_ID_CreateDisplayFromUnAttachedDisplay, [&] { return n.CreateDisplayFromUnAttachedDisplay(u, &hd); }},
        {"EnableOverclockedPstates", NVAPI_ID_GPU_EnableOverclockedPstates, [&] { return n.EnableOverclockedPstates(g, 1); }},
        {"EnumNvidiaDisplayHandle", NVAPI_ID_EnumNvidiaDisplayHandle, [&] { return n.EnumNvidiaDisplayHandle(0, &hd); }},
        {"EnumNvidiaUnAttachedDisplayHandle", NVAPI_ID_EnumNvidiaUnAttachedDisplayHandle, [&] { return n.EnumNvidiaUnAttachedDisplayHandle(0, &hu); }},
        {"GetAssociatedNvidiaDisplayName", NVAPI_ID_GetAssociatedNvidiaDisplayName, [&] { return n.GetAssociatedNvidiaDisplayName(d, sz); }},
        {"GetDisplayDriverMemoryInfo", NVAPI_ID_GetDisplayDriverMemoryInfo, [&] { return n.GetDisplayDriverMemoryInfo(d, nullptr); }},
        {"GetDisplayDriverVersion", NVAPI_ID_GetDisplayDriverVersion, [&] { return n.GetDisplayDriverVersion(d, nullptr); }},
        {"GetErrorString", NVAPI_ID_GetErrorString, [&] { return n.GetErrorString(NVAPI_ERROR, sz); }},
        {"GetGPUIDFromPhysicalGPU", NVAPI_ID_GetGPUIDfromPhysicalGPU, [&] { return n.GetGPUIDFromPhysicalGPU(g, &dw); }},
        {"GetLogicalGPUHandles", NVAPI_ID_EnumLogicalGPUs, [&] { return n.GetLogicalGPUHandles(hl, &dw); }},
        {"GetPhysicalGPUFromDisplay", NVAPI_ID_GetPhysicalGPUsFromDisplay, [&] { return n.GetPhysicalGPUFromDisplay(d, hg, &dw); }},
        {"GetPhysicalGPUFromGPUID", NVAPI_ID_GetPhysicalGPUFromGPUID, [&] { return n.GetPhysicalGPUFromGPUID(dw, hg); }},
        {"GetPhysicalGPUFromUnAttachedDisplay", NVAPI_ID_GetPhysicalGPUFromUnAttachedDisplay, [&] { return n.GetPhysicalGPUFromUnAttachedDisplay(u, hg); }},
        {"GetUnAttachedAssociatedNvidiaDisplayName", NVAPI_ID_GetUnAttachedAssociatedNvidiaDisplayName, [&] { return n.GetUnAttachedAssociatedNvidiaDisplayName(u, sz); }},
        {"GetVersionString", NVAPI_ID_GetInterfaceVersionString, [&] { return n.GetVersionString(sz); }},
        {"GpuClientPowerPoliciesGetInfo", NVAPI_ID_GPU_ClientPowerPoliciesGetInfo, [&] { return n.GpuClientPowerPoliciesGetInfo(g, nullptr); }},
        {"GpuClientPowerPoliciesGetStatus", NVAPI_ID_GPU_ClientPowerPoliciesGetStatus, [&] { return n.GpuClientPowerPoliciesGetStatus(g, nullptr); }},
        {"GpuClientPowerPoliciesSetStatus", NVAPI_ID_GPU_ClientPowerPoliciesSetStatus, [&] { return n.GpuClientPowerPoliciesSetStatus(g, nullptr); }},
        {"GpuClientPowerTopologyGetInfo", NVAPI_ID_GPU_ClientPowerTopologyGetInfo, [&] { return n.GpuClientPowerTopologyGetInfo(g, nullptr); }},
        {"GpuClientPowerTopologyGetStatus", NVAPI_ID_GPU_ClientPowerTopologyGetStatus, [&] { return n.GpuClientPowerTopologyGetStatus(g, nullptr); }},
        {"GpuClientThermalPoliciesGetInfo", NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, [&] { return n.GpuClientThermalPoliciesGetInfo(g, nullptr); }},
        {"GpuClientThermalPoliciesGetStatus", NVAPI_ID_GPU_ClientThermalPoliciesGetStatus, [&] { return n.GpuClientThermalPoliciesGetStatus(g, nullptr); }},
        {"GpuClientThermalPoliciesSetStatus", NVAPI_ID_GPU_ClientThermalPoliciesSetStatus, [&] { return n.GpuClientThermalPoliciesSetStatus(g, nullptr); }},
        {"GpuGetAllClockFrequencies", NVAPI_ID_GPU_GetAllClockFrequencies, [&] { return n.GpuGetAllClockFrequencies(g, nullptr); }},
        {"GpuGetAllClocks", NVAPI_ID_GPU_GetAllClocks, [&] { return n.GpuGetAllClocks(g, nullptr); }},
        {"GpuGetBusId", NVAPI_ID_GPU_GetBusId, [&] { return n.GpuGetBusId(g, &dw); }},
        {"GpuGetBusSlotId", NVAPI_ID_GPU_GetBusSlotId, [&] { return n.GpuGetBusSlotId(g, &dw); }},
        {"GpuGetCoolerPolicyTable", NVAPI_ID_GPU_GetCoolerPolicyTable, [&] { return n.GpuGetCoolerPolicyTable(g, 0, nullptr, &dw); }},
        {"GpuGetCoolerSettings", NVAPI_ID_GPU_GetCoolerSettings, [&] { return n.GpuGetCoolerSettings(g, 7, nullptr); }},
        {"GpuGetCurrentPstate", NVAPI_ID_GPU_GetCurrentPstate, [&] { return n.GpuGetCurrentPstate(g, &dw); }},
        {"GpuGetDynamicPstatesInfoEx", NVAPI_ID_GPU_GetDynamicPstatesInfoEx, [&] { return n.GpuGetDynamicPstatesInfoEx(g, nullptr); }},
        {"GpuGetEDID", NVAPI_ID_GPU_GetEDID, [&] { return n.GpuGetEDID(g, 0, nullptr); }},
        {"GpuGetFullName", NVAPI_ID_GPU_GetFullName, [&] { return n.GpuGetFullName(g, sz); }},
        {"GpuGetMemoryInfo", NVAPI_ID_GPU_GetMemoryInfo, [&] { return n.GpuGetMemoryInfo(g, nullptr); }},
        {"GpuGetPCIIdentifiers", NVAPI_ID_GPU_GetPCIIdentifiers, [&] { return n.GpuGetPCIIdentifiers(g, &dw, &dw, &dw, &dw); }},
        {"GpuGetPartitionCount", NVAPI_ID_GPU_GetPartitionCount, [&] { return n.GpuGetPartitionCount(g, &dw); }},
        {"GpuGetPerfClocks", NVAPI_ID_GPU_GetPerfClocks, [&] { return n.GpuGetPerfClocks(g, 0, nullptr); }},
        {"GpuGetPerfHybridMode", NVAPI_ID_GPU_GetPerfHybridMode, [&] { return n.GpuGetPerfHybridMode(g, &dw); }},
        {"GpuGetPstates20", NVAPI_ID_GPU_GetPstates20, [&] { return n.GpuGetPstates20(g, nullptr); }},
        {"GpuGetPstatesInfo", NVAPI_ID_GPU_GetPstatesInfo, [&] { return n.GpuGetPstatesInfo(g, nullptr); }},
        {"GpuGetPstatesInfoEx", NVAPI_ID_GPU_GetPstatesInfoEx, [&] { return n.GpuGetPstatesInfoEx(g, nullptr, 1); }},
        {"GpuGetSerialNumber", NVAPI_ID_GPU_GetSerialNumber, [&] { return n.GpuGetSerialNumber(g, sz); }},
        {"GpuGetShaderPipeCount", NVAPI_ID_GPU_GetShaderPipeCount, [&] { return n.GpuGetShaderPipeCount(g, &dw); }},
        {"GpuGetShortName", NVAPI_ID_GPU_GetShortName, [&] { return n.GpuGetShortName(g, sz); }},
        {"GpuGetSystemType", NVAPI_ID_GPU_GetSystemType, [&] { return n.GpuGetSystemType(g, &dw); }},
        {"GpuGetTachReading", NVAPI_ID_GPU_GetTachReading, [&] { return n.GpuGetTachReading(g, &dw); }},
        {"GpuGetThermalSettings", NVAPI_ID_GPU_GetThermalSettings, [&] { return n.GpuGetThermalSettings(g, 15, nullptr); }},
        {"GpuGetVPECount", NVAPI_ID_GPU_GetVPECount, [&] { return n.GpuGetVPECount(g, &dw); }},
        {"GpuGetVbiosVersionString", NVAPI_ID_GPU_GetVbiosVersionString, [&] { return n.GpuGetVbiosVersionString(g, sz); }},
        {"GpuGetVoltageDomainsStatus", NVAPI_ID_GPU_GetVoltageDomainsStatus, [&] { return n.GpuGetVoltageDomainsStatus(g, nullptr); }},
        {"GpuGetVoltages", NVAPI_ID_GPU_GetVoltages, [&] { return n.GpuGetVoltages(g, nullptr); }},
        {"GpuPerfPoliciesGetInfo", NVAPI_ID_GPU_PerfPoliciesGetInfo, [&] { return n.GpuPerfPoliciesGetInfo(g, nullptr); }},
        {"GpuPerfPoliciesGetStatus", NVAPI_ID_GPU_PerfPoliciesGetStatus, [&] { return n.GpuPerfPoliciesGetStatus(g, nullptr); }},
        {"GpuRestoreCoolerPolicyTable", NVAPI_ID_GPU_RestoreCoolerPolicyTable, [&] { return n.GpuRestoreCoolerPolicyTable(g, &dw, 0, 0); }},
        {"GpuRestoreCoolerSettings", NVAPI_ID_GPU_RestoreCoolerSettings, [&] { return n.GpuRestoreCoolerSettings(g, nullptr, 0); }},
        {"GpuSetCoolerLevels", NVAPI_ID_GPU_SetCoolerLevels, [&] { return n.GpuSetCoolerLevels(g, 7, nullptr); }},
        {"GpuSetCoolerPolicyTable", NVAPI_ID_GPU_SetCoolerPolicyTable, [&] { return n.GpuSetCoolerPolicyTable(g, 0, nullptr, 0); }},
        {"GpuSetPerfClocks", NVAPI_ID_GPU_SetPerfClocks, [&] { return n.GpuSetPerfClocks(g, 0, nullptr); }},
        {"GpuSetPerfHybridMode", NVAPI_ID_GPU_SetPerfHybridMode, [&] { return n.GpuSetPerfHybridMode(g, &dw); }},
        {"GpuSetPstates20", NVAPI_ID_GPU_SetPstates20, [&] { return n.GpuSetPstates20(g, nullptr); }},
        {"GpuSetPstatesInfo", NVAPI_ID_GPU_SetPstatesInfo, [&] { return n.GpuSetPstatesInfo(g, nullptr); }},
        {"I2CRead", NVAPI_ID_I2CRead, [&] { return n.I2CRead(g, nullptr); }},
        {"I2CReadEx", NVAPI_ID_I2CReadEx, [&] { return n.I2CReadEx(g, nullptr, nullptr); }},
        {"I2CWrite", NVAPI_ID_I2CWrite, [&] { return n.I2CWrite(g, nullptr); }},
        {"I2CWriteEx", NVAPI_ID_I2CWriteEx, [&] { return n.I2CWriteEx(g, nullptr, nullptr); }},
        {"NvAPI_GPU_PowerMonitorGetInfo", NVAPI_ID_GPU_PowerMonitorGetInfo, [&] { return n.NvAPI_GPU_PowerMonitorGetInfo(g, nullptr); }},
        {"NvAPI_GPU_PowerMonitorGetStatus", NVAPI_ID_GPU_PowerMonitorGetStatus, [&] { return n.NvAPI_GPU_PowerMonitorGetStatus(g, nullptr); }},
        {"SysGetDriverAndBranchVersion", NVAPI_ID_SYS_GetDriverAndBranchVersion, [&] { return n.SysGetDriverAndBranchVersion(&dw, sz); }},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Clears the counts and statuses of the previous row, and the Initialize call made by
        // Init, so that the totals below can be exactly 1. The interface itself stays initialised.
        FakeNvApi::Reset();
        // The value must differ from NVAPI_NVIDIA_DEVICE_NOT_FOUND: members with an own lookup
        // such as GpuGetShortName retry on that status, and the count would be 5 instead of 1.
        FakeNvApi::SetStatus(c.dwId, -123);  // a driver status of its own, passed through
        EXPECT_EQ(c.call(), (_NvAPI_Status)-123);
        EXPECT_EQ(FakeNvApi::GetCallCount(c.dwId), 1u);
        // The count for the id shows that the right function was reached, and the total shows that
        // no other one was called besides it.
        EXPECT_EQ(FakeNvApi::GetTotalCallCount(), 1u);
        FAKENVAPI_CALL call = {};
        ASSERT_TRUE(FakeNvApi::GetCall(0, &call));
        const std::string strName = c.pszName;
        // Members named Gpu, I2C or NvAPI_GPU at the start take the GPU handle first. Two more do
        // so without such a prefix and are listed by full name. GetPhysicalGPUFromGPUID matches
        // none of these, as its first argument is an id.
        const bool bGpuFirst = strName.compare(0, 3, "Gpu") == 0 || strName.compare(0, 3, "I2C") == 0 ||
                               strName.compare(0, 9, "NvAPI_GPU") == 0 || strName == "EnableOverclockedPstates" ||
                               strName == "GetGPUIDFromPhysicalGPU";
        if (bGpuFirst)
        {
            EXPECT_EQ(call.args[0], (UINT_PTR)g);  // the GPU handle travels first
        }
    }
}

// The driver takes the GPU id itself as its first argument; handed a pointer it would
// read the pointer's value as the id.
TEST_F(NVAPIInterfaceTest, PhysicalGpuFromGpuIdPassesTheIdByValue)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    // Init has already called Initialize; after the reset the lookup is call 0, which GetCall
    // reads below.
    FakeNvApi::Reset();
    NvPhysicalGpuHandle__* hAnswer = GpuHandle(0x700);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetPhysicalGPUFromGPUID, 1, hAnswer);

    NvPhysicalGpuHandle__* hGpu = nullptr;
    EXPECT_EQ(m_nvapi.GetPhysicalGPUFromGPUID(0x0300, &hGpu), NVAPI_OK);
    EXPECT_EQ(hGpu, hAnswer);
    FAKENVAPI_CALL call = {};
    ASSERT_TRUE(FakeNvApi::GetCall(0, &call));
    EXPECT_EQ(call.dwId, NVAPI_ID_GetPhysicalGPUFromGPUID);
    EXPECT_EQ(call.args[0], (UINT_PTR)0x0300);
    EXPECT_EQ(call.args[1], (UINT_PTR)&hGpu);
}

// The two enumerations fill one array: the ordinary GPUs take entries 0 and 1 and the TCC GPU is
// appended at entry 2, so the count is 2 + 1 = 3. The order matters to callers that number GPUs by
// their position in this list, as the recorded description does.
TEST_F(NVAPIInterfaceTest, PhysicalGpuHandlesPutTheTccGpusLast)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    NvPhysicalGpuHandle__* ordinary[2] = {GpuHandle(0x100), GpuHandle(0x200)};
    NvPhysicalGpuHandle__* tcc[1] = {GpuHandle(0x300)};
    FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, ordinary, sizeof(ordinary));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, (DWORD)2);
    FakeNvApi::SetAnswer(NVAPI_ID_EnumTCCPhysicalGPUs, 0, 0, tcc, sizeof(tcc));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumTCCPhysicalGPUs, 1, (DWORD)1);

    NvPhysicalGpuHandle__* handles[128] = {};
    DWORD dwCount = 0;
    EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(handles, &dwCount), NVAPI_OK);
    ASSERT_EQ(dwCount, 3u);
    EXPECT_EQ(handles[0], ordinary[0]);
    EXPECT_EQ(handles[1], ordinary[1]);
    EXPECT_EQ(handles[2], tcc[0]);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_EnumPhysicalGPUs), 1u);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_EnumTCCPhysicalGPUs), 1u);
}

// When the ordinary enumeration fails, the TCC list starts at entry 0 and the result is still
// NVAPI_OK. A failure is reported when neither list answers, and then it is the second status,
// here -101, and not the device-not-found of the first.
TEST_F(NVAPIInterfaceTest, PhysicalGpuHandlesFallBackToTheTccEnumeration)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    FakeNvApi::SetStatus(NVAPI_ID_EnumPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    NvPhysicalGpuHandle__* tcc[1] = {GpuHandle(0x300)};
    FakeNvApi::SetAnswer(NVAPI_ID_EnumTCCPhysicalGPUs, 0, 0, tcc, sizeof(tcc));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumTCCPhysicalGPUs, 1, (DWORD)1);
    NvPhysicalGpuHandle__* handles[128] = {};
    DWORD dwCount = 0;
    EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(handles, &dwCount), NVAPI_OK);
    EXPECT_EQ(dwCount, 1u);
    EXPECT_EQ(handles[0], tcc[0]);

    // Both failing: the TCC enumeration's status.
    FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, -101);
    EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(handles, &dwCount), (_NvAPI_Status)-101);
}

// Having no TCC GPU is an ordinary situation: the failing second enumeration neither spoils the
// status nor changes the count, and the entry behind the first list stays null.
TEST_F(NVAPIInterfaceTest, PhysicalGpuHandlesWithoutTccGpusKeepTheFirstList)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    NvPhysicalGpuHandle__* ordinary[1] = {GpuHandle(0x100)};
    FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, ordinary, sizeof(ordinary));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, (DWORD)1);
    FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    NvPhysicalGpuHandle__* handles[128] = {};
    DWORD dwCount = 0;
    EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(handles, &dwCount), NVAPI_OK);
    EXPECT_EQ(dwCount, 1u);
    EXPECT_EQ(handles[1], nullptr);
}

TEST_F(NVAPIInterfaceTest, PhysicalGpuHandlesBoundADriverCountBeyondTheArray)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    // One enumeration can deliver 64 entries at the most, so both counts of 5000 are cut to 64 and
    // the sum is 64 + 64 = 128, exactly the array size. The TCC list then starts at entry 64.
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, (DWORD)5000);
    NvPhysicalGpuHandle__* tcc[1] = {GpuHandle(0x300)};
    FakeNvApi::SetAnswer(NVAPI_ID_EnumTCCPhysicalGPUs, 0, 0, tcc, sizeof(tcc));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumTCCPhysicalGPUs, 1, (DWORD)5000);
    // dwGuard lies directly behind the 128 handles, so a write one entry too far would change its
    // pattern.
    struct
    {
        NvPhysicalGpuHandle__* handles[128];
        DWORD dwGuard;
    } block = {{}, 0xA5A5A5A5};
    DWORD dwCount = 0;
    EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(block.handles, &dwCount), NVAPI_OK);
    EXPECT_EQ(dwCount, 128u);
    EXPECT_EQ(block.handles[64], tcc[0]);
    EXPECT_EQ(block.dwGuard, 0xA5A5A5A5u);
}

// A driver count beyond one enumeration's 64 entries, with a single list answering:
// the count handed on is 64, not the driver's (the caller would take entries the
// driver never wrote for GPUs).
TEST_F(NVAPIInterfaceTest, PhysicalGpuHandlesBoundASingleListsDriverCount)
{
    struct Case
    {
        const char* lpWhat;
        int bOrdinaryFails;
        DWORD dwOrdinaryCount;
        int bTccFails;
        DWORD dwTccCount;
    };
    // Row one has a failing TCC enumeration, row two a successful one that reports zero GPUs; both
    // leave the ordinary list alone. 0xFFFFFFFF would be -1 in a signed comparison and slip under
    // the bound, and 65 is the smallest count above 64.
    const Case cases[] = {
        {"ordinary list alone", 0, 5000, 1, 0},
        {"ordinary list, no TCC GPU", 0, 0xFFFFFFFF, 0, 0},
        {"TCC list alone", 1, 0, 0, 65},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpWhat);
        FakeNvApi::Reset();
        // Init runs again in each round, and from the second one on the interface is already
        // initialised; it must still answer NVAPI_OK.
        ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
        if (c.bOrdinaryFails)
            FakeNvApi::SetStatus(NVAPI_ID_EnumPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
        FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, c.dwOrdinaryCount);
        if (c.bTccFails)
            FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
        FakeNvApi::SetAnswerValue(NVAPI_ID_EnumTCCPhysicalGPUs, 1, c.dwTccCount);
        NvPhysicalGpuHandle__* handles[128] = {};
        DWORD dwCount = 0;
        EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(handles, &dwCount), NVAPI_OK);
        EXPECT_EQ(dwCount, 64u);
    }
}

// Own lookups treat NVAPI_NVIDIA_DEVICE_NOT_FOUND as a passing state: they call up to five times
// and wait after each such answer. RetryWaitCounter records the waits, so the checks read their
// number and sum instead of measuring time.
TEST_F(NVAPIInterfaceTest, OwnLookupRetriesAGpuThatIsNotReady)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    char szName[64] = {0};

    FakeNvApi::SetStatus(NVAPI_ID_GPU_GetShortName, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(m_nvapi.GpuGetShortName(GpuHandle(1), szName), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    // Five calls with five waits mean that a wait follows the last failure too; a total of 5000
    // over 5 waits is 1000 each.
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetShortName), 5u);
    EXPECT_EQ(RetryWaitCounter::Count(), 5u);
    EXPECT_EQ(RetryWaitCounter::Total(), 5000u);
    // Resolved again on every call: nothing is cached.
    EXPECT_EQ(FakeNvApi::GetQueryCount(NVAPI_ID_GPU_GetShortName), 1u);

    FakeNvApi::Reset();
    RetryWaitCounter::Count() = 0;
    // The statuses are used in order: two failures cause two waits, and the third call succeeds
    // and ends the loop, which gives 3 calls and 2 waits. Total is not reset here and not checked
    // again.
    FakeNvApi::SetStatuses(NVAPI_ID_GPU_GetShortName, {NVAPI_NVIDIA_DEVICE_NOT_FOUND, NVAPI_NVIDIA_DEVICE_NOT_FOUND, NVAPI_OK});
    EXPECT_EQ(m_nvapi.GpuGetShortName(GpuHandle(1), szName), NVAPI_OK);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetShortName), 3u);
    EXPECT_EQ(RetryWaitCounter::Count(), 2u);
    // The three attempts above shared one resolve; this second member call adds another, which
    // makes 2.
    m_nvapi.GpuGetShortName(GpuHandle(1), szName);
    EXPECT_EQ(FakeNvApi::GetQueryCount(NVAPI_ID_GPU_GetShortName), 2u);

    // Any other failure returns at once.
    FakeNvApi::Reset();
    RetryWaitCounter::Count() = 0;
    FakeNvApi::SetStatus(NVAPI_ID_GPU_GetAllClocks, NVAPI_INVALID_ARGUMENT);
    EXPECT_EQ(m_nvapi.GpuGetAllClocks(GpuHandle(1), nullptr), NVAPI_INVALID_ARGUMENT);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetAllClocks), 1u);
    EXPECT_EQ(RetryWaitCounter::Count(), 0u);
}

TEST_F(NVAPIInterfaceTest, PowerMonitorLookupsAreNotRetried)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    // The same status makes GpuGetShortName call five times. Here one call and no wait are
    // expected, so a caller of the power monitor learns of a missing GPU at once.
    FakeNvApi::SetStatus(NVAPI_ID_GPU_PowerMonitorGetStatus, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(m_nvapi.NvAPI_GPU_PowerMonitorGetStatus(GpuHandle(1), nullptr), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_PowerMonitorGetStatus), 1u);
    EXPECT_EQ(RetryWaitCounter::Count(), 0u);
}

TEST_F(NVAPIInterfaceTest, OwnLookupOfAnUnresolvedIdAnswersNoImplementation)
{
    ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    // Withdraws one id from the fake. The own lookup then answers without the retry waits, since a
    // function that cannot be resolved is not the status that is retried. QueryInterface gives
    // null for this id while another id still resolves.
    FakeNvApi::SetResolvable(NVAPI_ID_GPU_GetSerialNumber, 0);
    char sz[64];
    EXPECT_EQ(m_nvapi.GpuGetSerialNumber(GpuHandle(1), sz), NVAPI_NO_IMPLEMENTATION);
    EXPECT_EQ(m_nvapi.QueryInterface(NVAPI_ID_GPU_GetSerialNumber), nullptr);
    EXPECT_NE(m_nvapi.QueryInterface(NVAPI_ID_GPU_GetVPECount), nullptr);
    EXPECT_EQ(RetryWaitCounter::Count(), 0u);
}

// Init is not called here. The two kinds of member answer differently without the library: own
// lookups find no function and return NVAPI_NO_IMPLEMENTATION, while entry points return
// NVAPI_API_NOT_INITIALIZED. Code that tests for a missing driver must expect both.
TEST_F(NVAPIInterfaceTest, OwnLookupsWithoutTheLibraryNeverLoadIt)
{
    EXPECT_EQ(m_nvapi.QueryInterface(NVAPI_ID_GPU_GetShortName), nullptr);
    char sz[64];
    DWORD dw = 0;
    EXPECT_EQ(m_nvapi.GpuGetShortName(GpuHandle(1), sz), NVAPI_NO_IMPLEMENTATION);
    EXPECT_EQ(m_nvapi.GetGPUIDFromPhysicalGPU(GpuHandle(1), &dw), NVAPI_NO_IMPLEMENTATION);
    EXPECT_EQ(m_nvapi.NvAPI_GPU_PowerMonitorGetInfo(GpuHandle(1), nullptr), NVAPI_NO_IMPLEMENTATION);
    EXPECT_FALSE(NvApiModuleLoaded());
    EXPECT_EQ(RetryWaitCounter::Count(), 0u);
    // Entry points answer as uninitialised.
    EXPECT_EQ(m_nvapi.GpuGetPstates20(GpuHandle(1), nullptr), NVAPI_API_NOT_INITIALIZED);
}

TEST_F(NVAPIInterfaceTest, InitialisedEmulatorAnswersWithoutTheDriver)
{
    // The file describes one GPU and one display attached to it. It has no ShortName key, yet
    // GpuGetShortName is expected to answer NVAPI_OK below.
    TempDescriptionFile file("[GPU0]\nDeviceID=00002184\nGPUID=300\nBusID=3\nFullName=Emulated GPU\n"
                             "[DISPLAY0]\nName=\\\\.\\DISPLAY1\nGPU=0\n");
    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(file.Path()), 1);
    m_nvapi.SetEmulator(&emulator);
    EXPECT_EQ(m_nvapi.GetEmulator(), &emulator);

    // With an initialised emulator attached, Init succeeds without loading the library, and
    // IsInitialized reports 1 on the emulator's account. The emulator has to be attached before
    // Init for this.
    EXPECT_EQ(m_nvapi.Init(), NVAPI_OK);
    EXPECT_FALSE(NvApiModuleLoaded());
    EXPECT_EQ(m_nvapi.IsInitialized(), 1);

    NvPhysicalGpuHandle__* handles[128] = {};
    DWORD dwCount = 0;
    EXPECT_EQ(m_nvapi.GetPhysicalGPUHandles(handles, &dwCount), NVAPI_OK);
    ASSERT_EQ(dwCount, 1u);
    EXPECT_EQ(handles[0], GpuHandle(0xBB0000));
    DWORD dwGpuId = 0, dwBus = 0;
    EXPECT_EQ(m_nvapi.GetGPUIDFromPhysicalGPU(handles[0], &dwGpuId), NVAPI_OK);
    // GPUID is read as hexadecimal, so 300 in the file becomes 0x300.
    EXPECT_EQ(dwGpuId, 0x300u);
    EXPECT_EQ(m_nvapi.GpuGetBusId(handles[0], &dwBus), NVAPI_OK);
    EXPECT_EQ(dwBus, 3u);
    char szName[64] = {0};
    EXPECT_EQ(m_nvapi.GpuGetShortName(handles[0], szName), NVAPI_OK);  // an own lookup, emulated
    EXPECT_EQ(m_nvapi.GpuGetFullName(handles[0], szName), NVAPI_OK);
    EXPECT_STREQ(szName, "Emulated GPU");
    NvDisplayHandle__* hDisplay = nullptr;
    EXPECT_EQ(m_nvapi.EnumNvidiaDisplayHandle(0, &hDisplay), NVAPI_OK);
    // There is one display, so index 1 is past the end. A caller that counts upwards has to stop
    // on this status.
    EXPECT_EQ(m_nvapi.EnumNvidiaDisplayHandle(1, &hDisplay), NVAPI_INVALID_ARGUMENT);
    EXPECT_EQ(m_nvapi.GetUnAttachedAssociatedNvidiaDisplayName(nullptr, szName), NVAPI_INVALID_ARGUMENT);
    // A member the emulator does not know still goes to the driver's entry point.
    EXPECT_EQ(m_nvapi.GpuGetPstates20(handles[0], nullptr), NVAPI_API_NOT_INITIALIZED);
    EXPECT_EQ(RetryWaitCounter::Count(), 0u);

    // Uninit unloads the driver whether or not an emulator answers.
    m_nvapi.Uninit();
    // The emulator is still attached, so the interface counts as initialised even after Uninit; it
    // takes SetEmulator(nullptr) to end that.
    EXPECT_EQ(m_nvapi.IsInitialized(), 1);
    m_nvapi.SetEmulator(nullptr);
    EXPECT_EQ(m_nvapi.IsInitialized(), 0);
}

TEST_F(NVAPIInterfaceTest, UninitialisedEmulatorIsIgnored)
{
    // A device id of 0 as the file's sole GPU makes the emulator's Init return 0, which leaves an
    // object that can be attached but does not answer.
    TempDescriptionFile file("[GPU0]\nDeviceID=0\n");
    CNVAPIEmulator emulator;
    EXPECT_EQ(emulator.Init(file.Path()), 0);
    m_nvapi.SetEmulator(&emulator);

    EXPECT_EQ(m_nvapi.Init(), NVAPI_OK);
    // The emulator is attached, yet Init goes to the driver: what counts is whether the emulator
    // is initialised, not whether one is set.
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_Initialize), 1u);
    // The handle used below is the one an initialised emulator gives its first GPU, so the
    // driver's 0x2100 and the call count show who answered.
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetGPUIDfromPhysicalGPU, 1, (DWORD)0x2100);
    DWORD dwGpuId = 0;
    EXPECT_EQ(m_nvapi.GetGPUIDFromPhysicalGPU(GpuHandle(0xBB0000), &dwGpuId), NVAPI_OK);
    EXPECT_EQ(dwGpuId, 0x2100u);
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GetGPUIDfromPhysicalGPU), 1u);

    // Copies share the attached emulator.
    CNVAPIInterface copy(m_nvapi);
    EXPECT_EQ(copy.GetEmulator(), &emulator);
}

// The benchmark counts the calls an emulator answers: each hand-over counts once, a call
// that goes to the driver (a member the emulator does not know, or any member while no
// initialised emulator is attached) not at all.
TEST_F(NVAPIInterfaceTest, EachHandOverToTheEmulatorIsCountedOnce)
{
    TempDescriptionFile file("[GPU0]\nDeviceID=00002184\nGPUID=300\nBusID=3\nFullName=Emulated GPU\n"
                             "PerfLevel0CoreClk=300000\n[DISPLAY0]\nName=\\\\.\\DISPLAY1\nGPU=0\n");
    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(file.Path()), 1);

    CNVAPIInterface& n = m_nvapi;
    NvPhysicalGpuHandle__* g = GpuHandle(0xBB0000);
    NvDisplayHandle__* d = reinterpret_cast<NvDisplayHandle__*>(0xDE0000);
    DWORD dw = 0;
    char sz[NVAPI_SHORT_STRING_MAX] = {0};
    NvDisplayHandle__* hd = nullptr;
    NvPhysicalGpuHandle__* hg[NVAPI_MAX_PHYSICAL_GPUS] = {};
    // The emulator may read or write these records, so the handed-over members get real ones,
    // unlike the null pointers in the driver table above.
    NV_DISPLAY_DRIVER_VERSION version = {};
    NV_GPU_THERMAL_SETTINGS_V2 thermal = {};
    NV_GPU_GETCOOLER_SETTINGS_V4 cooler = {};
    NV_GPU_SETCOOLER_LEVEL_V2 levels = {};
    NV_GPU_PERF_CLOCK_TABLE clocks = {};

    // bHandedOver tells whether the emulator knows the member. It matters to the expectation in
    // the loop only while an emulator is attached.
    struct CASE
    {
        const char* pszName;
        bool bHandedOver;
        std::function<void()> call;
    };
    // The returned statuses are dropped, as a refused call counts as well:
    // GetUnAttachedAssociatedNvidiaDisplayName with a null handle is refused by the emulator and
    // is still expected to count once. The last three rows are members that go past the emulator.
    const CASE cases[] = {
        {"GetPhysicalGPUHandles", true, [&] { n.GetPhysicalGPUHandles(hg, &dw); }},
        {"EnumNvidiaDisplayHandle", true, [&] { n.EnumNvidiaDisplayHandle(0, &hd); }},
        {"GetAssociatedNvidiaDisplayName", true, [&] { n.GetAssociatedNvidiaDisplayName(d, sz); }},
        {"GetUnAttachedAssociatedNvidiaDisplayName", true, [&] { n.GetUnAttachedAssociatedNvidiaDisplayName(nullptr, sz); }},
        {"GetDisplayDriverVersion", true, [&] { n.GetDisplayDriverVersion(d, &version); }},
        {"GetPhysicalGPUFromDisplay", true, [&] { n.GetPhysicalGPUFromDisplay(d, hg, &dw); }},
        {"GetGPUIDFromPhysicalGPU", true, [&] { n.GetGPUIDFromPhysicalGPU(g, &dw); }},
        {"GpuGetBusId", true, [&] { n.GpuGetBusId(g, &dw); }},
        {"GpuGetBusSlotId", true, [&] { n.GpuGetBusSlotId(g, &dw); }},
        {"GpuGetPCIIdentifiers", true, [&] { n.GpuGetPCIIdentifiers(g, &dw, &dw, &dw, &dw); }},
        {"GpuGetFullName", true, [&] { n.GpuGetFullName(g, sz); }},
        {"GpuGetShortName", true, [&] { n.GpuGetShortName(g, sz); }},
        {"GpuGetThermalSettings", true, [&] { n.GpuGetThermalSettings(g, 15, &thermal); }},
        {"GpuGetCoolerSettings", true, [&] { n.GpuGetCoolerSettings(g, 7, &cooler); }},
        {"GpuSetCoolerLevels", true, [&] { n.GpuSetCoolerLevels(g, 7, &levels); }},
        {"GpuGetPerfClocks", true, [&] { n.GpuGetPerfClocks(g, 0, &clocks); }},
        {"GpuSetPerfClocks", true, [&] { n.GpuSetPerfClocks(g, 0, &clocks); }},
        {"GpuGetPstates20", false, [&] { n.GpuGetPstates20(g, nullptr); }},
        {"GpuGetAllClocks", false, [&] { n.GpuGetAllClocks(g, nullptr); }},
        {"GpuGetVoltages", false, [&] { n.GpuGetVoltages(g, nullptr); }},
    };
    // The table runs twice, with the emulator and with none. The cast gives both list elements one
    // type, which the braced list needs, as a bare nullptr has a type of its own. Nothing has
    // called Init, so in the second round there is no driver to answer either, and the counter
    // must not move.
    for (CNVAPIEmulator* pEmulator : {&emulator, static_cast<CNVAPIEmulator*>(nullptr)})
    {
        n.SetEmulator(pEmulator);
        for (const CASE& c : cases)
        {
            SCOPED_TRACE(std::string(c.pszName) + (pEmulator ? " emulated" : " on the driver"));
            // The counter keeps growing from case to case, so each call is measured by the
            // difference.
            unsigned long ulBefore = GetCallCounts().ulEmulatorCalls;
            c.call();
            // The && binds tighter than the conditional operator: 1 is expected when an emulator
            // is attached and knows the member, and 0 in the other three combinations.
            EXPECT_EQ(GetCallCounts().ulEmulatorCalls - ulBefore, pEmulator && c.bHandedOver ? 1u : 0u);
        }
    }
}
