// GPU usage and video memory in use from the operating system: the kernel graphics
// statistics on Vista and later, DirectDraw before.
#include <gtest/gtest.h>

#include <vector>

#include "core/DirectDrawInterfaces.h"
#include "d3dkmt/VendorNeutralFixture.h"

namespace
{
const ULONGLONG kMs = 10000;  // running time units per millisecond
const ULONGLONG kMB = 1024ull * 1024ull;
// A long sampling window, so that a loaded machine taking a few hundred ms between
// priming and sampling still rounds to the intended percentage.
const DWORD kWindowMs = 60000;
const char kDisplay1[] = "\\\\.\\DISPLAY1";
const char kDisplay2[] = "\\\\.\\DISPLAY2";

class OSUsageTest : public VendorNeutralTest
{
protected:
    void SetUp() override
    {
        VendorNeutralTest::SetUp();
        // The order of these two calls gives the device index that MakeProbe takes: 0 is the
        // primary display, 1 the secondary one. Both have to be registered before InitHost runs.
        AddAdapter(1, 0, 0, 0x1A03, 0x2000, kDisplay1, DISPLAY_DEVICE_PRIMARY_DEVICE);
        AddAdapter(2, 0, 0, 0x1A03, 0x2000, kDisplay2);
        // Just the first display gets kernel statistics. It has no device path, so queries reach
        // it through its GDI name.
        m_adapter = &Fake().AddAdapter(nullptr, kDisplay1, 0x100);
        InitHost();
    }

    FakeAdapter* m_adapter = nullptr;
};

// Running times that make `percent` of 60000 ms, a little above it so that the time
// between priming and sampling does not round it down.
ULONGLONG Ran(double percent)
{
    // For 12 this gives 12.4 % of 60000 ms, which is 7440 ms or 74400000 units. Sampled 300 ms
    // late, 7440 / 60300 is still 12 %. The slack shrinks as the percentage grows: 90 gives 54240
    // ms, which drops below 90 % once the interval exceeds about 60266 ms.
    return (ULONGLONG)((percent + 0.4) / 100.0 * kWindowMs * (double)kMs);
}

TEST_F(OSUsageTest, HighestUsageAmongTheSelectedNodes)
{
    m_adapter->nodeTimes = {Ran(12), Ran(40), Ran(90)};
    auto p = MakeProbe(0);
    // The baseline is zero for each node and lies a full window back, so the next call sees a
    // complete interval and computes real percentages.
    p->PrimeSampler(kWindowMs, {0, 0, 0});

    // Mask 0x3 selects nodes 0 and 1, so the result is the larger of 12 and 40. Node 2 is busier
    // but is not selected.
    EXPECT_EQ(40u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0x3));
    EXPECT_EQ(12u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0x1));  // refreshed at most once a second
    EXPECT_EQ(90u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0xFFFFFFFF));
    // A mask that selects no existing node gives "not available" and not 0, which would read as an
    // idle GPU.
    EXPECT_EQ(0xFFFFFFFFu, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0x8));  // no node 3
}

TEST_F(OSUsageTest, FirstCallPrimesAndGivesZero)
{
    m_adapter->nodeTimes = {Ran(50), Ran(50)};
    auto p = MakeProbe(0);
    // There is no earlier sample to measure against, so the result is 0 although the nodes have
    // already run. The node count shows that this call stored the baseline for the next one.
    EXPECT_EQ(0u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0x3));
    EXPECT_EQ(2u, p->m_gpuUsage.GetNodeCount());
}

TEST_F(OSUsageTest, OnlyNodesBelow32CanBeSelected)
{
    std::vector<ULONGLONG> times(40, Ran(5));
    // Node 35 is the busiest but has no bit in a 32-bit mask. The sampler still measures it, as
    // the last check shows.
    times[35] = Ran(80);
    m_adapter->nodeTimes = times;
    auto p = MakeProbe(0);
    p->PrimeSampler(kWindowMs, std::vector<ULONGLONG>(40, 0));
    EXPECT_EQ(5u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0xFFFFFFFF));
    EXPECT_EQ(80u, p->m_gpuUsage.GetNodeUsage(35));
}

TEST_F(OSUsageTest, FailedNodeKeepsItsPreviousRunningTime)
{
    m_adapter->nodeTimes = {Ran(30), 999999 * kMs};
    m_adapter->failingNodes = {1};
    auto p = MakeProbe(0);
    const ULONGLONG previous = 777 * kMs;
    // Node 1 fails, and the wrapper leaves the slot of a failed node alone. The slot must
    // therefore already hold the previous time of 777 ms when the query is made; the difference is
    // then 0 and the stored time survives.
    p->PrimeSampler(kWindowMs, {0, previous});

    EXPECT_EQ(30u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0x3));
    EXPECT_EQ(0u, p->m_gpuUsage.GetNodeUsage(1));
    EXPECT_EQ(previous, p->m_gpuUsage.GetLastRunningTime(1));

    // Once the node answers again its usage is measured from the kept time, not from 0.
    m_adapter->failingNodes.clear();
    m_adapter->nodeTimes[1] = previous + Ran(20);
    // This tick lies before that of the sample just taken. The sampler treats it as a wrapped,
    // very long interval, so the one-second rule does not reject it and the new baseline is
    // stored.
    p->PrimeSampler(kWindowMs, {m_adapter->nodeTimes[0], previous});
    // Measured from the kept time, the node ran 20.4 % of the window. Measured from 0, the extra
    // 777 ms would push the result to 21.
    EXPECT_EQ(20u, p->GetGpuUsage(kDisplay1, 1, 0, 0, 0x2));
}

TEST_F(OSUsageTest, NoStatisticsMeansNotAvailable)
{
    auto p = MakeProbe(0);
    // Unknown adapter: the query fails and the sampler is not fed.
    EXPECT_EQ(0xFFFFFFFFu, p->GetGpuUsage("\\\\.\\DISPLAY9", 7, 0, 0, 1));
    // The failed query did not even prime the sampler, so a later successful call starts from a
    // clean first sample.
    EXPECT_EQ(0u, p->m_gpuUsage.GetNodeCount());
    EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage("\\\\.\\DISPLAY9", 7, 0, 0, 1, 1));

    // Without a CHAL there is no statistics object.
    CUnifiedProbe orphan;
    // This object was given neither SetHAL nor Init, so both calls must cope without a host.
    EXPECT_EQ(0xFFFFFFFFu, orphan.GetGpuUsage(kDisplay1, 1, 0, 0, 1));
    EXPECT_EQ(0xFFFFFFFFu, orphan.GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
}

TEST_F(OSUsageTest, VideoMemoryByFlags)
{
    m_adapter->segments = {{300 * kMB, 0, false}, {20 * kMB, 1, false}};
    auto p = MakeProbe(0);
    // The last two arguments select the dedicated and the shared figure. 300 MB is 307200 KB and
    // 20 MB is 20480 KB; with both flags set they are added to 327680.
    EXPECT_EQ(307200u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 0));
    EXPECT_EQ(20480u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 0, 1));
    EXPECT_EQ(327680u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
    EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 0, 0));

    // No aperture segment: the dedicated figure alone.
    m_adapter->segments = {{300 * kMB, 0, false}};
    // The shared figure is 0xFFFFFFFF here and must be left out of the sum: adding it would wrap
    // around to 307199.
    EXPECT_EQ(307200u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
}

TEST_F(OSUsageTest, NoUsageBeforeVista)
{
    m_adapter->nodeTimes = {Ran(50)};
    Fake().SetWindows(5, 1);
    auto p = MakeProbe(0);
    EXPECT_EQ(0xFFFFFFFFu, p->GetGpuUsage(kDisplay1, 1, 0, 0, 1));
    // The statistics are not requested at all, which is more than a request that fails.
    EXPECT_EQ(0, Fake().statisticsCalls);
}

// --- DirectDraw before Vista --------------------------------------------------------

#define DD_UNUSED(name) \
    HRESULT STDMETHODCALLTYPE name() override { return E_NOTIMPL; }
#define DD_UNUSED_SLOTS                                                                             \
    DD_UNUSED(Compact) DD_UNUSED(CreateClipper) DD_UNUSED(CreatePalette) DD_UNUSED(CreateSurface)   \
    DD_UNUSED(DuplicateSurface) DD_UNUSED(EnumDisplayModes) DD_UNUSED(EnumSurfaces)                 \
    DD_UNUSED(FlipToGDISurface) DD_UNUSED(GetCaps) DD_UNUSED(GetDisplayMode) DD_UNUSED(GetFourCCCodes) \
    DD_UNUSED(GetGDISurface) DD_UNUSED(GetMonitorFrequency) DD_UNUSED(GetScanLine)                  \
    DD_UNUSED(GetVerticalBlankStatus) DD_UNUSED(Initialize) DD_UNUSED(RestoreDisplayMode)           \
    DD_UNUSED(SetCooperativeLevel) DD_UNUSED(SetDisplayMode) DD_UNUSED(WaitForVerticalBlank)

// The reference count is just a number for the tests to read. The object is a member of
// FakeDirectDraw, so Release must not delete it when the count reaches 0.
struct FakeDirectDraw4 : public IDirectDraw4
{
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)--refs; }
    DD_UNUSED_SLOTS
    HRESULT STDMETHODCALLTYPE GetAvailableVidMem(DIRECTDRAW_SURFACE_CAPS* pCaps, DWORD* pdwTotal,
                                                 DWORD* pdwFree) override
    {
        // Kept so that a test can check which kind of memory was asked for.
        lastCaps = *pCaps;
        *pdwTotal = total;
        *pdwFree = free;
        // The figures are filled in even when result is a failure, so a caller that ignores the
        // return value would be caught using them.
        return result;
    }
    DD_UNUSED(GetSurfaceFromDC) DD_UNUSED(RestoreAllSurfaces) DD_UNUSED(TestCooperativeLevel)
    DD_UNUSED(GetDeviceIdentifier)

    int refs = 0;
    DWORD total = 0, free = 0;
    HRESULT result = S_OK;
    DIRECTDRAW_SURFACE_CAPS lastCaps = {};
};

struct FakeDirectDraw : public IDirectDraw
{
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // Refused queries count too, which lets a test see a retry.
        ++queries;
        if (!offerDD4 || !IsEqualIID(riid, IID_DirectDraw4Interface))
        {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        // COM hands out an interface with a reference already added, which the receiver has to
        // release.
        dd4.AddRef();
        *ppv = static_cast<IDirectDraw4*>(&dd4);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)--refs; }
    DD_UNUSED_SLOTS

    int refs = 0;
    int queries = 0;
    bool offerDD4 = true;
    FakeDirectDraw4 dd4;
};

struct DirectDrawState
{
    FakeDirectDraw dd;
    int creates = 0;
    bool createFails = false;
};
// The create function is a plain callback without a context argument, so it finds the state of the
// running test through this pointer. It has to be set before anything creates a DirectDraw object.
DirectDrawState* g_dd = nullptr;

HRESULT WINAPI FakeDirectDrawCreate(GUID* pGuid, IDirectDraw** pp, IUnknown*)
{
    ++g_dd->creates;
    // A null GUID asks for the active display driver. Any other request fails, so a success shows
    // that the caller passed null. Failed attempts have been counted already.
    if (g_dd->createFails || pGuid != NULL)
        return E_FAIL;
    g_dd->dd.AddRef();
    *pp = &g_dd->dd;
    return S_OK;
}

class DirectDrawUsageTest : public OSUsageTest
{
protected:
    void SetUp() override
    {
        // The base class initialises the host first; the older Windows version and the DirectDraw
        // entry point take effect after that, before a test makes its probe.
        OSUsageTest::SetUp();
        g_dd = &m_state;
        g_directDrawEntryPoints.pfnDirectDrawCreate = &FakeDirectDrawCreate;
        Fake().SetWindows(5, 1);
        m_state.dd.dd4.total = 256 * 1024 * 1024;
        m_state.dd.dd4.free = 64 * 1024 * 1024;
    }
    void TearDown() override
    {
        g_directDrawEntryPoints = g_directDrawSystemEntryPoints;
        OSUsageTest::TearDown();
        g_dd = nullptr;
    }

    DirectDrawState m_state;
};

TEST_F(DirectDrawUsageTest, PrimaryAdapterMemoryInUse)
{
    {
        // The inner scope destroys the probe before the reference counts are checked for the last
        // time.
        auto p = MakeProbe(0);
        // Memory in use is total minus free: 256 - 64 = 192 MB, or 196608 KB.
        EXPECT_EQ(196608u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 0, 0));  // the flags do not matter
        EXPECT_EQ(DIRECTDRAW_CAPS_VIDEOMEMORY | DIRECTDRAW_CAPS_LOCALVIDMEM, m_state.dd.dd4.lastCaps.dwCaps);
        EXPECT_EQ(0u, m_state.dd.dd4.lastCaps.dwCaps2);

        // Created once per GPU object.
        m_state.dd.dd4.free = 0;
        EXPECT_EQ(262144u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
        EXPECT_EQ(1, m_state.creates);
        // One reference is held on each interface, however many calls have been made.
        EXPECT_EQ(1, m_state.dd.refs);
        EXPECT_EQ(1, m_state.dd.dd4.refs);

        // A failed query of the memory figures, or one with more free than total memory.
        m_state.dd.dd4.result = E_FAIL;
        EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
        m_state.dd.dd4.result = S_OK;
        // The difference is unsigned, so with free above total it would wrap to a huge figure. The
        // result is "not available" instead.
        m_state.dd.dd4.free = m_state.dd.dd4.total + 1;
        EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
    }
    // The GPU object releases both interfaces.
    EXPECT_EQ(0, m_state.dd.refs);
    EXPECT_EQ(0, m_state.dd.dd4.refs);
}

TEST_F(DirectDrawUsageTest, SecondaryAdapterIsNotMeasured)
{
    auto p = MakeProbe(1);
    EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage(kDisplay2, 2, 0, 0, 1, 1));
    // The secondary display is turned away before any DirectDraw object is created.
    EXPECT_EQ(0, m_state.creates);
}

TEST_F(DirectDrawUsageTest, FailuresAreTriedAgainOnTheNextCall)
{
    auto p = MakeProbe(0);
    m_state.createFails = true;
    EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
    m_state.createFails = false;
    m_state.dd.offerDD4 = false;
    EXPECT_EQ(0xFFFFFFFFu, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
    // The first call failed to create the object. The second created it but was refused the
    // IDirectDraw4 interface, so there have been two creations and one query so far.
    EXPECT_EQ(2, m_state.creates);
    m_state.dd.offerDD4 = true;
    EXPECT_EQ(196608u, p->GetVideomemoryUsage(kDisplay1, 1, 0, 0, 1, 1));
    EXPECT_EQ(2, m_state.creates);  // the DirectDraw object was kept, only queried again
    EXPECT_EQ(2, m_state.dd.queries);
}
}  // namespace
