#include <gtest/gtest.h>

#include "Mfc.h"

TEST(CStringBasics, FormatFindAndSlices)
{
    CString s;
    s.Format("VEN_%04X&DEV_%04X", 0x10DE, 0x2684);
    EXPECT_STREQ((const char*)s, "VEN_10DE&DEV_2684");
    EXPECT_EQ(s.Find("DEV_"), 9);
    EXPECT_EQ(s.Left(3), "VEN");
    EXPECT_EQ(s.Mid(9, 3), "DEV");
    EXPECT_EQ(s.Right(4), "2684");
    EXPECT_EQ(s.Mid(100), "");
    EXPECT_EQ(s.CompareNoCase("ven_10de&dev_2684"), 0);
    CString t("  a b  ");
    t.Trim();
    EXPECT_EQ(t, "a b");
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
    list.InsertBefore(pos, 100);
    list.InsertAfter(pos, 200);
    list.RemoveAt(list.FindIndex(0));
    int expected[] = { 0, 1, 100, 2, 200, 3, 4 };
    ASSERT_EQ(list.GetCount(), 7);
    int i = 0;
    for (POSITION p = list.GetHeadPosition(); p;)
        EXPECT_EQ(list.GetNext(p), expected[i++]);
    i = 6;
    for (POSITION p = list.GetTailPosition(); p;)
        EXPECT_EQ(list.GetPrev(p), expected[i--]);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}
