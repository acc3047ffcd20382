/*
 * Tests of the checksum, text parsing, tokeniser, string and Windows version helpers. Field and
 * range parsing are table driven: every row of a case table becomes a test of its own, and the
 * fixture class only carries the row in through GetParam. The remaining tests build the objects
 * they need locally and check them step by step, so within such a test the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "Vrex.h"

// The first argument is the CRC so far, 0 to start. Since a returned value can be passed straight
// back in, the inversion that CRC-32 applies before and after the data has to happen inside Calc
// on each call.
TEST(CRC32, StandardVectorsAndChaining)
{
    CCRC32 crc;
    EXPECT_EQ(crc.Calc(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc.Calc(0, "The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
    EXPECT_EQ(crc.Calc(0, "", 0), 0u);
    EXPECT_EQ(crc.Calc(0x12345678, NULL, 10), 0x12345678u);  // nothing to add
    // A running CRC continues where the previous call stopped.
    EXPECT_EQ(crc.Calc(crc.Calc(0, "12345", 5), "6789", 4), 0xCBF43926u);
    // A CRC register that really started at 0 would stay 0 through any run of zero bytes, so a
    // nonzero result shows that the starting inversion is applied.
    unsigned char zeros[3072] = {};
    EXPECT_NE(crc.Calc(0, zeros, sizeof(zeros)), 0u);
}

// Case tables and their fixtures live outside an anonymous namespace: the parameterised
// test factories that hold them have external linkage.
struct ParamCase
{
    int nIndex;
    const char* lpText;
    const char* lpSeparators;
    int bTrim;
    // 1 when the field exists, even if it is empty; 0 when the text has no such field.
    int nResult;
    const char* lpExpected;
};

// A text has one field more than it has separators: "a::c" has three with an empty one at index 1,
// and "" has one empty field, so index 0 succeeds there. A NULL text has none. With empty or NULL
// separators the whole text is field 0.
static const ParamCase kParamCases[] = {
    { 0, "0-3:0x20-0x27", ":", 1, 1, "0-3" },
    { 1, "0-3:0x20-0x27", ":", 1, 1, "0x20-0x27" },
    { 2, "0-3:0x20-0x27", ":", 1, 0, "" },
    { 0, "0x70", ":", 1, 1, "0x70" },
    { 1, "0x70", ":", 1, 0, "" },
    { 1, "a::c", ":", 1, 1, "" },
    { 2, "a::c", ":", 1, 1, "c" },
    { 1, "a:", ":", 1, 1, "" },
    { 0, "", ":", 1, 1, "" },
    { 1, " 1 : 2 ", ":", 1, 1, "2" },
    { 1, " 1 : 2 ", ":", 0, 1, " 2 " },
    { 2, "a,b;c", ",;", 1, 1, "c" },
    { 0, "a:b", "", 1, 1, "a:b" },
    { 0, "a:b", NULL, 1, 1, "a:b" },
    { -1, "a:b", ":", 1, 0, "" },
    { 0, NULL, ":", 1, 0, "" },
};

class GetParamTable : public ::testing::TestWithParam<ParamCase>
{
};

TEST_P(GetParamTable, ReadsTheField)
{
    const ParamCase& c = GetParam();
    // Filled beforehand because a failed lookup must also clear the output: the rows with result 0
    // expect "", not the old text.
    CStringLite out("stale");
    EXPECT_EQ(CTextFile::GetParam(c.nIndex, c.lpText, out, c.lpSeparators, c.bTrim), c.nResult);
    EXPECT_STREQ(out.GetText(), c.lpExpected);
    EXPECT_EQ(out.IsEmpty() != 0, c.lpExpected[0] == 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, GetParamTable, ::testing::ValuesIn(kParamCases));

struct RangeCase
{
    DWORD dwValue;
    const char* lpList;
    int nResult;
};

// Both ends of a range belong to it, and blanks around numbers and dashes are ignored. The values
// in the malformed rows are picked to expose a lenient parser: 5 would match "7-3" if the ends
// were swapped, and 0 would match "4294967296" (2^32) if the number wrapped in 32 bits.
static const RangeCase kRangeCases[] = {
    { 0x20, "0x20-0x27,0x4A", 1 },
    { 0x27, "0x20-0x27,0x4A", 1 },
    { 0x24, "0x20-0x27,0x4A", 1 },
    { 0x28, "0x20-0x27,0x4A", 0 },
    { 0x1F, "0x20-0x27,0x4A", 0 },
    { 0x4A, "0x20-0x27,0x4A", 1 },
    { 1, "1,3", 1 },
    { 2, "1,3", 0 },
    { 3, "1,3", 1 },
    { 5, " 1 - 7 , 9 ", 1 },
    { 10, "0-0xFFFFFFFF", 1 },
    { 0xFFFFFFFF, "0xFFFFFFFF", 1 },
    { 32, "0x20", 1 },
    { 32, "32", 1 },
    { 8, "010", 0 },  // decimal, not octal
    { 10, "010", 1 },
    { 0, "", 0 },
    { 0, "   ", 0 },
    // Malformed lists match nothing, not even their good items.
    { 1, "1,", 0 },
    { 1, ",1", 0 },
    { 1, "1,,3", 0 },
    { 1, "1,x", 0 },
    { 1, "1-", 0 },
    { 1, "-1", 0 },
    { 5, "7-3", 0 },
    { 1, "1-2-3", 0 },
    { 0, "0x", 0 },
    { 0x10, "0x1G", 0 },
    { 1, "1 2", 0 },
    { 1, "1;2", 0 },
    { 0, "0x100000000", 0 },
    { 0, "4294967296", 0 },
};

class IsInRangeTable : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(IsInRangeTable, Matches)
{
    const RangeCase& c = GetParam();
    // Comparing with 0 on both sides accepts any nonzero result as a match. The message names the
    // value, in decimal, and the list, as the rows have no titles.
    EXPECT_EQ(CTextFile::IsInRange(c.dwValue, c.lpList) != 0, c.nResult != 0) << c.dwValue << " in \"" << c.lpList << "\"";
}

INSTANTIATE_TEST_SUITE_P(Lists, IsInRangeTable, ::testing::ValuesIn(kRangeCases));

TEST(TextFile, NullRangeListMatchesNothing)
{
    EXPECT_EQ(CTextFile::IsInRange(0, NULL), 0);
}

TEST(TokenString, TokenisesWithoutTouchingTheText)
{
    // Leading, doubled and trailing separators are here to show that runs are skipped and never
    // give empty tokens. The array is const, so the tokeniser cannot end tokens by writing into it
    // as the C strtok does.
    const char text[] = ",,alpha, beta,,gamma,";
    CTokenString tok;
    const char* t = tok.strtok(text, ", ");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "alpha");
    EXPECT_STREQ(tok.strtok(NULL, ", "), "beta");

    // A second tokeniser runs alongside the first, and a copy continues on its own.
    CTokenString other;
    EXPECT_STREQ(other.strtok("x;y", ";"), "x");
    // Copied after "beta", so the copy takes over that position and finds "gamma" by itself, even
    // after the original has reached its end.
    CTokenString copy(tok);
    EXPECT_STREQ(tok.strtok(NULL, ", "), "gamma");
    EXPECT_EQ(tok.strtok(NULL, ", "), nullptr);
    // Asking again after the end must keep giving null, not start over.
    EXPECT_EQ(tok.strtok(NULL, ", "), nullptr);
    EXPECT_STREQ(copy.strtok(NULL, ", "), "gamma");
    EXPECT_STREQ(other.strtok(NULL, ";"), "y");
    EXPECT_STREQ(text, ",,alpha, beta,,gamma,");

    CTokenString fresh;
    EXPECT_EQ(fresh.strtok(NULL, ","), nullptr);  // nothing started
    EXPECT_EQ(fresh.strtok(",,,", ","), nullptr);
    // Without separators the whole text is one token.
    EXPECT_STREQ(fresh.strtok("whole", NULL), "whole");
}

TEST(WOW64, AnswersForTheCurrentProcess)
{
    // Neither of the valid answers, so the range check below also proves that the call stored a
    // result.
    int bWow64 = -1;
    EXPECT_TRUE(CWOW64::IsWow64Process(GetCurrentProcess(), &bWow64));
    EXPECT_TRUE(bWow64 == 0 || bWow64 == 1);
    EXPECT_FALSE(CWOW64::IsWow64Process(GetCurrentProcess(), NULL));
}

TEST(OSVersion, RealNumbersAndOverride)
{
    COSVersion os;
    EXPECT_EQ(os.GetPlatformId(), (DWORD)VER_PLATFORM_WIN32_NT);
    EXPECT_GE(os.GetMajorVersion(), 5u);
    EXPECT_FALSE(os.IsWindows9x());
    EXPECT_EQ(os.IsWindowsVistaOrLater() != 0, os.GetMajorVersion() >= 6);
    // Read before any override, to compare with once the override is cleared.
    DWORD dwMajor = os.GetMajorVersion();

    // The platform ID is what makes this Windows 9x. The two later overrides sit on both sides of
    // the Vista limit: 6.1 passes, 5.1 does not.
    os.SetOverride(4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS);
    EXPECT_TRUE(os.IsWindows9x());
    EXPECT_FALSE(os.IsWindowsVistaOrLater());
    EXPECT_EQ(os.GetMinorVersion(), 10u);
    EXPECT_EQ(os.GetBuildNumber(), 2222u);

    os.SetOverride(6, 1, 7601, VER_PLATFORM_WIN32_NT);
    EXPECT_FALSE(os.IsWindows9x());
    EXPECT_TRUE(os.IsWindowsVistaOrLater());
    EXPECT_EQ(os.GetMajorVersion(), 6u);

    os.SetOverride(5, 1, 2600, VER_PLATFORM_WIN32_NT);
    EXPECT_FALSE(os.IsWindowsVistaOrLater());

    os.ClearOverride();
    EXPECT_EQ(os.GetMajorVersion(), dwMajor);
}

TEST(StringLite, EmptyCopyAndPartial)
{
    CStringLite a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ(a.GetText(), "");
    CStringLite b("text");
    CStringLite c(b);
    // Changing the source after the copy shows that c holds text of its own.
    b = "other";
    EXPECT_STREQ(c, "text");
    // Self-assignment must not drop the text before it has been copied.
    c = c;
    EXPECT_STREQ(c.GetText(), "text");
    c = (const char*)NULL;
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_STREQ(CStringLite("abcdef", 3).GetText(), "abc");
    // The length is an upper limit: copying stops at the terminator, so 10 characters asked of
    // "ab" give 2.
    EXPECT_STREQ(CStringLite("ab", 10).GetText(), "ab");
    EXPECT_EQ(CStringLite("abcdef", 3).GetLength(), 3);
    EXPECT_TRUE(CStringLite("abc", 0).IsEmpty());
}
