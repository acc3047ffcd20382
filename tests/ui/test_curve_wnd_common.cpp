// The helpers both curve editor windows share.
#include <gtest/gtest.h>

#include "ui/CurveWndCommon.h"

#include <float.h>
#include <limits>

TEST(CurveWndCommon, ArrowStepGoesToTheNextMultipleOfTenInItsDirection)
{
    struct Case
    {
        int v;
        bool up;
        int ctrl;
        int expected;
    } cases[] = {
        {1912, true, 1, 1920}, {1920, true, 1, 1930}, {1920, false, 1, 1910}, {1912, false, 1, 1910},
        {0, true, 1, 10},      {0, false, 1, -10},    {5, true, 0, 6},        {5, false, 0, 4},
        // Below zero a Ctrl step still moves one multiple of 10 in its direction
        // (truncating toward zero would send Down upwards: -15 to -10).
        {-15, true, 1, -10},   {-15, false, 1, -20},  {-10, true, 1, 0},      {-10, false, 1, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CurveWndStep(c.v, c.up, c.ctrl)) << c.v << (c.up ? " up" : " down") << c.ctrl;
}

TEST(CurveWndCommon, TruncationAndScalesStayDefined)
{
    EXPECT_EQ(-12, CurveWndTrunc(-12.9f, 1000.0f));
    EXPECT_EQ(1000, CurveWndTrunc(1.0e30f, 1000.0f));
    EXPECT_EQ(-1000, CurveWndTrunc(-FLT_MAX, 1000.0f));
    EXPECT_EQ(0, CurveWndTrunc(std::numeric_limits<float>::quiet_NaN(), 1000.0f));

    EXPECT_FLOAT_EQ(0.25f, CurveWndSafeScale(375.0f, 1500.0f));
    EXPECT_EQ(0.0f, CurveWndSafeScale(400.0f, 0.0f));
    EXPECT_EQ(0.0f, CurveWndSafeScale(400.0f, 1.0e-40f));
}

TEST(CurveWndCommon, HostTextTakesTheNumberWithoutBeingAFormat)
{
    EXPECT_STREQ("Reference temperature : 45 \xB0" "C",
                 (const char*)CurveWndFormatNumber("Reference temperature : %d \xB0" "C", 45));
    EXPECT_STREQ("%s -7 %d", (const char*)CurveWndFormatNumber("%s %d %d", -7));
    EXPECT_STREQ("no number", (const char*)CurveWndFormatNumber("no number", 3));
}

TEST(CurveWndCommon, ButtonHitTestLooksOnlyAtTheButtonsThatExist)
{
    // Two buttons side by side, then a rectangle the bar does not use yet.
    const RECT rects[3] = {{0, 0, 40, 20}, {40, 0, 90, 20}, {0, 0, 200, 200}};
    struct Case
    {
        POINT pt;
        DWORD count;
        int expected;
    } cases[] = {
        {{10, 10}, 2, 0},
        {{40, 10}, 2, 1},          // a right edge belongs to the next button
        {{100, 10}, 2, -1},        // beside the bar
        {{100, 10}, 3, 2},
        {{100, 10}, 0xFFFFFFFF, 2}, // a count past the rectangles stops at the last one
        {{10, 10}, 0, -1},
        {{10, 20}, 2, -1},         // the bottom edge is outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CurveWndButtonAt(rects, c.count, c.pt)) << c.pt.x << "," << c.pt.y << " of " << c.count;
}
