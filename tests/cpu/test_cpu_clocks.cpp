// CPU clocks: the time-stamp counter calibration, Intel and AMD core clocks, the Intel
// bus clock and mailbox, and the polling pass under its named mutex.
#include <atomic>
#include <thread>

#include "CpuTestHost.h"

namespace
{
// 0x8C is 140, and 140 x 200 / 8 = 3500, so a register holding this value has to read back as 3500
// MHz.
const DWORD ZEN_FID_DID_3500 = 0x088C;  // FID 0x8C, DID 0x08

// The tests work on the inherited host and on static fake platform state, so anything a test
// plants (registers, counter step, CPU count) has to be in place before the host call that reads
// it.
class ClockTest : public CpuTest
{
protected:
    // A fresh host identified as the given processor.
    void IdentifyZen(DWORD dwSignature = 0x00A20F10)
    {
        // The default signature decodes to family 0xF + 0xA = 0x19 and model 0x21, a Zen part
        // older than Zen 5. Pass another signature to reach the Zen 5 or pre-Zen paths.
        Identify("AuthenticAMD", dwSignature);
    }
};

// ---------------------------------------------------------------------------------------
// Time-stamp counter calibration
// ---------------------------------------------------------------------------------------

TEST_F(ClockTest, FirstCalibrationMeasuresOverAShortWait)
{
    FakeCpuPlatform::cpuCount = 4;
    // The fake counter moves on when it is read, which is what lets a wait that polls it come to
    // an end. 1000 ticks for 0.1 ms means 10000 ticks per millisecond, the scale for the tick
    // values in the other tests.
    FakeCpuPlatform::qpcStep = 1000;  // 0.1 ms per counter read
    host.m_dwCpuCount = 4;
    ULONGLONG qwClock = host.CalcTimestampClock(1000);
    EXPECT_NEAR(3600000.0, (double)qwClock, 2.0);
    EXPECT_EQ(qwClock, host.m_qwTimestampClock);
    // Pinned to CPU 0 for the run, then back.
    ASSERT_EQ(2u, FakeCpuPlatform::affinityCalls.size());
    EXPECT_EQ((DWORD_PTR)0x1, FakeCpuPlatform::affinityCalls[0].dwMask);
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::threadMask);
}

TEST_F(ClockTest, LaterCalibrationsRefreshAtMostOncePerMinimumInterval)
{
    host.m_dwCpuCount = 1;
    FakeCpuPlatform::qpcStep = 1000;
    ASSERT_NEAR(3600000.0, (double)host.CalcTimestampClock(1000), 2.0);

    // With the step at 0, reading the counter no longer moves time, so the two AdvanceMs calls
    // alone decide how much of the 1000 ms minimum interval has passed. After the first 500 ms the
    // old clock must still be returned, although the counter already runs faster.
    FakeCpuPlatform::qpcStep = 0;
    FakeCpuPlatform::SetTscRatio(400);  // 4 GHz from now on
    FakeCpuPlatform::AdvanceMs(500);
    EXPECT_NEAR(3600000.0, (double)host.CalcTimestampClock(1000), 2.0);
    // This completes the 1000 ms. The 0.1 ms still run at 3.6 GHz lowers the mean by about 400000
    // x 0.1 / 1000.1 = 40 kHz, which is why the tolerance here is 100 and not 2.
    FakeCpuPlatform::AdvanceMs(500);
    // Measured over the whole second since the previous refresh (which includes the
    // 0.1 ms the counter ran on after that sample, still at 3.6 GHz).
    EXPECT_NEAR(4000000.0, (double)host.CalcTimestampClock(1000), 100.0);
}

TEST_F(ClockTest, WithoutAPerformanceCounterNothingIsMeasured)
{
    // When the frequency query fails the call must also leave the stored sample at 0, so no
    // half-taken measurement remains for a later call to build on.
    FakeCpuPlatform::qpfFails = true;
    FakeCpuPlatform::qpcStep = 1000;
    EXPECT_EQ(0u, host.CalcTimestampClock(1000));
    EXPECT_EQ(0u, host.m_qwLastPerformanceCounter);
}

TEST_F(ClockTest, CalibrationRefusesAnIntervalBelowOneMillisecond)
{
    host.m_dwCpuCount = 1;
    FakeCpuPlatform::qpcStep = 1000;
    ULONGLONG qwFirst = host.CalcTimestampClock(1000);
    ASSERT_NEAR(3600000.0, (double)qwFirst, 2.0);

    // A sample at the very same counter value, and one 0.5 ms later: neither is taken
    // (no division by a vanishing interval), the earlier value stays.
    FakeCpuPlatform::qpcStep = 0;
    // One time-stamp tick per counter tick makes a 10000 kHz clock, far from the first result, so
    // an accepted sample cannot be mistaken for the kept value.
    FakeCpuPlatform::SetTscRatio(1);
    // Planting the previous sample at the present moment makes the measured interval exactly what
    // the test adds to qpc afterwards. The argument 0 switches off the minimum refresh interval,
    // leaving the 1 ms floor as the deciding rule.
    host.m_qwLastTimestampCounter = FakeCpuPlatform::CurrentTsc();
    host.m_qwLastPerformanceCounter = (ULONGLONG)FakeCpuPlatform::qpc;
    EXPECT_EQ(qwFirst, host.CalcTimestampClock(0));
    // 5000 ticks are 0.5 ms. The refused call must leave the stored sample where it was: the next
    // 5000 ticks reach 1 ms only when counted from that same sample, giving 10000 time-stamp ticks
    // in 1 ms, or 10000 kHz.
    FakeCpuPlatform::qpc += 5000;
    EXPECT_EQ(qwFirst, host.CalcTimestampClock(0));
    // From 1 ms on the interval counts.
    FakeCpuPlatform::qpc += 5000;
    EXPECT_NEAR(10000.0, (double)host.CalcTimestampClock(0), 1.0);
}

TEST_F(ClockTest, RetryIsBoundedWhenTheCounterDoesNotAdvance)
{
    // A time-stamp counter that stands still gives a clock of 0: one more measurement
    // after a 10 ms wait, then the call answers 0 instead of retrying for ever.
    host.m_dwCpuCount = 1;
    FakeCpuPlatform::qpcStep = 1000;
    FakeCpuPlatform::tscPerQpcTick = 0;
    EXPECT_EQ(0u, host.CalcTimestampClock(1000));
    // The frequency query count stands in for the number of attempts and waits, so an unbounded
    // retry would show up here. The second call checks that a clock left at 0 does not bring the
    // retry loop back.
    EXPECT_LE(FakeCpuPlatform::qpfCalls, 3u);
    EXPECT_EQ(0u, host.CalcTimestampClock(1000));
}

TEST_F(ClockTest, DelaysSpinForTheirTime)
{
    FakeCpuPlatform::qpcStep = 10;  // 1 µs per read
    LONGLONG start = FakeCpuPlatform::qpc;
    host.Delay1ms(3);
    // 3 ms are 30000 ticks. The delay may not end early, and it may overshoot by less than 20
    // ticks, that is two counter reads of 10 ticks.
    EXPECT_GE(FakeCpuPlatform::qpc - start, 30000);
    EXPECT_LT(FakeCpuPlatform::qpc - start, 30000 + 20);
    start = FakeCpuPlatform::qpc;
    host.Delay1us(50);
    EXPECT_GE(FakeCpuPlatform::qpc - start, 500);
    EXPECT_LT(FakeCpuPlatform::qpc - start, 500 + 20);
    // Without a frequency the delay cannot convert its time to ticks, so it has to return at once.
    // The unchanged qpc shows that the counter was not even read.
    FakeCpuPlatform::qpfFails = true;
    start = FakeCpuPlatform::qpc;
    host.Delay1ms(1000);
    EXPECT_EQ(start, FakeCpuPlatform::qpc);
}

// ---------------------------------------------------------------------------------------
// AMD core clocks
// ---------------------------------------------------------------------------------------

TEST_F(ClockTest, ZenClockFromFidAndDid)
{
    IdentifyZen();
    CVeltraTestMode::SetMSR(0, 0xC0010293, 0, ZEN_FID_DID_3500);
    CVeltraTestMode::SetMSR(1, 0xC0010293, 0, 0x0890);  // 0x90 x 200 / 8 = 3600
    // A divisor of 0 has no quotient, so the answer must be FLT_MAX, the same value that reports a
    // failed read. Callers compare with FLT_MAX to tell a missing clock from a real one.
    CVeltraTestMode::SetMSR(2, 0xC0010293, 0, 0x008C);  // DID 0
    EXPECT_FLOAT_EQ(3500.0f, host.GetCpuClock(0));
    EXPECT_FLOAT_EQ(3600.0f, host.GetCpuClock(1));  // read on CPU 1
    EXPECT_EQ(FLT_MAX, host.GetCpuClock(2));
    EXPECT_EQ(FLT_MAX, host.GetCpuClock(3));  // no register: failed read
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::threadMask);
}

TEST_F(ClockTest, Zen5ClockFromTwelveBits)
{
    IdentifyZen(0x00B40F40);
    // The low twelve bits are 0x2BC = 700, and 700 x 5 = 3500. The bits above them are all set to
    // show that they are masked off and that the divisor formula of the older Zen parts is not
    // used.
    CVeltraTestMode::SetMSR(0, 0xC0010293, 0, 0xFFFFF2BC);
    EXPECT_FLOAT_EQ(3500.0f, host.GetCpuClock(0));
}

TEST_F(ClockTest, PreZenAMDAndOtherVendorsHaveNoClock)
{
    Identify("AuthenticAMD", 0x00600F20);
    // The register holds a perfectly readable value, so FLT_MAX can come only from the
    // architecture check.
    CVeltraTestMode::SetMSR(0, 0xC0010293, 0, ZEN_FID_DID_3500);
    EXPECT_EQ(FLT_MAX, host.GetCpuClock(0));
    EXPECT_FALSE(host.IsCpuClockReportingSupported(0));
    CCpuTestHost other;
    // The same signature has a row in the Intel table, so here the vendor string alone rules out a
    // clock. A second host is used so that nothing from the AMD identification carries over.
    FakeCpuPlatform::SetProcessor("CentaurHauls", 0x6F6);
    other.InitCpu();
    EXPECT_EQ(FLT_MAX, other.GetCpuClock(0));
    EXPECT_FALSE(other.IsCpuClockReportingSupported(0));
}

TEST_F(ClockTest, ClockReportingNeedsTheDriver)
{
    IdentifyZen();
    CVeltraTestMode::SetMSR(0, 0xC0010293, 0, ZEN_FID_DID_3500);
    // Support is answered per CPU and depends on whether that CPU's register can be read, not just
    // on the architecture.
    EXPECT_TRUE(host.IsCpuClockReportingSupported(0));
    EXPECT_FALSE(host.IsCpuClockReportingSupported(1));  // no register there
    g_driver.Unload();
    EXPECT_FALSE(host.IsCpuClockReportingSupported(0));
}

// ---------------------------------------------------------------------------------------
// Intel multiplier, bus clock and core clock
// ---------------------------------------------------------------------------------------

struct MulCase
{
    DWORD dwArchitecture;
    // Low half of register 0x198. The high half is set to 0 in this test.
    DWORD dwPerfStatusLow;
    float fMul;
};

TEST_F(ClockTest, IntelMultiplierByArchitecture)
{
    Identify("GenuineIntel", 0x000906EA);
    // The same 0x4A06 is decoded in three ways. The whole second byte, 0x4A, gives 74; the
    // half-step form takes 10 from its low bits and 0.5 from bit 14, giving 10.5; and 0x80860004
    // takes the low byte, giving 6. Architecture 0 falls back to the half-step form.
    const MulCase cases[] = {
        {0x80860003, 0x4A06, 10.5f}, {0x80860001, 0x0B00, 11.0f}, {0x80860004, 0x4A06, 6.0f},
        {0x80860005, 0x4A06, 74.0f}, {0x8086000A, 0x4A06, 74.0f}, {0x8086000B, 0x4A06, 10.5f},
        {0x8086000C, 0x2B00, 43.0f}, {0x80860012, 0x2B00, 43.0f}, {0x80860013, 0x4A06, 10.5f},
        {0x80860014, 0x4A06, 74.0f}, {0x80860018, 0x4A06, 74.0f}, {0x00000000, 0x4A06, 10.5f},
    };
    for (const MulCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwArchitecture);
        // Overwriting the architecture after identification runs every formula on one host, while
        // the vendor stays Intel.
        host.m_dwCpuArchitecture = c.dwArchitecture;
        CVeltraTestMode::SetMSR(0, 0x198, 0, c.dwPerfStatusLow);
        EXPECT_FLOAT_EQ(c.fMul, host.GetIntelClockMul());
    }
    CVeltraTestMode::SetMSRFailure(0, 0x198, 1, 0);
    EXPECT_EQ(FLT_MAX, host.GetIntelClockMul());
}

TEST_F(ClockTest, IntelBusClockFromTheNonTurboRatio)
{
    Identify("GenuineIntel", 0x000906EA);
    host.m_qwTimestampClock = 3600000;
    // The ratio sits in the second byte: 3600000 kHz / 36 / 1000 = 100 MHz.
    CVeltraTestMode::SetMSR(0, 0xCE, 0, 36 << 8);
    EXPECT_FLOAT_EQ(100.0f, host.GetIntelBusClock());

    // The oldest codes take the ratio from the high half of 0x198, with a half step.
    host.m_dwCpuArchitecture = 0x80860002;
    // The third argument of SetMSR is the high half. Bits 8 and up hold 8 and bit 14 adds 0.5, so
    // the divisor is 8.5 and the result about 423.5 MHz.
    CVeltraTestMode::SetMSR(0, 0x198, (1 << 14) | (8 << 8), 0);
    EXPECT_FLOAT_EQ(3600000.0f / 8.5f / 1000.0f, host.GetIntelBusClock());

    host.m_dwCpuArchitecture = 0x80860013;  // no ratio register
    EXPECT_EQ(FLT_MAX, host.GetIntelBusClock());
    host.m_dwCpuArchitecture = 0x8086000C;
    CVeltraTestMode::SetMSR(0, 0xCE, 0, 0);  // ratio 0
    EXPECT_EQ(FLT_MAX, host.GetIntelBusClock());
    // The ratio is valid again, so the last FLT_MAX is owed to the zero time-stamp clock alone.
    CVeltraTestMode::SetMSR(0, 0xCE, 0, 36 << 8);
    host.m_qwTimestampClock = 0;
    EXPECT_EQ(FLT_MAX, host.GetIntelBusClock());
}

TEST_F(ClockTest, IntelCoreClockIsBusClockTimesMultiplierOnThatCpu)
{
    Identify("GenuineIntel", 0x000906EA);
    host.m_qwTimestampClock = 3600000;
    for (DWORD cpu = 0; cpu < 4; cpu++)
    {
        CVeltraTestMode::SetMSR(cpu, 0xCE, 0, 36 << 8);
        // A different multiplier on each CPU reveals a read on the wrong one: CPU 3 must give 100
        // x 43 = 4300, where CPU 0 gives 4000.
        CVeltraTestMode::SetMSR(cpu, 0x198, 0, (40 + cpu) << 8);
    }
    EXPECT_FLOAT_EQ(4000.0f, host.GetCpuClock(0));
    EXPECT_FLOAT_EQ(4300.0f, host.GetCpuClock(3));
    EXPECT_TRUE(host.IsCpuClockReportingSupported(3));
    CVeltraTestMode::SetMSRFailure(2, 0x198, 1, 0);
    EXPECT_EQ(FLT_MAX, host.GetCpuClock(2));
    EXPECT_FALSE(host.IsCpuClockReportingSupported(2));
}

// A processor beyond the count has no clock: the registers of the processor the pin
// would land on are not read.
TEST_F(ClockTest, CpuBeyondTheCountHasNoClock)
{
    struct ClockCase
    {
        const char* lpVendor;
        DWORD dwSignature;
    };
    const ClockCase cases[] = {{"GenuineIntel", 0x000906EA}, {"AuthenticAMD", 0x00A20F10}};
    for (const ClockCase& c : cases)
    {
        SCOPED_TRACE(c.lpVendor);
        CCpuTestHost h;
        FakeCpuPlatform::SetProcessor(c.lpVendor, c.dwSignature);
        FakeCpuPlatform::cpuCount = 4;
        h.InitCpu();
        h.m_qwTimestampClock = 3600000;
        // Registers are planted for eight CPUs although four are counted, so a read for CPU 4 or 7
        // would succeed if the index check let it through.
        for (DWORD cpu = 0; cpu < 8; cpu++)
        {
            CVeltraTestMode::SetMSR(cpu, 0xCE, 0, 36 << 8);
            CVeltraTestMode::SetMSR(cpu, 0x198, 0, 40 << 8);
            CVeltraTestMode::SetMSR(cpu, 0xC0010293, 0, ZEN_FID_DID_3500);
        }
        // The last valid index must still give a clock; otherwise the refusals below would prove
        // nothing.
        EXPECT_NE(FLT_MAX, h.GetCpuClock(3));
        ExpectNoCpuBeyondTheCount(h, {4, 7, 36, 0xFFFFFFFF}, &CCpuTestHost::GetCpuClock,
                                  &CCpuTestHost::IsCpuClockReportingSupported);
    }
}

// ---------------------------------------------------------------------------------------
// Overclocking mailbox
// ---------------------------------------------------------------------------------------

TEST_F(ClockTest, MailboxCommandIsWrittenAndAnswered)
{
    Identify("GenuineIntel", 0x000906EA);
    EmulateMailbox(100123);
    DWORD dwAnswer = 0;
    EXPECT_EQ(1, host.WriteCommandToOCMailbox(5, 7, &dwAnswer));
    EXPECT_EQ(100123u, dwAnswer);
    VELTRA_TEST_MSR_WRITE write;
    ASSERT_TRUE(CVeltraTestMode::GetMSRWrite(0, &write));
    // The high half carries the busy bit 0x80000000 together with command 5, and the low half
    // carries the data. Setting the busy bit hands the command over, and the answer is awaited
    // until that bit clears.
    EXPECT_EQ(0x80000005u, write.dwHigh);
    EXPECT_EQ(7u, write.dwLow);
}

TEST_F(ClockTest, MailboxWaitGivesUpAfterAHundredReads)
{
    Identify("GenuineIntel", 0x000906EA);
    FakeCpuPlatform::qpcStep = 10;
    CVeltraTestMode::SetMSR(0, 0x150, 0x80000000, 0);  // busy for ever
    // Clearing the count leaves just the waits of the next call in it. A hundred reads have 99
    // gaps between them, so there is no wait after the last read.
    FakeCpuPlatform::qpfCalls = 0;
    EXPECT_EQ(0, host.WaitForResponseFromOCMailbox(NULL));
    EXPECT_EQ(99u, FakeCpuPlatform::qpfCalls);  // a 10 µs wait between reads

    // Free at the hundredth read: answered.
    FakeCpuPlatform::qpfCalls = 0;
    // The hook frees the mailbox during the 99th wait, so the hundredth and last read is the first
    // to see the answer 42. One read fewer in the loop would turn this into a failure.
    FakeCpuPlatform::onCounterRead = []() {
        if (FakeCpuPlatform::qpfCalls == 99)
            CVeltraTestMode::SetMSR(0, 0x150, 0, 42);
    };
    DWORD dwAnswer = 0;
    EXPECT_EQ(1, host.WaitForResponseFromOCMailbox(&dwAnswer));
    EXPECT_EQ(42u, dwAnswer);
}

TEST_F(ClockTest, MailboxErrorsEndInFailure)
{
    Identify("GenuineIntel", 0x000906EA);
    FakeCpuPlatform::qpcStep = 10;
    // A nonzero status is retried like a busy mailbox.
    CVeltraTestMode::SetMSR(0, 0x150, 0x01, 5);
    EXPECT_EQ(0, host.WaitForResponseFromOCMailbox(NULL));
    // A failed read fails at once.
    CVeltraTestMode::SetMSRFailure(0, 0x150, 1, 0);
    // Counting from 0 separates the two failures: a nonzero status uses up its retries, while a
    // failed read must return without a single wait.
    FakeCpuPlatform::qpfCalls = 0;
    EXPECT_EQ(0, host.WaitForResponseFromOCMailbox(NULL));
    EXPECT_EQ(0u, FakeCpuPlatform::qpfCalls);
    // Busy before the command: nothing is written.
    CVeltraTestMode::SetMSRFailure(0, 0x150, 0, 0);
    CVeltraTestMode::SetMSR(0, 0x150, 0x80000000, 0);
    CVeltraTestMode::ClearMSRWriteLog();
    EXPECT_EQ(0, host.WriteCommandToOCMailbox(5, 0, NULL));
    EXPECT_EQ(0u, CVeltraTestMode::GetMSRWriteCount());
    // A failed write fails.
    CVeltraTestMode::SetMSR(0, 0x150, 0, 0);
    // The last two arguments select read failure and write failure. Reads still work and show an
    // idle mailbox, so the call gets as far as the write and fails there.
    CVeltraTestMode::SetMSRFailure(0, 0x150, 0, 1);
    EXPECT_EQ(0, host.WriteCommandToOCMailbox(5, 0, NULL));
}

TEST_F(ClockTest, IntelBusClockThroughTheMailbox)
{
    Identify("GenuineIntel", 0x000906EA);
    host.m_qwTimestampClock = 3600000;
    host.m_dwBusClock = 100000;
    host.m_dwOCMailboxBusClock = 100000;
    // The answer is stored in kHz as it came, but returned rounded to whole MHz: 99500 gives 100
    // and 101600 gives 102. An answer that is ignored leaves the stored 99500 in use, so the
    // result stays 100.
    EmulateMailbox(99500);
    EXPECT_FLOAT_EQ(100.0f, host.GetIntelBusClock());
    EXPECT_EQ(99500u, host.m_dwOCMailboxBusClock);
    EmulateMailbox(250000);  // out of range: ignored
    EXPECT_FLOAT_EQ(100.0f, host.GetIntelBusClock());
    EXPECT_EQ(99500u, host.m_dwOCMailboxBusClock);
    EmulateMailbox(101600);
    EXPECT_FLOAT_EQ(102.0f, host.GetIntelBusClock());
}

TEST_F(ClockTest, MailboxBusClockRangeIncludesBothEnds)
{
    Identify("GenuineIntel", 0x000906EA);
    host.m_qwTimestampClock = 3600000;
    host.m_dwBusClock = 100000;
    struct RangeCase
    {
        DWORD dwAnswer;
        bool bTaken;
    };
    const RangeCase cases[] = {
        {50000, true}, {49999, false}, {200000, true}, {200001, false}};
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(c.dwAnswer);
        // 123000 lies inside the accepted range and equals none of the answers, so finding it
        // again means the answer was ignored. It is set anew for each row because an accepted
        // answer replaces it.
        host.m_dwOCMailboxBusClock = 123000;
        EmulateMailbox(c.dwAnswer);
        host.GetIntelBusClock();
        EXPECT_EQ(c.bTaken ? c.dwAnswer : 123000u, host.m_dwOCMailboxBusClock);
    }
}

// ---------------------------------------------------------------------------------------
// Polling pass
// ---------------------------------------------------------------------------------------

TEST_F(ClockTest, PollingPassMeasuresTheMarkedCpus)
{
    IdentifyZen();
    for (DWORD cpu = 0; cpu < 4; cpu++)
        CVeltraTestMode::SetMSR(cpu, 0xC0010293, 0, ZEN_FID_DID_3500);
    // All four CPUs have a readable register, so FLT_MAX on CPU 1 shows that an unmarked CPU is
    // skipped rather than failing.
    int mask[4] = {1, 0, 1, 0};
    host.m_dwCpuClockPollingDelay = 25;
    host.CalcCpuClocks(mask);
    EXPECT_FLOAT_EQ(3500.0f, host.GetCpuClockAsync(0));
    EXPECT_EQ(FLT_MAX, host.GetCpuClockAsync(1));
    EXPECT_FLOAT_EQ(3500.0f, host.GetCpuClockAsync(2));
    // One sleep for two measured CPUs: the polling delay belongs to the pass, not to each CPU.
    ASSERT_EQ(1u, FakeCpuPlatform::sleeps.size());
    EXPECT_EQ(25u, FakeCpuPlatform::sleeps[0]);
    EXPECT_EQ(FLT_MAX, host.GetCpuClockAsync(4));
    EXPECT_EQ(FLT_MAX, host.GetCpuClockAsync(0xFFFFFFFF));
}

TEST_F(ClockTest, AsynchronousClockIndexIsChecked)
{
    IdentifyZen();
    CVeltraTestMode::SetMSR(0, 0xC0010293, 0, ZEN_FID_DID_3500);
    host.CalcCpuClock(0xFFFFFFFF);
    // Index 4 is past the CPU count but still inside the per-CPU array, while the other two lie
    // outside it. None of them may store a value, so the whole array is checked.
    host.CalcCpuClock(4);
    host.CalcCpuClock(100000);
    for (DWORD cpu = 0; cpu < HAL_MAX_CPUS; cpu++)
        EXPECT_EQ(FLT_MAX, host.m_fCpuClockAsync[cpu]);
    EXPECT_FLOAT_EQ(3500.0f, host.CalcCpuClock(0));
    EXPECT_FLOAT_EQ(3500.0f, host.GetCpuClockAsync(0));
    host.CalcCpuClocks(NULL);  // no mask: nothing to measure
}

TEST_F(ClockTest, EmptyPassStillCalibratesAndReleasesTheMutex)
{
    IdentifyZen();
    ULONGLONG qwBefore = host.m_qwLastPerformanceCounter;
    FakeCpuPlatform::AdvanceMs(1500);
    int mask[4] = {0, 0, 0, 0};
    host.CalcCpuClocks(mask);
    EXPECT_NE(qwBefore, host.m_qwLastPerformanceCounter);
    ASSERT_EQ(1u, FakeCpuPlatform::mutexNames.size());
    EXPECT_EQ("Global\\Access_hw_poll", FakeCpuPlatform::mutexNames[0]);

    // Another thread can take the mutex at once.
    bool bTaken = false;
    // A Windows mutex can be taken again by the thread that owns it, so trying from this thread
    // would succeed even if the pass had kept it. The join comes before bTaken is read, so a plain
    // bool is enough.
    std::thread other([&]() {
        HANDLE h = FakeCpuPlatform::TakePrivateMutex("Global\\Access_hw_poll");
        bTaken = h != NULL;
        if (h)
        {
            ReleaseMutex(h);
            CloseHandle(h);
        }
    });
    other.join();
    EXPECT_TRUE(bTaken);
}

TEST_F(ClockTest, PollingPassWaitsForTheHeldMutex)
{
    IdentifyZen();
    for (DWORD cpu = 0; cpu < 4; cpu++)
        CVeltraTestMode::SetMSR(cpu, 0xC0010293, 0, ZEN_FID_DID_3500);
    // Held by this thread (a mutex private to this process: test processes sharing a
    // wineserver cannot interfere).
    HANDLE hHeld = FakeCpuPlatform::TakePrivateMutex("Global\\Access_hw_poll");
    ASSERT_NE(nullptr, hHeld);

    // Atomic because this thread reads it while the poller may still be running.
    std::atomic<bool> done(false);
    int mask[4] = {1, 1, 1, 1};
    std::thread poller([&]() {
        host.CalcCpuClocks(mask);
        done = true;
    });
    ::Sleep(300);
    EXPECT_FALSE(done);
    EXPECT_EQ(FLT_MAX, host.GetCpuClockAsync(0));
    // Release comes before the join, since the poller is still waiting for this mutex. Its pass
    // must then run in full, which the clock of the last CPU confirms.
    ReleaseMutex(hHeld);
    poller.join();
    CloseHandle(hHeld);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(3500.0f, host.GetCpuClockAsync(3));
    ASSERT_EQ(1u, FakeCpuPlatform::mutexNames.size());
    EXPECT_EQ("Global\\Access_hw_poll", FakeCpuPlatform::mutexNames[0]);
}

TEST_F(ClockTest, AsyncClockCalcOption)
{
    EXPECT_EQ(0, host.GetAsyncClockCalc());
    // Any nonzero option value is reported as 1.
    host.m_bAsyncClockCalc = 7;
    EXPECT_EQ(1, host.GetAsyncClockCalc());
}
}  // namespace

namespace
{
// Outside the tests the mutexes are the system's own named objects, shared with other
// processes under the name asked for.
TEST(CpuPlatformMutex, SystemTableOpensTheRealNamedMutex)
{
    ResetCpuPlatform();
    // The process id keeps test processes running side by side from meeting on one name.
    const std::string name =
        "Local\\gpuhal_cpu_platform_" + std::to_string(GetCurrentProcessId());
    HANDLE h = CpuPlatform().pfnCreateMutexA(NULL, FALSE, name.c_str());
    ASSERT_NE(nullptr, h);
    // Opening by name succeeds only while such a system object exists, so h has to stay open until
    // after this call. A handle from the fake platform would leave nothing here to open.
    HANDLE hOpened = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(nullptr, hOpened);
    if (hOpened)
        CloseHandle(hOpened);
    CloseHandle(h);
}
}  // namespace
