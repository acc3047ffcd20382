// The CHL8214 and CHL8228 regulators: detection anywhere on the bus, the DVID register
// in use and its loop, override and readout registers, VID readback and LINEAR11 live
// voltages with their plausible range, and the default DVID value.
#include <gtest/gtest.h>

#include "HALVRMImplementationCHL8214.h"
#include "HALVRMImplementationCHL8228.h"
#include "vrm/VRMChipTest.h"

namespace
{

class CHL8214 : public OneChipTest<CHALVRMImplementationCHL8214>
{
protected:
    CHL8214() : OneChipTest("0x00-0x7F")
    {
        m_pChip = m_gpu.AddChip(1, 0x0A);
        m_pChip->SetRegister(0x92, 0x43);
        m_pChip->SetRegister(0x8C, 0x16);
    }
};

TEST_F(CHL8214, DetectsWithBothIdentificationRegisters)
{
    EXPECT_EQ(1, Detect(m_vrm, "0x00-0x7F"));
    EXPECT_EQ(1, m_vrm.GetBus());
    EXPECT_EQ(0x0A, m_vrm.GetDev());
    EXPECT_STREQ("CHL8214", m_vrm.GetName());

    m_gpu.ResetI2CDeviceDetectionCache();
    m_pChip->SetRegister(0x8C, 0x03);  // a CHL8228's second value
    CHALVRMImplementationCHL8214 other;
    EXPECT_EQ(0, Detect(other, "0x00-0x7F"));
}

TEST_F(CHL8214, ScriptRegisterSelectsTheLoop)
{
    Attach();
    SetScript(m_vrm, 0x4C, 0x60);
    EXPECT_EQ(0x4Cu, m_vrm.GetDVIDRegister());

    m_pChip->SetRegister(0x64, 0x00);
    m_pChip->SetRegister(0x4C, 0x60);  // code 96: 312.5 + 95 x 6.25 = 906.25 mV
    m_pChip->SetRegister(0x8E, 0x90);
    EXPECT_EQ(906u, m_vrm.GetVoltage());
    EXPECT_EQ(1125u, m_vrm.GetCurrentVoltage());  // 0x90 / 128 V
    EXPECT_EQ(std::vector<int>({0x64, 0x4C, 0x64, 0x8E}), Reads(1, 0x0A));

    m_pChip->SetRegister(0x64, 0x51);  // override in force: code 81 = 812.5 mV
    EXPECT_EQ(813u, m_vrm.GetVoltage());
    EXPECT_EQ(813u, m_vrm.GetCurrentVoltage());
}

TEST_F(CHL8214, SetVoltageHandsTheDefaultBackToTheDVIDRegister)
{
    Attach();
    m_pChip->SetRegister(0x46, 0x61);  // default code 97: 912.5 mV
    m_vrm.SetVoltage(1000);            // code 111
    m_vrm.SetVoltage(912);             // the default code
    EXPECT_EQ(RegisterWrites({{0x62, 111}, {0x62, 0}}), Writes(1, 0x0A));

    ForceConstantVoltage(1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(912);
    EXPECT_EQ(RegisterWrites({{0x62, 0x61}}), Writes(1, 0x0A));
}

TEST_F(CHL8214, FailedDVIDReadKeepsTheLastGoodVoltage)
{
    Attach();
    m_pChip->SetRegister(0x62, 0x00);
    m_pChip->SetRegister(0x46, 0x61);
    EXPECT_EQ(913u, m_vrm.GetVoltage());

    // The loop follows its DVID register but that read fails: no reading, not 0 V.
    m_pChip->SetReadFailure(0x46, 1);
    EXPECT_EQ(913u, m_vrm.GetVoltage());
    m_pChip->SetReadFailure(0x62, 1);
    EXPECT_EQ(913u, m_vrm.GetVoltage());
    EXPECT_EQ(0u, m_vrm.GetCurrentVoltage());  // nothing good read yet
}

TEST_F(CHL8214, DefaultDVIDValue)
{
    Attach();
    m_pChip->SetRegister(0x46, 0x41);  // the chip's register: code 65 = 712.5 mV
    DWORD dwValue = 0;
    EXPECT_EQ(1, m_vrm.GetDefaultDVIDRegister(dwValue));
    EXPECT_EQ(0x41u, dwValue);
    EXPECT_EQ(712u, m_vrm.GetDefaultVoltage());

    SetScript(m_vrm, 0x46, 0x00);  // a zero script value falls through to the chip
    EXPECT_EQ(712u, m_vrm.GetDefaultVoltage());
    SetScript(m_vrm, 0x46, 0x51);
    EXPECT_EQ(812u, m_vrm.GetDefaultVoltage());
    SetCache(m_vrm, 0x46, 0x01);
    EXPECT_EQ(312u, m_vrm.GetDefaultVoltage());
    SetCache(m_vrm, 0x46, 0x00);  // a default code of 0: no default voltage
    EXPECT_EQ(0u, m_vrm.GetDefaultVoltage());
    m_vrm.SetDefaultVoltageOverride(1100);
    EXPECT_EQ(1100u, m_vrm.GetDefaultVoltage());

    CHALVRMImplementationCHL8214 orphan;
    EXPECT_EQ(0, orphan.GetDefaultDVIDRegister(dwValue));
    EXPECT_EQ(0u, orphan.GetDefaultVoltage());
}

class CHL8228 : public OneChipTest<CHALVRMImplementationCHL8228>
{
protected:
    CHL8228() : OneChipTest("0x00-0x7F")
    {
        m_pChip = m_gpu.AddChip(0, 0x30);
        m_pChip->SetRegister(0x8C, 0x04);
    }
};

TEST_F(CHL8228, IdentificationValues)
{
    const struct
    {
        BYTE bValue;
        int nResult;
    } cases[] = {{0x03, 1}, {0x04, 1}, {0x0E, 1}, {0x05, 0}, {0x16, 0}};
    for (const auto& c : cases)
    {
        m_gpu.ResetI2CDeviceDetectionCache();
        m_pChip->SetRegister(0x8C, c.bValue);
        CHALVRMImplementationCHL8228 vrm;
        EXPECT_EQ(c.nResult, Detect(vrm, "0x30")) << (int)c.bValue;
    }
}

TEST_F(CHL8228, VIDReadback)
{
    Attach();
    m_vrm.SetVIDReadback(1);
    const struct
    {
        BYTE b75;
        BYTE b76;
        DWORD dwResult;
    } cases[] = {
        {0x02, 0x0F, 1700},  // code 271
        {0x00, 0x4F, 500},   // code 79: the lower bound is inclusive
        {0x01, 0x0F, 500},   // bit 0 is loop 2's: code 15 = 100 mV is dropped
    };
    for (const auto& c : cases)
    {
        m_pChip->SetRegister(0x75, c.b75);
        m_pChip->SetRegister(0x76, c.b76);
        EXPECT_EQ(c.dwResult, m_vrm.GetCurrentVoltage()) << (int)c.b76;
    }
    m_pChip->SetRegister(0x75, 0x02);
    m_pChip->SetRegister(0x76, 0x3F);  // code 319: 2000 mV, the upper bound
    EXPECT_EQ(2000u, m_vrm.GetCurrentVoltage());
    m_pChip->SetRegister(0x76, 0x40);  // 2006.25 mV: implausible
    EXPECT_EQ(2000u, m_vrm.GetCurrentVoltage());

    // Loop 2: bit 0 of 0x75 and register 0x77.
    SetScript(m_vrm, 0xCB, 0x00);
    m_pChip->SetRegister(0x75, 0x01);
    m_pChip->SetRegister(0x77, 0x0F);
    EXPECT_EQ(1700u, m_vrm.GetCurrentVoltage());
}

TEST_F(CHL8228, Linear11LiveVoltage)
{
    Attach();
    m_pChip->SetRegister(0x5C, 0xBA);  // exponent -9, mantissa 600: 1.171875 V
    m_pChip->SetRegister(0x5B, 0x58);
    EXPECT_EQ(1172u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(std::vector<int>({0x5C, 0x5B}), Reads(0, 0x30));

    m_pChip->SetRegister(0x5C, 0xD0);  // 3.796875 V: dropped
    m_pChip->SetRegister(0x5B, 0xF3);
    EXPECT_EQ(1172u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x5B, 1);
    EXPECT_EQ(1172u, m_vrm.GetCurrentVoltage());

    SetScript(m_vrm, 0xCD, 0x00);  // loop 2 at 0x5D/0x5E
    m_pChip->SetRegister(0x5E, 0xBA);
    m_pChip->SetRegister(0x5D, 0x00);  // mantissa 512: 1.0 V
    EXPECT_EQ(1000u, m_vrm.GetCurrentVoltage());
}

TEST_F(CHL8228, SetVoltageWritesTheRegisterOrItsLoop)
{
    Attach();
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(RegisterWrites({{0xC9, 111}}), Writes(0, 0x30));
    m_pChip->SetRegister(0xC9, 111);
    EXPECT_EQ(1000u, m_vrm.GetVoltage());

    // No hand-back: the default code is written as it is.
    SetCache(m_vrm, 0xC9, 111);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(RegisterWrites({{0xC9, 111}}), Writes(0, 0x30));
    EXPECT_EQ(1000u, m_vrm.GetDefaultVoltage());

    ForceConstantVoltage(1);
    SetScript(m_vrm, 0xCB, 0x20);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(300);  // code 1 (12.5 mV away) rather than 0 (off)
    EXPECT_EQ(RegisterWrites({{0xCA, 1}, {0xCB, 1}, {0xCC, 1}, {0xCD, 1}}), Writes(0, 0x30));
}

}  // namespace
