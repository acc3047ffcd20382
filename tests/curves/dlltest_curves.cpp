// The curve classes as a host sees them: through gpuhal.dll's exports.
#include <gtest/gtest.h>

#include "FanSpeedCurve.h"
#include "VoltageFrequencyCurve.h"
#include "VoltageFrequencyCurveStack.h"

#include <string>

TEST(CurvesThroughTheDll, FanCurveRecordRoundTrip)
{
    CFanSpeedCurve curves[4];
    // The hotter node goes in first, so the lookup below depends on sorted insertion: 50 is
    // halfway from 30 to 70, giving 40 + 40 * 20 / 40 = 60.
    curves[0].AddNode(70.0f, 80.0f);
    curves[0].AddNode(30.0f, 40.0f);
    EXPECT_FLOAT_EQ(curves[0].GetFanSpeed(50.0f), 60.0f);

    FAN_SPEED_CURVE_DESC record;
    curves[0].Export(&record);
    ASSERT_EQ(curves[1].Import(&record), 1);
    curves[2].Init(&curves[1]);
    float t = 0.0f, s = 0.0f;
    ASSERT_EQ(curves[2].GetNode(1, t, s), 1);
    EXPECT_EQ(t, 70.0f);
    EXPECT_EQ(s, 80.0f);
}

TEST(CurvesThroughTheDll, VoltageFrequencyCurveFileAndStack)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 1500.0f, 0.0f, 50.0f, 1);
    curve.AddNode(850.0f, 1600.0f, 0.0f, 25.0f, 1);
    curve.SetLockIndex(1);

    char folder[MAX_PATH], name[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    // A unique number of 0 makes Windows create the file, so it must be deleted afterwards.
    ASSERT_NE(GetTempFileNameA(folder, "vfc", 0, name), 0u);
    ASSERT_EQ(curve.ExportToFile(name), 1);

    CVoltageFrequencyCurveStack stack;
    stack.Push(curve);
    CVoltageFrequencyCurve copy;
    ASSERT_EQ(stack.Pop(copy), 1);
    // Offset and lock are wiped so that the equality below has to come from the file.
    copy.SetFrequencyOffset(0.0f);
    copy.SetLockIndex(-1);
    EXPECT_EQ(copy.ImportFromFile(name), 1);
    DeleteFileA(name);
    EXPECT_EQ(copy.IsEqual(&curve), 1);
    EXPECT_EQ(std::string(copy.GetGUIDString()), std::string(curve.GetGUIDString()));

    VOLTAGE_FREQUENCY_CURVE_DESC record;
    copy.Export(&record);
    // The record stores the lock as index plus one here: index 1 becomes 2.
    EXPECT_EQ(record.dwLock, 2u);
    // Offsets 50 and 25 differ, so the record has no single fixed offset.
    EXPECT_EQ(CVoltageFrequencyCurve::IsFixedFrequencyOffset(&record), 0);
}
