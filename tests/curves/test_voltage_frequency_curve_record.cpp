/*
 * Checks how CVoltageFrequencyCurve is written to and read from the fixed-layout
 * VOLTAGE_FREQUENCY_CURVE_DESC, through Export, Import and the static helpers that work on the
 * record itself. Layout tests read exported words and floats at byte offsets, so a moved field
 * shows up even when both directions still agree with each other. Import tests start from a
 * hand-filled or an exported record and look at the resulting nodes. The record has two shapes:
 * plain, with up to 256 points, and P-state, where the same 256 entries split into 128 applied
 * points and 128 defaults.
 */
#include <gtest/gtest.h>

#include "VoltageFrequencyCurve.h"
#include "curves/CurveRecordBytes.h"

#include <float.h>
#include <string.h>
#include <vector>

namespace
{
// Tests rely on its record starting zeroed: they set just the fields they need, and
// StaticMaxCorePstate expects zero in every byte.
typedef GuardedRecord<VOLTAGE_FREQUENCY_CURVE_DESC> GuardedCurveRecord;

// Finds a node by its zero-based place in the list, not by GetIndex(); the two differ once an
// import has sorted the points. A place past the end gives NULL, so callers assert the list count
// before they use the result.
CVoltageFrequencyCurveNode* NodeAt(CVoltageFrequencyCurveNodeList& list, int index)
{
    POSITION pos = list.FindIndex(index);
    return pos ? list.GetAt(pos) : NULL;
}
} // namespace

TEST(VoltageFrequencyCurveRecord, EmptyCurveExport)
{
    CVoltageFrequencyCurve curve;
    VOLTAGE_FREQUENCY_CURVE_DESC record;
    // Nonzero filler makes a field that Export leaves unwritten fail the zero check below, instead
    // of passing by chance.
    memset(&record, 0xEE, sizeof(record));
    curve.Export(&record);
    EXPECT_EQ(WordAt(record, 0x000), 0x00020001u);
    // Starts after the four version bytes. Zero is also the right value for the lock word
    // (unlocked) and the temperature word (no reading).
    for (size_t i = 4; i < sizeof(record); i++)
        ASSERT_EQ(((const BYTE*)&record)[i], 0) << i;
}

// Points are 12 bytes each (voltage, frequency, frequency offset) from 0x00C, so point 1 starts at
// 0x018 and its offset is at 0x020. Tuples are 16 bytes each, from 0xC14 and 0xC58. A plain point
// keeps its base frequency and offset apart, whereas a tuple stores base values and sums.
TEST(VoltageFrequencyCurveRecord, PlainCurveExportLayout)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(800.0f, 1500.0f, 3.0f, 50.0f, 1); // voltage offset is not part of a plain entry
    curve.AddNode(850.0f, 1600.0f, 0.0f, -25.0f, 1);
    curve.AddPowerTuple(100.0f, 1800.0f, 10.0f, 15.0f);
    curve.AddThermalTuple(83.0f, 1700.0f, -3.0f, -50.0f);
    curve.SetStepMode(1);
    curve.SetTemperature(-4.7f);

    VOLTAGE_FREQUENCY_CURVE_DESC record;
    curve.Export(&record);
    EXPECT_EQ(WordAt(record, 0x004), 2u);
    // Step mode is bit 0 of the flags word; the P-state counts in the higher bytes are 0 here.
    EXPECT_EQ(WordAt(record, 0x008), 1u);
    EXPECT_EQ(FloatAt(record, 0x00C), 800.0f);
    EXPECT_EQ(FloatAt(record, 0x010), 1500.0f);
    EXPECT_EQ(FloatAt(record, 0x014), 50.0f);
    EXPECT_EQ(FloatAt(record, 0x018), 850.0f);
    EXPECT_EQ(FloatAt(record, 0x020), -25.0f);
    // 0x60C is entry 128, since 0x00C + 128 * 12 = 0x60C.
    EXPECT_EQ(WordAt(record, 0x60C), 0u); // no default block on a plain curve
    EXPECT_EQ(WordAt(record, 0xC10), 1u);
    // A tuple puts the frequency before the limit, then repeats both with offsets added: 1800 + 15
    // = 1815 and 100 + 10 = 110.
    EXPECT_EQ(FloatAt(record, 0xC14), 1800.0f);
    EXPECT_EQ(FloatAt(record, 0xC18), 100.0f);
    EXPECT_EQ(FloatAt(record, 0xC1C), 1815.0f);
    EXPECT_EQ(FloatAt(record, 0xC20), 110.0f);
    EXPECT_EQ(WordAt(record, 0xC54), 1u);
    EXPECT_EQ(FloatAt(record, 0xC58), 1700.0f);
    EXPECT_EQ(FloatAt(record, 0xC5C), 83.0f);
    // Negative offsets are added the same way: 1700 - 50 = 1650 and 83 - 3 = 80.
    EXPECT_EQ(FloatAt(record, 0xC60), 1650.0f);
    EXPECT_EQ(FloatAt(record, 0xC64), 80.0f);
    EXPECT_EQ((LONG)WordAt(record, 0xC98), -4); // truncated toward zero
}

TEST(VoltageFrequencyCurveRecord, LockWordBothWays)
{
    // A point lock is stored as index + 1, so that 0 can mean unlocked: -1 gives 0, 0 gives 1, 4
    // gives 5. A frequency lock carries 0x01000000 and is stored unchanged: 1800 is 0x708, giving
    // 0x01000708.
    struct
    {
        int lock;
        DWORD word;
    } cases[] = {{-1, 0}, {0, 1}, {4, 5}, {0x01000000 + 1800, 0x01000708}};
    for (auto& c : cases)
    {
        CVoltageFrequencyCurve curve;
        curve.AddNode(800.0f, 1500.0f, 0.0f, 0.0f, 1);
        curve.SetLockIndex(c.lock);
        VOLTAGE_FREQUENCY_CURVE_DESC record;
        curve.Export(&record);
        EXPECT_EQ(WordAt(record, 0xC0C), c.word) << c.lock;
        // The query is true for a frequency lock as well as for a point lock.
        EXPECT_EQ(CVoltageFrequencyCurve::IsVoltageLocked(&record) != 0, c.lock != -1);

        CVoltageFrequencyCurve back;
        ASSERT_EQ(back.Import(&record), 1);
        EXPECT_EQ(back.GetLockIndex(), c.lock) << c.lock;
    }
}

// With P-state counts set, entries 0 to 127 hold applied values (base plus offset) and entries 128
// to 255 hold the bases. Import gets the offsets back by subtracting one from the other.
TEST(VoltageFrequencyCurveRecord, PstateCurveBothWays)
{
    CVoltageFrequencyCurve curve;
    // Entry order is kept, even where voltages decrease.
    curve.AddNode(900.0f, 1000.0f, 0.0f, 0.0f, 0)->SetIndex(0);
    // Applied values become 800 + 10 = 810 and 1500 + 20 = 1520. The decreasing base voltage shows
    // that this shape is not sorted, because an entry's position is its P-state.
    curve.AddNode(800.0f, 1500.0f, 10.0f, 20.0f, 0)->SetIndex(1);
    curve.AddNode(1000.0f, 2000.0f, -5.0f, 100.0f, 0)->SetIndex(2);
    curve.SetPstatesCore(3);
    curve.SetPstatesMem(0);

    VOLTAGE_FREQUENCY_CURVE_DESC record;
    curve.Export(&record);
    // The core count is in bits 8 to 15 and the memory count in bits 16 to 23, so 3 and 0 give
    // 0x300.
    EXPECT_EQ(WordAt(record, 0x008), 0x00000300u);
    EXPECT_EQ(WordAt(record, 0x004), 3u);
    EXPECT_EQ(FloatAt(record, 0x00C + 12), 810.0f);
    EXPECT_EQ(FloatAt(record, 0x010 + 12), 1520.0f);
    // The offset field stays 0 here, as the offset is already part of the applied frequency.
    EXPECT_EQ(FloatAt(record, 0x014 + 12), 0.0f);
    EXPECT_EQ(FloatAt(record, 0x00C + 24), 995.0f);
    EXPECT_EQ(FloatAt(record, 0x010 + 24), 2100.0f);
    // The defaults start at 0x60C with the same 12-byte step: entry 1 at 0x618, entry 2 at 0x624.
    EXPECT_EQ(FloatAt(record, 0x60C), 900.0f);
    EXPECT_EQ(FloatAt(record, 0x618), 800.0f);
    EXPECT_EQ(FloatAt(record, 0x61C), 1500.0f);
    EXPECT_EQ(FloatAt(record, 0x624), 1000.0f);
    EXPECT_EQ(FloatAt(record, 0x628), 2000.0f);
    EXPECT_EQ(CVoltageFrequencyCurve::GetPstatesCore(&record), 3);
    EXPECT_EQ(CVoltageFrequencyCurve::GetPstatesMem(&record), 0);
    // A record with P-state counts does not count as scanner-capable, while StaticQueries expects
    // 1 for a plain one.
    EXPECT_EQ(CVoltageFrequencyCurve::IsScannerSupported(&record), 0);

    CVoltageFrequencyCurve back;
    ASSERT_EQ(back.Import(&record), 1);
    EXPECT_EQ(back.IsEqual(&curve), 1);
    ASSERT_EQ(back.GetCount(), 3);
    float voltages[] = {900.0f, 800.0f, 1000.0f};
    float voltageOffsets[] = {0.0f, 10.0f, -5.0f};
    float frequencyOffsets[] = {0.0f, 20.0f, 100.0f};
    for (int i = 0; i < 3; i++)
    {
        CVoltageFrequencyCurveNode* node = NodeAt(back, i);
        EXPECT_EQ(node->GetVoltage(), voltages[i]);
        EXPECT_EQ(node->GetVoltageOffset(), voltageOffsets[i]);
        EXPECT_EQ(node->GetFrequencyOffset(), frequencyOffsets[i]);
        EXPECT_EQ(node->GetIndex(), (DWORD)i);
    }
    EXPECT_EQ(back.GetPstatesCore(), 3);
}

// A plain import sorts nodes by voltage and keeps each one's place in the record as its index.
// Voltages 900, 800, 850 therefore come out as 800, 850, 900 with indexes 1, 2, 0.
TEST(VoltageFrequencyCurveRecord, PlainImportSortsTagsAndTakesFlags)
{
    VOLTAGE_FREQUENCY_CURVE_DESC record = {};
    record.dwVersion = 0x00020001;
    record.dwPoints = 3;
    record.dwFlags = 1;
    record.points[0] = {900.0f, 1700.0f, 10.0f};
    record.points[1] = {800.0f, 1500.0f, 20.0f};
    record.points[2] = {850.0f, 1600.0f, 30.0f};
    record.dwPowerTuples = 2;
    // Fields are frequency, limit, then both with offsets, so this tuple must yield a limit offset
    // of 115 - 110 = 5 and a frequency offset of 1850 - 1800 = 50.
    record.powerTuples[0] = {1800.0f, 110.0f, 1850.0f, 115.0f};
    record.powerTuples[1] = {1500.0f, 90.0f, 1500.0f, 90.0f};
    record.nTemperature = 65;

    CVoltageFrequencyCurve curve;
    ASSERT_EQ(curve.Import(&record), 1);
    ASSERT_EQ(curve.GetCount(), 3);
    EXPECT_EQ(NodeAt(curve, 0)->GetVoltage(), 800.0f);
    EXPECT_EQ(NodeAt(curve, 0)->GetIndex(), 1u);
    EXPECT_EQ(NodeAt(curve, 1)->GetIndex(), 2u);
    EXPECT_EQ(NodeAt(curve, 2)->GetIndex(), 0u);
    EXPECT_EQ(NodeAt(curve, 2)->GetFrequencyOffset(), 10.0f);
    EXPECT_EQ(curve.GetStepMode(), 1);
    EXPECT_EQ(curve.GetTemperature(), 65.0f);

    CVoltageFrequencyCurveNodeList* power = curve.GetPowerTuples();
    ASSERT_EQ(power->GetCount(), 2);
    EXPECT_EQ(NodeAt(*power, 0)->GetVoltage(), 90.0f); // sorted by limit
    EXPECT_EQ(NodeAt(*power, 1)->GetVoltage(), 110.0f);
    EXPECT_EQ(NodeAt(*power, 1)->GetVoltageOffset(), 5.0f);
    EXPECT_EQ(NodeAt(*power, 1)->GetFrequencyOffset(), 50.0f);
}

// Version 0x00020000 has no usable temperature word, so 65 is ignored there. From 0x00020001 the
// word is read, with 0 standing for no reading, which the curve holds as FLT_MAX.
TEST(VoltageFrequencyCurveRecord, TemperatureWordByVersion)
{
    struct
    {
        DWORD version;
        LONG word;
        float expected;
    } cases[] = {
        {0x00020000, 65, FLT_MAX},
        {0x00020001, 0, FLT_MAX},
        {0x00020001, 65, 65.0f},
        {0x00020001, -10, -10.0f},
        {0x00030000, 70, 70.0f},
    };
    for (auto& c : cases)
    {
        VOLTAGE_FREQUENCY_CURVE_DESC record = {};
        record.dwVersion = c.version;
        record.nTemperature = c.word;
        CVoltageFrequencyCurve curve;
        // A previous reading must be replaced, even when the record supplies none; without this
        // line, FLT_MAX could be just the starting value.
        curve.SetTemperature(20.0f);
        ASSERT_EQ(curve.Import(&record), 1);
        EXPECT_EQ(curve.GetTemperature(), c.expected) << std::hex << c.version << " " << c.word;
    }
}

// A version 0x00010000 import replaces the points, step mode and lock, but leaves tuples, P-state
// counts and temperature as they were on the curve.
TEST(VoltageFrequencyCurveRecord, VersionOneKeepsTuplesAndHasNoFrequencyLock)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(700.0f, 1000.0f, 0.0f, 0.0f, 1);
    curve.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    curve.AddThermalTuple(83.0f, 1700.0f, 0.0f, 0.0f);
    curve.SetPstatesMem(2);
    curve.SetTemperature(40.0f);

    VOLTAGE_FREQUENCY_CURVE_DESC record = {};
    record.dwVersion = 0x00010000;
    record.dwPoints = 2;
    record.dwFlags = 1;
    record.points[0] = {850.0f, 1600.0f, 25.0f};
    record.points[1] = {800.0f, 1500.0f, 25.0f};
    // The same word is a frequency lock in version 0x00020001 and is kept whole there; here it is
    // reduced by one like any other lock.
    record.dwLock = 0x01000708;
    EXPECT_EQ(curve.Import(&record), 1); // a record that was imported is a success
    ASSERT_EQ(curve.GetCount(), 2);
    EXPECT_EQ(NodeAt(curve, 0)->GetVoltage(), 800.0f);
    EXPECT_EQ(NodeAt(curve, 0)->GetIndex(), 1u);
    EXPECT_EQ(curve.GetStepMode(), 1);
    EXPECT_EQ(curve.GetLockIndex(), 0x01000707); // word - 1, always a voltage lock
    EXPECT_TRUE(curve.IsPower());
    EXPECT_TRUE(curve.IsThermal());
    EXPECT_EQ(curve.GetPstatesMem(), 2);
    EXPECT_EQ(curve.GetTemperature(), 40.0f);
}

// Rejected versions lie below 0x00010000 or between 0x00010000 and 0x00020000. Import must return
// 0 before it clears anything, so the one node and the lock survive all three attempts.
TEST(VoltageFrequencyCurveRecord, UnsupportedVersionChangesNothing)
{
    CVoltageFrequencyCurve curve;
    curve.AddNode(700.0f, 1000.0f, 0.0f, 0.0f, 1);
    curve.SetLockIndex(0);
    VOLTAGE_FREQUENCY_CURVE_DESC record = {};
    for (DWORD version : {0x00010001u, 0x00000000u, 0x0001FFFFu})
    {
        record.dwVersion = version;
        EXPECT_EQ(curve.Import(&record), 0);
        EXPECT_EQ(curve.GetCount(), 1);
        EXPECT_EQ(curve.GetLockIndex(), 0);
    }
}

// Counts are limited to what the arrays hold: 256 plain points, 128 P-state points and 4 tuples of
// each kind. Without that, 0xFFFFFFFF points would be read far beyond the record.
TEST(VoltageFrequencyCurveRecord, ImportBoundsCountsWhateverTheRecordSays)
{
    GuardedCurveRecord block;
    VOLTAGE_FREQUENCY_CURVE_DESC& record = block.record;
    record.dwVersion = 0x00020001;
    record.dwPoints = 0xFFFFFFFF;
    record.dwPowerTuples = 1000;
    record.dwThermalTuples = 5;
    // Each voltage equals its entry number, which lets the tail check below tell which entry a
    // node came from.
    for (int i = 0; i < 256; i++)
        record.points[i] = {(float)i, 1000.0f + i, 0.0f};

    CVoltageFrequencyCurve plain;
    ASSERT_EQ(plain.Import(&record), 1);
    EXPECT_EQ(plain.GetCount(), 256);
    EXPECT_EQ(plain.GetPowerTuples()->GetCount(), 4);
    EXPECT_EQ(plain.GetThermalTuples()->GetCount(), 4);

    // A P-state record has room for 128 points: the default block is not read as points.
    record.dwFlags = 0x00FFFF00;
    CVoltageFrequencyCurve pstates;
    ASSERT_EQ(pstates.Import(&record), 1);
    EXPECT_EQ(pstates.GetCount(), 128);
    // The counts are returned as stored, 255 each, although just 128 points were imported.
    EXPECT_EQ(pstates.GetPstatesCore(), 255);
    EXPECT_EQ(pstates.GetPstatesMem(), 255);
    EXPECT_EQ(pstates.GetTail()->GetVoltage(), 255.0f); // from the default block entry 127
    EXPECT_TRUE(block.GuardIntact());
}

TEST(VoltageFrequencyCurveRecord, ExportBoundsOversizedCurves)
{
    CVoltageFrequencyCurve curve;
    // InsertNode is given the position as voltage, so an exported voltage names the node it came
    // from.
    for (int i = 0; i < 300; i++)
        curve.InsertNode(&curve, NULL, NULL, (float)i, 1000.0f, 0.0f, 7.0f);
    for (int i = 0; i < 6; i++)
    {
        curve.AddPowerTuple((float)i, 1.0f, 0.0f, 0.0f);
        curve.AddThermalTuple((float)i, 1.0f, 0.0f, 0.0f);
    }
    GuardedCurveRecord block;
    curve.Export(&block.record);
    EXPECT_EQ(block.record.dwPoints, 256u);
    EXPECT_EQ(block.record.points[255].fVoltage, 255.0f);
    // The lock word at 0xC0C directly follows entry 255, so a 257th point would put its voltage,
    // 256.0, there.
    EXPECT_EQ(block.record.dwLock, 0u);
    EXPECT_EQ(block.record.dwPowerTuples, 4u);
    EXPECT_EQ(block.record.dwThermalTuples, 4u);
    EXPECT_TRUE(block.GuardIntact());

    // More P-states than the 128 entries of one half: the export stops at node 127, whose default
    // goes to entry 128 + 127 = 255.
    curve.SetPstatesCore(200);
    curve.Export(&block.record);
    EXPECT_EQ(block.record.dwPoints, 128u);
    EXPECT_EQ(block.record.dwLock, 0u);
    EXPECT_EQ(block.record.points[128].fVoltage, 0.0f); // default of point 0
    EXPECT_EQ(block.record.points[255].fVoltage, 127.0f);
    EXPECT_TRUE(block.GuardIntact());
}

// Converting a float that does not fit an integer is undefined in C++, so Export has to handle the
// range itself. FLT_MAX becomes 0, 1e20 stops at the largest LONG, and fractions are cut toward
// zero: 64.9 gives 64.
TEST(VoltageFrequencyCurveRecord, ExportTemperatureOutOfRangeStaysDefined)
{
    struct
    {
        float temperature;
        LONG word;
    } cases[] = {{FLT_MAX, 0}, {64.9f, 64}, {-0.5f, 0}, {1e20f, 2147483647L}};
    for (auto& c : cases)
    {
        CVoltageFrequencyCurve curve;
        curve.SetTemperature(c.temperature);
        VOLTAGE_FREQUENCY_CURVE_DESC record;
        curve.Export(&record);
        EXPECT_EQ(record.nTemperature, c.word) << c.temperature;
    }
}

TEST(VoltageFrequencyCurveRecord, RoundTripGivesAnEqualCurve)
{
    CVoltageFrequencyCurve curve;
    // Voltages rise from 700 to 937.5, so the sort on import keeps the order. SetIndex gives each
    // node the number that import derives from its entry position.
    for (int i = 0; i < 20; i++)
        curve.AddNode(700.0f + 12.5f * i, 900.0f + 40.0f * i, 0.0f, (float)(i % 3) * 15.0f, 1)->SetIndex(i);
    curve.AddPowerTuple(100.0f, 1800.0f, 5.0f, 0.0f);
    curve.AddThermalTuple(83.0f, 1700.0f, 0.0f, -30.0f);
    curve.SetLockIndex(0x01000000 | 1950);
    curve.SetTemperature(55.0f);

    VOLTAGE_FREQUENCY_CURVE_DESC record;
    curve.Export(&record);
    CVoltageFrequencyCurve back;
    ASSERT_EQ(back.Import(&record), 1);
    EXPECT_EQ(back.IsEqual(&curve), 1);
    EXPECT_EQ(back.GetTemperature(), 55.0f);
}

// The static queries read a record directly, without building a curve.
TEST(VoltageFrequencyCurveRecord, StaticQueries)
{
    VOLTAGE_FREQUENCY_CURVE_DESC record = {};
    record.dwVersion = 0x00020001;
    EXPECT_EQ(CVoltageFrequencyCurve::IsScannerSupported(&record), 1);
    EXPECT_EQ(CVoltageFrequencyCurve::IsPower(&record), 0);
    EXPECT_EQ(CVoltageFrequencyCurve::IsThermal(&record), 0);
    EXPECT_EQ(CVoltageFrequencyCurve::IsVoltageLocked(&record), 0);
    record.dwPowerTuples = 3;
    record.dwThermalTuples = 1;
    // The answer is a flag, not the count: three tuples still give 1.
    EXPECT_EQ(CVoltageFrequencyCurve::IsPower(&record), 1);
    EXPECT_EQ(CVoltageFrequencyCurve::IsThermal(&record), 1);
    for (DWORD word : {0x01000708u, 3u})
    {
        record.dwLock = word;
        EXPECT_NE(CVoltageFrequencyCurve::IsVoltageLocked(&record), 0) << word;
    }
    // Byte 1 holds 5 core P-states and byte 2 holds 2 memory P-states.
    record.dwFlags = 0x00020500;
    EXPECT_EQ(CVoltageFrequencyCurve::GetPstatesCore(&record), 5);
    EXPECT_EQ(CVoltageFrequencyCurve::GetPstatesMem(&record), 2);
}

TEST(VoltageFrequencyCurveRecord, StaticFixedFrequencyOffset)
{
    GuardedCurveRecord block;
    VOLTAGE_FREQUENCY_CURVE_DESC& record = block.record;
    record.dwPoints = 1;
    record.points[0].fFrequencyOffset = 10.0f;
    EXPECT_EQ(CVoltageFrequencyCurve::IsFixedFrequencyOffset(&record), 1);
    // Entry 2 still has offset 0, so the offsets are 10, 10, 0 until it is set below. A single
    // point is trivially uniform.
    record.dwPoints = 3;
    record.points[1].fFrequencyOffset = 10.0f;
    EXPECT_EQ(CVoltageFrequencyCurve::IsFixedFrequencyOffset(&record), 0);
    record.points[2].fFrequencyOffset = 10.0f;
    EXPECT_EQ(CVoltageFrequencyCurve::IsFixedFrequencyOffset(&record), 1);
    // A huge count reads the 256 entries and no further (the lock word would differ).
    for (auto& p : record.points)
        p.fFrequencyOffset = 10.0f;
    record.dwPoints = 0xFFFFFFFF;
    record.dwLock = 0xFFFFFFFF;
    EXPECT_EQ(CVoltageFrequencyCurve::IsFixedFrequencyOffset(&record), 1);
}

// The top core P-state is entry count - 1. The control check holds while every lower P-state still
// equals its default, whatever the top one is set to.
TEST(VoltageFrequencyCurveRecord, StaticMaxCorePstate)
{
    GuardedCurveRecord block;
    VOLTAGE_FREQUENCY_CURVE_DESC& record = block.record;
    EXPECT_EQ(CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(&record), 0);
    // With no core P-states there is no top entry, so both setters must leave the record as it is.
    CVoltageFrequencyCurve::SetMaxCorePstateFrequency(&record, 2000.0f);
    CVoltageFrequencyCurve::SetMaxCorePstateVoltage(&record, 1000.0f);
    for (size_t i = 0; i < sizeof(record); i++)
        ASSERT_EQ(((const BYTE*)&record)[i], 0) << i;

    record.dwFlags = 0x00000100; // one core P-state
    // The default entry stays zero and differs from this point, yet the check holds because there
    // is no lower P-state to compare.
    record.points[0] = {850.0f, 1500.0f, 0.0f};
    EXPECT_EQ(CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(&record), 1);

    record.dwFlags = 0x00000300;
    for (int i = 0; i < 3; i++)
    {
        // Gives 800/1000, 850/1500 and 900/2000, with matching defaults from entry 128 on.
        record.points[i] = {800.0f + 50 * i, 1000.0f + 500 * i, 0.0f};
        record.points[128 + i] = record.points[i];
    }
    EXPECT_EQ(CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(&record), 1);
    // The setters change the applied half, entry 2 at 24 bytes in, and not its default.
    CVoltageFrequencyCurve::SetMaxCorePstateFrequency(&record, 2100.0f);
    CVoltageFrequencyCurve::SetMaxCorePstateVoltage(&record, 925.0f);
    EXPECT_EQ(FloatAt(record, 0x010 + 24), 2100.0f);
    EXPECT_EQ(FloatAt(record, 0x00C + 24), 925.0f);
    // Still true, since the top P-state alone has moved away from its default.
    EXPECT_EQ(CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(&record), 1);
    PutFloat(record, 0x010 + 12, 1600.0f); // a lower P-state changed
    EXPECT_EQ(CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(&record), 0);

    // More core P-states than the split block holds: never written past it.
    record.dwFlags = 0x0000FF00;
    // 0xFF00 means 255 core P-states, which would make entry 254 the top one, inside the defaults.
    // The full copy proves that neither setter wrote anything.
    VOLTAGE_FREQUENCY_CURVE_DESC before = record;
    CVoltageFrequencyCurve::SetMaxCorePstateFrequency(&record, 1.0f);
    CVoltageFrequencyCurve::SetMaxCorePstateVoltage(&record, 1.0f);
    EXPECT_EQ(memcmp(&before, &record, sizeof(record)), 0);
    EXPECT_EQ(CVoltageFrequencyCurve::IsMaxCorePstateFrequencyControl(&record), 0);
    EXPECT_TRUE(block.GuardIntact());
}
