// CHAL start-up and shut-down with the hardware-access stand-in in its test mode and no
// vendor wrapper up: the driver step, the display device manager, the vendor-neutral
// GPU objects, the hardware interfaces, the deletion order and the owned objects.
#include <gtest/gtest.h>

#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "HAL.h"
#include "HalInitAdapters.h"
#include "HALImplementationATIADL.h"
#include "HALImplementationIGCL.h"
#include "HALImplementationNVAPI.h"
#include "HALImplementationUnified.h"
#include "LowLevelHwInterface.h"
#include "TestHost.h"
#include "TestHostGpu.h"
#include "VeltraDriver.h"
#include "VeltraOSVersion.h"
#include "VeltraTestMode.h"

namespace
{

// Tests compare message lists as whole strings, so this must match the text CHAL shows, character
// for character.
const char* const kWrapperFailure = "Failed to initialize display driver wrapper!";

// Builds the expected warning with the same format as CHAL. Just the first driver name comes from
// lpName; the second stays Veltra.sys. For "VeltraLegacy" the text starts with "use
// VeltraLegacy.sys driver v1.8" and still goes on with "Different version of Veltra.sys".
std::string VersionWarning(const char* lpName)
{
    CString strText;
    strText.Format("This application is designed to use %s.sys driver v%d.%d. Different version of Veltra.sys is "
                   "installed and in use now. It is strongly recommended to close all applications using this "
                   "driver and restart this application to allow correct driver version usage, otherwise it may "
                   "function improperly.",
                   lpName, 1, 8);
    // The cast picks CString's character pointer, and std::string copies the text before strText
    // is destroyed.
    return (const char*)strText;
}

// The test mode, the legacy flag and the OS version override are process-wide, so the fixture sets
// them before a test and clears them afterwards. Otherwise the result of one test would depend on
// which ran before it.
class HalInit : public ::testing::Test
{
protected:
    void SetUp() override { ResetPlatform(); }
    void TearDown() override
    {
        CVeltraTestMode::Reset();
        SetLegacyDriver(0);
        g_osVersion.ClearOverride();
    }

    // Static and separate from SetUp because the table test calls it again for each row: the load
    // count and the legacy flag of one row must not leak into the next.
    static void ResetPlatform()
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
        SetLegacyDriver(0);
        // Major version 10 on the NT platform is the case that uses the current driver; a test
        // that wants the legacy one overrides this again.
        g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
    }
};

}  // namespace

// The kernel-driver step, row by row. Without any wrapper Init always ends with the
// wrapper failure once it got past the driver step.
TEST_F(HalInit, DriverStepTable)
{
    // One start-up per row: the fields down to bShowMessages are inputs, the rest is what must be
    // seen after Init.
    struct ROW
    {
        const char* lpCase;
        int bLoadDriver;
        DWORD dwPlatform;
        DWORD dwMajor;
        // Negative means the load failed. The rows that must not load at all use -1 on purpose: if
        // Init tried anyway, the load failure message would appear and PreInitCpu would be
        // missing.
        int nLoadResult;
        int bCorrectVersion;
        int bShowMessages;
        // Counts attempts, not successes, so the load failure rows expect 1 as well.
        DWORD dwExpectedLoads;
        // The choice between the drivers is made before the load, so a failed legacy load still
        // leaves the flag at 1.
        int bExpectedLegacy;
        int bExpectedPastDriver;  // PreInitCpu reached
        // Compared in order: a version warning has to come before the wrapper failure.
        std::vector<std::string> messages;
    };
    // Traced for "other version": the load gives 0, the version check fails, so the warning is
    // shown but Init goes on, reaches PreInitCpu and then ends with the wrapper failure. That
    // makes two messages; with messages off the same path gives none.
    const ROW rows[] = {
        {"no load asked", 0, VER_PLATFORM_WIN32_NT, 10, -1, 0, 1, 0, 0, 1, {kWrapperFailure}},
        {"Windows 9x", 1, VER_PLATFORM_WIN32_WINDOWS, 4, -1, 0, 1, 0, 0, 1, {kWrapperFailure}},
        {"Windows 10 loads the current driver", 1, VER_PLATFORM_WIN32_NT, 10, 0, 1, 1, 1, 0, 1, {kWrapperFailure}},
        {"below 10 selects the legacy driver", 1, VER_PLATFORM_WIN32_NT, 6, 0, 1, 1, 1, 1, 1, {kWrapperFailure}},
        {"load failure", 1, VER_PLATFORM_WIN32_NT, 10, -1, 1, 1, 1, 0, 0, {"Failed to load Veltra.sys driver!"}},
        {"legacy load failure", 1, VER_PLATFORM_WIN32_NT, 6, -5, 1, 1, 1, 1, 0,
         {"Failed to load VeltraLegacy.sys driver!"}},
        {"load failure, messages off", 1, VER_PLATFORM_WIN32_NT, 10, -1, 1, 0, 1, 0, 0, {}},
        {"other version", 1, VER_PLATFORM_WIN32_NT, 10, 0, 0, 1, 1, 0, 1, {VersionWarning("Veltra"), kWrapperFailure}},
        {"other legacy version", 1, VER_PLATFORM_WIN32_NT, 6, 0, 0, 1, 1, 1, 1,
         {VersionWarning("VeltraLegacy"), kWrapperFailure}},
        {"other version, messages off", 1, VER_PLATFORM_WIN32_NT, 10, 0, 0, 0, 1, 0, 1, {}},
    };

    for (const ROW& row : rows)
    {
        SCOPED_TRACE(row.lpCase);
        ResetPlatform();
        // Replaces the override made by ResetPlatform. Minor version and build are the same for
        // all rows, so platform and major version alone decide the driver.
        g_osVersion.SetOverride(row.dwMajor, 0, 1000, row.dwPlatform);
        CVeltraTestMode::SetDriverLoadResult(row.nLoadResult);
        CVeltraTestMode::SetDriverVersionCorrect(row.bCorrectVersion);

        CTestHost host;
        // The result is 0 in each row because no wrapper ever comes up, so it cannot tell the rows
        // apart; the checks below do that.
        EXPECT_EQ(0, host.Init(0, row.bShowMessages, row.bLoadDriver));
        EXPECT_EQ(row.dwExpectedLoads, CVeltraTestMode::GetDriverLoadCount());
        EXPECT_EQ(row.bExpectedLegacy, g_driver.IsLegacy() ? 1 : 0);
        // The field doubles as a call count: 1 means PreInitCpu ran exactly once, 0 that Init
        // stopped at the driver.
        EXPECT_EQ(row.bExpectedPastDriver, host.CountCalls("PreInitCpu"));
        EXPECT_EQ(row.messages, host.Messages());
        for (const TEST_HOST_CALL& call : host.m_calls)
        {
            // dwValue has a different meaning for each hook, for example the GPU index for
            // OnSelectGpu, so the value is checked for message calls alone.
            if (call.strHook == "ShowMessage")
            {
                EXPECT_EQ(0x30u, call.dwValue);
            }
        }
    }
}

// The adapter and the vendor-neutral switch are both present, so the empty GPU list at the end
// comes from the early exit and not from a lack of candidates.
TEST_F(HalInit, DisplayDeviceManagerFailureEndsBeforeTheWrappers)
{
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0));
    CVeltraTestMode::SetDisplayDeviceManagerInitResult(-1);

    CTestHost host;
    host.m_bEnableUnifiedImplementations = 1;
    EXPECT_EQ(0, host.Init(0, 1, 0));
    // UninitWrappers comes first because Init drops what an earlier start-up left. InitWrappers is
    // absent: the manager has to be up before wrappers are asked for.
    const std::vector<std::string> expected = {"UninitWrappers", "PreInitCpu", "PreInitGpus", "ShowMessage"};
    EXPECT_EQ(expected, host.Hooks());
    EXPECT_EQ(std::vector<std::string>{"Failed to initialize display device manager!"}, host.Messages());
    EXPECT_EQ(0u, host.GetGpuCount());

    // Forgets the recorded calls so that the count below belongs to the silent second Init, which
    // fails in the same way.
    host.ClearCalls();
    EXPECT_EQ(0, host.Init(0, 0, 0));
    EXPECT_EQ(0, host.CountCalls("ShowMessage"));
}

// The adapter alone is not enough: the host leaves the vendor-neutral switch off here, so no
// object is made for it.
TEST_F(HalInit, NoWrapperAndNoVendorNeutralObjectsGivesAnEmptyList)
{
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0));

    CTestHost host;
    EXPECT_EQ(0, host.Init(0, 1, 0));
    EXPECT_EQ(std::vector<std::string>{kWrapperFailure}, host.Messages());
    EXPECT_EQ(0u, host.GetGpuCount());
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(0, host.CountCalls("IsHardwareSupported"));
    // This hook runs even when the list is empty, so a host's override cannot count on having a
    // GPU.
    EXPECT_EQ(1, host.CountCalls("PostInitImplementations"));
}

// One vendor-neutral object per PCI location: a second adapter at the same location and
// an adapter without one add nothing. The failure still comes, and the objects stay.
TEST_F(HalInit, VendorNeutralObjectsForAdaptersWithLocations)
{
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0x00));
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0x00));
    CVeltraTestMode::AddAdapter(HalTestAdapter(0, 0, 0));
    // Traced: bus 0x102 keeps its low 8 bits and becomes 2; the last argument is 3 * 8 + 1 = 25,
    // which splits into device 3 and function 1. The object must therefore report 2, 3, 1.
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 0x102, (3 << 3) | 1));  // bus truncated to 8 bits

    CTestHost host;
    host.m_bEnableUnifiedImplementations = 1;
    // The first argument asks for GPU index 1, which exists once the two objects are made.
    EXPECT_EQ(0, host.Init(1, 1, 0));
    EXPECT_EQ(std::vector<std::string>{kWrapperFailure}, host.Messages());

    ASSERT_EQ(2u, host.GetGpuCount());
    CHALImplementation* pFirst = host.GetGpu(0);
    CHALImplementation* pSecond = host.GetGpu(1);
    ASSERT_TRUE(dynamic_cast<CHALImplementationUnified*>(pFirst));
    ASSERT_TRUE(dynamic_cast<CHALImplementationUnified*>(pSecond));
    EXPECT_EQ(&host, pFirst->GetHAL());
    EXPECT_EQ(0u, pFirst->GetDevice(host.GetDisplayDeviceManager()));
    // The device number is the adapter's place in the manager's list, not the place in the GPU
    // list. The duplicate and the adapter without a location keep places 1 and 2, so the second
    // object belongs to adapter 3.
    EXPECT_EQ(3u, pSecond->GetDevice(host.GetDisplayDeviceManager()));

    BYTE b = 0, d = 0, f = 0;
    EXPECT_EQ(1, pSecond->GetLocation(&b, &d, &f));
    EXPECT_EQ(2, b);
    EXPECT_EQ(3, d);
    EXPECT_EQ(1, f);
    EXPECT_EQ(pSecond, host.FindGpuByLocation(2, 3, 1));
    EXPECT_EQ(pFirst, host.FindGpuByLocation(1, 0, 0));
    // Bus and device match the first object but the function does not, so nothing is found.
    EXPECT_EQ(nullptr, host.FindGpuByLocation(1, 0, 1));

    // Hooks: each object before it was initialised, then the selection of dwGpu.
    std::vector<const void*> created;
    for (const TEST_HOST_CALL& call : host.m_calls)
        if (call.strHook == "PreInitImplementation")
            created.push_back(call.pObject);
    EXPECT_EQ((std::vector<const void*>{pFirst, pSecond}), created);
    // The selection is made although Init returns 0 in the end.
    EXPECT_EQ(1u, host.GetSelectedGpu());
    ASSERT_EQ(1, host.CountCalls("OnSelectGpu"));
    // No hardware interface or children without a wrapper.
    EXPECT_EQ(0, host.CountCalls("IsHwInterfaceEnabled"));
    EXPECT_EQ(0, host.CountCalls("PreInitI2CDevices"));
    EXPECT_EQ(nullptr, pFirst->GetHwInterface());
}

TEST_F(HalInit, GpuIndexBeyondTheListKeepsTheSelection)
{
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0));
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 2, 0));

    CTestHost host;
    host.m_bEnableUnifiedImplementations = 1;
    // Starts at a value other than 0, so the check below would notice a selection that was reset
    // instead of kept.
    host.m_dwSelectedGpu = 1;
    // Two objects have the indexes 0 and 1, so index 2 is the first one out of range.
    host.Init(2, 0, 0);
    EXPECT_EQ(2u, host.GetGpuCount());
    EXPECT_EQ(1u, host.GetSelectedGpu());
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));
}

// A wrapper that is set but not up changes nothing but the outcome; it stays with CHAL
// until the next Uninit, and Init asks for fresh wrappers after deleting the old ones.
TEST_F(HalInit, WrappersOfAFailedInitAreDeletedByTheNextInit)
{
    // Declared before the host and so destroyed after it: the wrappers hold its address and write
    // their names when they are deleted.
    std::vector<std::string> log;
    CTestHost host;
    host.m_initWrappers = [&log](CTestHost& h) {
        log.push_back("InitWrappers");
        h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper(&log);
    };
    EXPECT_EQ(0, host.Init(0, 1, 0));
    EXPECT_NE(nullptr, host.GetNVAPIWrapper());
    EXPECT_EQ(std::vector<std::string>{kWrapperFailure}, host.Messages());

    EXPECT_EQ(0, host.Init(0, 1, 0));
    // The old wrapper's name stands between the two InitWrappers entries, which shows that it was
    // deleted before the new one was made. The second wrapper is still alive and has no entry yet.
    EXPECT_EQ((std::vector<std::string>{"InitWrappers", "NVAPIWrapper", "InitWrappers"}), log);
}

// Emulation on without emulator objects: nothing is dereferenced, no path is asked for,
// and the wrappers get no emulator.
TEST_F(HalInit, MissingEmulatorsAreSkipped)
{
    CTestHost host;
    host.m_bEmulator = 1;
    host.m_initWrappers = [](CTestHost& h) {
        h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
        h.m_pATIADLWrapper = new CTestHostATIADLWrapper();
    };
    EXPECT_EQ(0, host.Init(0, 0, 0));
    EXPECT_EQ(0, host.CountCalls("GetNVAPIEmulatorPath"));
    EXPECT_EQ(0, host.CountCalls("GetATIADLEmulatorPath"));
    EXPECT_EQ(nullptr, host.GetNVAPIWrapper()->GetEmulator());
    EXPECT_EQ(nullptr, host.GetATIADLWrapper()->GetEmulator());
}

TEST_F(HalInit, EmulatorsAreAttachedWhateverTheSwitchAndInitialisedOnlyWhenOn)
{
    // The loop value also serves as the expected count: the path hooks are called 0 times with the
    // switch off and once with it on, while the emulators are attached in both rounds.
    for (int bEmulator = 0; bEmulator <= 1; bEmulator++)
    {
        SCOPED_TRACE(bEmulator);
        CTestHost host;
        host.m_bEmulator = bEmulator;
        host.m_strNVAPIEmulatorPath = "nv.ini";
        host.m_strATIADLEmulatorPath = "ati.ini";
        host.m_initWrappers = [](CTestHost& h) {
            h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
            h.m_pNVAPIEmulator = new CTestHostNVAPIEmulator();
            h.m_pATIADLWrapper = new CTestHostATIADLWrapper();
            h.m_pATIADLEmulator = new CTestHostATIADLEmulator();
        };
        host.Init(0, 0, 0);
        EXPECT_EQ(bEmulator, host.CountCalls("GetNVAPIEmulatorPath"));
        EXPECT_EQ(bEmulator, host.CountCalls("GetATIADLEmulatorPath"));
        EXPECT_EQ((CNVAPIEmulator*)host.m_pNVAPIEmulator, host.GetNVAPIWrapper()->GetEmulator());
        EXPECT_EQ((CATIADLEmulator*)host.m_pATIADLEmulator, host.GetATIADLWrapper()->GetEmulator());
    }
}

TEST_F(HalInit, IntelWrapperIsInitialisedWithTheStatisticsObject)
{
    CTestHost host;
    host.m_initWrappers = [](CTestHost& h) { h.m_pIGCLWrapper = new CTestHostIGCLWrapper(); };
    host.Init(0, 0, 0);
    // The test never asks for the statistics object itself, so Init must have made it for the
    // Intel wrapper.
    EXPECT_NE(nullptr, host.m_pD3DKMTWrapper);
    host.Uninit();
    EXPECT_EQ(nullptr, host.m_pD3DKMTWrapper);
    EXPECT_EQ(nullptr, host.m_pIGCLWrapper);
}

// The getter creates the object on first use and returns the same one until Uninit deletes it.
TEST_F(HalInit, StatisticsObjectIsMadeOnceUntilUninit)
{
    CTestHost host;
    CD3DKMTWrapper* pFirst = host.GetD3DKMTWrapper();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pFirst, host.GetD3DKMTWrapper());
    host.Uninit();
    EXPECT_EQ(nullptr, host.m_pD3DKMTWrapper);
    // Checked for existence and not for a new address, since the allocator may hand out the same
    // memory again.
    EXPECT_NE(nullptr, host.GetD3DKMTWrapper());
}

// Hardware interfaces: none for an emulated GPU, a GPU the manager does not list, a GPU
// the host refuses, or one whose interface fails to initialise.
TEST_F(HalInit, HardwareInterfacesOnlyWhereAllowedAndWorking)
{
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0));
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 2, 0));
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 3, 0));
    // Adapters 0 and 1 get a working interface; the one for adapter 2 fails its Init with -1.
    HalTestHwInterface(0);
    HalTestHwInterface(1);
    HalTestHwInterface(2, -1);

    CTestHost host;
    // Init is not called in this test, so the manager has to be filled by hand before any device
    // index can be looked up.
    ASSERT_GE(host.m_displayDeviceManager.Init(), 0);
    CTestHostGpu* pPlain = new CTestHostGpu("plain");
    pPlain->m_dwDevice = 0;
    CTestHostGpu* pEmulated = new CTestHostGpu("emulated");
    pEmulated->m_dwDevice = 1;
    pEmulated->m_bEmulated = 1;
    // Keeps its default m_dwDevice, which matches no listed adapter.
    CTestHostGpu* pUnlisted = new CTestHostGpu("unlisted");
    CTestHostGpu* pRefused = new CTestHostGpu("refused");
    pRefused->m_dwDevice = 1;
    CTestHostGpu* pFailing = new CTestHostGpu("failing");
    pFailing->m_dwDevice = 2;
    // Shares adapter 1 with the emulated and the refused GPU. Its interface works, so those two go
    // without because of the GPU and not because of the adapter.
    CTestHostGpu* pSecond = new CTestHostGpu("second");
    pSecond->m_dwDevice = 1;
    for (CTestHostGpu* pGpu : {pPlain, pEmulated, pUnlisted, pRefused, pFailing, pSecond})
        host.AddTail(pGpu);
    // Stands in for a host that refuses one object by its address and allows the others.
    host.m_isHwInterfaceEnabled = [pRefused](CHALImplementation* p) { return p == pRefused ? 0 : 1; };

    host.InitHwInterfaces();

    ASSERT_NE(nullptr, pPlain->GetHwInterface());
    EXPECT_EQ(0u, pPlain->GetHwInterface()->DDM_GetDevice());
    ASSERT_NE(nullptr, pSecond->GetHwInterface());
    EXPECT_EQ(1u, pSecond->GetHwInterface()->DDM_GetDevice());
    EXPECT_EQ(nullptr, pEmulated->GetHwInterface());
    EXPECT_EQ(nullptr, pUnlisted->GetHwInterface());
    EXPECT_EQ(nullptr, pRefused->GetHwInterface());
    EXPECT_EQ(nullptr, pFailing->GetHwInterface());

    // The hook is asked for listed, non-emulated GPUs only; the interface is handed to
    // the host before its Init, also when that Init then fails.
    std::vector<const void*> asked, prepared;
    for (const TEST_HOST_CALL& call : host.m_calls)
    {
        if (call.strHook == "IsHwInterfaceEnabled")
            asked.push_back(call.pObject);
        if (call.strHook == "PreInitHwInterface")
            prepared.push_back(call.pObject);
    }
    // The emulated and the unlisted GPU are missing, so those two checks come before the hook. The
    // order is that of the GPU list.
    EXPECT_EQ((std::vector<const void*>{pPlain, pRefused, pFailing, pSecond}), asked);
    // The refused GPU never gets this far, which leaves plain, failing and second. Entry 1 is the
    // interface whose Init failed; no GPU holds it, so it is not compared with anything.
    ASSERT_EQ(3u, prepared.size());
    EXPECT_EQ(pPlain->GetHwInterface(), prepared[0]);
    EXPECT_EQ(pSecond->GetHwInterface(), prepared[2]);

    // A second round replaces the interfaces; dropping them clears every GPU.
    host.InitHwInterfaces();
    EXPECT_NE(nullptr, pPlain->GetHwInterface());
    host.InitHwInterface(pPlain);  // again, directly: the old interface is replaced
    ASSERT_NE(nullptr, pPlain->GetHwInterface());
    EXPECT_EQ(0u, pPlain->GetHwInterface()->DDM_GetDevice());
    // A null GPU is accepted and ignored.
    host.InitHwInterface(NULL);
    host.UninitHwInterfaces();
    EXPECT_EQ(nullptr, pPlain->GetHwInterface());
    EXPECT_EQ(nullptr, pSecond->GetHwInterface());
}

// Uninit: interfaces first, then the wrappers and emulators in their order, then the GPU
// objects (which then hold no interface), then the statistics object; a second Uninit
// finds nothing to do.
TEST_F(HalInit, UninitDeletesInOrderAndOnlyOnce)
{
    CVeltraTestMode::AddAdapter(HalTestAdapter(1, 1, 0));
    HalTestHwInterface(0);

    std::vector<std::string> log;
    CTestHost host;
    ASSERT_GE(host.m_displayDeviceManager.Init(), 0);
    CTestHostGpu* pFirst = new CTestHostGpu("gpu0", &log);
    pFirst->m_dwDevice = 0;
    host.AddTail(pFirst);
    // Has no listed device and so no interface, which puts both kinds of GPU object in the list.
    host.AddTail(new CTestHostGpu("gpu1", &log));
    host.InitHwInterfaces();
    ASSERT_NE(nullptr, pFirst->GetHwInterface());
    host.m_pNVAPIWrapper = new CTestHostNVAPIWrapper(&log);
    host.m_pNVAPIEmulator = new CTestHostNVAPIEmulator(&log);
    host.m_pATIADLWrapper = new CTestHostATIADLWrapper(&log);
    host.m_pATIADLEmulator = new CTestHostATIADLEmulator(&log);
    host.m_pIGCLWrapper = new CTestHostIGCLWrapper(&log);
    // Creates the statistics object so that Uninit has one to delete. It does not write to the
    // log, so just its null pointer is checked below.
    host.GetD3DKMTWrapper();

    host.Uninit();
    const std::vector<std::string> expected = {"NVAPIWrapper", "NVAPIEmulator", "ATIADLWrapper", "ATIADLEmulator",
                                               "IGCLWrapper",  "gpu0",          "gpu1"};
    EXPECT_EQ(expected, log);
    EXPECT_EQ(0u, host.GetGpuCount());
    EXPECT_EQ(nullptr, host.m_pNVAPIWrapper);
    EXPECT_EQ(nullptr, host.m_pNVAPIEmulator);
    EXPECT_EQ(nullptr, host.m_pATIADLWrapper);
    EXPECT_EQ(nullptr, host.m_pATIADLEmulator);
    EXPECT_EQ(nullptr, host.m_pIGCLWrapper);
    EXPECT_EQ(nullptr, host.m_pD3DKMTWrapper);

    host.Uninit();
    // The log is unchanged, so the second call deleted nothing again; the pointers cleared by the
    // first call make that possible.
    EXPECT_EQ(expected, log);
}

// The vendor GPU objects die after their wrapper: their destructors must not touch it.
// The wrapper's memory is overwritten after its destruction to make any use fail.
template <class TGpu, class TWrapper>
static void DeleteGpuAfterItsWrapper()
{
    // The wrapper lives in a local buffer and not on the heap, so its memory still belongs to this
    // function after the destructor and may be overwritten.
    alignas(TWrapper) unsigned char storage[sizeof(TWrapper)];
    TWrapper* pWrapper = new (storage) TWrapper();
    TGpu* pGpu = new TGpu();
    // Hands the wrapper to the GPU object, which is what this call is for; its result does not
    // matter here.
    pGpu->Init(pWrapper, 0);
    pWrapper->~TWrapper();
    // If the GPU destructor called a virtual method of the wrapper, the table address would now be
    // read from these filler bytes.
    memset(storage, 0xCD, sizeof(storage));
    delete pGpu;
}

// There is nothing to compare: the test passes when the three deletions finish without a crash.
TEST(HalShutdown, VendorGpuObjectsOutliveTheirWrappers)
{
    DeleteGpuAfterItsWrapper<CHALImplementationNVAPI, CTestHostNVAPIWrapper>();
    DeleteGpuAfterItsWrapper<CHALImplementationATIADL, CTestHostATIADLWrapper>();
    DeleteGpuAfterItsWrapper<CHALImplementationIGCL, CTestHostIGCLWrapper>();
}

// Covers the list without any start-up: selection by index, the HAL_SELECTED_GPU alias and the
// timestamp.
TEST(HalGpuList, SelectionAndTimestamp)
{
    CTestHost host;
    EXPECT_EQ(nullptr, host.GetGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(CString(""), host.GetDeviceStr());
    CTestHostGpu* pFirst = new CTestHostGpu("a");
    CTestHostGpu* pSecond = new CTestHostGpu("b");
    host.AddTail(pFirst);
    host.AddTail(pSecond);

    // With two GPUs, index 2 is refused and the hook is not called.
    EXPECT_EQ(0, host.SelectGpu(2));
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(1, host.SelectGpu(1));
    ASSERT_EQ(1, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(1u, host.m_calls.back().dwValue);
    EXPECT_EQ(pSecond, host.GetGpu(HAL_SELECTED_GPU));
    // The fast variant changes the selection without telling the host, so the hook count stays at
    // 1.
    EXPECT_EQ(1, host.SelectGpuFast(0));
    EXPECT_EQ(1, host.CountCalls("OnSelectGpu"));
    EXPECT_EQ(pFirst, host.GetGpu(HAL_SELECTED_GPU));
    EXPECT_EQ(nullptr, host.GetGpu(2));

    // The host keeps the value and passes it on to both GPU objects in the list.
    host.SetTimestamp(77);
    EXPECT_EQ(77u, host.GetTimestamp());
    EXPECT_EQ(77u, pFirst->m_dwTimestamp);
    EXPECT_EQ(77u, pSecond->m_dwTimestamp);
}
