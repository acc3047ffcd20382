// The VT1165 and VT1556 regulators: detection, the sequence mutex around every transfer,
// VT1165's RADC fields, VID mode and live-voltage sources, SVID and GBus codes, the
// unlocked pair writes, defaults and the captured script.
#include <gtest/gtest.h>

#include <float.h>

#include "HALVRMImplementationVT1165.h"
#include "HALVRMImplementationVT1556.h"
#include "vrm/VRMChipTest.h"

namespace
{

// Shared fixture: puts one probe chip on bus 0 and stores the identity in register 0x1A before any
// detection. The probe's m_nUnguarded has to stay 0 as long as each transfer runs under the
// sequence mutex.
template <class T>
class VTChipTest : public VRMChipTest
{
protected:
    VTChipTest(BYTE bAddress, BYTE bIdentity) : m_bAddress(bAddress)
    {
        m_pChip = new CMutexProbeChip;
        m_gpu.Buses().AddChip(0, bAddress, m_pChip);
        m_pChip->SetRegister(0x1A, bIdentity);
    }

    // Detects the chip in the range both regulators are searched in, then drops the detection's
    // transfers from the log. It returns void because ASSERT_EQ can only be used in such a
    // function.
    void Attach()
    {
        ASSERT_EQ(1, Detect(m_vrm, "0x70-0x73"));
        m_gpu.ClearLog();
    }

    RegisterWrites ChipWrites() { return Writes(0, m_bAddress); }

    BYTE m_bAddress;
    CMutexProbeChip* m_pChip;
    T m_vrm;
};

class VT1165 : public VTChipTest<CHALVRMImplementationVT1165>
{
protected:
    VT1165() : VTChipTest(0x71, 0x0A) {}

    // Registers 0x02..0x06 holding a VID mode (RADC field 3 = mode << 2).
    void SetVIDMode(BYTE bMode)
    {
        // Field 3 is bits 15 to 19 of the 40-bit word, so its lowest bit is bit 7 of 0x03 and the
        // other four are the low bits of 0x04. Mode 6 gives field 0x18: 0x03 becomes 0x00 and 0x04
        // becomes 0x0C.
        DWORD dwField = (DWORD)bMode << 2;
        m_pChip->SetRegister(0x03, (BYTE)((dwField & 1) << 7));
        m_pChip->SetRegister(0x04, (BYTE)(dwField >> 1));
    }
};

TEST_F(VT1165, DetectionUnderTheSequenceMutex)
{
    EXPECT_EQ(0, Detect(m_vrm, "0x72,0x73"));
    EXPECT_EQ(1, Detect(m_vrm, "0x70-0x73"));
    EXPECT_EQ(0x71, m_vrm.GetDev());
    EXPECT_STREQ("VT1165", m_vrm.GetName());
    // Without at least one transfer, the zero count of unguarded ones would prove nothing.
    EXPECT_GT(m_pChip->m_nTransfers, 0);
    EXPECT_EQ(0, m_pChip->m_nUnguarded);

    // Outside its sequences the driver does not keep the mutex.
    EXPECT_FALSE(IsSequenceMutexHeld());

    // Reset so that the next detection goes by the changed identity and not by what the first one
    // found.
    m_gpu.ResetI2CDeviceDetectionCache();
    m_pChip->SetRegister(0x1A, 0x02);  // a VT1556
    CHALVRMImplementationVT1165 other;
    EXPECT_EQ(0, Detect(other, "0x70-0x73"));
}

TEST_F(VT1165, RADCFieldsAndVIDMode)
{
    // The first row sets bits 11 and 12 only, which belong to field 2, so field 3 stays 0. The
    // second sets bits 15 and 16, giving 3, and the mode is 3 >> 2 = 0. The third sets bits 18 and
    // 19, giving 0x18 and mode 6.
    const struct
    {
        BYTE regs[5];
        BYTE bField3;
        BYTE bMode;
    } cases[] = {
        {{0x00, 0x18, 0x00, 0x00, 0x00}, 0x00, 0},
        {{0x00, 0x80, 0x01, 0x00, 0x00}, 0x03, 0},
        {{0x00, 0x00, 0x0C, 0x00, 0x00}, 0x18, 6},
    };
    for (const auto& c : cases)
    {
        for (int i = 0; i < 5; i++)
            m_pChip->SetRegister((BYTE)(0x02 + i), c.regs[i]);
        // A new object for each row, because fields once read are kept and would hide the new
        // registers.
        CHALVRMImplementationVT1165 vrm;
        ASSERT_EQ(1, Detect(vrm, "0x71"));
        EXPECT_EQ(c.bField3, vrm.GetRADC(3));
        EXPECT_EQ(c.bMode, vrm.GetVIDMode());
    }
    CHALVRMImplementationVT1165 vrm;
    ASSERT_EQ(1, Detect(vrm, "0x71"));
    EXPECT_EQ(FLT_MAX, vrm.MapVID(42));  // mode 6 has no table

    // Fields of the whole 40-bit word; n = 6 also brings field 7.
    const BYTE regs[5] = {0x41, 0x0C, 0x52, 0xCC, 0xA5};
    for (int i = 0; i < 5; i++)
        m_pChip->SetRegister((BYTE)(0x02 + i), regs[i]);
    // Register 0x02 is the lowest byte and 0x06 the highest. Field 1, for example, is (0x0C41 >>
    // 5) & 0x1F = 2 and spans the first two registers.
    unsigned long long qwWord = 0;
    for (int i = 4; i >= 0; i--)
        qwWord = (qwWord << 8) | regs[i];
    CHALVRMImplementationVT1165 fields;
    ASSERT_EQ(1, Detect(fields, "0x71"));
    m_gpu.ClearLog();
    for (int n : {0, 1, 3, 4, 6})
        EXPECT_EQ((BYTE)((qwWord >> (5 * n)) & 0x1F), fields.GetRADC(n)) << n;
    EXPECT_EQ(9u, m_gpu.GetTransferCount());  // 0x02; 0x02, 0x03; 0x03, 0x04; 0x04, 0x05; 0x05, 0x06
    m_gpu.ClearLog();
    // Fields 2, 5 and 7 were not asked for above, yet cost no transfer now: each lies whole inside
    // 0x03, 0x05 or 0x06, which were read for their neighbours.
    for (int n = 0; n < 8; n++)
        EXPECT_EQ((BYTE)((qwWord >> (5 * n)) & 0x1F), fields.GetRADC(n)) << n;
    EXPECT_EQ(0u, m_gpu.GetTransferCount());  // every field was kept
}

TEST_F(VT1165, RADCOutsideItsFieldsReadsNothing)
{
    Attach();
    // The index must be refused before it is used in a shift: 5 * 0x7FFFFFFF would overflow an
    // int.
    for (int n : {-1, 8, 255, 0x7FFFFFFF})
        EXPECT_EQ(VT1165_NOT_READ, m_vrm.GetRADC(n)) << n;
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

TEST_F(VT1165, FailedRADCReadIsTriedAgain)
{
    Attach();
    SetVIDMode(1);
    // One failing byte of the two spoils the whole field, and the failure must not be kept as a
    // value: once the read works again, mode 1 appears.
    m_pChip->SetReadFailure(0x04, 1);
    EXPECT_EQ(VT1165_NOT_READ, m_vrm.GetRADC(3));
    EXPECT_EQ(VT1165_NOT_READ, m_vrm.GetVIDMode());
    m_pChip->SetReadFailure(0x04, 0);
    EXPECT_EQ(1, m_vrm.GetVIDMode());
}

TEST_F(VT1165, SetVoltageRoundsUpToTheNextCode)
{
    Attach();
    // The code is (mV - 450) / 12.5 rounded up: 1001 gives 44.08, so 45, and 1000 gives exactly
    // 44. Below 450 the code stays 0, and above the range it stops at 127, even for the largest
    // DWORD.
    const struct
    {
        DWORD dwVoltage;
        int nCode;
    } cases[] = {{1001, 45}, {1000, 44}, {450, 0}, {300, 0}, {0, 0}, {2037, 127}, {2100, 127}, {0xFFFFFFFF, 127}};
    for (const auto& c : cases)
    {
        m_gpu.ClearLog();
        m_vrm.SetVoltage(c.dwVoltage);
        EXPECT_EQ(RegisterWrites({{0x15, c.nCode}}), ChipWrites()) << c.dwVoltage;
    }

    SetScript(m_vrm, 0x17, 0x00);
    // With constant voltage forced, all four bank registers are written in ascending order, not
    // only the 0x17 that the script names.
    ForceConstantVoltage(1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    EXPECT_EQ(RegisterWrites({{0x15, 44}, {0x16, 44}, {0x17, 44}, {0x18, 44}}), ChipWrites());
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

TEST_F(VT1165, ProgrammedAndDefaultVoltage)
{
    Attach();
    SetScript(m_vrm, 0x17, 0x28);
    EXPECT_EQ(0x17u, m_vrm.GetSVIDRegister());
    m_pChip->SetRegister(0x17, 0xAC);  // bit 7 is no part of the code: 44 steps
    EXPECT_EQ(1000u, m_vrm.GetVoltage());
    EXPECT_EQ(950u, m_vrm.GetDefaultVoltage());  // the script: 40 steps

    // The cache wins over the script still set: 0xC5 without bit 7 is 69, and 450 + 69 * 12.5 =
    // 1312.5.
    SetCache(m_vrm, 0x17, 0xC5);  // 69 steps: 1312.5 mV, truncated
    EXPECT_EQ(1312u, m_vrm.GetDefaultVoltage());

    // With script and cache gone, register 0x15 is in use again and its read fails. Its code 0
    // would mean 450 mV, so 1000 can only be the kept value.
    m_vrm.SetRestoreDefaultsScript(NULL, 0);
    m_vrm.SetCacheValid(0);
    m_pChip->SetReadFailure(0x15, 1);
    m_pChip->SetRegister(0x15, 0x00);
    EXPECT_EQ(1000u, m_vrm.GetDefaultVoltage());  // GetVoltage: the last good value
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

TEST_F(VT1165, LiveVoltageSources)
{
    Attach();
    // Bit 0 of 0x19 chooses the source. In the first row 0x28 is 40 steps of 12.5 mV, so 500. In
    // the last, the high digit of 0x1C is bank index 2, register 0x15 + 2 = 0x17, whose 44 steps
    // give 1000.
    const struct
    {
        BYTE bMode;
        BYTE b19;
        BYTE b1C;
        BYTE b18;
        DWORD dwResult;
    } cases[] = {
        {1, 0x01, 0x00, 0x28, 500},   // from 0x18, no base with bit 7 clear
        {1, 0x01, 0x00, 0xA8, 950},   // with bit 7 the 450 mV base
        {0, 0x00, 42, 0x00, 1600},    // 0x1C through the VRD10 table
        {2, 0x00, 2, 0x00, 1800},     // 5-bit high table
        {3, 0x00, 0x02, 0x00, 1100},  // fixed steps of 50 mV
        {3, 0x01, 0x20, 0x00, 1000},  // bank register 0x17 (set below)
    };
    m_pChip->SetRegister(0x17, 44);
    for (const auto& c : cases)
    {
        // The VID mode is kept once read, so each row needs an object that has not read it yet.
        CHALVRMImplementationVT1165 vrm;
        ASSERT_EQ(1, Detect(vrm, "0x71"));
        SetVIDMode(c.bMode);
        m_pChip->SetRegister(0x19, c.b19);
        m_pChip->SetRegister(0x1C, c.b1C);
        m_pChip->SetRegister(0x18, c.b18);
        EXPECT_EQ(c.dwResult, vrm.GetCurrentVoltage()) << (int)c.bMode << "/" << (int)c.b19;
    }
    EXPECT_EQ(0, m_pChip->m_nUnguarded);

    // Mode 6 has no table: the reading is dropped; a failed read keeps the last one.
    SetVIDMode(1);
    m_pChip->SetRegister(0x19, 0x01);
    m_pChip->SetRegister(0x18, 0x28);
    EXPECT_EQ(500u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x19, 1);
    EXPECT_EQ(500u, m_vrm.GetCurrentVoltage());
    // This object has no earlier reading to fall back on, so 0 shows that the unmapped value was
    // dropped.
    CHALVRMImplementationVT1165 unmapped;
    ASSERT_EQ(1, Detect(unmapped, "0x71"));
    m_pChip->SetReadFailure(0x19, 0);
    SetVIDMode(6);
    m_pChip->SetRegister(0x19, 0x00);
    EXPECT_EQ(0u, unmapped.GetCurrentVoltage());
}

TEST_F(VT1165, CapturesTheBankRegisterInModeThree)
{
    Attach();
    SetVIDMode(1);
    m_pChip->SetRegister(0x19, 0x01);
    m_vrm.CaptureRestoreDefaultsScript();
    // In mode 1 nothing is captured, so there is still no script to restore.
    EXPECT_EQ(0, m_vrm.IsRestoreDefaultsSupported());

    // A second object, since the first may already have kept mode 1.
    CHALVRMImplementationVT1165 vrm;
    ASSERT_EQ(1, Detect(vrm, "0x71"));
    SetVIDMode(3);
    m_pChip->SetRegister(0x1C, 0x30);  // bank index 3: register 0x18
    m_pChip->SetRegister(0x18, 0x2A);
    vrm.CaptureRestoreDefaultsScript();
    EXPECT_EQ(RegisterWrites({{0x18, 0x2A}}), Script(vrm));
    EXPECT_EQ(0x18u, vrm.GetSVIDRegister());
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

class VT1556 : public VTChipTest<CHALVRMImplementationVT1556>
{
protected:
    VT1556() : VTChipTest(0x73, 0x02) {}
};

TEST_F(VT1556, DetectionUnderTheSequenceMutex)
{
    EXPECT_EQ(0, Detect(m_vrm, "0x70-0x72"));
    EXPECT_EQ(1, Detect(m_vrm, "0:0x70-0x73"));
    EXPECT_EQ(0x73, m_vrm.GetDev());
    EXPECT_STREQ("VT1556", m_vrm.GetName());
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

TEST_F(VT1556, SetVoltageWritesThePairBehindTheUnlock)
{
    Attach();
    // The code is (1000 - 250) / 5 = 150, stored from bit 7 up: 150 << 7 = 0x4B00. The unlock
    // value goes to 0x1D before each of the two bytes, not once for the pair.
    m_vrm.SetVoltage(1000);  // code 150, 0x4B00
    EXPECT_EQ(RegisterWrites({{0x1D, 0x55}, {0x94, 0x4B}, {0x1D, 0x55}, {0x95, 0x00}}), ChipWrites());

    // Here the code is truncated, where the VT1165 rounds up: 254 gives 0.8, so 0. 1005 gives 151,
    // or 0x4B80, and 3000 would give 550 but stops at 511, or 0xFF80.
    const struct
    {
        DWORD dwVoltage;
        int nHigh;
        int nLow;
    } cases[] = {{100, 0x00, 0x00}, {254, 0x00, 0x00}, {1005, 0x4B, 0x80}, {3000, 0xFF, 0x80}, {0xFFFFFFFF, 0xFF, 0x80}};
    for (const auto& c : cases)
    {
        m_gpu.ClearLog();
        m_vrm.SetVoltage(c.dwVoltage);
        EXPECT_EQ(RegisterWrites({{0x1D, 0x55}, {0x94, c.nHigh}, {0x1D, 0x55}, {0x95, c.nLow}}), ChipWrites())
            << c.dwVoltage;
    }

    ForceConstantVoltage(1);
    m_gpu.ClearLog();
    m_vrm.SetVoltage(1000);
    RegisterWrites all;
    // Four pairs, 0x94/0x95 to 0x9A/0x9B, each with the high byte first.
    for (int r = 0x94; r <= 0x9A; r += 2)
    {
        all.insert(all.end(), {{0x1D, 0x55}, {r, 0x4B}, {0x1D, 0x55}, {r + 1, 0x00}});
    }
    EXPECT_EQ(all, ChipWrites());
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

TEST_F(VT1556, RegisterPairInUse)
{
    BYTE script[] = {0x98, 0x10, 0x97, 0x20, 0x9C, 0x30};  // odd and outside: ignored
    m_vrm.SetRestoreDefaultsScript(script, sizeof(script));
    EXPECT_EQ(0x98u, m_vrm.GetGBusRegister());
    SetScript(m_vrm, 0x9A, 0x00);
    EXPECT_EQ(0x9Au, m_vrm.GetGBusRegister());
    // An odd register alone selects no pair, so the answer is the first pair again.
    SetScript(m_vrm, 0x95, 0x00);
    EXPECT_EQ(0x94u, m_vrm.GetGBusRegister());
}

TEST_F(VT1556, ProgrammedAndLiveVoltage)
{
    Attach();
    m_pChip->SetRegister(0x94, 0x4B);
    m_pChip->SetRegister(0x95, 0x80);  // bit 7 of the low byte is the code's lowest bit
    EXPECT_EQ(1005u, m_vrm.GetVoltage());
    // When only the low byte fails, the high byte is not used alone and the last voltage stays.
    m_pChip->SetReadFailure(0x95, 1);
    EXPECT_EQ(1005u, m_vrm.GetVoltage());

    m_pChip->SetWord(0x1C, 0x3C00);  // code 120: 850 mV
    EXPECT_EQ(850u, m_vrm.GetCurrentVoltage());
    m_pChip->SetReadFailure(0x1C, 1);
    EXPECT_EQ(850u, m_vrm.GetCurrentVoltage());
    EXPECT_EQ(0, m_pChip->m_nUnguarded);
}

TEST_F(VT1556, DefaultVoltage)
{
    Attach();
    m_pChip->SetRegister(0x94, 0x3C);
    m_pChip->SetRegister(0x95, 0x00);
    EXPECT_EQ(850u, m_vrm.GetDefaultVoltage());  // no default value: GetVoltage

    SetScript(m_vrm, 0x95, 0x80);  // the low byte alone: code 1
    EXPECT_EQ(255u, m_vrm.GetDefaultVoltage());
    BYTE script[] = {0x96, 0x4B, 0x97, 0x80};
    m_vrm.SetRestoreDefaultsScript(script, sizeof(script));
    EXPECT_EQ(1005u, m_vrm.GetDefaultVoltage());
    // The raw register pair comes back here, not the code: 0x4B80 >> 7 = 151, and 250 + 151 * 5 =
    // 1005.
    DWORD dwValue = 0;
    EXPECT_EQ(1, m_vrm.GetDefaultGBusRegister(dwValue));
    EXPECT_EQ(0x4B80u, dwValue);

    // 0xFFEE >> 7 = 511 and 250 + 511 * 5 = 2805; the bits below bit 7 do not count. The cache
    // wins over the script set above.
    SetCache(m_vrm, 0x96, 0xFF);  // high 0xFF, low from the cache fill 0xEE: code 511
    EXPECT_EQ(2805u, m_vrm.GetDefaultVoltage());
    // The override comes before both the cache and the script.
    m_vrm.SetDefaultVoltageOverride(900);
    EXPECT_EQ(900u, m_vrm.GetDefaultVoltage());
}

}  // namespace
