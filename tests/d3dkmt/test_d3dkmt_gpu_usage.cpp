// The per-node usage sampler: first sample, the one-second rule, clamping, and time
// that goes backwards.
#include <gtest/gtest.h>

#include <vector>

#include "D3DKMTGPUUsage.h"

namespace
{
// 10 000 units of 100 ns make one millisecond.
const ULONGLONG kMs = 10000;

TEST(D3DKMTGPUUsage, FirstSampleOnlyPrimes)
{
    CD3DKMTGPUUsage u;
    EXPECT_EQ(0u, u.GetNodeCount());
    EXPECT_EQ(0xFFFFFFFFu, u.GetNodeUsage(0));

    ULONGLONG t[2] = {500 * kMs, 100 * kMs};
    u.Update(5000, t, 2);
    EXPECT_EQ(2u, u.GetNodeCount());
    EXPECT_EQ(0u, u.GetNodeUsage(0));
    EXPECT_EQ(0u, u.GetNodeUsage(1));
    EXPECT_EQ(0xFFFFFFFFu, u.GetNodeUsage(2));
    EXPECT_EQ(500 * kMs, u.GetLastRunningTime(0));
}

TEST(D3DKMTGPUUsage, SamplesLessThanASecondApartChangeNothing)
{
    CD3DKMTGPUUsage u;
    ULONGLONG t[3] = {0, 0, 0};
    u.Update(1000, t, 2);
    ULONGLONG later[3] = {999 * kMs, 999 * kMs, 999 * kMs};
    u.Update(1999, later, 3);
    EXPECT_EQ(2u, u.GetNodeCount());  // not even the node count
    EXPECT_EQ(0u, u.GetNodeUsage(0));
    EXPECT_EQ(0u, u.GetLastRunningTime(0));

    // 1000 ms after the first sample it counts: 999 ms of 1000 is 99 %.
    u.Update(2000, later, 3);
    EXPECT_EQ(3u, u.GetNodeCount());
    EXPECT_EQ(99u, u.GetNodeUsage(0));
}

TEST(D3DKMTGPUUsage, UsageIsClampedToZeroAndHundred)
{
    struct
    {
        ULONGLONG before, after;
        DWORD usage;
    } cases[] = {
        {1000 * kMs, 1250 * kMs, 25},
        {0, 1500 * kMs, 100},           // ran 1.5 s in 1 s
        {800 * kMs, 700 * kMs, 0},      // running time went backwards
        {0, 0xFFFFFFFFFFFFull, 100},    // far beyond 32 bits
        {5 * kMs, 5 * kMs, 0},
    };
    for (const auto& c : cases)
    {
        CD3DKMTGPUUsage u;
        u.Update(10000, &c.before, 1);
        u.Update(11000, &c.after, 1);
        EXPECT_EQ(c.usage, u.GetNodeUsage(0)) << c.before << " -> " << c.after;
        EXPECT_EQ(c.after, u.GetLastRunningTime(0));
    }
}

TEST(D3DKMTGPUUsage, LongIntervalsAndTicksGoingBackwards)
{
    // 50 days between samples: the divisor no longer fits 32 bits.
    CD3DKMTGPUUsage u;
    ULONGLONG t0 = 0;
    u.Update(1, &t0, 1);
    const DWORD elapsed = 0xF0000000u;  // about 46 days of ms
    ULONGLONG t1 = (ULONGLONG)elapsed * kMs / 2;
    u.Update(1 + elapsed, &t1, 1);
    EXPECT_EQ(50u, u.GetNodeUsage(0));

    // A tick below the last one counts as a wrapped, very long interval.
    CD3DKMTGPUUsage v;
    ULONGLONG a = 0, b = 1000 * kMs;
    v.Update(50000, &a, 1);
    v.Update(40000, &b, 1);
    EXPECT_EQ(0u, v.GetNodeUsage(0));
    EXPECT_EQ(b, v.GetLastRunningTime(0));
}

TEST(D3DKMTGPUUsage, NodeCountIsBounded)
{
    std::vector<ULONGLONG> t(300, 0);
    CD3DKMTGPUUsage u;
    u.Update(100, t.data(), 300);
    EXPECT_EQ(256u, u.GetNodeCount());
    for (auto& x : t)
        x = 500 * kMs;
    u.Update(1100, t.data(), 300);
    EXPECT_EQ(50u, u.GetNodeUsage(255));
    EXPECT_EQ(0xFFFFFFFFu, u.GetNodeUsage(256));
    EXPECT_EQ(0u, u.GetLastRunningTime(256));

    // A missing array counts as no node.
    CD3DKMTGPUUsage v;
    v.Update(100, nullptr, 4);
    EXPECT_EQ(0u, v.GetNodeCount());
}
}  // namespace
