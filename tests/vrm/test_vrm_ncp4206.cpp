// The NCP4206 regulator: detection at 0x20 with its two-register cache and the cleared
// override, the override VID behind bit 3 of the control register, the hand-back with
// its settling wait, and the live VID.
#include <gtest/gtest.h>

#include "HALVRMImplementationNCP4206.h"
#include "vrm/VRMChipTest.h"

namespace
{

class NCP4206 : public OneChipTest<CHALVRMImplementationNCP4206>
{
protected:
    NCP4206() : OneChipTest("0x20")
    {
        m_pChip = m_gpu.AddChip(0, 0x20);
        m_pChip->SetRegister(0x99, 0x41);
    }
};

TEST_F(NCP4206, DetectionClearsTheOverrideUnlessCached)
{
    EXPECT_EQ(0, Detect(m_vrm, "0x21-0x7F"));
    m_vrm.SetDefaultVoltageOverride(1100);
    EXPECT_EQ(1, Detect(m_vrm, "0x00-0x7F"));
    EXPECT_EQ(0x20, m_vrm.GetDev());
    EXPECT_EQ(0u, m_vrm.GetDefaultVoltageOverride());
    EXPECT_EQ(2u, m_host.m_calls.back().dwValue);  // SaveVRMCache (this, 2)
    EXPECT_STREQ("SaveVRMCache", m_host.m_calls.back().strHook.c_str());

    // From the detection cache: no transfer, the full cache count, the override kept.
    m_gpu.ClearLog();
    CHALVRMImplementationNCP4206 vrm;
    vrm.SetDefaultVoltageOverride(1100);
    EXPECT_EQ(1, Detect(vrm, "0x00-0x7F"));
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_EQ(256u, m_host.m_calls.back().dwValue);
    EXPECT_EQ(1100u, vrm.GetDefaultVoltageOverride());
    EXPECT_EQ(0u, vrm.GetDefaultVoltage());
}

TEST_F(NCP4206, OverrideVIDInForce)
{
    Attach();
    m_pChip->SetRegister(0xD2, 0x08);
    m_pChip->SetRegister(0x21, 66);  // 1600 - 64 x 6.25 = 1200 mV
    EXPECT_EQ(1200u, m_vrm.GetVoltage());

    // Bit 3 clear: the chip follows its own VID, the programmed voltage is 0.
    m_pChip->SetRegister(0xD2, 0x30);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
    m_pChip->SetReadFailure(0xD2, 1);
    EXPECT_EQ(0u, m_vrm.GetVoltage());
}

TEST_F(NCP4206, SetVoltageProgramsTheOverride)
{
    Attach();
    m_pChip->SetRegister(0xD2, 0x31);
    m_vrm.SetVoltage(1200);
    EXPECT_EQ(RegisterWrites({{0x21, 66}, {0xD2, 0x39}, {0xD3, 0x39}}), Writes(0, 0x20));
    EXPECT_TRUE(CSettleRecorder::Pauses().empty());

    m_pChip->SetReadFailure(0xD2, 1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    EXPECT_TRUE(Writes(0, 0x20).empty());
}

TEST_F(NCP4206, SetVoltageZeroHandsTheRailBack)
{
    Attach();
    EXPECT_EQ(1, m_vrm.IsAutoVoltageControlSupported());
    m_pChip->SetRegister(0xD2, 0x39);
    m_vrm.SetVoltage(0);
    EXPECT_EQ(RegisterWrites({{0xD2, 0x31}, {0xD3, 0x31}}), Writes(0, 0x20));
    EXPECT_EQ(std::vector<DWORD>({100}), CSettleRecorder::Pauses());

    // Without the control register nothing is written and nothing waits.
    m_pChip->SetReadFailure(0xD2, 1);
    m_gpu.ClearLog();
    m_vrm.ResetVoltage();
    EXPECT_TRUE(Writes(0, 0x20).empty());
    EXPECT_EQ(std::vector<DWORD>({100}), CSettleRecorder::Pauses());
}

TEST_F(NCP4206, LiveVID)
{
    Attach();
    m_pChip->SetRegister(0x8B, 34);  // 1400 mV
    m_pChip->SetRegister(0x8C, 0xFF);
    EXPECT_EQ(1400u, m_vrm.GetCurrentVoltage());
    FAKE_I2C_TRANSFER t;
    ASSERT_EQ(1, m_gpu.Buses().GetLogEntry(0, &t));
    EXPECT_EQ(2u, t.dwLength);

    m_pChip->SetReadFailure(0x8B, 1);
    EXPECT_EQ(1400u, m_vrm.GetCurrentVoltage());
}

}  // namespace
