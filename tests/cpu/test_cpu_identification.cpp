// CPU identification: CPUID fields, the model tables, Tjmax, the energy unit, the CPUID
// clock leaves and the AMD northbridge scan.
#include <cmath>

#include "CpuTestHost.h"
#include "core/CpuModelTables.h"

namespace
{
// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class IdentificationTest : public CpuTest
{
};

struct IdentityCase
{
    const char* lpVendor;
    DWORD dwSignature;  // CPUID leaf 1 EAX
    // An input as well as an expected result, because some table rows depend on the number of
    // CPUs.
    DWORD dwCpuCount;
    DWORD dwFamily;
    DWORD dwModel;
    DWORD dwStepping;
    DWORD dwArchitecture;
    DWORD dwTjmax;  // CPU 0, table value (0 = from MSR 0x1A2, which is absent here)
};

// Worked rows: 0x000906EA has family 6, extended model 9 and model 0xE, giving model 0x9E and
// stepping 10. 0x00A20F10 has family 0xF plus extended family 0xA = 0x19, and model 0x21. For
// 0x000006F6, counts of 4, 3 and 2 give Tjmax 100, 95 and 90.
const IdentityCase g_identities[] = {
    // Family 6 model 0x0F: steppings and CPU counts pick the row.
    {"GenuineIntel", 0x000006F6, 4, 6, 0x0F, 6, 0x80860002, 100},
    {"GenuineIntel", 0x000006F6, 3, 6, 0x0F, 6, 0x80860002, 95},
    {"GenuineIntel", 0x000006F6, 2, 6, 0x0F, 6, 0x80860002, 90},
    {"GenuineIntel", 0x000006F7, 4, 6, 0x0F, 7, 0x80860002, 95},
    {"GenuineIntel", 0x000006FB, 4, 6, 0x0F, 11, 0x80860002, 100},
    {"GenuineIntel", 0x000106CA, 2, 6, 0x1C, 10, 0x80860003, 100},
    {"GenuineIntel", 0x000106C2, 2, 6, 0x1C, 2, 0x80860003, 90},
    {"GenuineIntel", 0x000106C5, 2, 6, 0x1C, 5, 0x80860003, 90},
    {"GenuineIntel", 0x00030661, 2, 6, 0x36, 1, 0x80860003, 0},
    {"GenuineIntel", 0x000906EA, 8, 6, 0x9E, 10, 0x8086000C, 0},
    {"GenuineIntel", 0x000B06F2, 8, 6, 0xBF, 2, 0x80860017, 0},
    {"GenuineIntel", 0x000C0660, 8, 6, 0xC6, 0, 0x80860018, 0},
    // Family 15: the extended family is added; the model gets its extended part too.
    {"GenuineIntel", 0x00000F29, 2, 15, 0x02, 9, 0x80860001, 100},
    {"GenuineIntel", 0x00000F65, 2, 15, 0x06, 5, 0x80860001, 100},
    // Vendor strings compare without regard to case.
    {"GENUINEINTEL", 0x000906EA, 8, 6, 0x9E, 10, 0x8086000C, 0},
    {"genuineintel", 0x000006F6, 4, 6, 0x0F, 6, 0x80860002, 100},
    // AMD: family 15 and above add the extended family and model.
    {"AuthenticAMD", 0x00A20F10, 8, 0x19, 0x21, 0, 0x1022000F, 0},
    {"AuthenticAMD", 0x00600F20, 4, 0x15, 0x02, 0, 0x10220005, 0},
    {"AuthenticAMD", 0x00610F01, 4, 0x15, 0x10, 1, 0x10220006, 0},
    {"AuthenticAMD", 0x00100F42, 4, 0x10, 0x04, 2, 0x10220001, 0},
    {"AuthenticAMD", 0x00100FA0, 4, 0x10, 0x0A, 0, 0x10220001, 0},
    {"AuthenticAMD", 0x00800F11, 8, 0x17, 0x01, 1, 0x1022000A, 0},
    {"AuthenticAMD", 0x00870F10, 8, 0x17, 0x71, 0, 0x1022000E, 0},
    {"AuthenticAMD", 0x00A40F41, 8, 0x19, 0x44, 1, 0x10220010, 0},
    {"AuthenticAMD", 0x00A50F00, 8, 0x19, 0x50, 0, 0x10220010, 0},
    {"AuthenticAMD", 0x00B40F40, 8, 0x1A, 0x44, 0, 0x10220014, 0},
    {"authenticamd", 0x00A20F10, 8, 0x19, 0x21, 0, 0x1022000F, 0},
    {"GenuineIntel", 0x000306E4, 4, 6, 0x3E, 4, 0x80860006, 0},
    // No row: architecture 0.
    {"GenuineIntel", 0x00000695, 1, 6, 0x09, 5, 0, 0},
    {"AuthenticAMD", 0x00A00F00, 8, 0x19, 0x00, 0, 0, 0},
    {"AuthenticAMD", 0x00300F10, 4, 0x12, 0x01, 0, 0x10220003, 0},
    // Another vendor: identified, no lookup; the family is the plain field.
    {"CentaurHauls", 0x00000F6A, 2, 15, 0x06, 10, 0, 0},
};

TEST_F(IdentificationTest, SignaturesAndVendorsGiveTheirFieldsArchitectureAndTjmax)
{
    for (const IdentityCase& c : g_identities)
    {
        SCOPED_TRACE(testing::Message() << c.lpVendor << " 0x" << std::hex << c.dwSignature
                                        << " cpus " << std::dec << c.dwCpuCount);
        CCpuTestHost h;
        // The fake state is static, so without this reset a row would start with the leaves and
        // counts of the row before it.
        FakeCpuPlatform::Reset();
        FakeCpuPlatform::qpcStep = 1000;
        FakeCpuPlatform::cpuCount = c.dwCpuCount;
        FakeCpuPlatform::SetProcessor(c.lpVendor, c.dwSignature);
        h.InitCpu();
        EXPECT_EQ(c.dwCpuCount, h.GetCpuCount());
        EXPECT_EQ(c.dwFamily, h.GetCpuFamily());
        EXPECT_EQ(c.dwModel, h.GetCpuModel());
        EXPECT_EQ(c.dwStepping, h.GetCpuStepping());
        EXPECT_EQ(c.dwArchitecture, h.m_dwCpuArchitecture);
        EXPECT_EQ(c.dwTjmax, h.GetTjmax(0));
        // The last CPU is checked too, since the table value has to be filled in for the whole
        // count and not just for CPU 0.
        EXPECT_EQ(c.dwTjmax, h.GetTjmax(c.dwCpuCount - 1));
    }
}

TEST_F(IdentificationTest, VendorAndBrandStrings)
{
    FakeCpuPlatform::SetBrand("Fake(R) Processor 9000 @ 3.60GHz");
    Identify("GenuineIntel", 0x000906EA);
    EXPECT_STREQ("GenuineIntel", host.GetCpuString());
    EXPECT_STREQ("Fake(R) Processor 9000 @ 3.60GHz", host.GetCpuBrandString());
    EXPECT_TRUE(host.IsIntelCpu());
    EXPECT_FALSE(host.IsAMDCpu());

    // Brand leaves above the highest extended leaf are not read.
    FakeCpuPlatform::SetLeaf(0x80000000, 0x80000002, 0, 0, 0);
    // The same host is identified again, so the shorter brand string must replace the longer one
    // completely. Each brand leaf supplies 16 characters, and with 0x80000002 as the highest leaf
    // just the first 16 remain.
    host.InitCpu();
    EXPECT_EQ(16u, strlen(host.GetCpuBrandString()));
    EXPECT_EQ(0, strncmp("Fake(R) Processor 9000", host.GetCpuBrandString(), 16));
    FakeCpuPlatform::SetLeaf(0x80000000, 0x80000001, 0, 0, 0);
    host.InitCpu();
    EXPECT_STREQ("", host.GetCpuBrandString());
}

TEST_F(IdentificationTest, ZenPredicates)
{
    Identify("AuthenticAMD", 0x00A20F10);
    EXPECT_TRUE(host.IsAMDZenArchitecture());
    EXPECT_FALSE(host.IsAMDZen5Architecture());
    // Zen 5 counts as Zen as well, so code that needs the older register layout must test for Zen
    // 5 first.
    Identify("AuthenticAMD", 0x00B40F40);
    EXPECT_TRUE(host.IsAMDZenArchitecture());
    EXPECT_TRUE(host.IsAMDZen5Architecture());
    CCpuTestHost other;
    FakeCpuPlatform::SetProcessor("AuthenticAMD", 0x00610F01);
    other.InitCpu();
    EXPECT_FALSE(other.IsAMDZenArchitecture());
}

TEST_F(IdentificationTest, TjmaxFromRegisterPerCpuAndOverride)
{
    // Planted before Identify because the values are picked up during identification. The
    // temperature sits from bit 16 up, so 90 is stored as 0x5A0000; the extra bit 31 must not leak
    // into the result.
    for (DWORD cpu = 0; cpu < 4; cpu++)
        CVeltraTestMode::SetMSR(cpu, 0x1A2, 0, (90 + cpu) << 16 | 0x80000000);
    CVeltraTestMode::SetMSRFailure(2, 0x1A2, 1, 0);
    Identify("GenuineIntel", 0x000906EA, 4);
    EXPECT_EQ(90u, host.GetTjmax(0));
    EXPECT_EQ(91u, host.GetTjmax(1));
    EXPECT_EQ(0u, host.GetTjmax(2));  // failed read: unchanged
    EXPECT_EQ(93u, host.GetTjmax(3));
    // Each read ran pinned to its CPU, and the thread got its mask back.
    EXPECT_EQ((DWORD_PTR)0xF, FakeCpuPlatform::threadMask);
    // Indexes beyond the CPU count have no Tjmax.
    EXPECT_EQ(0u, host.GetTjmax(4));
    EXPECT_EQ(0u, host.GetTjmax(0xFFFFFFFF));
    EXPECT_EQ(0u, host.GetTjmax(100000));

    // The override is applied ahead of both the stored value and the index check. It therefore
    // covers CPU 2, whose read failed, and even index 255, which is beyond the four CPUs.
    host.m_dwTjmaxOverride = 90;
    for (DWORD cpu : {0u, 2u, 3u, 255u})
        EXPECT_EQ(90u, host.GetTjmax(cpu));
}

TEST_F(IdentificationTest, CpuCountIsBoundedByThePerCpuState)
{
    Identify("GenuineIntel", 0x000006F6, 1000);
    EXPECT_EQ((DWORD)HAL_MAX_CPUS, host.GetCpuCount());
    // The expected 95 belongs to the general row for this stepping. The row with Tjmax 100 needs a
    // count of exactly 4, so a large count must not select it.
    EXPECT_EQ(95u, host.GetTjmax(HAL_MAX_CPUS - 1));
}

struct EnergyCase
{
    DWORD dwSignature;
    DWORD dwUnitRegister;  // low half of 0x606
    double dUnit;
};

TEST_F(IdentificationTest, IntelEnergyUnitByArchitecture)
{
    // The field starting at bit 8 is an exponent, used in two ways: 0xE00 holds 14 and gives 1 /
    // 2^14 J, while 0x500 holds 5 and gives 2^5 = 32 millionths of a joule. Mixing up the two
    // forms would put every energy reading off by orders of magnitude.
    const EnergyCase cases[] = {
        {0x000906EA, 0x00000E00, 1.0 / 16384},   // 0x8086000C: 1 / 2^14 J
        {0x000206A7, 0x00000A00, 1.0 / 1024},    // 0x80860005
        {0x00030673, 0x00000500, 32 * 0.000001},  // 0x80860009: 2^5 µJ
        {0x000406C3, 0x00000400, 16 * 0.000001},  // 0x8086000B
    };
    for (const EnergyCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwSignature);
        CCpuTestHost h;
        // Set before InitCpu, which reads the unit once and keeps it in the host.
        CVeltraTestMode::SetMSR(0, 0x606, 0, c.dwUnitRegister);
        FakeCpuPlatform::SetProcessor("GenuineIntel", c.dwSignature);
        FakeCpuPlatform::qpcStep = 1000;
        h.InitCpu();
        EXPECT_FLOAT_EQ((float)c.dUnit, h.m_fEnergyUnit);
    }
}

TEST_F(IdentificationTest, NoEnergyUnitOutsideTheArchitecturesOrWhenTheReadFails)
{
    // The register is readable here, so the missing unit is owed to the architecture and not to a
    // failed read.
    CVeltraTestMode::SetMSR(0, 0x606, 0, 0xE00);
    Identify("GenuineIntel", 0x00030661);  // 0x80860003
    EXPECT_EQ(FLT_MAX, host.m_fEnergyUnit);
    CCpuTestHost h;
    CVeltraTestMode::RemoveMSR(0, 0x606);  // model 0x8C: 0x80860014, no register
    FakeCpuPlatform::SetProcessor("GenuineIntel", 0x000806C1);
    h.InitCpu();
    EXPECT_EQ(0x80860014u, h.m_dwCpuArchitecture);
    EXPECT_EQ(FLT_MAX, h.m_fEnergyUnit);
    // 0x80860013 is outside the energy architectures.
    CCpuTestHost h2;
    FakeCpuPlatform::SetProcessor("GenuineIntel", 0x000906C0);
    // The register is put back after its removal above, so that the architecture is again the only
    // reason for FLT_MAX.
    CVeltraTestMode::SetMSR(0, 0x606, 0, 0xE00);
    h2.InitCpu();
    EXPECT_EQ(0x80860013u, h2.m_dwCpuArchitecture);
    EXPECT_EQ(FLT_MAX, h2.m_fEnergyUnit);
}

TEST_F(IdentificationTest, ZenEnergyUnit)
{
    // Bits 8 and up hold 0x10 = 16, hence 1 / 2^16. The neighbouring fields are nonzero to show
    // that they are masked off.
    CVeltraTestMode::SetMSR(0, 0xC0010299, 0, 0x000A1003);
    Identify("AuthenticAMD", 0x00A20F10);
    EXPECT_FLOAT_EQ(1.0f / 65536, host.m_fEnergyUnit);
    CCpuTestHost h;
    CVeltraTestMode::RemoveMSR(0, 0xC0010299);
    FakeCpuPlatform::SetProcessor("AuthenticAMD", 0x00A20F10);
    h.InitCpu();
    EXPECT_EQ(FLT_MAX, h.m_fEnergyUnit);
}

TEST_F(IdentificationTest, CrystalClockFromLeaf15)
{
    FakeCpuPlatform::SetProcessor("GenuineIntel", 0x000906EA);
    FakeCpuPlatform::SetVendor("GenuineIntel", 0x16);
    // The registers are EAX, EBX, ECX and EDX in order: denominator 2, numerator 300 and a crystal
    // of 24000000 Hz, stored as 24000 kHz. Leaf 0x16 reports MHz and is stored times 1000. The two
    // agree: 24 MHz x 300 / 2 = 3600 MHz.
    FakeCpuPlatform::SetLeaf(0x15, 2, 300, 24000000, 0);
    FakeCpuPlatform::SetLeaf(0x16, 3600, 5000, 100, 0);
    FakeCpuPlatform::qpcStep = 1000;
    host.InitCpu();
    EXPECT_EQ(2u, host.m_dwTscRatioDenominator);
    EXPECT_EQ(300u, host.m_dwTscRatioNumerator);
    EXPECT_EQ(24000u, host.m_dwCrystalClock);
    EXPECT_EQ(3600000u, host.m_dwBaseClock);
    EXPECT_EQ(5000000u, host.m_dwMaxClock);
    EXPECT_EQ(100000u, host.m_dwBusClock);
}

TEST_F(IdentificationTest, CrystalClockDerivedFromTheBaseClockWhenNotReported)
{
    FakeCpuPlatform::SetProcessor("GenuineIntel", 0x000906EA);
    // 2 x 3600000 / 300 = 24000 kHz.
    FakeCpuPlatform::SetLeaf(0x15, 2, 300, 0, 0);
    FakeCpuPlatform::SetLeaf(0x16, 3600, 5000, 100, 0);
    FakeCpuPlatform::qpcStep = 1000;
    host.InitCpu();
    EXPECT_EQ(24000u, host.m_dwCrystalClock);

    // Leaf 0x15 only: no base clock, so no derived crystal clock.
    CCpuTestHost h;
    // Lowering the highest basic leaf to 0x15 puts leaf 0x16 out of reach although its values are
    // still planted. The ratio is kept even though no crystal clock can be worked out from it.
    FakeCpuPlatform::SetVendor("GenuineIntel", 0x15);
    h.InitCpu();
    EXPECT_EQ(0u, h.m_dwCrystalClock);
    EXPECT_EQ(0u, h.m_dwBaseClock);
    EXPECT_EQ(300u, h.m_dwTscRatioNumerator);

    // A zero numerator derives nothing (and divides by nothing).
    CCpuTestHost h2;
    FakeCpuPlatform::SetVendor("GenuineIntel", 0x16);
    FakeCpuPlatform::SetLeaf(0x15, 2, 0, 0, 0);
    h2.InitCpu();
    EXPECT_EQ(0u, h2.m_dwCrystalClock);
    EXPECT_EQ(3600000u, h2.m_dwBaseClock);
}

TEST_F(IdentificationTest, NearestCrystalClock)
{
    // A match must be less than 1000 kHz away: 25999 is 999 from 25000 and is taken, while 26000
    // is 1000 away and gives 0; 18201 and 18200 do the same below 19200. 24500 lies midway between
    // 24000 and 25000 and goes to the lower one. The largest DWORD checks that the distance does
    // not wrap.
    const DWORD cases[][2] = {{24200, 24000}, {24500, 24000}, {19500, 19200}, {21000, 0},
                              {25999, 25000}, {26000, 0},     {18201, 19200}, {18200, 0},
                              {0, 0},         {0xFFFFFFFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], host.GetNearestCrystalClock(c[0])) << c[0];
}

TEST_F(IdentificationTest, MailboxBusClockAtStartUp)
{
    FakeCpuPlatform::SetProcessor("GenuineIntel", 0x000906EA);
    FakeCpuPlatform::SetLeaf(0x16, 3600, 5000, 100, 0);
    FakeCpuPlatform::qpcStep = 1000;
    EmulateMailbox(99500);
    // The option must be set before InitCpu, since the command is sent during identification.
    host.m_bUseOCMailbox = 1;
    host.InitCpu();
    EXPECT_EQ(99500u, host.m_dwOCMailboxBusClock);
    VELTRA_TEST_MSR_WRITE write;
    // Exactly one write is allowed: command 5 with the busy bit and no data.
    ASSERT_EQ(1u, CVeltraTestMode::GetMSRWriteCount());
    ASSERT_TRUE(CVeltraTestMode::GetMSRWrite(0, &write));
    EXPECT_EQ(0x150u, write.dwIndex);
    EXPECT_EQ(0x80000005u, write.dwHigh);
    EXPECT_EQ(0u, write.dwLow);

    // An answer out of range is not taken; without the option nothing is sent.
    CCpuTestHost h;
    EmulateMailbox(250000);
    h.m_bUseOCMailbox = 1;
    h.InitCpu();
    EXPECT_EQ(0u, h.m_dwOCMailboxBusClock);
    CCpuTestHost h2;
    // The write log is shared by all hosts, so the commands of the two earlier ones must be
    // cleared before counting.
    CVeltraTestMode::ClearMSRWriteLog();
    h2.InitCpu();
    EXPECT_EQ(0u, CVeltraTestMode::GetMSRWriteCount());
}

TEST_F(IdentificationTest, AMDNorthbridgeScan)
{
    // Family 0x10, two nodes with the identity 0x12031022, then nothing.
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x18 * 8 + 3, 0, 0x12031022);
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x19 * 8 + 3, 0, 0x12031022);
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x1B * 8 + 3, 0, 0x12031022);
    Identify("AuthenticAMD", 0x00100F42, 8);
    EXPECT_EQ(0x10220001u, host.m_dwCpuArchitecture);
    // The stored value packs device and function as device x 8 + function: 0x18 x 8 + 3 = 0xC3,
    // and 0x19 x 8 + 3 = 0xCB. A 0 marks a node that was not found.
    EXPECT_EQ(0xC3u, host.m_dwAMDNodeDevice[0]);
    EXPECT_EQ(0xCBu, host.m_dwAMDNodeDevice[1]);
    // Device 0x1A is absent (0xFFFFFFFF), which ends the scan before 0x1B.
    EXPECT_EQ(0u, host.m_dwAMDNodeDevice[2]);
    EXPECT_EQ(0u, host.m_dwAMDNodeDevice[3]);
}

TEST_F(IdentificationTest, AMDNorthbridgeScanSkipsOtherIdentitiesAndStopsAtCpuCount)
{
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x18 * 8 + 3, 0, 0x16031022);
    // A device that is present with another identity leaves its slot at 0 but does not end the
    // scan. Slots follow the device number, not the number of matches, so device 0x1A lands in
    // slot 2 as 0xD3.
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x19 * 8 + 3, 0, 0x12341022);
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x1A * 8 + 3, 0, 0x16031022);
    CVeltraTestMode::SetPCIConfigDWORD(0, 0x1B * 8 + 3, 0, 0x16031022);
    Identify("AuthenticAMD", 0x00600F20, 3);  // family 0x15 model 0x02
    EXPECT_EQ(0xC3u, host.m_dwAMDNodeDevice[0]);
    EXPECT_EQ(0u, host.m_dwAMDNodeDevice[1]);
    EXPECT_EQ(0xD3u, host.m_dwAMDNodeDevice[2]);
    EXPECT_EQ(0u, host.m_dwAMDNodeDevice[3]);  // node 3 is not below the CPU count

    // Zen has no northbridge identity: nothing is read.
    CCpuTestHost h;
    FakeCpuPlatform::SetProcessor("AuthenticAMD", 0x00A20F10);
    h.InitCpu();
    EXPECT_EQ(0u, h.m_dwAMDNodeDevice[0]);
}

TEST_F(IdentificationTest, ModelTablesAsGiven)
{
    // Spot checks of the row order rules.
    EXPECT_EQ(&g_intelCpuModelTable[7], FindIntelCpuModel(6, 0x0F, 6, 4));
    // The lookup returns a pointer into the table, so comparing addresses pins the exact row and
    // with it the table order. One CPU fewer moves the match from row 7 to row 8.
    EXPECT_EQ(&g_intelCpuModelTable[8], FindIntelCpuModel(6, 0x0F, 6, 3));
    EXPECT_EQ(&g_intelCpuModelTable[11], FindIntelCpuModel(6, 0x0F, 7, 1));
    EXPECT_EQ(nullptr, FindIntelCpuModel(6, 0xFF, 0, 0));
    EXPECT_EQ(&g_amdCpuModelTable[4], FindAMDCpuModel(0x15, 0x02));
    // Model 0x77 still finds the family 0x10 row, so that row does not depend on the model,
    // whereas an unlisted family such as 0x13 gives a null pointer.
    EXPECT_EQ(&g_amdCpuModelTable[0], FindAMDCpuModel(0x10, 0x77));
    EXPECT_EQ(nullptr, FindAMDCpuModel(0x13, 0));
    // No row carries 0x10220011; 0x40 and 0x50 share 0x10220010.
    for (const CPU_MODEL_TABLE_ENTRY& row : g_amdCpuModelTable)
        EXPECT_NE(0x10220011u, row.dwArchitecture);
    EXPECT_EQ(FindAMDCpuModel(0x19, 0x40)->dwArchitecture, FindAMDCpuModel(0x19, 0x5F)->dwArchitecture);
}
}  // namespace
