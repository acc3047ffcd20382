/*
 * Pins down how the rectangle, point and size classes from Mfc.h calculate, with each step of the
 * rectangle test working on the result of the one before.
 */
#include <gtest/gtest.h>

#include "Mfc.h"

TEST(CRectBasics, SizeOffsetInflateAndHitTest)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 70)));  // right and bottom are outside

    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(15, 15, 115, 65));
    r.DeflateRect(5, 5);
    EXPECT_EQ(r, CRect(20, 20, 110, 60));
    // The four arguments move left, top, right and bottom outwards separately: 20 - 1, 20 - 2, 110
    // + 3 and 60 + 4.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(19, 18, 113, 64));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 94, 46));
    // BottomRight returns a reference, so the assignment changes the rectangle itself.
    r.BottomRight() = CPoint(10, 10);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));

    CRect bad(10, 10, 0, 0);
    EXPECT_TRUE(bad.IsRectEmpty());
    bad.NormalizeRect();
    EXPECT_EQ(bad, CRect(0, 0, 10, 10));

    CRect i;
    EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    // A miss must also clear the result left by the previous intersection.
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6)));
    EXPECT_TRUE(i.IsRectNull());
    EXPECT_EQ(CRect(0, 0, 1, 1) | CRect(5, 5, 6, 6), CRect(0, 0, 6, 6));

    RECT raw = r;  // usable wherever Win32 wants a RECT
    EXPECT_EQ(raw.right, 10);
    LPCRECT p = r;
    EXPECT_EQ(p->bottom, 10);
}

TEST(CPointSize, Arithmetic)
{
    CPoint a(3, 4);
    CPoint b(1, 1);
    EXPECT_EQ(a - b, CSize(2, 3));
    EXPECT_EQ(a + CSize(1, 2), CPoint(4, 6));
    EXPECT_EQ(-a, CPoint(-3, -4));
    a += CSize(1, 1);
    EXPECT_EQ(a, CPoint(4, 5));
    EXPECT_NE(a, b);
    // The low word has to be sign-extended; read as unsigned, -5 would become 65531.
    CPoint fromLParam((LPARAM)MAKELONG(-5, 7));
    EXPECT_EQ(fromLParam, CPoint(-5, 7));
    CSize s(2, 3);
    s += CSize(1, 1);
    EXPECT_EQ(s, CSize(3, 4));
    EXPECT_EQ(s - CSize(3, 4), CSize());
}
