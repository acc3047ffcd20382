// The offset regulator family: NCP81022, UP9512, UP1816, UP6262, UP6208 and UP6218 -
// detection, the offset codes of each chip, current injection with its range change,
// the VID offset table and the VID modes, absolute voltages through the override, the
// readings and the restore defaults.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALVRMImplementationNCP81022.h"
#include "HALVRMImplementationUP1816.h"
#include "HALVRMImplementationUP6208.h"
#include "HALVRMImplementationUP6218.h"
#include "HALVRMImplementationUP6262.h"
#include "HALVRMImplementationUP9512.h"
#include "vrm/VRMTestSupport.h"

namespace
{

// Runs six voltage regulator drivers against a simulated GPU and checks both the bytes they write
// and the values they read back. A test fills a fake chip's registers, detects a driver on it,
// clears the transfer log, calls the driver and compares the log, where "04=84" means value 0x84
// written to register 0x04. The log keeps growing until ClearLog, so it has to be cleared before a
// call whose writes are compared. A read failure set with 1 stays in force over later calls.
typedef std::vector<std::string> Writes;

// ---------------------------------------------------------------------------------------
// Detection
// ---------------------------------------------------------------------------------------

class OffsetDetection : public ::testing::Test
{
protected:
    OffsetDetection() { m_gpu.SetHAL(&m_host); }

    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
};

// Six chips share bus 0 while the drivers scan the whole address range, so a driver that accepted
// a neighbour's registers would report the wrong address.
TEST_F(OffsetDetection, IdentifiesEachChipAtItsAddresses)
{
    CFakeI2CChip* pNCP = m_gpu.AddChip(0, 0x27);
    pNCP->SetWord(0x99, 0x001A);
    pNCP->SetWord(0x9A, 0x1022);
    CFakeI2CChip* pUP9512 = m_gpu.AddChip(0, 0x22);
    pUP9512->SetRegister(0x28, 0x2B);
    CFakeI2CChip* pUP1816 = m_gpu.AddChip(0, 0x15);
    pUP1816->SetRegister(0x5D, 0x18);
    pUP1816->SetRegister(0x5E, 0x16);
    m_gpu.AddChip(0, 0x33);  // uP6262: any chip that answers
    CFakeI2CChip* pUP6208 = m_gpu.AddChip(0, 0x46);
    pUP6208->SetRegister(0xB2, 0x01);
    pUP6208->SetRegister(0x0F, 0x11);
    CFakeI2CChip* pUP6218 = m_gpu.AddChip(0, 0x47);
    pUP6218->SetRegister(0xB2, 0x0E);
    // The low bits hold the VID type: 3 in 0xC3 is accepted, 1 in 0xC1 further down is not.
    pUP6218->SetRegister(0x1D, 0xC3);

    const char* lpAll = "0x00-0x7F";
    CHALVRMImplementationNCP81022 ncp;
    ncp.SetDefaultVoltageOverride(1000);
    ASSERT_EQ(1, DetectOn(ncp, m_gpu, lpAll));
    EXPECT_EQ(0x27, ncp.GetDev());
    // A fresh detection drops the override set above, whereas uP1816 below keeps its 1000.
    EXPECT_EQ(0u, ncp.GetDefaultVoltageOverride());
    EXPECT_EQ(2u, m_host.m_calls.back().dwValue);  // SaveVRMCache (this, 2)

    CHALVRMImplementationUP9512 up9512;
    ASSERT_EQ(1, DetectOn(up9512, m_gpu, lpAll));
    EXPECT_EQ(0x22, up9512.GetDev());
    EXPECT_EQ(256u, m_host.m_calls.back().dwValue);

    CHALVRMImplementationUP1816 up1816;
    up1816.SetDefaultVoltageOverride(1000);
    ASSERT_EQ(1, DetectOn(up1816, m_gpu, lpAll));
    EXPECT_EQ(0x15, up1816.GetDev());
    EXPECT_EQ(1000u, up1816.GetDefaultVoltageOverride());

    CHALVRMImplementationUP6262 up6262;
    ASSERT_EQ(1, DetectOn(up6262, m_gpu, lpAll));
    // Chips at 0x15, 0x22 and 0x27 answer too, so finding 0x33 shows that the driver does not
    // probe the full filter range.
    EXPECT_EQ(0x33, up6262.GetDev());

    CHALVRMImplementationUP6208 up6208;
    ASSERT_EQ(1, DetectOn(up6208, m_gpu, lpAll));
    EXPECT_EQ(0x46, up6208.GetDev());

    CHALVRMImplementationUP6218 up6218;
    ASSERT_EQ(1, DetectOn(up6218, m_gpu, lpAll));
    EXPECT_EQ(0x47, up6218.GetDev());

    // The uP6218 VID type must be 2 or 3; a wrong MFR_MODEL word fails NCP81022.
    pUP6218->SetRegister(0x1D, 0xC1);
    pNCP->SetWord(0x9A, 0x1023);
    CHALVRMImplementationUP6218 none;
    EXPECT_EQ(0, DetectOn(none, m_gpu, "0x47"));
    CHALVRMImplementationNCP81022 none2;
    EXPECT_EQ(0, DetectOn(none2, m_gpu, "0x27"));
}

TEST_F(OffsetDetection, ChildDetectionTakesUP6218WhereUP6208Fails)
{
    CFakeI2CChip* pChip = m_gpu.AddChip(0, 0x45);
    pChip->SetRegister(0xB2, 0x0E);
    pChip->SetRegister(0x1D, 0x02);
    // This is the value uP6208 looks for, so it is 0xB2, holding 0x0E instead of 0x01, that must
    // turn that driver away.
    pChip->SetRegister(0x0F, 0x11);
    EXPECT_EQ("uP6218", ChildDetectionWinner(m_gpu, m_host, {"uP6208", "uP6218"}, "0x45"));
    EXPECT_EQ(2u, m_gpu.Buses().CountTransfers(0, 0x45, 0xB2, FAKE_I2C_READ));  // both probed
}

// ---------------------------------------------------------------------------------------
// UP1816 (current injection)
// ---------------------------------------------------------------------------------------

class UP1816 : public ChipTest<CHALVRMImplementationUP1816>
{
protected:
    UP1816()
    {
        Attach(0x10, {{0x5D, 0x18}, {0x5E, 0x16}});
        // With R1 at 1000, 1 mV of offset equals 1 uA of injected current, so offsets below can be
        // read as currents. Raising the voltage takes a negative current.
        m_vrm.SetR1(1000.0f);
    }
};

// Bit 7 of a code is the range, bit 6 the downward direction, and the low six bits count steps.
// Steps are 10 uA upward and 50 uA downward in the low range, 200 and 400 uA in the high one. So
// 1000 mV is 128 + 5 = 133 (5 x 200), and -400 mV is 64 + 8 = 72 (8 x 50). Output 2 stays in the
// low range, where 63 steps give 630.
TEST_F(UP1816, PicksTheNearestCurrent)
{
    ExpectCapabilities(m_vrm, "uP1816", 0, 0, 1, 0);
    const struct
    {
        DWORD dwOutput;
        LONG nOffset;
        BYTE bCode;
        LONG nReadBack;
    } cases[] = {
        {0, 50, 5, 50},      {0, 200, 20, 200},   {0, 1000, 133, 1000}, {1, 1000, 133, 1000},
        {2, 1000, 63, 630},  {0, -400, 72, -400}, {0, -6000, 207, -6000}, {0, 0, 0, 0},
        {0, 3, 0, 0},        {0, 6, 1, 10},
    };
    for (const auto& c : cases)
    {
        m_vrm.SetOutput(c.dwOutput);
        m_pChip->SetRegister((BYTE)(c.dwOutput + 1), c.bCode & 0x80);  // same range: no zero write
        m_gpu.ClearLog();
        m_vrm.SetVoltageBoost(c.nOffset);
        char expected[8];
        snprintf(expected, sizeof(expected), "%02X=%02X", (unsigned)(c.dwOutput + 1), (unsigned)c.bCode);
        EXPECT_EQ(Writes({expected}), WrittenBytes(m_gpu)) << c.nOffset << " on " << c.dwOutput;
        EXPECT_EQ(c.nReadBack, m_vrm.GetVoltageBoost()) << c.nOffset << " on " << c.dwOutput;
    }
}

// The driver reads the present code and writes 0 first when bit 7 is about to change, so old and
// new steps never mix with the wrong scale. 0x05 to 0x85 crosses the ranges; 0x14 to 0x05 does not
// and takes one write.
TEST_F(UP1816, ARangeChangePassesThroughZero)
{
    m_vrm.SetVoltageBoost(50);
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(1000);
    EXPECT_EQ(Writes({"01=00", "01=85"}), WrittenBytes(m_gpu));
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(200);
    EXPECT_EQ(Writes({"01=00", "01=14"}), WrittenBytes(m_gpu));
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(50);
    EXPECT_EQ(Writes({"01=05"}), WrittenBytes(m_gpu));
    EXPECT_EQ(50, m_vrm.GetVoltageBoost());

    // The present code cannot be read: no zero write.
    m_pChip->SetReadFailure(0x01, 1);
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(1000);
    EXPECT_EQ(Writes({"01=85"}), WrittenBytes(m_gpu));
    EXPECT_EQ(50, m_vrm.GetVoltageBoost());  // the last good reading
}

TEST_F(UP1816, OffsetsNeedR1AndOutputsStayInRange)
{
    // This second driver has no R1, without which millivolts cannot be turned into a current, so
    // it makes no transfer.
    CHALVRMImplementationUP1816 vrm;
    ASSERT_EQ(1, DetectOn(vrm, m_gpu, "0x10"));
    m_gpu.ClearLog();
    EXPECT_EQ(0, vrm.IsVoltageBoostControlSupported());
    EXPECT_EQ(0, vrm.GetVoltageBoost());
    vrm.SetVoltageBoost(50);
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    m_vrm.SetOutput(1);
    // Output 3 is out of range and ignored: output 1 stays selected, and its register is 0x02.
    m_vrm.SetOutput(3);
    m_vrm.SetVoltageBoost(50);
    EXPECT_EQ(Writes({"02=05"}), WrittenBytes(m_gpu));

    // An R1 that is not a number writes "no current" rather than an undefined code.
    m_vrm.SetR1(NAN);
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(50);
    EXPECT_EQ(Writes({"02=00"}), WrittenBytes(m_gpu));
}

// The override is the base for absolute voltages: the driver programs the request minus the base
// and reports the base plus the offset. With base 1000, a request of 1100 is +100 mV, 10 steps of
// 10 uA, code 0x0A. Without a base, nothing is sent.
TEST_F(UP1816, AbsoluteVoltageThroughTheOverride)
{
    EXPECT_EQ(0, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(0, m_vrm.IsVoltageReportingSupported());
    m_vrm.SetVoltage(1100);
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    m_vrm.SetDefaultVoltageOverride(1000);
    EXPECT_EQ(1, m_vrm.IsVoltageControlSupported());
    EXPECT_EQ(1, m_vrm.IsVoltageReportingSupported());
    EXPECT_EQ(1000u, m_vrm.GetDefaultVoltage());
    m_vrm.SetVoltage(1100);
    EXPECT_EQ(Writes({"01=0A"}), WrittenBytes(m_gpu));
    EXPECT_EQ(1100u, m_vrm.GetVoltage());
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_vrm.SetVoltage(900);
    EXPECT_EQ(900u, m_vrm.GetVoltage());  // code 66: +100 uA, -100 mV

    // An offset deeper than the override reads as 0 V, not as a wrapped-around figure.
    m_vrm.SetDefaultVoltageOverride(500);
    m_pChip->SetRegister(0x01, 80);  // +800 uA: -800 mV
    EXPECT_EQ(0u, m_vrm.GetVoltage());

    // A request beyond the LONG range is the largest positive offset, not a negative one.
    m_vrm.SetDefaultVoltageOverride(1000);
    // The high range is already selected, so no zero write precedes the final code, 63 steps in
    // that range.
    m_pChip->SetRegister(0x01, 0x80);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(0xFFFFFFFF);
    EXPECT_EQ(Writes({"01=BF"}), WrittenBytes(m_gpu));
}

TEST(UP6262, SameAsUP1816ButForDetection)
{
    CFakeGpu gpu;
    CFakeI2CChip* pChip = gpu.AddChip(0, 0x35);
    CHALVRMImplementationUP6262 vrm;
    ASSERT_EQ(1, DetectOn(vrm, gpu, "0x30-0x35"));
    EXPECT_STREQ("uP6262", vrm.GetName());
    // Twice the resistance needs half the current: 100 mV / 2000 is 50 uA, or 5 steps of 10 uA.
    vrm.SetR1(2000.0f);
    vrm.SetOutput(2);
    gpu.ClearLog();
    vrm.SetVoltageBoost(100);  // -50 uA
    EXPECT_EQ(Writes({"03=05"}), WrittenBytes(gpu));
    pChip->SetRegister(0x03, 0x40);  // +0 uA
    EXPECT_EQ(0, vrm.GetVoltageBoost());
}

// ---------------------------------------------------------------------------------------
// UP6208 and UP6218 (VID offset table)
// ---------------------------------------------------------------------------------------

class VIDOffsetChips : public ::testing::Test
{
protected:
    VIDOffsetChips()
    {
        m_p6208 = m_gpu.AddChip(0, 0x45);
        m_p6208->SetRegister(0xB2, 0x01);
        m_p6208->SetRegister(0x0F, 0x11);
        m_p6218 = m_gpu.AddChip(0, 0x46);
        m_p6218->SetRegister(0xB2, 0x0E);
        m_p6218->SetRegister(0x1D, 0xC2);
        // Fatal ASSERT checks cannot be used in a constructor, hence EXPECT.
        EXPECT_EQ(1, DetectOn(m_up6208, m_gpu, "0x45"));
        EXPECT_EQ(1, DetectOn(m_up6218, m_gpu, "0x46"));
        m_gpu.ClearLog();
    }

    CFakeGpu m_gpu;
    CFakeI2CChip* m_p6208;
    CFakeI2CChip* m_p6218;
    CHALVRMImplementationUP6208 m_up6208;
    CHALVRMImplementationUP6218 m_up6218;
};

// Offsets count 6.25 mV steps, with bit 7 set for positive ones: 25 / 6.25 = 4 gives 0x84, and -25
// gives 0x04. uP6208 stores the code in four registers, uP6218 in one. The write to 0x0D or 0x17
// applies it, so it has to come last.
TEST_F(VIDOffsetChips, SetVoltageBoostWritesTheNearestCodeThenApplies)
{
    m_up6208.SetVoltageBoost(25);
    EXPECT_EQ(Writes({"04=84", "05=84", "06=84", "07=84", "0D=80"}), WrittenBytes(m_gpu));
    m_gpu.ClearLog();
    m_up6208.SetVoltageBoost(-25);
    m_up6208.SetVoltageBoost(0);
    m_up6208.SetVoltageBoost(3);  // halfway between 0 and 6.25 mV rounds to 0
    EXPECT_EQ(Writes({"04=04", "05=04", "06=04", "07=04", "0D=80", "04=00", "05=00", "06=00", "07=00", "0D=80",
                      "04=00", "05=00", "06=00", "07=00", "0D=80"}),
              WrittenBytes(m_gpu));

    m_gpu.ClearLog();
    m_up6218.SetVoltageBoost(25);
    m_up6218.SetVoltageBoost(-2000);  // limited to the table: -793.75 mV
    EXPECT_EQ(Writes({"09=84", "17=88", "09=7F", "17=88"}), WrittenBytes(m_gpu));
    EXPECT_EQ(-794, m_up6218.GetVoltageBoost());
    m_p6218->SetReadFailure(0x09, 1);
    EXPECT_EQ(-794, m_up6218.GetVoltageBoost());
}

// VID 0x52 is 1100 mV in mode 3. uP6208 adds a fixed 12.5 mV and rounds 1112.5 up to 1113; uP6218
// reports the plain sum.
TEST_F(VIDOffsetChips, OutputIsVIDPlusOffset)
{
    m_p6208->SetRegister(0x0C, 0xC0);
    m_p6208->SetRegister(0x0B, 0x52);
    m_p6208->SetRegister(0x04, 0x00);
    m_p6218->SetRegister(0x1D, 0xC2);
    m_p6218->SetRegister(0x1A, 0x52);
    m_p6218->SetRegister(0x09, 0x00);
    EXPECT_EQ(1113u, m_up6208.GetCurrentVoltage());  // 1100 + 0 + 12.5 mV
    EXPECT_EQ(1100u, m_up6218.GetCurrentVoltage());

    m_p6218->SetRegister(0x09, 0x84);
    EXPECT_EQ(1125u, m_up6218.GetCurrentVoltage());
    m_p6218->SetReadFailure(0x09, 1);  // the offset is left out
    EXPECT_EQ(1100u, m_up6218.GetCurrentVoltage());
    m_p6218->SetReadFailure(0x1A, 1);  // the VID read fails: the stored value
    EXPECT_EQ(1100u, m_up6218.GetCurrentVoltage());
}

// The mode is the top two bits of its register: 0x40 is mode 1, and 0xBF is still mode 2 because
// the low six bits do not count. If the read fails the mode is unknown, MapVID returns FLT_MAX and
// the output is reported as 0.
TEST_F(VIDOffsetChips, VIDModeIsReadOnceAndSelectsTheTable)
{
    // The mode register cannot be read: no output is reported.
    m_p6208->SetReadFailure(0x0C, 1);
    m_p6208->SetRegister(0x0B, 0x00);
    EXPECT_EQ(VRM_VID_MODE_UNKNOWN, m_up6208.GetVIDMode());
    EXPECT_EQ(FLT_MAX, m_up6208.MapVID(0x00));
    m_gpu.ClearLog();
    EXPECT_EQ(0u, m_up6208.GetCurrentVoltage());
    // The offset register is still read after the VID, as with a known mode.
    EXPECT_EQ(1u, m_gpu.Buses().CountTransfers(0, 0x45, 0x04, FAKE_I2C_READ));

    const struct
    {
        BYTE bModeRegister;
        BYTE bVID;
        float fVolts;
    } cases[] = {
        {0x00, 0x00, 1.55f}, {0x00, 0x7F, 0.375f}, {0x40, 0x1E, 0.8f}, {0x40, 0x3F, 0.0f},
        {0x80, 42, 1.6f},    {0xBF, 10, 0.8375f},  {0xC0, 0xB2, 0.5f},
    };
    for (const auto& c : cases)
    {
        // The mode is kept per object, so each case needs a new driver, and the read failure from
        // above must be lifted before it is used.
        CHALVRMImplementationUP6208 vrm;
        m_p6208->SetReadFailure(0x0C, 0);
        m_p6208->SetRegister(0x0C, c.bModeRegister);
        ASSERT_EQ(1, DetectOn(vrm, m_gpu, "0x45"));
        EXPECT_EQ(c.bModeRegister >> 6, vrm.GetVIDMode());
        EXPECT_FLOAT_EQ(c.fVolts, vrm.MapVID(c.bVID)) << (int)c.bModeRegister << " " << (int)c.bVID;
        // Kept for the object's life.
        m_p6208->SetRegister(0x0C, (BYTE)(c.bModeRegister ^ 0xC0));
        m_gpu.ClearLog();
        EXPECT_EQ(c.bModeRegister >> 6, vrm.GetVIDMode());
        EXPECT_EQ(0u, m_gpu.GetTransferCount());
    }
}

TEST_F(VIDOffsetChips, NegativeOffsetBelowAnOffVIDReadsZero)
{
    // The change takes effect after the fixture's detection because the mode is read on first use.
    // 0 V less 25 mV must come out as 0, not as a wrapped unsigned number.
    m_p6218->SetRegister(0x1D, 0x42);  // mode 1: 5-bit table, code 31 is 0 V
    m_p6218->SetRegister(0x1A, 0x1F);
    m_p6218->SetRegister(0x09, 0x04);  // -25 mV
    EXPECT_EQ(0u, m_up6218.GetCurrentVoltage());
}

TEST_F(VIDOffsetChips, AbsoluteVoltageThroughTheOverride)
{
    ExpectCapabilities(m_up6208, "uP6208", 0, 0, 1, 1);
    ExpectCapabilities(m_up6218, "uP6218", 0, 0, 1, 1);
    m_up6208.SetVoltage(1100);
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    m_up6208.SetDefaultVoltageOverride(1000);
    EXPECT_EQ(1, m_up6208.IsVoltageControlSupported());
    // 50 mV above the base is 8 steps of 6.25 mV, hence 0x88.
    m_up6208.SetVoltage(1050);
    EXPECT_EQ(Writes({"04=88", "05=88", "06=88", "07=88", "0D=80"}), WrittenBytes(m_gpu));
    EXPECT_EQ(1050u, m_up6208.GetVoltage());
}

// ---------------------------------------------------------------------------------------
// NCP81022
// ---------------------------------------------------------------------------------------

class NCP81022 : public ChipTest<CHALVRMImplementationNCP81022>
{
protected:
    NCP81022()
    {
        m_pChip = m_gpu.AddChip(0, 0x20);
        m_pChip->SetWord(0x99, 0x001A);
        m_pChip->SetWord(0x9A, 0x1022);
        EXPECT_EQ(1, DetectOn(m_vrm, m_gpu, "0x20"));
        m_gpu.ClearLog();
    }
};

// The register is a signed byte of 5 mV steps, rounded to the nearest: -12 mV is -2.4 steps, so
// -2, written as 0xFE and read back as -10. Larger requests stop at 127 and -128 steps, 635 and
// -640 mV.
TEST_F(NCP81022, OffsetRegisterInFiveMillivoltSteps)
{
    ExpectCapabilities(m_vrm, "NCP81022", 0, 0, 1, 1);
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());

    ExpectOffsetCodes(m_vrm, m_gpu,
                      {
                          {-12, "E6=FE", -10}, {12, "E6=02", 10}, {13, "E6=03", 15}, {700, "E6=7F", 635}, {-700, "E6=80", -640},
                      });
    m_pChip->SetReadFailure(0xE6, 1);
    EXPECT_EQ(-640, m_vrm.GetVoltageBoost());
    EXPECT_FLOAT_EQ(1.55f, m_vrm.MapVID(0));
}

// The word is in the PMBus linear format, a signed five-bit exponent above an eleven-bit mantissa.
// 0xB800 is exponent -9, so 563 / 512 = 1.0996 V; 0xC000 is -8, so 600 / 256 = 2.34 V. Readings
// outside the window leave the last accepted value.
TEST_F(NCP81022, TelemetryWithin0_5To2V)
{
    m_pChip->SetWord(0xD4, 0xB800 | 563);  // 1.0996 V
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0xD4, 0xB800 | 200);  // 0.39 V
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_pChip->SetWord(0xD4, 0xC000 | 600);  // 2.34 V
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
}

// ---------------------------------------------------------------------------------------
// UP9512
// ---------------------------------------------------------------------------------------

class UP9512 : public ChipTest<CHALVRMImplementationUP9512>
{
protected:
    UP9512()
    {
        Attach(0x21, {{0x27, 0x00}, {0x28, 0x2B}, {0x2A, 0x05}});
    }
};

// Steps are 10 mV, rounded down and limited to 0 to 15: 37 gives 3, -20 gives 0, 400 gives 15. The
// code fills both halves of 0x0A and 0x0B but just the low half of 0x0C. The writes to 0x39 and
// 0x2A come before the codes.
TEST_F(UP9512, OffsetSequence)
{
    const struct
    {
        LONG nOffset;
        Writes writes;
    } cases[] = {
        {37, {"39=94", "2A=45", "0A=33", "0B=33", "0C=03"}},
        {-20, {"39=94", "2A=45", "0A=00", "0B=00", "0C=00"}},
        {400, {"39=94", "2A=45", "0A=FF", "0B=FF", "0C=0F"}},
    };
    for (const auto& c : cases)
    {
        // The previous case left 0x45 here; starting again from 0x05 shows that 0x40 is added to
        // what the chip holds.
        m_pChip->SetRegister(0x2A, 0x05);
        m_gpu.ClearLog();
        m_vrm.SetVoltageBoost(c.nOffset);
        EXPECT_EQ(c.writes, WrittenBytes(m_gpu)) << c.nOffset;
    }

    // The bits to keep in 0x2A are unknown when its read fails, so that write is left out and the
    // rest still goes out.
    m_pChip->SetReadFailure(0x2A, 1);
    m_gpu.ClearLog();
    m_vrm.SetVoltageBoost(10);
    EXPECT_EQ(Writes({"39=94", "0A=11", "0B=11", "0C=01"}), WrittenBytes(m_gpu));
}

// Both readings are in units of 10 mV: code 3 is 30 mV and 110 is 1100 mV. After a failed read the
// offset falls back to 0, the output voltage to its last good value.
TEST_F(UP9512, Readings)
{
    m_pChip->SetRegister(0x0A, 0x33);
    EXPECT_EQ(30, m_vrm.GetVoltageBoost());
    m_pChip->SetReadFailure(0x0A, 1);
    EXPECT_EQ(0, m_vrm.GetVoltageBoost());  // no last good value for the offset

    EXPECT_EQ(0u, m_vrm.GetCurrentVoltage());
    m_pChip->SetRegister(0x2D, 110);
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x2D, 1);
    EXPECT_EQ(1100u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    ExpectCapabilities(m_vrm, "uP9512", 0, 0, 1, 1);
}

// ---------------------------------------------------------------------------------------
// Restore defaults
// ---------------------------------------------------------------------------------------

TEST(OffsetRegulators, RestoreDefaultsWritesNothing)
{
    CHALVRMImplementationNCP81022 ncp81022;
    CHALVRMImplementationUP9512 up9512;
    CHALVRMImplementationUP1816 up1816;
    CHALVRMImplementationUP6262 up6262;
    CHALVRMImplementationUP6208 up6208;
    CHALVRMImplementationUP6218 up6218;
    ExpectRestoreDefaultsWritesNothing({&ncp81022, &up9512, &up1816, &up6262, &up6208, &up6218});
}

}  // namespace
