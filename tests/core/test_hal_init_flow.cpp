// A whole CHAL start-up: an NVIDIA wrapper that counts as up (its library is in the
// process, though no GPU answers) and vendor-neutral GPU objects for the test adapters.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "HAL.h"
#include "HalInitAdapters.h"
#include "HALImplementationUnified.h"
#include "LowLevelHwInterface.h"
#include "TestHost.h"
#include "VeltraDriver.h"
#include "VeltraOSVersion.h"
#include "VeltraTestMode.h"

namespace
{

// Loads a copy of the empty test module as nvapi.dll, once per process.
bool LoadStandInVendorModule()
{
    // Stays set for the life of the process and is never freed, so later tests return at once.
    // After a failed attempt it is still NULL and the next call tries again.
    static HMODULE hModule = NULL;
    if (hModule)
        return true;
    char szPath[MAX_PATH] = {0};
    if (!GetModuleFileNameA(NULL, szPath, MAX_PATH))
        return false;
    char* pSlash = strrchr(szPath, '\\');
    if (!pSlash)
        return false;
    // Cuts the name behind the last backslash and keeps the backslash: "C:\out\tests.exe" becomes
    // "C:\out\".
    pSlash[1] = '\0';
    std::string strBin = szPath;
    std::string strSource = strBin + "fakes\\halmodule.dll";

    char szTemp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, szTemp);
    // The process ID keeps test processes that run at the same time out of each other's folder,
    // where a loaded DLL could not be overwritten.
    std::string strFolder = std::string(szTemp) + "gpuhal_flow_" + std::to_string(GetCurrentProcessId());
    // The result is ignored because the folder may exist already; if it is really missing, the
    // copy below fails.
    CreateDirectoryA(strFolder.c_str(), NULL);
    std::string strTarget = strFolder + "\\nvapi.dll";
    if (!CopyFileA(strSource.c_str(), strTarget.c_str(), FALSE))
        return false;
    hModule = LoadLibraryA(strTarget.c_str());
    // The second check looks the module up by its bare name, which is why the copy has to be
    // called nvapi.dll.
    return hModule != NULL && GetModuleHandleA("nvapi.dll") != NULL;
}

// The hooks of the start-up itself; the chip detection hooks depend on the chip drivers.
std::vector<std::string> StartupHooks(const CTestHost& host)
{
    // The remaining names keep their order, so a test can compare the whole list or index into it.
    std::vector<std::string> hooks;
    for (const std::string& strHook : host.Hooks())
        if (strHook != "PreInitVRM" && strHook != "PreInitSensor" && strHook != "LoadVRMCache" &&
            strHook != "SaveVRMCache")
            hooks.push_back(strHook);
    return hooks;
}

class HalInitFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(LoadStandInVendorModule());
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
        // Buses 1 and 2 give two adapters at different locations and so two GPU objects.
        for (DWORD dwBus = 1; dwBus <= 2; dwBus++)
            HalTestAddWorkingAdapter(dwBus);
        m_host.m_bEnableUnifiedImplementations = 1;
        // Makes a new wrapper on each call, because CHAL owns the pointer and deletes it in
        // Uninit.
        m_host.m_initWrappers = [](CTestHost& h) { h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper(); };
    }
    void TearDown() override
    {
        // Comes first, so that the host gives up its interfaces and GPU objects while the test
        // mode is still on.
        m_host.Uninit();
        CVeltraTestMode::Reset();
        g_osVersion.ClearOverride();
    }

    CTestHost m_host;
};

}  // namespace

TEST_F(HalInitFlow, HooksRunInStartupOrder)
{
    ASSERT_EQ(1, m_host.Init(0, 1, 0));
    // With two GPUs the objects are all created before the selection. Then each GPU is asked for
    // and given its interface in turn, and device detection starts only after both have one. The
    // hardware check comes last, when the host can look at the finished list.
    const std::vector<std::string> expected = {
        "UninitWrappers",       "PreInitCpu",           "PreInitGpus",         "InitWrappers",
        "PreInitImplementation", "PreInitImplementation", "PostInitImplementations", "OnSelectGpu",
        "IsHwInterfaceEnabled", "PreInitHwInterface",   "IsHwInterfaceEnabled", "PreInitHwInterface",
        "PreInitI2CDevices",    "PreInitI2CDevices",    "IsHardwareSupported"};
    EXPECT_EQ(expected, StartupHooks(m_host));
    EXPECT_TRUE(m_host.Messages().empty());

    ASSERT_EQ(2u, m_host.GetGpuCount());
    std::vector<const void*> detected, interfaces;
    for (const TEST_HOST_CALL& call : m_host.m_calls)
    {
        if (call.strHook == "PreInitI2CDevices")
            detected.push_back(call.pObject);
        if (call.strHook == "PreInitHwInterface")
            interfaces.push_back(call.pObject);
    }
    EXPECT_EQ((std::vector<const void*>{m_host.GetGpu(0), m_host.GetGpu(1)}), detected);
    ASSERT_EQ(2u, interfaces.size());
    // The interface shown to the hook is the very object the GPU ends up holding, not a temporary
    // one.
    EXPECT_EQ(interfaces[0], m_host.GetGpu(0)->GetHwInterface());
    EXPECT_EQ(interfaces[1], m_host.GetGpu(1)->GetHwInterface());
}

TEST_F(HalInitFlow, UnsupportedHardwareFailsButKeepsEverything)
{
    m_host.m_bHardwareSupported = 0;
    // Looking up index 1 inside the hook works because the list is complete before the interfaces
    // are set up.
    m_host.m_isHwInterfaceEnabled = [this](CHALImplementation* p) { return p == m_host.GetGpu(1) ? 0 : 1; };
    EXPECT_EQ(0, m_host.Init(0, 1, 0));
    EXPECT_EQ(std::vector<std::string>{"No supported hardware detected!"}, m_host.Messages());
    // The message is the last recorded call: nothing is undone after the hardware check fails.
    EXPECT_EQ(0x30u, m_host.m_calls.back().dwValue);
    ASSERT_EQ(2u, m_host.GetGpuCount());
    EXPECT_NE(nullptr, m_host.GetGpu(0)->GetHwInterface());
    EXPECT_EQ(nullptr, m_host.GetGpu(1)->GetHwInterface());  // refused by the hook
    EXPECT_NE(nullptr, m_host.GetNVAPIWrapper());

    // A failed Init leaves its objects in place, so it takes an explicit Uninit to release them.
    m_host.Uninit();
    EXPECT_EQ(0u, m_host.GetGpuCount());
    EXPECT_EQ(nullptr, m_host.GetNVAPIWrapper());
}

// A wrapper that is up lets the start-up through even with no vendor-neutral objects.
TEST_F(HalInitFlow, WrapperUpWithoutGpusSucceeds)
{
    // Takes back the setting from SetUp, so the adapters yield no objects.
    m_host.m_bEnableUnifiedImplementations = 0;
    EXPECT_EQ(1, m_host.Init(0, 1, 0));
    EXPECT_EQ(0u, m_host.GetGpuCount());
    EXPECT_EQ(1, m_host.CountCalls("IsHardwareSupported"));
    EXPECT_EQ(0, m_host.CountCalls("OnSelectGpu"));
}

// Another driver version in use is only a warning: it is shown once, before the CPU
// start-up, and the start-up still succeeds.
TEST_F(HalInitFlow, DriverVersionWarningDoesNotFailTheStartup)
{
    CVeltraTestMode::SetDriverLoadResult(0);
    CVeltraTestMode::SetDriverVersionCorrect(0);
    // The last argument asks for the driver load, which the other tests of this fixture leave out.
    ASSERT_EQ(1, m_host.Init(0, 1, 1));
    const std::vector<std::string> messages = m_host.Messages();
    ASSERT_EQ(1u, messages.size());
    // A position of 0 means the message starts with this text; the rest of it is not compared
    // here.
    EXPECT_EQ(0u, messages[0].find("This application is designed to use Veltra.sys driver v1.8. "));
    std::vector<std::string> hooks = StartupHooks(m_host);
    ASSERT_GE(hooks.size(), 3u);
    // Index 0 is UninitWrappers, so the warning is the first thing shown and still comes before
    // the CPU step.
    EXPECT_EQ("ShowMessage", hooks[1]);
    EXPECT_EQ("PreInitCpu", hooks[2]);
}
