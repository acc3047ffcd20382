// The window and GDI classes of the MFC subset on a real (hidden) window.
#include <gtest/gtest.h>

#include "Mfc.h"

#include <vector>

namespace
{
// Turns handler calls into comparable records, so a test can check which messages arrived, in what
// order and with which unpacked arguments.
class RecordingWnd : public CWnd
{
public:
    // value holds the timer id, key code, mouse flags or size type, depending on the message. x
    // and y hold a point or the client size, and stay 0 for timers and keys.
    struct Event
    {
        UINT message;
        UINT value;
        int x, y;
        bool operator==(const Event& o) const { return message == o.message && value == o.value && x == o.x && y == o.y; }
    };

    std::vector<Event> events;
    int destroyed = 0;
    int finalMessages = 0;

protected:
    void OnTimer(UINT_PTR nIDEvent) override { events.push_back({ WM_TIMER, (UINT)nIDEvent, 0, 0 }); }
    void OnKeyDown(UINT nChar, UINT, UINT) override { events.push_back({ WM_KEYDOWN, nChar, 0, 0 }); }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        events.push_back({ WM_LBUTTONDOWN, nFlags, point.x, point.y });
        CWnd::OnLButtonDown(nFlags, point);
    }
    void OnMouseMove(UINT nFlags, CPoint point) override { events.push_back({ WM_MOUSEMOVE, nFlags, point.x, point.y }); }
    void OnSize(UINT nType, int cx, int cy) override
    {
        events.push_back({ WM_SIZE, nType, cx, cy });
        CWnd::OnSize(nType, cx, cy);
    }
    // Gives WM_GETDLGCODE a recognisable answer, which shows that a handler's return value gets
    // back to the sender.
    UINT OnGetDlgCode() override { return DLGC_WANTARROWS; }
    void OnDestroy() override
    {
        destroyed++;
        CWnd::OnDestroy();
    }
    // Only counts and frees nothing, since the test keeps the object on the stack.
    void PostNcDestroy() override { finalMessages++; }
};
} // namespace

TEST(MfcWindowClasses, MessagesReachTheVirtualHandlers)
{
    RecordingWnd wnd;
    // Without WS_VISIBLE the popup never appears on the screen.
    ASSERT_TRUE(wnd.Create(NULL, "rec", WS_POPUP, CRect(0, 0, 100, 80), NULL, 0));
    // Creating a window already sends messages such as WM_SIZE, which would otherwise come before
    // the expected events.
    wnd.events.clear();
    HWND hWnd = wnd.GetSafeHwnd();
    ::SendMessageA(hWnd, WM_TIMER, 42, 0);
    ::SendMessageA(hWnd, WM_KEYDOWN, VK_DELETE, 1);
    ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    ::SendMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(-3, -4)); // left of and above the window
    ::SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(60, 50));
    // SendMessage returns only after the handler has run, so the records are in sending order. The
    // coordinates travel as 16-bit halves and need their sign restored: read as unsigned, -3 would
    // be 65533.
    std::vector<RecordingWnd::Event> expected = {
        { WM_TIMER, 42, 0, 0 },
        { WM_KEYDOWN, VK_DELETE, 0, 0 },
        { WM_LBUTTONDOWN, MK_LBUTTON, 10, 20 },
        { WM_MOUSEMOVE, 0, -3, -4 },
        { WM_SIZE, SIZE_RESTORED, 60, 50 },
    };
    EXPECT_EQ(wnd.events, expected);
    EXPECT_EQ(::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0), (LRESULT)DLGC_WANTARROWS);
    // Messages without a handler get the default processing.
    EXPECT_TRUE(::SendMessageA(hWnd, WM_SETTEXT, 0, (LPARAM) "new title"));
    char title[32] = {};
    ::GetWindowTextA(hWnd, title, sizeof(title));
    EXPECT_STREQ(title, "new title");

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.destroyed, 1);
    // The final call comes once, and the object then has no handle left, so a second DestroyWindow
    // has nothing to do and returns FALSE.
    EXPECT_EQ(wnd.finalMessages, 1);
    EXPECT_EQ(wnd.GetSafeHwnd(), (HWND)NULL);
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST(MfcWindowClasses, CaptureAndWindowOperationsWithoutAWindowAreHarmless)
{
    // This object never gets a window. Passing its NULL handle on to Win32 would not be harmless:
    // SetTimer would start a timer without a window, RedrawWindow would address the desktop, and
    // GetDC would return the screen's DC.
    CWnd wnd;
    EXPECT_FALSE(wnd.IsWindow());
    EXPECT_EQ(wnd.SetCapture(), (HWND)NULL);
    EXPECT_FALSE(wnd.ReleaseCapture());
    EXPECT_EQ(wnd.SetTimer(1, 10), (UINT_PTR)0);
    EXPECT_FALSE(wnd.KillTimer(1));
    EXPECT_FALSE(wnd.RedrawWindow());
    EXPECT_EQ(wnd.SendMessage(WM_NULL), 0);
    // Starts with non-zero values so that the clearing by GetClientRect can be seen.
    CRect rc(1, 2, 3, 4);
    wnd.GetClientRect(&rc);
    EXPECT_TRUE(rc.IsRectNull());
    wnd.Invalidate();
    wnd.UpdateWindow();
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetSafeHdc(), (HDC)NULL);
    dc.FillSolidRect(0, 0, 5, 5, 0xFF);
    EXPECT_FALSE(dc.LineTo(3, 3));
}

TEST(MfcWindowClasses, GdiObjectsAndMemoryDC)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CBitmap bitmap;
    CDC screen;
    // The bitmap is made compatible with the screen because a new memory DC holds a monochrome
    // bitmap and would pass that format on. Detach then gives the handle back, as a DC from GetDC
    // must go to ReleaseDC and not be deleted.
    screen.Attach(::GetDC(NULL));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
    ::ReleaseDC(NULL, screen.Detach());
    EXPECT_EQ(bitmap.GetBitmapDimension().cx, 20);
    EXPECT_EQ(bitmap.GetBitmapDimension().cy, 10);
    // The bitmap the DC came with is kept, to be selected again before the DC is deleted.
    HGDIOBJ previous = dc.SelectObject(&bitmap);
    ASSERT_NE(previous, (HGDIOBJ)NULL);

    dc.SetBkColor(0x123456);
    dc.FillSolidRect(0, 0, 20, 10, 0x000000);
    dc.FillSolidRect(CRect(2, 2, 6, 6), 0x0000FF);
    // SetBkColor returns the colour it replaces, which is how the test reads the current one.
    EXPECT_EQ(dc.SetBkColor(0), (COLORREF)0x123456); // the fills keep the background colour
    EXPECT_EQ(dc.GetPixel(2, 2), (COLORREF)0x0000FF);
    EXPECT_EQ(dc.GetPixel(5, 5), (COLORREF)0x0000FF);
    // Right and bottom edges lie outside the rectangle: 2 to 6 fills the pixels 2 to 5, so (6, 6)
    // keeps the black of the first fill.
    EXPECT_EQ(dc.GetPixel(6, 6), (COLORREF)0x000000);

    CPen pen;
    // Width 0 gives a pen one pixel wide.
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 0, 0x00FF00));
    HGDIOBJ previousPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 8);
    EXPECT_TRUE(dc.LineTo(20, 8));
    EXPECT_EQ(dc.GetPixel(10, 8), (COLORREF)0x00FF00);
    // Takes the pen out of the DC, since a GDI object should not be deleted while it is selected.
    dc.SelectObject(previousPen);

    CFont font;
    // A negative height asks for a character height of 9 without the internal leading. With no
    // face name, the system chooses a font by the other attributes.
    ASSERT_TRUE(font.CreateFont(-9, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, NULL));
    dc.SelectObject(&font);
    CSize size = dc.GetTextExtent(CString("Fan 1"));
    // The exact size depends on the font the system chose, so only a positive extent can be
    // expected.
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    EXPECT_EQ(dc.GetTextExtent(NULL, 3).cx, 0);

    CBrush brush;
    EXPECT_TRUE(brush.CreateSolidBrush(0xFFFFFF));
    CRgn rgn;
    EXPECT_TRUE(rgn.CreateRectRgn(0, 0, 5, 5));
    EXPECT_TRUE(rgn.PtInRegion(4, 4));
    // A region leaves out its right and bottom edges as well, so (4, 4) is the last point inside.
    EXPECT_FALSE(rgn.PtInRegion(5, 5));
    EXPECT_TRUE(rgn.DeleteObject());
    // The first call gave up the handle, so a second one reports that nothing was deleted.
    EXPECT_FALSE(rgn.DeleteObject());
    EXPECT_FALSE(rgn.CreateRectRgnIndirect(NULL));

    dc.SelectObject(previous);
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(dc.DeleteDC());
}
