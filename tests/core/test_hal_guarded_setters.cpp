// The facade's control groups, lock IDs and guarded setters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FanSpeedCurve.h"
#include "RecordingHost.h"
#include "RecordingVRM.h"

TEST(HalControlGroups, LockIdNamesTheSelectedGpusLocation)
{
    CRecordingHost host;
    EXPECT_STREQ("", host.GetGpuControlLockID(0));

    CRecordingGpu* pGpu0 = host.AddGpu("gpu0");
    CRecordingGpu* pGpu1 = host.AddGpu("gpu1");
    pGpu0->SetLocation(10, 3, 1);
    EXPECT_STREQ("10&3&1&0", host.GetGpuControlLockID(0));
    EXPECT_STREQ("10&3&1&2", host.GetGpuControlLockID(2));

    // A location that cannot be read gives zeros.
    pGpu1->m_bHasLocation = 0;
    pGpu1->m_bBus = 99;
    host.SelectGpuFast(1);
    EXPECT_STREQ("0&0&0&1", host.GetGpuControlLockID(1));
}

TEST(HalControlGroups, LocksAreRecordedAndAnsweredWhateverTheLockingFlag)
{
    CRecordingHost host;
    host.AddGpu();
    EXPECT_EQ(0, host.IsMultiGpuClockControlLockingEnabled());
    host.LockClockControl(1);
    EXPECT_EQ(1, host.IsClockControlLocked());
    EXPECT_EQ(0, host.IsPowerLimitControlLocked());

    // Switching locking on forgets the lock.
    host.EnableMultiGpuClockControlLocking(1);
    EXPECT_EQ(1, host.IsMultiGpuClockControlLockingEnabled());
    EXPECT_EQ(0, host.IsClockControlLocked());

    // Fan locks per fan; all fans share fan 0's.
    host.LockFanControl(HAL_SELECTED_GPU, 1);
    EXPECT_EQ(1, host.IsFanControlLocked(0));
    EXPECT_EQ(0, host.IsFanControlLocked(1));
    EXPECT_STREQ("0&0&0&0", host.m_pMultiGpuFanControlLock->GetHead()->GetID());
}

TEST(HalControlGroups, NullLockPointersNeverLockNorSkip)
{
    CRecordingHost host;
    CRecordingGpu* pGpu = host.AddGpu();
    host.EnableMultiGpuClockControlLocking(1);
    host.EnableMultiGpuFanControlLocking(1);
    host.m_pMultiGpuClockControlLock = NULL;
    host.m_pMultiGpuFanControlLock = NULL;

    EXPECT_EQ(0, host.IsMultiGpuClockControlLockingEnabled());
    host.EnableMultiGpuClockControlLocking(1);
    host.LockClockControl(1);
    host.LockFanControl(0, 1);
    EXPECT_EQ(0, host.IsClockControlLocked());
    EXPECT_EQ(0, host.IsFanControlLocked(0));

    host.SetClocks(1, 2, 3, 0);
    host.SetClocks(1, 2, 3, 0);
    host.SetFanSpeed(0, 0, 50);
    host.SetFanSpeed(0, 0, 50);
    EXPECT_EQ(2, pGpu->CountCalls("SetClocks"));
    EXPECT_EQ(2, pGpu->CountCalls("SetFanSpeed"));
}

namespace
{

struct GUARDED_CASE
{
    const char* lpName;
    const char* lpGpuMember;  // the GPU call it makes (virtual ones only)
    std::function<void(CHAL&)> call;
    std::function<void(CHAL&, int)> enable;
    std::function<int(CHAL&)> locked;
};

}  // namespace

// The locking switch and the lock test of a group without a control index.
#define GROUP(Kind) \
    [](CHAL& h, int b) { h.EnableMultiGpu##Kind##ControlLocking(b); }, [](CHAL& h) { return h.Is##Kind##ControlLocked(); }

TEST(HalGuardedSetters, EachSetterIsSkippedOnItsSecondCallWithinAGroup)
{
    // The voltage setters reach the regulator children, so only the group's lock shows
    // them; the others show the GPU call as well.
    GUARDED_CASE cases[] = {
        {"SetClocks", "SetClocks", [](CHAL& h) { h.SetClocks(1, 2, 3, 0); }, GROUP(Clock)},
        {"SetClockBoost", "SetClockBoost", [](CHAL& h) { h.SetClockBoost(-5, 6); }, GROUP(ClockBoost)},
        {"SetPowerLimit", "SetPowerLimit", [](CHAL& h) { h.SetPowerLimit(110); }, GROUP(PowerLimit)},
        {"SetThermalLimit", "SetThermalLimit", [](CHAL& h) { h.SetThermalLimit(83); }, GROUP(ThermalLimit)},
        {"SetFanSpeed", "SetFanSpeed", [](CHAL& h) { h.SetFanSpeed(1, 0, 60); },
         [](CHAL& h, int b) { h.EnableMultiGpuFanControlLocking(b); }, [](CHAL& h) { return h.IsFanControlLocked(1); }},
        {"SetGpuVoltage", NULL, [](CHAL& h) { h.SetGpuVoltage(1000); }, GROUP(Voltage)},
        {"SetGpuVoltageBoost", NULL, [](CHAL& h) { h.SetGpuVoltageBoost(25); }, GROUP(Voltage)},
        {"SetMemoryVoltage", NULL, [](CHAL& h) { h.SetMemoryVoltage(1350); }, GROUP(MemoryVoltage)},
        {"SetMemoryVoltageBoost", NULL, [](CHAL& h) { h.SetMemoryVoltageBoost(10); }, GROUP(MemoryVoltage)},
        {"SetAuxVoltage", NULL, [](CHAL& h) { h.SetAuxVoltage(900); }, GROUP(AuxVoltage)},
        {"SetAuxVoltageBoost", NULL, [](CHAL& h) { h.SetAuxVoltageBoost(5); }, GROUP(AuxVoltage)},
        {"SetAux2Voltage", NULL, [](CHAL& h) { h.SetAux2Voltage(1800); }, GROUP(Aux2Voltage)},
        {"SetAux2VoltageBoost", NULL, [](CHAL& h) { h.SetAux2VoltageBoost(-5); }, GROUP(Aux2Voltage)},
    };

    for (const GUARDED_CASE& c : cases)
    {
        CRecordingHost host;
        CRecordingGpu* pGpu = host.AddGpu();

        // Locking off: plain forwarding, nothing recorded and no lock ID asked for.
        c.call(host);
        c.call(host);
        EXPECT_EQ(0, pGpu->CountCalls("GetLocation")) << c.lpName;
        EXPECT_EQ(0, c.locked(host)) << c.lpName;

        c.enable(host, 1);
        pGpu->ClearCalls();
        c.call(host);
        EXPECT_EQ(1, c.locked(host)) << c.lpName;
        c.call(host);
        if (c.lpGpuMember)
        {
            EXPECT_EQ(1, pGpu->CountCalls(c.lpGpuMember)) << c.lpName;
        }

        // Switching locking on again forgets the lock.
        c.enable(host, 1);
        EXPECT_EQ(0, c.locked(host)) << c.lpName;
        c.call(host);
        if (c.lpGpuMember)
        {
            EXPECT_EQ(2, pGpu->CountCalls(c.lpGpuMember)) << c.lpName;
        }
    }
}

TEST(HalGuardedSetters, SetClocksResultsAndDefaults)
{
    CRecordingHost host;
    // Without a GPU: 0, and the empty ID is still marked.
    host.EnableMultiGpuClockControlLocking(1);
    EXPECT_EQ(0, host.SetClocks(1, 2, 3, 0));
    EXPECT_EQ(1, host.IsClockControlLocked());
    EXPECT_EQ(1, host.SetClocks(1, 2, 3, 0));

    CRecordingGpu* pGpu = host.AddGpu();
    host.EnableMultiGpuClockControlLocking(1);
    // A failed call marks the lock as well; the skipped one reports success.
    pGpu->SetAnswer("SetClocks", 0);
    EXPECT_EQ(0, host.SetClocks(500000, 900000, 0, 0));
    EXPECT_EQ("SetClocks(500000,900000,0)", pGpu->m_calls.back());
    EXPECT_EQ(1, host.SetClocks(500000, 900000, 0, 0));
    EXPECT_EQ(1, pGpu->CountCalls("SetClocks"));

    host.EnableMultiGpuClockControlLocking(0);
    pGpu->SetAnswer("SetDefaultClocks", 7);
    EXPECT_EQ(0, host.SetClocks(1, 2, 3, 1));  // defaults not supported: SetClocks
    EXPECT_EQ(2, pGpu->CountCalls("SetClocks"));
    pGpu->SetAnswer("IsSetDefaultClocksSupported", 1);
    EXPECT_EQ(7, host.SetClocks(1, 2, 3, 1));
    EXPECT_EQ(2, pGpu->CountCalls("SetClocks"));
    EXPECT_EQ(1, pGpu->CountCalls("SetDefaultClocks"));
}

TEST(HalGuardedSetters, VoltageSetterAndOffsetShareTheCoreVoltageLock)
{
    CRecordingHost host;
    host.AddGpu();
    host.EnableMultiGpuVoltageControlLocking(1);
    host.SetGpuVoltage(1000);
    EXPECT_EQ(1, host.IsVoltageControlLocked());
    EXPECT_EQ(0, host.IsMemoryVoltageControlLocked());
    host.SetGpuVoltageBoost(5);
    EXPECT_EQ(1, host.IsVoltageControlLocked());
    // Another group with its locking off records nothing.
    host.SetMemoryVoltageBoost(5);
    EXPECT_EQ(0, host.IsMemoryVoltageControlLocked());
}

TEST(HalGuardedSetters, FanLocksPerFan)
{
    CRecordingHost host;
    CRecordingGpu* pGpu = host.AddGpu();
    pGpu->SetAnswer("SetFanSpeed", 1);
    host.EnableMultiGpuFanControlLocking(1);

    EXPECT_EQ(1, host.SetFanSpeed(0, 0, 40));
    EXPECT_EQ(1, host.SetFanSpeed(1, 0, 50));
    EXPECT_EQ(2, pGpu->CountCalls("SetFanSpeed"));
    EXPECT_EQ("SetFanSpeed(1,0,50,0)", pGpu->m_calls.back());
    EXPECT_EQ(1, host.SetFanSpeed(0, 0, 45));
    EXPECT_EQ(1, host.SetFanSpeed(HAL_SELECTED_GPU, 1, 0));  // all fans: fan 0's lock
    EXPECT_EQ(2, pGpu->CountCalls("SetFanSpeed"));
}

TEST(HalGuardedSetters, FanWithASoftwareCurveSwitchesSoftwareControl)
{
    CRecordingHost host;
    CRecordingGpu* pGpu = host.AddGpu();
    pGpu->SetAnswer("GetFanCount", 2);
    pGpu->SetAnswer("SetFanSpeed", 1);
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 30.0f);
    curve.AddNode(80.0f, 100.0f);
    pGpu->SetSwAutoFanSpeedCurve(0, &curve, 0, 0);
    ASSERT_EQ(1, pGpu->IsSwAutoFanControlSupported(0));
    pGpu->ClearCalls();

    host.EnableMultiGpuFanControlLocking(1);
    // Automatic: software control on, the firmware's fan mode untouched.
    EXPECT_EQ(1, host.SetFanSpeed(0, 1, 0xFFFFFFFF));
    EXPECT_EQ(1, pGpu->IsSwAutoFanControlEnabled(0));
    EXPECT_EQ(0, pGpu->CountCalls("SetFanSpeed"));
    EXPECT_EQ(1, host.IsFanControlLocked(0));

    // Manual: software control off, then the GPU's fan control.
    host.EnableMultiGpuFanControlLocking(0);
    EXPECT_EQ(1, host.SetFanSpeed(0, 0, 70));
    EXPECT_EQ(0, pGpu->IsSwAutoFanControlEnabled(0));
    EXPECT_EQ("SetFanSpeed(0,0,70,0)", pGpu->m_calls.back());

    // A fan without a curve goes to the firmware for automatic control.
    EXPECT_EQ(1, host.SetFanSpeed(1, 1, 0xFFFFFFFF));
    EXPECT_EQ("SetFanSpeed(1,1,4294967295,0)", pGpu->m_calls.back());
    EXPECT_EQ(0, pGpu->IsSwAutoFanControlEnabled(1));
}

namespace
{

struct VOLTAGE_GUARDED_CASE
{
    const char* lpName;
    const char* lpRailCall;  // what the rail's regulator records
    std::function<void(CHAL&)> call;
    std::function<void(CHAL&, int)> enable;
    std::function<int(CHAL&)> locked;
};

// The calls the GPU's regulators recorded ("Rail.Member(value)"), in order.
std::vector<std::string> RailCalls(const CRecordingGpu& gpu)
{
    std::vector<std::string> calls;
    for (const std::string& strCall : gpu.m_calls)
        if (strCall.find('.') != std::string::npos)
            calls.push_back(strCall);
    return calls;
}

}  // namespace

// The voltage setters reach the regulator of their own rail with the value unchanged;
// within their group the second request is skipped, and no other rail is touched.
TEST(HalGuardedSetters, VoltageSettersReachTheirRailOnceWithinAGroup)
{
    const VOLTAGE_GUARDED_CASE cases[] = {
        {"SetGpuVoltage", "Core.SetVoltage(1000)", [](CHAL& h) { h.SetGpuVoltage(1000); }, GROUP(Voltage)},
        {"SetGpuVoltageBoost", "Core.SetVoltageBoost(-25)", [](CHAL& h) { h.SetGpuVoltageBoost(-25); },
         GROUP(Voltage)},
        {"SetMemoryVoltage", "Memory.SetVoltage(1350)", [](CHAL& h) { h.SetMemoryVoltage(1350); },
         GROUP(MemoryVoltage)},
        {"SetMemoryVoltageBoost", "Memory.SetVoltageBoost(10)", [](CHAL& h) { h.SetMemoryVoltageBoost(10); },
         GROUP(MemoryVoltage)},
        {"SetAuxVoltage", "Aux.SetVoltage(900)", [](CHAL& h) { h.SetAuxVoltage(900); }, GROUP(AuxVoltage)},
        {"SetAuxVoltageBoost", "Aux.SetVoltageBoost(5)", [](CHAL& h) { h.SetAuxVoltageBoost(5); },
         GROUP(AuxVoltage)},
        {"SetAux2Voltage", "Aux2.SetVoltage(1800)", [](CHAL& h) { h.SetAux2Voltage(1800); }, GROUP(Aux2Voltage)},
        {"SetAux2VoltageBoost", "Aux2.SetVoltageBoost(-5)", [](CHAL& h) { h.SetAux2VoltageBoost(-5); },
         GROUP(Aux2Voltage)},
    };

    for (const VOLTAGE_GUARDED_CASE& c : cases)
    {
        SCOPED_TRACE(c.lpName);
        CRecordingHost host;
        CRegulatedRecordingGpu* pGpu = new CRegulatedRecordingGpu;
        pGpu->SetHAL(&host);
        pGpu->SetLocation(4, 0, 0);
        host.AddTail(pGpu);

        // Locking off: every request reaches the rail.
        c.call(host);
        c.call(host);
        EXPECT_EQ((std::vector<std::string>{c.lpRailCall, c.lpRailCall}), RailCalls(*pGpu));

        c.enable(host, 1);
        pGpu->ClearCalls();
        c.call(host);
        c.call(host);
        EXPECT_EQ(std::vector<std::string>{c.lpRailCall}, RailCalls(*pGpu));
        EXPECT_EQ(1, c.locked(host));
        EXPECT_EQ(1, host.IsMultiGpuVoltageControlLockingEnabled() + host.IsMultiGpuMemoryVoltageControlLockingEnabled() +
                         host.IsMultiGpuAuxVoltageControlLockingEnabled() +
                         host.IsMultiGpuAux2VoltageControlLockingEnabled());
    }
}

// Without a selected GPU the fan setter answers 0 and still marks the (empty) lock, so
// a second request within the group is skipped with 1.
TEST(HalGuardedSetters, FanSetterWithoutAGpu)
{
    CRecordingHost host;
    EXPECT_EQ(0, host.SetFanSpeed(0, 0, 50));
    EXPECT_EQ(0, host.SetFanSpeed(0, 1, 0xFFFFFFFF));
    host.EnableMultiGpuFanControlLocking(1);
    EXPECT_EQ(0, host.SetFanSpeed(0, 0, 50));
    EXPECT_EQ(1, host.IsFanControlLocked(0));
    EXPECT_EQ(1, host.SetFanSpeed(0, 0, 50));
    ASSERT_EQ(1, host.m_pMultiGpuFanControlLock->GetCount());
    EXPECT_STREQ("", host.m_pMultiGpuFanControlLock->GetHead()->GetID());
}
