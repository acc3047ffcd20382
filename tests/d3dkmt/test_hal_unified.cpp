// The vendor-neutral GPU through CHAL::Init with the option on: identity, node masks,
// usage and memory readings, similarity and the constant answers of every control.
#include <gtest/gtest.h>

#include "TestHostGpu.h"
#include "d3dkmt/VendorNeutralFixture.h"

namespace
{
// Held in 64 bits, so that segment sizes are multiplied as byte counts without a 32-bit limit.
const ULONGLONG kMB = 1024ull * 1024ull;
const char kDisplay1[] = "\\\\.\\DISPLAY1";
const char kDisplay2[] = "\\\\.\\DISPLAY2";
const char kDisplay3[] = "\\\\.\\DISPLAY3";

// Sets up three display devices, of which the first two also exist as fake kernel adapters. The
// order of the calls fixes the indexes that the tests use: 0 is Intel, 1 is the other maker and 2
// is the device without a PCI location. SetUp only prepares the machine; a test calls InitHost
// itself, so it can still change adapters or segments before that.
class UnifiedTest : public VendorNeutralTest
{
protected:
    void SetUp() override
    {
        VendorNeutralTest::SetUp();
        AddAdapter(0, 2, 0, 0x8086, 0x3E92, kDisplay1, DISPLAY_DEVICE_PRIMARY_DEVICE);  // Intel
        AddAdapter(3, 0, 1, 0x1A03, 0x2000, kDisplay2);                                 // another maker
        AddAdapter(4, 0, 0, 0x1A03, 0x2000, kDisplay3, 0, 0);                           // no location
        m_intel = &Fake().AddAdapter(nullptr, kDisplay1, 0x100);
        m_other = &Fake().AddAdapter(nullptr, kDisplay2, 0x200);
        // Three running times mean three engine nodes, numbered 0 to 2. Bit n of a node mask
        // selects node n, so the mask 0x4 used further down needs the third entry to exist.
        m_intel->nodeTimes = {1, 2, 3};
        m_other->nodeTimes = {1, 2, 3};
    }

    // Answers null when the GPU at this index is not a vendor-neutral object, so tests assert on
    // the result before they use it.
    CHALImplementationUnified* Unified(DWORD gpu)
    {
        return dynamic_cast<CHALImplementationUnified*>(m_host->GetGpu(gpu));
    }

    FakeAdapter* m_intel = nullptr;
    FakeAdapter* m_other = nullptr;
};

TEST_F(UnifiedTest, InitCreatesOneObjectPerLocatedAdapter)
{
    InitHost();
    // Three devices were added, but the one without a location gets no object.
    ASSERT_EQ(2u, m_host->GetGpuCount());
    ASSERT_NE(nullptr, Unified(0));
    ASSERT_NE(nullptr, Unified(1));
    // The GPU index and the display device index agree here only because the device that is left
    // out comes last. The answer is the same with and without a manager passed in.
    EXPECT_EQ(0u, Unified(0)->GetDevice(nullptr));
    EXPECT_EQ(1u, Unified(1)->GetDevice(m_host->GetDisplayDeviceManager()));
}

TEST_F(UnifiedTest, IdentityFromTheDisplayDeviceManager)
{
    InitHost();
    CHALImplementationUnified* gpu = Unified(1);
    ASSERT_NE(nullptr, gpu);

    BYTE bus = 0, device = 0, function = 0;
    EXPECT_EQ(1, gpu->GetLocation(&bus, &device, &function));
    EXPECT_EQ(3, bus);
    EXPECT_EQ(0, device);
    EXPECT_EQ(1, function);
    // All three outputs are optional; with none given, the call just tells whether a location is
    // known.
    EXPECT_EQ(1, gpu->GetLocation(NULL, NULL, NULL));

    // Argument 0 gives the plain identity; argument 1 appends the PCI location, here bus 3, device
    // 0, function 1.
    EXPECT_STREQ("VEN_1A03&DEV_2000&SUBSYS_12345678&REV_A1", (const char*)gpu->GetHardwareString(0));
    EXPECT_STREQ("VEN_1A03&DEV_2000&SUBSYS_12345678&REV_A1&BUS_3&DEV_0&FN_1",
                 (const char*)gpu->GetHardwareString(1));
    EXPECT_STREQ("Test Display Adapter", (const char*)gpu->GetDeviceStr());
    EXPECT_STREQ("", (const char*)gpu->GetDriverStr(0));
    EXPECT_STREQ("", (const char*)gpu->GetMultiGpuModeStr());
    EXPECT_STREQ("", (const char*)gpu->GetMultiGpuModeName());
    // The device key is empty, so the driver key stands in.
    EXPECT_STREQ("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\0000",
                 (const char*)gpu->GetRegistryKey());
    EXPECT_EQ(0x1A03u, gpu->GetVendorID());
    EXPECT_EQ(0x2000u, gpu->GetDeviceID());

    // Through the facade as well.
    ASSERT_EQ(1, m_host->SelectGpu(1));
    // The facade answers for the selected GPU, which is why SelectGpu(1) has to come first.
    EXPECT_STREQ("Test Display Adapter", (const char*)m_host->GetDeviceStr());
}

TEST_F(UnifiedTest, WithoutLocationOrManagerTheReadingsAreEmpty)
{
    InitHost();
    // Display device 2 has no PCI location; a host could still bind an object to it.
    auto p = MakeProbe(2);
    EXPECT_EQ(0, p->GetLocation(NULL, NULL, NULL));
    // Without a location the long form is empty as a whole, not cut down to the identity part,
    // while the short form still answers.
    EXPECT_STREQ("", (const char*)p->GetHardwareString(1));
    EXPECT_STRNE("", (const char*)p->GetHardwareString(0));
    // 0xFFFFFFFF means "no reading" and must stay distinct from 0, which is a valid reading of an
    // idle GPU.
    EXPECT_EQ(0xFFFFFFFFu, p->GetGpuUsage());
    EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage());

    // This object never gets a SetHAL call, so Init finds no host and no display device manager to
    // take an identity from. Every reading must then fall back to its empty value instead of
    // failing.
    CHALImplementationUnified orphan;
    orphan.Init(0);
    EXPECT_EQ(0u, orphan.GetVendorID());
    EXPECT_STREQ("", (const char*)orphan.GetHardwareString(0));
    EXPECT_STREQ("", (const char*)orphan.GetDeviceStr());
    EXPECT_STREQ("", (const char*)orphan.GetRegistryKey());
    EXPECT_EQ(0, orphan.GetLocation(NULL, NULL, NULL));
    EXPECT_EQ(0xFFFFFFFFu, orphan.GetGpuUsage());
    EXPECT_EQ(0, orphan.IsVideomemoryUsageReportingSupported());
}

TEST_F(UnifiedTest, IntelAdapterTakesNodeOneAsVideoEngine)
{
    InitHost();
    CHALImplementationUnified* intel = Unified(0);
    CHALImplementationUnified* other = Unified(1);
    ASSERT_NE(nullptr, intel);
    ASSERT_NE(nullptr, other);

    // The first reading primes the sampler: selected nodes read 0 until a second later.
    EXPECT_EQ(0u, intel->GetGpuUsage());
    EXPECT_EQ(0u, intel->GetVidUsage());
    EXPECT_EQ(1, intel->IsVidUsageReportingSupported());
    EXPECT_EQ(1, intel->IsGpuUsageReportingSupported());

    EXPECT_EQ(0u, other->GetGpuUsage());
    // For another maker no node is assumed to be the video engine: the video mask stays 0, so
    // there is no reading and no support is reported.
    EXPECT_EQ(0xFFFFFFFFu, other->GetVidUsage());
    EXPECT_EQ(0, other->IsVidUsageReportingSupported());

    // Bit 2 selects the third node. The answer changes from "no reading" to 0 because a node is
    // now selected, though no load has been measured yet.
    other->SetVidUsageNodeMask(0x4);
    EXPECT_EQ(0u, other->GetVidUsage());
    // Clearing the mask works the other way: with no node selected, both the reading and its
    // support flag go away.
    other->SetGpuUsageNodeMask(0);
    EXPECT_EQ(0xFFFFFFFFu, other->GetGpuUsage());
    EXPECT_EQ(0, other->IsGpuUsageReportingSupported());
}

// A host may switch video usage off by setting the mask to 0 before Init. Init must tell this
// explicit 0 from a mask nobody has set, or it would put the Intel default of 2 in its place.
TEST_F(UnifiedTest, VideoMaskSetBeforeInitSurvivesIt)
{
    InitHost();
    auto off = std::unique_ptr<CUnifiedProbe>(new CUnifiedProbe);
    // The mask is set before Init on purpose; device 0 is the Intel adapter, the one where Init
    // would otherwise choose a video node.
    off->SetHAL(m_host.get());
    off->SetVidUsageNodeMask(0);
    off->Init(0);
    EXPECT_EQ(0u, off->m_dwVidUsageNodeMask);
    EXPECT_EQ(0xFFFFFFFFu, off->GetVidUsage());

    auto intel = MakeProbe(0);
    // Mask 2 is bit 1, thus node 1 for video; mask 1 is bit 0, thus node 0 for the GPU load.
    EXPECT_EQ(2u, intel->m_dwVidUsageNodeMask);
    EXPECT_EQ(1u, intel->m_dwGpuUsageNodeMask);
    auto other = MakeProbe(1);
    EXPECT_EQ(0u, other->m_dwVidUsageNodeMask);
}

TEST_F(UnifiedTest, UsageNumbersFromTheEngineNodes)
{
    InitHost();
    auto p = MakeProbe(0);
    // A long window, so that a loaded machine taking a few hundred ms between priming
    // and sampling still rounds to the intended percentages.
    const ULONGLONG ms = 10000;
    const DWORD window = 60000;
    // Gives the sampler an earlier sample, one window old and with all nodes at 0, so that the
    // next reading yields a percentage at once instead of priming.
    p->PrimeSampler(window, {0, 0, 0});
    // Times count 10000 units per millisecond, so the window is 600,000,000 units. Node 0 ran for
    // about 363,000,000 of them (60.5 %) and node 1 for 153,000,000 (25.5 %). The extra half
    // percent is slack for a late sample: 400 ms late, 363,000,000 of 604,000,000 is still 60.1 %.
    m_intel->nodeTimes = {(ULONGLONG)(window * ms * 0.605), (ULONGLONG)(window * ms * 0.255), 0};
    EXPECT_EQ(60u, p->GetGpuUsage());
    EXPECT_EQ(25u, p->GetVidUsage());
}

TEST_F(UnifiedTest, VideoMemoryIsDedicatedPlusShared)
{
    m_other->segments = {{512 * kMB, 0, false}, {64 * kMB, 1, false}};
    InitHost();
    CHALImplementationUnified* other = Unified(1);
    ASSERT_NE(nullptr, other);
    // The result is in kilobytes: 512 MB + 64 MB = 576 MB, and 576 * 1024 = 589824.
    EXPECT_EQ(589824u, other->GetVideomemoryUsage());
    EXPECT_EQ(1, other->IsVideomemoryUsageReportingSupported());

    CHALImplementationUnified* intel = Unified(0);
    EXPECT_EQ(0xFFFFFFFFu, intel->GetVideomemoryUsage());  // no segment answered
    EXPECT_EQ(0, intel->IsVideomemoryUsageReportingSupported());
}

TEST_F(UnifiedTest, SimilarOnlyToVendorNeutralObjectsOfTheSameModel)
{
    // Added before InitHost so that it gets an object. It is display device 3 but GPU 2, since
    // device 2 has no location and is skipped.
    AddAdapter(5, 0, 0, 0x1A03, 0x2000, "\\\\.\\DISPLAY4");  // same model as device 1
    InitHost();
    ASSERT_EQ(3u, m_host->GetGpuCount());
    CHALImplementationUnified* intel = Unified(0);
    CHALImplementationUnified* a = Unified(1);
    CHALImplementationUnified* b = Unified(2);
    EXPECT_EQ(1, a->IsSimilarGpu(b));
    EXPECT_EQ(1, b->IsSimilarGpu(a));
    EXPECT_EQ(0, a->IsSimilarGpu(intel));
    // An object of another class is never similar, whatever model it reports; a null pointer is
    // answered with 0 too.
    CTestHostGpu vendorGpu;
    EXPECT_EQ(0, a->IsSimilarGpu(&vendorGpu));
    EXPECT_EQ(0, a->IsSimilarGpu(NULL));
}

TEST_F(UnifiedTest, EveryControlAnswersNotSupported)
{
    InitHost();
    CHALImplementationUnified* gpu = Unified(1);
    ASSERT_NE(nullptr, gpu);

    // These answers are not plain refusals: one fan under automatic control and an accessible
    // object are reported, and the two usage values say "no reading" rather than 0 %.
    EXPECT_EQ(1u, gpu->GetFanCount());
    EXPECT_EQ(1, gpu->IsAutoFanControlSupported(0));
    EXPECT_EQ(1, gpu->IsAccessible());
    EXPECT_EQ(0xFFFFFFFFu, gpu->GetFbUsage());
    EXPECT_EQ(0xFFFFFFFFu, gpu->GetBusUsage());
    EXPECT_EQ(0.0f, gpu->GetShaderClockRatio());

    DWORD speed = 77;
    EXPECT_EQ(0, gpu->SetFanSpeed(0, 0, 50, 1));
    EXPECT_EQ(0, gpu->GetFanSpeed(0, &speed));
    EXPECT_EQ(0, gpu->IsFanControlSupported(0));
    EXPECT_EQ(0, gpu->IsAutoFanControlEnabled(0));
    EXPECT_EQ(0, gpu->SetClocks(1000, 2000, 0));
    EXPECT_EQ(0, gpu->IsCoreClockControlSupported());
    EXPECT_EQ(0u, gpu->GetCurrentCoreClock(0));
    EXPECT_EQ(0, gpu->IsCoreClockReportingSupported());
    EXPECT_EQ(0, gpu->IsPowerLimitControlSupported());
    EXPECT_EQ(0, gpu->VDDC_IsVoltageControlSupported());
    EXPECT_EQ(0, gpu->IsEmulated());
    EXPECT_EQ(0, gpu->IsUnifiedActivityMonitoring());
    EXPECT_EQ(0u, gpu->GetGpuHandle());
    EXPECT_EQ(0u, gpu->GetTemperaturesCaps());
    LONG t = 5;
    EXPECT_EQ(0, gpu->GetTemperatures(&t, NULL, NULL));
    EXPECT_EQ(0, gpu->IsGpuTemperatureReportingSupportedImp());
    BYTE buffer[4] = {};
    EXPECT_EQ(0u, gpu->I2CGetBusNum());
    EXPECT_EQ(0, gpu->I2CRead(0, 0x20, 0, buffer, 1));
    EXPECT_EQ(0, gpu->I2CWrite(0, 0x20, 0, buffer, 1));
    EXPECT_EQ(0, gpu->I2CWriteAndRead(0, 0x20, buffer, 1, buffer, 1));
    // The setters without result do nothing and do not fail.
    gpu->VDDC_SetVoltage(1000);
    gpu->SetPowerLimit(100);
    gpu->SetClockBoost(10, 10);
    gpu->SetTimestamp(5);
    // Still 0 after the calls above with 1000 and 100: the setters keep nothing that a getter
    // could give back.
    EXPECT_EQ(0u, gpu->VDDC_GetVoltage());
    EXPECT_EQ(0, gpu->GetPowerLimit());
}
}  // namespace
