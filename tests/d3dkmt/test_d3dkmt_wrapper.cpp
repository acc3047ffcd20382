// The kernel graphics statistics wrapper against the programmable GDI32 stand-in: binding,
// layout choice by Windows version, node running times, segment sums and the Windows
// 6.0 record block, and how an adapter is found and opened.
#include <gtest/gtest.h>

#include <memory>

#include "core/D3DKMTWrapper.h"
#include "d3dkmt/FakeKernelGraphics.h"

namespace
{
// No running time set up in these tests has this value, so finding it in an output array proves
// that the wrapper did not write that slot.
const ULONGLONG kUntouched = 0xDEADBEEFull;
const ULONGLONG kMB = 1024ull * 1024ull;

class D3DKMTTest : public ::testing::Test
{
protected:
    void SetUp() override { FakeKernelGraphics::Get().Install(); }
    void TearDown() override { FakeKernelGraphics::Get().Uninstall(); }

    FakeKernelGraphics& Fake() { return FakeKernelGraphics::Get(); }

    // A bound wrapper for the chosen Windows version with an empty device list.
    std::unique_ptr<CD3DKMTWrapper> MakeWrapper(DWORD major, DWORD minor)
    {
        // The version has to be in place before the wrapper exists, because its layout can be read
        // even before Init.
        Fake().SetWindows(major, minor);
        std::unique_ptr<CD3DKMTWrapper> w(new CD3DKMTWrapper);
        // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
        // function returning a pointer cannot do.
        EXPECT_EQ(1, w->Init());
        w->GetDeviceList().Destroy();
        return w;
    }

    // Adds an entry that FindDevice can match; without bLocated the numbers alone would be
    // ignored. The path must fit the entry, since the result of AddDevicePath is used unchecked.
    // The list keeps the entry, so callers do not delete it.
    static D3DKMTDEVICE_DESC* AddLocated(CD3DKMTWrapper& w, const char* path, DWORD bus, DWORD dev, DWORD fn)
    {
        D3DKMTDEVICE_DESC* d = w.GetDeviceList().AddDevicePath(path);
        d->dwBus = bus;
        d->dwDevice = dev;
        d->dwFunction = fn;
        d->bLocated = TRUE;
        return d;
    }
};

// --- binding ------------------------------------------------------------------------

TEST_F(D3DKMTTest, InterfaceNeedsTheFirstFourEntryPoints)
{
    {
        // This entry point is optional: binding still succeeds, and a call through the missing
        // pointer is answered with a status.
        Fake().missingExports = {"D3DKMTQueryAdapterInfo"};
        CD3DKMTInterface i;
        EXPECT_EQ(1, i.Init());
        D3DKMT_QUERYADAPTERINFO info = {};
        EXPECT_EQ(D3DKMT_STATUS_NOT_IMPLEMENTED, i.D3DKMTQueryAdapterInfo(&info));
    }
    // The interface went out of scope just above, so this counts the one library release made by
    // its destructor.
    EXPECT_EQ(1, Fake().freeCount);

    // One export is missing at a time, which shows that each of the four is required by itself.
    for (const char* missing : {"D3DKMTOpenAdapterFromDeviceName", "D3DKMTOpenAdapterFromGdiDisplayName",
                                "D3DKMTCloseAdapter", "D3DKMTQueryStatistics"})
    {
        Fake().missingExports = {missing};
        CD3DKMTInterface i;
        EXPECT_EQ(0, i.Init()) << missing;
    }
}

TEST_F(D3DKMTTest, UnboundInterfaceAnswersNotImplemented)
{
    Fake().loadFails = true;
    CD3DKMTInterface i;
    EXPECT_EQ(0, i.Init());
    D3DKMT_OPENADAPTERFROMDEVICENAME byPath = {};
    D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME byName = {};
    D3DKMT_CLOSEADAPTER close = {};
    D3DKMT_QUERYSTATISTICS stats = {};
    // The statistics call is overloaded on the request structure, so the unbound answer is checked
    // for both forms.
    D3DKMT_QUERYSTATISTICS_VISTA vista = {};
    EXPECT_EQ(D3DKMT_STATUS_NOT_IMPLEMENTED, i.D3DKMTOpenAdapterFromDeviceName(&byPath));
    EXPECT_EQ(D3DKMT_STATUS_NOT_IMPLEMENTED, i.D3DKMTOpenAdapterFromGdiDisplayName(&byName));
    EXPECT_EQ(D3DKMT_STATUS_NOT_IMPLEMENTED, i.D3DKMTCloseAdapter(&close));
    EXPECT_EQ(D3DKMT_STATUS_NOT_IMPLEMENTED, i.D3DKMTQueryStatistics(&stats));
    EXPECT_EQ(D3DKMT_STATUS_NOT_IMPLEMENTED, i.D3DKMTQueryStatistics(&vista));

    CD3DKMTWrapper w;
    EXPECT_EQ(0, w.Init());
    ULONGLONG times[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    DWORD count = 4;
    DWORD dedicated = 1, shared = 1;
    // The two queries report failure differently. The node query leaves the array and the count as
    // they were passed in, while the segment query overwrites both outputs with 0xFFFFFFFF.
    w.GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    w.GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(4u, count);
    EXPECT_EQ(kUntouched, times[0]);
    EXPECT_EQ(0xFFFFFFFFu, dedicated);
    EXPECT_EQ(0xFFFFFFFFu, shared);
}

// --- layout by version ----------------------------------------------------------------

struct LayoutCase
{
    // The version numbers alone do not decide the layout: 6.1 gives LAYOUT_WIN7 on the NT platform
    // but LAYOUT_NONE on VER_PLATFORM_WIN32_WINDOWS.
    DWORD major, minor, platform;
    CD3DKMTWrapper::Layout layout;
};

class D3DKMTLayoutTest : public D3DKMTTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(D3DKMTLayoutTest, ChoosesTheRequestByVersionAndPlatform)
{
    const LayoutCase& c = GetParam();
    Fake().SetWindows(c.major, c.minor, c.platform);
    // Without a device path this adapter can be reached by its GDI name alone. The last argument
    // is the low part of its LUID.
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 7);
    a.nodeTimes = {1000, 2000};

    CD3DKMTWrapper w;
    EXPECT_EQ(c.layout, w.GetLayout());
    ASSERT_EQ(1, w.Init());
    w.GetDeviceList().Destroy();

    ULONGLONG times[8] = {};
    DWORD count = 8;
    w.GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    if (c.layout == CD3DKMTWrapper::LAYOUT_NONE)
    {
        // With no usable layout the count keeps the capacity passed in, so a caller cannot take it
        // for a node count. No statistics request is sent either.
        EXPECT_EQ(8u, count);
        EXPECT_EQ(0, Fake().statisticsCalls);
    }
    else
    {
        // The count goes in as the capacity of the array, 8, and comes out as the number of nodes,
        // 2.
        EXPECT_EQ(2u, count);
        EXPECT_EQ(2000u, times[1]);
    }
    // No adapter handle may stay open, whichever layout was chosen.
    EXPECT_EQ(Fake().openCount, Fake().closeCount);
}

INSTANTIATE_TEST_SUITE_P(Versions, D3DKMTLayoutTest,
                         ::testing::Values(LayoutCase{6, 0, VER_PLATFORM_WIN32_NT, CD3DKMTWrapper::LAYOUT_VISTA},
                                           LayoutCase{6, 1, VER_PLATFORM_WIN32_NT, CD3DKMTWrapper::LAYOUT_WIN7},
                                           LayoutCase{6, 2, VER_PLATFORM_WIN32_NT, CD3DKMTWrapper::LAYOUT_WIN8},
                                           LayoutCase{6, 3, VER_PLATFORM_WIN32_NT, CD3DKMTWrapper::LAYOUT_WIN8},
                                           LayoutCase{10, 0, VER_PLATFORM_WIN32_NT, CD3DKMTWrapper::LAYOUT_WIN8},
                                           LayoutCase{5, 1, VER_PLATFORM_WIN32_NT, CD3DKMTWrapper::LAYOUT_NONE},
                                           LayoutCase{6, 1, VER_PLATFORM_WIN32_WINDOWS, CD3DKMTWrapper::LAYOUT_NONE},
                                           LayoutCase{4, 10, VER_PLATFORM_WIN32_WINDOWS, CD3DKMTWrapper::LAYOUT_NONE}));

// --- node running times, Windows 7 and 8 ------------------------------------------------

class D3DKMTTypedQueryTest : public D3DKMTTest, public ::testing::WithParamInterface<DWORD>
{
protected:
    // The parameter is the minor version, so each test of this suite runs once with the 6.1 layout
    // and once with the 6.2 layout.
    std::unique_ptr<CD3DKMTWrapper> Make() { return MakeWrapper(6, GetParam()); }
};

TEST_P(D3DKMTTypedQueryTest, NodeCountIsCappedAtTheCapacityAndFailedNodesStayUntouched)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    // Four nodes meet a capacity of three, and node 1 fails. The count is 3 and not 2: a failed
    // node keeps its index and its slot keeps the old value. Callers therefore have to fill the
    // array beforehand to get something meaningful for such a node.
    a.nodeTimes = {100, 200, 300, 400};
    a.failingNodes = {1};
    auto w = Make();

    ULONGLONG times[3] = {kUntouched, kUntouched, kUntouched};
    DWORD count = 3;
    // A single failed node does not turn the overall status into a failure.
    EXPECT_TRUE(D3DKMT_SUCCEEDED(w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count)));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(100u, times[0]);
    EXPECT_EQ(kUntouched, times[1]);
    EXPECT_EQ(300u, times[2]);
    EXPECT_EQ(1, Fake().closeCount);
}

TEST_P(D3DKMTTypedQueryTest, FailedOpenOrAdapterQueryLeavesTheOutputs)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.nodeTimes = {100};
    a.segments = {{300 * kMB, 0, false}};
    auto w = Make();

    ULONGLONG times[2] = {kUntouched, kUntouched};
    DWORD count = 2;
    DWORD dedicated = 0, shared = 0;

    // Here the adapter opens but its first query fails. Each of the two calls must still close its
    // handle, which gives the close count of 2 below.
    a.adapterQueryStatus = (NTSTATUS)0xC0000001L;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(2u, count);
    EXPECT_EQ(kUntouched, times[0]);
    EXPECT_EQ(0xFFFFFFFFu, dedicated);
    EXPECT_EQ(0xFFFFFFFFu, shared);
    EXPECT_EQ(2, Fake().closeCount);

    a.adapterQueryStatus = 0;
    a.openStatus = (NTSTATUS)0xC0000022L;
    // count is not set again between these calls: every failed call leaves it at 2, so it stays a
    // valid capacity for the next one.
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(2u, count);
    // Unknown names and names that do not fit the record open nothing.
    w->GetNodeRunningTime("\\\\.\\DISPLAY2", 0, 0, 0, times, &count);
    w->GetNodeRunningTime("\\\\.\\DISPLAY1-with-a-name-far-too-long", 0, 0, 0, times, &count);
    w->GetNodeRunningTime(nullptr, 0, 0, 0, times, &count);
    EXPECT_EQ(2u, count);
    EXPECT_EQ(kUntouched, times[0]);
}

TEST_P(D3DKMTTypedQueryTest, SegmentsAreSummedByAperture)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.segments = {{200 * kMB, 0, false},
                  {20 * kMB, 1, false},
                  {100 * kMB, 0, false},
                  {64 * kMB, 2, false},    // neither local nor aperture
                  {999 * kMB, 0, true}};   // query fails: skipped
    auto w = Make();

    DWORD dedicated = 0, shared = 0;
    // The second value of each segment tells its kind: 0 is dedicated, 1 is aperture. Dedicated is
    // 200 + 100 = 300 MB, or 300 * 1024 = 307200 KB; shared is 20 MB, or 20480 KB. The 64 MB and
    // 999 MB segments enter neither sum.
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(307200u, dedicated);
    EXPECT_EQ(20480u, shared);

    // Only the outputs asked for are written.
    dedicated = 5;
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, nullptr);
    EXPECT_EQ(307200u, dedicated);
}

TEST_P(D3DKMTTypedQueryTest, AdapterWithoutApertureSegmentHasNoSharedValue)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.segments = {{0, 0, false}};
    auto w = Make();

    // Both outputs start at 1, so a 0 or a 0xFFFFFFFF afterwards was written by the call. Zero
    // means that a segment of that kind answered with nothing in use; 0xFFFFFFFF means that there
    // was none to ask.
    DWORD dedicated = 1, shared = 1;
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(0u, dedicated);  // a segment answered, with nothing resident
    EXPECT_EQ(0xFFFFFFFFu, shared);
}

INSTANTIATE_TEST_SUITE_P(Windows7And8, D3DKMTTypedQueryTest, ::testing::Values(1u, 2u));

TEST_F(D3DKMTTest, Windows8SegmentsCarry64BitFigures)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    // Both byte figures exceed 32 bits. If just the low half were read, 5 GB would come out as 1
    // GB and 6 GB as 2 GB. Once divided down to KB they fit a DWORD again.
    a.segments = {{5ull * 1024 * kMB, 0, false}, {6ull * 1024 * kMB, 1, false}};
    auto w = MakeWrapper(10, 0);

    DWORD dedicated = 0, shared = 0;
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(5u * 1024 * 1024, dedicated);
    EXPECT_EQ(6u * 1024 * 1024, shared);
}

// --- Windows 6.0 record block -----------------------------------------------------------

TEST_F(D3DKMTTest, VistaBlockGivesNodesAndSegments)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.nodeTimes = {11, 22, 33};
    a.segments = {{300 * kMB, 0, false}, {20 * kMB, 1, false}};
    auto w = MakeWrapper(6, 0);

    ULONGLONG times[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    DWORD count = 4;
    EXPECT_TRUE(D3DKMT_SUCCEEDED(w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count)));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(11u, times[0]);
    EXPECT_EQ(33u, times[2]);
    EXPECT_EQ(kUntouched, times[3]);
    // The block is requested twice: first its 32-byte header, which states the total size, then
    // the whole block with that size. Both request sizes must appear in this order.
    const DWORD total = (DWORD)FakeKernelGraphics::BuildVistaBlock(a).size();
    EXPECT_EQ((std::vector<UINT>{32, total}), Fake().vistaRequestSizes);

    // Every segment counts as dedicated; there is no shared figure.
    DWORD dedicated = 0, shared = 0;
    // The two segments add up to 300 + 20 = 320 MB, which is 327680 KB.
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(327680u, dedicated);
    EXPECT_EQ(0xFFFFFFFFu, shared);

    // The capacity caps the count.
    count = 2;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(2u, count);
}

TEST_F(D3DKMTTest, VistaBlockLargerThanTheBufferIsNotRead)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.nodeTimes.assign(25, 5);  // 25 node records of 200 bytes: more than 4096 bytes
    auto w = MakeWrapper(6, 0);

    ULONGLONG times[32] = {};
    DWORD count = 32;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(32u, count);
    // The header reply already states the total, so the wrapper gives up before a second request.
    // The count of 32 above is the untouched capacity, which signals a failure and not 32 nodes.
    EXPECT_EQ(1u, Fake().vistaRequestSizes.size());
}

TEST_F(D3DKMTTest, VistaWalkStaysInsideTheReply)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.nodeTimes = {7, 8};
    a.segments = {{300 * kMB, 0, false}};
    auto w = MakeWrapper(6, 0);

    // A node count far beyond the node records the reply holds.
    a.vistaBlock = FakeKernelGraphics::BuildVistaBlock(a);
    // The word at offset 20 of the header is the node count. It claims 40, but the reply ends
    // after two node records, and the result is the number of records reached.
    FakeKernelGraphics::PutWord(a.vistaBlock, 20, 40);
    ULONGLONG times[64] = {};
    DWORD count = 64;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(2u, count);
    EXPECT_EQ(8u, times[1]);

    // A segment record that claims to run past the reply ends the walk.
    a.vistaBlock = FakeKernelGraphics::BuildVistaBlock(a);
    // The header takes 32 bytes and the adapter record 64, so the first segment record starts at
    // 96 and its size word lies 4 bytes further. As no segment is accepted, the dedicated figure
    // stays at 0xFFFFFFFF instead of becoming 0.
    FakeKernelGraphics::PutWord(a.vistaBlock, 32 + 64 + 4, 0x7FFFFFF0);
    DWORD dedicated = 0;
    w->GetSegmentUsage("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, nullptr);
    EXPECT_EQ(0xFFFFFFFFu, dedicated);

    // A full reply that states a smaller total than the first one: only that much is read.
    a.vistaBlock = FakeKernelGraphics::BuildVistaBlock(a);
    // Header 32, adapter record 64, one segment record 48 and one node record 200 make 344 bytes.
    // The second node record would start at exactly 344, so one node is left.
    a.vistaReplyTotal = 32 + 64 + 48 + 200;  // the second node record lies beyond it
    // The count is both input and output, so it has to be set back to the capacity before each
    // further call.
    count = 64;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(1u, count);
    a.vistaReplyTotal = 0;

    // An adapter record without its tag makes the block unreadable.
    a.vistaBlock = FakeKernelGraphics::BuildVistaBlock(a);
    // Offset 32 is where the adapter record begins, and its first word is the tag. The walk cannot
    // start without it, so the call counts as failed and leaves the capacity of 64 in place.
    FakeKernelGraphics::PutWord(a.vistaBlock, 32, 0);
    count = 64;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(64u, count);

    // No node at all.
    a.nodeTimes.clear();
    a.vistaBlock.clear();
    count = 64;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ(0u, count);
}

TEST_F(D3DKMTTest, VistaRecordSize)
{
    std::vector<BYTE> block(64);
    // A record starts with its tag and then its size. This one begins at 8 and is 40 bytes long,
    // so it ends at 48: a reply of 48 bytes just holds it and one of 47 does not.
    FakeKernelGraphics::PutWord(block, 8, 1);
    FakeKernelGraphics::PutWord(block, 12, 40);
    EXPECT_EQ(40u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 8, 64));
    EXPECT_EQ(40u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 8, 48));
    EXPECT_EQ(0u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 8, 47));   // runs past the reply
    EXPECT_EQ(0u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 8, 12));   // header cut off
    // The eight header bytes would run from 60 to 68, past the 64-byte reply.
    EXPECT_EQ(0u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 60, 64));
    // A bounds check that adds the size to the offset could wrap: 0xFFFFFFF0 + 40 is 0x18 in 32
    // bits, which looks like an offset inside the reply.
    EXPECT_EQ(0u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 0xFFFFFFF0u, 64));
    FakeKernelGraphics::PutWord(block, 8, 2);
    EXPECT_EQ(0u, CD3DKMTWrapper::GetVistaRecordSize(block.data(), 8, 64));  // not tag 1
}

// --- finding and opening the adapter ----------------------------------------------------

TEST_F(D3DKMTTest, ListedLocationOpensByDevicePathElseByGdiName)
{
    FakeAdapter& a = Fake().AddAdapter("\\\\?\\pci#ven_10de&dev_1b80#4&1&0&0008#{x}", "\\\\.\\DISPLAY1", 3);
    a.nodeTimes = {50};
    auto w = MakeWrapper(10, 0);
    AddLocated(*w, a.devicePath.c_str(), 1, 0, 0);

    ULONGLONG times[2] = {};
    DWORD count = 2;
    // No adapter carries the name DISPLAY7, so an answer can come just from the entry listed at
    // 1:0.0.
    w->GetNodeRunningTime("\\\\.\\DISPLAY7", 1, 0, 0, times, &count);
    EXPECT_EQ(1u, count);
    ASSERT_EQ(1u, Fake().opened.size());
    EXPECT_EQ("path:" + a.devicePath, Fake().opened[0]);

    // The located entry is opened even when the adapter refuses: no second try by name.
    a.openStatus = (NTSTATUS)0xC0000022L;
    count = 2;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 1, 0, 0, times, &count);
    // The refused open leaves the capacity in place. The log grows from one entry to two, so a
    // single attempt was made.
    EXPECT_EQ(2u, count);
    EXPECT_EQ(2u, Fake().opened.size());
    a.openStatus = 0;

    // Bus 2 is not in the list, so this call falls back to the GDI name.
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 2, 0, 0, times, &count);
    EXPECT_EQ("gdi:\\\\.\\DISPLAY1", Fake().opened.back());
}

TEST_F(D3DKMTTest, UnlocatedEntryNeverMatchesLocationZero)
{
    FakeAdapter& a = Fake().AddAdapter("\\\\?\\display#wine#1#{x}", "\\\\.\\DISPLAY1", 3);
    a.nodeTimes = {50};
    auto w = MakeWrapper(10, 0);
    // A new entry has zeroes for bus, device and function, the same numbers as a device at 0:0.0.
    // bLocated is what tells the two apart.
    D3DKMTDEVICE_DESC* unlocated = w->GetDeviceList().AddDevicePath(a.devicePath.c_str());

    EXPECT_EQ(nullptr, w->FindDevice(0, 0, 0));
    ULONGLONG times[2] = {};
    DWORD count = 2;
    w->GetNodeRunningTime("\\\\.\\DISPLAY1", 0, 0, 0, times, &count);
    EXPECT_EQ("gdi:\\\\.\\DISPLAY1", Fake().opened.back());

    // A device really at 0:0.0 is found.
    D3DKMTDEVICE_DESC* located = AddLocated(*w, "\\\\?\\pci#dev0#{x}", 0, 0, 0);
    // The unlocated entry comes first in the list and has equal numbers, yet the search passes
    // over it.
    EXPECT_EQ(located, w->FindDevice(0, 0, 0));
    EXPECT_NE(unlocated, located);
}

TEST_F(D3DKMTTest, FindDeviceByLuidSkipsAdaptersThatDoNotOpen)
{
    Fake().AddAdapter("\\\\?\\a", nullptr, 0x10);
    Fake().AddAdapter("\\\\?\\b", nullptr, 0x20);
    auto w = MakeWrapper(10, 0);
    // No adapter has this path, so opening it fails. The search must go on to the later entries
    // instead of ending here.
    w->GetDeviceList().AddDevicePath("\\\\?\\missing");
    w->GetDeviceList().AddDevicePath("\\\\?\\a");
    D3DKMTDEVICE_DESC* b = w->GetDeviceList().AddDevicePath("\\\\?\\b");

    EXPECT_EQ(b, w->FindDeviceByLuid(0x20, 0));
    // Both halves of the LUID are compared: the low part fits here, but the high part does not.
    EXPECT_EQ(nullptr, w->FindDeviceByLuid(0x20, 1));
    EXPECT_EQ(nullptr, w->FindDeviceByLuid(0x30, 0));
    EXPECT_EQ(Fake().openCount, Fake().closeCount);

    LUID luid = {0, 0};
    EXPECT_TRUE(D3DKMT_SUCCEEDED(w->GetAdapterLuid(b, &luid)));
    EXPECT_EQ(0x20u, luid.LowPart);
    // The adapters of this test were added without a GDI name, so opening by name fails.
    EXPECT_FALSE(D3DKMT_SUCCEEDED(w->GetAdapterLuidByGdiName("\\\\.\\DISPLAY1", &luid)));
}

TEST_F(D3DKMTTest, SegmentSizeInfoInKB)
{
    FakeAdapter& a = Fake().AddAdapter(nullptr, "\\\\.\\DISPLAY1", 3);
    a.dedicatedSize = 8ull * 1024 * kMB;
    // The 1023 extra bytes are less than one KB and are dropped by the division, leaving 16 * 1024
    // * 1024 KB.
    a.sharedSize = 16ull * 1024 * kMB + 1023;
    auto w = MakeWrapper(10, 0);

    DWORD dedicated = 0, shared = 0;
    EXPECT_TRUE(D3DKMT_SUCCEEDED(w->GetSegmentSizeInfo("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared)));
    EXPECT_EQ(8u * 1024 * 1024, dedicated);
    EXPECT_EQ(16u * 1024 * 1024, shared);

    a.adapterInfoStatus = (NTSTATUS)0xC0000001L;
    // The outputs still hold the good figures of the call above, so this also shows that a failure
    // replaces old values.
    w->GetSegmentSizeInfo("\\\\.\\DISPLAY1", 0, 0, 0, &dedicated, &shared);
    EXPECT_EQ(0xFFFFFFFFu, dedicated);
    EXPECT_EQ(0xFFFFFFFFu, shared);
    EXPECT_EQ(Fake().openCount, Fake().closeCount);
}
}  // namespace
