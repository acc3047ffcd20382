/*
 * Checks that a fan curve turns temperatures into speeds and survives copying and conversion to a
 * fixed-size record. AddNode keeps nodes sorted by temperature and honours a node cap, while
 * InsertNode places them exactly where told; lookups then interpolate between neighbours or, in
 * step mode, hold the lower node's speed. The cap and step mode are stored beside the nodes and
 * outlive emptying the curve. Export writes version, count, flags and pairs, and Import rebuilds a
 * sorted, capped curve from them.
 */
#include <gtest/gtest.h>

#include "FanSpeedCurve.h"
#include "curves/CurveRecordBytes.h"

#include <float.h>
#include <string.h>
#include <vector>

namespace
{
// Temperatures of the curve's nodes in list order.
std::vector<float> Temperatures(CFanSpeedCurve& curve)
{
    std::vector<float> result;
    POSITION pos = curve.GetHeadPosition();
    // GetNext returns the node at pos and advances pos, which becomes null after the tail; an
    // empty curve therefore gives an empty vector.
    while (pos)
        result.push_back(curve.GetNext(pos)->GetTemperature());
    return result;
}
} // namespace

TEST(FanSpeedCurveNode, ConstructionAndCopy)
{
    CFanSpeedCurveNode a(30.0f, 40.0f);
    CFanSpeedCurveNode b(&a);
    EXPECT_EQ(b.GetTemperature(), 30.0f);
    EXPECT_EQ(b.GetFanSpeed(), 40.0f);
    CFanSpeedCurveNode c(0.0f, 0.0f);
    c = a;
    EXPECT_EQ(c.GetTemperature(), 30.0f);
    EXPECT_EQ(c.GetFanSpeed(), 40.0f);
}

TEST(FanSpeedCurve, NewCurveIsEmptyWithDefaults)
{
    CFanSpeedCurve curve;
    EXPECT_FALSE(curve.IsInitialized());
    EXPECT_EQ(curve.GetStepMode(), 0);
    EXPECT_EQ(curve.GetMaxNodes(), 8u);
    float value = curve.GetFanSpeed(50.0f);
    DWORD bits;
    // The bits are compared because an empty curve must answer exactly FLT_MAX, whose pattern is
    // 0x7F7FFFFF.
    memcpy(&bits, &value, sizeof(bits));
    EXPECT_EQ(bits, 0x7F7FFFFFu);
}

TEST(FanSpeedCurve, OneNodeGivesItsSpeedEverywhere)
{
    CFanSpeedCurve curve;
    curve.AddNode(50.0f, 33.0f);
    for (float t : {-40.0f, 0.0f, 50.0f, 120.0f})
        EXPECT_EQ(curve.GetFanSpeed(t), 33.0f) << t;
}

TEST(FanSpeedCurve, InterpolatesAndHoldsAtTheEnds)
{
    CFanSpeedCurve curve;
    curve.AddNode(70.0f, 80.0f);
    curve.AddNode(30.0f, 40.0f);
    EXPECT_EQ(Temperatures(curve), (std::vector<float>{30.0f, 70.0f}));

    struct
    {
        float t, speed;
    } cases[] = {{20.0f, 40.0f}, {30.0f, 40.0f}, {50.0f, 60.0f}, {70.0f, 80.0f}, {90.0f, 80.0f}};
    // Between the nodes the speed is linear: at 50 it is 40 + 40 * 20 / 40 = 60. At 20 and 90,
    // outside the nodes, the nearest end's speed holds.
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(curve.GetFanSpeed(c.t), c.speed) << c.t;

    // Step mode drops the interpolation: 69.9 still uses the node at 30, and the change to 80
    // comes exactly at 70.
    curve.SetStepMode(1);
    EXPECT_EQ(curve.GetFanSpeed(69.9f), 40.0f);
    EXPECT_EQ(curve.GetFanSpeed(70.0f), 80.0f);
}

TEST(FanSpeedCurve, EqualTemperatureGoesAfterExistingNodes)
{
    CFanSpeedCurve curve;
    curve.AddNode(50.0f, 50.0f);
    curve.AddNode(70.0f, 90.0f);
    CFanSpeedCurveNode* added = curve.AddNode(50.0f, 55.0f);
    ASSERT_NE(added, nullptr);
    float t, s;
    ASSERT_TRUE(curve.GetNode(1, t, s));
    EXPECT_EQ(s, 55.0f);
    // At 50 degrees the later of the two equal nodes is the one below.
    EXPECT_EQ(curve.GetFanSpeed(50.0f), 55.0f);
    // The segment starts at the later equal node: 55 + (90 - 55) / 2 = 72.5. Starting from the
    // earlier one would give 70.
    EXPECT_FLOAT_EQ(curve.GetFanSpeed(60.0f), 72.5f);
}

TEST(FanSpeedCurve, NodeCap)
{
    CFanSpeedCurve curve;
    for (int i = 0; i < 8; i++)
        ASSERT_NE(curve.AddNode(10.0f * i, (float)i), nullptr);
    EXPECT_EQ(curve.AddNode(100.0f, 100.0f), nullptr);
    EXPECT_EQ(curve.GetCount(), 8);

    // AddNode compares the present count with the cap, so with eight nodes and a cap of 3 it
    // refuses until nodes are removed.
    curve.SetMaxNodes(3);
    EXPECT_EQ(curve.GetMaxNodes(), 3u);
    EXPECT_EQ(curve.AddNode(1.0f, 1.0f), nullptr);
    EXPECT_EQ(curve.GetCount(), 8); // lowering the cap removes nothing

    // Zero and values above eight both fall back to eight; 1 is the smallest cap accepted.
    curve.SetMaxNodes(0);
    EXPECT_EQ(curve.GetMaxNodes(), 8u);
    curve.SetMaxNodes(20);
    EXPECT_EQ(curve.GetMaxNodes(), 8u);
    curve.SetMaxNodes(1);
    EXPECT_EQ(curve.GetMaxNodes(), 1u);
}

TEST(FanSpeedCurve, RemoveNodeKeepsTheLastOne)
{
    CFanSpeedCurve curve;
    CFanSpeedCurveNode* a = curve.AddNode(30.0f, 40.0f);
    EXPECT_EQ(curve.RemoveNode(a), 0);
    EXPECT_EQ(curve.GetCount(), 1);

    CFanSpeedCurveNode* b = curve.AddNode(60.0f, 70.0f);
    // It carries the same values as the first node, so its refusal shows that nodes are matched by
    // address and not by content.
    CFanSpeedCurveNode stranger(30.0f, 40.0f);
    EXPECT_EQ(curve.RemoveNode(&stranger), 0);
    EXPECT_EQ(curve.RemoveNode(a), 1);
    EXPECT_EQ(curve.GetCount(), 1);
    EXPECT_EQ(curve.GetHead(), b);
}

TEST(FanSpeedCurve, GetNodeOutsideTheList)
{
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 40.0f);
    float t = -1.0f, s = -1.0f;
    // An index past the end or below zero returns 0 and leaves the output untouched, which the -1
    // preset makes visible.
    EXPECT_EQ(curve.GetNode(1, t, s), 0);
    EXPECT_EQ(curve.GetNode(-1, t, s), 0);
    EXPECT_EQ(t, -1.0f);
    EXPECT_EQ(curve.GetNode(0, t, s), 1);
    EXPECT_EQ(t, 30.0f);
    EXPECT_EQ(s, 40.0f);
}

TEST(FanSpeedCurve, InsertNodePlacement)
{
    CFanSpeedCurve curve;
    // With both positions null the node goes to the tail. The first position means insert before,
    // the second insert after, so the list grows from 50 to 90, 50 and then to 90, 10, 50.
    curve.InsertNode(NULL, NULL, 50.0f, 1.0f);
    curve.InsertNode(curve.GetHeadPosition(), NULL, 90.0f, 2.0f); // before head, no order check
    curve.InsertNode(NULL, curve.GetHeadPosition(), 10.0f, 3.0f);  // after head
    EXPECT_EQ(Temperatures(curve), (std::vector<float>{90.0f, 10.0f, 50.0f}));
}

TEST(FanSpeedCurve, InitCopiesDeeplyAndNullEmpties)
{
    CFanSpeedCurve source;
    source.AddNode(30.0f, 40.0f);
    source.AddNode(60.0f, 70.0f);
    source.SetStepMode(1);
    source.SetMaxNodes(4);

    CFanSpeedCurve copy;
    // This node must disappear, because Init replaces the old contents instead of adding to them.
    copy.AddNode(1.0f, 1.0f);
    copy.Init(&source);
    EXPECT_EQ(Temperatures(copy), (std::vector<float>{30.0f, 60.0f}));
    EXPECT_EQ(copy.GetStepMode(), 1);
    EXPECT_EQ(copy.GetMaxNodes(), 4u);
    EXPECT_NE(copy.GetHead(), source.GetHead());
    // Changing the source after the copy proves that the two curves share no node objects.
    source.GetHead()->SetFanSpeed(99.0f);
    EXPECT_EQ(copy.GetHead()->GetFanSpeed(), 40.0f);

    // A null source removes the nodes but keeps step mode and cap, so the curve can be refilled
    // under the same settings.
    copy.Init(NULL);
    EXPECT_FALSE(copy.IsInitialized());
    EXPECT_EQ(copy.GetStepMode(), 1);
    EXPECT_EQ(copy.GetMaxNodes(), 4u);

    // From itself: unchanged.
    source.Init(&source);
    EXPECT_EQ(Temperatures(source), (std::vector<float>{30.0f, 60.0f}));

    source.Uninit();
    EXPECT_FALSE(source.IsInitialized());
    EXPECT_EQ(source.GetStepMode(), 1);
}

TEST(FanSpeedCurve, InitAppendsBeyondTheCap)
{
    CFanSpeedCurve source;
    for (int i = 0; i < 5; i++)
        source.AddNode((float)i, (float)i);
    // Init takes over the cap of 2 as well as the nodes, yet copies all five, since the cap does
    // not limit copying.
    source.SetMaxNodes(2); // five nodes, cap 2
    CFanSpeedCurve copy;
    copy.Init(&source);
    EXPECT_EQ(copy.GetCount(), 5);
    EXPECT_EQ(copy.GetMaxNodes(), 2u);
}

TEST(FanSpeedCurveRecord, ExportLayout)
{
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 40.0f);
    curve.AddNode(50.0f, 60.0f);
    curve.AddNode(70.0f, 80.0f);
    curve.SetStepMode(1);

    FAN_SPEED_CURVE_DESC record;
    // The 0xCC fill exposes bytes that Export fails to write; the unused tail must come out as
    // zero.
    memset(&record, 0xCC, sizeof(record));
    curve.Export(&record);
    EXPECT_EQ(WordAt(record, 0), 0x00010000u);
    EXPECT_EQ(WordAt(record, 4), 3u);
    EXPECT_EQ(WordAt(record, 8), 1u);
    EXPECT_EQ(FloatAt(record, 12), 30.0f);
    EXPECT_EQ(FloatAt(record, 16), 40.0f);
    // Pairs start at byte 12 and take 8 bytes each, so the third one is at 12 + 2 * 8 = 28 and
    // unused space begins at 36.
    EXPECT_EQ(FloatAt(record, 28), 70.0f);
    EXPECT_EQ(FloatAt(record, 32), 80.0f);
    for (size_t i = 36; i < sizeof(record); i++)
        ASSERT_EQ(((const BYTE*)&record)[i], 0) << i;

    // The record still holds three nodes and the step flag, so both zeros below must be written by
    // this second export.
    CFanSpeedCurve empty;
    empty.Export(&record);
    EXPECT_EQ(WordAt(record, 4), 0u);
    EXPECT_EQ(WordAt(record, 8), 0u);
}

TEST(FanSpeedCurveRecord, ExportNeverPassesThirtyPairs)
{
    CFanSpeedCurve curve;
    // InsertNode ignores the cap of eight, which lets the list outgrow the record. Export then
    // keeps the first thirty nodes in list order, 0 to 29.
    for (int i = 0; i < 40; i++)
        curve.InsertNode(NULL, NULL, (float)i, (float)i);
    GuardedRecord<FAN_SPEED_CURVE_DESC> block(0xAB);
    curve.Export(&block.record);
    EXPECT_EQ(block.record.dwNodes, 30u);
    EXPECT_EQ(block.record.nodes[29].fTemperature, 29.0f);
    EXPECT_EQ(block.record.dwReserved, 0u);
    EXPECT_TRUE(block.GuardIntact());
}

TEST(FanSpeedCurveRecord, ImportSortsCapsAndTakesStepMode)
{
    FAN_SPEED_CURVE_DESC record = {};
    record.dwVersion = 0x00010000;
    record.dwFlags = 1;
    record.dwNodes = 10;
    for (int i = 0; i < 10; i++)
    {
        // Temperatures fall from 90 to 0 in record order. The cap is applied while reading:
        // sorting first and capping afterwards would have kept 0 to 70 instead.
        record.nodes[i].fTemperature = 90.0f - 10.0f * i;
        record.nodes[i].fFanSpeed = 100.0f - 5.0f * i;
    }
    CFanSpeedCurve curve;
    curve.SetMaxNodes(8);
    EXPECT_EQ(curve.Import(&record), 1);
    // The first eight pairs (90 down to 20), sorted; the last two are dropped.
    EXPECT_EQ(Temperatures(curve), (std::vector<float>{20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(curve.GetStepMode(), 1);
    EXPECT_EQ(curve.GetMaxNodes(), 8u);
}

TEST(FanSpeedCurveRecord, ImportRejectsOtherVersionsAndEmptiesTheCurve)
{
    CFanSpeedCurve curve;
    curve.AddNode(30.0f, 40.0f);
    FAN_SPEED_CURVE_DESC record = {};
    // It differs from the accepted version by one. The old node is gone even though the import
    // fails, so a caller cannot count on keeping the former curve.
    record.dwVersion = 0x00010001;
    record.dwNodes = 1;
    EXPECT_EQ(curve.Import(&record), 0);
    EXPECT_FALSE(curve.IsInitialized());

    record.dwVersion = 0x00010000;
    // An empty record of the right version is a success and still sets the step mode from its
    // flags.
    record.dwNodes = 0;
    record.dwFlags = 1;
    EXPECT_EQ(curve.Import(&record), 1);
    EXPECT_FALSE(curve.IsInitialized());
    EXPECT_EQ(curve.GetStepMode(), 1);
}

TEST(FanSpeedCurveRecord, ImportBoundsAHugeCount)
{
    struct
    {
        FAN_SPEED_CURVE_DESC record;
        float poison[64];
    } block;
    memset(&block, 0, sizeof(block));
    block.record.dwVersion = 0x00010000;
    block.record.dwNodes = 0xFFFFFFFF;
    // The floats right after the record hold 1000, so a pair read from beyond its end would show
    // up as a speed of 1000 at the lookup for 2000 degrees. The pairs inside are zero, and eight
    // of them fill the cap.
    for (float& f : block.poison)
        f = 1000.0f;
    CFanSpeedCurve curve;
    curve.SetMaxNodes(8);
    EXPECT_EQ(curve.Import(&block.record), 1);
    EXPECT_EQ(curve.GetCount(), 8);
    EXPECT_LT(curve.GetFanSpeed(2000.0f), 1000.0f);
}

TEST(FanSpeedCurveRecord, RoundTrip)
{
    CFanSpeedCurve curve;
    curve.AddNode(25.0f, 30.0f);
    curve.AddNode(55.5f, 47.25f);
    curve.AddNode(85.0f, 100.0f);
    FAN_SPEED_CURVE_DESC record;
    curve.Export(&record);
    CFanSpeedCurve back;
    ASSERT_EQ(back.Import(&record), 1);
    FAN_SPEED_CURVE_DESC again;
    back.Export(&again);
    // Neither record was cleared beforehand, so comparing whole records also requires Export to
    // set the unused pairs the same way both times.
    EXPECT_EQ(memcmp(&record, &again, sizeof(record)), 0);
}
