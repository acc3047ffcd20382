/*
 * Checks that CVoltageFrequencyCurveStack stores independent copies of curves and returns them
 * last in, first out. Push copies a curve in; Peek and Pop copy the newest one into the caller's
 * curve, and Pop also removes it. On an empty stack both return 0 and leave that curve untouched.
 * Depth is limited to 1024, with the oldest entry dropped first.
 */
#include <gtest/gtest.h>

#include "VoltageFrequencyCurveStack.h"

#include <float.h>

namespace
{
// The offset labels a curve, as voltage and frequency are the same in each one.
void MakeCurve(CVoltageFrequencyCurve& curve, float offset)
{
    curve.Init(NULL);
    curve.AddNode(800.0f, 1500.0f, 0.0f, offset, 1);
}
} // namespace

TEST(VoltageFrequencyCurveStack, EmptyStackLeavesTheCurveAlone)
{
    CVoltageFrequencyCurveStack stack;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 10.0f);
    EXPECT_EQ(stack.Pop(curve), 0);
    EXPECT_EQ(stack.Peek(curve), 0);
    ASSERT_EQ(curve.GetCount(), 1);
    EXPECT_EQ(curve.GetHead()->GetFrequencyOffset(), 10.0f);
}

TEST(VoltageFrequencyCurveStack, SnapshotsAreDeepAndComplete)
{
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 10.0f);
    curve.AddPowerTuple(100.0f, 1800.0f, 5.0f, 0.0f);
    curve.AddThermalTuple(83.0f, 1700.0f, 0.0f, -20.0f);
    curve.SetStepMode(1);
    curve.SetLockIndex(0);
    curve.SetPstatesCore(1);
    curve.SetPstatesMem(2);
    curve.SetHardwareString("VEN_10DE&DEV_2204");
    curve.SetDriverString("457.30");
    curve.SetTemperature(60.0f);

    CVoltageFrequencyCurveStack stack;
    stack.Push(curve);
    // Changes the source after the push; a snapshot sharing its nodes would show 99 instead of 10.
    curve.GetHead()->SetFrequencyOffset(99.0f);
    curve.SetDriverString("changed");

    CVoltageFrequencyCurve peeked;
    ASSERT_EQ(stack.Peek(peeked), 1);
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(peeked.GetHead()->GetFrequencyOffset(), 10.0f);

    CVoltageFrequencyCurve popped;
    ASSERT_EQ(stack.Pop(popped), 1);
    EXPECT_TRUE(stack.IsEmpty());
    // Peek must have left the entry in place and whole, so the pop delivers the same curve again.
    EXPECT_EQ(popped.IsEqual(&peeked), 1);
    EXPECT_EQ(popped.GetHead()->GetFrequencyOffset(), 10.0f);
    EXPECT_EQ(popped.GetPowerTuples()->GetCount(), 1);
    EXPECT_EQ(popped.GetThermalTuples()->GetCount(), 1);
    EXPECT_EQ(popped.GetStepMode(), 1);
    EXPECT_EQ(popped.GetLockIndex(), 0);
    EXPECT_EQ(popped.GetPstatesCore(), 1);
    EXPECT_EQ(popped.GetPstatesMem(), 2);
    EXPECT_EQ(popped.GetHardwareString(), "VEN_10DE&DEV_2204");
    EXPECT_EQ(popped.GetDriverString(), "457.30");
    EXPECT_EQ(popped.GetTemperature(), 60.0f);
}

TEST(VoltageFrequencyCurveStack, KeepsTheNewest1024)
{
    CVoltageFrequencyCurveStack stack;
    CVoltageFrequencyCurve curve;
    // Pushes offsets 0 to 1024, one more than the stack keeps, so offset 0 has to go.
    for (int i = 0; i < 1025; i++)
    {
        MakeCurve(curve, (float)i);
        stack.Push(curve);
    }
    EXPECT_EQ(stack.GetCount(), 1024);

    for (int i = 1024; i >= 1; i--)
    {
        ASSERT_EQ(stack.Pop(curve), 1) << i;
        ASSERT_EQ(curve.GetHead()->GetFrequencyOffset(), (float)i);
    }
    EXPECT_EQ(stack.Pop(curve), 0); // the first push (offset 0) is gone
    // The failed pop keeps the content from the last successful one, offset 1.
    EXPECT_EQ(curve.GetHead()->GetFrequencyOffset(), 1.0f);
}

TEST(VoltageFrequencyCurveStack, Destroy)
{
    CVoltageFrequencyCurveStack stack;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 1.0f);
    stack.Push(curve);
    stack.Push(curve);
    // Two entries are pushed, so removing just the newest would not pass.
    stack.Destroy();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Peek(curve), 0);
}
