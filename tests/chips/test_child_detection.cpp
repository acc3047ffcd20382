// The child detection of a GPU object: rail routing with the AUX and AUX2 maps, the
// candidate and hook order, the retry rule with its pauses, the generic fallback, the
// teardown and capture order, and the voltage forwarders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeGpu.h"
#include "FakeGpuHost.h"
#include "HALVRMImplementationGeneric.h"
#include "TestChips.h"
#include "chips/ChildChipCandidates.h"

namespace
{

// Three regulator and two sensor classes, each with its own name and ID byte.
template <int N>
class CTableVRM : public CTestChipVRM
{
public:
    // N selects both name and ID: 0 gives VRMA with 0xA0, 1 gives VRMB with 0xA1, and 2 gives VRMC
    // with 0xA2. The constructor takes no arguments, so the class alone defines the chip.
    CTableVRM() : CTestChipVRM(N == 0 ? "VRMA" : N == 1 ? "VRMB" : "VRMC", (BYTE)(0xA0 + N)) {}
};

template <int N>
class CTableSensor : public CTestChipSensor
{
public:
    // Sensor IDs start at 0xB0, apart from the regulators' 0xA0 to 0xA2, so a fake chip set up for
    // one kind does not identify as the other, even at the same address.
    CTableSensor() : CTestChipSensor(N == 0 ? "SENSA" : "SENSB", (BYTE)(0xB0 + N)) {}
};

// Table order is the order in which candidates are offered, and the expected lists below depend on
// it. The generic driver is not listed here; detection adds it after these entries.
const VRM_CANDIDATE g_testVRMs[] = {
    VRM_CANDIDATE_ENTRY(CTableVRM<0>),
    VRM_CANDIDATE_ENTRY(CTableVRM<1>),
    VRM_CANDIDATE_ENTRY(CTableVRM<2>),
};

const SENSOR_CANDIDATE g_testSensors[] = {
    SENSOR_CANDIDATE_ENTRY(CTableSensor<0>),
    SENSOR_CANDIDATE_ENTRY(CTableSensor<1>),
};

DWORD g_dwPauses = 0;
// Stands in for the real pause, so retries take no time and can be counted. It also checks that
// each requested pause is one millisecond.
void CountPause(DWORD dwMilliseconds)
{
    EXPECT_EQ(1u, dwMilliseconds);
    g_dwPauses++;
}

// Gives each test a fake GPU attached to a recording host, with the candidate tables and pause
// function replaced. Those replacements are static state outside the fixture, so the destructor
// has to put them back or later tests would run with them.
class ChildDetection : public ::testing::Test
{
protected:
    ChildDetection()
    {
        CChildChipCandidates::SetVRMCandidates(g_testVRMs, 3);
        CChildChipCandidates::SetSensorCandidates(g_testSensors, 2);
        // SetPause returns the function it replaces, which is kept for the destructor.
        m_pfnPause = CChildChipCandidates::SetPause(&CountPause);
        g_dwPauses = 0;
        TestChipDeletions().clear();
        m_gpu.SetHAL(&m_host);
    }
    ~ChildDetection() override
    {
        // Children are deleted while the host and the test tables are still in place. Passing NULL
        // afterwards brings the library tables back.
        m_gpu.UninitChildren();
        CChildChipCandidates::SetVRMCandidates(NULL, 0);
        CChildChipCandidates::SetSensorCandidates(NULL, 0);
        CChildChipCandidates::SetPause(m_pfnPause);
    }

    // Describes the rails in the fixed order VDDC, MVDDC, AUX, AUX2, each as "name@target/control
    // name", or "-" when empty. One vector comparison thus checks which driver sits where.
    std::vector<std::string> Rails()
    {
        CHALVRMImplementation* rails[4] = {m_gpu.GetVRMImplementationVDDC(), m_gpu.GetVRMImplementationMVDDC(),
                                           m_gpu.GetVRMImplementationAUX(), m_gpu.GetVRMImplementationAUX2()};
        std::vector<std::string> names;
        for (CHALVRMImplementation* p : rails)
        {
            names.push_back(p ? std::string(p->GetName()) + "@" + std::to_string(p->GetTarget()) + "/" +
                                    std::string(p->GetControlName())
                              : std::string("-"));
        }
        return names;
    }

    // Declared before m_gpu, so it is destroyed after the GPU that points to it.
    CFakeGpuHost m_host;
    CFakeGpu m_gpu;
    PFN_DETECTION_PAUSE m_pfnPause;
};

// With empty maps, targets 0, 1, 2 and 5 fill core, memory, AUX and AUX2; 3 and 4 are not offered
// because AUX is already filled. A map moves a named target to its rail and bars the default
// targets from it. With "VDDCI" for AUX2, target 2 goes to AUX2, 3 takes the free AUX, and 4 and 5
// have nowhere left to go.
TEST_F(ChildDetection, RoutesTargetsToRails)
{
    const struct
    {
        const char* lpAuxMap;
        const char* lpAux2Map;
        std::vector<std::string> candidates;
        std::vector<std::string> rails;  // VDDC, MVDDC, AUX, AUX2
    } cases[] = {
        {"", "", {"Generic@0", "Generic@1", "Generic@2", "Generic@5"},
         {"Generic@0/Core", "Generic@1/Memory", "Generic@2/Aux", "Generic@5/Aux2"}},
        {"MVDDC", "", {"Generic@0", "Generic@1", "Generic@5"},
         {"Generic@0/Core", "-", "Generic@1/Aux", "Generic@5/Aux2"}},
        {"", "VDDCI", {"Generic@0", "Generic@1", "Generic@2", "Generic@3"},
         {"Generic@0/Core", "Generic@1/Memory", "Generic@3/Aux", "Generic@2/Aux2"}},
        {"VDDC", "", {"Generic@0", "Generic@1", "Generic@5"},
         {"-", "Generic@1/Memory", "Generic@0/Aux", "Generic@5/Aux2"}},
        {"1V2", "PEXVDD", {"Generic@0", "Generic@1", "Generic@4", "Generic@6"},
         {"Generic@0/Core", "Generic@1/Memory", "Generic@6/Aux", "Generic@4/Aux2"}},
        // A map naming no target still takes its rail away; names compare case-sensitively.
        {"NONE", "vddc", {"Generic@0", "Generic@1"}, {"Generic@0/Core", "Generic@1/Memory", "-", "-"}},
    };
    for (const auto& c : cases)
    {
        // All cases run on one GPU, so the record is cleared to hold just the candidates of this
        // case. InitChildren() itself has to replace the rails of the previous case.
        m_host.m_candidates.clear();
        m_gpu.SetAuxMap(c.lpAuxMap);
        m_gpu.SetAux2Map(c.lpAux2Map);
        // Retry count 0 skips the table candidates and leaves the generic driver. With its filter
        // set it succeeds on each target offered, so the result depends on routing alone.
        m_gpu.SetI2CDeviceDetectionRetryCount(0);
        m_host.m_strGenericFilter = "1";
        m_gpu.InitChildren();
        EXPECT_EQ(c.candidates, m_host.VRMCandidates()) << c.lpAuxMap << "/" << c.lpAux2Map;
        EXPECT_EQ(c.rails, Rails()) << c.lpAuxMap << "/" << c.lpAux2Map;
    }
    // The core forwarders follow the core rail only.
    EXPECT_EQ(0u, m_gpu.GetGpuVoltage());
}

TEST_F(ChildDetection, OffersEveryCandidateInOrderWithTheHooks)
{
    // Filters are set so that each table candidate probes its addresses and pauses are counted. As
    // nothing is found, no rail fills up, and all 7 regulator and 20 sensor targets are walked.
    m_host.m_strDefaultVRMFilter = "0x20,0x22";  // nothing answers there
    m_host.m_strDefaultSensorFilter = "0x20,0x22";
    m_gpu.InitChildren();

    std::vector<std::string> expected;
    for (int t = 0; t < 7; t++)
    {
        // The generic driver closes the list of each target. It has no filter in this test, so it
        // fails and the rail stays empty.
        for (const char* lpName : {"VRMA", "VRMB", "VRMC", "Generic"})
            expected.push_back(std::string(lpName) + "@" + std::to_string(t));
    }
    EXPECT_EQ(expected, m_host.VRMCandidates());
    expected.clear();
    for (int t = 0; t < 20; t++)
    {
        for (const char* lpName : {"SENSA", "SENSB"})
            expected.push_back(std::string(lpName) + "@" + std::to_string(t));
    }
    EXPECT_EQ(expected, m_host.SensorCandidates());

    // The host hook opens the detection; every candidate passes PreInitVRM/PreInitSensor.
    std::vector<std::string> hooks = m_host.Hooks();
    // Stops the test here if no hook was recorded, since hooks[0] would otherwise read past the
    // end.
    ASSERT_FALSE(hooks.empty());
    EXPECT_EQ("PreInitI2CDevices", hooks[0]);
    // 7 targets times 4 drivers, the generic one included, make 28; sensors have no generic
    // driver, so 20 times 2 make 40.
    EXPECT_EQ(28, m_host.CountCalls("PreInitVRM"));
    EXPECT_EQ(40, m_host.CountCalls("PreInitSensor"));
    EXPECT_EQ(std::vector<std::string>(4, "-"), Rails());
    // One pause after each attempt with a filter: 7 regulator and 20 sensor targets.
    EXPECT_EQ(27u, g_dwPauses);
    // Each chip candidate probed both its addresses on the bus, nothing answered.
    EXPECT_EQ(7u * 3 * 2 + 20u * 2 * 2, m_gpu.GetTransferCount());
}

TEST_F(ChildDetection, RetriesOnlyWhileSomeCandidateHadAFilter)
{
    // Retry count 3, filters that match nothing.
    m_gpu.SetI2CDeviceDetectionRetryCount(3);
    // One filtered class per kind is enough to repeat the attempt for all classes of that kind,
    // including those without a filter.
    m_host.m_vrmFilters["VRMB"] = "0x7F";
    m_host.m_sensorFilters["SENSB"] = "0x7F";
    m_gpu.InitChildren();
    // 84 - 14 = 70, or 10 for each of the 7 targets: three attempts with three classes, then the
    // generic driver once after the last attempt.
    EXPECT_EQ(7u * 3 * 4 - 7 * 2, m_host.VRMCandidates().size());  // 3 attempts x 3 classes + generic
    EXPECT_EQ(20u * 3 * 2, m_host.SensorCandidates().size());
    // The last attempt is followed by a pause too: 27 targets times 3 make 81.
    EXPECT_EQ(27u * 3, g_dwPauses);

    // No filter anywhere: one attempt per target and no pause.
    m_host.m_candidates.clear();
    m_host.m_vrmFilters.clear();
    m_host.m_sensorFilters.clear();
    g_dwPauses = 0;
    // The retry count is still 3, so the single attempt per target comes from the missing filters.
    m_gpu.InitChildren();
    EXPECT_EQ(7u * 4, m_host.VRMCandidates().size());
    EXPECT_EQ(20u * 2, m_host.SensorCandidates().size());
    EXPECT_EQ(0u, g_dwPauses);
}

TEST_F(ChildDetection, HugeRetryCountStaysBounded)
{
    // The largest DWORD would mean an almost endless loop if taken literally, and -1 if read as
    // signed. The test accepts 3 to 16 pauses per target, 81 to 432 in total, without fixing the
    // exact cap.
    m_gpu.SetI2CDeviceDetectionRetryCount(0xFFFFFFFF);
    m_host.m_strDefaultVRMFilter = "0x7F";
    m_host.m_strDefaultSensorFilter = "0x7F";
    m_gpu.InitChildren();
    EXPECT_GE(g_dwPauses, 27u * 3);
    EXPECT_LE(g_dwPauses, 27u * 16);
}

TEST_F(ChildDetection, RetryCountZeroTriesOnlyTheGenericDriver)
{
    // This chip would identify as VRMA at the filtered address, so zero transfers below shows that
    // the table was skipped, not that there was nothing to find.
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA0);
    m_host.m_strDefaultVRMFilter = "0x20";
    m_host.m_strDefaultSensorFilter = "0x20";
    m_gpu.SetI2CDeviceDetectionRetryCount(0);
    m_gpu.InitChildren();
    EXPECT_EQ((std::vector<std::string>{"Generic@0", "Generic@1", "Generic@2", "Generic@3", "Generic@4", "Generic@5",
                                        "Generic@6"}),
              m_host.VRMCandidates());  // the generic driver gets no filter and fails
    // Sensors have no generic fallback, so retry count 0 leaves them without candidates.
    EXPECT_TRUE(m_host.SensorCandidates().empty());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_EQ(0u, g_dwPauses);
}

TEST_F(ChildDetection, SuccessEndsTheTarget)
{
    // At 0x22 VRMA reads 0xA1, expects 0xA0 and fails; VRMB then matches. The same chip may serve
    // several rails, so this repeats for targets 0, 1, 2 and 5.
    m_gpu.AddChip(0, 0x22)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA1);  // VRMB
    CFakeI2CChip* pSensorChip = m_gpu.AddChip(0, 0x20);
    pSensorChip->SetRegister(TEST_CHIP_ID_REGISTER, 0xB0);  // SENSA
    m_host.m_strDefaultVRMFilter = "0x22";
    m_host.m_strDefaultSensorFilter = "0x20";
    m_host.m_sensorFormulas["SENSA"] = "Temperature1";
    // The generic driver would succeed if it were offered, so its absence from the list proves
    // that the search stopped at VRMB.
    m_host.m_strGenericFilter = "1";
    m_host.m_dwSensorTargetMask = 1u << 5;  // TPCB2 only
    m_gpu.InitChildren();

    // VRMC and the generic driver are never constructed for a found rail; the later
    // targets of a filled rail are not tried at all.
    EXPECT_EQ((std::vector<std::string>{"VRMA@0", "VRMB@0", "VRMA@1", "VRMB@1", "VRMA@2", "VRMB@2", "VRMA@5",
                                        "VRMB@5"}),
              m_host.VRMCandidates());
    EXPECT_EQ((std::vector<std::string>{"VRMB@0/Core", "VRMB@1/Memory", "VRMB@2/Aux", "VRMB@5/Aux2"}), Rails());

    // Index 1 of the TPCB group is target 5, the one bit set in the mask.
    CHALSensorImplementation* pSensor = m_gpu.GetSensorImplementationTPCB(1);
    ASSERT_TRUE(pSensor != NULL);
    EXPECT_STREQ("SENSA", pSensor->GetName());
    EXPECT_EQ(5u, pSensor->GetTarget());
    // Set after detection, so the 48 must come from a fresh register read: the formula names
    // Temperature1, which reads this register.
    pSensorChip->SetRegister(TEST_CHIP_VALUE_REGISTER, 48);
    EXPECT_FLOAT_EQ(48.0f, pSensor->GetData());
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(i == 1 ? pSensor : nullptr, m_gpu.GetSensorImplementationTPCB(i));
        EXPECT_EQ(nullptr, m_gpu.GetSensorImplementationTGPU(i));
    }
    // Valid indices are 0 to 4; one past the end and a negative index answer null.
    EXPECT_EQ(nullptr, m_gpu.GetSensorImplementationTGPU(5));
    EXPECT_EQ(nullptr, m_gpu.GetSensorImplementationTVRM(-1));
    std::vector<std::string> sensors = m_host.SensorCandidates();
    // Target 5 was offered SENSA once and never SENSB, so success ends a sensor target as it does
    // a regulator target.
    EXPECT_EQ(1, std::count(sensors.begin(), sensors.end(), std::string("SENSA@5")));
    EXPECT_EQ(0, std::count(sensors.begin(), sensors.end(), std::string("SENSB@5")));
}

TEST_F(ChildDetection, NewDetectionStartsFromAnEmptyCache)
{
    m_gpu.AddChip(0, 0x22)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA1);
    m_host.m_strDefaultVRMFilter = "0x22";
    m_gpu.InitChildren();
    ASSERT_TRUE(m_gpu.GetVRMImplementationVDDC() != NULL);
    // The rails share one chip at one address, which leaves a single cache entry.
    EXPECT_EQ(1, m_gpu.m_i2cDeviceCache.GetCount());

    // The chip is gone: the next detection does not find it through a stale entry.
    m_gpu.Buses().RemoveChip(0, 0x22);
    m_gpu.InitChildren();
    EXPECT_EQ(std::vector<std::string>(4, "-"), Rails());
    EXPECT_EQ(0, m_gpu.m_i2cDeviceCache.GetCount());
}

TEST_F(ChildDetection, WithoutHostNothingIsProbed)
{
    // A chip that would be found is present, so the empty rails and zero transfers result from the
    // missing host.
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA0);
    m_gpu.SetHAL(NULL);
    m_gpu.InitChildren();
    EXPECT_EQ(std::vector<std::string>(4, "-"), Rails());
    EXPECT_EQ(0u, m_gpu.GetTransferCount());
    EXPECT_TRUE(m_host.m_calls.empty());
    // Has no assertion after it: the call just has to return with neither a host nor a regulator
    // present.
    m_gpu.CaptureGpuVoltageDefaults();
}

TEST_F(ChildDetection, UninitChildrenDeletesInSlotOrder)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA0);
    CFakeI2CChip* pSensorChip = m_gpu.AddChip(0, 0x22);
    pSensorChip->SetRegister(TEST_CHIP_ID_REGISTER, 0xB1);  // SENSB
    m_host.m_strDefaultVRMFilter = "0x20";
    m_host.m_strDefaultSensorFilter = "0x22";
    m_gpu.InitChildren();
    // The deletion list below is built from this layout, so the test stops here if detection went
    // differently.
    ASSERT_EQ((std::vector<std::string>{"VRMA@0/Core", "VRMA@1/Memory", "VRMA@2/Aux", "VRMA@5/Aux2"}), Rails());

    // Drops what detection logged, so that the comparison covers the teardown alone.
    TestChipDeletions().clear();
    m_gpu.UninitChildren();
    // AUX and AUX2 go before memory, so the targets read 0, 2, 5, 1 and not in detection order.
    // The sensors follow by ascending target, one SENSB for each of the 20.
    std::vector<std::string> expected = {"VRMA@0", "VRMA@2", "VRMA@5", "VRMA@1"};
    for (int t = 0; t < 20; t++)
        expected.push_back("SENSB@" + std::to_string(t));
    EXPECT_EQ(expected, TestChipDeletions());
    EXPECT_EQ(std::vector<std::string>(4, "-"), Rails());
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(nullptr, m_gpu.GetSensorImplementationTMEM(i));

    // A second teardown must find empty slots. The fixture's destructor relies on this, as it
    // calls UninitChildren() again.
    TestChipDeletions().clear();
    m_gpu.UninitChildren();
    EXPECT_TRUE(TestChipDeletions().empty());
}

// Records, at each capture hook, whether the regulator had already captured its script.
class CCaptureHost : public CFakeGpuHost
{
public:
    // The stored flag is true if the script was set before the host was told, which fixes the
    // order of the two steps. The call is passed on to the base class so that CountCalls() still
    // sees it.
    void OnCaptureGpuVoltageDefaults(CHALVRMImplementation* pVRMImplementation) override
    {
        m_captured.push_back(std::make_pair(pVRMImplementation, pVRMImplementation->GetRestoreDefaultsScript() != NULL));
        CFakeGpuHost::OnCaptureGpuVoltageDefaults(pVRMImplementation);
    }
    // The pointers are kept for comparison and not owned; the regulators belong to the GPU.
    std::vector<std::pair<CHALVRMImplementation*, bool>> m_captured;
};

TEST_F(ChildDetection, CapturesDefaultsInRailOrder)
{
    CCaptureHost host;
    m_gpu.SetHAL(&host);
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA0);
    host.m_strDefaultVRMFilter = "0x20";
    m_gpu.InitChildren();
    EXPECT_EQ(0, host.CountCalls("OnCaptureGpuVoltageDefaults"));  // detection captures nothing

    m_gpu.CaptureGpuVoltageDefaults();
    // Capture follows the same order as teardown, with memory after both AUX rails. Comparing
    // pointers shows that each regulator is reported once.
    std::vector<std::pair<CHALVRMImplementation*, bool>> expected = {
        {m_gpu.GetVRMImplementationVDDC(), true},
        {m_gpu.GetVRMImplementationAUX(), true},
        {m_gpu.GetVRMImplementationAUX2(), true},
        {m_gpu.GetVRMImplementationMVDDC(), true},
    };
    EXPECT_EQ(expected, host.m_captured);

    // Only the existing regulators.
    host.m_captured.clear();
    // "NONE" matches no target but still takes the rail away, so both AUX rails stay empty and two
    // regulators remain.
    m_gpu.SetAux2Map("NONE");
    m_gpu.SetAuxMap("NONE");
    m_gpu.InitChildren();
    m_gpu.CaptureGpuVoltageDefaults();
    EXPECT_EQ(2u, host.m_captured.size());
    // The local host is destroyed before the fixture's destructor runs. The children are deleted
    // and m_host is attached again first, so that the GPU does not keep a pointer to a dead host.
    m_gpu.UninitChildren();
    m_gpu.SetHAL(&m_host);
}

TEST_F(ChildDetection, VoltageFamiliesForwardToTheirRail)
{
    m_gpu.AddChip(0, 0x20)->SetRegister(TEST_CHIP_ID_REGISTER, 0xA0);
    m_host.m_strDefaultVRMFilter = "0x20";
    m_gpu.SetAux2Map("NONE");  // AUX2 stays empty
    m_gpu.InitChildren();
    ASSERT_EQ((std::vector<std::string>{"VRMA@0/Core", "VRMA@1/Memory", "VRMA@2/Aux", "-"}), Rails());
    // Each rail gets a different default, so a forwarder that reached the wrong rail would return
    // a visibly wrong number.
    m_gpu.GetVRMImplementationVDDC()->SetDefaultVoltageOverride(1000);
    m_gpu.GetVRMImplementationMVDDC()->SetDefaultVoltageOverride(1350);
    m_gpu.GetVRMImplementationAUX()->SetDefaultVoltageOverride(900);

    EXPECT_EQ(1000u, m_gpu.GetDefaultGpuVoltage());
    EXPECT_EQ(1350u, m_gpu.GetDefaultMemoryVoltage());
    EXPECT_EQ(900u, m_gpu.GetDefaultAuxVoltage());
    EXPECT_EQ(0u, m_gpu.GetDefaultAux2Voltage());
    EXPECT_EQ(1, m_gpu.IsGpuVoltageControlSupported());
    EXPECT_EQ(1, m_gpu.IsMemoryVoltageControlSupported());
    EXPECT_EQ(1, m_gpu.IsAuxVoltageControlSupported());
    EXPECT_EQ(0, m_gpu.IsAux2VoltageControlSupported());

    // The chip's register answers the programmed voltage of every rail on it.
    m_gpu.Buses().GetChip(0, 0x20)->SetRegister(TEST_CHIP_VALUE_REGISTER, 111);
    // The three regulators are separate objects reading the same register of one chip, hence the
    // equal values.
    EXPECT_EQ(1110u, m_gpu.GetGpuVoltage());
    EXPECT_EQ(1110u, m_gpu.GetMemoryVoltage());
    EXPECT_EQ(1110u, m_gpu.GetAuxVoltage());
    EXPECT_EQ(0u, m_gpu.GetAux2Voltage());

    // An empty rail answers 0 to every member and ignores settings.
    m_gpu.SetAux2Voltage(1200);
    m_gpu.SetAux2VoltageBoost(50);
    EXPECT_EQ(0u, m_gpu.GetAux2VoltageMin());
    EXPECT_EQ(0u, m_gpu.GetAux2VoltageMax());
    EXPECT_EQ(0, m_gpu.GetAux2VoltageBoostMin());
    EXPECT_EQ(0, m_gpu.GetAux2VoltageBoostMax());
    EXPECT_EQ(0, m_gpu.IsAux2AutoVoltageControlSupported());
    EXPECT_EQ(0, m_gpu.IsAux2VoltageBoostControlSupported());
    EXPECT_EQ(0, m_gpu.GetAux2VoltageBoost());
    EXPECT_EQ(0, m_gpu.GetDefaultAux2VoltageBoost());
    EXPECT_EQ(0, m_gpu.IsAux2VoltageReportingSupported());
    EXPECT_EQ(0u, m_gpu.GetCurrentAux2Voltage());
}

TEST_F(ChildDetection, GenericCoreRailForwardsBoostUnits)
{
    // Nonzero values are needed because an empty rail would answer 0 as well.
    m_gpu.m_dwVoltageBoostUnits = 1;
    m_gpu.m_nVoltageBoost = 7;
    m_host.m_strGenericFilter = "1";
    m_gpu.InitChildren();
    ASSERT_TRUE(m_gpu.GetVRMImplementationVDDC() != NULL);
    EXPECT_EQ(1u, m_gpu.GetGpuVoltageBoostUnits());
    EXPECT_EQ(7, m_gpu.GetGpuVoltageBoost());
    // A negative boost has to reach the GPU's own field with its sign intact.
    m_gpu.SetGpuVoltageBoost(-3);
    EXPECT_EQ(-3, m_gpu.m_nVoltageBoost);
    // The generic driver on the memory rail forwards nothing.
    EXPECT_EQ(0, m_gpu.GetMemoryVoltageBoost());
}

// Uses no fixture, because the fixture would already have replaced the library tables this test
// must read first.
TEST(ChildChipCandidates, LibraryTablesAreRestored)
{
    // Starts above the allowed maximum, so a call that left the count untouched would fail the
    // upper bound.
    DWORD dwCount = 99;
    const VRM_CANDIDATE* pLibrary = CChildChipCandidates::GetVRMCandidates(dwCount);
    ASSERT_TRUE(pLibrary != NULL);
    EXPECT_LE(dwCount, 22u);
    CChildChipCandidates::SetVRMCandidates(g_testVRMs, 3);
    DWORD dwTest = 0;
    EXPECT_EQ(g_testVRMs, CChildChipCandidates::GetVRMCandidates(dwTest));
    EXPECT_EQ(3u, dwTest);
    // The count of 3 is ignored when the table is NULL: both the library pointer and its own count
    // come back.
    CChildChipCandidates::SetVRMCandidates(NULL, 3);
    EXPECT_EQ(pLibrary, CChildChipCandidates::GetVRMCandidates(dwTest));
    EXPECT_EQ(dwCount, dwTest);

    DWORD dwSensors = 99;
    CChildChipCandidates::GetSensorCandidates(dwSensors);
    EXPECT_LE(dwSensors, 15u);
}

}  // namespace
