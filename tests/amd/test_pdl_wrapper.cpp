// CATIPDLWrapper: listing display devices, their physical adapters and multi-GPU status,
// finding a GPU by PCI location and the I2C transfers.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "ATIPDLWrapper.h"
#include "fakes/pdl/PdlTestFixture.h"

namespace
{
// The GPU count is set apart from the number of locations, so a test can build a record that
// contradicts itself. In a consistent one the count includes the device's own GPU: a group of 3
// lists 2 others.
ATIDL_MVPU_STATUS Group(DWORD dwNumGpus, std::initializer_list<ATIDL_PCI_LOCATION> others)
{
    ATIDL_MVPU_STATUS status = {};
    status.dwSize = sizeof(status);
    status.dwNumGpus = dwNumGpus;
    DWORD i = 0;
    // Locations beyond the record's array are dropped rather than written past its end.
    for (const ATIDL_PCI_LOCATION& location : others)
        if (i < ATIDL_MVPU_MAX_OTHER_GPUS)
            status.aOtherGpus[i++] = location;
    return status;
}
}  // namespace

class PdlWrapperTest : public PdlFakeTest
{
protected:
    // The wrapper holds a large device table: keep it off the stack.
    std::unique_ptr<CATIPDLWrapper> pWrapper{new CATIPDLWrapper};
    // The reference is bound during construction, so pWrapper must stay declared above it. Members
    // are initialised in the order of their declaration.
    CATIPDLWrapper& wrapper = *pWrapper;

    // One display device with one GPU at 3:0.0, listed and found.
    bool ListOneGpu(ATIPDL_GPU* pGpu)
    {
        DisplayCount() = 1;
        fake.SetAdapterID(0, ATIDL_STATUS_OK, 1);
        fake.AddPhysicalAdapter(0, 3, 0, 0);
        // Init has to succeed before Find is tried, since Find searches the devices that Init
        // listed.
        return wrapper.Init() == 1 && wrapper.Find(3, 0, 0, pGpu) == 1;
    }
};

TEST_F(PdlWrapperTest, WithoutLibraryNothingIsListed)
{
    CVeltraTestMode::SetSystemFolder((FakesFolder() + "\\pdl_missing").c_str());
    // Two displays exist, so the empty list is due to the missing library and not to a lack of
    // devices.
    DisplayCount() = 2;
    EXPECT_EQ(0, wrapper.Init());
    EXPECT_EQ(0, wrapper.IsInitialized());
    EXPECT_EQ(0u, wrapper.GetDeviceCount());
    EXPECT_TRUE(wrapper.GetDevice(0) == NULL);
    ATIPDL_GPU gpu = {};
    EXPECT_EQ(0, wrapper.Find(0, 0, 0, &gpu));
}

TEST_F(PdlWrapperTest, ListsOnlyDevicesWithANonzeroAdapterId)
{
    DisplayCount() = 6;
    struct Case
    {
        DWORD dwDisplayIndex;
        LONG nStatus;
        DWORD dwId;  // listed when the call succeeds with a nonzero id
    } cases[] = {
        {0, ATIDL_STATUS_OK, 0x100},
        {2, ATIDL_STATUS_OK, 0},     // id 0: skipped
        {3, -1, 0x300},              // failed call: skipped
        {4, ATIDL_STATUS_OK, 0x400},
        {5, ATIDL_STATUS_OK, 0x500},
        // display 1: the driver knows no adapter id
    };
    for (const Case& c : cases)
        fake.SetAdapterID(c.dwDisplayIndex, c.nStatus, c.dwId);

    ASSERT_EQ(1, wrapper.Init());
    EXPECT_EQ(1, wrapper.IsInitialized());
    ASSERT_EQ(3u, wrapper.GetDeviceCount());
    // Each of the six displays is asked once, and a failed call or an id of 0 does not end the
    // listing.
    EXPECT_EQ(6u, fake.GetCallCount(FAKEPDL_EP_GET_ADAPTER_ID));
    // Listed devices are packed together, so a position in the list is not a display index:
    // position 1 holds display 4.
    const DWORD expected[][2] = {{0, 0x100}, {4, 0x400}, {5, 0x500}};
    for (DWORD i = 0; i < 3; i++)
    {
        const ATIPDL_DEVICE* pDevice = wrapper.GetDevice(i);
        ASSERT_TRUE(pDevice != NULL);
        EXPECT_EQ(expected[i][0], pDevice->dwDisplayIndex);
        EXPECT_EQ(expected[i][1], pDevice->dwAdapterId);
        EXPECT_EQ(sizeof(DISPLAY_DEVICEA), pDevice->displayDevice.cb);
        // DISPLAY_DEVICEA takes 4 + 32 + 128 + 4 + 128 + 128 = 424 bytes, and cb must hold that
        // size for the system to accept the record.
        EXPECT_EQ(424u, pDevice->displayDevice.cb);
        // Device names count from 1 and display indexes from 0, so display 4 is DISPLAY5.
        std::string strName = "\\\\.\\DISPLAY" + std::to_string(expected[i][0] + 1);
        EXPECT_STREQ(strName.c_str(), pDevice->displayDevice.DeviceName);
    }
    EXPECT_TRUE(wrapper.GetDevice(3) == NULL);
    EXPECT_TRUE(wrapper.GetDevice(0xFFFFFFFF) == NULL);
}

TEST_F(PdlWrapperTest, SeventyDevicesListSixtyFour)
{
    DisplayCount() = 70;
    // The id is i + 1 because display 0 would otherwise get id 0 and be skipped.
    for (DWORD i = 0; i < 70; i++)
        fake.SetAdapterID(i, ATIDL_STATUS_OK, i + 1);
    ASSERT_EQ(1, wrapper.Init());
    EXPECT_EQ((DWORD)ATIPDL_MAX_DEVICES, wrapper.GetDeviceCount());
    EXPECT_EQ(64u, wrapper.GetDeviceCount());
    // The listing stops once the table is full, so displays 64 to 69 are never asked for their id.
    EXPECT_EQ(64u, fake.GetCallCount(FAKEPDL_EP_GET_ADAPTER_ID));
    EXPECT_EQ(63u, wrapper.GetDevice(63)->dwDisplayIndex);
}

TEST_F(PdlWrapperTest, WithoutAnAmdDeviceInitFailsAndUnloads)
{
    // There are three ways to end with no device: no display at all, ids of 0, and failing calls
    // that would have given an id.
    struct Case
    {
        DWORD dwDisplays;
        LONG nStatus;
        DWORD dwId;
    } cases[] = {{0, ATIDL_STATUS_OK, 1}, {3, ATIDL_STATUS_OK, 0}, {3, -3, 5}};
    for (const Case& c : cases)
    {
        fake.Reset();
        DisplayCount() = c.dwDisplays;
        for (DWORD i = 0; i < c.dwDisplays; i++)
            fake.SetAdapterID(i, c.nStatus, c.dwId);
        EXPECT_EQ(0, wrapper.Init()) << c.dwDisplays << " " << c.nStatus;
        EXPECT_EQ(0, wrapper.IsInitialized());
        EXPECT_EQ(0u, wrapper.GetDeviceCount());
    }
    // With the fake's own load gone, a module that is still loaded would be one that a failed Init
    // had not released.
    fake.Unload();
    EXPECT_FALSE(PdlModuleLoaded());
}

TEST_F(PdlWrapperTest, KeepsUpToSixteenPhysicalAdaptersAndTheStatusRecord)
{
    DisplayCount() = 3;
    fake.SetAdapterID(0, ATIDL_STATUS_OK, 1);
    fake.SetAdapterID(2, ATIDL_STATUS_OK, 2);
    // Display 0 gets 20 adapters with buses 10 to 29, of which the first 16 are kept. The function
    // wraps at 8, since a PCI function number has only three bits.
    for (DWORD i = 0; i < 20; i++)
        fake.AddPhysicalAdapter(0, 10 + i, i, i % 8);
    fake.AddPhysicalAdapter(2, 3, 0, 0);
    fake.AddPhysicalAdapter(2, 3, 0, 1);
    fake.SetMVPUStatus(2, ATIDL_STATUS_OK, Group(2, {{7, 0, 0}}));

    ASSERT_EQ(1, wrapper.Init());
    ASSERT_EQ(2u, wrapper.GetDeviceCount());
    const ATIPDL_DEVICE* pFirst = wrapper.GetDevice(0);
    ASSERT_EQ(16u, pFirst->dwPhysicalAdapterCount);
    for (DWORD i = 0; i < 16; i++)
    {
        EXPECT_EQ(10 + i, pFirst->aPhysicalAdapters[i].dwBus);
        EXPECT_EQ(i, pFirst->aPhysicalAdapters[i].dwDevice);
        EXPECT_EQ(i % 8, pFirst->aPhysicalAdapters[i].dwFunction);
    }
    const ATIPDL_DEVICE* pSecond = wrapper.GetDevice(1);
    ASSERT_EQ(2u, pSecond->dwPhysicalAdapterCount);
    EXPECT_EQ(1u, pSecond->aPhysicalAdapters[1].dwFunction);
    EXPECT_EQ(2u, pSecond->mvpuStatus.dwNumGpus);
    EXPECT_EQ(7u, pSecond->mvpuStatus.aOtherGpus[0].dwBus);

    // 16 calls for the first device (none once 16 are held), 2 + 1 failing for the second.
    EXPECT_EQ(19u, fake.GetCallCount(FAKEPDL_EP_ENUM_PHYSICAL_ADAPTERS));
    EXPECT_EQ(80u, fake.GetLastRecordSize(FAKEPDL_EP_ENUM_PHYSICAL_ADAPTERS));
    EXPECT_EQ(2u, fake.GetCallCount(FAKEPDL_EP_GET_MVPU_STATUS));
    // The status record is three words and four locations of three words each: 12 + 4 * 12 = 60
    // bytes.
    EXPECT_EQ(60u, fake.GetLastRecordSize(FAKEPDL_EP_GET_MVPU_STATUS));
    EXPECT_TRUE(fake.GetLastMVPULocation() == NULL);
}

TEST_F(PdlWrapperTest, FindsGroupMembersThroughTheStatusAndSingleGpusThroughTheirAdapters)
{
    DisplayCount() = 7;
    fake.SetAdapterID(1, ATIDL_STATUS_OK, 1);  // a group of three: 4:0.0 with 5:0.0 and 6:0.1
    fake.AddPhysicalAdapter(1, 4, 0, 0);
    fake.AddPhysicalAdapter(1, 6, 0, 1);
    fake.SetMVPUStatus(1, ATIDL_STATUS_OK, Group(3, {{5, 0, 0}, {6, 0, 1}}));
    fake.SetAdapterID(3, ATIDL_STATUS_OK, 2);  // a single GPU; its status lists a stale location
    fake.AddPhysicalAdapter(3, 8, 2, 0);
    fake.SetMVPUStatus(3, ATIDL_STATUS_OK, Group(1, {{9, 0, 0}}));
    fake.SetAdapterID(5, ATIDL_STATUS_OK, 3);  // a group whose driver lists too few locations
    fake.AddPhysicalAdapter(5, 11, 0, 0);
    fake.SetMVPUStatus(5, ATIDL_STATUS_OK, Group(2, {{0, 0, 0}, {12, 0, 0}}));
    fake.SetAdapterID(6, ATIDL_STATUS_OK, 4);  // a failed status query that left a record behind
    fake.SetMVPUStatus(6, -1, Group(2, {{13, 0, 0}}));
    ASSERT_EQ(1, wrapper.Init());
    ASSERT_EQ(4u, wrapper.GetDeviceCount());
    // Position 3 is display 6, whose status query failed with a record of two GPUs left behind.
    // The count has to be cleared, or Find would take 13:0.0 for a group member. The size field
    // stays filled in.
    EXPECT_EQ(0u, wrapper.GetDevice(3)->mvpuStatus.dwNumGpus);
    EXPECT_EQ(60u, wrapper.GetDevice(3)->mvpuStatus.dwSize);
    // Find gives back a pointer into the wrapper's own device table, so the cases compare
    // addresses. Such a pointer is good only as long as the listed devices are.
    ATIDL_PCI_LOCATION* pGroup = const_cast<ATIDL_PCI_LOCATION*>(wrapper.GetDevice(0)->mvpuStatus.aOtherGpus);

    struct Case
    {
        BYTE bus, device, function;
        int nFound;
        DWORD dwDisplayIndex;
        ATIDL_PCI_LOCATION* pLocation;
    } cases[] = {
        {5, 0, 0, 1, 1, &pGroup[0]},
        {6, 0, 1, 1, 1, &pGroup[1]},  // in the status and an adapter record: the status wins
        {4, 0, 0, 1, 1, NULL},
        {8, 2, 0, 1, 3, NULL},
        {11, 0, 0, 1, 5, NULL},
        {9, 0, 0, 0, 0, NULL},   // the single GPU's status is not consulted
        {12, 0, 0, 0, 0, NULL},  // only GPU count - 1 locations count
        {13, 0, 0, 0, 0, NULL},  // a failed status query lists no group
        {6, 0, 0, 0, 0, NULL},
        {8, 2, 1, 0, 0, NULL},
    };
    for (const Case& c : cases)
    {
        // The presets show that a search without a match leaves the whole output as it was.
        ATIPDL_GPU gpu = {0xDEAD, reinterpret_cast<ATIDL_PCI_LOCATION*>(1)};
        EXPECT_EQ(c.nFound, wrapper.Find(c.bus, c.device, c.function, &gpu)) << (int)c.bus;
        if (c.nFound)
        {
            EXPECT_EQ(c.dwDisplayIndex, gpu.dwDisplayIndex) << (int)c.bus;
            EXPECT_EQ(c.pLocation, gpu.pLocation) << (int)c.bus;
        }
        else
        {
            EXPECT_EQ(0xDEADu, gpu.dwDisplayIndex) << (int)c.bus;
            EXPECT_EQ(reinterpret_cast<ATIDL_PCI_LOCATION*>(1), gpu.pLocation) << (int)c.bus;
        }
    }
    // The location 5:0.0 exists, so the 0 is due to the null output alone.
    EXPECT_EQ(0, wrapper.Find(5, 0, 0, NULL));
}

TEST_F(PdlWrapperTest, ADriverGpuCountBeyondTheRecordReadsOnlyTheRecord)
{
    DisplayCount() = 2;
    // A count of 5 means four others, which just fills the record, so larger counts must be cut to
    // four. A count of 0 is the other edge: 0 - 1 would wrap to 0xFFFFFFFF in a DWORD.
    const DWORD counts[] = {0, 5, 6, 1000, 0xFFFFFFFF};
    for (DWORD dwCount : counts)
    {
        fake.Reset();
        fake.SetAdapterID(0, ATIDL_STATUS_OK, 1);
        fake.SetMVPUStatus(0, ATIDL_STATUS_OK, Group(dwCount, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
        fake.SetAdapterID(1, ATIDL_STATUS_OK, 2);
        ASSERT_EQ(1, wrapper.Init());
        ATIPDL_GPU gpu = {};
        // Bus 4 is the fourth location, which is reached only from a count of 5 upwards.
        EXPECT_EQ(dwCount >= 5 ? 1 : 0, wrapper.Find(4, 0, 0, &gpu)) << dwCount;
        // Nothing past the record's four locations is compared, and a count of 0 lists none.
        EXPECT_EQ(0, wrapper.Find(60, 0, 0, &gpu)) << dwCount;
        EXPECT_EQ(0, wrapper.Find(0, 0, 0, &gpu)) << dwCount;
    }
}

TEST_F(PdlWrapperTest, I2CTransfersBuildTheRecordAndReturnTheStatus)
{
    DisplayCount() = 2;
    fake.SetAdapterID(1, ATIDL_STATUS_OK, 1);
    fake.AddPhysicalAdapter(1, 3, 0, 0);
    fake.SetMVPUStatus(1, ATIDL_STATUS_OK, Group(2, {{4, 0, 0}}));
    ASSERT_EQ(1, wrapper.Init());
    // Both GPUs hang on display 1. The single one comes from the adapter record and has no
    // location, the member comes from the status and has one, so the cases cover both kinds.
    ATIPDL_GPU single = {}, member = {};
    ASSERT_EQ(1, wrapper.Find(3, 0, 0, &single));
    ASSERT_EQ(1, wrapper.Find(4, 0, 0, &member));

    // The 7-bit address is shifted left by one, and bit 0 is set for a read: 0x20 gives 0x40 + 1 =
    // 0x41 when read, and 0x70 gives 0xE0 when written. The highest address, 0x7F, gives 0xFF when
    // read.
    struct Case
    {
        bool bRead;
        ATIPDL_GPU* pGpu;
        BYTE bus, address, reg;
        DWORD dwLength;
        LONG nStatus;
        DWORD dwAddress;
        DWORD dwAction;
    } cases[] = {
        {true, &single, 2, 0x20, 0x8B, 2, ATIDL_STATUS_OK, 0x41, ATI_I2C_ACTION_READ},
        {false, &single, 0, 0x70, 0x00, 1, ATIDL_STATUS_OK, 0xE0, ATI_I2C_ACTION_WRITE},
        {true, &member, 7, 0x7F, 0xFF, 4, -9, 0xFF, ATI_I2C_ACTION_READ},
        {false, &member, 5, 0x08, 0x12, 3, -2, 0x10, ATI_I2C_ACTION_WRITE},
    };
    const BYTE readData[4] = {0x11, 0x22, 0x33, 0x44};
    for (const Case& c : cases)
    {
        fake.SetI2C(c.nStatus, readData, sizeof(readData));
        BYTE buffer[4] = {0xA1, 0xA2, 0xA3, 0xA4};
        int nResult = c.bRead ? wrapper.I2CRead(c.pGpu, c.bus, c.address, c.reg, buffer, c.dwLength)
                              : wrapper.I2CWrite(c.pGpu, c.bus, c.address, c.reg, buffer, c.dwLength);
        // The driver's status comes back as it is, failures included.
        EXPECT_EQ(c.nStatus, nResult) << (int)c.address;
        FAKEPDL_I2C_CALL call = {};
        ASSERT_TRUE(fake.GetLastI2CCall(&call));
        EXPECT_EQ(1u, call.dwDisplayIndex);
        EXPECT_EQ(c.pGpu->pLocation, call.pLocation);
        EXPECT_EQ(32u, call.record.dwSize);
        EXPECT_EQ(c.bus, call.record.dwLine);
        EXPECT_EQ(c.dwAddress, call.record.dwAddress);
        EXPECT_EQ(c.reg, call.record.dwOffset);
        EXPECT_EQ(c.dwAction, call.record.dwAction);
        EXPECT_EQ(30u, call.record.dwSpeed);
        EXPECT_EQ(c.dwLength, call.record.dwDataSize);
        // The transfer works on the caller's buffer without a copy in between, so the buffer must
        // live until the call returns.
        EXPECT_EQ(buffer, call.record.pData);
        // What a failed read leaves in the buffer is not laid down.
        if (c.bRead && c.nStatus == ATIDL_STATUS_OK)
        {
            EXPECT_EQ(0, memcmp(buffer, readData, c.dwLength));
        }
        if (!c.bRead)
        {
            // The first byte seen by the library must be the caller's 0xA1, so no register number
            // is put in front of the data. That goes in dwOffset.
            EXPECT_EQ(0xA1, call.data[0]);
        }
    }
    EXPECT_NE(nullptr, member.pLocation);
    EXPECT_EQ(nullptr, single.pLocation);
}

TEST_F(PdlWrapperTest, BadI2CRequestsFailWithoutACall)
{
    ATIPDL_GPU gpu = {};
    ASSERT_TRUE(ListOneGpu(&gpu));
    fake.SetI2C(ATIDL_STATUS_OK);

    BYTE buffer[2] = {};
    // 0x80 is the first address that does not fit in 7 bits: shifted left it would be 0x100, which
    // is more than a byte holds. The other cases are a null GPU and a null buffer with a length
    // above 0.
    struct Case
    {
        ATIPDL_GPU* pGpu;
        BYTE address;
        BYTE* pData;
        DWORD dwLength;
    } cases[] = {
        {NULL, 0x20, buffer, 1},
        {&gpu, 0x80, buffer, 1},
        {&gpu, 0xFF, buffer, 1},
        {&gpu, 0x20, NULL, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, wrapper.I2CRead(c.pGpu, 1, c.address, 0, c.pData, c.dwLength));
        EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, wrapper.I2CWrite(c.pGpu, 1, c.address, 0, c.pData, c.dwLength));
    }
    // All eight requests are turned down before the library is called, although it is scripted to
    // succeed.
    EXPECT_EQ(0u, fake.GetCallCount(FAKEPDL_EP_WRITE_AND_READ_I2C_EX));

    // A transfer of no bytes needs no buffer.
    EXPECT_EQ(ATIDL_STATUS_OK, wrapper.I2CWrite(&gpu, 1, 0x20, 0, NULL, 0));
    EXPECT_EQ(1u, fake.GetCallCount(FAKEPDL_EP_WRITE_AND_READ_I2C_EX));
}

TEST_F(PdlWrapperTest, UninitForgetsTheDevicesAndFreesTheLibrary)
{
    ATIPDL_GPU gpu = {};
    ASSERT_TRUE(ListOneGpu(&gpu));
    // The fake lets go of the library before Uninit, so the module check that follows depends on
    // the wrapper alone.
    fake.Unload();

    wrapper.Uninit();
    EXPECT_EQ(0, wrapper.IsInitialized());
    EXPECT_EQ(0u, wrapper.GetDeviceCount());
    EXPECT_FALSE(PdlModuleLoaded());
    EXPECT_EQ(0, wrapper.Find(3, 0, 0, &gpu));
    BYTE data = 0;
    // The GPU was found before Uninit, and using it afterwards gives the unbound status rather
    // than a transfer.
    EXPECT_EQ(ATIDL_STATUS_NOT_BOUND, wrapper.I2CRead(&gpu, 0, 0x20, 0, &data, 1));

    // The destructor frees what a later Init loaded.
    {
        // Answers are scripted in the loaded library, so it has to be loaded again before
        // SetAdapterID. The display count of 1 set by ListOneGpu still holds.
        ASSERT_TRUE(fake.Load(FakesFolder() + "\\atipdlxx.dll"));
        fake.SetAdapterID(0, ATIDL_STATUS_OK, 1);
        std::unique_ptr<CATIPDLWrapper> pLocal(new CATIPDLWrapper);
        ASSERT_EQ(1, pLocal->Init());
        // Only pLocal keeps the module loaded now, and the end of the scope destroys it without an
        // Uninit.
        fake.Unload();
        EXPECT_TRUE(PdlModuleLoaded());
    }
    EXPECT_FALSE(PdlModuleLoaded());
}
