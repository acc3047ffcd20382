// CIGCLWrapper against the fake control library: enumeration, ordering, location
// fallbacks, sampling per stamp and the loader's library lifetime.
#include <gtest/gtest.h>

#include <memory>

#include "IGCLWrapper.h"
#include "core/D3DKMTWrapper.h"
#include "d3dkmt/FakeKernelGraphics.h"
#include "intel/IgclTestSupport.h"

namespace
{
// Scripts the devices and results of a fake control library, runs CIGCLWrapper through Init, its
// getters, sampling and Uninit, and checks both what the wrapper returns and which calls the fake
// counted. Devices are added before Init, because Init enumerates them, sorts them by location and
// takes a first sample of them. GoogleTest builds a new fixture for each test, so m_wrapper starts
// uninitialised; tests that need a second wrapper or one destroyed halfway make their own.
class IgclWrapperTest : public IgclFakeTest
{
protected:
    // GoogleTest destroys the fixture object after TearDown, so a wrapper left open outlives
    // TearDown, but as a derived member it still goes before the IgclFakeTest part.
    std::unique_ptr<CIGCLWrapper> m_wrapper{new CIGCLWrapper};

    static std::pair<DWORD, DWORD> Location(CIGCLWrapper& w, DWORD dwGpu)
    {
        // Preset to 0xFF so that an output GetLocation leaves untouched shows up as a wrong
        // location instead of a plausible zero.
        DWORD bus = 0xFF, device = 0xFF, function = 0xFF;
        EXPECT_EQ(1, w.GetLocation(dwGpu, &bus, &device, &function));
        EXPECT_EQ(0u, function);
        return {bus, device};
    }
};
}  // namespace

// Five devices go in and two come out. The three rejected ones each break one condition, and none
// of them may make Init fail or stop it before the last device.
TEST_F(IgclWrapperTest, AcceptsIntelGraphicsDevicesInLocationOrder)
{
    FakeIgcl::AddIntelGpu(3, 0, "Intel Arc A770", 3001);
    FAKEIGCL_DEVICE other = FakeIgcl::Device(1, 0, "Other vendor");
    // The vendor id alone differs from an acceptable device.
    other.vendorId = 0x1002;
    FakeIgcl::AddDevice(other);
    FAKEIGCL_DEVICE npu = FakeIgcl::Device(1, 1, "Not graphics");
    npu.deviceType = 2;
    FakeIgcl::AddDevice(npu);
    FAKEIGCL_DEVICE failing = FakeIgcl::Device(1, 2, "Unreadable");
    // A device whose properties cannot be read is skipped, and Init goes on to the next one.
    failing.propertiesResult = 0x40000000u;
    FakeIgcl::AddDevice(failing);
    FakeIgcl::AddIntelGpu(0, 2, "Intel UHD", 3002);

    ASSERT_EQ(1, m_wrapper->Init(NULL));
    EXPECT_EQ(1, m_wrapper->IsInitialized());
    ASSERT_EQ(2u, m_wrapper->GetGpuCount());
    EXPECT_EQ(3001u, m_wrapper->GetVersion());  // the first accepted device, before sorting
    // Bus 0 comes before bus 3 although it was added last, so index 0 is not the first device
    // enumerated.
    EXPECT_EQ(std::make_pair(0ul, 2ul), Location(*m_wrapper, 0));
    EXPECT_EQ(std::make_pair(3ul, 0ul), Location(*m_wrapper, 1));
    // The names are checked as well as the locations, because sorting has to move the whole record
    // of a GPU.
    CString strName;
    ASSERT_EQ(1, m_wrapper->GetName(0, strName));
    EXPECT_EQ(CString("Intel UHD"), strName);
    ASSERT_EQ(1, m_wrapper->GetName(1, strName));
    EXPECT_EQ(CString("Intel Arc A770"), strName);

    // An index past the end is refused even with no outputs to fill, while a valid index accepts
    // NULL for the outputs the caller does not want.
    EXPECT_EQ(0, m_wrapper->GetLocation(2, NULL, NULL, NULL));
    EXPECT_EQ(1, m_wrapper->GetLocation(0, NULL, NULL, NULL));
    EXPECT_EQ(0, m_wrapper->GetName(2, strName));
    DWORD dwTotal = 0;
    // Index 0 is valid here, and the total memory is still reported as unavailable.
    EXPECT_EQ(0, m_wrapper->GetTotalVideomemory(0, dwTotal));

    // The fake keeps the arguments that Init passed. Size is compared with a literal, not sizeof,
    // so a change in the structure's layout fails here.
    ctl_init_args_t args = FakeIgcl::InitArgs();
    EXPECT_EQ(36u, args.Size);
    EXPECT_EQ(0u, args.Version);
    EXPECT_EQ(0x00010000u, args.AppVersion);
    EXPECT_EQ(CTL_INIT_FLAG_USE_LEVEL_ZERO, args.flags);
}

TEST_F(IgclWrapperTest, FailuresBeforeAnyGpuLeaveItUninitialised)
{
    struct Case
    {
        const char* name;
        // Enumeration takes two calls, one for the number of devices and one that fills the
        // handles, so each has its own result.
        ctl_result_t initResult, countResult, fillResult;
        bool addIntel;
    } cases[] = {
        {"init fails", 0x40000001u, 0, 0, true},
        {"count fails", 0, 0x40000000u, 0, true},
        {"fill fails", 0, 0, 0x40000000u, true},
        {"no device", 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case loads the fake anew. The last one depends on this: it adds no device and must
        // not see those of the earlier cases.
        FakeIgcl::Load();
        FakeIgcl::SetInitResult(c.initResult);
        FakeIgcl::SetEnumerate(c.countResult, c.fillResult);
        if (c.addIntel)
            FakeIgcl::AddIntelGpu(0, 2);
        {
            // Deleted before the open handles are counted, so the count also covers what a failed
            // Init leaves for the destructor to release.
            CIGCLWrapper* pWrapper = new CIGCLWrapper;
            EXPECT_EQ(0, pWrapper->Init(NULL));
            EXPECT_EQ(0, pWrapper->IsInitialized());
            EXPECT_EQ(0u, pWrapper->GetGpuCount());
            EXPECT_EQ(nullptr, pWrapper->GetCurrentPowerTelemetry(0));
            delete pWrapper;
        }
        EXPECT_EQ(0, FakeIgcl::OpenHandles());
        FakeIgcl::Unload();
    }
    // The loop ends with the fake unloaded; loading it again gives the fixture back the state it
    // had at the start.
    FakeIgcl::Load();
}

TEST_F(IgclWrapperTest, MissingLibraryFailsInit)
{
    char szFolder[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, szFolder);
    // Library loading is pointed at the temporary folder, where no control library is expected.
    CVeltraTestMode::SetSystemFolder(szFolder);
    EXPECT_EQ(0, m_wrapper->Init(NULL));
    // Init must give up before it reaches the library's own init call.
    EXPECT_EQ(0u, FakeIgcl::CallCount(FAKEIGCL_INIT));
    // Uninit after a failed Init has nothing to release and must cope with that.
    m_wrapper->Uninit();
}

TEST_F(IgclWrapperTest, AtMost256DevicesAreTaken)
{
    // Thirty-two devices per bus in rising order, so sorting leaves every GPU at the index at
    // which it was added.
    for (DWORD i = 0; i < 300; i++)
        FakeIgcl::AddIntelGpu(i / 32, i % 32);
    FakeIgcl::SetEnumerate(0, 0, 1000);  // the driver also reports more than it wrote
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    EXPECT_EQ(256u, m_wrapper->GetGpuCount());
    // Devices past the limit are not even asked for their properties.
    EXPECT_EQ(256u, FakeIgcl::CallCount(FAKEIGCL_PROPERTIES));
    // 255 / 32 = 7 and 255 % 32 = 31, the last device inside the limit.
    EXPECT_EQ(std::make_pair(7ul, 31ul), Location(*m_wrapper, 255));
}

TEST_F(IgclWrapperTest, UnknownLocationsSortFirstWithTheirOwnHandles)
{
    FakeIgcl::AddIntelGpu(2, 0, "located");
    // The 9:9 given here never reaches the wrapper, because the PCI query fails. The location
    // stays 0:0, which sorts before 2:0.
    FAKEIGCL_DEVICE unknown = FakeIgcl::Device(9, 9, "unknown");
    unknown.pciResult = 0x40000000u;
    FakeIgcl::AddDevice(unknown);
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    ASSERT_EQ(2u, m_wrapper->GetGpuCount());
    EXPECT_EQ(std::make_pair(0ul, 0ul), Location(*m_wrapper, 0));
    CString strName;
    m_wrapper->GetName(0, strName);
    EXPECT_EQ(CString("unknown"), strName);
    m_wrapper->GetName(1, strName);
    EXPECT_EQ(CString("located"), strName);
    // Init's first samples follow the sorted handles.
    EXPECT_EQ(1u, FakeIgcl::TelemetryDevice(0));
    // Call 0 read fake device 1 and call 1 read fake device 0, so the handles moved together with
    // the names.
    EXPECT_EQ(0u, FakeIgcl::TelemetryDevice(1));
}

// When the PCI query fails, the wrapper looks for the adapter with the same LUID in the statistics
// and takes its location, provided that entry is marked as located.
TEST_F(IgclWrapperTest, LocationFallsBackToTheStatisticsByLuid)
{
    FakeKernelGraphics& kernel = FakeKernelGraphics::Get();
    kernel.Install();
    kernel.AddAdapter("\\\\?\\pci#located#{x}", nullptr, 0x51);
    kernel.AddAdapter("\\\\?\\root#unlocated#{x}", nullptr, 0x52);
    std::unique_ptr<CD3DKMTWrapper> statistics(new CD3DKMTWrapper);
    statistics->Init();
    // The list is emptied and rebuilt by hand so that the test alone decides the locations. The
    // paths repeat those of the fake adapters, which ties the entries to LUIDs 0x51 and 0x52.
    statistics->GetDeviceList().Destroy();
    D3DKMTDEVICE_DESC* pLocated = statistics->GetDeviceList().AddDevicePath("\\\\?\\pci#located#{x}");
    pLocated->dwBus = 5;
    pLocated->dwDevice = 1;
    pLocated->bLocated = TRUE;
    D3DKMTDEVICE_DESC* pUnlocated = statistics->GetDeviceList().AddDevicePath("\\\\?\\root#unlocated#{x}");
    pUnlocated->dwBus = 7;  // not a location: never matched to a PCI device
    pUnlocated->dwDevice = 7;

    FAKEIGCL_DEVICE byLuid = FakeIgcl::Device(0, 0, "by LUID");
    byLuid.pciResult = 0x40000000u;
    byLuid.luid.LowPart = 0x51;
    FakeIgcl::AddDevice(byLuid);
    // Copied with the failing PCI query; apart from the LUID the two devices are equal, even in
    // name.
    FAKEIGCL_DEVICE unlocated = byLuid;
    unlocated.luid.LowPart = 0x52;
    FakeIgcl::AddDevice(unlocated);

    ASSERT_EQ(1, m_wrapper->Init(statistics.get()));
    // The unlocated entry's 7:7 is not used, so this GPU falls back to 0:0 and sorts before 5:1.
    EXPECT_EQ(std::make_pair(0ul, 0ul), Location(*m_wrapper, 0));
    EXPECT_EQ(std::make_pair(5ul, 1ul), Location(*m_wrapper, 1));
    LUID luid = {0, 0};
    // The LUID has to follow the sort too: index 1 is the device that was added first.
    EXPECT_EQ(1, m_wrapper->GetLUID(1, luid));
    EXPECT_EQ(0x51u, luid.LowPart);
    EXPECT_EQ(0, m_wrapper->GetLUID(2, luid));

    // Released while the fake kernel is still installed, since its Init ran against that kernel.
    statistics.reset();
    kernel.Uninstall();
}

TEST_F(IgclWrapperTest, SamplesOncePerStamp)
{
    FakeIgcl::AddIntelGpu(0, 2);
    // Init takes 1.0 and the new stamp takes 2.0. The 3.0 is left over, so one call too many would
    // change the values checked below.
    FakeIgcl::PushTelemetry(0, Sample(1.0));
    FakeIgcl::PushTelemetry(0, Sample(2.0));
    FakeIgcl::PushTelemetry(0, Sample(3.0));
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    EXPECT_EQ(1u, FakeIgcl::CallCount(FAKEIGCL_TELEMETRY));  // the first sample of Init
    ctl_power_telemetry_t* pCurrent = m_wrapper->GetCurrentPowerTelemetry(0);
    ctl_power_telemetry_t* pPrevious = m_wrapper->GetPreviousPowerTelemetry(0);
    ASSERT_NE(nullptr, pCurrent);
    ASSERT_NE(nullptr, pPrevious);
    // After a single sample the previous record exists but holds no supported time.
    EXPECT_EQ(0, pPrevious->timeStamp.bSupported);
    EXPECT_EQ(0, m_wrapper->RetreivePowerTelemetry(0));  // still Init's stamp

    // Init may have run within the same tick, so a second is added to make sure the stamp differs.
    m_wrapper->SetTimestamp(GetTickCount() + 1000);
    EXPECT_EQ(1, m_wrapper->RetreivePowerTelemetry(0));
    EXPECT_EQ(0, m_wrapper->RetreivePowerTelemetry(0));
    EXPECT_EQ(2u, FakeIgcl::CallCount(FAKEIGCL_TELEMETRY));
    double dTime = 0, dPrevious = 0;
    // The value is held as raw bytes and is copied into a double.
    memcpy(&dTime, pCurrent->timeStamp.value, 8);
    memcpy(&dPrevious, pPrevious->timeStamp.value, 8);
    // Both pointers were fetched before the second sample, so the records behind them are updated
    // in place and stay valid across samples.
    EXPECT_EQ(2.0, dTime);
    EXPECT_EQ(1.0, dPrevious);

    EXPECT_EQ(0, m_wrapper->RetreivePowerTelemetry(1));
    EXPECT_EQ(nullptr, m_wrapper->GetCurrentPowerTelemetry(1));
    EXPECT_EQ(nullptr, m_wrapper->GetPreviousPowerTelemetry(1));
}

TEST_F(IgclWrapperTest, FailedSampleIsAZeroedRecord)
{
    FAKEIGCL_DEVICE d = FakeIgcl::Device(0, 2);
    // A telemetry failure does not cost the device its place: Init succeeds and the getter returns
    // a record, not null.
    d.telemetryResult = 0x40000000u;
    FakeIgcl::AddDevice(d);
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    ctl_power_telemetry_t zero;
    // memset also clears any padding, which memcmp would otherwise compare as garbage.
    memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(0, memcmp(&zero, m_wrapper->GetCurrentPowerTelemetry(0), sizeof(zero)));
}

TEST_F(IgclWrapperTest, UnterminatedNameIsBounded)
{
    FAKEIGCL_DEVICE d = FakeIgcl::Device(0, 2);
    // No terminator is left in the field, so the copy has to stop at the field's 100 characters
    // instead of running into what follows.
    memset(d.name, 'N', sizeof(d.name));
    FakeIgcl::AddDevice(d);
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    CString strName;
    ASSERT_EQ(1, m_wrapper->GetName(0, strName));
    EXPECT_EQ(100, strName.GetLength());
}

// Each initialised wrapper holds its own library handle, so closing one must leave the other able
// to sample.
TEST_F(IgclWrapperTest, LibraryStaysWhileAnyWrapperIsOpen)
{
    FakeIgcl::AddIntelGpu(0, 2);
    FakeIgcl::PushTelemetry(0, Sample(1.0));
    std::unique_ptr<CIGCLWrapper> second(new CIGCLWrapper);
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    ASSERT_EQ(1, second->Init(NULL));
    EXPECT_EQ(2, FakeIgcl::OpenHandles());
    m_wrapper->Uninit();
    // The second Uninit must not release anything again: one handle stays open and the close count
    // stays at 1.
    m_wrapper->Uninit();
    EXPECT_EQ(1, FakeIgcl::OpenHandles());
    EXPECT_EQ(1u, FakeIgcl::CallCount(FAKEIGCL_CLOSE));

    second->SetTimestamp(GetTickCount() + 5000);
    EXPECT_EQ(1, second->RetreivePowerTelemetry(0));
    // Destruction without Uninit releases the handle as well.
    second.reset();
    EXPECT_EQ(0, FakeIgcl::OpenHandles());

    // A repeated Init closes its earlier handle.
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    EXPECT_EQ(1, FakeIgcl::OpenHandles());
    // The GPU list is rebuilt, not appended to.
    EXPECT_EQ(1u, m_wrapper->GetGpuCount());
}

TEST_F(IgclWrapperTest, RepeatedInitKeepsNothingOfTheEarlierEnumeration)
{
    DWORD dwDevice = FakeIgcl::AddIntelGpu(4, 1, "Intel Arc", 501);
    FakeIgcl::PushTelemetry(dwDevice, Sample(1.0));
    FakeIgcl::PushTelemetry(dwDevice, Sample(2.0));
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    m_wrapper->SetTimestamp(GetTickCount() + 1000);
    ASSERT_EQ(1, m_wrapper->RetreivePowerTelemetry(0));
    // Both records are filled now, so there is old data that the next Init could wrongly keep.
    ASSERT_EQ(1, m_wrapper->GetPreviousPowerTelemetry(0)->timeStamp.bSupported);

    // The device's location can no longer be found.
    FAKEIGCL_DEVICE lost = FakeIgcl::Device(4, 1, "Intel Arc", 502);
    lost.pciResult = 0x40000000u;
    // Replaces the device in place: it is still enumerated and accepted, but with a new version
    // and no readable location.
    FakeIgcl::SetDevice(dwDevice, lost);
    ASSERT_EQ(1, m_wrapper->Init(NULL));
    ASSERT_EQ(1u, m_wrapper->GetGpuCount());
    // A leftover of the first Init would show 4:1 here.
    EXPECT_EQ(std::make_pair(0ul, 0ul), Location(*m_wrapper, 0));
    EXPECT_EQ(502u, m_wrapper->GetVersion());
    // Init's sample is again the first one: the previous sample is zero.
    EXPECT_EQ(1, m_wrapper->GetCurrentPowerTelemetry(0)->timeStamp.bSupported);
    ctl_power_telemetry_t zero;
    memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(0, memcmp(&zero, m_wrapper->GetPreviousPowerTelemetry(0), sizeof(zero)));

    // Nothing accepted the next time: no GPU and no version are left over.
    FAKEIGCL_DEVICE other = FakeIgcl::Device(4, 1, "Other vendor");
    other.vendorId = 0x10DE;
    // The vendor check now rejects the one device there is, so this Init fails after two that
    // succeeded.
    FakeIgcl::SetDevice(dwDevice, other);
    EXPECT_EQ(0, m_wrapper->Init(NULL));
    EXPECT_EQ(0, m_wrapper->IsInitialized());
    EXPECT_EQ(0u, m_wrapper->GetGpuCount());
    EXPECT_EQ(0u, m_wrapper->GetVersion());
}
