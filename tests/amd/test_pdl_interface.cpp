// CATIPDLInterface: where the library is loaded from, what is bound, and the member rule.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ATIPDLInterface.h"
#include "fakes/pdl/PdlTestFixture.h"

namespace
{
// The path is cut before its last separator: C:\bin\tests.exe gives C:\bin. The fallback test
// builds the Redist path from this folder.
std::string ProgramFolder()
{
    char szPath[MAX_PATH] = {};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string strPath(szPath);
    return strPath.substr(0, strPath.find_last_of("\\/"));
}

// The buffer starts zeroed, so a failed query gives an empty string.
std::string ModulePath(HMODULE hModule)
{
    char szPath[MAX_PATH] = {};
    GetModuleFileNameA(hModule, szPath, MAX_PATH);
    return szPath;
}

// The preset 7 shows that an unbound member returns its status without touching the output. The
// tests call this after a failed Init as well as after Uninit.
void ExpectEveryMemberNotBound(CATIPDLInterface& pdl)
{
    DWORD dwId = 7;
    ATIDL_PHYSICAL_ADAPTER adapter = {};
    ATIDL_MVPU_STATUS status = {};
    ATI_I2C i2c = {};
    EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, pdl.ATIDL_GetAdapterID(0, &dwId));
    EXPECT_EQ(7u, dwId);
    EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, pdl.ATIDL_EnumPhysicalAdapters(0, 0, &adapter));
    EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, pdl.ATIDL_GetMVPUStatus(0, &status, NULL));
    EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, pdl.ATIDL_WriteAndReadI2CEx(0, &i2c, NULL));
}
}  // namespace

// The base fixture's fake holds a load of the library besides the one pdl takes. Windows unloads a
// module only when the last load is released, so a test must call fake.Unload before
// PdlModuleLoaded can tell anything about pdl.
class PdlInterfaceTest : public PdlFakeTest
{
protected:
    CATIPDLInterface pdl;
};

TEST_F(PdlInterfaceTest, WithoutLibraryInitFailsAndEveryMemberIsNotBound)
{
    CVeltraTestMode::SetSystemFolder((FakesFolder() + "\\pdl_missing").c_str());
    EXPECT_EQ(0, pdl.Init());
    EXPECT_EQ(0, pdl.IsInitialized());
    EXPECT_EQ((LONG)0xA000000A, ATIDL_STATUS_NOT_BOUND);
    ExpectEveryMemberNotBound(pdl);
}

TEST_F(PdlInterfaceTest, BindsTheLibraryFromTheSystemFolderAndPassesCallsThrough)
{
    ASSERT_EQ(1, pdl.Init());
    EXPECT_EQ(1, pdl.IsInitialized());

    struct Case
    {
        DWORD dwDisplayIndex;
        LONG nStatus;
        DWORD dwId;
        DWORD dwExpectedId;
    } cases[] = {
        {0, ATIDL_STATUS_OK, 0x1234, 0x1234},
        {3, ATIDL_STATUS_OK, 0, 0},
        {5, -4, 0x99, 0xFFFF},  // a failure leaves the output alone
    };
    for (const Case& c : cases)
    {
        fake.SetAdapterID(c.dwDisplayIndex, c.nStatus, c.dwId);
        // The preset 0xFFFF tells a written id from an untouched one. An id of 0 with a good
        // status is still passed on, as display 3 shows.
        DWORD dwId = 0xFFFF;
        EXPECT_EQ(c.nStatus, pdl.ATIDL_GetAdapterID(c.dwDisplayIndex, &dwId)) << c.dwDisplayIndex;
        EXPECT_EQ(c.dwExpectedId, dwId) << c.dwDisplayIndex;
    }

    fake.AddPhysicalAdapter(2, 7, 1, 3);
    ATIDL_PHYSICAL_ADAPTER adapter = {};
    adapter.dwSize = sizeof(adapter);
    EXPECT_EQ(ATIDL_STATUS_OK, pdl.ATIDL_EnumPhysicalAdapters(2, 0, &adapter));
    EXPECT_EQ(7u, adapter.dwBus);
    EXPECT_EQ(1u, adapter.dwDevice);
    EXPECT_EQ(3u, adapter.dwFunction);
    // Display 2 has one adapter, at index 0, so index 1 is past the end.
    EXPECT_NE(ATIDL_STATUS_OK, pdl.ATIDL_EnumPhysicalAdapters(2, 1, &adapter));

    ATIDL_MVPU_STATUS scripted = {sizeof(scripted), 2, 0, {{9, 0, 0}}};
    fake.SetMVPUStatus(1, -2, scripted);
    ATIDL_MVPU_STATUS status = {};
    status.dwSize = sizeof(status);
    ATIDL_PCI_LOCATION location = {};
    EXPECT_EQ(-2, pdl.ATIDL_GetMVPUStatus(1, &status, &location));
    // The caller's own pointer has to arrive at the library, not one to a copy.
    EXPECT_EQ(&location, fake.GetLastMVPULocation());

    BYTE data[2] = {0xAB, 0xCD};
    ATI_I2C i2c = {sizeof(i2c), 4, 0x40, 0x10, ATI_I2C_ACTION_WRITE, ATI_I2C_SPEED_DEFAULT, 2, data};
    fake.SetI2C(-6);
    EXPECT_EQ(-6, pdl.ATIDL_WriteAndReadI2CEx(6, &i2c, &location));
    FAKEPDL_I2C_CALL call = {};
    ASSERT_TRUE(fake.GetLastI2CCall(&call));
    EXPECT_EQ(6u, call.dwDisplayIndex);
    EXPECT_EQ(&location, call.pLocation);
    // The comparison covers the whole record, including the pointer to the data, so nothing may be
    // changed on the way.
    EXPECT_EQ(0, memcmp(&i2c, &call.record, sizeof(i2c)));
}

TEST_F(PdlInterfaceTest, WithoutGetAdapterIDInitFailsAndUnloads)
{
    fake.Unload();
    CVeltraTestMode::SetSystemFolder((FakesFolder() + "\\pdl_no_adapter_id").c_str());
    EXPECT_EQ(0, pdl.Init());
    EXPECT_EQ(0, pdl.IsInitialized());
    EXPECT_FALSE(PdlModuleLoaded());
    ExpectEveryMemberNotBound(pdl);
}

TEST_F(PdlInterfaceTest, FallsBackToTheRedistFolderBesideTheProgram)
{
    fake.Unload();
    CVeltraTestMode::SetSystemFolder((FakesFolder() + "\\pdl_missing").c_str());
    std::string strRedist = ProgramFolder() + "\\Redist";
    std::string strCopy = strRedist + "\\atipdlxx.dll";
    CreateDirectoryA(strRedist.c_str(), NULL);
    // The destructor cleans up even when an ASSERT leaves the test early. The file goes first,
    // because RemoveDirectoryA removes only empty folders.
    struct RemoveCopy
    {
        std::string strFile, strFolder;
        ~RemoveCopy()
        {
            DeleteFileA(strFile.c_str());
            RemoveDirectoryA(strFolder.c_str());
        }
    } removeCopy{strCopy, strRedist};
    ASSERT_TRUE(CopyFileA((FakesFolder() + "\\atipdlxx.dll").c_str(), strCopy.c_str(), FALSE));

    EXPECT_EQ(1, pdl.Init());
    EXPECT_EQ(1, pdl.IsInitialized());
    HMODULE hModule = GetModuleHandleA("atipdlxx.dll");
    ASSERT_TRUE(hModule != NULL);
    std::string strLoaded = ModulePath(hModule);
    // Windows paths ignore case, so the loader may report the path in another spelling.
    EXPECT_EQ(0, lstrcmpiA(strCopy.c_str(), strLoaded.c_str())) << strLoaded;
    // The copy cannot be deleted while it is loaded, and removeCopy runs before the fixture's pdl
    // is destroyed. The library therefore has to be freed here.
    pdl.Uninit();
    EXPECT_FALSE(PdlModuleLoaded());
}

TEST_F(PdlInterfaceTest, UninitFreesTheLibraryAndForgetsTheEntryPoints)
{
    ASSERT_EQ(1, pdl.Init());
    // From here on pdl alone keeps the module loaded, so the checks before and after Uninit show
    // its own load being released.
    fake.Unload();
    EXPECT_TRUE(PdlModuleLoaded());
    pdl.Uninit();
    EXPECT_EQ(0, pdl.IsInitialized());
    EXPECT_FALSE(PdlModuleLoaded());
    ExpectEveryMemberNotBound(pdl);

    // A second Init binds again; so does Init over a bound library.
    ASSERT_EQ(1, pdl.Init());
    ASSERT_EQ(1, pdl.Init());
    DWORD dwId = 0;
    // The fake has been unloaded and no answer is scripted, so the test only asks that the call
    // gets past the binding check.
    EXPECT_NE(ATIDL_STATUS_NOT_BOUND, pdl.ATIDL_GetAdapterID(0, &dwId));
}

TEST_F(PdlInterfaceTest, DestructorFreesTheLibrary)
{
    fake.Unload();
    {
        // The inner scope ends the object's life without an Uninit, which leaves the release to
        // the destructor.
        CATIPDLInterface local;
        ASSERT_EQ(1, local.Init());
        EXPECT_TRUE(PdlModuleLoaded());
    }
    EXPECT_FALSE(PdlModuleLoaded());
}
