// The uP1637 and uP6266 regulators: detection, the three VID sources of the mode
// register, the bank with its register in use, defaults and the captured script.
#include <gtest/gtest.h>

#include "HALVRMImplementationUP1637.h"
#include "HALVRMImplementationUP6266.h"
#include "vrm/VRMChipTest.h"

namespace
{

// The simulated chip sits on bus 1 at 0x47 and holds 0x1E in register 0xD0, the only
// identification value that the detection cases below accept.
class UP1637 : public OneChipTest<CHALVRMImplementationUP1637>
{
protected:
    UP1637() : OneChipTest("0x46,0x47")
    {
        m_pChip = m_gpu.AddChip(1, 0x47);
        m_pChip->SetRegister(0xD0, 0x1E);
    }
};

TEST_F(UP1637, DetectsByIdentityOnAllowedBusesAndAddresses)
{
    const struct
    {
        const char* lpFilter;
        BYTE bIdentity;
        int nResult;
    } cases[] = {
        {"0x46,0x47", 0x1E, 1},   // every bus
        {"1:0x47", 0x1E, 1},      // bus part and address part
        {"0:0x46,0x47", 0x1E, 0}, // the chip's bus is not listed
        {"0x46", 0x1E, 0},        // its address is not listed
        {"0x00-0x7F", 0x1F, 0},   // wrong identification value
        {"", 0x1E, 0},            // no filter: no probe at all
    };
    for (const auto& c : cases)
    {
        m_pChip->SetRegister(0xD0, c.bIdentity);
        // Detection results outlive the object that made them, so without this reset a case could
        // be answered from an earlier one instead of from the identification value just set.
        m_gpu.ResetI2CDeviceDetectionCache();
        m_gpu.ClearLog();
        CHALVRMImplementationUP1637 vrm;
        EXPECT_EQ(c.nResult, Detect(vrm, c.lpFilter)) << c.lpFilter;
        if (c.nResult)
        {
            EXPECT_EQ(1, vrm.GetBus());
            EXPECT_EQ(0x47, vrm.GetDev());
        }
        // A result of 0 alone would not tell a rejected chip from a bus left alone. The log was
        // cleared for this case, so the count shows that nothing was sent.
        if (!*c.lpFilter)
        {
            EXPECT_EQ(0u, m_gpu.GetTransferCount());
        }
    }
}

TEST_F(UP1637, DetectionIsCachedAndOffersTheRegisterCache)
{
    ASSERT_EQ(1, Detect(m_vrm, "0x46,0x47"));
    EXPECT_EQ(1, m_host.CountCalls("SaveVRMCache"));
    EXPECT_EQ(256u, m_host.m_calls.back().dwValue);

    // A second object with the same filter finds the chip without a transfer.
    m_gpu.ClearLog();
    CHALVRMImplementationUP1637 vrm;
    EXPECT_EQ(1, Detect(vrm, "0x46,0x47"));
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_EQ(1, vrm.GetBus());
    EXPECT_EQ(0x47, vrm.GetDev());
}

TEST_F(UP1637, ModeZeroReadsRegister8BAndProgramsNothing)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x00);
    // Codes map to 600 mV + 5 mV per step, so 80 gives 1000 mV. With bits 7-6 of 0xD3 clear, the
    // programmed and the live voltage both come from this register.
    m_pChip->SetRegister(0x8B, 80);
    EXPECT_EQ(1000u, m_vrm.GetVoltage());
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());

    m_gpu.ClearLog();
    m_vrm.SetVoltage(1200);
    EXPECT_TRUE(Writes(1, 0x47).empty());
}

TEST_F(UP1637, BankModeUsesTheScriptRegister)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x40);
    // The pair does two jobs: its register becomes the one in use and its value, 0x50 or code 80,
    // supplies the default voltage.
    SetScript(m_vrm, 0xD6, 0x50);
    EXPECT_EQ(0xD6u, m_vrm.GetPVIDRegister());
    EXPECT_EQ(1000u, m_vrm.GetDefaultVoltage());  // 600 + 5 x 80

    // 1000 mV is also the default here, yet its code is written as it is; there is no hand-back by
    // writing 0 as on the CHL8214.
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(RegisterWrites({{0xD6, 80}}), Writes(1, 0x47));

    m_pChip->SetRegister(0xD6, 100);
    EXPECT_EQ(1100u, m_vrm.GetVoltage());

    // Constant voltage: the whole bank, in order.
    ForceConstantVoltage(1);
    m_gpu.ClearLog();
    // (1005 - 600) / 5 = 81, one step off the default code. All eight registers from 0xD4 to 0xDB
    // must get it, not just the script's 0xD6.
    m_vrm.SetVoltage(1005);
    RegisterWrites bank;
    for (int r = 0xD4; r <= 0xDB; r++)
        bank.push_back(RegisterWrite(r, 81));
    EXPECT_EQ(bank, Writes(1, 0x47));
}

TEST_F(UP1637, ScriptRegistersOutsideTheBankAreIgnored)
{
    BYTE script[] = {0xD5, 0x10, 0xDC, 0x20, 0x30};  // the trailing odd byte is no pair
    m_vrm.SetRestoreDefaultsScript(script, sizeof(script));
    EXPECT_EQ(0xD5u, m_vrm.GetPVIDRegister());

    // 0xDC is one past the end of the bank. With no usable register in the script, the first bank
    // register, 0xD4, is the one in use.
    SetScript(m_vrm, 0xDC, 0x20);
    EXPECT_EQ(0xD4u, m_vrm.GetPVIDRegister());
}

TEST_F(UP1637, DirectModeWritesRegisterD2)
{
    Attach();
    // Bit 7 selects direct mode whatever bit 6 holds, so both values must behave alike.
    for (BYTE bMode : {0x80, 0xC0})
    {
        m_pChip->SetRegister(0xD3, bMode);
        m_pChip->SetRegister(0xD2, 20);
        EXPECT_EQ(700u, m_vrm.GetVoltage());
        m_gpu.ClearLog();
        m_vrm.SetVoltage(1002);  // nearest: 1000 mV, code 80
        EXPECT_EQ(RegisterWrites({{0xD2, 80}}), Writes(1, 0x47));
    }
}

TEST_F(UP1637, LiveVoltageFollowsTheBankIndex)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x40);
    // 0xF3 & 7 = 3 selects 0xD4 + 3 = 0xD7, where code 40 is 800 mV. The set upper bits show that
    // they are masked off.
    m_pChip->SetRegister(0xDD, 0xF3);  // index 3 (bits 2-0)
    m_pChip->SetRegister(0xD7, 40);
    m_pChip->SetRegister(0xD4, 10);
    EXPECT_EQ(800u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(650u, m_vrm.GetVoltage());  // the register in use, 0xD4
}

TEST_F(UP1637, FailedReadsKeepTheLastGoodValue)
{
    Attach();
    m_pChip->SetReadFailure(0xD3, 1);
    EXPECT_EQ(0u, m_vrm.GetVoltage());  // nothing good read yet
    m_vrm.SetVoltage(1000);
    EXPECT_TRUE(Writes(1, 0x47).empty());  // no mode, no write

    m_pChip->SetReadFailure(0xD3, 0);
    m_pChip->SetRegister(0xD3, 0x40);
    m_pChip->SetRegister(0xD4, 60);
    EXPECT_EQ(900u, m_vrm.GetVoltage());
    m_pChip->SetReadFailure(0xD4, 1);
    // The new code would read as 950 mV, so a result of 900 can only be the value kept from the
    // last good read.
    m_pChip->SetRegister(0xD4, 70);
    EXPECT_EQ(900u, m_vrm.GetVoltage());
}

TEST_F(UP1637, DefaultVoltageSources)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x40);
    m_pChip->SetRegister(0xD4, 30);
    // Neither cache nor script: the programmed voltage.
    EXPECT_EQ(750u, m_vrm.GetDefaultVoltage());

    // Each source stays in place while the next is added, which proves the precedence: override,
    // then cache, then script, then the programmed voltage.
    SetScript(m_vrm, 0xD4, 40);
    EXPECT_EQ(800u, m_vrm.GetDefaultVoltage());
    SetCache(m_vrm, 0xD4, 50);  // a valid cache comes before the script
    EXPECT_EQ(850u, m_vrm.GetDefaultVoltage());
    m_vrm.SetDefaultVoltageOverride(1234);
    EXPECT_EQ(1234u, m_vrm.GetDefaultVoltage());
}

TEST_F(UP1637, CapturesTheBankRegisterTheChipIsOn)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x40);
    // Index 2 selects 0xD4 + 2 = 0xD6, so the capture stores that register with its raw value. The
    // captured script then also moves the register in use from 0xD4 to 0xD6.
    m_pChip->SetRegister(0xDD, 0x02);
    m_pChip->SetRegister(0xD6, 0x50);
    m_vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(RegisterWrites({{0xD6, 0x50}}), Script(m_vrm));
    EXPECT_EQ(1, m_vrm.IsRestoreDefaultsSupported());
    EXPECT_EQ(0xD6u, m_vrm.GetPVIDRegister());

    // Outside bank mode or with a failed read the script stays as it is.
    m_pChip->SetRegister(0xD3, 0x80);
    m_vrm.CaptureRestoreDefaultsScript();
    // Bank mode is back, so only the failed read of 0xD6 can stop this capture.
    m_pChip->SetRegister(0xD3, 0x40);
    m_pChip->SetReadFailure(0xD6, 1);
    m_vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(RegisterWrites({{0xD6, 0x50}}), Script(m_vrm));

    m_gpu.ClearLog();
    // Even with a script held, this call causes no bus traffic.
    m_vrm.RestoreDefaults();
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// No fixture and no detection: the object has no chip to talk to, so the getters must answer 0 and
// the other calls must simply return.
TEST(UP1637WithoutOwner, AnswersZeroAndWritesNothing)
{
    CHALVRMImplementationUP1637 vrm;
    EXPECT_EQ(0u, vrm.GetVoltage());
    EXPECT_EQ(0u, vrm.GetCurrentVoltage());
    vrm.SetVoltage(1000);
    vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(0, vrm.IsRestoreDefaultsSupported());
    EXPECT_STREQ("uP1637", vrm.GetName());
}

// Unlike the fixture above, this one takes no filter, so each test runs Detect itself before it
// uses the regulator.
class UP6266 : public VRMChipTest
{
protected:
    UP6266()
    {
        m_pChip = m_gpu.AddChip(0, 0x53);
        m_pChip->SetRegister(0xD0, 0x12);
    }

    CFakeI2CChip* m_pChip;
    CHALVRMImplementationUP6266 m_vrm;
};

TEST_F(UP6266, DetectsAtItsOwnAddresses)
{
    EXPECT_EQ(0, Detect(m_vrm, "1:0x51-0x53"));
    EXPECT_EQ(1, Detect(m_vrm, "0:0x51-0x53"));
    EXPECT_EQ(0x53, m_vrm.GetDev());
    EXPECT_STREQ("uP6266", m_vrm.GetName());

    // The uP1637's identification does not pass for it.
    m_pChip->SetRegister(0xD0, 0x1E);
    m_gpu.ResetI2CDeviceDetectionCache();
    // A fresh object with the widest filter leaves the identification value as the only reason to
    // refuse.
    CHALVRMImplementationUP6266 other;
    EXPECT_EQ(0, Detect(other, "0x00-0x7F"));
}

TEST_F(UP6266, BankIndexComesFromTheModeRegister)
{
    ASSERT_EQ(1, Detect(m_vrm, "0x53"));
    m_pChip->SetRegister(0xD3, 0x42);  // bank mode, index 2
    // Index 0 here would lead to 0xD4. The expected reads, 0xD3 then 0xD6, show that this chip
    // takes the index from the low bits of the mode register and leaves 0xDD unread.
    m_pChip->SetRegister(0xDD, 0x00);
    m_pChip->SetRegister(0xD6, 0x50);
    m_gpu.ClearLog();
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(std::vector<int>({0xD3, 0xD6}), Reads(0, 0x53));

    m_vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(RegisterWrites({{0xD6, 0x50}}), Script(m_vrm));
}

TEST_F(UP6266, BankIsFourRegisters)
{
    ASSERT_EQ(1, Detect(m_vrm, "0x53"));
    // 0xD8 lies inside the uP1637's bank but one past the end of this one, which stops at 0xD7, so
    // the choice falls back to 0xD4.
    SetScript(m_vrm, 0xD8, 0x20);
    EXPECT_EQ(0xD4u, m_vrm.GetPVIDRegister());

    m_pChip->SetRegister(0xD3, 0x40);
    ForceConstantVoltage(1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(RegisterWrites({{0xD4, 80}, {0xD5, 80}, {0xD6, 80}, {0xD7, 80}}), Writes(0, 0x53));
}

}  // namespace
