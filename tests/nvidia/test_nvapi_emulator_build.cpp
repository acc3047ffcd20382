// CNVAPIEmulator::Build records a description file from the (fake) driver through
// CNVAPIInterface, and the emulator reads it back.
#include <cstring>

#include "NVAPIEmulator.h"
#include "NVAPIInterface.h"
#include "NvApiTestSupport.h"

namespace
{
const UINT_PTR GPU_A = 0x1000;
const UINT_PTR GPU_B = 0x2000;
const UINT_PTR DISPLAY_0 = 0x3000;

// args[0] holds the GPU handle itself, while the later entries hold the caller's output pointers
// in the order of the driver call; Arg turns them back into typed pointers.
int PciIdentifiers(void*, DWORD, const UINT_PTR* args, DWORD)
{
    bool bA = args[0] == GPU_A;
    *Arg<DWORD>(args, 1) = bA ? 0x2684 : 0x1C03;
    *Arg<DWORD>(args, 2) = bA ? 0x88AC1043 : 0x37311462;
    *Arg<DWORD>(args, 3) = 0xA1;
    *Arg<DWORD>(args, 4) = bA ? 0x2684 : 0x1C03;
    return 0;
}

int BusId(void*, DWORD, const UINT_PTR* args, DWORD)
{
    *Arg<DWORD>(args, 1) = args[0] == GPU_A ? 1 : 2;
    return 0;
}

int GpuId(void*, DWORD, const UINT_PTR* args, DWORD)
{
    *Arg<DWORD>(args, 1) = args[0] == GPU_A ? 0x100 : 0x200;
    return 0;
}

int ThermalSettings(void*, DWORD, const UINT_PTR* args, DWORD)
{
    NV_GPU_THERMAL_SETTINGS_V2* pSettings = Arg<NV_GPU_THERMAL_SETTINGS_V2>(args, 2);
    // The answer depends on the record's version word and on the request for all sensors, so a
    // caller that filled in either wrongly would get no temperatures.
    if (args[1] != NV_THERMAL_ALL_SENSORS || pSettings->version != NV_GPU_THERMAL_SETTINGS_V2_VER)
        return NVAPI_INVALID_ARGUMENT;
    pSettings->count = 2;
    pSettings->sensor[0].currentTemp = args[0] == GPU_A ? 65 : 55;
    pSettings->sensor[0].target = NV_THERMAL_TARGET_GPU;
    pSettings->sensor[1].currentTemp = 50;
    pSettings->sensor[1].target = NV_THERMAL_TARGET_MEMORY;
    return 0;
}

// Two levels; the driver puts the asked-for level into entry 0.
int PerfClocks(void*, DWORD, const UINT_PTR* args, DWORD)
{
    NV_GPU_PERF_CLOCK_TABLE* pTable = Arg<NV_GPU_PERF_CLOCK_TABLE>(args, 2);
    if (pTable->version != NV_GPU_PERF_CLOCK_TABLE_VER)
        return NVAPI_INVALID_ARGUMENT;
    // The asked-for level arrives by value and shapes the clocks below. Only entry 0 is filled, so
    // a caller needs one call per level to get both.
    DWORD dwLevel = (DWORD)args[1];
    // The refusal comes before any field of the table is written. Build is expected to leave out
    // this GPU's performance keys and still report success.
    if (args[0] == GPU_B)
        return -104;  // a GPU whose clock table cannot be read
    pTable->levelCount = 2;
    pTable->currentLevel = 1;
    pTable->domainCount = 4;
    pTable->flags = 0x200;
    NV_GPU_PERF_CLOCK_LEVEL& entry = pTable->entry[0];
    entry.level = dwLevel;
    entry.flags = 0x3;
    const DWORD ids[4] = {0, 4, 9, 7};
    for (DWORD d = 0; d < 4; d++)
    {
        entry.domain[d].domainId = ids[d];
        // The added d sets the current clock apart from the default: domain 9 at level 0 has d =
        // 2, so its clock is 300002 and its default 300000. A recorder that mixed up the two
        // fields would be noticed there.
        entry.domain[d].clock = 300000 * (dwLevel + 1) + d;
        entry.domain[d].defaultClock = ids[d] == 7 ? 0 : 300000 * (dwLevel + 1);  // the shader: no default
        entry.domain[d].minClock = 100000;
        entry.domain[d].maxClock = 900000 * (dwLevel + 1);
    }
    return 0;
}

int CoolerSettings(void*, DWORD, const UINT_PTR* args, DWORD)
{
    NV_GPU_GETCOOLER_SETTINGS_V4* pSettings = Arg<NV_GPU_GETCOOLER_SETTINGS_V4>(args, 2);
    // Either word of the record (the fake's accepted-version filter picks one per test).
    if (args[1] != NV_COOLER_TARGET_ALL ||
        (pSettings->version != NV_GPU_GETCOOLER_SETTINGS_VER && pSettings->version != NV_GPU_GETCOOLER_SETTINGS_VER_ALT))
        return NVAPI_INVALID_ARGUMENT;
    // The handler sets no default level, and the first test expects 45 for FanSpeed and
    // FanSpeedDef alike. The policies 1 and 32 differ, so swapping current and default would show.
    pSettings->count = 1;
    pSettings->cooler[0].currentLevel = 45;
    pSettings->cooler[0].currentPolicy = 1;
    pSettings->cooler[0].defaultPolicy = 32;
    return 0;
}

int Name(void*, DWORD dwId, const UINT_PTR* args, DWORD)
{
    // One handler serves both name queries and tells them apart by the interface id. The short
    // name is the same for both GPUs, so it is the full name that shows which GPU answered.
    const char* pszName = dwId == NVAPI_ID_GPU_GetFullName ? (args[0] == GPU_A ? "GeForce A" : "GeForce B") : "GB";
    strcpy(Arg<char>(args, 1), pszName);
    return 0;
}

int EnumDisplay(void*, DWORD, const UINT_PTR* args, DWORD)
{
    // args[0] is the display index here, not a handle. Index 0 yields the single display, and the
    // error for any other index is what ends the caller's enumeration.
    if (args[0] != 0)
        return NVAPI_NVIDIA_DEVICE_NOT_FOUND;
    *Arg<UINT_PTR>(args, 1) = DISPLAY_0;
    return 0;
}

int DisplayGpus(void*, DWORD, const UINT_PTR* args, DWORD)
{
    // The display belongs to the second GPU, so the recorded GPU key must be 1, the position in
    // the GPU list. A recorder that wrote 0 regardless would be caught.
    Arg<UINT_PTR>(args, 1)[0] = GPU_B;
    *Arg<DWORD>(args, 2) = 1;
    return 0;
}

// Prepares a fake driver with two GPUs and one display, then initialises the interface that Build
// queries. Tests replace single answers after this, and the replacement applies to later driver
// calls.
class NVAPIEmulatorBuildTest : public NvApiFakeTest
{
protected:
    void SetUp() override
    {
        NvApiFakeTest::SetUp();
        const UINT_PTR gpus[2] = {GPU_A, GPU_B};
        FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, gpus, sizeof(gpus));
        FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, (DWORD)2);
        FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
        FakeNvApi::SetHandler(NVAPI_ID_EnumNvidiaDisplayHandle, EnumDisplay, nullptr);
        FakeNvApi::SetAnswerValue(NVAPI_ID_GetDisplayDriverVersion, 1, (DWORD)53179, 4);
        // The size of 13 covers the 12 characters of the display name and its terminating zero.
        FakeNvApi::SetAnswer(NVAPI_ID_GetAssociatedNvidiaDisplayName, 1, 0, "\\\\.\\DISPLAY1", 13);
        FakeNvApi::SetHandler(NVAPI_ID_GetPhysicalGPUsFromDisplay, DisplayGpus, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetPCIIdentifiers, PciIdentifiers, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetBusId, BusId, nullptr);
        FakeNvApi::SetStatus(NVAPI_ID_GPU_GetBusSlotId, NVAPI_ERROR);
        FakeNvApi::SetHandler(NVAPI_ID_GetGPUIDfromPhysicalGPU, GpuId, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetThermalSettings, ThermalSettings, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetPerfClocks, PerfClocks, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetCoolerSettings, CoolerSettings, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetFullName, Name, nullptr);
        FakeNvApi::SetHandler(NVAPI_ID_GPU_GetShortName, Name, nullptr);
        ASSERT_EQ(m_nvapi.Init(), NVAPI_OK);
    }
    CNVAPIInterface m_nvapi;
    TempDescriptionFile m_file;
};
}  // namespace

TEST_F(NVAPIEmulatorBuildTest, RecordsTheDriversAnswers)
{
    // No recording writes this section, so it would survive if Build merely overwrote keys in
    // place.
    m_file.Write("[Stale]\nKey=1\n");
    CNVAPIEmulator emulator;
    EXPECT_EQ(emulator.Build(&m_nvapi, m_file.Path()), 1);

    EXPECT_EQ(m_file.Read("Stale", "Key"), "");  // the file was deleted first
    // Number formats differ by key: the device id is padded to eight hexadecimal digits, the
    // revision and GPUID are plain hexadecimal, and the driver version 53179 and the default fan
    // policy 32 are decimal.
    EXPECT_EQ(m_file.Read("GPU0", "DeviceID"), "00002684");
    EXPECT_EQ(m_file.Read("GPU0", "SubsysID"), "88AC1043");
    EXPECT_EQ(m_file.Read("GPU0", "Revision"), "A1");
    EXPECT_EQ(m_file.Read("GPU0", "ExtDevID"), "2684");
    EXPECT_EQ(m_file.Read("GPU0", "BusID"), "1");
    EXPECT_EQ(m_file.Read("GPU0", "BusSlotID"), "");  // its query failed
    EXPECT_EQ(m_file.Read("GPU0", "GPUID"), "100");
    EXPECT_EQ(m_file.Read("GPU0", "TemperatureGPU"), "65");
    EXPECT_EQ(m_file.Read("GPU0", "TemperatureUnknownSensor02"), "50");
    EXPECT_EQ(m_file.Read("GPU0", "PerfFlags"), "200");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevels"), "2");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel"), "1");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel1Flags"), "3");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel1CoreClk"), "600000");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel1MemoryClkMax"), "1800000");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel0UnknownDomain09ClkDef"), "300000");
    EXPECT_EQ(m_file.Read("GPU0", "PerfLevel0ShaderClk"), "");  // no default: not recorded
    EXPECT_EQ(m_file.Read("GPU0", "FanSpeed"), "45");
    EXPECT_EQ(m_file.Read("GPU0", "FanSpeedDef"), "45");
    EXPECT_EQ(m_file.Read("GPU0", "FanPolicy"), "1");
    EXPECT_EQ(m_file.Read("GPU0", "FanPolicyDef"), "32");
    EXPECT_EQ(m_file.Read("GPU0", "FullName"), "GeForce A");
    EXPECT_EQ(m_file.Read("GPU0", "ShortName"), "GB");
    // The failed clock table costs the second GPU its performance keys; the result of 1 above and
    // the display section show that recording went on.
    EXPECT_EQ(m_file.Read("GPU1", "PerfLevels"), "");
    EXPECT_EQ(m_file.Read("DISPLAY0", "Name"), "\\\\.\\DISPLAY1");
    EXPECT_EQ(m_file.Read("DISPLAY0", "DriverVersion"), "53179");
    EXPECT_EQ(m_file.Read("DISPLAY0", "GPU"), "1");
    EXPECT_EQ(m_file.Read("DISPLAY1", "Name"), "");
}

TEST_F(NVAPIEmulatorBuildTest, RecordedFileReadsBack)
{
    CNVAPIEmulator recorder;
    ASSERT_EQ(recorder.Build(&m_nvapi, m_file.Path()), 1);

    CNVAPIEmulator emulator;
    ASSERT_EQ(emulator.Init(m_file.Path()), 1);
    ASSERT_EQ(emulator.GetGpuCount(), 2u);
    ASSERT_EQ(emulator.GetDisplayCount(), 1u);
    // The emulator hands out handles of its own instead of the driver's 0x1000 and 0x2000:
    // 0xBB0000 plus the GPU's position in the file, and 0xDE0000 for the first display.
    CNVAPIEmulatorGPU* pA = emulator.GetGPU((NvPhysicalGpuHandle__*)(UINT_PTR)0xBB0000);
    CNVAPIEmulatorGPU* pB = emulator.GetGPU((NvPhysicalGpuHandle__*)(UINT_PTR)0xBB0001);
    EXPECT_EQ(pA->GetDeviceID(), 0x2684u);
    EXPECT_EQ(pA->GetRevision(), 0xA1u);
    EXPECT_EQ(pA->GetGPUID(), 0x100u);
    EXPECT_EQ(pA->GetPerfLevelCount(), 2u);
    EXPECT_EQ(pA->GetPerfLevel(), 1u);
    EXPECT_EQ(pA->GetPerfLevelClock(1, CNVAPIEmulatorGPU::CLOCK_CORE, CNVAPIEmulatorGPU::CLOCK_DEFAULT), 600000u);
    EXPECT_EQ(pA->GetFanPolicyDef(), 32u);
    EXPECT_EQ(pA->GetTemperatureGPU(), 65u);
    EXPECT_STREQ(pB->GetFullName(), "GeForce B");
    EXPECT_EQ(pB->GetPerfLevelCount(), 0u);
    CNVAPIEmulatorDisplay* pDisplay = emulator.GetDisplay((NvDisplayHandle__*)(UINT_PTR)0xDE0000);
    ASSERT_EQ(pDisplay->GetGpuCount(), 1u);
    // GPU=1 in the file becomes the handle of the second GPU, 0xBB0000 + 1.
    EXPECT_EQ(pDisplay->GetGpuHandle(0), (NvPhysicalGpuHandle__*)(UINT_PTR)0xBB0001);
    EXPECT_EQ(pDisplay->GetDriverVersion(), 53179u);
}

TEST_F(NVAPIEmulatorBuildTest, OldDriverRecordsNoFanAndAFailedIdentityLeavesTheSectionEmpty)
{
    // Drops the answers installed by SetUp while m_nvapi stays initialised, so the queries this
    // test relies on have to be set up again below.
    FakeNvApi::Reset();
    const UINT_PTR gpus[1] = {GPU_A};
    FakeNvApi::SetAnswer(NVAPI_ID_EnumPhysicalGPUs, 0, 0, gpus, sizeof(gpus));
    FakeNvApi::SetAnswerValue(NVAPI_ID_EnumPhysicalGPUs, 1, (DWORD)1);
    FakeNvApi::SetStatus(NVAPI_ID_EnumTCCPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    FakeNvApi::SetHandler(NVAPI_ID_EnumNvidiaDisplayHandle, EnumDisplay, nullptr);
    FakeNvApi::SetAnswerValue(NVAPI_ID_GetDisplayDriverVersion, 1, (DWORD)17500, 4);
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetPCIIdentifiers, PciIdentifiers, nullptr);
    // This handler would answer if asked. The call count of 0 further down therefore shows that
    // Build decides from the driver version 17500 not to ask, rather than from a refused query.
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetCoolerSettings, CoolerSettings, nullptr);
    CNVAPIEmulator recorder;
    ASSERT_EQ(recorder.Build(&m_nvapi, m_file.Path()), 1);
    EXPECT_EQ(m_file.Read("GPU0", "DeviceID"), "00002684");
    EXPECT_EQ(m_file.Read("GPU0", "FanSpeed"), "");
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetCoolerSettings), 0u);

    // The handler is removed so that the error status can answer in its place. Earlier call counts
    // stay, which is why the bus query count is taken as a starting value.
    FakeNvApi::SetHandler(NVAPI_ID_GPU_GetPCIIdentifiers, nullptr, nullptr);
    FakeNvApi::SetStatus(NVAPI_ID_GPU_GetPCIIdentifiers, NVAPI_ERROR);
    DWORD dwBusQueries = FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetBusId);
    ASSERT_EQ(recorder.Build(&m_nvapi, m_file.Path()), 1);
    EXPECT_EQ(m_file.Read("GPU0", "DeviceID"), "");
    // Once the identity query has failed, the bus number is not asked for any more, yet Build
    // still returns 1.
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetBusId), dwBusQueries);
}

// The cooler settings are recorded whichever of its two version words the driver knows:
// the usual one in one call, the other one in a second call after the driver refused the
// first; a driver that knows neither leaves the fan keys out.
TEST_F(NVAPIEmulatorBuildTest, RecordsTheCoolerUnderTheVersionWordTheDriverAccepts)
{
    // Each row gives the accepted version word, the expected calls per GPU and the fan speed text,
    // where an empty text means missing keys. The last word matches neither one that Build tries,
    // so both calls are refused.
    const struct
    {
        DWORD dwAccepted;
        DWORD dwCallsPerGpu;
        const char* pszFanSpeed;
    } cases[] = {
        {NV_GPU_GETCOOLER_SETTINGS_VER, 1, "45"},
        {NV_GPU_GETCOOLER_SETTINGS_VER_ALT, 2, "45"},
        {0x303C8, 2, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwAccepted);
        FakeNvApi::SetAcceptedVersion(NVAPI_ID_GPU_GetCoolerSettings, 2, c.dwAccepted);
        DWORD dwCalls = FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetCoolerSettings);
        CNVAPIEmulator recorder;
        ASSERT_EQ(recorder.Build(&m_nvapi, m_file.Path()), 1);
        // With two GPUs the calls double: 2, 4 and 4 for the three rows. Taking the difference
        // keeps earlier rows out of the count.
        EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_GPU_GetCoolerSettings) - dwCalls, 2 * c.dwCallsPerGpu);
        EXPECT_EQ(m_file.Read("GPU0", "FanSpeed"), c.pszFanSpeed);
        // The first character of the empty text is zero, so the third row expects no policy on the
        // second GPU either.
        EXPECT_EQ(m_file.Read("GPU1", "FanPolicyDef"), *c.pszFanSpeed ? "32" : "");
    }
}

// A driver that does not enumerate its GPUs has nothing to record: the recording fails
// and the host's existing description stays as it was.
TEST_F(NVAPIEmulatorBuildTest, ADriverThatListsNoGpuFailsAndKeepsTheFile)
{
    m_file.Write("[GPU0]\nDeviceID=00001234\n");
    FakeNvApi::SetStatus(NVAPI_ID_EnumPhysicalGPUs, NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    CNVAPIEmulator recorder;
    // The GPU list has to be fetched before the old file is deleted; in the reverse order a failed
    // recording would cost the host its description. SetUp already makes the TCC list fail, so
    // neither list answers.
    EXPECT_EQ(recorder.Build(&m_nvapi, m_file.Path()), 0);
    EXPECT_EQ(m_file.Read("GPU0", "DeviceID"), "00001234");
    EXPECT_EQ(FakeNvApi::GetCallCount(NVAPI_ID_EnumNvidiaDisplayHandle), 0u);
}
