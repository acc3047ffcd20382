// The loop-command regulator family: CHL8266, CHL8318, IR3567B and IR3595A - the
// voltage code, detection, the 0xD1 register reads and 0xD2 voltage commands, the two
// modes, the loops, the telemetry with its ranges and the restore defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALVRMImplementationCHL8266.h"
#include "HALVRMImplementationCHL8318.h"
#include "HALVRMImplementationIR3567B.h"
#include "HALVRMImplementationIR3595A.h"
#include "vrm/VRMTestSupport.h"

namespace
{

// Same type as the result of WrittenBytes, so an expected list compares directly with the log; an
// entry reads "register=data bytes" in hex, in the order sent.
typedef std::vector<std::string> Writes;

// LINEAR11 words with the exponent -9 (1/512 V per step).
WORD Linear11(WORD wMantissa)
{
    // The top five bits of 0xB800 are 10111, which is 23 - 32 = -9 in two's complement. The mask
    // keeps 11 mantissa bits, and the highest of them is the sign: 640 gives 640 / 512 = 1.25 V,
    // while 1100 comes out as 1100 - 2048 = -948.
    return (WORD)(0xB800 | (wMantissa & 0x7FF));
}

// A code stands for (code + 1) x 6.25 mV, and the request is rounded up to the next step. 1000 mV
// is exactly 160 steps, so code 159; 801 mV is 128.16 steps, rounded up to 129, so code 128. The
// result is then capped at dwMax: 1700 mV would be 271 and becomes 255.
TEST(LoopCommandCode, SmallestCodeAtLeastTheRequest)
{
    const struct
    {
        DWORD dwVoltage;
        DWORD dwMax;
        DWORD dwCode;
    } cases[] = {
        {800, 511, 127},  {1000, 511, 159}, {801, 511, 128}, {1700, 255, 255}, {3300, 511, 511},
        {7, 511, 1},      {12, 511, 1},     {13, 511, 2},
        // Below 6.25 mV: the lowest code, not a wrapped-around maximum.
        {6, 511, 0},      {0, 255, 0},      {0xFFFFFFFF, 511, 511},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dwCode, CRegulatorProtocol::CalcLoopVoltageCode(c.dwVoltage, c.dwMax)) << c.dwVoltage;
}

// ---------------------------------------------------------------------------------------
// Detection
// ---------------------------------------------------------------------------------------

class LoopCommandDetection : public ::testing::Test
{
protected:
    // Two buses, because the detection tests put chips on both bus 0 and bus 1.
    LoopCommandDetection() : m_gpu(2) { m_gpu.SetHAL(&m_host); }

    // Declared before m_gpu, which is given its address: members are destroyed in reverse order,
    // so the host outlives the GPU that points to it.
    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
};

// The two CHL drivers are satisfied by a chip that merely answers at one of their addresses, while
// the IR drivers compare register values. All four therefore search the same full address range on
// one GPU, and each must pick out its own chip.
TEST_F(LoopCommandDetection, CandidateAddressesAndIdentification)
{
    m_gpu.AddChip(0, 0x44)->SetRegister(0x78, 0x00);  // any successful read
    m_gpu.AddChip(1, 0x46);
    CFakeI2CChip* pIR3567B = m_gpu.AddChip(0, 0x0A);
    pIR3567B->SetRegister(0x92, 0x43);
    CFakeI2CChip* pIR3595A = m_gpu.AddChip(1, 0x0B);
    pIR3595A->SetRegister(0xFC, 0x49);
    pIR3595A->SetRegister(0xFD, 0x52);
    pIR3595A->SetRegister(0xFB, 0x2A);

    CHALVRMImplementationCHL8266 chl8266;
    chl8266.SetDefaultVoltageOverride(1150);
    ASSERT_EQ(1, DetectOn(chl8266, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(1, chl8266.GetBus());  // only 0x46 is looked at
    EXPECT_EQ(0x46, chl8266.GetDev());
    EXPECT_EQ(1150u, chl8266.GetDefaultVoltageOverride());

    CHALVRMImplementationCHL8318 chl8318;
    chl8318.SetDefaultVoltageOverride(1150);
    ASSERT_EQ(1, DetectOn(chl8318, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(0, chl8318.GetBus());
    EXPECT_EQ(0x44, chl8318.GetDev());
    // Unlike CHL8266 above, this driver drops a preset override when it detects the chip by
    // probing.
    EXPECT_EQ(0u, chl8318.GetDefaultVoltageOverride());
    EXPECT_EQ(256u, m_host.m_calls.back().dwValue);  // SaveVRMCache (this, 256)

    CHALVRMImplementationIR3567B ir3567b;
    ASSERT_EQ(1, DetectOn(ir3567b, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(0x0A, ir3567b.GetDev());

    CHALVRMImplementationIR3595A ir3595a;
    ASSERT_EQ(1, DetectOn(ir3595a, m_gpu, "0x00-0x7F"));
    EXPECT_EQ(0x0B, ir3595a.GetDev());

    // IR3595A wants all three registers.
    const BYTE revisions[] = {0x26, 0x2B};
    // 0x2A was accepted above and 0x27 is accepted by the IR3595A fixture below; these two values
    // lie just outside that pair. The other two identification registers still match, so only 0xFB
    // can cause the refusal.
    for (BYTE bRevision : revisions)
    {
        pIR3595A->SetRegister(0xFB, bRevision);
        CHALVRMImplementationIR3595A none;
        EXPECT_EQ(0, DetectOn(none, m_gpu, "1:0x0B")) << (int)bRevision;
    }
    // An address outside the filter is not probed.
    m_gpu.ClearLog();
    // The chip at 0x44 was found with the wide filter, so a miss here comes from the filter alone.
    // The read count proves that the address was left untouched, not merely rejected after a
    // probe.
    CHALVRMImplementationCHL8318 filtered;
    EXPECT_EQ(0, DetectOn(filtered, m_gpu, "0:0x46-0x76"));
    EXPECT_EQ(0u, m_gpu.Buses().CountTransfers(0, 0x44, 0x78, FAKE_I2C_READ));
}

// The second driver finds the chip without a single transfer, so its result comes from what the
// first detection stored. On this path the override set beforehand survives, whereas a probing
// detection resets it to 0.
TEST_F(LoopCommandDetection, DetectionCacheKeepsTheOverride)
{
    m_gpu.AddChip(0, 0x70);
    CHALVRMImplementationCHL8318 first;
    ASSERT_EQ(1, DetectOn(first, m_gpu, "0x70"));
    // Drops the first driver's probes, so that the count below covers the second detection only.
    m_gpu.ClearLog();
    CHALVRMImplementationCHL8318 second;
    second.SetDefaultVoltageOverride(1000);
    ASSERT_EQ(1, DetectOn(second, m_gpu, "0x70"));
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_EQ(1000u, second.GetDefaultVoltageOverride());
}

TEST_F(LoopCommandDetection, ChildDetectionTriesCHL8266First)
{
    m_gpu.AddChip(0, 0x46);
    // Both parts get the same filter, so the filter cannot decide which of them wins.
    EXPECT_EQ("CHL8266", ChildDetectionWinner(m_gpu, m_host, {"CHL8266", "CHL8318"}, "0x46"));
}

// ---------------------------------------------------------------------------------------
// CHL8318
// ---------------------------------------------------------------------------------------

class CHL8318 : public ChipTest<CHALVRMImplementationCHL8318, CLoopCommandChip>
{
protected:
    CHL8318()
    {
        // No identification registers are needed: a chip that answers is enough for this driver.
        Attach(0x70, {});
    }

    // Constructed before the constructor body runs Attach, and alive for the whole test, so the
    // 100 ms pauses are recorded instead of slept. Its constructor also empties the shared list,
    // which is static and would otherwise carry over pauses from an earlier test.
    CSettleRecorder m_settle;
};

// The nine-bit code is split over the two data bytes, with its bit 8 in the lowest bit of the
// first: 2000 mV is code 319 = 0x13F, sent as 31 3F. 3300 mV is capped at 511, sent as 31 FF.
TEST_F(CHL8318, VoltageModeSendsCommandsAndRemembersTheRequest)
{
    ExpectCapabilities(m_vrm, "CHL8318", 1, 1, 0, 1);
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    m_vrm.SetVoltage(1000);
    m_vrm.SetVoltage(2000);
    m_vrm.SetVoltage(3300);
    EXPECT_EQ(Writes({"D2=30 9F", "D2=31 3F", "D2=31 FF"}), WrittenBytes(m_gpu));
    m_gpu.ClearLog();
    // The request is returned from memory, not the capped code, which would stand for 512 x 6.25 =
    // 3200 mV.
    EXPECT_EQ(3300u, m_vrm.GetVoltage());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    // A request of 0 has its own command, 20 00, instead of a voltage command with code 0.
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes({"D2=20 00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    EXPECT_EQ(0u, m_vrm.GetDefaultVoltage());
}

// The VID is read until two successive readings agree, with a 100 ms pause before each repeat.
// Here 0x51, 0x52, 0x52 takes two pauses. VID 0x52 is 1100 mV, so an offset of 25 targets 1125 mV.
// Absolute voltage requests are ignored in this mode.
TEST_F(CHL8318, OffsetModeTargetsTheSettledVIDPlusTheOffset)
{
    m_vrm.SetType(VRM_LOOP_TYPE_OFFSET);
    m_vrm.SetVoltage(1100);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    m_pChip->m_vidSequence = {0x51, 0x52, 0x52};
    m_vrm.SetVoltageBoost(25);
    EXPECT_EQ(Writes({"D2=38 B3"}), WrittenBytes(m_gpu));  // 1125 mV: code 179
    EXPECT_EQ(std::vector<DWORD>({100, 100}), CSettleRecorder::Pauses());

    // A VID that never settles is taken after five more readings.
    CSettleRecorder::Pauses().clear();
    // Neighbouring readings differ throughout, so the first reading and five repeats use up the
    // sequence. The last one, 0x52 = 1100 mV, is the base: less 100 mV gives code 159 = 0x9F.
    m_pChip->m_vidSequence = {0x50, 0x51, 0x50, 0x51, 0x50, 0x52};
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(-100);
    EXPECT_EQ(5u, CSettleRecorder::Pauses().size());
    EXPECT_EQ(Writes({"D2=38 9F"}), WrittenBytes(m_gpu));  // 1000 mV

    m_gpu.ClearLog();
    // An offset of 0 sends the same command as a voltage of 0, and needs no base VID.
    m_vrm.SetVoltageBoost(0);
    EXPECT_EQ(Writes({"D2=20 00"}), WrittenBytes(m_gpu));
}

// The offset is added to the VID, so without a valid base there is no target to send. In these
// cases the driver must stay silent rather than program a voltage computed from a bad reading.
TEST_F(CHL8318, OffsetIsNotWrittenWithoutAUsableVID)
{
    m_vrm.SetType(VRM_LOOP_TYPE_OFFSET);
    const BYTE vids[] = {0x00, 0x01, 0xB5};  // none, and two codes that mean "off"
    for (BYTE bVID : vids)
    {
        m_pChip->m_vidSequence = {bVID};
        m_gpu.ClearLog();
        m_vrm.SetVoltageBoost(25);
        EXPECT_EQ(Writes(), WrittenBytes(m_gpu)) << (int)bVID;
    }
    // The VID cannot be read at all.
    m_pChip->m_vidSequence.clear();
    m_pChip->SetReadFailure(0x40, 1);
    m_vrm.SetVoltageBoost(25);
    // The target would be negative.
    m_pChip->SetReadFailure(0x40, 0);
    // VID codes run downwards in 6.25 mV steps: from 0x52 (1100 mV) to 0xB2 is 96 steps, or 600 mV
    // less. With -600 the target would be 500 - 600 = -100 mV, which must not wrap to a huge
    // unsigned value.
    m_pChip->SetRegister(0x40, 0xB2);  // 500 mV
    m_vrm.SetVoltageBoost(-600);
    EXPECT_EQ(Writes(), WrittenBytes(m_gpu));
}

// The offset is not stored as such but worked out as programmed target minus VID. 0x59 is 89, and
// 2 x 89 + 1 = 179 is the code of 1125 mV; less the 1100 mV of VID 0x52 that leaves 25.
TEST_F(CHL8318, GetVoltageBoostFromTheProgrammedTarget)
{
    m_vrm.SetType(VRM_LOOP_TYPE_OFFSET);
    m_pChip->SetRegister(0x6A, 0xE0);
    m_pChip->SetRegister(0x69, 0x59);
    m_pChip->SetRegister(0x40, 0x52);
    EXPECT_EQ(25, m_vrm.GetVoltageBoost());
    m_pChip->SetRegister(0x40, 0x00);  // no VID: the target itself
    EXPECT_EQ(1125, m_vrm.GetVoltageBoost());

    m_pChip->SetReadFailure(0x69, 1);
    EXPECT_EQ(1125, m_vrm.GetVoltageBoost());
    m_pChip->SetRegister(0x6A, 0x40);  // no offset programmed
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());

    // Without write-and-read every register read fails: the last good value stays.
    m_pChip->SetRegister(0x6A, 0xE0);
    m_pChip->SetReadFailure(0x69, 0);
    m_gpu.Buses().SetWriteAndReadSupported(0);
    // The registers again describe a target of 1125 mV, so the 0 can only be the value kept from
    // the previous call.
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());
    BYTE b = 0x33;
    EXPECT_EQ(0, m_vrm.ReadRegister(0x6A, &b));
    // A failed read leaves the caller's byte as it was.
    EXPECT_EQ(0x33, b);

    m_vrm.SetType(VRM_LOOP_TYPE_VOLTAGE);
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());
}

// Type 2 is neither the voltage nor the offset mode, so both setters must return without touching
// the bus.
TEST_F(CHL8318, OtherModesProgramNothing)
{
    m_vrm.SetType(2);
    EXPECT_EQ(0, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(0, m_vrm.IsVoltageBoostControlSupported());
    m_vrm.SetVoltage(1000);
    m_vrm.SetVoltageBoost(10);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// The first reading sets a good value of 1000 mV. The following ones are negative or outside the
// range, and each must leave it standing; the closing 1.25 V shows that a valid reading still
// replaces it.
TEST_F(CHL8318, TelemetryIsLinear11Within0_5To2V)
{
    m_pChip->SetWord(0x8B, Linear11(512));  // 1.0 V
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, Linear11(230));  // 0.449 V
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, Linear11(1100));  // beyond the mantissa: negative
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, 0xC000 | 0x7FF);  // e -8, m -1
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, (WORD)(0xC000 | 520));  // e -8: 2.03 V
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, Linear11(640));  // 1.25 V
    EXPECT_EQ(1250u, m_vrm.GetCurrentVoltage());
}

// ---------------------------------------------------------------------------------------
// CHL8266
// ---------------------------------------------------------------------------------------

class CHL8266 : public ChipTest<CHALVRMImplementationCHL8266, CLoopCommandChip>
{
protected:
    CHL8266()
    {
        Attach(0x46, {});
    }
};

// This part takes eight bits of code: 1700 mV would be 271 and is capped at 0xFF. A request of 0
// is sent as code 0 here, not as the 20 00 command of CHL8318, and the boost call adds no write.
TEST_F(CHL8266, SetVoltageSendsAnEightBitCode)
{
    ExpectCapabilities(m_vrm, "CHL8266", 1, 0, 0, 1);
    m_vrm.SetVoltage(800);
    m_vrm.SetVoltage(1700);
    m_vrm.SetVoltage(0);
    m_vrm.SetVoltageBoost(10);
    EXPECT_EQ(Writes({"D2=38 7F", "D2=38 FF", "D2=38 00"}), WrittenBytes(m_gpu));
}

// Register 0x6A decides the source: with 0x00 the voltage is the VID plus trim, with 0xC0 the
// programmed target in 0x69. The trimmed figure is 1100 + 0.98 - 6.25 = 1094.73 mV, rounded to
// 1095.
TEST_F(CHL8266, GetVoltageReadsTargetOrTrimmedVID)
{
    m_pChip->SetRegister(0x6A, 0x00);
    m_pChip->SetRegister(0x40, 0x52);
    m_pChip->SetRegister(0x08, 0x12);
    EXPECT_EQ(1095u, m_vrm.GetVoltage());  // 1.1 V + 2 x 0.488 mV - 6.25 mV
    // An unreadable trim counts as none, while the unreadable target further down falls back to
    // the last good voltage.
    m_pChip->SetReadFailure(0x08, 1);
    EXPECT_EQ(1100u, m_vrm.GetVoltage());

    m_pChip->SetRegister(0x6A, 0xC0);
    m_pChip->SetRegister(0x69, 0x59);
    EXPECT_EQ(1125u, m_vrm.GetVoltage());
    m_pChip->SetReadFailure(0x69, 1);
    EXPECT_EQ(1125u, m_vrm.GetVoltage());

    // The trim below an "off" VID reads as 0 V, not as a wrapped-around figure.
    m_pChip->SetRegister(0x6A, 0x00);
    m_pChip->SetReadFailure(0x08, 0);
    m_pChip->SetRegister(0x40, 0x00);
    m_pChip->SetRegister(0x08, 0x70);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
}

TEST_F(CHL8266, DefaultVoltageIsTheOverrideElseTheReading)
{
    m_pChip->SetRegister(0x40, 0x52);
    EXPECT_EQ(1100u, m_vrm.GetDefaultVoltage());
    m_vrm.SetDefaultVoltageOverride(1200);
    EXPECT_EQ(1200u, m_vrm.GetDefaultVoltage());
}

// 563 / 512 = 1.0996 V rounds to 1100 mV. A value below the range and a failed read are treated
// alike: both return the earlier reading.
TEST_F(CHL8266, TelemetryKeepsTheLastGoodValue)
{
    m_pChip->SetWord(0x8B, Linear11(563));  // 1.0996 V
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0x8B, Linear11(230));
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x8B, 1);
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
}

// ---------------------------------------------------------------------------------------
// IR3567B
// ---------------------------------------------------------------------------------------

class IR3567B : public ChipTest<CHALVRMImplementationIR3567B>
{
protected:
    IR3567B()
    {
        // The two loops take their commands at neighbouring addresses, 0x42 and 0x43. Both need a
        // chip there, because WrittenBytes leaves out writes that did not succeed.
        m_gpu.AddChip(0, 0x42);
        m_gpu.AddChip(0, 0x43);
        m_vrm.SetOutput(5);  // any nonzero loop is loop 1
        Attach(0x2A, {{0x92, 0x43}});
    }
};

TEST_F(IR3567B, VoltageCommandsGoToTheLoopsPMBusAddress)
{
    EXPECT_EQ(0x42, m_vrm.GetPMBusAddr());
    m_vrm.SetVoltage(1000);
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes({"43:D2=30 9F", "43:D2=20 00"}), WrittenBytes(m_gpu, true));
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    m_vrm.SetVoltage(1200);
    EXPECT_EQ(1200u, m_vrm.GetVoltage());

    // Switching the output moves the commands to the other loop's address without a new detection.
    m_vrm.SetOutput(0);
    m_gpu.ClearLog();
    m_vrm.ResetVoltage();
    EXPECT_EQ(Writes({"42:D2=20 00"}), WrittenBytes(m_gpu, true));
}

// Offsets are signed bytes in 6.25 mV steps. -10 mV is -1.6 steps and becomes -2, written as 0xFE
// and read back as -12.5 mV, rounded to -12. 1000 mV would be 160 steps and is limited to 127
// (793.75 mV, read as 794); -1000 mV is limited to -128, exactly -800 mV.
TEST_F(IR3567B, OffsetModeUsesTheLoopsOffsetRegister)
{
    ExpectCapabilities(m_vrm, "IR3567B", 1, 1, 0, 1);
    m_vrm.SetType(VRM_LOOP_TYPE_OFFSET);
    ExpectCapabilities(m_vrm, "IR3567B", 0, 1, 1, 1);
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    ExpectOffsetCodes(m_vrm, m_gpu,
                      {
                          {-10, "8E=FE", -12}, {25, "8E=04", 25}, {1000, "8E=7F", 794}, {-1000, "8E=80", -800}, {3, "8E=00", 0},
                      });
}

TEST_F(IR3567B, DefaultOffsetComesFromTheRegisterCache)
{
    m_vrm.GetCache()[0x8E] = 0xFC;  // -4 steps on loop 1
    m_vrm.GetCache()[0x8D] = 0x02;
    // The cache already holds the offsets, but until it is marked valid the answer must be 0.
    EXPECT_EQ(0, m_vrm.GetDefaultVoltageBoost());
    m_vrm.SetCacheValid(1);
    EXPECT_EQ(-25, m_vrm.GetDefaultVoltageBoost());
    m_vrm.SetOutput(0);
    EXPECT_EQ(13, m_vrm.GetDefaultVoltageBoost());  // 12.5 mV, halves upward
}

TEST_F(IR3567B, TelemetryOfTheLoop)
{
    m_pChip->SetRegister(0x9B, 141);  // 1.1016 V
    // A different value in the neighbouring register: had it been read instead, 100 / 128 would
    // give 781 mV.
    m_pChip->SetRegister(0x9A, 100);
    EXPECT_EQ(1102u, m_vrm.GetCurrentVoltage());
    m_pChip->SetRegister(0x9B, 60);  // 0.47 V
    EXPECT_EQ(1102u, m_vrm.GetCurrentVoltage());
}

TEST(IR3567BWithoutPMBusAddress, SendsNoVoltageCommand)
{
    CFakeGpu gpu;
    gpu.AddChip(0, 0x10)->SetRegister(0x92, 0x43);
    // Chips answer at 0x00 and 0x01, so a driver that took address 0 for a real one would reach
    // something. The check is that neither a voltage nor a request of 0 causes a transfer.
    gpu.AddChip(0, 0x00);
    gpu.AddChip(0, 0x01);
    CHALVRMImplementationIR3567B vrm;
    ASSERT_EQ(1, DetectOn(vrm, gpu, "0x10"));
    EXPECT_EQ(0, vrm.GetPMBusAddr());
    gpu.ClearLog();
    vrm.SetVoltage(1000);
    vrm.SetVoltage(0);
    EXPECT_EQ(0u, gpu.GetTransferCount());
}

// ---------------------------------------------------------------------------------------
// IR3595A
// ---------------------------------------------------------------------------------------

class IR3595A : public ChipTest<CHALVRMImplementationIR3595A>
{
protected:
    IR3595A()
    {
        Attach(0x30, {{0xFC, 0x49}, {0xFD, 0x52}, {0xFB, 0x27}});
    }
};

// The register holds the code without its lowest bit, so a readback can be one step low. 1200 mV
// is code 191, stored as 191 >> 1 = 95 = 0x5F, and reads as 191 x 6.25 = 1193.75 mV. Loop 1 uses
// register 0x7C, loop 0 uses 0x7A.
TEST_F(IR3595A, ProgramsTheLoopsVIDRegister)
{
    m_vrm.SetType(VRM_LOOP_TYPE_OFFSET);  // stays in voltage mode
    ExpectCapabilities(m_vrm, "IR3595A", 1, 1, 0, 1);
    EXPECT_EQ(0x70, m_vrm.GetPMBusAddr());

    m_vrm.SetOutput(1);
    m_vrm.SetVoltage(1200);
    EXPECT_EQ(Writes({"7C=5F"}), WrittenBytes(m_gpu));
    EXPECT_EQ(1194u, m_vrm.GetVoltage());  // (2 x 95 + 1) x 6.25 mV

    m_gpu.ClearLog();
    m_vrm.SetVoltage(0);
    EXPECT_EQ(Writes({"7C=00"}), WrittenBytes(m_gpu));
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    m_vrm.SetOutput(0);
    m_vrm.SetVoltage(1000);
    m_pChip->SetReadFailure(0x7A, 1);
    EXPECT_EQ(0u, m_vrm.GetVoltage());  // the last good reading was 0 V
    m_pChip->SetReadFailure(0x7A, 0);
    EXPECT_EQ(994u, m_vrm.GetVoltage());  // code 159 >> 1 = 79: 993.75 mV

    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(20);
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// Loop 0 combines two registers, high byte in 0x9A and low byte in 0x9B, so losing one of them
// invalidates the whole reading. Loop 1 has a single byte in 1/64 V steps: 72 / 64 = 1.125 V.
TEST_F(IR3595A, TelemetryPerLoop)
{
    m_pChip->SetRegister(0x9A, 0x08);  // 0x0866 / 2048 = 1.05 V
    m_pChip->SetRegister(0x9B, 0x66);
    EXPECT_EQ(1050u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x9B, 1);
    EXPECT_EQ(1050u, m_vrm.GetCurrentVoltage());

    m_vrm.SetOutput(1);
    m_pChip->SetRegister(0x9C, 72);  // 1.125 V
    EXPECT_EQ(1125u, m_vrm.GetCurrentVoltage());
    m_pChip->SetRegister(0x9C, 30);  // 0.47 V
    EXPECT_EQ(1125u, m_vrm.GetCurrentVoltage());
}

TEST_F(IR3595A, DefaultOffsetComesFromTheRegisterCache)
{
    // Output 0 is in effect, whose offset register is 0x8D: 4 steps of 6.25 mV are 25 mV.
    m_vrm.GetCache()[0x8D] = 0x04;
    m_vrm.SetCacheValid(1);
    EXPECT_EQ(25, m_vrm.GetDefaultVoltageBoost());
}

// ---------------------------------------------------------------------------------------
// Restore defaults
// ---------------------------------------------------------------------------------------

TEST(LoopCommandRegulators, RestoreDefaultsWritesNothing)
{
    CHALVRMImplementationCHL8266 chl8266;
    CHALVRMImplementationCHL8318 chl8318;
    CHALVRMImplementationIR3567B ir3567b;
    CHALVRMImplementationIR3595A ir3595a;
    // The drivers go in without any detection; the helper attaches each to its own empty GPU and
    // detaches it before that GPU is destroyed.
    ExpectRestoreDefaultsWritesNothing({&chl8266, &chl8318, &ir3567b, &ir3595a});
}

}  // namespace
