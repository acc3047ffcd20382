// The CPU topology from logical-processor information, and the affinity guards.
#include "AffinityGuards.h"
#include "CPUTopology.h"
#include "CpuTestHost.h"

namespace
{
// These are the Windows relationship values for a processor core, a package and a cache.
const DWORD CORE = 0;
const DWORD PACKAGE = 3;
const DWORD CACHE = 2;

// The tests queue fake processor records, let Init walk them and look up the resulting CPU tables.
// Cores and packages are numbered by the order of their records, and a record's mask names the
// CPUs that belong to it. The affinity guard tests share this fixture for its fake masks and call
// log.
class TopologyTest : public CpuTest
{
};

TEST_F(TopologyTest, MapsPackagesAndCoresFromTheRecords)
{
    FakeCpuPlatform::AddGroupRecord(CORE, {0x3});
    FakeCpuPlatform::AddGroupRecord(CORE, {0xC});
    // A cache record in the middle has to be stepped over by its own size without using up a core
    // number: CPU 7 still lies in core 3.
    FakeCpuPlatform::AddOtherRecord(CACHE, 48);
    FakeCpuPlatform::AddGroupRecord(CORE, {0x30});
    FakeCpuPlatform::AddGroupRecord(CORE, {0xC0});
    // CPUs 0 to 3 form package 0 and CPUs 4 to 7 package 1.
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x0000000F});
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x000000F0});

    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(0u, topology.GetCore(1));
    EXPECT_EQ(1u, topology.GetCore(2));
    EXPECT_EQ(3u, topology.GetCore(7));
    EXPECT_EQ(0u, topology.GetPckg(2));
    EXPECT_EQ(1u, topology.GetPckg(5));
    // Beyond the 32 mapped processors: package 0, core 0.
    EXPECT_EQ(0u, topology.GetPckg(0xFFFFFFFF));
    EXPECT_EQ(0u, topology.GetPckg(40));
    EXPECT_EQ(0u, topology.GetCore(40));
    ASSERT_NE(nullptr, topology.GetInfo());
    EXPECT_EQ(FakeCpuPlatform::glpi.size(), topology.GetSize());
    // The raw answer is kept byte for byte next to the tables derived from it.
    EXPECT_EQ(0, memcmp(topology.GetInfo(), FakeCpuPlatform::glpi.data(), topology.GetSize()));
}

TEST_F(TopologyTest, PackageRecordWithSeveralGroupsMapsEveryGroupMask)
{
    // Both masks belong to one package, and bit 8 of the second mask counts as CPU 8. The next
    // record is therefore package 1, not 2.
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1, 0x100});
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2});
    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(0u, topology.GetPckg(8));
    EXPECT_EQ(1u, topology.GetPckg(1));
}

TEST_F(TopologyTest, WithoutTheQueryInitFailsAndEverythingMapsToZero)
{
    FakeCpuPlatform::glpiAvailable = false;
    CCPUTopology topology;
    EXPECT_EQ(0, topology.Init());
    EXPECT_EQ(nullptr, topology.GetInfo());
    EXPECT_EQ(0u, topology.GetSize());
    // 31 is the last mapped processor and 32 the first one past the tables.
    for (DWORD cpu : {0u, 5u, 31u, 32u})
    {
        EXPECT_EQ(0u, topology.GetPckg(cpu));
        EXPECT_EQ(0u, topology.GetCore(cpu));
    }
}

TEST_F(TopologyTest, EmptyAnswerOrFailedSecondQueryFails)
{
    CCPUTopology topology;
    // No records were added, so the size query reports 0 bytes and there is nothing to fetch.
    EXPECT_EQ(0, topology.Init());  // size 0

    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0xF0});
    // The size query still succeeds, so the buffer is allocated before the filling call fails.
    FakeCpuPlatform::glpiSecondQueryFails = true;
    EXPECT_EQ(0, topology.Init());
    EXPECT_EQ(0u, topology.GetPckg(5));
    // The buffer stays owned (and is freed by Uninit).
    EXPECT_NE(nullptr, topology.GetInfo());
    topology.Uninit();
    EXPECT_EQ(nullptr, topology.GetInfo());
    EXPECT_EQ(0u, topology.GetSize());
}

TEST_F(TopologyTest, ReInitStartsFromEmptyTables)
{
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1});
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2});
    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(1u, topology.GetPckg(1));
    // The second Init fails before it has any records. CPU 1 must still fall back from package 1
    // to 0, so the tables are cleared before the query.
    FakeCpuPlatform::glpiAvailable = false;
    EXPECT_EQ(0, topology.Init());
    EXPECT_EQ(0u, topology.GetPckg(1));
}

// Malformed records: the walk stops (or reads only what the record holds) instead of
// running past the buffer.
TEST_F(TopologyTest, ZeroRecordSizeEndsTheWalk)
{
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1});
    // The walk moves on by the size that the record states, so a size of 0 would keep it on the
    // same record forever.
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2}, /*size*/ 0);
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x4});
    CCPUTopology topology;
    // A walk that ends early is not a failure: what was read before stays valid.
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(0u, topology.GetPckg(1));  // the zero-size record was not taken
    EXPECT_EQ(0u, topology.GetPckg(2));  // nor anything after it
}

TEST_F(TopologyTest, RecordRunningPastTheBufferEndsTheWalk)
{
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1});
    // The stated size reaches far past the end of the buffer, so the record is dropped whole
    // although its mask lies inside.
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2}, /*size*/ 0x10000);
    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(0u, topology.GetPckg(1));
}

TEST_F(TopologyTest, GroupCountIsBoundedByTheRecordSize)
{
    // Claims 1000 groups but holds one; a second package follows.
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1}, 0xFFFFFFFF, /*groups*/ 1000);
    // Package 1 for CPU 1 shows that the walk went on at the right place, by the record size and
    // not by the claimed group count.
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2});
    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(0u, topology.GetPckg(0));
    EXPECT_EQ(1u, topology.GetPckg(1));
}

TEST_F(TopologyTest, CoreRecordUsesItsFirstEntryWhateverItsGroupCount)
{
    // A core record's group count is not consulted: its one entry is read.
    FakeCpuPlatform::AddGroupRecord(CORE, {0x3}, 0xFFFFFFFF, /*groups*/ 0);
    FakeCpuPlatform::AddGroupRecord(CORE, {0xC}, 0xFFFFFFFF, /*groups*/ 0);
    // The count does not matter in either direction: 0 above, and 2 here with one entry present.
    FakeCpuPlatform::AddGroupRecord(CORE, {0x30}, 0xFFFFFFFF, /*groups*/ 2);
    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(0u, topology.GetCore(1));
    EXPECT_EQ(1u, topology.GetCore(3));
    EXPECT_EQ(2u, topology.GetCore(5));
}

TEST_F(TopologyTest, ShorterSecondAnswerIsWalkedOnlyAsFarAsFilled)
{
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1});
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2});
    // The first call asks for 64 bytes more than the second one fills. The walk has to go by the
    // size from the second call, or it would read the unfilled tail as records.
    FakeCpuPlatform::glpiReportedSize = (DWORD)FakeCpuPlatform::glpi.size() + 64;
    CCPUTopology topology;
    ASSERT_EQ(1, topology.Init());
    EXPECT_EQ(1u, topology.GetPckg(1));
}

// The topology owns its buffer. If copies shared the pointer, deleting one object would leave the
// others with freed memory and a second free.
TEST_F(TopologyTest, CopiesAreDeep)
{
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x1});
    FakeCpuPlatform::AddGroupRecord(PACKAGE, {0x2});
    // On the heap, so that the original can be destroyed while its copies live on.
    CCPUTopology* pOriginal = new CCPUTopology;
    ASSERT_EQ(1, pOriginal->Init());

    CCPUTopology copy(*pOriginal);
    CCPUTopology assigned;
    // Assignment to an existing object takes a different path from the copy constructor above.
    assigned = *pOriginal;
    EXPECT_NE(pOriginal->GetInfo(), copy.GetInfo());
    EXPECT_NE(pOriginal->GetInfo(), assigned.GetInfo());
    // The bytes are saved first, because the original's buffer is gone after the delete.
    std::vector<BYTE> expected(pOriginal->GetInfo(), pOriginal->GetInfo() + pOriginal->GetSize());
    delete pOriginal;

    for (CCPUTopology* p : {&copy, &assigned})
    {
        EXPECT_EQ(1u, p->GetPckg(1));
        ASSERT_EQ(expected.size(), p->GetSize());
        EXPECT_EQ(0, memcmp(expected.data(), p->GetInfo(), expected.size()));
    }
    // An assignment that frees the old buffer before copying would lose its own source here.
    assigned = assigned;  // self-assignment keeps the buffer
    EXPECT_EQ(1u, assigned.GetPckg(1));
    EXPECT_EQ(expected.size(), assigned.GetSize());
}

// ---------------------------------------------------------------------------------------
// Affinity guards
// ---------------------------------------------------------------------------------------

TEST_F(TopologyTest, ThreadGuardPinsAndRestoresThePreviousMask)
{
    FakeCpuPlatform::threadMask = 0x3C;
    {
        // The arguments are the processor count and the index; the pin mask is 1 << 2 = 0x4.
        CThreadAffinityGuard guard(4, 2);
        EXPECT_EQ((DWORD_PTR)0x4, FakeCpuPlatform::threadMask);
    }
    EXPECT_EQ((DWORD_PTR)0x3C, FakeCpuPlatform::threadMask);
    // One call to pin and one to restore.
    ASSERT_EQ(2u, FakeCpuPlatform::affinityCalls.size());
}

TEST_F(TopologyTest, ProcessGuardPinsAndRestoresTheProcessMask)
{
    // Differs from the fixture's usual 0xF, so the check after the scope proves that the previous
    // mask came back and not a default. Index 3 pins to 1 << 3 = 0x8.
    FakeCpuPlatform::processMask = 0xE;
    {
        CProcessAffinityGuard guard(4, 3);
        EXPECT_EQ((DWORD_PTR)0x8, FakeCpuPlatform::processMask);
    }
    EXPECT_EQ((DWORD_PTR)0xE, FakeCpuPlatform::processMask);
    EXPECT_EQ(2, FakeCpuPlatform::CountAffinityCalls("process"));
}

TEST_F(TopologyTest, GuardsOnASingleProcessorChangeNothing)
{
    {
        CThreadAffinityGuard thread(1, 0);
        CProcessAffinityGuard process(1, 0);
    }
    {
        // A count of 0 is treated like a single processor, even with an index above 0.
        CThreadAffinityGuard thread(0, 3);
    }
    EXPECT_TRUE(FakeCpuPlatform::affinityCalls.empty());
}

TEST_F(TopologyTest, GuardIndexIsTakenModulo32)
{
    {
        // 33 modulo 32 is 1, which gives mask 0x2. 0xFFFFFFFF modulo 32 is 31, which gives
        // 0x80000000.
        CThreadAffinityGuard thread(64, 33);
        EXPECT_EQ((DWORD_PTR)0x2, FakeCpuPlatform::threadMask);
        CProcessAffinityGuard process(64, 0xFFFFFFFF);
        EXPECT_EQ((DWORD_PTR)0x80000000, FakeCpuPlatform::processMask);
    }
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::threadMask);
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::processMask);
}

TEST_F(TopologyTest, ProcessGuardDoesNotPinWhenTheOldMaskIsUnknown)
{
    // Without the old mask the guard could not undo its pin and the process would stay on one
    // processor, so it leaves the mask alone.
    FakeCpuPlatform::getProcessMaskFails = true;
    {
        CProcessAffinityGuard guard(4, 1);
    }
    EXPECT_TRUE(FakeCpuPlatform::affinityCalls.empty());
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::processMask);
}

// The real system: a guard around a read leaves the thread's and process's masks as
// they were.
TEST(RealAffinityGuard, RestoresTheRealMasks)
{
    // Leaves the fake platform, so the guards below act on the real thread and process.
    ResetCpuPlatform();
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    DWORD_PTR before = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &before, &system));
    {
        // Nested guards end in reverse order: the process mask is restored first, then the thread
        // mask.
        CThreadAffinityGuard thread(info.dwNumberOfProcessors, 0);
        CProcessAffinityGuard process(info.dwNumberOfProcessors, 0);
    }
    DWORD_PTR after = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &after, &system));
    EXPECT_EQ(before, after);
}
}  // namespace
