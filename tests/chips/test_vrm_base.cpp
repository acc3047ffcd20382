// The regulator driver base: filter splitting, names, the register and detection
// caches, the restore-defaults script, ConvertToMilli and the detection scan.
#include <gtest/gtest.h>

#include <float.h>
#include <limits.h>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "TestChips.h"

namespace
{

// One filter text with the bus part and address part expected from it.
struct FilterCase
{
    const char* lpFilter;
    const char* lpBus;
    const char* lpAddress;
};

// The first colon ends the bus part and a second one ends the address part, so "ignored" reaches
// neither. With nothing after the colon, as in "1:", the text is an address.
TEST(VRMBase, SplitsTheDetectionFilter)
{
    const FilterCase cases[] = {
        {"0x20-0x27", "", "0x20-0x27"},
        {"1:0x20-0x27", "1", "0x20-0x27"},
        {"1:", "", "1"},
        {"0,2:0x40,0x46:ignored", "0,2", "0x40,0x46"},
        {"", "", ""},
    };
    for (const FilterCase& c : cases)
    {
        CTestChipVRM vrm;
        vrm.SetDetectionFilter(c.lpFilter);
        EXPECT_STREQ(c.lpFilter, vrm.GetDetectionFilter()) << c.lpFilter;
        EXPECT_STREQ(c.lpBus, vrm.m_strBusFilter) << c.lpFilter;
        EXPECT_STREQ(c.lpAddress, vrm.m_strAddressFilter) << c.lpFilter;
    }

    CTestChipVRM vrm;
    // NULL acts as an empty filter, so GetDetectionFilter still returns a string that can be
    // compared.
    vrm.SetDetectionFilter(NULL);
    EXPECT_STREQ("", vrm.GetDetectionFilter());
}

// A half goes toward the larger value whatever the sign: 1062.5 becomes 1063, but -12.5 becomes
// -12. Adding a half and truncating would fail on -0.8 V, where -799.5 would be cut to -799.
TEST(VRMBase, ConvertToMilliRoundsHalvesUpward)
{
    const struct
    {
        float fVolts;
        LONG nMilli;
    } cases[] = {
        {0.0f, 0}, {1.0625f, 1063}, {0.8f, 800}, {1.2f, 1200}, {0.00049f, 0}, {-0.0125f, -12}, {-0.8f, -800},
        {1.8999f, 1900},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nMilli, CHALVRMImplementation::ConvertToMilli(c.fVolts)) << c.fVolts;

    // Out of range values are limited instead of overflowing.
    EXPECT_EQ(LONG_MAX, CHALVRMImplementation::ConvertToMilli(FLT_MAX));
    // Both limits matter, as drivers use FLT_MAX for a failed reading and converting an out of
    // range float to an integer is undefined in C++.
    EXPECT_EQ(LONG_MIN, CHALVRMImplementation::ConvertToMilli(-FLT_MAX));
}

// The top five bits are a signed exponent and the low eleven a signed mantissa. 0xE8C8 has
// exponent bits 11101 (-3) and mantissa 0x0C8 (200), so 200 / 8 = 25. 0x07FF has all mantissa bits
// set, which is -1 and not 2047.
TEST(VRMBase, DecodesLinear11)
{
    EXPECT_FLOAT_EQ(25.0f, CHALVRMImplementation::ConvertLinearDataFormat(0xE8C8));      // e -3, m 200
    EXPECT_FLOAT_EQ(3.796875f, CHALVRMImplementation::ConvertLinearDataFormat(0xD0F3));  // e -6, m 243
    EXPECT_FLOAT_EQ(-1.0f, CHALVRMImplementation::ConvertLinearDataFormat(0x07FF));      // e 0, m -1
    EXPECT_FLOAT_EQ(12.0f * 4.0f, CHALVRMImplementation::ConvertLinearDataFormat((2 << 11) | 12));
    // The largest exponent with the most negative mantissa stays defined.
    EXPECT_FLOAT_EQ(-1024.0f * 32768.0f, CHALVRMImplementation::ConvertLinearDataFormat(0x7C00 | 0x0400));
}

// GetTargetName(0) gives the name of the target and GetTargetName(1) that of the control. Values
// past the last name give an empty string, so callers get text for any number tried here.
TEST(VRMBase, NamesTargetsAndControls)
{
    const char* const targets[] = {"VDDC", "MVDDC", "VDDCI", "MSVDD", "PEXVDD", "1V8", "1V2", "", ""};
    const char* const controls[] = {"Core", "Memory", "Aux", "Aux2", ""};
    for (DWORD t = 0; t < 9; t++)
    {
        EXPECT_STREQ(targets[t], CHALVRMImplementation::ConvertTargetName(t)) << t;
        CTestChipVRM vrm;
        vrm.SetTarget(t);
        EXPECT_STREQ(targets[t], vrm.GetTargetName(0)) << t;
    }
    for (DWORD c = 0; c < 5; c++)
    {
        CTestChipVRM vrm;
        vrm.SetControl(c);
        EXPECT_STREQ(controls[c], vrm.GetControlName()) << c;
        EXPECT_STREQ(controls[c], vrm.GetTargetName(1)) << c;
    }
    EXPECT_STREQ("", CHALVRMImplementation::ConvertTargetName(0xFFFFFFFF));
}

// A new driver has no owner and no script, and its register cache is zeroed and marked invalid.
// Bus and address 0 are therefore no sign of a detected chip; the result of Init is.
TEST(VRMBase, StartsEmpty)
{
    CTestChipVRM vrm;
    EXPECT_EQ(nullptr, vrm.GetHALImplementation());
    EXPECT_EQ(0u, vrm.GetDefaultVoltageOverride());
    EXPECT_EQ(nullptr, vrm.GetRestoreDefaultsScript());
    EXPECT_EQ(0u, vrm.GetRestoreDefaultsScriptSize());
    EXPECT_EQ(0, vrm.IsCacheValid());
    EXPECT_EQ(0, vrm.GetBus());
    EXPECT_EQ(0, vrm.GetDev());
    for (int r = 0; r < 256; r++)
        ASSERT_EQ(0, vrm.GetCacheData((BYTE)r));
    EXPECT_STREQ("I2C_BUS_00_DEV_00", vrm.GetCacheName());
    // The base operations.
    EXPECT_EQ(0u, vrm.GetVoltageMin());
    EXPECT_EQ(0u, vrm.GetVoltageMax());
    EXPECT_EQ(0, vrm.GetVoltageBoostMin());
    EXPECT_EQ(0, vrm.GetVoltageBoostMax());
    EXPECT_EQ(0, vrm.IsAutoVoltageControlSupported());
    EXPECT_EQ(0u, vrm.GetVoltageBoostUnits());
}

// GetCache hands out the driver's own storage for writing. Filling it does not mark it valid; that
// is a separate call.
TEST(VRMBase, RegisterCacheIsTheHosts)
{
    CTestChipVRM vrm;
    vrm.GetCache()[0xC9] = 0x7E;
    vrm.SetCacheValid(1);
    EXPECT_EQ(0x7E, vrm.GetCacheData(0xC9));
    EXPECT_EQ(1, vrm.IsCacheValid());
}

// The driver copies the bytes, so the caller's buffer may change or go away. Passing the driver
// its own script must work too, which rules out freeing the old copy before the new one is made.
TEST(VRMBase, RestoreDefaultsScriptIsAnOwnedCopy)
{
    CTestChipVRM vrm;
    BYTE data[4] = {0xD4, 0x40, 0xD5, 0x41};
    vrm.SetRestoreDefaultsScript(data, 4);
    data[1] = 0;
    ASSERT_EQ(4u, vrm.GetRestoreDefaultsScriptSize());
    EXPECT_EQ(0x40, vrm.GetRestoreDefaultsScript()[1]);

    // Handing the object its own script back keeps it intact.
    vrm.SetRestoreDefaultsScript(vrm.GetRestoreDefaultsScript(), vrm.GetRestoreDefaultsScriptSize());
    ASSERT_EQ(4u, vrm.GetRestoreDefaultsScriptSize());
    EXPECT_EQ(0xD5, vrm.GetRestoreDefaultsScript()[2]);

    // A missing pointer or a zero size clears the script. Pointer and size are reset together, so
    // no later walk sees a size without data.
    vrm.SetRestoreDefaultsScript(NULL, 4);
    EXPECT_EQ(nullptr, vrm.GetRestoreDefaultsScript());
    EXPECT_EQ(0u, vrm.GetRestoreDefaultsScriptSize());

    vrm.SetRestoreDefaultsScript(data, 4);
    vrm.SetRestoreDefaultsScript(data, 0);
    EXPECT_EQ(nullptr, vrm.GetRestoreDefaultsScript());
    EXPECT_EQ(0u, vrm.GetRestoreDefaultsScriptSize());

    vrm.SetRestoreDefaultsScript(data, 4);
    vrm.DestroyRestoreDefaultsScript();
    EXPECT_EQ(nullptr, vrm.GetRestoreDefaultsScript());
    EXPECT_EQ(0u, vrm.GetRestoreDefaultsScriptSize());
}

// A script is a list of register and value pairs, so a lookup must step by two. A search byte by
// byte would take the value 0xD6 for a register, and the odd byte 0xD8 has no value to return.
TEST(VRMBase, ScriptLookupsUseWholePairsOnly)
{
    CTestChipVRM vrm;
    // Pairs (0xD5, 0x10), (0x20, 0xD6), (0xD7, 0x30) and a trailing odd byte 0xD8.
    BYTE data[7] = {0xD5, 0x10, 0x20, 0xD6, 0xD7, 0x30, 0xD8};
    vrm.SetRestoreDefaultsScript(data, sizeof(data));

    // The arguments are a default, then the first and last register of a range. 0xD5 and 0xD7 both
    // lie in 0xD4 to 0xDB and the later pair is returned. No pair falls into 0xE0 to 0xE7, so the
    // default 0xD4 comes back.
    EXPECT_EQ(0xD7, vrm.GetScriptRegisterInUse(0xD4, 0xD4, 0xDB));
    EXPECT_EQ(0xD4, vrm.GetScriptRegisterInUse(0xD4, 0xE0, 0xE7));

    BYTE b = 0xEE;
    EXPECT_EQ(1, vrm.GetScriptRegisterValue(0xD7, b));
    EXPECT_EQ(0x30, b);
    // The seed is restored so that the failed lookups can be shown to leave the output alone.
    b = 0xEE;
    EXPECT_EQ(0, vrm.GetScriptRegisterValue(0xD6, b));  // a value byte, not a register
    EXPECT_EQ(0, vrm.GetScriptRegisterValue(0xD8, b));  // the odd byte
    EXPECT_EQ(0xEE, b);
}

// A failed read keeps the previous voltage, and before the first good one the answer is 0. The
// test chip counts in 10 mV units: 105 reads as 1050 mV.
TEST(VRMBase, LastGoodRule)
{
    CFakeGpu gpu;
    CFakeI2CChip* pChip = gpu.AddChip(0, 0x20);
    pChip->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    CTestChipVRM vrm;
    vrm.SetHALImplementation(&gpu);
    vrm.SetDetectionFilter("0x20");
    ASSERT_EQ(1, vrm.Init());

    pChip->SetReadFailure(TEST_CHIP_VALUE_REGISTER, 1);
    EXPECT_EQ(0u, vrm.GetVoltage());  // nothing good read yet
    pChip->SetReadFailure(TEST_CHIP_VALUE_REGISTER, 0);
    pChip->SetRegister(TEST_CHIP_VALUE_REGISTER, 105);
    EXPECT_EQ(1050u, vrm.GetVoltage());
    pChip->SetReadFailure(TEST_CHIP_VALUE_REGISTER, 1);
    EXPECT_EQ(1050u, vrm.GetVoltage());

    float fStored = 1.0f;
    // FLT_MAX marks a failed reading, and storing it must not replace the good value.
    CTestChipVRM::StoreReading(fStored, FLT_MAX);
    EXPECT_EQ(1.0f, fStored);
}

// Detection scan.
class VRMDetection : public ::testing::Test
{
protected:
    // Three buses, so that tests can tell a bus that was skipped from one that does not exist.
    VRMDetection() : m_gpu(3)
    {
        m_gpu.SetHAL(&m_host);
        m_vrm.SetHALImplementation(&m_gpu);
    }

    // The order of these members matters: they are destroyed in reverse, so the driver goes before
    // the GPU it points to, and the GPU before its host.
    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
    CTestChipVRM m_vrm;
};

// The chip would match if probed, so the failure and the empty log both come from the missing
// filter.
TEST_F(VRMDetection, EmptyFilterMakesNoTransfer)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    EXPECT_EQ(0, m_vrm.Init());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

// The filter only narrows the driver's own candidates: 0x00-0x7F covers 128 addresses, yet only
// 0x20 and 0x22 are probed. The outer loop is over buses, so 0x22 on bus 1 wins over 0x20 on bus
// 2.
TEST_F(VRMDetection, ScansBusesThenAddressesAndTakesTheFirstMatch)
{
    m_gpu.AddChip(1, 0x22)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    m_gpu.AddChip(2, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    m_vrm.SetDetectionFilter("0x00-0x7F");
    ASSERT_EQ(1, m_vrm.Init());
    EXPECT_EQ(1, m_vrm.GetBus());
    EXPECT_EQ(0x22, m_vrm.GetDev());
    EXPECT_STREQ("I2C_BUS_01_DEV_22", m_vrm.GetCacheName());

    // Buses 0 and 1 were probed at 0x20 then 0x22; bus 2 never.
    std::vector<std::pair<DWORD, BYTE>> probes;
    for (DWORD i = 0; i < m_gpu.Buses().GetLogCount(); i++)
    {
        FAKE_I2C_TRANSFER t;
        m_gpu.Buses().GetLogEntry(i, &t);
        probes.push_back(std::make_pair(t.dwBus, t.byAddress));
    }
    EXPECT_EQ((std::vector<std::pair<DWORD, BYTE>>{{0, 0x20}, {0, 0x22}, {1, 0x20}, {1, 0x22}}), probes);

    // The detection was recorded and the host got the register cache offer.
    DWORD dwBus = 0, dwAddress = 0;
    EXPECT_EQ(1, m_gpu.GetI2CDeviceDetectionCache(dwBus, dwAddress, "0x00-0x7F", "TESTVRM"));
    EXPECT_EQ(1u, dwBus);
    EXPECT_EQ(0x22u, dwAddress);
    // The host is asked to load first, and the save follows because this load did not succeed. The
    // 256 below is the number of registers passed with the save.
    EXPECT_EQ((std::vector<std::string>{"LoadVRMCache", "SaveVRMCache"}), m_host.Hooks());
    EXPECT_EQ(256u, m_host.m_calls[1].dwValue);
}

// Three chips carry the right ID, and only the one at bus 2, address 0x22 passes both parts of the
// filter. The zero counts show that the others were not even read.
TEST_F(VRMDetection, FiltersLimitBusesAndAddresses)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    m_gpu.AddChip(2, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    m_gpu.AddChip(2, 0x22)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);

    m_vrm.SetDetectionFilter("1-2:0x22");
    ASSERT_EQ(1, m_vrm.Init());
    EXPECT_EQ(2, m_vrm.GetBus());
    EXPECT_EQ(0x22, m_vrm.GetDev());
    EXPECT_EQ(0u, m_gpu.Buses().CountTransfers(0, 0x20, TEST_CHIP_ID_REGISTER, FAKE_I2C_READ));
    EXPECT_EQ(0u, m_gpu.Buses().CountTransfers(2, 0x20, TEST_CHIP_ID_REGISTER, FAKE_I2C_READ));

    CTestChipVRM other("OTHER");
    other.SetHALImplementation(&m_gpu);
    other.SetDetectionFilter("0x30-0x7F");  // none of its candidates
    EXPECT_EQ(0, other.Init());
}

// One chip answers with the wrong ID and the other has the right ID but cannot be read. Neither
// counts as found, and the host is not offered a register cache.
TEST_F(VRMDetection, WrongIdOrFailedReadIsNoChip)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x11);
    CFakeI2CChip* pChip = m_gpu.AddChip(0, 0x22);
    pChip->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    pChip->SetReadFailure(TEST_CHIP_ID_REGISTER, 1);
    m_vrm.SetDetectionFilter("0x20,0x22");
    EXPECT_EQ(0, m_vrm.Init());
    EXPECT_EQ(0, m_host.CountCalls("SaveVRMCache"));
}

TEST_F(VRMDetection, DetectionCacheHitMakesNoTransferAndPassesFullCount)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    // No chip exists at bus 2, address 0x22, so success proves that the cached position is taken
    // without a probe.
    m_gpu.SetI2CDeviceDetectionCache(2, 0x22, "0x20,0x22", "TESTVRM");

    CTestChipVRM vrm("TESTVRM", 0x5A, 2);  // its own scan would pass 2
    vrm.SetHALImplementation(&m_gpu);
    vrm.SetDetectionFilter("0x20,0x22");
    ASSERT_EQ(1, vrm.Init());
    EXPECT_EQ(2, vrm.GetBus());
    EXPECT_EQ(0x22, vrm.GetDev());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    ASSERT_EQ(1, m_host.CountCalls("SaveVRMCache"));
    EXPECT_EQ(256u, m_host.m_calls.back().dwValue);

    // Another part name or filter text misses.
    CTestChipVRM other("OTHER", 0x5A);
    other.SetHALImplementation(&m_gpu);
    other.SetDetectionFilter("0x20,0x22");
    // The miss leads to a scan, which finds the real chip at bus 0, address 0x20.
    ASSERT_EQ(1, other.Init());
    EXPECT_EQ(0, other.GetBus());
    EXPECT_EQ(0x20, other.GetDev());
}

// After a scan the count comes from the driver, here 2, whereas a detection cache hit passes 256.
TEST_F(VRMDetection, ScanPassesTheChipsCountAndLoadedCacheSkipsSave)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    CTestChipVRM vrm("TESTVRM", 0x5A, 2);
    vrm.SetHALImplementation(&m_gpu);
    vrm.SetDetectionFilter("0x20");
    ASSERT_EQ(1, vrm.Init());
    EXPECT_EQ(2u, m_host.m_calls.back().dwValue);

    m_host.ClearCalls();
    // Makes the fake host report a loaded cache. The new name "AGAIN" misses the detection cache,
    // so this driver also goes through the scan.
    m_host.m_nLoadVRMCache = 1;
    CTestChipVRM again("AGAIN", 0x5A);
    again.SetHALImplementation(&m_gpu);
    again.SetDetectionFilter("0x20");
    ASSERT_EQ(1, again.Init());
    EXPECT_EQ((std::vector<std::string>{"LoadVRMCache"}), m_host.Hooks());
}

TEST_F(VRMDetection, CacheSwitchedOffScansAgain)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    m_gpu.SetI2CDeviceDetectionCache(0, 0x22, "0x20,0x22", "TESTVRM");
    // The entry is stored before the switch goes off. It points to 0x22 while the chip sits at
    // 0x20, so the address found tells which path was taken.
    m_gpu.SetI2CDeviceDetectionCache((DWORD)0);
    m_vrm.SetDetectionFilter("0x20,0x22");
    ASSERT_EQ(1, m_vrm.Init());
    EXPECT_EQ(0x20, m_vrm.GetDev());
    EXPECT_NE(0u, m_gpu.GetTransferCount());
}

// The owner, its host and its buses can each be absent. Without an owner every call gives 0, and
// without a bus the scan has nothing to visit.
TEST(VRMDetectionOwner, WithoutOwnerOrHostNothingCrashes)
{
    CTestChipVRM orphan;
    orphan.SetDetectionFilter("0x20");
    EXPECT_EQ(0, orphan.Init());
    EXPECT_EQ(0, orphan.InitFromCache());
    EXPECT_EQ(0, orphan.InitCache(256));
    EXPECT_EQ(0u, orphan.GetVoltage());

    // An owner without a CHAL: detection works, the host hooks are skipped.
    CFakeGpu gpu;
    gpu.AddChip(0, 0x22)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    CTestChipVRM vrm;
    vrm.SetHALImplementation(&gpu);
    vrm.SetDetectionFilter("0x20,0x22");
    EXPECT_EQ(1, vrm.Init());
    EXPECT_EQ(0x22, vrm.GetDev());

    // An owner without buses.
    CFakeGpu busless(0);
    CTestChipVRM none;
    none.SetHALImplementation(&busless);
    none.SetDetectionFilter("0x20");
    EXPECT_EQ(0, none.Init());
}

// The script is present and restoring is reported as supported, yet the call leaves the bus
// untouched. The log is cleared after Init because detection itself reads the chip.
TEST_F(VRMDetection, RestoreDefaultsWritesNothing)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0x5A);
    m_vrm.SetDetectionFilter("0x20");
    ASSERT_EQ(1, m_vrm.Init());
    BYTE script[2] = {0xD4, 0x40};
    m_vrm.SetRestoreDefaultsScript(script, 2);
    m_gpu.ClearLog();
    EXPECT_EQ(1, m_vrm.IsRestoreDefaultsSupported());
    m_vrm.RestoreDefaults();
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
}

}  // namespace
