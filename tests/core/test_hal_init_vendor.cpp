// A CHAL start-up with vendor GPU objects (from the NVIDIA emulator) and vendor-neutral
// ones side by side: the vendor objects come first, and a display adapter at a vendor
// GPU's location gets no vendor-neutral object.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "HAL.h"
#include "HalInitAdapters.h"
#include "HALImplementationNVAPI.h"
#include "HALImplementationUnified.h"
#include "LowLevelHwInterface.h"
#include "NVAPIEmulator.h"
#include "TestHost.h"
#include "VeltraOSVersion.h"
#include "VeltraTestMode.h"

namespace
{

// One emulated NVIDIA GPU with GPU ID 0x0300 (bus 3, device 0, function 0).
const char* const kDescription =
    "[GPU0]\nDeviceID=1B8010DE\nSubsysID=85AA1043\nRevision=000000A1\nBusID=0\nBusSlotID=0\nGPUID=300\n"
    "TemperatureGPU=52\nTemperatureGPUMin=52\nTemperatureGPUMax=52\nTemperaturePCB=40\n"
    "TemperaturePCBMin=40\nTemperaturePCBMax=40\nPerfFlags=200\nPerfLevel=2\nFullName=Emulated\nShortName=GP0\n"
    "PerfLevel0CoreClkDef=405000\nPerfLevel0CoreClkMin=405000\nPerfLevel0CoreClkMax=405000\n"
    "PerfLevel0MemoryClkDef=810000\nPerfLevel0MemoryClkMin=810000\nPerfLevel0MemoryClkMax=810000\n"
    "[DISPLAY0]\nName=\\\\.\\DISPLAY1\nDriverVersion=53699\nGPU=0\n";

class CEmulatedNVAPIWrapper : public CNVAPIWrapper
{
public:
    void PostInit() override {}
};

class HalInitVendor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szFolder[MAX_PATH] = {0};
        char szPath[MAX_PATH] = {0};
        GetTempPathA(MAX_PATH, szFolder);
        GetTempFileNameA(szFolder, "hiv", 0, szPath);
        m_strPath = szPath;
        FILE* pFile = fopen(szPath, "wb");
        ASSERT_NE(nullptr, pFile);
        fwrite(kDescription, 1, strlen(kDescription), pFile);
        fclose(pFile);

        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
        for (DWORD dwBus : {3u, 5u})
            HalTestAddWorkingAdapter(dwBus);
    }
    void TearDown() override
    {
        m_host.Uninit();
        CVeltraTestMode::Reset();
        g_osVersion.ClearOverride();
        DeleteFileA(m_strPath.c_str());
    }

    std::string m_strPath;
    CTestHost m_host;
};

}  // namespace

TEST_F(HalInitVendor, VendorObjectsFirstAndNoVendorNeutralObjectAtTheirLocation)
{
    m_host.m_bEmulator = 1;
    m_host.m_bEnableUnifiedImplementations = 1;
    m_host.m_strNVAPIEmulatorPath = m_strPath.c_str();
    m_host.m_initWrappers = [](CTestHost& h) {
        h.m_pNVAPIWrapper = new CEmulatedNVAPIWrapper();
        h.m_pNVAPIEmulator = new CNVAPIEmulator();
    };

    ASSERT_EQ(1, m_host.Init(1, 1, 0));
    EXPECT_TRUE(m_host.Messages().empty());
    ASSERT_EQ(2u, m_host.GetGpuCount());

    CHALImplementation* pVendor = m_host.GetGpu(0);
    CHALImplementation* pNeutral = m_host.GetGpu(1);
    ASSERT_NE(nullptr, dynamic_cast<CHALImplementationNVAPI*>(pVendor));
    ASSERT_NE(nullptr, dynamic_cast<CHALImplementationUnified*>(pNeutral));
    EXPECT_EQ(&m_host, pVendor->GetHAL());
    EXPECT_EQ(&m_host, pNeutral->GetHAL());

    BYTE b = 0, d = 0, f = 0;
    ASSERT_EQ(1, pVendor->GetLocation(&b, &d, &f));
    EXPECT_EQ(3, b);
    ASSERT_EQ(1, pNeutral->GetLocation(&b, &d, &f));
    EXPECT_EQ(5, b);
    EXPECT_EQ(pVendor, m_host.FindGpuByLocation(3, 0, 0));

    // Each object passed the host hook before its own start-up, in list order; the
    // requested GPU was selected afterwards.
    std::vector<const void*> created;
    for (const TEST_HOST_CALL& call : m_host.m_calls)
        if (call.strHook == "PreInitImplementation")
            created.push_back(call.pObject);
    EXPECT_EQ((std::vector<const void*>{pVendor, pNeutral}), created);
    EXPECT_EQ(1u, m_host.GetSelectedGpu());

    // The emulated GPU gets no low-level hardware interface; the adapter's object does.
    EXPECT_TRUE(pVendor->IsEmulated());
    EXPECT_EQ(nullptr, pVendor->GetHwInterface());
    EXPECT_NE(nullptr, pNeutral->GetHwInterface());
}
