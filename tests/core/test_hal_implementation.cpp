// The per-GPU base: the bodies it gives its subclasses, the readings it takes from the
// low-level hardware interface, and its small members.
#include <gtest/gtest.h>

#include <string.h>

#include "DisplayDeviceManager.h"
#include "HALImplementationNVAPI.h"
#include "HALVRMImplementation.h"
#include "LowLevelHwInterface.h"
#include "RecordingGpu.h"
#include "TestHost.h"
#include "TestHostGpu.h"
#include "VeltraTestMode.h"

namespace
{

// Describes one made-up adapter whose identity fields all differ, so a test can tell which field
// an answer came from. Tests may change fields of the returned copy before adding it. The texts
// are string literals, so their pointers stay valid after the return.
VELTRA_TEST_ADAPTER Adapter(int bHasLocation)
{
    VELTRA_TEST_ADAPTER adapter;
    // Fields not assigned below must read as zero or null rather than leftover stack contents.
    memset(&adapter, 0, sizeof(adapter));
    adapter.bHasLocation = bHasLocation;
    adapter.dwBus = 3;
    // Device number above the low three bits, function number in them: (2 << 3) | 1 is 17, which
    // the located hardware string shows as DEV_2 and FN_1.
    adapter.dwDevFn = (2 << 3) | 1;
    adapter.dwVendorID = 0x10DE;
    adapter.dwDeviceID = 0x1B80;
    adapter.dwSubsysID = 0x12345678;
    adapter.dwRevision = 0xA1;
    adapter.pszDeviceString = "Test Adapter";
    adapter.pszDriverVersion = "31.0.15.1234";
    adapter.pszCoreFamily = "GP104";
    adapter.pszCoreFamilyAlias = "";
    // The two keys differ on purpose: the registry key test tells by the text which of them was
    // chosen.
    adapter.pszDeviceKey = "SYSTEM\\Video\\{0}\\0000";
    adapter.pszDriverKey = "SYSTEM\\Class\\{1}\\0000";
    return adapter;
}

// The adapters and registers live in CVeltraTestMode's static state, shared by the whole process,
// so the fixture resets it on both sides of each test. Otherwise adapter indexes and write counts
// would carry over.
class HalImplementation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVeltraTestMode::Reset();
        CVeltraTestMode::Enable(1);
    }
    void TearDown() override
    {
        // The interface goes while the test mode's state still exists; the reset comes last.
        delete m_pHwInterface;
        m_pHwInterface = NULL;
        CVeltraTestMode::Reset();
    }

    // A working interface for the adapter, bound and initialised.
    CLowLevelHwInterface* MakeHwInterface(const VELTRA_TEST_ADAPTER& adapter, DWORD dwMemAmount = 0)
    {
        // This index ties the steps together: the hardware data and the client registration must
        // both name the adapter just added.
        DWORD dwAdapter = CVeltraTestMode::AddAdapter(adapter);
        VELTRA_TEST_HW_INTERFACE hw;
        memset(&hw, 0, sizeof(hw));
        hw.dwMemAmount = dwMemAmount;
        CVeltraTestMode::SetHwInterface(dwAdapter, hw);
        // The manager is initialised only after the adapter and its hardware data are in place,
        // and the interface is registered with it before its own Init. Keep this order.
        EXPECT_GE(m_manager.Init(), 0);
        // A second call in one test frees the interface handed out before, so no GPU may still
        // hold that pointer.
        delete m_pHwInterface;
        m_pHwInterface = new CLowLevelHwInterface();
        m_manager.RegisterClient(m_pHwInterface, dwAdapter);
        EXPECT_GE(m_pHwInterface->Init(), 0);
        return m_pHwInterface;
    }

    CDisplayDeviceManager m_manager;
    // Owned by the fixture. Tests set their GPU's interface back to NULL before the GPU goes out
    // of scope and leave the deletion to MakeHwInterface or TearDown.
    CLowLevelHwInterface* m_pHwInterface = NULL;
};

}  // namespace

TEST_F(HalImplementation, ClockReportingFollowsTheCurrentClocks)
{
    struct ROW
    {
        DWORD dwCore, dwShader, dwMemory;
        int bCore, bShader, bMemory;
    };
    // A flag is expected exactly where the clock is nonzero. The last row has no core clock but
    // both others, so each answer must depend on its own clock alone.
    const ROW rows[] = {
        {0, 0, 0, 0, 0, 0},
        {1500000, 0, 0, 1, 0, 0},
        {0, 3000000, 7000000, 0, 1, 1},
    };
    for (const ROW& row : rows)
    {
        CTestHostGpu gpu;
        gpu.m_dwCurrentCoreClock = row.dwCore;
        gpu.m_dwCurrentShaderClock = row.dwShader;
        gpu.m_dwCurrentMemoryClock = row.dwMemory;
        EXPECT_EQ(row.bCore, gpu.IsCoreClockReportingSupported());
        EXPECT_EQ(row.bShader, gpu.IsShaderClockReportingSupported());
        EXPECT_EQ(row.bMemory, gpu.IsMemoryClockReportingSupported());
    }
}

// The GPU reading only needs the call to succeed; board and memory also need a nonzero value.
TEST_F(HalImplementation, TemperatureSupportFromTheVendorReadings)
{
    CTestHostGpu gpu;
    EXPECT_EQ(0, gpu.IsGpuTemperatureReportingSupportedImp());
    // The call now succeeds while the board and memory values are still unset, which separates the
    // GPU's answer (1) from the other two (0).
    gpu.m_bTemperaturesOk = 1;
    EXPECT_EQ(1, gpu.IsGpuTemperatureReportingSupportedImp());
    EXPECT_EQ(0, gpu.IsPcbTemperatureReportingSupportedImp());
    EXPECT_EQ(0, gpu.IsMemoryTemperatureReportingSupportedImp());
    gpu.m_nPcbTemperature = 41;
    gpu.m_nMemoryTemperature = 55;
    EXPECT_EQ(1, gpu.IsPcbTemperatureReportingSupportedImp());
    EXPECT_EQ(1, gpu.IsMemoryTemperatureReportingSupportedImp());
}

TEST_F(HalImplementation, IdentityFromTheHardwareInterface)
{
    CTestHostGpu gpu;
    // Without an interface the getters give an empty string or 0 instead of failing.
    EXPECT_EQ(CString(""), gpu.GetHardwareString(0));
    EXPECT_EQ(0, gpu.GetLocation(NULL, NULL, NULL));
    EXPECT_EQ(0u, gpu.GetOnboardMemory());

    VELTRA_TEST_ADAPTER adapter = Adapter(1);
    // A non-empty alias wins over the family name, so GetCoreFamilyStr is expected to give Pascal
    // and not GP104.
    adapter.pszCoreFamilyAlias = "Pascal";
    gpu.SetHwInterface(MakeHwInterface(adapter, 8388608));
    EXPECT_EQ(CString("VEN_10DE&DEV_1B80&SUBSYS_12345678&REV_A1"), gpu.GetHardwareString(0));
    EXPECT_EQ(CString("VEN_10DE&DEV_1B80&SUBSYS_12345678&REV_A1&BUS_3&DEV_2&FN_1"), gpu.GetHardwareString(1));
    BYTE b = 0, d = 0;
    // Each output pointer is optional: the function number is left out here and the call still
    // reports success.
    EXPECT_EQ(1, gpu.GetLocation(&b, &d, NULL));
    EXPECT_EQ(3, b);
    EXPECT_EQ(2, d);
    EXPECT_EQ(CString("Test Adapter"), gpu.GetDeviceStr());
    EXPECT_EQ(CString("31.0.15.1234"), gpu.GetDriverStr(0));
    EXPECT_EQ(CString("Pascal"), gpu.GetCoreFamilyStr());
    EXPECT_EQ(8388608u, gpu.GetOnboardMemory());
    gpu.SetHwInterface(NULL);
}

TEST_F(HalImplementation, NoLocationMakesTheLocatedStringEmpty)
{
    CTestHostGpu gpu;
    gpu.SetHwInterface(MakeHwInterface(Adapter(0)));
    EXPECT_EQ(CString("VEN_10DE&DEV_1B80&SUBSYS_12345678&REV_A1"), gpu.GetHardwareString(0));
    // Asking for the location when there is none empties the whole string; it does not fall back
    // to the shorter form above.
    EXPECT_EQ(CString(""), gpu.GetHardwareString(1));
    EXPECT_EQ(0, gpu.GetLocation(NULL, NULL, NULL));
    EXPECT_EQ(CString("GP104"), gpu.GetCoreFamilyStr());  // no alias: the family
    gpu.SetHwInterface(NULL);
}

// An empty text is asked for again; the first non-empty one stays.
TEST_F(HalImplementation, CachedHardwareStringKeepsTheFirstText)
{
    CTestHostGpu gpu;
    EXPECT_EQ(CString(""), gpu.GetCachedHardwareString(0));
    gpu.SetHwInterface(MakeHwInterface(Adapter(1)));
    EXPECT_EQ(CString("VEN_10DE&DEV_1B80&SUBSYS_12345678&REV_A1"), gpu.GetCachedHardwareString(0));
    gpu.SetHwInterface(NULL);
    // The interface is gone, so this text can only come from the cache. The located form was never
    // asked for while the interface was set, so it is still empty: the two forms are cached apart.
    EXPECT_EQ(CString("VEN_10DE&DEV_1B80&SUBSYS_12345678&REV_A1"), gpu.GetCachedHardwareString(0));
    EXPECT_EQ(CString(""), gpu.GetCachedHardwareString(1));
}

TEST_F(HalImplementation, RegistersNeedAnInterface)
{
    CTestHostGpu gpu;
    // Without an interface the write is dropped and the read gives 0; the write count shows that
    // nothing reached the registers.
    gpu.WriteRegisterUlong(0x10, 0x12345678);
    EXPECT_EQ(0u, gpu.ReadRegisterUlong(0x10));
    EXPECT_EQ(0u, CVeltraTestMode::GetRegisterWriteCount());

    gpu.SetHwInterface(MakeHwInterface(Adapter(1)));
    CVeltraTestMode::SetHwRegister(0, 0x20, 0xAABBCCDD);
    EXPECT_EQ(0xAABBCCDDu, gpu.ReadRegisterUlong(0x20));
    // Narrower reads give the low end of the same value: 0xAABBCCDD becomes 0xCCDD, then 0xDD.
    EXPECT_EQ(0xCCDDu, gpu.ReadRegisterUshort(0x20));
    EXPECT_EQ(0xDDu, gpu.ReadRegisterUchar(0x20));
    gpu.WriteRegisterUchar(0x30, 0x5A);
    EXPECT_EQ(1u, CVeltraTestMode::GetRegisterWriteCount());
    EXPECT_EQ(0x5Au, CVeltraTestMode::GetHwRegister(0, 0x30, 1));
    gpu.SetHwInterface(NULL);
}

TEST_F(HalImplementation, RegistryKeyNeedsTheFacadeAndADevice)
{
    VELTRA_TEST_ADAPTER first = Adapter(1);
    VELTRA_TEST_ADAPTER second = Adapter(1);
    // With no device key, the second adapter must answer with its driver key.
    second.pszDeviceKey = "";
    CVeltraTestMode::AddAdapter(first);
    CVeltraTestMode::AddAdapter(second);

    CTestHost host;
    ASSERT_GE(host.m_displayDeviceManager.Init(), 0);
    CTestHostGpu gpu;
    gpu.m_dwDevice = 0;
    EXPECT_EQ(CString(""), gpu.GetRegistryKey());  // no facade yet
    EXPECT_EQ(nullptr, gpu.GetDisplayDeviceManager());
    gpu.SetHAL(&host);
    EXPECT_EQ(host.GetDisplayDeviceManager(), gpu.GetDisplayDeviceManager());
    EXPECT_EQ(CString("SYSTEM\\Video\\{0}\\0000"), gpu.GetRegistryKey());
    gpu.m_dwDevice = 1;
    EXPECT_EQ(CString("SYSTEM\\Class\\{1}\\0000"), gpu.GetRegistryKey());
    // An index that matches no adapter gives an empty key, even with the facade set.
    gpu.m_dwDevice = 0xFFFFFFFF;
    EXPECT_EQ(CString(""), gpu.GetRegistryKey());
}

TEST_F(HalImplementation, VendorTestsAndAccessibilityState)
{
    CHALImplementationNVAPI nvidia;
    EXPECT_EQ(1, nvidia.IsNVIDIA());
    EXPECT_EQ(0, nvidia.IsATI());
    EXPECT_EQ(0, nvidia.IsIntel());

    CTestHostGpu gpu;
    // The answers are joined with a bitwise or, so 0 proves that all three are 0.
    EXPECT_EQ(0, gpu.IsNVIDIA() | gpu.IsATI() | gpu.IsIntel());
    EXPECT_EQ(1, gpu.GetAccessibilityState());
    // GetAccessibilityState answers from a saved state: the change to m_bAccessible shows only
    // after SaveAccessibilityState.
    gpu.m_bAccessible = 0;
    EXPECT_EQ(1, gpu.GetAccessibilityState());
    gpu.SaveAccessibilityState();
    EXPECT_EQ(0, gpu.GetAccessibilityState());
}

namespace
{

// A regulator whose every reading tells its rail and operation: rail * 100 + the
// operation's number; the settings are kept.
class CNumberedVRM : public CHALVRMImplementation
{
public:
    // Rail 2 has base 200, so its minimum voltage reads 201 and its lowest boost -203. No two
    // readings share a number across rails 1 to 4.
    explicit CNumberedVRM(LONG nRail) : m_nBase(nRail * 100) {}

    DWORD GetVoltageMin() override { return m_nBase + 1; }
    DWORD GetVoltageMax() override { return m_nBase + 2; }
    LONG GetVoltageBoostMin() override { return -(m_nBase + 3); }
    LONG GetVoltageBoostMax() override { return m_nBase + 4; }
    // The support tests answer with numbers too, so a member that reduced the answer to 0 or 1
    // would fail the comparison.
    int IsVoltageControlSupported() override { return m_nBase + 5; }
    int IsAutoVoltageControlSupported() override { return m_nBase + 6; }
    DWORD GetVoltage() override { return m_nBase + 7; }
    DWORD GetDefaultVoltage() override { return m_nBase + 8; }
    void SetVoltage(DWORD dwVoltage) override { m_dwSetVoltage = dwVoltage; }
    int IsVoltageBoostControlSupported() override { return m_nBase + 10; }
    LONG GetVoltageBoost() override { return m_nBase + 11; }
    DWORD GetVoltageBoostUnits() override { return m_nBase + 12; }
    LONG GetDefaultVoltageBoost() override { return m_nBase + 13; }
    void SetVoltageBoost(LONG nVoltageBoost) override { m_nSetVoltageBoost = nVoltageBoost; }
    int IsVoltageReportingSupported() override { return m_nBase + 15; }
    DWORD GetCurrentVoltage() override { return m_nBase + 16; }
    CString GetName() override { return CString("Numbered"); }
    int IsRestoreDefaultsSupported() override { return 0; }
    void RestoreDefaults() override {}

    LONG m_nBase;
    DWORD m_dwSetVoltage = 0;
    LONG m_nSetVoltageBoost = 0;
};

// Rails numbered Gpu 1, Memory 2, Aux 3, Aux2 4.
class CNumberedRailsGpu : public CRecordingGpu
{
public:
    CNumberedRailsGpu()
    {
        // Each regulator is stored twice: in the base's pointer, which the rail members go
        // through, and in m_pRails, which keeps the derived type so the test can read the recorded
        // settings.
        m_pVRMImplementationVDDC = m_pRails[0] = new CNumberedVRM(1);
        m_pVRMImplementationMVDDC = m_pRails[1] = new CNumberedVRM(2);
        m_pVRMImplementationAUX = m_pRails[2] = new CNumberedVRM(3);
        m_pVRMImplementationAUX2 = m_pRails[3] = new CNumberedVRM(4);
    }

    CNumberedVRM* m_pRails[4];  // deleted with the GPU object (its children)
};

struct RAIL_READING_CASE
{
    const char* lpName;
    long long (*pfnRead)(CHALImplementation& gpu);
    // Wide enough for both the DWORD and the LONG readings, so negative boosts and unsigned
    // voltages compare without changing value.
    long long nExpected;
};

}  // namespace

// Every rail member reaches the regulator of its own rail and its own operation.
TEST(HalImplementationRails, EachMemberReachesItsRailAndOperation)
{
// Turns a member name into a table row: the name as text for the failure message, a lambda that
// calls it, and the expected number.
#define RAIL_READ(Member, Expected) \
    {#Member, [](CHALImplementation& gpu) { return (long long)gpu.Member(); }, Expected}
// Pastes the rail's name into each member name. Pass n as a plain number, since it is multiplied
// without parentheses: rail 3 expects 301 for its minimum voltage.
#define RAIL_READINGS(Rail, n) \
    RAIL_READ(Get##Rail##VoltageMin, n * 100 + 1), RAIL_READ(Get##Rail##VoltageMax, n * 100 + 2), \
        RAIL_READ(Get##Rail##VoltageBoostMin, -(n * 100 + 3)), RAIL_READ(Get##Rail##VoltageBoostMax, n * 100 + 4), \
        RAIL_READ(Is##Rail##VoltageControlSupported, n * 100 + 5), \
        RAIL_READ(Is##Rail##AutoVoltageControlSupported, n * 100 + 6), RAIL_READ(Get##Rail##Voltage, n * 100 + 7), \
        RAIL_READ(GetDefault##Rail##Voltage, n * 100 + 8), \
        RAIL_READ(Is##Rail##VoltageBoostControlSupported, n * 100 + 10), \
        RAIL_READ(Get##Rail##VoltageBoost, n * 100 + 11), RAIL_READ(GetDefault##Rail##VoltageBoost, n * 100 + 13), \
        RAIL_READ(Is##Rail##VoltageReportingSupported, n * 100 + 15), \
        RAIL_READ(GetCurrent##Rail##Voltage, n * 100 + 16)
    // The boost units are listed apart because only the Gpu rail's member is read: 1 * 100 + 12 is
    // 112.
    const RAIL_READING_CASE cases[] = {
        RAIL_READINGS(Gpu, 1), RAIL_READINGS(Memory, 2), RAIL_READINGS(Aux, 3), RAIL_READINGS(Aux2, 4),
        RAIL_READ(GetGpuVoltageBoostUnits, 112),
    };
#undef RAIL_READINGS
#undef RAIL_READ

    CNumberedRailsGpu gpu;
    for (const RAIL_READING_CASE& c : cases)
        EXPECT_EQ(c.nExpected, c.pfnRead(gpu)) << c.lpName;

    // All setters run before any check, each with its own value, so a setter that reached the
    // wrong rail would leave a wrong or missing value behind.
    gpu.SetGpuVoltage(1001);
    gpu.SetMemoryVoltage(1002);
    gpu.SetAuxVoltage(1003);
    gpu.SetAux2Voltage(1004);
    gpu.SetGpuVoltageBoost(-1);
    gpu.SetMemoryVoltageBoost(-2);
    gpu.SetAuxVoltageBoost(-3);
    gpu.SetAux2VoltageBoost(-4);
    for (int i = 0; i < 4; i++)
    {
        // Index 2 is the Aux rail: it must hold 1003, and a boost of -3.
        EXPECT_EQ(1001u + i, gpu.m_pRails[i]->m_dwSetVoltage) << i;
        EXPECT_EQ(-1 - i, gpu.m_pRails[i]->m_nSetVoltageBoost) << i;
    }
}
