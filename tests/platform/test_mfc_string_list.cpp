/*
 * Pins down the results of the string and list classes, mainly at their edges: bad indexes, empty
 * or NULL arguments, operations on the object itself and lists that become empty. Many checks
 * build on the state left by the ones before, so moving or removing a step changes what the later
 * lines must expect. The list tests walk by position, where the step functions return the current
 * element and then move the position on until it is NULL.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Mfc.h"

TEST(CStringBasics, FormatFindAndSlices)
{
    CString s;
    s.Format("VEN_%04X&DEV_%04X", 0x10DE, 0x2684);
    EXPECT_STREQ((const char*)s, "VEN_10DE&DEV_2684");
    // "VEN_10DE&" takes indexes 0 to 8, so the second part starts at 9.
    EXPECT_EQ(s.Find("DEV_"), 9);
    EXPECT_EQ(s.Left(3), "VEN");
    EXPECT_EQ(s.Mid(9, 3), "DEV");
    EXPECT_EQ(s.Right(4), "2684");
    EXPECT_EQ(s.Mid(100), "");
    EXPECT_EQ(s.CompareNoCase("ven_10de&dev_2684"), 0);
    CString t("  a b  ");
    t.Trim();
    EXPECT_EQ(t, "a b");
    // Trim has left one blank, and its replacement is longer than the text searched for, so the
    // string grows from 3 to 4 characters.
    EXPECT_EQ(t.Replace(" ", "--"), 1);
    EXPECT_EQ(t, "a--b");
}

TEST(CListBasics, InsertRemoveIterate)
{
    CList<int, int> list(2);
    for (int i = 0; i < 5; i++)
        list.AddTail(i);
    list.AddHead(-1);
    POSITION pos = list.Find(2);
    ASSERT_NE(pos, nullptr);
    // Inserting on both sides must leave pos on the element 2, otherwise the second insertion
    // would land in the wrong place.
    list.InsertBefore(pos, 100);
    list.InsertAfter(pos, 200);
    // Index 0 is the -1 added at the head, so 0 comes first again.
    list.RemoveAt(list.FindIndex(0));
    int expected[] = { 0, 1, 100, 2, 200, 3, 4 };
    ASSERT_EQ(list.GetCount(), 7);
    int i = 0;
    for (POSITION p = list.GetHeadPosition(); p;)
        EXPECT_EQ(list.GetNext(p), expected[i++]);
    i = 6;
    // The walk back covers the other direction of the links, which the forward walk cannot check.
    for (POSITION p = list.GetTailPosition(); p;)
        EXPECT_EQ(list.GetPrev(p), expected[i--]);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CStringBasics, EdgesOfSlicesAndSearches)
{
    CString s("abcabc");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(100), "abcabc");
    EXPECT_EQ(s.Right(100), "abcabc");
    // A negative start is taken as 0 with the count unchanged, giving "ab" and not an empty
    // string.
    EXPECT_EQ(s.Mid(-2, 2), "ab");
    EXPECT_EQ(s.Mid(4, 100), "bc");
    EXPECT_EQ(s.Mid(2, -1), "");
    EXPECT_EQ(s.Find('c'), 2);
    EXPECT_EQ(s.Find('c', 3), 5);
    // Start 6 equals the length: no character is left to find there, yet the empty text below is
    // found at 6.
    EXPECT_EQ(s.Find('c', 6), -1);
    EXPECT_EQ(s.Find('c', -1), -1);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("", 6), 6);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find((const char*)NULL), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(s.FindOneOf("xc"), 2);
    EXPECT_EQ(s.GetAt(10), 0);

    EXPECT_EQ(s.Replace("abc", "x"), 2);
    EXPECT_EQ(s, "xx");
    // An empty search text would match at every place, so it replaces nothing.
    EXPECT_EQ(s.Replace("", "y"), 0);
    EXPECT_EQ(s.Replace('x', 'z'), 2);
    EXPECT_EQ(s, "zz");
    EXPECT_EQ(s.Remove('z'), 2);
    EXPECT_TRUE(s.IsEmpty());

    CString t("\t x y \r\n");
    t.TrimLeft();
    EXPECT_EQ(t, "x y \r\n");
    t.TrimRight();
    EXPECT_EQ(t, "x y");
    CString u("--a--");
    u.Trim('-');
    EXPECT_EQ(u, "a");
    CString v("xyaxy");
    // The argument is a set of characters, not a sequence: both "xy" ends go although the set is
    // written "yx".
    v.Trim("yx");
    EXPECT_EQ(v, "a");
}

TEST(CStringBasics, CompareFormatAndBuffers)
{
    CString a("Alpha");
    // The comparison goes by character code, and 'A' (65) is below 'a' (97).
    EXPECT_LT(a.Compare("alpha"), 0);
    EXPECT_EQ(a.CompareNoCase("ALPHA"), 0);
    EXPECT_GT(a.CompareNoCase("ALP"), 0);
    EXPECT_TRUE(a < "Beta");
    EXPECT_TRUE("Beta" > a);
    EXPECT_TRUE(a != "alpha");
    EXPECT_EQ(a.Compare(NULL), 1);

    // Formatting its own text and very long results.
    a.Format("%s-%s", (const char*)a, (const char*)a);
    // The arguments point into the string being overwritten, so the result must be complete before
    // the old text is given up.
    EXPECT_EQ(a, "Alpha-Alpha");
    CString big;
    big.Format("%0500d|%s", 7, "end");
    // 500 padded digits, the bar and "end" make 504.
    EXPECT_EQ(big.GetLength(), 504);
    EXPECT_EQ(big.Right(4), "|end");
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \xB0 escape.
    big.AppendFormat("%u\xB0" "C", 65u);
    EXPECT_EQ(big.Right(4), "65\xB0" "C");

    CString b;
    char* p = b.GetBuffer(16);
    strcpy(p, "filled");
    // Without a count the length is taken from the terminator that strcpy wrote, here 6.
    b.ReleaseBuffer();
    EXPECT_EQ(b, "filled");
    EXPECT_EQ(b.GetLength(), 6);
    p = b.GetBufferSetLength(3);
    EXPECT_EQ(b, "fil");
    // An explicit count sets the length directly, cutting "fil" to "fi".
    b.ReleaseBuffer(2);
    EXPECT_EQ(b, "fi");

    CString c = 'x' + CString("yz") + 'w';
    EXPECT_EQ(c, "xyzw");
    // Source and target are the same text, so growing the target must not lose the source.
    c += c;
    EXPECT_EQ(c, "xyzwxyzw");
    c = c.Mid(2);  // assigning a part of itself
    EXPECT_EQ(c, "zwxyzw");
    c.Insert(0, "<");
    // An index past the end is taken as the end, so '>' is appended; the Delete below clips its
    // count in the same way.
    c.Insert(100, '>');
    EXPECT_EQ(c, "<zwxyzw>");
    c.Delete(1, 100);
    EXPECT_EQ(c, "<");
}

TEST(CStringBasics, Tokenize)
{
    CString s("a, b,,c");
    int pos = 0;
    const char* expected[] = { "a", "b", "c" };
    for (const char* e : expected)
    {
        // pos carries the progress between calls. The delimiters are a set and a run of them is
        // skipped whole, so ",," gives no empty token. Once nothing is left, pos becomes -1.
        CString tok = s.Tokenize(", ", pos);
        EXPECT_EQ(tok, e);
        EXPECT_GE(pos, 0);
    }
    EXPECT_EQ(s.Tokenize(", ", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CListBasics, HeadTailRemovalAndBlockReuse)
{
    // Ten elements outgrow a block size of 3, and each round starts from a list emptied element by
    // element, so the later rounds check that such a list can be filled again.
    CList<int, int> list(3);
    for (int round = 0; round < 3; round++)
    {
        for (int i = 0; i < 10; i++)
            list.AddTail(i);
        EXPECT_EQ(list.GetHead(), 0);
        EXPECT_EQ(list.GetTail(), 9);
        EXPECT_EQ(list.RemoveHead(), 0);
        EXPECT_EQ(list.RemoveTail(), 9);
        EXPECT_EQ(list.GetCount(), 8);
        // The links stay whole both ways: backwards from the tail ends at the new head.
        std::vector<int> backwards;
        for (POSITION pos = list.GetTailPosition(); pos;)
            backwards.push_back(list.GetPrev(pos));
        EXPECT_EQ(backwards, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
        // The values 1 to 8 remain, so index 7 is the tail and index 8 is already outside.
        list.SetAt(list.FindIndex(7), 99);
        EXPECT_EQ(list.GetTail(), 99);
        EXPECT_EQ(list.FindIndex(8), nullptr);
        EXPECT_EQ(list.FindIndex(-1), nullptr);
        while (!list.IsEmpty())
            list.RemoveAt(list.GetHeadPosition());
        EXPECT_EQ(list.GetHeadPosition(), nullptr);
        EXPECT_EQ(list.GetTailPosition(), nullptr);
    }
    // The only element removed from either end leaves no ends, and the list takes more.
    for (int fromHead = 0; fromHead < 2; fromHead++)
    {
        CList<int, int> one;
        one.AddTail(42);
        EXPECT_EQ(fromHead ? one.RemoveHead() : one.RemoveTail(), 42);
        EXPECT_EQ(one.GetHeadPosition(), nullptr);
        EXPECT_EQ(one.GetTailPosition(), nullptr);
        one.AddHead(43);
        EXPECT_EQ(one.GetHead(), 43);
        EXPECT_EQ(one.GetTail(), 43);
    }
    // Positions: insert before the head and after the tail update both ends.
    POSITION p = list.AddTail(5);
    list.InsertBefore(p, 4);
    list.InsertAfter(p, 6);
    // With a NULL position InsertBefore adds at the head and InsertAfter at the tail, which makes
    // the list 3, 4, 5, 6, 7.
    list.InsertBefore(NULL, 3);
    list.InsertAfter(NULL, 7);
    EXPECT_EQ(list.GetHead(), 3);
    EXPECT_EQ(list.GetTail(), 7);
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(list.GetTail(), 6);
    EXPECT_EQ(list.Find(5, list.Find(5)), nullptr);  // search starts after the position
}

TEST(CListBasics, AnyBlockSizeWorks)
{
    // Zero, negative and absurd block sizes from a caller still give a working list.
    for (INT_PTR nBlockSize : { (INT_PTR)0, (INT_PTR)-5, (INT_PTR)1, (INT_PTR)0x7FFFFFFF })
    {
        // The largest size cannot be taken literally, as that many doubles alone would need about
        // 16 GB.
        CList<double, double> list(nBlockSize);
        for (int i = 0; i < 25; i++)
            list.AddTail(i * 0.5);
        EXPECT_EQ(list.GetCount(), 25);
        EXPECT_DOUBLE_EQ(list.GetTail(), 12.0);
    }
}

TEST(CListBasics, AddingListsKeepsOrderEvenOntoItself)
{
    CList<int, int> a;
    CList<int, int> b;
    a.AddTail(1);
    a.AddTail(2);
    b.AddTail(8);
    b.AddTail(9);
    // The added list keeps its own order at the front, giving 8, 9, 1, 2. Adding b at the tail
    // makes six elements, and adding a to itself makes twelve.
    a.AddHead(&b);
    a.AddTail(&b);
    a.AddTail(&a);  // doubles the list instead of running forever
    // The cast selects the overload that takes a list; a NULL list adds nothing.
    a.AddHead((CList<int, int>*)NULL);
    int expected[] = { 8, 9, 1, 2, 8, 9, 8, 9, 1, 2, 8, 9 };
    ASSERT_EQ(a.GetCount(), 12);
    int i = 0;
    for (POSITION p = a.GetHeadPosition(); p;)
        EXPECT_EQ(a.GetNext(p), expected[i++]);
    a.AddHead(&a);
    EXPECT_EQ(a.GetCount(), 24);
    EXPECT_EQ(a.GetHead(), 8);
}

TEST(CStringListBasics, HoldsCopiesOfTheText)
{
    CStringList list;
    char text[8] = "line1";
    list.AddTail(text);
    // Changes the caller's buffer after the first AddTail. A list that kept the pointer would show
    // "line2" twice.
    text[4] = '2';
    list.AddTail(text);
    list.AddHead(CString("line0"));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead(), "line0");
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), "line1");
    EXPECT_EQ(list.GetTail(), "line2");
    EXPECT_NE(list.Find("line1"), nullptr);
    EXPECT_EQ(list.Find("LINE1"), nullptr);  // exact comparison
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}
