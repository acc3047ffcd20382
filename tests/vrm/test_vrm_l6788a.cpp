// The L6788A and uP6204 regulators: detection at 0x40, the override register 0xD3 and
// the bank behind it, 6-bit codes, defaults and the captured script.
#include <gtest/gtest.h>

#include "HALVRMImplementationL6788A.h"
#include "HALVRMImplementationUP6204.h"
#include "vrm/VRMChipTest.h"

namespace
{

class L6788A : public OneChipTest<CHALVRMImplementationL6788A>
{
protected:
    L6788A() : OneChipTest("0x40")
    {
        m_pChip = m_gpu.AddChip(0, 0x40);
        m_pChip->SetRegister(0xD0, 0x53);
    }
};

TEST_F(L6788A, DetectionAndBusFilter)
{
    EXPECT_EQ(0, Detect(m_vrm, "1:0x40"));
    EXPECT_EQ(0, Detect(m_vrm, "0x41"));
    EXPECT_EQ(1, Detect(m_vrm, "0:0x00-0x7F"));
    EXPECT_EQ(0x40, m_vrm.GetDev());

    // Each class passes only its own identification value.
    m_gpu.ResetI2CDeviceDetectionCache();
    CHALVRMImplementationUP6204 up6204;
    EXPECT_EQ(0, Detect(up6204, "0x40"));
    m_pChip->SetRegister(0xD0, 0x11);
    EXPECT_EQ(1, Detect(up6204, "0x40"));
    EXPECT_STREQ("uP6204", up6204.GetName());
    CHALVRMImplementationL6788A l6788a;
    EXPECT_EQ(0, Detect(l6788a, "0x40"));
}

TEST_F(L6788A, OverrideInForce)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x95);
    EXPECT_EQ(1088u, m_vrm.GetVoltage());  // code 0x15: 1087.5 mV, halves upward

    m_vrm.SetVoltage(1100);  // code 20, bits 7-6 kept
    EXPECT_EQ(RegisterWrites({{0xD3, 0x94}}), Writes(0, 0x40));

    ForceConstantVoltage(1);  // the override register still takes the code alone
    m_pChip->SetRegister(0xD3, 0xC0);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1262);  // nearest 1265 mV, code 7
    EXPECT_EQ(RegisterWrites({{0xD3, 0xC7}}), Writes(0, 0x40));
}

TEST_F(L6788A, BankWithoutOverride)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x40);
    SetScript(m_vrm, 0xD7, 0x08);
    EXPECT_EQ(0xD7u, m_vrm.GetPVIDRegister());
    m_pChip->SetRegister(0xD7, 0xC8);  // only the low 6 bits count: code 8
    EXPECT_EQ(1250u, m_vrm.GetVoltage());

    m_vrm.SetVoltage(1250);
    EXPECT_EQ(RegisterWrites({{0xD7, 8}}), Writes(0, 0x40));

    ForceConstantVoltage(1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(600);
    EXPECT_EQ(RegisterWrites({{0xD4, 60}, {0xD5, 60}, {0xD6, 60}, {0xD7, 60}}), Writes(0, 0x40));

    // A failed read of the override register cancels the write.
    m_pChip->SetReadFailure(0xD3, 1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    EXPECT_TRUE(Writes(0, 0x40).empty());
    EXPECT_EQ(1250u, m_vrm.GetVoltage());
}

TEST_F(L6788A, DefaultVoltage)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x00);
    m_pChip->SetRegister(0xD4, 12);
    // No cache, no script: the programmed voltage.
    EXPECT_EQ(m_vrm.GetVoltage(), m_vrm.GetDefaultVoltage());
    EXPECT_EQ(1200u, m_vrm.GetDefaultVoltage());

    SetScript(m_vrm, 0xD4, 0x47);  // masked to code 7: 1265 mV
    EXPECT_EQ(1265u, m_vrm.GetDefaultVoltage());
    SetCache(m_vrm, 0xD4, 1);  // 1337.5 mV truncated
    EXPECT_EQ(1337u, m_vrm.GetDefaultVoltage());
}

TEST_F(L6788A, NoLiveReadout)
{
    Attach();
    EXPECT_EQ(0, m_vrm.IsVoltageReportingSupported());
    EXPECT_EQ(0u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

TEST_F(L6788A, CapturesTheRegisterInUseWithoutOverride)
{
    Attach();
    m_pChip->SetRegister(0xD3, 0x80);
    m_vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(0, m_vrm.IsRestoreDefaultsSupported());

    m_pChip->SetRegister(0xD3, 0x00);
    m_pChip->SetRegister(0xD4, 0x21);
    m_vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(RegisterWrites({{0xD4, 0x21}}), Script(m_vrm));
    EXPECT_EQ(1, m_vrm.IsRestoreDefaultsSupported());
}

}  // namespace
