// The VID tables both ways: code to volts with the values the tables are defined by
// (single precision), and the nearest-code search back.
#include <gtest/gtest.h>

#include <float.h>

#include "HALVRMImplementation.h"
#include "VIDTables.h"

namespace
{

// The float nearest to mV / 1000.
float V(double dMilli)
{
    // Divides in double and rounds to float once. The tests compare with exact equality, so a
    // division done in float from an already rounded value could differ in the last bit.
    return (float)(dMilli / 1000.0);
}

// The voltage is in millivolts as a double, because steps such as 318.75 have no whole number of
// millivolts.
struct MapCase
{
    VID_TABLE table;
    BYTE bCode;
    double dMilli;
};

// The linear tables follow from their first entries. VR11 falls 6.25 mV per code from 1600 at code
// 2, so 0xB2 (178) gives 1600 - 176 x 6.25 = 500. The mixed table falls by 25 mV up to code 31 and
// by 12.5 mV from code 32. In the offset table bit 7 set means a positive offset: 129 is +6.25 and
// 1 is -6.25. Tables of 5 or 6 bits ignore the higher bits: 0xE1 is read as code 1.
TEST(VIDTables, MapsCodesToVolts)
{
    const MapCase cases[] = {
        {VID_TABLE_CHL, 0x00, 0}, {VID_TABLE_CHL, 0x01, 312.5}, {VID_TABLE_CHL, 0x02, 318.75},
        {VID_TABLE_CHL, 0xFF, 1900},
        {VID_TABLE_VR11, 0x00, 0}, {VID_TABLE_VR11, 0x01, 0}, {VID_TABLE_VR11, 0x02, 1600},
        {VID_TABLE_VR11, 0x03, 1593.75}, {VID_TABLE_VR11, 0xB2, 500}, {VID_TABLE_VR11, 0xB3, 0},
        {VID_TABLE_VR11, 0xFF, 0},
        {VID_TABLE_NCP81022, 0x00, 1550}, {VID_TABLE_NCP81022, 0x01, 1543.75}, {VID_TABLE_NCP81022, 248, 0},
        {VID_TABLE_NCP81022, 249, 0}, {VID_TABLE_NCP81022, 0xFF, 0},
        {VID_TABLE_UP1637, 0x00, 600}, {VID_TABLE_UP1637, 0x01, 605}, {VID_TABLE_UP1637, 0xFF, 1875},
        {VID_TABLE_MIXED_6BIT, 0, 1550}, {VID_TABLE_MIXED_6BIT, 31, 775}, {VID_TABLE_MIXED_6BIT, 32, 762.5},
        {VID_TABLE_MIXED_6BIT, 63, 375}, {VID_TABLE_MIXED_6BIT, 0x40 | 32, 762.5},
        {VID_TABLE_5BIT, 0, 1550}, {VID_TABLE_5BIT, 30, 800}, {VID_TABLE_5BIT, 31, 0}, {VID_TABLE_5BIT, 0x20 | 30, 800},
        {VID_TABLE_5BIT_HIGH, 0, 1850}, {VID_TABLE_5BIT_HIGH, 30, 1100}, {VID_TABLE_5BIT_HIGH, 31, 0},
        {VID_TABLE_5BIT_HIGH, 0xE1, 1825},
        {VID_TABLE_VID_OFFSET, 0, 0}, {VID_TABLE_VID_OFFSET, 1, -6.25}, {VID_TABLE_VID_OFFSET, 127, -793.75},
        {VID_TABLE_VID_OFFSET, 128, 0}, {VID_TABLE_VID_OFFSET, 129, 6.25}, {VID_TABLE_VID_OFFSET, 255, 793.75},
        {VID_TABLE_PVI_6BIT, 0x47, 1265}, {VID_TABLE_PVI_6BIT, 0x07, 1265}, {VID_TABLE_PVI_6BIT, 63, 562.5},
        {VID_TABLE_VRD10, 31, 0}, {VID_TABLE_VRD10, 63, 0}, {VID_TABLE_VRD10, 42, 1600}, {VID_TABLE_VRD10, 10, 837.5},
        {VID_TABLE_VRD10, 0x80 | 42, 1600},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(V(c.dMilli), CVIDTables::Map(c.table, c.bCode)) << "table " << c.table << " code " << (int)c.bCode;
}

// These two tables are irregular, so they are checked code by code. PVI falls 12.5 mV per code,
// but codes 7, 15 and so on up to 55 lie 2.5 mV above that line: code 7 is 1265 instead of 1262.5.
// VRD10 is not monotonic: it falls to 837.5 at code 10 and jumps to 1587.5 at code 11, so a search
// cannot rely on sorted voltages.
TEST(VIDTables, SixBitPVIAndVRD10InFull)
{
    const double pvi[64] = {
        1350, 1337.5, 1325, 1312.5, 1300, 1287.5, 1275, 1265, 1250, 1237.5, 1225, 1212.5, 1200, 1187.5, 1175, 1165,
        1150, 1137.5, 1125, 1112.5, 1100, 1087.5, 1075, 1065, 1050, 1037.5, 1025, 1012.5, 1000, 987.5, 975, 965,
        950, 937.5, 925, 912.5, 900, 887.5, 875, 865, 850, 837.5, 825, 812.5, 800, 787.5, 775, 765,
        750, 737.5, 725, 712.5, 700, 687.5, 675, 665, 650, 637.5, 625, 612.5, 600, 587.5, 575, 562.5};
    const double vrd10[64] = {
        1087.5, 1062.5, 1037.5, 1012.5, 987.5, 962.5, 937.5, 912.5, 887.5, 862.5, 837.5, 1587.5, 1562.5, 1537.5,
        1512.5, 1487.5, 1462.5, 1437.5, 1412.5, 1387.5, 1362.5, 1337.5, 1312.5, 1287.5, 1262.5, 1237.5, 1212.5,
        1187.5, 1162.5, 1137.5, 1112.5, 0,
        1075, 1050, 1025, 1000, 975, 950, 925, 900, 875, 850, 1600, 1575, 1550, 1525, 1500, 1475, 1450, 1425, 1400,
        1375, 1350, 1325, 1300, 1275, 1250, 1225, 1200, 1175, 1150, 1125, 1100, 0};
    for (int n = 0; n < 64; n++)
    {
        EXPECT_EQ(V(pvi[n]), CVIDTables::Map(VID_TABLE_PVI_6BIT, (BYTE)n)) << n;
        EXPECT_EQ(V(vrd10[n]), CVIDTables::Map(VID_TABLE_VRD10, (BYTE)n)) << n;
    }
}

// VID_TABLE_COUNT serves as the first invalid table. Each function has its own failure answer:
// size 0, FLT_MAX for a voltage, VID_CODE_NONE for a search and 0 for a build without a buffer.
TEST(VIDTables, SizesAndUnknownTables)
{
    EXPECT_EQ(256u, CVIDTables::GetSize(VID_TABLE_CHL));
    EXPECT_EQ(64u, CVIDTables::GetSize(VID_TABLE_VRD10));
    EXPECT_EQ(32u, CVIDTables::GetSize(VID_TABLE_5BIT_HIGH));
    EXPECT_EQ(0u, CVIDTables::GetSize(VID_TABLE_COUNT));
    EXPECT_EQ(FLT_MAX, CVIDTables::Map(VID_TABLE_COUNT, 0));
    EXPECT_EQ(VID_CODE_NONE, CVIDTables::FindNearestVID(VID_TABLE_COUNT, 1000));
    EXPECT_EQ(0u, CVIDTables::Build(VID_TABLE_CHL, NULL));
}

// The request is in whole millivolts, unlike the tables, so an exact hit is not always possible.
struct SearchCase
{
    VID_TABLE table;
    DWORD dwMilli;
    DWORD dwCode;
};

// Requests beyond a table's range end at its nearest voltage: 2000 mV gives 0xFF in the CHL table
// (1900 mV). For UP1637, (1001 - 600) / 5 = 80.2, so code 80 is nearest.
TEST(VIDTables, FindsTheNearestCode)
{
    const SearchCase cases[] = {
        {VID_TABLE_CHL, 300, 1},          // 12.5 mV from code 1, 300 mV from code 0
        {VID_TABLE_CHL, 2000, 0xFF},
        {VID_TABLE_CHL, 1000, 111},       // 312.5 + 110 x 6.25 = 1000
        {VID_TABLE_VR11, 1700, 2},
        {VID_TABLE_VR11, 1000, 98},
        {VID_TABLE_PVI_6BIT, 1262, 7},    // 3 mV from 1265, 12 mV from 1250
        {VID_TABLE_UP1637, 1001, 80},
        {VID_TABLE_VRD10, 1600, 42},
        {VID_TABLE_5BIT, 700, 30},
        // 0 mV asks for "off": the zero codes take part, the lowest wins.
        {VID_TABLE_CHL, 0, 0},
        {VID_TABLE_VR11, 0, 0},
        {VID_TABLE_VRD10, 0, 31},
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(c.dwCode, CVIDTables::FindNearestVID(c.table, c.dwMilli)) << c.table << " " << c.dwMilli;
}

// VR11 at 200 mV shows the rule: 0 V is 200 mV away and the lowest voltage, 500 mV at code 178, is
// 300 mV away, yet 178 is chosen. A plain nearest search would answer 0 and switch the output off.
TEST(VIDTables, NonzeroRequestNeverTurnsTheRailOff)
{
    // Closer to the 0 V codes than to the lowest voltage: the lowest voltage wins.
    EXPECT_EQ(178u, CVIDTables::FindNearestVID(VID_TABLE_VR11, 200));
    EXPECT_EQ(1u, CVIDTables::FindNearestVID(VID_TABLE_CHL, 100));
    EXPECT_EQ(30u, CVIDTables::FindNearestVID(VID_TABLE_5BIT, 1));
    EXPECT_EQ(247u, CVIDTables::FindNearestVID(VID_TABLE_NCP81022, 2));
    EXPECT_EQ(10u, CVIDTables::FindNearestVID(VID_TABLE_VRD10, 300));
}

TEST(VIDTables, RestrictedRangesAndTies)
{
    // Codes 0 to 63 reach at most 312.5 + 62 x 6.25 = 700 mV, so the top of the range is nearest
    // to 1900 mV.
    EXPECT_EQ(63u, CVIDTables::FindNearestVID(VID_TABLE_CHL, 1900, 0, 63));
    EXPECT_EQ(VID_CODE_NONE, CVIDTables::FindNearestVID(VID_TABLE_CHL, 1900, 64, 63));
    // The last code is limited to the table.
    EXPECT_EQ(63u, CVIDTables::FindNearestVID(VID_TABLE_MIXED_6BIT, 300, 0, 0xFF));

    // Equal distances: the lowest code.
    const float table[3] = {1.0f, 2.0f, 1.0f};
    // 1.5 V is 0.5 V from all three entries, and 1.0 V below matches codes 0 and 2 exactly.
    EXPECT_EQ(0u, CVIDTables::FindNearestCode(table, 3, 1.5f, 0, 2, 0));
    EXPECT_EQ(0u, CVIDTables::FindNearestCode(table, 3, 1.0f, 0, 2, 1));
    // A range of nothing but off codes still answers one.
    const float off[2] = {0.0f, 0.0f};
    EXPECT_EQ(0u, CVIDTables::FindNearestCode(off, 2, 1.0f, 0, 1, 1));
    EXPECT_EQ(VID_CODE_NONE, CVIDTables::FindNearestCode(NULL, 2, 1.0f, 0, 1, 1));
}

// Takes signed millivolts. For 50 mV the answer is 128 + 50 / 6.25 = 136, and -12 mV is nearest to
// -12.5 at code 2. Requests beyond 793.75 mV either way end at codes 255 and 127.
TEST(VIDTables, OffsetSearch)
{
    EXPECT_EQ(0u, CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, 0));  // codes 0 and 128 tie
    EXPECT_EQ(0u, CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, 2));
    EXPECT_EQ(2u, CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, -12));
    EXPECT_EQ(136u, CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, 50));
    EXPECT_EQ(255u, CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, 5000));
    EXPECT_EQ(127u, CVIDTables::FindNearestOffset(VID_TABLE_VID_OFFSET, -5000));
}

// Compares voltages and not codes, because several codes can share one voltage, such as the 0 V
// codes 0 and 1 of VR11. The offset table is not in the list: its negative values would not
// survive the unsigned request.
TEST(VIDTables, EveryVoltageCodeComesBack)
{
    const VID_TABLE tables[] = {VID_TABLE_CHL, VID_TABLE_VR11, VID_TABLE_PVI_6BIT, VID_TABLE_NCP81022,
                                VID_TABLE_UP1637, VID_TABLE_MIXED_6BIT, VID_TABLE_5BIT, VID_TABLE_5BIT_HIGH,
                                VID_TABLE_VRD10};
    for (VID_TABLE table : tables)
    {
        for (DWORD c = 0; c < CVIDTables::GetSize(table); c++)
        {
            float fVolts = CVIDTables::Map(table, (BYTE)c);
            // Rounding to whole millivolts moves a voltage by at most half a millivolt, as 318.75
            // becomes 319. The closest neighbours in these tables are 5 mV apart, so the search
            // still lands on the same voltage.
            DWORD dwMilli = (DWORD)CHALVRMImplementation::ConvertToMilli(fVolts);
            DWORD dwFound = CVIDTables::FindNearestVID(table, dwMilli);
            ASSERT_NE(VID_CODE_NONE, dwFound);
            EXPECT_EQ(fVolts, CVIDTables::Map(table, (BYTE)dwFound)) << "table " << table << " code " << c;
        }
    }
}

// The checked ends fit four ramps: -10 per code up to 63, +50 per code from 64 to 80 (16 x 50 =
// 800), -200 per code from 128 to 191, and +400 per code from 192 to 208. The codes in the gaps
// after 80 and 208 map to 0.
TEST(VIDTables, CurrentOffsetTable)
{
    EXPECT_EQ(0, CVIDTables::MapCurrentOffset(0));
    EXPECT_EQ(-630, CVIDTables::MapCurrentOffset(63));
    EXPECT_EQ(0, CVIDTables::MapCurrentOffset(64));
    EXPECT_EQ(800, CVIDTables::MapCurrentOffset(80));
    EXPECT_EQ(-12600, CVIDTables::MapCurrentOffset(191));
    EXPECT_EQ(6400, CVIDTables::MapCurrentOffset(208));
    for (int c = 81; c <= 127; c++)
        EXPECT_EQ(0, CVIDTables::MapCurrentOffset((BYTE)c)) << c;
    for (int c = 209; c <= 255; c++)
        EXPECT_EQ(0, CVIDTables::MapCurrentOffset((BYTE)c)) << c;
}

}  // namespace
