/*
 * Checks the voltage/frequency curve in memory: a list of points sorted by voltage on request,
 * with separate power and thermal tuple lists of the same node type. Lookups interpolate base
 * frequency and offset separately and add them, while searches and caps snap a request to an
 * existing point. A single lock number encodes no lock, a point index or a frequency, and the
 * P-state functions work on the points by position. Init copies lists and settings deeply, and
 * IsEqual compares a chosen part of them.
 */
#include <gtest/gtest.h>

#include "VoltageFrequencyCurve.h"

#include <float.h>
#include <vector>

namespace
{
// It takes the list type, so it reads the curve's own points as well as its power and thermal
// tuples.
std::vector<float> Voltages(CVoltageFrequencyCurveNodeList& list)
{
    std::vector<float> result;
    POSITION pos = list.GetHeadPosition();
    while (pos)
        result.push_back(list.GetNext(pos)->GetVoltage());
    return result;
}

// Points (800 mV, 1500 MHz) and (900 mV, 1700 MHz).
struct TwoPointCurve : ::testing::Test
{
    void SetUp() override
    {
        // The higher voltage is added first; the final argument 1 asks for sorted insertion, so
        // the head is still the 800 mV point.
        curve.AddNode(900.0f, 1700.0f, 0.0f, 0.0f, 1);
        curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 1);
    }
    CVoltageFrequencyCurve curve;
};
} // namespace

TEST(VoltageFrequencyCurveNode, ConstructionCopyAndEquality)
{
    CVoltageFrequencyCurveNode zero;
    EXPECT_EQ(zero.GetVoltage(), 0.0f);
    EXPECT_EQ(zero.GetIndex(), 0u);
    EXPECT_EQ(zero.GetTemp(), 0.0f);

    // The arguments are voltage, frequency, voltage offset and frequency offset, giving 800 + 5 =
    // 805 and 1500 + 50 = 1550.
    CVoltageFrequencyCurveNode a(800.0f, 1500.0f, 5.0f, 50.0f);
    EXPECT_EQ(a.GetVoltageWithOffset(), 805.0f);
    EXPECT_EQ(a.GetFrequencyWithOffset(), 1550.0f);
    a.SetIndex(7);
    a.SetTemp(42.0f);
    CVoltageFrequencyCurveNode b(&a);
    EXPECT_EQ(b.GetIndex(), 7u);
    EXPECT_EQ(b.GetTemp(), 42.0f);
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetTemp(1.0f); // not compared
    EXPECT_TRUE(a.IsEqual(&b));
    // Unlike the temperature, the index takes part in the comparison, so a renumbered node counts
    // as different.
    b.SetIndex(8);
    EXPECT_FALSE(a.IsEqual(&b));
    b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetVoltageOffset(6.0f);
    EXPECT_FALSE(a.IsEqual(&b));
}

TEST(VoltageFrequencyCurve, EmptyCurveAnswers)
{
    CVoltageFrequencyCurve curve;
    EXPECT_EQ(curve.GetFrequency(850.0f), FLT_MAX);
    EXPECT_EQ(curve.GetFrequencyOffset(850.0f), FLT_MAX);
    EXPECT_EQ(curve.GetFrequencyWithOffset(850.0f), FLT_MAX);
    // With no points, the maxima answer -FLT_MAX and the minima FLT_MAX, so callers must check for
    // an empty curve before using them as limits.
    EXPECT_EQ(curve.GetFrequencyMax(), -FLT_MAX);
    EXPECT_EQ(curve.GetFrequencyMin(), FLT_MAX);
    EXPECT_EQ(curve.GetVoltageMax(), -FLT_MAX);
    EXPECT_EQ(curve.GetVoltageMin(), FLT_MAX);
    // Having no offsets counts as a fixed offset of zero, unlike the lookup by voltage above,
    // which answers FLT_MAX.
    EXPECT_EQ(curve.GetFrequencyOffset(), 0.0f);
    EXPECT_EQ(curve.IsFixedFrequencyOffset(), 1);
    EXPECT_EQ(curve.FindNearestVoltage(850.0f), nullptr);
    EXPECT_EQ(curve.FindNearestFrequency(850.0f), nullptr);
    // Without points to snap to, both caps hand back the requested voltage unchanged.
    EXPECT_EQ(curve.GetLowerVoltageCap(900.0f), 900.0f);
    EXPECT_EQ(curve.GetUpperVoltageCap(900.0f), 900.0f);
    EXPECT_EQ(curve.GetVoltageLock(), FLT_MAX);
    EXPECT_EQ(curve.GetLockIndex(), -1);
    EXPECT_EQ(curve.GetTemperature(), FLT_MAX);
    EXPECT_FALSE(curve.IsInitialized());
    EXPECT_TRUE(curve.IsScannerSupported());
}

TEST_F(TwoPointCurve, InterpolationAndStepMode)
{
    EXPECT_EQ(Voltages(curve), (std::vector<float>{800.0f, 900.0f}));
    // 850 is halfway between the points: 1500 + 200 * 50 / 100 = 1600. Beyond either end the end
    // point's frequency holds.
    EXPECT_FLOAT_EQ(curve.GetFrequency(850.0f), 1600.0f);
    EXPECT_EQ(curve.GetFrequency(700.0f), 1500.0f);
    EXPECT_EQ(curve.GetFrequency(1000.0f), 1700.0f);
    curve.SetStepMode(1);
    EXPECT_EQ(curve.GetFrequency(899.0f), 1500.0f);
}

TEST_F(TwoPointCurve, OffsetsInterpolateAndAddUp)
{
    curve.GetHead()->SetFrequencyOffset(10.0f);
    curve.GetTail()->SetFrequencyOffset(30.0f);
    // The offset is interpolated like the frequency: halfway between 10 and 30 is 20, and 1600 +
    // 20 = 1620.
    EXPECT_FLOAT_EQ(curve.GetFrequencyOffset(850.0f), 20.0f);
    EXPECT_FLOAT_EQ(curve.GetFrequencyWithOffset(850.0f), 1620.0f);
    // Called without a voltage, it answers the offset of largest magnitude, here 30.
    EXPECT_EQ(curve.GetFrequencyOffset(), 30.0f);
    EXPECT_EQ(curve.IsFixedFrequencyOffset(), 0);
    // The setter writes the same offset to both points, which makes it fixed again.
    curve.SetFrequencyOffset(-45.0f);
    EXPECT_EQ(curve.IsFixedFrequencyOffset(), 1);
    EXPECT_EQ(curve.GetFrequencyOffset(), -45.0f);
}

TEST(VoltageFrequencyCurve, LargestOffsetFirstOnTies)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(700.0f, 1000.0f, 0.0f, 20.0f, 1);
    curve.AddNode(800.0f, 1100.0f, 0.0f, -45.0f, 1);
    curve.AddNode(900.0f, 1200.0f, 0.0f, 45.0f, 1);
    // Offsets compare by magnitude with the sign kept. -45 replaces 20, and the later 45 is no
    // larger, so the first of the two stays.
    EXPECT_EQ(curve.GetFrequencyOffset(), -45.0f);
}

TEST_F(TwoPointCurve, NearestPoint)
{
    ASSERT_NE(curve.FindNearestVoltage(850.0f), nullptr);
    EXPECT_EQ(curve.FindNearestVoltage(850.0f)->GetVoltage(), 900.0f); // tie goes up
    EXPECT_EQ(curve.FindNearestVoltage(849.0f)->GetVoltage(), 800.0f);
    EXPECT_EQ(curve.FindNearestVoltage(700.0f)->GetVoltage(), 800.0f);
    // The search is not symmetric: below the first point it answers that point, but above the last
    // it answers null, so the result must be checked.
    EXPECT_EQ(curve.FindNearestVoltage(950.0f), nullptr);
    // The halfway frequency is 1600, so 1601 goes to the upper point and 1599 to the lower.
    EXPECT_EQ(curve.FindNearestFrequency(1601.0f)->GetVoltage(), 900.0f);
    EXPECT_EQ(curve.FindNearestFrequency(1599.0f)->GetVoltage(), 800.0f);
    EXPECT_EQ(curve.FindNearestFrequency(1800.0f), nullptr);
}

TEST_F(TwoPointCurve, ExactFindAndCaps)
{
    EXPECT_EQ(curve.FindVoltage(800.0f), curve.GetHead());
    EXPECT_EQ(curve.FindVoltage(800.1f), nullptr);
    EXPECT_EQ(curve.GetIndex(curve.GetTail()), 1);
    CVoltageFrequencyCurveNode stranger;
    // A node that is not in the list gives -1, even though it is a valid object.
    EXPECT_EQ(curve.GetIndex(&stranger), -1);

    // The lower cap snaps up to the next point and the upper cap snaps down, so a range shrinks
    // inwards onto real points. Requests beyond the points give the nearest end.
    EXPECT_EQ(curve.GetLowerVoltageCap(850.0f), 900.0f);
    EXPECT_EQ(curve.GetLowerVoltageCap(950.0f), 900.0f);
    EXPECT_EQ(curve.GetLowerVoltageCap(700.0f), 800.0f);
    EXPECT_EQ(curve.GetUpperVoltageCap(850.0f), 800.0f);
    EXPECT_EQ(curve.GetUpperVoltageCap(700.0f), 800.0f);
    EXPECT_EQ(curve.GetUpperVoltageCap(950.0f), 900.0f);

    EXPECT_EQ(curve.GetFrequencyMax(), 1700.0f);
    EXPECT_EQ(curve.GetFrequencyMin(), 1500.0f);
    EXPECT_EQ(curve.GetVoltageMax(), 900.0f);
    EXPECT_EQ(curve.GetVoltageMin(), 800.0f);
}

TEST(VoltageFrequencyCurve, SortedAndUnsortedInsertion)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(900.0f, 1.0f, 0.0f, 0.0f, 1);
    curve.AddNode(800.0f, 2.0f, 0.0f, 0.0f, 1);
    curve.AddNode(800.0f, 3.0f, 0.0f, 0.0f, 1); // after the equal one
    // A final argument of 0 appends without looking at the voltage, so 700 lands behind 900 and
    // the list is no longer sorted.
    curve.AddNode(700.0f, 4.0f, 0.0f, 0.0f, 0); // tail
    EXPECT_EQ(Voltages(curve), (std::vector<float>{800.0f, 800.0f, 900.0f, 700.0f}));
    POSITION pos = curve.FindIndex(1);
    EXPECT_EQ(curve.GetAt(pos)->GetFrequency(), 3.0f);
}

TEST(VoltageFrequencyCurve, EachListHasItsOwnCap)
{
    CVoltageFrequencyCurve curve;
    // Unsorted adds count towards the same limit of 256 points, and the sorted add after the loop
    // is refused too.
    for (int i = 0; i < 256; i++)
        ASSERT_NE(curve.AddNode((float)i, 0.0f, 0.0f, 0.0f, 0), nullptr);
    EXPECT_EQ(curve.AddNode(1000.0f, 0.0f, 0.0f, 0.0f, 1), nullptr);
    EXPECT_EQ(curve.GetCount(), 256);
    // The full point list does not use up room for tuples: the power list takes 256 of its own,
    // and the thermal list still accepts one after that.
    for (int i = 0; i < 256; i++)
        ASSERT_NE(curve.AddPowerTuple((float)i, 0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(curve.AddPowerTuple(0.0f, 0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_NE(curve.AddThermalTuple(90.0f, 0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_TRUE(curve.IsPower());
    EXPECT_TRUE(curve.IsThermal());
}

TEST(VoltageFrequencyCurve, TuplesAreSorted)
{
    CVoltageFrequencyCurve curve;
    // A tuple's first value is stored in the node's voltage field and is the sort key, whatever
    // quantity it stands for.
    curve.AddPowerTuple(110.0f, 1800.0f, 0.0f, 0.0f);
    curve.AddPowerTuple(90.0f, 1500.0f, 0.0f, 0.0f);
    curve.AddThermalTuple(83.0f, 1700.0f, 0.0f, 0.0f);
    curve.AddThermalTuple(70.0f, 1900.0f, 0.0f, 0.0f);
    EXPECT_EQ(Voltages(*curve.GetPowerTuples()), (std::vector<float>{90.0f, 110.0f}));
    EXPECT_EQ(Voltages(*curve.GetThermalTuples()), (std::vector<float>{70.0f, 83.0f}));
}

TEST(VoltageFrequencyCurve, RemoveNode)
{
    CVoltageFrequencyCurve curve;
    CVoltageFrequencyCurveNode* a = curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 1);
    // The last point cannot be removed; once a second one exists, the same call succeeds.
    EXPECT_EQ(curve.RemoveNode(a), 0);
    curve.AddNode(900.0f, 1700.0f, 0.0f, 0.0f, 1);
    CVoltageFrequencyCurveNode* tuple = curve.AddPowerTuple(100.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(curve.RemoveNode(tuple), 0); // point list only
    EXPECT_EQ(curve.RemoveNode(a), 1);
    EXPECT_EQ(Voltages(curve), (std::vector<float>{900.0f}));
}

TEST(VoltageFrequencyCurve, LockForms)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 1);
    curve.AddNode(850.0f, 1600.0f, 0.0f, 0.0f, 1);
    curve.AddNode(900.0f, 1700.0f, 0.0f, 0.0f, 1);

    // -1 means unlocked. An index of an existing point yields that point's voltage, as 2 yields
    // 900. 0x01000000 plus a frequency is a lock without a voltage, and indexes with no point,
    // such as 5 or -7, still count as locked but answer FLT_MAX.
    struct
    {
        int lock;
        int locked;
        float voltage;
    } cases[] = {
        {-1, 0, FLT_MAX},
        {0x01000000 + 1500, 1, FLT_MAX},
        {2, 1, 900.0f},
        {0, 1, 800.0f},
        {5, 1, FLT_MAX},
        {-7, 1, FLT_MAX},
    };
    for (auto& c : cases)
    {
        curve.SetLockIndex(c.lock);
        EXPECT_EQ(curve.IsVoltageLocked() != 0, c.locked != 0) << c.lock;
        EXPECT_EQ(curve.GetVoltageLock(), c.voltage) << c.lock;
    }
}

TEST(VoltageFrequencyCurve, PstateMembers)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 800.0f, 0.0f, 0.0f, 0);
    curve.AddNode(900.0f, 1500.0f, 0.0f, 0.0f, 0);
    curve.AddNode(1000.0f, 2000.0f, 0.0f, 0.0f, 0);

    EXPECT_EQ(curve.GetMaxCorePstateFrequency(), 0.0f);
    EXPECT_EQ(curve.IsMaxCorePstateFrequencyControl(), 0);
    curve.SetMaxCorePstateFrequency(2100.0f); // no P-states: nothing
    EXPECT_EQ(curve.GetTail()->GetFrequencyOffset(), 0.0f);

    // Three P-states over three points make the last point the top state. The setters take
    // absolute targets and store the difference from the base: 2100 - 2000 = 100 and 1050 - 1000 =
    // 50.
    curve.SetPstatesCore(3);
    curve.SetPstatesMem(1);
    EXPECT_FALSE(curve.IsScannerSupported());
    curve.SetMaxCorePstateFrequency(2100.0f);
    curve.SetMaxCorePstateVoltage(1050.0f);
    EXPECT_EQ(curve.GetTail()->GetFrequencyOffset(), 100.0f);
    EXPECT_EQ(curve.GetTail()->GetVoltageOffset(), 50.0f);
    EXPECT_EQ(curve.GetMaxCorePstateFrequency(), 2100.0f);
    EXPECT_EQ(curve.GetMaxCorePstateVoltage(), 1050.0f);
    EXPECT_EQ(curve.IsMaxCorePstateFrequencyControl(), 1);

    // Control through the top state holds while the lower states have no offsets; a voltage offset
    // of 5 on the first one ends it.
    curve.GetHead()->SetVoltageOffset(5.0f);
    EXPECT_EQ(curve.IsMaxCorePstateFrequencyControl(), 0);

    // With ten P-states and three points the top state has no point, so the getter answers 0 and
    // the setter leaves the earlier offset of 100 alone.
    curve.SetPstatesCore(10); // beyond the points
    EXPECT_EQ(curve.GetMaxCorePstateFrequency(), 0.0f);
    curve.SetMaxCorePstateFrequency(1.0f);
    EXPECT_EQ(curve.GetTail()->GetFrequencyOffset(), 100.0f);
}

TEST(VoltageFrequencyCurve, InitDeepCopiesAndIsEqual)
{
    CVoltageFrequencyCurve source;
    source.AddNode(800.0f, 1500.0f, 0.0f, 50.0f, 1)->SetIndex(3);
    source.AddNode(900.0f, 1700.0f, 0.0f, 25.0f, 1);
    source.AddPowerTuple(100.0f, 1800.0f, 10.0f, 0.0f);
    source.AddThermalTuple(83.0f, 1700.0f, 0.0f, -50.0f);
    source.SetStepMode(1);
    source.SetLockIndex(1);
    source.SetPstatesCore(0);
    source.SetHardwareString("VEN_10DE&DEV_2204&SUBSYS_00000000&REV_A1");
    source.SetDriverString("457.30");
    source.SetTemperature(64.5f);
    source.GetHead()->SetTemp(12.0f);

    CVoltageFrequencyCurve copy;
    // This point has to vanish in Init, otherwise the count below would be 3.
    copy.AddNode(1.0f, 1.0f, 0.0f, 0.0f, 1);
    copy.Init(&source);
    EXPECT_EQ(copy.IsEqual(&source), 1);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_NE(copy.GetHead(), source.GetHead());
    EXPECT_EQ(copy.GetHead()->GetIndex(), 3u);
    EXPECT_EQ(copy.GetHead()->GetTemp(), 12.0f);
    EXPECT_EQ(copy.GetPowerTuples()->GetCount(), 1);
    // Tuples must be separate objects as well, or editing a copy's tuple would change the source.
    EXPECT_NE(copy.GetPowerTuples()->GetHead(), source.GetPowerTuples()->GetHead());
    EXPECT_EQ(copy.GetThermalTuples()->GetCount(), 1);
    EXPECT_EQ(copy.GetStepMode(), 1);
    EXPECT_EQ(copy.GetLockIndex(), 1);
    EXPECT_EQ(copy.GetHardwareString(), "VEN_10DE&DEV_2204&SUBSYS_00000000&REV_A1");
    EXPECT_EQ(copy.GetDriverString(), "457.30");
    EXPECT_EQ(copy.GetTemperature(), 64.5f);

    // Strings and temperature do not take part in the comparison; the lock does.
    copy.SetTemperature(10.0f);
    copy.SetHardwareString("other");
    EXPECT_EQ(copy.IsEqual(&source), 1);
    copy.SetLockIndex(0);
    EXPECT_EQ(copy.IsEqual(&source), 0);
    copy.SetLockIndex(1);
    // Tuples are compared too: changing this offset from -50 to 0 is enough to make the curves
    // differ.
    copy.GetThermalTuples()->GetHead()->SetFrequencyOffset(0.0f);
    EXPECT_EQ(copy.IsEqual(&source), 0);
    EXPECT_EQ(copy.IsEqual(NULL), 0);
}

TEST(VoltageFrequencyCurve, InitFromNullOrItself)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 1500.0f, 0.0f, 50.0f, 1);
    curve.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    curve.SetLockIndex(0);
    curve.SetPstatesMem(2);
    curve.SetDriverString("d");
    curve.SetTemperature(50.0f);

    // Copying from itself must not empty the lists first, since that would destroy the source.
    curve.Init(&curve);
    EXPECT_EQ(curve.GetCount(), 1);
    EXPECT_EQ(curve.GetPowerTuples()->GetCount(), 1);

    // Null clears the points and power tuples, while lock, P-state count, driver string and
    // temperature stay. The lock index 0 then refers to no point.
    curve.Init(NULL);
    EXPECT_EQ(curve.GetCount(), 0);
    EXPECT_FALSE(curve.IsPower());
    EXPECT_EQ(curve.GetLockIndex(), 0);
    EXPECT_EQ(curve.GetPstatesMem(), 2);
    EXPECT_EQ(curve.GetDriverString(), "d");
    EXPECT_EQ(curve.GetTemperature(), 50.0f);
}
