// The PMBus regulator family: MP2888A, MP29816A and MP2988 - detection, VOUT codes,
// voltage and offset programming with their enables, the Vmax limits, the readings with
// their last good values, the sequence mutex of MP29816A and the restore defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALVRMImplementationMP2888A.h"
#include "HALVRMImplementationMP29816A.h"
#include "HALVRMImplementationMP2988.h"
#include "vrm/VRMTestSupport.h"

namespace
{

// Runs three PMBus regulator drivers against simulated chips and checks the codes, the order of
// the register writes and the readings. A fixture attaches a driver to one fake chip; a test then
// sets registers or read failures, calls the driver and compares the logged writes. Words are
// logged low byte first, so "24=18 01" is 0x0118 in register 0x24. Drivers keep their last good
// reading, so within a test the order of calls decides what a failed read returns. MP29816A adds
// register pages for its rails and a mutex around its transfers.
typedef std::vector<std::string> Writes;

// ---------------------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------------------

TEST(PMBusRegulators, CalcVIDRoundsUpwardAndIsLimited)
{
    CHALVRMImplementationMP2888A mp2888a;
    CHALVRMImplementationMP2988 mp2988;
    CHALVRMImplementationMP29816A mp29816a;
    const struct
    {
        DWORD dwVoltage;
        DWORD dw625;  // MP2888A, MP2988: 6.25 mV
        DWORD dw500;  // MP29816A: 5 mV
    } cases[] = {
        {0, 0, 0},        {1000, 160, 200}, {1001, 161, 201}, {1300, 208, 260},
        {4000, 511, 511}, {2555, 409, 511},
        // Requests whose x100 product leaves 32 bits still give the highest code.
        {0xFFFFFFFF, 511, 511}, {42949673, 511, 511},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.dw625, mp2888a.CalcVID(c.dwVoltage)) << c.dwVoltage;
        EXPECT_EQ(c.dw625, mp2988.CalcVID(c.dwVoltage)) << c.dwVoltage;
        EXPECT_EQ(c.dw500, mp29816a.CalcVID(c.dwVoltage)) << c.dwVoltage;
    }
}

// ---------------------------------------------------------------------------------------
// Detection
// ---------------------------------------------------------------------------------------

class PMBusDetection : public ::testing::Test
{
protected:
    PMBusDetection() : m_gpu(2) { m_gpu.SetHAL(&m_host); }

    void AddMPS(DWORD dwBus, BYTE bAddress, BYTE bModel)
    {
        CFakeI2CChip* pChip = m_gpu.AddChip(dwBus, bAddress);
        pChip->SetRegister(0x27, 0x25);
        pChip->SetRegister(0x28, bModel);
    }
    void AddMP29816A(DWORD dwBus, BYTE bAddress)
    {
        CFakeI2CChip* pChip = m_gpu.AddChip(dwBus, bAddress);
        pChip->SetRegister(0x99, 3);  // MFR_ID block length
        pChip->SetRegister(0x9A, 6);  // MFR_MODEL block length
    }

    // Declared before m_gpu so that it is destroyed after it, since the GPU is given this object's
    // address.
    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
};

TEST_F(PMBusDetection, IdentifiesEachChipByItsRegisters)
{
    AddMPS(0, 0x21, 0x84);
    AddMPS(0, 0x22, 0x98);
    AddMP29816A(1, 0x60);

    CHALVRMImplementationMP2888A mp2888a;
    ASSERT_EQ(1, DetectOn(mp2888a, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(0, mp2888a.GetBus());
    EXPECT_EQ(0x21, mp2888a.GetDev());

    CHALVRMImplementationMP2988 mp2988;
    ASSERT_EQ(1, DetectOn(mp2988, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(0x22, mp2988.GetDev());

    CHALVRMImplementationMP29816A mp29816a;
    ASSERT_EQ(1, DetectOn(mp29816a, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(1, mp29816a.GetBus());
    EXPECT_EQ(0x60, mp29816a.GetDev());

    // Other model bytes and a wrong vendor byte are not taken.
    CFakeGpu other;
    // One chip has the right vendor byte but model 0, the next the right model but vendor 0, so a
    // driver checking a single byte would wrongly take one of them.
    other.AddChip(0, 0x20)->SetRegister(0x27, 0x25);
    other.AddChip(0, 0x21)->SetRegister(0x28, 0x88);
    CHALVRMImplementationMP2888A none;
    EXPECT_EQ(0, DetectOn(none, other, "0x20-0x21"));
    CHALVRMImplementationMP29816A none2;
    other.AddChip(0, 0x22)->SetRegister(0x99, 3);  // MFR_MODEL length 0
    EXPECT_EQ(0, DetectOn(none2, other, "0x22"));
}

TEST_F(PMBusDetection, FollowsTheFiltersAndClearsTheOverride)
{
    AddMPS(0, 0x20, 0x88);
    AddMPS(1, 0x30, 0x88);

    CHALVRMImplementationMP2888A vrm;
    vrm.SetDefaultVoltageOverride(1100);
    // The prefix limits the scan to bus 1, so the matching chip at 0x20 on bus 0 is passed over.
    ASSERT_EQ(1, DetectOn(vrm, m_gpu, "1:0x20-0x37"));
    EXPECT_EQ(1, vrm.GetBus());
    EXPECT_EQ(0x30, vrm.GetDev());
    EXPECT_EQ(0u, vrm.GetDefaultVoltageOverride());
    EXPECT_EQ(2u, m_host.m_calls.back().dwValue);  // SaveVRMCache (this, 2)

    // No filter: no transfer at all.
    CHALVRMImplementationMP2988 unfiltered;
    unfiltered.SetHALImplementation(&m_gpu);
    m_gpu.ClearLog();
    EXPECT_EQ(0, unfiltered.Init());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// The second driver reuses what the first one's detection left behind and finds the chip without
// touching the bus. This path keeps the override and saves with 256, unlike the fresh scan above,
// which clears it and saves with 2.
TEST_F(PMBusDetection, DetectionCacheMakesNoTransferAndKeepsTheOverride)
{
    AddMP29816A(0, 0x44);
    CHALVRMImplementationMP29816A first;
    ASSERT_EQ(1, DetectOn(first, m_gpu, "0x40-0x47"));

    m_gpu.ClearLog();
    m_host.ClearCalls();
    CHALVRMImplementationMP29816A second;
    second.SetDefaultVoltageOverride(900);
    ASSERT_EQ(1, DetectOn(second, m_gpu, "0x40-0x47"));
    EXPECT_EQ(0x44, second.GetDev());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_EQ(900u, second.GetDefaultVoltageOverride());
    ASSERT_EQ(1, m_host.CountCalls("SaveVRMCache"));
    EXPECT_EQ(256u, m_host.m_calls.back().dwValue);
}

TEST_F(PMBusDetection, ChildDetectionTakesTheChipsInTheirOrder)
{
    // One chip that both MP2888A and MP2988 would look at: the model byte decides.
    AddMPS(0, 0x20, 0x98);
    EXPECT_EQ("MP2988", ChildDetectionWinner(m_gpu, m_host, {"MP2888A", "MP2988", "MP29816A"}, "0x20"));
}

// ---------------------------------------------------------------------------------------
// MP2888A
// ---------------------------------------------------------------------------------------

class MP2888A : public ChipTest<CHALVRMImplementationMP2888A>
{
protected:
    MP2888A()
    {
        Attach(0x28, {{0x27, 0x25}, {0x28, 0x88}});
        // Both control registers start with a bit the driver does not own, so the tests can see
        // that it is kept when other bits change.
        m_pChip->SetWord(0x2A, 0x0001);
        m_pChip->SetWord(0xE1, 0x0100);
    }
};

TEST_F(MP2888A, AnswersItsConstants)
{
    ExpectCapabilities(m_vrm, "MP2888A", 1, 1, 0, 1);
    EXPECT_EQ(0u, m_vrm.GetDefaultVoltage());
    EXPECT_EQ(0, m_vrm.GetDefaultVoltageBoost());
    m_vrm.SetType(VRM_PMBUS_TYPE_OFFSET);
    EXPECT_EQ(0, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(1, m_vrm.IsVoltageBoostControlSupported());
    m_vrm.SetType(2);
    EXPECT_EQ(0, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(0, m_vrm.IsVoltageBoostControlSupported());
}

// Limit and command are in place before the enable: 1300 / 6.25 = 208 (0xD0) goes to 0x24, 1100 /
// 6.25 = 176 (0xB0) to 0x21, and then bit 4 is added to 0xE1, turning 0x0100 into 0x0110. The
// reset goes the other way and removes the enable before the command becomes 0, so that the chip
// is not told to follow a zero code.
TEST_F(MP2888A, SetVoltageProgramsLimitCommandAndEnables)
{
    m_vrm.SetDCOverride(1);
    m_vrm.SetVmaxOverride(1300);
    m_vrm.SetVoltage(1100);
    EXPECT_EQ(Writes({"2A=01 18", "24=D0 00", "21=B0 00", "E1=10 01"}), WrittenBytes(m_gpu));
    EXPECT_EQ(1100u, m_vrm.GetVoltage());

    // Back to the chip's own voltage; without a Vmax default VOUT_MAX stays.
    m_gpu.ClearLog();
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes({"2A=01 00", "E1=00 01", "21=00 00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    m_vrm.SetVmaxDefault(1200);
    m_gpu.ClearLog();
    m_vrm.ResetVoltage();
    EXPECT_EQ(Writes({"2A=01 00", "24=C0 00", "E1=00 01", "21=00 00"}), WrittenBytes(m_gpu));
}

// Each control register is read before it is changed, and a failed read leaves out its write
// because the other bits are unknown. The voltage command still goes out. On reset the enable may
// still be on, so the command is not zeroed.
TEST_F(MP2888A, FailedEnableReadsSkipOnlyTheirWrites)
{
    m_pChip->SetReadFailure(0xE1, 1);
    m_pChip->SetReadFailure(0x2A, 1);
    m_vrm.SetDCOverride(1);
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(Writes({"21=A0 00"}), WrittenBytes(m_gpu));

    // The reset ends before VOUT_COMMAND is cleared.
    m_gpu.ClearLog();
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes(), WrittenBytes(m_gpu));
}

// Bit 4 of 0xE1 decides whether 0x21 counts. When it is set, 192 x 6.25 = 1200 is reported; when
// it is clear the answer is 0, even though 0x21 still holds 161.
TEST_F(MP2888A, GetVoltageFollowsTheEnableAndKeepsTheLastGoodValue)
{
    m_pChip->SetReadFailure(0xE1, 1);
    EXPECT_EQ(0u, m_vrm.GetVoltage());  // nothing good read yet
    m_pChip->SetReadFailure(0xE1, 0);

    m_pChip->SetWord(0xE1, 0x0010);
    m_pChip->SetWord(0x21, 192);
    EXPECT_EQ(1200u, m_vrm.GetVoltage());
    m_pChip->SetReadFailure(0x21, 1);
    EXPECT_EQ(1200u, m_vrm.GetVoltage());
    m_pChip->SetReadFailure(0x21, 0);
    m_pChip->SetWord(0x21, 0);
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    m_pChip->SetWord(0x21, 161);
    EXPECT_EQ(1006u, m_vrm.GetVoltage());  // 1006.25 mV
    m_pChip->SetWord(0xE1, 0x0000);
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    // Without an owner: the stored value, no transfer.
    CHALVRMImplementationMP2888A orphan;
    EXPECT_EQ(0u, orphan.GetVoltage());
    orphan.SetVoltage(1000);
    orphan.ResetVoltage();
}

// Offsets are signed 6.25 mV steps rounded to the nearest and sign-extended to the whole word: -20
// mV is -3.2 steps, so -3, or 0xFFFD, which reads back as -18.75 and is reported as -19. The
// limits are 127 and -128 steps.
TEST_F(MP2888A, OffsetModeProgramsVoutCalOffset)
{
    m_vrm.SetType(VRM_PMBUS_TYPE_OFFSET);
    m_vrm.SetVoltage(1100);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    ExpectOffsetCodes(m_vrm, m_gpu,
                      {
                          {-20, "23=FD FF", -19},  // -3 steps: -18.75 mV
                          {25, "23=04 00", 25},    {3, "23=00 00", 0},     {4, "23=01 00", 6},
                          {1000, "23=7F 00", 794},  // limited to 127 steps
                          {-1000, "23=80 FF", -800},
                      });
    m_pChip->SetReadFailure(0x23, 1);
    EXPECT_EQ(-800, m_vrm.GetVoltageBoost());

    // Voltage mode ignores offsets.
    m_vrm.SetType(VRM_PMBUS_TYPE_VOLTAGE);
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(10);
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// The register is in millivolts. 450 is under the 500 mV limit, so the last accepted 1050 is
// returned, as after a failed read.
TEST_F(MP2888A, CurrentVoltageBelowHalfAVoltIsDiscarded)
{
    m_pChip->SetWord(0x8B, 1050);
    EXPECT_EQ(1050u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, 450);
    EXPECT_EQ(1050u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x8B, 1);
    EXPECT_EQ(1050u, m_vrm.GetCurrentVoltage());
}

TEST(MP2888ALoopView, ReadsRegistersAndSettledVID)
{
    CFakeGpu gpu;
    CLoopCommandChip* pChip = AddLoopCommandChip(gpu, 0, 0x2B);
    pChip->SetRegister(0x27, 0x25);
    pChip->SetRegister(0x28, 0x88);
    CHALVRMImplementationMP2888A vrm;
    ASSERT_EQ(1, DetectOn(vrm, gpu, "0x2B"));
    EXPECT_EQ(0x43, vrm.GetPMBusAddr());
    EXPECT_FLOAT_EQ(1.1f, vrm.MapVID(0x52));

    CSettleRecorder settle;
    // The VID counts as settled once two readings in a row agree: 0x50 and 0x52 differ, 0x52 and
    // 0x52 match, with a pause between readings, hence two pauses.
    pChip->m_vidSequence = {0x50, 0x52, 0x52};
    EXPECT_EQ(0x52, vrm.GetCurrentStableVID());
    EXPECT_EQ(std::vector<DWORD>({100, 100}), CSettleRecorder::Pauses());

    pChip->SetReadFailure(0x40, 1);
    EXPECT_EQ(0, vrm.GetCurrentVID());
    // A recognisable value shows that a failed read leaves the caller's byte untouched.
    BYTE b = 0x77;
    EXPECT_EQ(0, vrm.ReadRegister(0x40, &b));
    EXPECT_EQ(0x77, b);
}

// ---------------------------------------------------------------------------------------
// MP29816A
// ---------------------------------------------------------------------------------------

class MP29816A : public ChipTest<CHALVRMImplementationMP29816A, CMutexProbeChip>
{
protected:
    MP29816A()
    {
        // Rail 1 keeps its registers on page 1, while the mask in 0x3A is handled on page 0, so
        // using this rail shows the page changes.
        m_vrm.SetRail(1);
        Attach(0x60, {{0x99, 3}, {0x9A, 6}});
        m_pChip->EnablePages(2);
        m_pChip->SetWord(0x3A, 0x0003);  // both rails on their own VID
    }
};

// The mask is one bit per rail, 1 << rail, for rails 0 and 1; higher rails get 0, which touches no
// bit of 0x3A.
TEST_F(MP29816A, RailMasks)
{
    const DWORD masks[] = {0x0001, 0x0002, 0, 0};
    for (DWORD r = 0; r < 4; r++)
    {
        CHALVRMImplementationMP29816A vrm;
        vrm.SetRail(r);
        EXPECT_EQ(masks[r], vrm.GetPWMVIDMask()) << r;
    }
}

// A set mask bit means the rail follows its own VID and 0 is reported. Once bit 1 is clear, 0x21
// counts: 240 x 5 mV = 1200. Page 0 holds 100, so reading the wrong page would give 500.
TEST_F(MP29816A, GetVoltageReadsTheRailPage)
{
    EXPECT_EQ(0u, m_vrm.GetVoltage());  // bit 1 of 0x3A set: own VID
    EXPECT_EQ(Writes(), WrittenBytes(m_gpu));

    m_pChip->SetWord(0x3A, 0x0001);  // only rail 0 follows its own VID
    m_pChip->SetWord(0x21, 240, 1);
    m_pChip->SetWord(0x21, 100, 0);
    EXPECT_EQ(1200u, m_vrm.GetVoltage());
    EXPECT_EQ(Writes({"00=01"}), WrittenBytes(m_gpu));

    // The page is already right: no page write. A failed read keeps the last value.
    m_gpu.ClearLog();
    m_pChip->SetReadFailure(0x21, 1);
    m_pChip->SetWord(0x3A, 0x0001);
    EXPECT_EQ(1200u, m_vrm.GetVoltage());
    // The previous call left page 1 selected, so this one goes to page 0 for the mask and back to
    // page 1 for the command.
    EXPECT_EQ(Writes({"00=00", "00=01"}), WrittenBytes(m_gpu));
}

// Setting a voltage clears the rail's mask bit, 3 to 1, then writes the limit, 1400 / 5 = 280
// (0x0118), and the command, 1000 / 5 = 200 (0xC8). The reset sets the bit again before it zeroes
// the command, so the rail is back on its own VID by then. The default limit, 1250 / 5 = 250
// (0xFA), follows last.
TEST_F(MP29816A, SetVoltageAndReset)
{
    m_vrm.SetVmaxOverride(1400);
    m_vrm.SetVmaxDefault(1250);
    m_vrm.SetVoltage(1000);
    // Page 0 is active: the mask is cleared there, then the rail's page takes the rest.
    EXPECT_EQ(Writes({"3A=01 00", "00=01", "24=18 01", "21=C8 00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(200, m_pChip->GetWord(0x21, 1));
    EXPECT_EQ(0x0001, m_pChip->GetWord(0x3A, 0));

    m_gpu.ClearLog();
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes({"00=00", "3A=03 00", "00=01", "21=00 00", "24=FA 00"}), WrittenBytes(m_gpu));

    // A failed mask read ends the reset before anything reaches the rail.
    m_gpu.ClearLog();
    m_pChip->SetReadFailure(0x3A, 1);
    m_vrm.ResetVoltage();
    EXPECT_EQ(Writes({"00=00"}), WrittenBytes(m_gpu));
}

// Steps are 5 mV, rounded to the nearest. Unlike MP2888A, the sign is not extended into the high
// byte: -4 steps are written as 0x00FC, not 0xFFFC.
TEST_F(MP29816A, OffsetModeProgramsVoutTrim)
{
    m_vrm.SetType(VRM_PMBUS_TYPE_OFFSET);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    ExpectOffsetCodes(m_vrm, m_gpu,
                      {
                          {-20, "22=FC 00", -20}, {12, "22=02 00", 10}, {13, "22=03 00", 15}, {-13, "22=FD 00", -15},
                          {1000, "22=7F 00", 635}, {-1000, "22=80 00", -640},
                      },
                      false);
    EXPECT_EQ(1u, m_pChip->GetPage());  // the rail's page
}

// Page 1 gives 220 x 5 = 1100. Page 0 holds 90, or 450 mV, so a wrong page would show, as would
// accepting a value under 0.5 V.
TEST_F(MP29816A, CurrentVoltageOfTheRail)
{
    m_pChip->SetWord(0x8B, 220, 1);
    m_pChip->SetWord(0x8B, 90, 0);
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, 90, 1);  // 0.45 V
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
}

TEST_F(MP29816A, EveryTransferHoldsTheSequenceMutex)
{
    EXPECT_FALSE(IsSequenceMutexHeld());
    m_pChip->m_nTransfers = 0;
    m_pChip->m_nUnguarded = 0;
    // With the mask clear, GetVoltage goes on to read the command register too, which brings that
    // transfer under the check.
    m_pChip->SetWord(0x3A, 0x0000);
    m_vrm.GetVoltage();
    m_vrm.SetVoltage(1100);
    m_vrm.SetVoltage(0);
    m_vrm.GetCurrentVoltage();
    m_vrm.SetType(VRM_PMBUS_TYPE_OFFSET);
    m_vrm.SetVoltageBoost(10);
    m_vrm.GetVoltageBoost();
    // Without this, the zero below would also pass if the probe had seen no traffic.
    EXPECT_GT(m_pChip->m_nTransfers, 10);
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
    EXPECT_FALSE(IsSequenceMutexHeld());

    // The identification too.
    m_vrm.SelectRail(0);
    CHALVRMImplementationMP29816A other;
    m_pChip->m_nTransfers = 0;
    ASSERT_EQ(1, DetectOn(other, m_gpu, "0x50-0x60"));
    EXPECT_EQ(2, m_pChip->m_nTransfers);
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

// ---------------------------------------------------------------------------------------
// MP2988
// ---------------------------------------------------------------------------------------

class MP2988 : public ChipTest<CHALVRMImplementationMP2988>
{
protected:
    MP2988()
    {
        Attach(0x20, {{0x27, 0x25}, {0x28, 0x98}, {0x43, 0x80}});
    }
};

TEST_F(MP2988, VoltageOnly)
{
    ExpectCapabilities(m_vrm, "MP2988", 1, 1, 0, 1);
    m_vrm.SetVoltageBoost(50);
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// Here the order is limit, enable, command: 1300 / 6.25 = 208 in 0x5C, bit 0 added to 0x43, 1100 /
// 6.25 = 176 in 0x41. The first reset leaves 0x5C alone because no default limit has been given
// yet.
TEST_F(MP2988, SetVoltageResetAndReadBack)
{
    m_vrm.SetVmaxOverride(1300);
    m_vrm.SetVoltage(1100);
    EXPECT_EQ(Writes({"5C=D0 00", "43=81", "41=B0 00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(1100u, m_vrm.GetVoltage());

    m_gpu.ClearLog();
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes({"43=80", "41=00 00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    m_vrm.SetVmaxDefault(1200);
    // From here the enable cannot be read. The reset restores the limit, 1200 / 6.25 = 192 (0xC0),
    // but does not zero the command, since the chip may still be following it.
    m_pChip->SetReadFailure(0x43, 1);
    m_gpu.ClearLog();
    m_vrm.ResetVoltage();
    EXPECT_EQ(Writes({"5C=C0 00"}), WrittenBytes(m_gpu));
    // The enable cannot be read: the voltage is still written, the reading stays.
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(Writes({"5C=D0 00", "41=A0 00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(0u, m_vrm.GetVoltage());
}

// 80 x 12.5 is 1000 mV, and 39 x 12.5 is 487.5, under the 500 mV limit, so the stored 1000 is
// returned.
TEST_F(MP2988, CurrentVoltageIsOneByteOf12_5mV)
{
    m_pChip->SetRegister(0x8B, 80);
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetRegister(0x8B, 39);  // 487.5 mV
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetRegister(0x8B, 89);
    EXPECT_EQ(1113u, m_vrm.GetCurrentVoltage());  // 1112.5 mV, halves upward
}

// ---------------------------------------------------------------------------------------
// Restore defaults
// ---------------------------------------------------------------------------------------

TEST(PMBusRegulators, RestoreDefaultsWritesNothing)
{
    CHALVRMImplementationMP2888A mp2888a;
    CHALVRMImplementationMP29816A mp29816a;
    CHALVRMImplementationMP2988 mp2988;
    ExpectRestoreDefaultsWritesNothing({&mp2888a, &mp29816a, &mp2988});
}

}  // namespace
