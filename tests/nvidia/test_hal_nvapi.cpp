// CHALImplementationNVAPI through CHAL::Init with the NVIDIA emulator: GPU order and
// locations, the select/restore rule, the clock table edits, the one-shot caches, the
// identity strings and the multi-GPU mode strings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HAL.h"
#include "HALImplementationNVAPI.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"
#include "NvApiTestSupport.h"
#include "TestHost.h"
#include "VeltraOSVersion.h"
#include "VeltraTestMode.h"

namespace
{

// The host's wrapper with the options that only a derived class may set.
class CTestNVAPIWrapper : public CNVAPIWrapper
{
public:
    // The empty override replaces the base class's step, so nothing it would do takes part in
    // these tests.
    void PostInit() override {}
    using CNVAPIWrapper::m_bPerfClocksTest;
    using CNVAPIWrapper::m_bShaderClock;
    using CNVAPIWrapper::m_bSortGpus;
};

struct GpuSection
{
    std::string strName;
    DWORD dwDeviceID;
    DWORD dwBusID;
    // Written as the section's GPUID. When the bus given above is 0, as in the sorting test, the
    // expected location can come only from this value.
    DWORD dwGpuID;
    std::string strExtra;  // further lines, each ending in "\n"
};

// One emulated GPU with three legacy levels; level 2 is the current one.
std::string Section(int nIndex, const GpuSection& gpu)
{
    // The whole head has to fit in 512 bytes, because sprintf does not check the size. The fixed
    // text takes about 270 characters, so the longest name used here, 100 characters, fits with
    // its terminator. A much longer name or more fixed lines need a larger buffer.
    char szHead[512];
    sprintf(szHead,
            "[GPU%d]\nDeviceID=%08lX\nSubsysID=85AA1043\nRevision=000000A1\nBusID=%lu\nBusSlotID=0\nGPUID=%lX\n"
            "TemperatureGPU=52\nTemperatureGPUMin=52\nTemperatureGPUMax=52\nTemperaturePCB=40\n"
            "TemperaturePCBMin=40\nTemperaturePCBMax=40\nPerfFlags=200\nPerfLevel=2\nFullName=%s\nShortName=GP%d\n",
            nIndex, (unsigned long)gpu.dwDeviceID, (unsigned long)gpu.dwBusID, (unsigned long)gpu.dwGpuID,
            gpu.strName.c_str(), nIndex);
    return std::string(szHead) +
           "PerfLevel0CoreClkDef=405000\nPerfLevel0CoreClkMin=405000\nPerfLevel0CoreClkMax=405000\n"
           "PerfLevel0MemoryClkDef=810000\nPerfLevel0MemoryClkMin=810000\nPerfLevel0MemoryClkMax=810000\n"
           "PerfLevel1CoreClkDef=500000\nPerfLevel1CoreClkMin=300000\nPerfLevel1CoreClkMax=700000\n"
           "PerfLevel1MemoryClkDef=2000000\nPerfLevel1MemoryClkMin=1000000\nPerfLevel1MemoryClkMax=3000000\n"
           "PerfLevel2CoreClkDef=600000\nPerfLevel2CoreClkMin=300000\nPerfLevel2CoreClkMax=700000\n"
           "PerfLevel2MemoryClkDef=4000000\nPerfLevel2MemoryClkMin=3000000\nPerfLevel2MemoryClkMax=5000000\n" +
           gpu.strExtra;
}

// Joins one section per GPU, numbered by its place in the vector, and a single display section.
// strDisplayGpus lists the GPU indexes that drive that display: "0" means a single GPU, while
// "0,1" joins two, which the multi-GPU strings depend on. The driver version is a whole number
// whose last two digits are the fraction, so 53699 reads as 536.99.
std::string Description(const std::vector<GpuSection>& gpus, const std::string& strDisplayGpus = "0",
                        DWORD dwDriverVersion = 53699)
{
    std::string strText;
    for (size_t i = 0; i < gpus.size(); i++)
        strText += Section((int)i, gpus[i]);
    char szDisplay[256];
    sprintf(szDisplay, "[DISPLAY0]\nName=\\\\.\\DISPLAY1\nDriverVersion=%lu\nGPU=%s\n", (unsigned long)dwDriverVersion,
            strDisplayGpus.c_str());
    return strText + szDisplay;
}

class HalNvapi : public ::testing::Test
{
protected:
    // Fixes the environment before a host exists: the test mode is cleared and then switched on,
    // and Windows reports itself as 10.0 build 19045 whatever machine runs the tests.
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
    }
    void TearDown() override
    {
        // The host goes first, while the test mode and the Windows version override are still in
        // force, so its shutdown sees the same environment as its start.
        m_host.reset();
        CVeltraTestMode::Reset();
        g_osVersion.ClearOverride();
    }

    // Starts a host over the description; the wrapper's options are set by configure.
    void Start(const std::string& strDescription, std::function<void(CTestNVAPIWrapper&)> configure = nullptr)
    {
        // The description has to be on disk before Init, since the host is given only the path of
        // the file.
        m_file.Write(strDescription);
        // A test may call Start again, as the multi-GPU mode test does for each case. The new host
        // is then constructed before the previous one is destroyed.
        m_host.reset(new CTestHost());
        m_host->m_bEmulator = 1;
        m_host->m_strNVAPIEmulatorPath = m_file.Path();
        // The lambda is stored in the host and takes its own copy of configure, so it does not
        // depend on the parameter of Start. It sets the options before handing the wrapper over,
        // so an option such as sorting is in place before the host uses the wrapper.
        m_host->m_initWrappers = [configure](CTestHost& h) {
            CTestNVAPIWrapper* pWrapper = new CTestNVAPIWrapper();
            if (configure)
                configure(*pWrapper);
            h.m_pNVAPIWrapper = pWrapper;
            h.m_pNVAPIEmulator = new CNVAPIEmulator();
        };
        m_host->Init(0, 0, 0);
    }

    CNVAPIWrapper* Wrapper() { return m_host->GetNVAPIWrapper(); }
    CHALImplementationNVAPI* Gpu(DWORD dwIndex)
    {
        // A GPU driven by another implementation gives a null pointer here, as does a null from
        // GetGpu. That is why the tests assert on the result before using it.
        return dynamic_cast<CHALImplementationNVAPI*>(m_host->GetGpu(dwIndex));
    }

    TempDescriptionFile m_file;
    std::unique_ptr<CTestHost> m_host;
};

}  // namespace

TEST_F(HalNvapi, SortedGpusKeepTheirOrderAndDecodeTheirLocationFromTheGpuId)
{
    // All three sections give bus 0, so the location has to be taken from the GPU ID. The sections
    // are also out of order: 0x0300 stands between two entries of 0x2100, and those two differ in
    // name only, which makes the order of equal IDs visible.
    Start(Description({{"Second", 0x1B8010DE, 0, 0x2100, ""},
                       {"First", 0x1B8010DE, 0, 0x0300, ""},
                       {"Third", 0x1B8010DE, 0, 0x2100, ""}},
                      "0"),
          [](CTestNVAPIWrapper& w) { w.m_bSortGpus = 1; });
    ASSERT_EQ(3u, m_host->GetGpuCount());
    // Ascending GPU IDs; equal IDs keep their order.
    const char* names[] = {"First", "Second", "Third"};
    // The expected decoding is 0x0300 to bus 3, device 0 and 0x2100 to bus 2, device 1. The arrays
    // follow the sorted order, not the order of the sections.
    const BYTE buses[] = {3, 2, 2}, devices[] = {0, 1, 1};
    for (DWORD i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, Gpu(i));
        EXPECT_STREQ(names[i], (const char*)Gpu(i)->GetDeviceStr());
        EXPECT_TRUE(Gpu(i)->IsEmulated());
        // Starting from 0xFF makes an output that GetLocation leaves alone fail the comparison,
        // which matters for the zero device and function numbers.
        BYTE b = 0xFF, d = 0xFF, f = 0xFF;
        EXPECT_EQ(1, Gpu(i)->GetLocation(&b, &d, &f));
        EXPECT_EQ(buses[i], b);
        EXPECT_EQ(devices[i], d);
        EXPECT_EQ(0, f);
    }
}

TEST_F(HalNvapi, EveryOperationRestoresTheWrappersSelection)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}, {"B", 0x1C0310DE, 2, 0x200, ""}}, "0,1"));
    ASSERT_EQ(2u, m_host->GetGpuCount());
    CHALImplementationNVAPI* pGpu = Gpu(0);
    ASSERT_NE(nullptr, pGpu);

    // Successful and failing operations alike (offsets and limits fail under emulation).
    std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"GetDeviceStr", [&] { pGpu->GetDeviceStr(); }},
        {"GetCoreClock", [&] { pGpu->GetCoreClock(); }},
        {"SetClocks", [&] { pGpu->SetClocks(650000, 4000000, 0); }},
        {"SetClocksOutOfRange", [&] { pGpu->SetClocks(1, 1, 0); }},
        {"GetCurrentCoreClock", [&] { pGpu->GetCurrentCoreClock(0); }},
        {"GetTemperatures", [&] { LONG t = 0; pGpu->GetTemperatures(&t, &t, &t); }},
        {"GetCoreClockBoost", [&] { pGpu->GetCoreClockBoost(); }},
        {"IsPerfLimitActive", [&] { pGpu->IsPerfLimitActive(1); }},
        {"GetHardwareString", [&] { pGpu->GetHardwareString(1); }},
        {"GetMultiGpuModeStr", [&] { pGpu->GetMultiGpuModeStr(); }},
        {"IsSimilarGpu", [&] { pGpu->IsSimilarGpu(Gpu(1)); }},
        {"IsLost", [&] { pGpu->IsLost(); }},
        {"TestClocks", [&] { pGpu->TestClocks(650000, 4000000, 0, 2, 0); }},
        {"GetGpuUsage", [&] { pGpu->GetGpuUsage(); }},
    };
    for (auto& operation : operations)
    {
        SCOPED_TRACE(operation.first);
        // GPU 1 is selected again before every operation while the operations run on GPU 0. An
        // operation that forgets to restore the selection is therefore caught, and it cannot spoil
        // the check of the next one.
        ASSERT_TRUE(Wrapper()->SelectGpu(1));
        operation.second();
        EXPECT_EQ(1u, Wrapper()->GetSelectedGpu());
        // Emulated handles are the base value plus the GPU's index, so this checks that the stored
        // handle was restored along with the index. An index of 1 with GPU 0's handle would send
        // later calls to the wrong GPU.
        EXPECT_EQ(Wrapper()->GetGpuHandle(), (NvPhysicalGpuHandle__*)(UINT_PTR)(NVAPI_EMULATOR_GPU_HANDLE_BASE + 1));
    }
}

TEST_F(HalNvapi, SetClocksWritesTheLastLevelAndReadsBack)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}}));
    CHALImplementationNVAPI* pGpu = Gpu(0);
    ASSERT_NE(nullptr, pGpu);
    EXPECT_EQ(600000u, pGpu->GetCoreClock());
    EXPECT_EQ(300000u, pGpu->GetCoreClockMin());
    EXPECT_EQ(700000u, pGpu->GetCoreClockMax());
    EXPECT_TRUE(pGpu->IsCoreClockControlSupported());

    // Level 3 is clamped to level 2, the last of three.
    ASSERT_TRUE(m_host->SelectGpu(0));
    // Both values lie inside level 2's limits: 650000 between 300000 and 700000, and 4500000
    // between 3000000 and 5000000. Level 1 ends at 3000000 for memory, so the same request would
    // not fit there.
    EXPECT_EQ(1, m_host->SetClocks(650000, 4500000, 0, 0));
    EXPECT_EQ(650000u, pGpu->GetCoreClock());
    EXPECT_EQ(4500000u, pGpu->GetMemoryClock());
    EXPECT_EQ(600000u, pGpu->GetDefaultCoreClock());

    // Level 1 still has its core clock of 500000, which shows that the write went to the last
    // level alone.
    DWORD dwLevel1Core = 0;
    ASSERT_TRUE(Wrapper()->SelectGpu(0));
    ASSERT_TRUE(Wrapper()->GetPerfClocks(1, &dwLevel1Core, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                         NULL, NULL));
    EXPECT_EQ(500000u, dwLevel1Core);
}

TEST_F(HalNvapi, TestClocksStoresNothingAndHonoursTheTestLimit)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, "PerfTestLimit=110\n"}}),
          [](CTestNVAPIWrapper& w) { w.m_bPerfClocksTest = 1; });
    CHALImplementationNVAPI* pGpu = Gpu(0);
    ASSERT_NE(nullptr, pGpu);
    EXPECT_TRUE(pGpu->IsClockTestSupported());

    // 110 % of the default core clock 600000 kHz is 660000 kHz.
    EXPECT_EQ(0, pGpu->TestClocks(661000, 4000000, 0, 1, 0));
    // The refused 661000 is below the level's own maximum of 700000, so it is the test limit that
    // rejects it and not the clock range. The fourth argument is the number of tries.
    EXPECT_EQ(1, pGpu->TestClocks(660000, 4000000, 0, 3, 0));
    EXPECT_EQ(1, pGpu->TestClocks(661000, 4000000, 0, 0, 0));  // no try: nothing to fail
    // The core clock is still 600000 although a test at 660000 has just succeeded.
    EXPECT_EQ(600000u, pGpu->GetCoreClock());
}

TEST_F(HalNvapi, ClockTestsNeedTheHostsPermission)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}}));
    ASSERT_NE(nullptr, Gpu(0));
    EXPECT_FALSE(Gpu(0)->IsClockTestSupported());
}

TEST_F(HalNvapi, CurrentClocksAreHandedOutOncePerFetch)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}}));
    CHALImplementationNVAPI* pGpu = Gpu(0);
    ASSERT_NE(nullptr, pGpu);

    // The core clock fetches the group; the memory clock of that fetch is still waiting
    // when the clocks change, and only its next request fetches anew.
    EXPECT_EQ(600000u, pGpu->GetCurrentCoreClock(0));
    ASSERT_EQ(1, pGpu->SetClocks(650000, 4500000, 0));
    EXPECT_EQ(4000000u, pGpu->GetCurrentMemoryClock());
    EXPECT_EQ(4500000u, pGpu->GetCurrentMemoryClock());
    // The memory request before this one fetched the whole group after the change, so the core
    // clock now reads 650000 as well.
    EXPECT_EQ(650000u, pGpu->GetCurrentCoreClock(0));
}

TEST_F(HalNvapi, TemperaturesAreHandedOutOncePerFetch)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}}));
    CHALImplementationNVAPI* pGpu = Gpu(0);
    ASSERT_NE(nullptr, pGpu);
    // The value 7 sets three bits, as many as GetTemperatures has outputs. A capability bit does
    // not promise a value: the memory request below returns 1 and still leaves its output at -1.
    EXPECT_EQ(7u, pGpu->GetTemperaturesCaps());

    LONG nGpu = 0, nPcb = 0, nMemory = -1;
    EXPECT_EQ(1, pGpu->GetTemperatures(&nGpu, NULL, NULL));
    EXPECT_EQ(52, nGpu);
    EXPECT_EQ(1, pGpu->GetTemperatures(NULL, &nPcb, NULL));
    EXPECT_EQ(40, nPcb);
    // The emulated GPU has no memory sensor: the refresh answers, the value stays unset.
    EXPECT_EQ(1, pGpu->GetTemperatures(NULL, NULL, &nMemory));
    EXPECT_EQ(-1, nMemory);
}

TEST_F(HalNvapi, DriverAndHardwareStrings)
{
    // The low word of 0x268410DE is the vendor and the high word the device, which gives VEN_10DE
    // and DEV_2684 in the hardware string. The revision 000000A1 is shortened to its last two
    // digits.
    Start(Description({{"A", 0x268410DE, 1, 0x100, ""}}, "0", 53699));
    CHALImplementationNVAPI* pGpu = Gpu(0);
    ASSERT_NE(nullptr, pGpu);
    // Emulated GPUs have no low-level interface: the base strings are empty.
    EXPECT_STREQ("536.99", (const char*)pGpu->GetDriverStr(0));
    EXPECT_STREQ("536.99", (const char*)pGpu->GetDriverStr(1));
    EXPECT_STREQ("VEN_10DE&DEV_2684&SUBSYS_85AA1043&REV_A1", (const char*)pGpu->GetHardwareString(0));
    EXPECT_STREQ("VEN_10DE&DEV_2684&SUBSYS_85AA1043&REV_A1&BUS_1&DEV_0&FN_0",
                 (const char*)pGpu->GetHardwareString(1));
    EXPECT_STREQ("GP0", (const char*)pGpu->GetCoreFamilyStr());
    EXPECT_FALSE(pGpu->IsLost());
}

TEST_F(HalNvapi, DriverStringWithoutAWrapperComesFromTheWindowsVersion)
{
    // No host is started, so the object has no wrapper. Each reading then gives its own value for
    // "nothing": an empty string, 0xFFFFFFFF for a usage and 0 for a clock. For the driver string,
    // the Windows version set by the fixture applies.
    CHALImplementationNVAPI unbound;
    EXPECT_STREQ("", (const char*)unbound.GetDriverStr(0));
    EXPECT_EQ(0xFFFFFFFFu, unbound.GetGpuUsage());
    EXPECT_EQ(0u, unbound.GetCoreClock());
}

TEST_F(HalNvapi, LongNamesKeepTheirTerminator)
{
    Start(Description({{std::string(100, 'N'), 0x1B8010DE, 1, 0x100, ""}}));
    ASSERT_NE(nullptr, Gpu(0));
    // Of the 100 characters 63 are kept, which leaves the last byte of a 64-byte name field for
    // the terminator.
    EXPECT_EQ(std::string(63, 'N'), (const char*)Gpu(0)->GetDeviceStr());
}

TEST_F(HalNvapi, MultiGpuModeStrings)
{
    const struct
    {
        int nGpus;
        const char* pszMode;
    } cases[] = {{1, ""}, {2, "2-way SLI"}, {3, "3-way SLI"}, {4, "Quad SLI"}, {5, "5 GPU"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nGpus);
        std::vector<GpuSection> gpus;
        std::string strList;
        for (int i = 0; i < c.nGpus; i++)
        {
            // Bus numbers and GPU IDs differ for each GPU while the device ID is shared, so the
            // GPUs are distinct boards of one model.
            gpus.push_back({"G", 0x1B8010DE, (DWORD)(i + 1), (DWORD)(0x100 * (i + 1)), ""});
            strList += (i ? "," : "") + std::to_string(i);
        }
        Start(Description(gpus, strList));
        ASSERT_NE(nullptr, Gpu(0));
        EXPECT_STREQ(c.pszMode, (const char*)Gpu(0)->GetMultiGpuModeStr());
        // The mode name stays "SLI" even for a single GPU, whose mode string is empty, so the name
        // alone does not tell whether several GPUs work together.
        EXPECT_STREQ("SLI", (const char*)Gpu(0)->GetMultiGpuModeName());
    }
}

TEST_F(HalNvapi, FailedEnumerationLeavesNoGpuCounted)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}, {"B", 0x1B8010DE, 2, 0x200, ""}}));
    ASSERT_EQ(2u, Wrapper()->GetGpuCount());

    // Without the emulator (and without a driver) the enumeration fails.
    CNVAPIEmulator* pEmulator = Wrapper()->GetEmulator();
    Wrapper()->SetEmulator(NULL);
    EXPECT_EQ(0, Wrapper()->SelectDevices(0, 1));
    EXPECT_EQ(0u, Wrapper()->GetGpuCount());
    EXPECT_EQ(nullptr, Wrapper()->GetGpuHandle());
    // The emulator is attached again so that the host shuts down with the same wrapper setup it
    // was started with.
    Wrapper()->SetEmulator(pEmulator);
}

TEST_F(HalNvapi, SelectionOutsideTheTableLeavesNoGpuSelected)
{
    Start(Description({{"A", 0x1B8010DE, 1, 0x100, ""}, {"B", 0x1B8010DE, 2, 0x200, ""}}));
    // A failed selection does not keep the previous GPU: the handle becomes null, so a caller that
    // ignores the result has no valid GPU selected.
    EXPECT_EQ(0, Wrapper()->SelectGpu(5));
    EXPECT_EQ(nullptr, Wrapper()->GetGpuHandle());
    // This overload selects by bus, device and function. GPU B is on bus 2, so index 1 is
    // expected.
    EXPECT_EQ(1, Wrapper()->SelectGpu((BYTE)2, (BYTE)0, (BYTE)0));
    EXPECT_EQ(1u, Wrapper()->GetSelectedGpu());
    EXPECT_EQ(0xFFFFFFFFu, Wrapper()->FindGpu(9, 0, 0));
}
