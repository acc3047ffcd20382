// CHALImplementationIGCL: readings from telemetry samples, identity, constant answers,
// and the Intel GPUs of a full CHAL::Init.
#include <gtest/gtest.h>

#include <memory>

#include "HALImplementationIGCL.h"
#include "HALImplementationUnified.h"
#include "IGCLWrapper.h"
#include "TestHost.h"
#include "core/D3DKMTWrapper.h"
#include "d3dkmt/FakeKernelGraphics.h"
#include "intel/IgclTestSupport.h"

namespace
{
class IgclGpuTest : public IgclFakeTest
{
protected:
    // Enable has to follow the base SetUp, which resets the test mode.
    void SetUp() override
    {
        IgclFakeTest::SetUp();
        CVeltraTestMode::Enable(1);
    }
    void TearDown() override
    {
        // The GPU objects were given pointers to the wrapper and the host, so they go first. The
        // wrapper and the host follow while the fake library is still loaded; the base TearDown
        // unloads it.
        m_gpus.clear();
        m_wrapper.reset();
        m_host.reset();
        IgclFakeTest::TearDown();
    }

    // Starts the wrapper over the fake's devices and binds one GPU object per GPU.
    void Start()
    {
        // A failure here leaves only Start, not the test, and m_gpus stays empty.
        ASSERT_EQ(1, m_wrapper->Init(NULL));
        for (DWORD dwGpu = 0; dwGpu < m_wrapper->GetGpuCount(); dwGpu++)
        {
            m_gpus.emplace_back(new CHALImplementationIGCL);
            m_gpus.back()->SetHAL(m_host.get());
            m_gpus.back()->Init(m_wrapper.get(), dwGpu);
        }
    }
    // The next polling pass.
    void NextStamp()
    {
        // A changed stamp is what makes the GPU objects take a new sample; readings under the same
        // stamp share one.
        m_dwStamp += 1000;
        for (auto& gpu : m_gpus)
            gpu->SetTimestamp(m_dwStamp);
    }
    // Uses at(), so a missing GPU raises an exception instead of reading past the vector.
    CHALImplementationIGCL& Gpu(size_t n = 0) { return *m_gpus.at(n); }

    std::unique_ptr<CTestHost> m_host{new CTestHost};
    std::unique_ptr<CIGCLWrapper> m_wrapper{new CIGCLWrapper};
    std::vector<std::unique_ptr<CHALImplementationIGCL>> m_gpus;
    // Starts 100 seconds ahead of the tick count, so that the stamps of NextStamp do not coincide
    // with a tick count taken while the test runs.
    DWORD m_dwStamp = GetTickCount() + 100000;
};
}  // namespace

// The values are chosen so that a wrong width or sign shows: -5 read as unsigned 8 bits would be
// 251, 60000 read as signed 16 bits would be -5536, and 4000000000 read as signed 32 bits would be
// -294967296. All of them are exact as doubles, so plain equality is enough.
TEST(IgclTelemetry, ValuesByDataType)
{
    ctl_oc_telemetry_item_t item;
    memset(&item, 0, sizeof(item));
    SetTypedItem<int8_t>(item, CTL_DATA_TYPE_INT8, -5);
    EXPECT_EQ(-5.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<uint8_t>(item, CTL_DATA_TYPE_UINT8, 250);
    EXPECT_EQ(250.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<int16_t>(item, CTL_DATA_TYPE_INT16, -30000);
    EXPECT_EQ(-30000.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<uint16_t>(item, CTL_DATA_TYPE_UINT16, 60000);
    EXPECT_EQ(60000.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<int32_t>(item, CTL_DATA_TYPE_INT32, -2000000000);
    EXPECT_EQ(-2000000000.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<uint32_t>(item, CTL_DATA_TYPE_UINT32, 4000000000u);
    EXPECT_EQ(4000000000.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<int64_t>(item, CTL_DATA_TYPE_INT64, -(1LL << 40));
    EXPECT_EQ(-1099511627776.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<uint64_t>(item, CTL_DATA_TYPE_UINT64, 1ULL << 63);
    EXPECT_EQ(9223372036854775808.0, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<float>(item, CTL_DATA_TYPE_FLOAT, 1.5f);
    EXPECT_EQ(1.5, CHALImplementationIGCL::GetTelemetryValue(item));
    SetTypedItem<double>(item, CTL_DATA_TYPE_DOUBLE, 2.25);
    EXPECT_EQ(2.25, CHALImplementationIGCL::GetTelemetryValue(item));
    // The item still holds the bytes of 2.25, but under a type number the conversion does not
    // handle. The answer must be 0, not a guess at the bytes.
    SetTypedItem<double>(item, 10, 2.25);
    EXPECT_EQ(0.0, CHALImplementationIGCL::GetTelemetryValue(item));

    // The copies only provide initialized items; SetItem then replaces support flag, type and
    // value in each.
    ctl_oc_telemetry_item_t value = item, previous = item, time = item, previousTime = item;
    SetItem(value, 3.0);
    SetItem(previous, 1.0);
    SetItem(time, 4.0);
    SetItem(previousTime, 4.0);
    // Both times are 4.0, so the interval is zero and the result must be 0 instead of a division
    // by zero. With the previous time at 3.0 the result is (3 - 1) / (4 - 3) = 2.
    EXPECT_EQ(0.0, CHALImplementationIGCL::GetTelemetryDelta(value, previous, time, previousTime));
    SetItem(previousTime, 3.0);
    EXPECT_EQ(2.0, CHALImplementationIGCL::GetTelemetryDelta(value, previous, time, previousTime));
}

// Counters become rates over the 1.5 s between the samples: usage is 0.75 / 1.5 = 50 %, video
// usage 0.375 / 1.5 = 25 %, and power 45 / 1.5 = 30 W, reported as 30000. Clocks and voltage are
// taken from the newer sample alone and scaled by 1000, so 1.085 becomes 1085.
TEST_F(IgclGpuTest, ReadingsFromTwoSamples)
{
    FakeIgcl::AddIntelGpu(0, 2);
    ctl_power_telemetry_t first = Sample(10.0);
    SetItem(first.globalActivityCounter, 3.0);
    SetItem(first.mediaActivityCounter, 1.0);
    SetItem(first.gpuEnergyCounter, 100.0);
    ctl_power_telemetry_t second = Sample(11.5);
    SetItem(second.globalActivityCounter, 3.75);  // 0.75 s busy in 1.5 s
    SetItem(second.mediaActivityCounter, 1.375);
    SetItem(second.gpuEnergyCounter, 145.0);      // 45 J in 1.5 s
    SetTypedItem<float>(second.gpuCurrentClockFrequency, CTL_DATA_TYPE_FLOAT, 2050.0f);
    SetItem(second.gpuVoltage, 1.085);
    SetItem(second.vramCurrentClockFrequency, 1093.5);
    FakeIgcl::PushTelemetry(0, first);
    FakeIgcl::PushTelemetry(0, second);
    Start();

    // Asked before the first NextStamp, so the answer comes from the first sample, which already
    // carries the activity and energy counters.
    EXPECT_EQ(1, Gpu().IsGpuUsageReportingSupported() && Gpu().IsAbsPowerReportingSupported());
    NextStamp();
    EXPECT_EQ(50u, Gpu().GetGpuUsage());
    EXPECT_EQ(25u, Gpu().GetVidUsage());
    EXPECT_EQ(30000, Gpu().GetCurrentAbsPower());
    EXPECT_EQ(2050000u, Gpu().GetCurrentCoreClock(7));
    EXPECT_EQ(1085u, Gpu().VDDC_GetCurrentVoltage());
    EXPECT_EQ(1093500u, Gpu().GetCurrentMemoryClock());
    // The clocks and the voltage are present only in the second sample, so these three can be
    // asked only after NextStamp.
    EXPECT_EQ(1, Gpu().IsCoreClockReportingSupported());
    EXPECT_EQ(1, Gpu().IsMemoryClockReportingSupported());
    EXPECT_EQ(1, Gpu().VDDC_IsVoltageReportingSupported());
    // All readings of one pass shared one sample.
    EXPECT_EQ(2u, FakeIgcl::CallCount(FAKEIGCL_TELEMETRY));
}

// With no earlier sample the delta is taken from zero: 1.0 s busy over a timestamp of 4.0 s gives
// 25 %.
TEST_F(IgclGpuTest, FirstPassComparesWithAZeroSample)
{
    FakeIgcl::AddIntelGpu(0, 2);
    ctl_power_telemetry_t sample = Sample(4.0);
    SetItem(sample.globalActivityCounter, 1.0);
    FakeIgcl::PushTelemetry(0, sample);
    Start();
    // Still Init's stamp: the previous sample is the zero one and the time delta the
    // telemetry timestamp itself.
    EXPECT_EQ(25u, Gpu().GetGpuUsage());
}

// Covers two cases in one pass: items no sample supports, and counters that run backwards between
// the samples.
TEST_F(IgclGpuTest, UnsupportedAndBackwardsCounters)
{
    FakeIgcl::AddIntelGpu(0, 2);
    ctl_power_telemetry_t first = Sample(10.0);
    SetItem(first.gpuEnergyCounter, 500.0);
    SetItem(first.mediaActivityCounter, 9.0);
    ctl_power_telemetry_t second = Sample(11.0);
    SetItem(second.gpuEnergyCounter, 20.0);  // the counter was reset
    SetItem(second.mediaActivityCounter, 1.0);
    FakeIgcl::PushTelemetry(0, first);
    FakeIgcl::PushTelemetry(0, second);
    Start();

    NextStamp();
    // No value differs by reading: an unsupported usage gives 0xFFFFFFFF, while an unsupported
    // core clock, at the end of this test, gives 0.
    EXPECT_EQ(0xFFFFFFFFu, Gpu().GetGpuUsage());
    EXPECT_EQ(0, Gpu().IsGpuUsageReportingSupported());
    // The delta is (1 - 9) / 1 = -8, a negative percentage that has to end at 0 before it becomes
    // an unsigned result.
    EXPECT_EQ(0u, Gpu().GetVidUsage());  // not a huge number
    // Power is signed and is not limited to zero: (20 - 500) / 1 s = -480 W, reported as -480000.
    EXPECT_EQ(-480000, Gpu().GetCurrentAbsPower());
    EXPECT_EQ(0, Gpu().IsCoreClockReportingSupported());
    EXPECT_EQ(0u, Gpu().GetCurrentCoreClock(0));
}

TEST_F(IgclGpuTest, TemperaturesAndFans)
{
    FakeIgcl::AddIntelGpu(0, 2);
    ctl_power_telemetry_t sample = Sample(1.0);
    SetItem(sample.gpuCurrentTemperature, 65.7);
    SetItem(sample.fanSpeed[1], 1200.6);
    SetItem(sample.fanSpeed[4], 900.0);
    FakeIgcl::PushTelemetry(0, sample);
    Start();

    // The caps value does not follow the sample, which supports only the GPU temperature. The
    // support functions below tell what is really available.
    EXPECT_EQ(5u, Gpu().GetTemperaturesCaps());
    // Three different start values, so that an output left alone can be told from one that was
    // written. The call succeeds with the GPU temperature alone, and 65.7 is cut to 65, not
    // rounded.
    LONG gpu = -1, pcb = -2, mem = -3;
    EXPECT_EQ(1, Gpu().GetTemperatures(&gpu, &pcb, &mem));
    EXPECT_EQ(65, gpu);
    EXPECT_EQ(-2, pcb);
    EXPECT_EQ(-3, mem);  // unsupported: untouched
    EXPECT_EQ(1, Gpu().GetTemperatures(NULL, NULL, NULL));
    EXPECT_EQ(1, Gpu().IsGpuTemperatureReportingSupportedImp());
    EXPECT_EQ(0, Gpu().IsMemoryTemperatureReportingSupportedImp());
    EXPECT_EQ(0, Gpu().IsPcbTemperatureReportingSupportedImp());
    EXPECT_EQ(65, Gpu().GetGpuTemperature(0));

    // The count is the number of fan slots, not of working fans: only slots 1 and 4 are supported
    // in this sample.
    EXPECT_EQ(5u, Gpu().GetFanCount());
    DWORD rpm = 7;
    // An unsupported slot inside the range fails and must leave the caller's 7 in place.
    EXPECT_EQ(0, Gpu().GetFanSpeedRPM(3, &rpm));
    EXPECT_EQ(7u, rpm);
    EXPECT_EQ(1, Gpu().GetFanSpeedRPM(1, &rpm));
    EXPECT_EQ(1200u, rpm);
    // The output pointer is optional; the return value alone tells that the fan can be read.
    EXPECT_EQ(1, Gpu().GetFanSpeedRPM(4, NULL));
    // One below the first slot, one past the last, and far outside.
    for (int fan : {-1, 5, 1000})
        EXPECT_EQ(0, Gpu().GetFanSpeedRPM(fan, &rpm)) << fan;
}

TEST_F(IgclGpuTest, UnboundObjectAnswersNoValue)
{
    // Neither SetHAL nor Init is called, so there is no host, wrapper or sample. Each getter must
    // notice this itself: usages and the device index answer 0xFFFFFFFF, other numbers 0, and
    // strings are empty.
    CHALImplementationIGCL gpu;
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetGpuUsage());
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetVideomemoryUsage());
    EXPECT_EQ(0, gpu.GetCurrentAbsPower());
    EXPECT_EQ(0u, gpu.GetCurrentCoreClock(0));
    EXPECT_EQ(0, gpu.GetTemperatures(NULL, NULL, NULL));
    EXPECT_EQ(0, gpu.GetFanSpeedRPM(0, NULL));
    EXPECT_EQ(0, gpu.GetLocation(NULL, NULL, NULL));
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetDevice(NULL));
    EXPECT_EQ(CString(""), gpu.GetDeviceStr());
    EXPECT_EQ(CString(""), gpu.GetDriverStr(0));
    EXPECT_EQ(CString(""), gpu.GetHardwareString(1));
    EXPECT_EQ(0u, gpu.GetVendorID());
    // Nothing to compare: a new stamp on an unbound object just has to return.
    gpu.SetTimestamp(5);
}

// No telemetry is pushed, so none of these answers may depend on a supported sample item.
TEST_F(IgclGpuTest, ConstantAnswers)
{
    FakeIgcl::AddIntelGpu(0, 2);
    Start();
    CHALImplementationIGCL& gpu = Gpu();
    EXPECT_EQ(1, gpu.IsAccessible());
    // Automatic fan control is reported as supported although manual control, checked below, is
    // not.
    EXPECT_EQ(1, gpu.IsAutoFanControlSupported(0));
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetFbUsage());
    EXPECT_EQ(0xFFFFFFFFu, gpu.GetBusUsage());
    // The write calls answer 0, meaning that nothing was set, even on a GPU that is bound and
    // accessible.
    EXPECT_EQ(0, gpu.SetClocks(1, 2, 3));
    EXPECT_EQ(0, gpu.SetFanSpeed(0, 0, 50, 0));
    EXPECT_EQ(0, gpu.IsFanControlSupported(0));
    EXPECT_EQ(0, gpu.IsEmulated());
    EXPECT_EQ(0u, gpu.I2CGetBusNum());
    BYTE b = 0;
    EXPECT_EQ(0, gpu.I2CRead(0, 0x20, 0, &b, 1));
    EXPECT_EQ(0, gpu.IsShaderClockReportingSupported());
    EXPECT_EQ(0.0f, gpu.GetShaderClockRatio());
    EXPECT_EQ(CString(""), gpu.GetMultiGpuModeStr());
    EXPECT_EQ(1, gpu.IsIntel());
}

TEST_F(IgclGpuTest, IdentityFromWrapperManagerAndStatistics)
{
    VELTRA_TEST_ADAPTER adapter = {};
    adapter.bHasLocation = 1;
    adapter.dwBus = 0;
    // The device number sits above the three function bits, so 2 << 3 is device 2, function 0. It
    // matches the fake GPU added at 0:2.
    adapter.dwDevFn = 2 << 3;
    adapter.dwVendorID = 0x8086;
    adapter.dwDeviceID = 0x56A0;
    adapter.pszDeviceName = "\\\\.\\DISPLAY1";
    CVeltraTestMode::AddAdapter(adapter);
    // The second adapter reuses the record, so it differs from the first only in its location and
    // shares vendor and device ID. IsSimilarGpu below relies on that.
    adapter.dwBus = 3;
    adapter.dwDevFn = 0;
    CVeltraTestMode::AddAdapter(adapter);
    // Here 0 means success, while the wrapper's Init answers 1.
    ASSERT_EQ(0, m_host->m_displayDeviceManager.Init());

    CD3DKMTWrapper* pStatistics = new CD3DKMTWrapper;
    m_host->m_pD3DKMTWrapper = pStatistics;  // the host deletes it
    // The entry is filled by hand for bus 3 only. Its IDs and revision are what the hardware
    // string of the GPU there is built from.
    D3DKMTDEVICE_DESC* pDesc = pStatistics->GetDeviceList().AddDevicePath("\\\\?\\pci#ven_8086#{x}");
    pDesc->dwBus = 3;
    pDesc->bLocated = TRUE;
    pDesc->dwVendorID = 0x8086;
    pDesc->dwDeviceID = 0x56A0;
    pDesc->dwSubsysID = 0x10208086;
    pDesc->dwRevision = 8;

    // Added out of location order on purpose. The GPU objects come out sorted by location, so
    // Gpu(0) is the one at 0:2, Gpu(1) the one at 3:0 and Gpu(2) the one at 9:0.
    FakeIgcl::AddIntelGpu(3, 0, "Intel Arc A770", 0x80001234);
    FakeIgcl::AddIntelGpu(0, 2, "Intel UHD");
    FakeIgcl::AddIntelGpu(9, 0, "Not listed");
    Start();
    ASSERT_EQ(3u, m_gpus.size());

    EXPECT_EQ(0u, Gpu(0).GetDevice(&m_host->m_displayDeviceManager));
    EXPECT_EQ(1u, Gpu(1).GetDevice(&m_host->m_displayDeviceManager));
    // No adapter was registered at bus 9, so there is no device index, and the vendor ID below is
    // 0 for the same reason.
    EXPECT_EQ(0xFFFFFFFFu, Gpu(2).GetDevice(&m_host->m_displayDeviceManager));
    EXPECT_EQ(0x56A0u, Gpu(1).GetDeviceID());
    EXPECT_EQ(0u, Gpu(2).GetVendorID());
    // Similar means the same IDs: both adapters are 8086/56A0. Gpu(2) has no IDs to match, and an
    // object of another implementation is not similar either.
    EXPECT_EQ(1, Gpu(0).IsSimilarGpu(&Gpu(1)));
    EXPECT_EQ(0, Gpu(0).IsSimilarGpu(&Gpu(2)));
    CHALImplementationUnified unified;
    EXPECT_EQ(0, Gpu(0).IsSimilarGpu(&unified));

    // The function starts at 9, so that the expected 0 proves it was written.
    BYTE bus = 0, device = 0, function = 9;
    EXPECT_EQ(1, Gpu(1).GetLocation(&bus, &device, &function));
    EXPECT_EQ(3, bus);
    EXPECT_EQ(0, device);
    EXPECT_EQ(0, function);
    EXPECT_EQ(CString("Intel Arc A770"), Gpu(1).GetDeviceStr());
    // The version is printed as a signed number: 0x80001234 is 2147488308, and less 4294967296
    // that is -2147478988. It comes from the device added first, at 3:0, though Gpu(0) is the one
    // at 0:2.
    EXPECT_EQ(CString("-2147478988"), Gpu(0).GetDriverStr(0));  // the first accepted device's version
    EXPECT_EQ(CString("VEN_8086&DEV_56A0&SUBSYS_10208086&REV_08"), Gpu(1).GetHardwareString(0));
    // An argument of 1 appends the location to the same string; 0 leaves it out.
    EXPECT_EQ(CString("VEN_8086&DEV_56A0&SUBSYS_10208086&REV_08&BUS_3&DEV_0&FN_0"), Gpu(1).GetHardwareString(1));
    EXPECT_EQ(CString(""), Gpu(0).GetHardwareString(0));  // no statistics entry there
}

TEST_F(IgclGpuTest, HalInitCreatesIntelGpusLast)
{
    FakeIgcl::AddIntelGpu(4, 0, "second");
    FakeIgcl::AddIntelGpu(1, 0, "first");
    // The host creates its own wrapper during Init, so this test neither calls Start nor uses the
    // fixture's wrapper.
    m_host->m_initWrappers = [](CTestHost& h) { h.m_pIGCLWrapper = new CIGCLWrapper; };
    EXPECT_EQ(1, m_host->Init(0, 0, 0));
    ASSERT_EQ(2u, m_host->GetGpuCount());
    EXPECT_EQ(1, m_host->IsIntel());
    // The device added second is listed first, because bus 1 comes before bus 4.
    EXPECT_EQ(CString("first"), m_host->GetDeviceStr());
    EXPECT_EQ(1, m_host->IsAccessible());
    BYTE bus = 0;
    ASSERT_NE(nullptr, m_host->GetGpu(1));
    m_host->GetGpu(1)->GetLocation(&bus, NULL, NULL);
    EXPECT_EQ(4, bus);
    m_host->Uninit();
    // Uninit must close every handle the wrapper opened. This is checked here, while the fake is
    // still loaded.
    EXPECT_EQ(0, FakeIgcl::OpenHandles());
}

// Three sources give two objects: the adapter at bus 3 is already covered by the Intel GPU there,
// so only the one at bus 5 gets a vendor-neutral object.
TEST_F(IgclGpuTest, HalInitGivesNoVendorNeutralObjectAtAnIntelLocation)
{
    VELTRA_TEST_ADAPTER adapter = {};
    adapter.bHasLocation = 1;
    adapter.dwVendorID = 0x8086;
    adapter.dwDeviceID = 0x56A0;
    adapter.pszDeviceName = "\\\\.\\DISPLAY1";
    // The device and function stay 0 from the initializer, which matches the fake GPU at 3:0.
    adapter.dwBus = 3;
    CVeltraTestMode::AddAdapter(adapter);  // the Intel GPU's own adapter
    adapter.dwBus = 5;
    adapter.pszDeviceName = "\\\\.\\DISPLAY2";
    CVeltraTestMode::AddAdapter(adapter);
    FakeIgcl::AddIntelGpu(3, 0, "Intel Arc A770");
    m_host->m_bEnableUnifiedImplementations = 1;
    m_host->m_initWrappers = [](CTestHost& h) { h.m_pIGCLWrapper = new CIGCLWrapper; };
    EXPECT_EQ(1, m_host->Init(0, 0, 0));
    ASSERT_EQ(2u, m_host->GetGpuCount());
    EXPECT_EQ(1, m_host->GetGpu(0)->IsIntel());
    EXPECT_EQ(0u, m_host->GetGpu(0)->GetDevice(&m_host->m_displayDeviceManager));
    // The adapter at bus 5 has Intel's vendor ID too, so IsIntel tells which implementation serves
    // the GPU, not who made it.
    EXPECT_EQ(0, m_host->GetGpu(1)->IsIntel());
    BYTE bus = 0;
    ASSERT_EQ(1, m_host->GetGpu(1)->GetLocation(&bus, NULL, NULL));
    EXPECT_EQ(5, bus);
    m_host->Uninit();
}

TEST_F(IgclGpuTest, VideoMemoryOfTheAdapterAtTheGpuLocation)
{
    FakeKernelGraphics& kernel = FakeKernelGraphics::Get();
    kernel.Install();
    const ULONGLONG kMB = 1024ull * 1024ull;
    // The first adapter is there to be confused with: if it were taken by position instead of by
    // location, the reading would be 512 MB, or 524288 KB.
    kernel.AddAdapter(nullptr, "\\\\.\\DISPLAY1", 0x100).segments = {{512 * kMB, 0, false}};
    kernel.AddAdapter(nullptr, "\\\\.\\DISPLAY2", 0x200).segments = {{256 * kMB, 0, false}, {32 * kMB, 1, false}};
    VELTRA_TEST_ADAPTER adapter = {};
    adapter.bHasLocation = 1;
    adapter.dwVendorID = 0x8086;
    adapter.dwBus = 0;
    adapter.dwDevFn = 2 << 3;
    adapter.pszDeviceName = "\\\\.\\DISPLAY1";
    CVeltraTestMode::AddAdapter(adapter);
    adapter.dwBus = 3;
    adapter.dwDevFn = 0;
    // The display name is the link: the GPU's location leads to this adapter, and its name to the
    // kernel adapter that has the memory segments.
    adapter.pszDeviceName = "\\\\.\\DISPLAY2";
    CVeltraTestMode::AddAdapter(adapter);
    ASSERT_EQ(0, m_host->m_displayDeviceManager.Init());

    FakeIgcl::AddIntelGpu(3, 0);
    FakeIgcl::AddIntelGpu(7, 0);  // no display device there
    Start();
    // Dedicated and shared resident memory of the adapter by that name, in KB.
    EXPECT_EQ(294912u, Gpu(0).GetVideomemoryUsage());
    EXPECT_EQ(1, Gpu(0).IsVideomemoryUsageReportingSupported());
    // Without a display device at bus 7 there is no name to look up, so the answer is no value,
    // not 0 KB.
    EXPECT_EQ(0xFFFFFFFFu, Gpu(1).GetVideomemoryUsage());

    // The host is shut down while the fake kernel functions are still in place. They are shared
    // beyond this test, so they have to be removed before it ends.
    m_host->Uninit();
    kernel.Uninstall();
}
