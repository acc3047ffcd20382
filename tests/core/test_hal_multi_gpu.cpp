// Multi-GPU synchronisation through the facade and the profile-loading brackets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "RecordingVRM.h"

namespace
{

// Two GPUs of model A around one of model B: A0, B1, A2.
class HalMultiGpu : public ::testing::Test
{
protected:
    // Indices follow the order of adding: A0 is 0, B1 is 1, A2 is 2. A synchronised power limit
    // reaches only GPUs that report support for it, so all three answer 1 unless a test overrides
    // that.
    void SetUp() override
    {
        m_pA0 = m_host.AddGpu("A0", "A");
        m_pB1 = m_host.AddGpu("B1", "B");
        m_pA2 = m_host.AddGpu("A2", "A");
        for (CRecordingGpu* pGpu : {m_pA0, m_pB1, m_pA2})
            pGpu->SetAnswer("IsPowerLimitControlSupported", 1);
    }

    // Filters the host's call record down to the indices passed to OnSelectGpu, in call order.
    // SelectGpuFast adds nothing to this list, so tests can place the selection first and still
    // expect it to be empty.
    std::vector<DWORD> Selections() const
    {
        std::vector<DWORD> selections;
        for (const TEST_HOST_CALL& call : m_host.m_calls)
            if (call.strHook == "OnSelectGpu")
                selections.push_back(call.dwValue);
        return selections;
    }

    CRecordingHost m_host;
    CRecordingGpu* m_pA0;
    CRecordingGpu* m_pB1;
    CRecordingGpu* m_pA2;
};

}  // namespace

TEST_F(HalMultiGpu, SettingsAreStoredAndSwitchedTogether)
{
    // The value 5 is kept as given, neither clamped nor reduced to 0 or 1, and the master switch
    // below overwrites it together with the other eight settings.
    m_host.SetMultiGpuPowerLimitControl(5);
    EXPECT_EQ(5u, m_host.m_dwMultiGpuPowerLimitControl);
    m_host.EnableMultiGpuControl(1);
    for (DWORD dwSetting :
         {m_host.m_dwMultiGpuClockControl, m_host.m_dwMultiGpuFanControl, m_host.m_dwMultiGpuVoltageControl,
          m_host.m_dwMultiGpuMemoryVoltageControl, m_host.m_dwMultiGpuAuxVoltageControl,
          m_host.m_dwMultiGpuAux2VoltageControl, m_host.m_dwMultiGpuPowerLimitControl,
          m_host.m_dwMultiGpuClockBoostControl, m_host.m_dwMultiGpuThermalLimitControl})
        EXPECT_EQ(2u, dwSetting);
    m_host.EnableMultiGpuControl(0);
    EXPECT_EQ(0u, m_host.m_dwMultiGpuClockControl);
    EXPECT_EQ(0u, m_host.m_dwMultiGpuThermalLimitControl);
}

// A synchronised set walks the GPUs by selecting them in turn, so it has to put the caller's
// selection back. The loop tries the first and the last GPU as the selected one, since the walk
// ends on the last and could hide a missing restore there.
TEST_F(HalMultiGpu, SimilarGpusReceiveTheValueAndTheSelectionIsRestored)
{
    for (DWORD dwSelected : {0u, 2u})
    {
        m_host.SelectGpuFast(dwSelected);
        // The host and GPUs live through both rounds; without clearing, the second round would
        // count two SetPowerLimit calls on A0.
        m_host.ClearCalls();
        for (CRecordingGpu* pGpu : {m_pA0, m_pB1, m_pA2})
            pGpu->ClearCalls();

        m_host.SetMultiGpuPowerLimitControl(1);
        m_host.SetMultiGpuPowerLimit(120);
        EXPECT_EQ(1, m_pA0->CountCalls("SetPowerLimit"));
        EXPECT_EQ(0, m_pB1->CountCalls("SetPowerLimit"));
        EXPECT_EQ(1, m_pA2->CountCalls("SetPowerLimit"));
        EXPECT_EQ("SetPowerLimit(120)", m_pA2->m_calls.back());
        // The walk selects B1 too, although it gets no value, and then selects once more to
        // restore. With GPU 2 selected the list is 0, 1, 2, 2: the restore is made even when the
        // walk already ended there.
        EXPECT_EQ((std::vector<DWORD>{0, 1, 2, dwSelected}), Selections());
        EXPECT_EQ(dwSelected, m_host.GetSelectedGpu());
    }
}

TEST_F(HalMultiGpu, UnsupportedGpusAreLeftAlone)
{
    // Replaces the answer given in SetUp, so A2 is still similar to A0 but fails the support test.
    m_pA2->SetAnswer("IsPowerLimitControlSupported", 0);
    m_host.SetMultiGpuPowerLimitControl(1);
    m_host.SetMultiGpuPowerLimit(90);
    EXPECT_EQ(1, m_pA0->CountCalls("SetPowerLimit"));
    EXPECT_EQ(0, m_pA2->CountCalls("SetPowerLimit"));

    // Clock offsets need either offset control.
    m_pA2->SetAnswer("IsMemoryClockBoostControlSupported", 1);
    // A2 supports only the memory offset yet receives both values in one call, while A0 was given
    // no answer for either offset and gets nothing, although it is the selected GPU.
    m_host.SetMultiGpuClockBoostControl(1);
    m_host.SetMultiGpuClockBoost(100, 200);
    EXPECT_EQ(0, m_pA0->CountCalls("SetClockBoost"));
    EXPECT_EQ("SetClockBoost(100,200)", m_pA2->m_calls.back());
}

TEST_F(HalMultiGpu, SynchronisationOffChangesOnlyTheSelectedGpu)
{
    // No setting is written in this test, so the defaults must mean off. The clocks are set after
    // the fan speed because the check on the last recorded call expects SetClocks.
    m_host.SelectGpuFast(2);
    m_host.SetMultiGpuFanSpeed(0, 0, 55);
    m_host.SetMultiGpuClocks(1, 2, 3, 0);
    EXPECT_EQ(0, m_pA0->CountCalls("SetFanSpeed"));
    EXPECT_EQ("SetClocks(1,2,3)", m_pA2->m_calls.back());
    EXPECT_EQ(1, m_pA2->CountCalls("SetFanSpeed"));
    EXPECT_TRUE(Selections().empty());
}

// Only the clock setting is on: the clocks reach both A GPUs, while the fan speed stays with GPU
// 0, which is selected by default.
TEST_F(HalMultiGpu, EachKindFollowsItsOwnSetting)
{
    m_host.SetMultiGpuClockControl(1);
    m_host.SetMultiGpuClocks(1, 2, 3, 0);
    m_host.SetMultiGpuFanSpeed(0, 0, 55);
    EXPECT_EQ(1, m_pA0->CountCalls("SetClocks"));
    EXPECT_EQ(1, m_pA2->CountCalls("SetClocks"));
    EXPECT_EQ(0, m_pB1->CountCalls("SetClocks"));
    EXPECT_EQ(1, m_pA0->CountCalls("SetFanSpeed"));
    EXPECT_EQ(0, m_pA2->CountCalls("SetFanSpeed"));
}

// With one GPU there is nothing to walk, so the value is set directly even though synchronisation
// is on, and the host sees no selection hook.
TEST(HalMultiGpuSingle, OneGpuIsSetWithoutSelectionChanges)
{
    CRecordingHost host;
    CRecordingGpu* pGpu = host.AddGpu();
    host.EnableMultiGpuControl(1);
    host.SetMultiGpuThermalLimit(80);
    EXPECT_EQ("SetThermalLimit(80)", pGpu->m_calls.back());
    EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));
}

TEST_F(HalMultiGpu, StaleSelectionAppliesNothingAndKeepsTheSelection)
{
    // The list shrank under a stored index (as after a re-Init with fewer GPUs).
    m_host.m_dwSelectedGpu = 5;
    // Both calls below take the synchronised path, with index 5 where only 0 to 2 exist. No GPU
    // can serve as the model for comparison, so nothing is set, no walk starts and the index is
    // left as it was.
    m_host.EnableMultiGpuControl(1);
    m_host.SetMultiGpuPowerLimit(100);
    m_host.SetMultiGpuClocks(1, 2, 3, 0);
    for (CRecordingGpu* pGpu : {m_pA0, m_pB1, m_pA2})
    {
        EXPECT_EQ(0, pGpu->CountCalls("SetPowerLimit"));
        EXPECT_EQ(0, pGpu->CountCalls("SetClocks"));
    }
    EXPECT_TRUE(Selections().empty());
    EXPECT_EQ(5u, m_host.GetSelectedGpu());
}

// Between the two bracket calls a control is locked for a GPU once it has been set there, so a
// value spread from one profile is not overwritten by the next GPU's own profile.
TEST_F(HalMultiGpu, ProfileLoadAppliesEachControlOncePerGpu)
{
    m_host.SetMultiGpuPowerLimitControl(1);
    m_host.PreLoadMultiGpuProfiles();
    // Only the power limit is synchronised, yet the clock and thermal groups lock as well: the
    // bracket does not look at the synchronisation settings.
    EXPECT_EQ(1, m_host.IsMultiGpuClockControlLockingEnabled());
    EXPECT_EQ(1, m_host.IsMultiGpuThermalLimitControlLockingEnabled());

    m_host.SetMultiGpuPowerLimit(110);  // from GPU 0: marks GPUs 0 and 2
    m_host.SelectGpu(2);
    m_host.SetPowerLimit(120);  // GPU 2's own profile: skipped
    ASSERT_EQ(1, m_pA2->CountCalls("SetPowerLimit"));
    // The count of one does not say which value won; matching the full text shows that 110 stayed
    // and 120 was dropped.
    EXPECT_EQ(1, std::count(m_pA2->m_calls.begin(), m_pA2->m_calls.end(), "SetPowerLimit(110)"));
    // B1 is of another model and was not marked by the synchronised set, so its own value must go
    // through.
    m_host.SelectGpu(1);
    m_host.SetPowerLimit(130);
    EXPECT_EQ(1, m_pB1->CountCalls("SetPowerLimit"));

    // Closing the bracket ends the skipping: the same 120 that was dropped for GPU 2 during the
    // load is applied below.
    m_host.PostLoadMultiGpuProfiles();
    EXPECT_EQ(0, m_host.IsMultiGpuPowerLimitControlLockingEnabled());
    m_host.SelectGpu(2);
    m_host.SetPowerLimit(120);
    EXPECT_EQ("SetPowerLimit(120)", m_pA2->m_calls.back());
}

namespace
{

// Republishes the two locking getters as public members so that the test can read the state the
// bracket leaves behind.
class CLockingNVAPIWrapper : public CTestHostNVAPIWrapper
{
public:
    using CNVAPIWrapper::IsMultiGpuClockControlLockingEnabled;
    using CNVAPIWrapper::IsMultiGpuFanControlLockingEnabled;
};

class CLockingATIADLWrapper : public CTestHostATIADLWrapper
{
public:
    using CATIADLWrapper::IsMultiGpuClockControlLockingEnabled;
    using CATIADLWrapper::IsMultiGpuFanControlLockingEnabled;
};

}  // namespace

TEST(HalProfileLoad, BracketSwitchesWrapperLockingOffOnlyAfterTheLoad)
{
    CRecordingHost host;
    CLockingNVAPIWrapper* pNVAPI = new CLockingNVAPIWrapper;
    CLockingATIADLWrapper* pATIADL = new CLockingATIADLWrapper;
    host.m_pNVAPIWrapper = pNVAPI;
    host.m_pATIADLWrapper = pATIADL;
    // Locking is switched on by hand before the bracket opens, so the checks after PreLoad show
    // that opening leaves it on, and the zeros after PostLoad can only come from closing.
    pNVAPI->EnableMultiGpuClockControlLocking(1);
    pNVAPI->EnableMultiGpuFanControlLocking(1);
    pATIADL->EnableMultiGpuClockControlLocking(1);
    pATIADL->EnableMultiGpuFanControlLocking(1);

    host.PreLoadMultiGpuProfiles();
    EXPECT_EQ(1, pNVAPI->IsMultiGpuClockControlLockingEnabled());
    EXPECT_EQ(1, pATIADL->IsMultiGpuFanControlLockingEnabled());

    host.PostLoadMultiGpuProfiles();
    EXPECT_EQ(0, pNVAPI->IsMultiGpuClockControlLockingEnabled());
    EXPECT_EQ(0, pNVAPI->IsMultiGpuFanControlLockingEnabled());
    EXPECT_EQ(0, pATIADL->IsMultiGpuClockControlLockingEnabled());
    EXPECT_EQ(0, pATIADL->IsMultiGpuFanControlLockingEnabled());
    EXPECT_EQ(0, host.IsMultiGpuFanControlLockingEnabled());

    // Without wrappers the bracket only switches CHAL's groups.
    CRecordingHost bare;
    // No wrapper pointer is assigned to this host, so both calls must cope with their absence.
    bare.PreLoadMultiGpuProfiles();
    bare.PostLoadMultiGpuProfiles();
    EXPECT_EQ(0, bare.IsMultiGpuAux2VoltageControlLockingEnabled());
}

namespace
{

// The regulator calls a GPU recorded ("Rail.Member(value)").
int CountRailCalls(const CRecordingGpu& gpu, const std::string& strCall)
{
    // Compares the whole text including the value, so a call on the right rail with a wrong value
    // is not counted.
    return (int)std::count(gpu.m_calls.begin(), gpu.m_calls.end(), strCall);
}

// One row of the voltage table: what to call, which setting governs it, and which rail and support
// test must decide.
struct VOLTAGE_SYNC_CASE
{
    const char* lpName;
    const char* lpRail;      // the rail whose support test decides
    int bBoost;              // the offset's support test, else the voltage's
    const char* lpRailCall;  // what the rail's regulator records
    std::function<void(CRecordingHost&, DWORD)> setting;  // the group's synchronisation setting
    std::function<void(CHAL&)> call;
};

CRegulatedRecordingGpu* AddRegulatedGpu(CRecordingHost& host, const char* lpName, const char* lpModel)
{
    CRegulatedRecordingGpu* pGpu = new CRegulatedRecordingGpu(lpName, lpModel);
    pGpu->SetHAL(&host);
    // The count is read before the GPU is added, so the first byte runs 0, 1, 2, 3 and each GPU
    // gets its own location.
    pGpu->SetLocation((BYTE)host.GetCount(), 0, 0);
    host.AddTail(pGpu);
    return pGpu;
}

}  // namespace

// The eight voltage members follow their own group's setting, apply the guarded setter
// of their rail to the similar GPUs and ask their own rail's support test on each.
TEST(HalMultiGpuVoltage, EachVoltageMemberFollowsItsGroupAndRail)
{
// Pastes the kind into the field name: SETTING(Aux2Voltage) writes m_dwMultiGpuAux2VoltageControl.
#define SETTING(Kind) [](CRecordingHost& h, DWORD d) { h.m_dwMultiGpu##Kind##Control = d; }
    const VOLTAGE_SYNC_CASE cases[] = {
        {"SetMultiGpuVoltage", "Core", 0, "Core.SetVoltage(1000)", SETTING(Voltage),
         [](CHAL& h) { h.SetMultiGpuVoltage(1000); }},
        {"SetMultiGpuVoltageBoost", "Core", 1, "Core.SetVoltageBoost(-25)", SETTING(Voltage),
         [](CHAL& h) { h.SetMultiGpuVoltageBoost(-25); }},
        {"SetMultiGpuMemoryVoltage", "Memory", 0, "Memory.SetVoltage(1350)", SETTING(MemoryVoltage),
         [](CHAL& h) { h.SetMultiGpuMemoryVoltage(1350); }},
        {"SetMultiGpuMemoryVoltageBoost", "Memory", 1, "Memory.SetVoltageBoost(10)", SETTING(MemoryVoltage),
         [](CHAL& h) { h.SetMultiGpuMemoryVoltageBoost(10); }},
        {"SetMultiGpuAuxVoltage", "Aux", 0, "Aux.SetVoltage(900)", SETTING(AuxVoltage),
         [](CHAL& h) { h.SetMultiGpuAuxVoltage(900); }},
        {"SetMultiGpuAuxVoltageBoost", "Aux", 1, "Aux.SetVoltageBoost(5)", SETTING(AuxVoltage),
         [](CHAL& h) { h.SetMultiGpuAuxVoltageBoost(5); }},
        {"SetMultiGpuAux2Voltage", "Aux2", 0, "Aux2.SetVoltage(1800)", SETTING(Aux2Voltage),
         [](CHAL& h) { h.SetMultiGpuAux2Voltage(1800); }},
        {"SetMultiGpuAux2VoltageBoost", "Aux2", 1, "Aux2.SetVoltageBoost(-5)", SETTING(Aux2Voltage),
         [](CHAL& h) { h.SetMultiGpuAux2VoltageBoost(-5); }},
    };
#undef SETTING

    for (const VOLTAGE_SYNC_CASE& c : cases)
    {
        SCOPED_TRACE(c.lpName);
        // A new host per row starts the counts at zero and keeps switched-off rails from leaking
        // into the next row.
        CRecordingHost host;
        CRegulatedRecordingGpu* pA0 = AddRegulatedGpu(host, "A0", "A");
        CRegulatedRecordingGpu* pB1 = AddRegulatedGpu(host, "B1", "B");
        CRegulatedRecordingGpu* pA2 = AddRegulatedGpu(host, "A2", "A");
        CRegulatedRecordingGpu* pA3 = AddRegulatedGpu(host, "A3", "A");

        // Every other kind synchronised, this one not: the selected GPU alone.
        host.EnableMultiGpuControl(1);
        // Must follow the master switch, which writes this setting too.
        c.setting(host, 0);
        c.call(host);
        EXPECT_EQ(1, CountRailCalls(*pA0, c.lpRailCall));
        EXPECT_EQ(0, CountRailCalls(*pA2, c.lpRailCall));
        EXPECT_EQ(0, host.CountCalls("OnSelectGpu"));

        // Its own setting on: the similar GPUs whose rail supports the control.
        host.EnableMultiGpuControl(0);
        c.setting(host, 1);
        CRecordingVRM* pUnsupported = pA3->Rail(c.lpRail);
        if (c.bBoost)
            pUnsupported->m_bVoltageBoostControl = 0;
        else
            pUnsupported->m_bVoltageControl = 0;
        // The other support test of the rail does not count.
        CRecordingVRM* pOtherTest = pA2->Rail(c.lpRail);
        // The opposite flag goes off on A2, which must still receive the value. In the
        // SetMultiGpuVoltageBoost row, A3 loses the Core offset and A2 only the Core voltage, so
        // asking the wrong test would swap their results.
        if (c.bBoost)
            pOtherTest->m_bVoltageControl = 0;
        else
            pOtherTest->m_bVoltageBoostControl = 0;
        host.SelectGpuFast(2);
        c.call(host);
        // The record is not cleared between the halves: one call from the unsynchronised half plus
        // one from this walk make 2 for A0, while A2 was skipped before and has 1.
        EXPECT_EQ(2, CountRailCalls(*pA0, c.lpRailCall));
        EXPECT_EQ(0, CountRailCalls(*pB1, c.lpRailCall));
        EXPECT_EQ(1, CountRailCalls(*pA2, c.lpRailCall));
        EXPECT_EQ(0, CountRailCalls(*pA3, c.lpRailCall));
        EXPECT_EQ(2u, host.GetSelectedGpu());
    }
}
