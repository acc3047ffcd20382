// The display device manager and GetSystemFilePath of the hardware-access stand-in.
#include <gtest/gtest.h>

#include <string>

#include "DisplayDeviceManager.h"
#include "LowLevelHwInterface.h"
#include "SystemFilePath.h"
#include "VeltraTestMode.h"

namespace
{
// The test mode is static state shared by the whole process. Resetting it before and after each
// test keeps adapters, results and folders from leaking into the next one.
class VeltraDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
    }
    void TearDown() override
    {
        CVeltraTestMode::Reset();
    }

    // Builds an adapter with a fixed device, subsystem, revision and driver, so tests differ only
    // in location, vendor and name. devfn holds the device number in the bits from 3 up and the
    // function in the low three.
    static VELTRA_TEST_ADAPTER Adapter(DWORD bus, DWORD devfn, DWORD vendor, const char* name)
    {
        // Zeroes the fields not set below, so optional texts start as NULL.
        VELTRA_TEST_ADAPTER a{};
        a.bHasLocation = 1;
        a.dwBus = bus;
        a.dwDevFn = devfn;
        a.dwVendorID = vendor;
        a.dwDeviceID = 0x2684;
        a.dwSubsysID = 0x16F31043;
        a.dwRevision = 0xA1;
        a.pszDeviceString = "Test Adapter";
        a.pszDeviceName = name;
        a.pszDeviceKey = "System\\CurrentControlSet\\Control\\Video\\{0}\\0000";
        a.pszDriverKey = "System\\CurrentControlSet\\Control\\Class\\{4d36e968}\\0000";
        a.pszDriverVersion = "31.0.15.3699";
        return a;
    }
};

TEST_F(VeltraDisplayTest, TestAdaptersAreListedWithTheirIdentity)
{
    CVeltraTestMode::Enable(1);
    // The adapter flagged as primary is added first, so it gets index 0.
    VELTRA_TEST_ADAPTER primary = Adapter(1, (0 << 3) | 0, 0x10DE, "\\\\.\\DISPLAY1");
    primary.dwStateFlags = DISPLAY_DEVICE_PRIMARY_DEVICE | DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
    CVeltraTestMode::AddAdapter(primary);
    // Device 2, function 1 packs to (2 << 3) | 1 = 17, which is unpacked again with >> 3 and & 7
    // further down.
    VELTRA_TEST_ADAPTER second = Adapter(3, (2 << 3) | 1, 0x1002, "\\\\.\\DISPLAY2");
    CVeltraTestMode::AddAdapter(second);
    // With bHasLocation left at 0 and the other texts NULL, this entry still counts as a device
    // but has no PCI location.
    VELTRA_TEST_ADAPTER noLocation{};
    noLocation.pszDeviceString = "Remote Display";
    CVeltraTestMode::AddAdapter(noLocation);

    CDisplayDeviceManager manager;
    ASSERT_EQ(0, manager.Init());
    ASSERT_EQ(3u, manager.GetDevicesNum());

    EXPECT_EQ(0x10DEu, manager.GetVendorID(0));
    EXPECT_EQ(0x2684u, manager.GetDeviceID(0));
    EXPECT_EQ(0x16F31043u, manager.GetSubsysID(0));
    EXPECT_EQ(0xA1u, manager.GetRevision(0));
    EXPECT_STREQ("Test Adapter", manager.GetAdapterDeviceString(0));
    EXPECT_STREQ("\\\\.\\DISPLAY1", manager.GetAdapterDeviceName(0));
    EXPECT_STREQ("System\\CurrentControlSet\\Control\\Video\\{0}\\0000",
                 manager.GetAdapterDeviceKey(0));
    EXPECT_STREQ("System\\CurrentControlSet\\Control\\Class\\{4d36e968}\\0000",
                 manager.GetDriverKey(0));
    // 0x4 is the bit of DISPLAY_DEVICE_PRIMARY_DEVICE, which only the first adapter was given.
    EXPECT_EQ(0x4u, manager.GetAdapterStateFlags(0) & 0x4);
    EXPECT_EQ(0u, manager.GetAdapterStateFlags(1) & 0x4);

    PCI_DEVICE_LOCATION* pLocation = manager.GetPCILocation(1);
    ASSERT_NE(nullptr, pLocation);
    EXPECT_EQ(3u, pLocation->dwBus);
    EXPECT_EQ(2u, pLocation->dwDevFn >> 3);
    EXPECT_EQ(1u, pLocation->dwDevFn & 7);

    EXPECT_EQ(nullptr, manager.GetPCILocation(2));
    EXPECT_STREQ("", manager.GetAdapterDeviceName(2));  // NULL texts read ""

    EXPECT_EQ(1u, manager.FindDeviceByLocation(3, 2, 1));
    EXPECT_EQ(0u, manager.FindDeviceByLocation(1, 0, 0));
    // Bus and device match the second adapter but the function does not. All three must agree, and
    // a location not in the list answers 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, manager.FindDeviceByLocation(3, 2, 0));
}

TEST_F(VeltraDisplayTest, IndexesBeyondTheListAnswerEmptyValues)
{
    CVeltraTestMode::Enable(1);
    CVeltraTestMode::AddAdapter(Adapter(1, 0, 0x10DE, "\\\\.\\DISPLAY1"));
    CDisplayDeviceManager manager;
    ASSERT_EQ(0, manager.Init());
    // 1 is the first index past the single adapter. 0xFFFFFFFF is what FindDeviceByLocation
    // returns for no match, so a caller that passes it on unchecked gets empty values.
    for (DWORD index : {1u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(nullptr, manager.GetPCILocation(index));
        EXPECT_EQ(0u, manager.GetVendorID(index));
        EXPECT_EQ(0u, manager.GetAdapterStateFlags(index));
        EXPECT_STREQ("", manager.GetAdapterDeviceString(index));
        EXPECT_STREQ("", manager.GetDriverKey(index));
    }
    CLowLevelHwInterface client;
    // Both a bad index and a null client are refused with 0. The client then stays unregistered,
    // and the two queries below answer as they would for a missing adapter.
    EXPECT_EQ(0, manager.RegisterClient(&client, 1));
    EXPECT_EQ(0, manager.RegisterClient(nullptr, 0));
    EXPECT_EQ(0, client.DDM_IsRegistered());
    EXPECT_EQ(nullptr, client.DDM_GetPCILocation());
    EXPECT_STREQ("", client.DDM_GetAdapterDeviceString());
}

TEST_F(VeltraDisplayTest, InitRebuildsTheListAndClientsKeepTheirAdapter)
{
    CVeltraTestMode::Enable(1);
    VELTRA_TEST_ADAPTER a = Adapter(1, 0, 0x10DE, "\\\\.\\DISPLAY1");
    a.pszCoreFamily = "AD102";
    a.pszCoreFamilyAlias = "Ada";
    a.pszDriverFamily = "R535";
    CVeltraTestMode::AddAdapter(a);
    CDisplayDeviceManager manager;
    ASSERT_EQ(0, manager.Init());

    CLowLevelHwInterface client;
    // Binds the client to the adapter that is at index 0 now; the list is replaced while the
    // client stays bound.
    ASSERT_EQ(1, manager.RegisterClient(&client, 0));
    EXPECT_EQ(0u, client.DDM_GetDevice());

    CVeltraTestMode::RemoveAllAdapters();
    // devfn 8 is device 1, function 0.
    CVeltraTestMode::AddAdapter(Adapter(2, 8, 0x1002, "\\\\.\\DISPLAY3"));
    CVeltraTestMode::AddAdapter(Adapter(4, 0, 0x8086, "\\\\.\\DISPLAY4"));
    ASSERT_EQ(0, manager.Init());
    EXPECT_EQ(2u, manager.GetDevicesNum());
    // Index 0 now means another adapter. A client that looked itself up by index again would
    // answer 0x1002 from here on, and not 0x10DE.
    EXPECT_EQ(0x1002u, manager.GetVendorID(0));

    // The client answers from the adapter it was bound to.
    EXPECT_EQ(0x10DEu, client.DDM_GetVendorID());
    EXPECT_EQ(0x2684u, client.DDM_GetDeviceID());
    EXPECT_EQ(0x16F31043u, client.DDM_GetSubsysID());
    EXPECT_EQ(0xA1u, client.DDM_GetRevision());
    ASSERT_NE(nullptr, client.DDM_GetPCILocation());
    EXPECT_EQ(1u, client.DDM_GetPCILocation()->dwBus);
    EXPECT_STREQ("31.0.15.3699", client.DDM_GetDeviceDriverVersionStr());
    EXPECT_STREQ("R535", client.DDM_GetDeviceDriverFamilyStr());
    EXPECT_STREQ("AD102", client.DDM_GetCoreFamilyStr());
    EXPECT_STREQ("Ada", client.DDM_GetCoreFamilyAliasStr());
    EXPECT_STREQ("\\\\.\\DISPLAY1", client.DDM_GetAdapterDeviceName());

    // A failing Init leaves an empty list.
    CVeltraTestMode::SetDisplayDeviceManagerInitResult(-1);
    EXPECT_LT(manager.Init(), 0);
    EXPECT_EQ(0u, manager.GetDevicesNum());
}

TEST_F(VeltraDisplayTest, RealAdaptersAreListedWithoutCrashing)
{
    // The test mode stays off, so the list depends on the machine. The checks therefore hold for
    // any number of adapters, including none.
    CDisplayDeviceManager manager;
    ASSERT_GE(manager.Init(), 0);
    DWORD count = manager.GetDevicesNum();
    for (DWORD i = 0; i < count; i++)
    {
        // Whatever the system reports must be readable.
        EXPECT_NE(nullptr, manager.GetAdapterDeviceString(i));
        EXPECT_NE(nullptr, manager.GetAdapterDeviceName(i));
        EXPECT_NE(nullptr, manager.GetAdapterDeviceKey(i));
        EXPECT_NE(nullptr, manager.GetDriverKey(i));
        PCI_DEVICE_LOCATION* pLocation = manager.GetPCILocation(i);
        // An adapter may have no PCI location, so a null pointer here is not a failure.
        if (pLocation)
        {
            // PCI bus numbers have 8 bits.
            EXPECT_LE(pLocation->dwBus, 0xFFu);
            // The first adapter at a location is found (two outputs may share one).
            EXPECT_LE(manager.FindDeviceByLocation(pLocation->dwBus, pLocation->dwDevFn >> 3,
                                                   pLocation->dwDevFn & 7),
                      i);
        }
        // Keys are paths below HKEY_LOCAL_MACHINE.
        std::string key = manager.GetAdapterDeviceKey(i);
        // find returns 0 only when the key begins with the prefix, so this rejects kernel-style
        // paths at the start of the key.
        EXPECT_NE(0u, key.find("\\Registry\\Machine\\"));
    }
    // A second Init rebuilds the same list rather than appending to it.
    ASSERT_GE(manager.Init(), 0);
    EXPECT_EQ(count, manager.GetDevicesNum());

    // A real adapter gives a low-level interface nothing to work with.
    if (count)
    {
        CLowLevelHwInterface hw;
        ASSERT_EQ(1, manager.RegisterClient(&hw, 0));
        // Registration alone succeeds; it is Init that fails, and the interface then reports no
        // I2C buses.
        EXPECT_LT(hw.Init(), 0);
        EXPECT_EQ(0u, hw.I2CGetBusNum());
    }
}

TEST_F(VeltraDisplayTest, SystemFilePathFromTheSystemFolder)
{
    char folder[MAX_PATH] = {};
    UINT n = GetSystemDirectoryA(folder, MAX_PATH);
    ASSERT_GT(n, 0u);
    // Only the text of the path is compared, so the DLL need not be installed.
    std::string expected = std::string(folder) + "\\atiadlxx.dll";
    EXPECT_STREQ(expected.c_str(), GetSystemFilePath("atiadlxx.dll"));
    // Without a file name the result is the folder with its closing backslash.
    EXPECT_STREQ((std::string(folder) + "\\").c_str(), GetSystemFilePath(nullptr));
}

TEST_F(VeltraDisplayTest, SystemFilePathRedirectedToTheFakesFolder)
{
    CVeltraTestMode::SetSystemFolder(GPUHAL_FAKES_DIR);
    // The folder from the build has to come without a closing backslash, as one is added here.
    std::string expected = std::string(GPUHAL_FAKES_DIR) + "\\nvapi.dll";
    EXPECT_STREQ(expected.c_str(), GetSystemFilePath("nvapi.dll"));

    CVeltraTestMode::SetSystemFolder("C:\\fakes\\");
    // A folder that already ends in a backslash does not get a second one.
    EXPECT_STREQ("C:\\fakes\\nvapi.dll", GetSystemFilePath("nvapi.dll"));

    // A null folder ends the redirection, and paths start from the system folder again.
    CVeltraTestMode::SetSystemFolder(nullptr);
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(folder, MAX_PATH), 0u);
    EXPECT_STREQ((std::string(folder) + "\\x.dll").c_str(), GetSystemFilePath("x.dll"));
}
}  // namespace
