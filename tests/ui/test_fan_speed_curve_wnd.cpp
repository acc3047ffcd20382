// The fan speed curve editor on a real window: mouse and key messages, the host hooks,
// button layout and the off-screen drawing.
#include <gtest/gtest.h>

#include "FanSpeedCurveWnd.h"
#include "ui/UiKeyState.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// With the default margins (top 32, left 24, bottom 40, right 24) this client area
// gives a 200 x 200 plotting area: 2 pixels per degree and per percent.
const int kClientWidth = 248;
// The width leaves 248 - 24 - 24 = 200 columns and the height 272 - 32 - 40 = 200 rows, so with
// both axes running from 0 to 100 one unit is exactly 2 pixels. PixelX and PixelY rest on this, so
// a change of size or default margins must be carried into them.
const int kClientHeight = 272;

// Counts from the left margin: 50 degrees is column 24 + 100 = 124. The button bar does not shift
// columns, so this holds with or without one.
int PixelX(int temperature)
{
    return 24 + 2 * temperature;
}

// Rows grow downward, so speed 0 is the last graph row, 231, and 50 is row 131. Speed 100 comes
// out at 31, one row above the graph, which is why drawing checks add 1 there. It holds only
// without a button bar, because a bar moves the top margin down.
int PixelY(int fanSpeed)
{
    return 32 + 200 - 1 - 2 * fanSpeed;
}

// Each coordinate is cut to 16 bits. The drag test passes a row of -8 and expects the top of the
// axis, so the window has to read the halves back as signed values.
LPARAM Point(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Opens up the editor's inherited state through using declarations, so tests can compare fields
// directly, and replaces the host hooks with versions that record calls or can be steered by a
// field.
class TestCurveWnd : public CFanSpeedCurveWnd
{
public:
    using CFanSpeedCurveWnd::m_bCapture;
    using CFanSpeedCurveWnd::m_dwButtons;
    using CFanSpeedCurveWnd::m_dwGraphHeight;
    using CFanSpeedCurveWnd::m_dwGraphWidth;
    using CFanSpeedCurveWnd::m_fScaleX;
    using CFanSpeedCurveWnd::m_fScaleY;
    using CFanSpeedCurveWnd::m_memDC;
    using CFanSpeedCurveWnd::m_nButtonsHeight;
    using CFanSpeedCurveWnd::m_nFocusButton;
    using CFanSpeedCurveWnd::m_nMarginBottom;
    using CFanSpeedCurveWnd::m_nMarginLeft;
    using CFanSpeedCurveWnd::m_nMarginRight;
    using CFanSpeedCurveWnd::m_nMarginTop;
    using CFanSpeedCurveWnd::m_nNodeSize;
    using CFanSpeedCurveWnd::m_pSelectedNode;
    using CFanSpeedCurveWnd::m_rcButtons;
    using CFanSpeedCurveWnd::m_strButtons;
    using CFanSpeedCurveWnd::m_strLabelX;
    using CFanSpeedCurveWnd::m_strLabelY;

    // Logs the requested text, then looks for an exact entry in translations. An entry is returned
    // without the prefix; other texts come back as prefix plus text, so "Fan speed, %" with prefix
    // "~" gives "~Fan speed, %".
    CString LoadStringA(const char* text) override
    {
        loaded.push_back(text);
        auto translated = translations.find(text);
        if (translated != translations.end())
            return CString(translated->second.c_str());
        return CString((prefix + text).c_str());
    }
    // Counts notifications only, so a test can tell one edit from two and a refused edit from an
    // accepted one.
    void OnEditCurve() override { edits++; }
    int Scale(int pixels) override { return pixels * factor; }

    // A popup without border or caption has a client area equal to its whole rectangle, which the
    // pixel helpers need. With the default style the window stays hidden and gets no paint by
    // itself, so tests decide when drawing happens.
    bool Open(int width = kClientWidth, int height = kClientHeight, DWORD style = 0)
    {
        return Create(NULL, "curve", WS_POPUP | style, CRect(0, 0, width, height), NULL, 0) != FALSE;
    }
    // Ensures the off-screen surface exists (as the first paint would).
    void Prepare()
    {
        CClientDC dc(this);
        // Uses the window's own DC as the model for the surface; that DC is released when this
        // function returns.
        PrepareMemDC(&dc);
    }
    bool Loaded(const char* text) const
    {
        // Compares by content, since the entries are std::string copies and not the caller's
        // pointers.
        for (const std::string& s : loaded)
            if (s == text)
                return true;
        return false;
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // SendMessage returns only after the handler has run, so a test can check the result on
        // the next line without a message loop.
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    // Left button down and up at one point.
    void Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        // The button-up ends the capture that a press on a node starts. Tests that need a running
        // drag send the button-down alone instead.
        Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    int edits = 0;
    // Multiplier for Scale. It is set after construction, so sizes taken by the base constructor
    // cannot reflect a changed value.
    int factor = 1;
    std::string prefix;
    // Keys in the order they were asked for, with repeats kept.
    std::vector<std::string> loaded;
    // Maps the exact source text to the host's replacement for it; a key that differs in one
    // character is not found.
    std::map<std::string, std::string> translations;
};

// Renders the window into a bitmap of its client size and reads pixels from it.
class Canvas
{
public:
    // Calls Draw directly, so it works for hidden windows and also triggers the work tied to a
    // draw, such as button layout and label text. Several tests create a Canvas just for that
    // effect. The rectangle is the default client size even when the window has another size.
    explicit Canvas(TestCurveWnd& wnd)
    {
        CClientDC screen(&wnd);
        dc.CreateCompatibleDC(&screen);
        // The bitmap is made from the window's DC and not from the new memory DC: a fresh memory
        // DC holds a monochrome bitmap, and one compatible with it would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
        previous = dc.SelectObject(&bitmap);
        wnd.Draw(&dc, CRect(0, 0, kClientWidth, kClientHeight));
    }
    // Puts the old bitmap back before the members go away. Members are destroyed in reverse order,
    // the bitmap before dc, and GDI does not delete a bitmap that is still selected into a DC.
    ~Canvas() { dc.SelectObject(previous); }
    // Returns a COLORREF, whose bytes run 0x00BBGGRR, so 0x0000FF is red. A point outside the
    // bitmap gives CLR_INVALID and matches no expected colour.
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    CDC dc;
    CBitmap bitmap;
    HGDIOBJ previous = NULL;
};

void MakeCurve(CFanSpeedCurve& curve, std::initializer_list<std::pair<float, float>> nodes)
{
    // Emptying first lets a curve object be reused without keeping its earlier nodes.
    curve.Uninit();
    for (const auto& node : nodes)
        curve.AddNode(node.first, node.second);
}

// A window showing one curve with the given nodes.
void OpenWithCurve(TestCurveWnd& wnd, std::initializer_list<std::pair<float, float>> nodes)
{
    // A fatal assertion leaves only the function it stands in, and needs that function to return
    // void.
    ASSERT_TRUE(wnd.Open());
    CFanSpeedCurve curve;
    MakeCurve(curve, nodes);
    // The window keeps its own copy of the nodes, so the local curve may end with this function.
    wnd.SetCurve(0, &curve);
    wnd.Prepare();
}

// Y label after the first draw of a two-node curve whose firmware curve has 3 nodes.
std::string LabelYWithFirmwareCap3(TestCurveWnd& wnd, int label, int control)
{
    // This function returns a string, so it cannot use ASSERT macros. The odd text makes the
    // caller's comparison fail and shows the reason in its message.
    if (!wnd.Open())
        return "no window";
    CFanSpeedCurve curve, firmware;
    MakeCurve(curve, { { 20, 20 }, { 80, 80 } });
    MakeCurve(firmware, { { 10, 10 }, { 50, 50 }, { 90, 90 } });
    wnd.SetDefaultCurve(0, &firmware);
    wnd.SetCurve(0, &curve);
    wnd.SetFirmwareControl(label, control);
    wnd.Prepare();
    // Constructing the canvas performs the draw after which the label is read, so this line must
    // stay although the variable is not used again.
    Canvas canvas(wnd);
    return wnd.m_strLabelY.GetString();
}

std::vector<std::pair<float, float>> Nodes(CFanSpeedCurve* curve)
{
    std::vector<std::pair<float, float>> result;
    POSITION pos = curve->GetHeadPosition();
    while (pos)
    {
        // GetNext returns the node at pos and then moves pos on, with NULL after the tail ending
        // the loop.
        CFanSpeedCurveNode* node = curve->GetNext(pos);
        result.push_back({ node->GetTemperature(), node->GetFanSpeed() });
    }
    return result;
}

CFanSpeedCurveNode* NodeAt(CFanSpeedCurve* curve, int index)
{
    // FindIndex gives NULL for an index past the end, so a curve with too few nodes leads to a
    // failed comparison and not to a read through a bad position.
    POSITION pos = curve->FindIndex(index);
    return pos ? curve->GetAt(pos) : NULL;
}

// Ctrl held or released through the key state table.
bool g_ctrlDown = false;
SHORT WINAPI FakeKeyState(int vKey)
{
    // GetAsyncKeyState reports a held key in the top bit, hence 0x8000. Other keys read as up, so
    // the real keyboard cannot disturb a test.
    return (vKey == VK_CONTROL && g_ctrlDown) ? (SHORT)0x8000 : 0;
}

// Replaces the key state function for the lifetime of the object. The whole table is copied before
// the body changes it, and the destructor writes that copy back, even when an assertion leaves the
// test early.
class CtrlKey
{
public:
    explicit CtrlKey(bool down) : m_saved(UiKeyStateFunctions())
    {
        g_ctrlDown = down;
        UiKeyStateFunctions().pGetAsyncKeyState = FakeKeyState;
    }
    ~CtrlKey() { UiKeyStateFunctions() = m_saved; }

private:
    UI_KEY_STATE_FUNCTIONS m_saved;
};
} // namespace

TEST(MfcWnd, CreatesARealWindowAndDispatchesToHandlers)
{
    TestCurveWnd wnd;
    EXPECT_EQ(wnd.GetSafeHwnd(), (HWND)NULL);
    ASSERT_TRUE(wnd.Open());
    HWND hWnd = wnd.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);
    // Without CS_DBLCLKS Windows sends a second button-down in place of WM_LBUTTONDBLCLK, and the
    // step mode toggle would never be reached.
    EXPECT_TRUE(::GetClassLongA(hWnd, GCL_STYLE) & CS_DBLCLKS);
    CRect rc;
    wnd.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), kClientWidth);
    EXPECT_EQ(rc.Height(), kClientHeight);
    // If the window did not ask for all keys, a dialog hosting it would use the arrow keys to move
    // the focus between controls.
    EXPECT_EQ(wnd.Send(WM_GETDLGCODE), (LRESULT)DLGC_WANTALLKEYS);

    // The ten second period is long enough that the timer is not expected to fire before it is
    // killed; only setting and killing are checked.
    EXPECT_NE(wnd.SetTimer(7, 10000), (UINT_PTR)0);
    EXPECT_TRUE(wnd.KillTimer(7));

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.GetSafeHwnd(), (HWND)NULL);
    // FromHandlePermanent makes no temporary object, so NULL shows that the handle was taken out
    // of the map when the window was destroyed.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), (CWnd*)NULL);
}

// The window is never opened here, so defaults, curve storage and index checks have to work
// without a window handle.
TEST(FanSpeedCurveWnd, DefaultsAndFanIndexes)
{
    TestCurveWnd wnd;
    EXPECT_EQ(wnd.GetMode(), 0u);
    EXPECT_EQ(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    EXPECT_EQ(wnd.m_nMarginTop, 32);
    EXPECT_EQ(wnd.m_nMarginLeft, 24);
    EXPECT_EQ(wnd.m_nMarginBottom, 40);
    EXPECT_EQ(wnd.m_nMarginRight, 24);
    EXPECT_EQ(wnd.m_nNodeSize, 3);
    EXPECT_EQ(wnd.m_nFocusButton, -1);
    // Indexes on both sides of the valid range 0 to 3, with 4 being the first one past it.
    for (int fan : { -1, 4, 100 })
        EXPECT_EQ(wnd.GetCurve(fan), (CFanSpeedCurve*)NULL) << fan;
    for (int fan = 0; fan < 4; fan++)
        ASSERT_NE(wnd.GetCurve(fan), (CFanSpeedCurve*)NULL);

    CFanSpeedCurve curve;
    MakeCurve(curve, { { 30, 40 } });
    wnd.SetCurve(4, &curve); // ignored
    wnd.SetCurve(-1, &curve);
    for (int fan = 0; fan < 4; fan++)
        EXPECT_TRUE(wnd.GetCurve(fan)->IsEmpty());
    wnd.SetCurve(2, &curve);
    EXPECT_EQ(Nodes(wnd.GetCurve(2)), (std::vector<std::pair<float, float>>{ { 30, 40 } }));
    EXPECT_NE(NodeAt(wnd.GetCurve(2), 0), NodeAt(&curve, 0)); // a deep copy
    // A NULL curve is a request to empty the fan's curve; the curve object itself remains.
    wnd.SetCurve(2, NULL);
    EXPECT_TRUE(wnd.GetCurve(2)->IsEmpty());
}

// Each byte is a + (b - a) * t, cut to a whole number: 0x80 towards 0xFF at 0.5 is 128 + 63.5 =
// 191.5, giving 0xBF. Factors above 1 overshoot, so 0x80 towards 0 at 2.0 reaches -128 and must be
// held at 0 without spilling into the next byte.
TEST(FanSpeedCurveWnd, BlendPerColourByte)
{
    struct Case
    {
        COLORREF a, b;
        float t;
        COLORREF expected;
    } cases[] = {
        { 0x000000, 0xFFFFFF, 0.5f, 0x7F7F7F },
        { 0x008000, 0xFFFFFF, 0.5f, 0x7FBF7F },
        { 0x102030, 0x102030, 0.3f, 0x102030 },
        { 0x000000, 0x0000FF, 1.0f, 0x0000FF },
        { 0xFF000000, 0xFF000000, 0.5f, 0x000000 }, // top byte dropped
        { 0x000000, 0xFFFFFF, 2.0f, 0xFFFFFF },     // saturates above
        { 0x808080, 0x000000, 2.0f, 0x000000 },     // and below
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFanSpeedCurveWnd::Blend(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
}

// Buttons cover the unbroken run of fans from 0 that have curves, and a single fan needs none.
// Curves on fans 0, 1 and 3 therefore give two buttons, because the empty fan 2 ends the run.
TEST(FanSpeedCurveWnd, ButtonsFollowTheCurves)
{
    struct Case
    {
        std::vector<int> fans;
        std::vector<std::string> captions;
    } cases[] = {
        { { 0 }, {} },
        { { 0, 1 }, { "Fan 1", "Fan 2" } },
        { { 0, 1, 3 }, { "Fan 1", "Fan 2" } },
        { { 0, 1, 2 }, { "Fan 1", "Fan 2", "Fan 3" } },
        { { 0, 1, 2, 3 }, { "Fan 1", "Fan 2", "Fan 3", "Fan 4" } },
    };
    for (const Case& c : cases)
    {
        TestCurveWnd wnd;
        ASSERT_TRUE(wnd.Open());
        CFanSpeedCurve curve;
        MakeCurve(curve, { { 30, 40 }, { 70, 80 } });
        for (int fan : c.fans)
            wnd.SetCurve(fan, &curve);
        // Fatal on purpose: the loop below indexes the captions and would make no sense with a
        // different count.
        ASSERT_EQ(wnd.m_dwButtons, c.captions.size());
        for (size_t i = 0; i < c.captions.size(); i++)
            EXPECT_STREQ(wnd.m_strButtons[i].GetString(), c.captions[i].c_str());

        // The first draw lays the buttons out in a row and moves the graph below them.
        wnd.Prepare();
        Canvas canvas(wnd);
        if (c.captions.empty())
        {
            EXPECT_EQ(wnd.m_nButtonsHeight, 0);
            EXPECT_EQ(wnd.m_nMarginTop, 32);
            continue;
        }
        // The exact height depends on the font's metrics, so only a lower bound is checked here
        // and later checks use the measured value.
        EXPECT_GT(wnd.m_nButtonsHeight, 8);
        EXPECT_EQ(wnd.m_nMarginTop, 32 + wnd.m_nButtonsHeight);
        // The bar's height comes wholly out of the graph; the bottom margin is unchanged.
        EXPECT_EQ(wnd.m_dwGraphHeight, (DWORD)(kClientHeight - 40 - 32 - wnd.m_nButtonsHeight));
        EXPECT_EQ(wnd.m_rcButtons[0].left, 0);
        for (size_t i = 1; i < c.captions.size(); i++)
            EXPECT_EQ(wnd.m_rcButtons[i].left, wnd.m_rcButtons[i - 1].right);
        EXPECT_TRUE(wnd.Loaded("Fan 1"));
        // The shown fan's button is filled with the text colour.
        EXPECT_EQ(canvas.At(wnd.m_rcButtons[0].left + 1, wnd.m_rcButtons[0].top + 1), (COLORREF)0xFFFFFF);
        // One pixel in from the corner lies in the button's fill and clear of its caption. The fan
        // that is not shown has the dark green fill.
        EXPECT_EQ(canvas.At(wnd.m_rcButtons[1].left + 1, wnd.m_rcButtons[1].top + 1), (COLORREF)0x008000);
    }
}

TEST(FanSpeedCurveWnd, ButtonClickHoverAndResize)
{
    TestCurveWnd wnd;
    ASSERT_TRUE(wnd.Open());
    CFanSpeedCurve first, second;
    MakeCurve(first, { { 30, 40 }, { 70, 80 } });
    MakeCurve(second, { { 20, 30 }, { 60, 90 } });
    wnd.SetCurve(0, &first);
    wnd.SetCurve(1, &second);
    wnd.Prepare();
    { Canvas canvas(wnd); }
    const int barHeight = wnd.m_nButtonsHeight;
    ASSERT_GT(barHeight, 0);
    // A copy of the rectangle as laid out by the first draw, so later messages and pixel checks
    // aim at the same place after the layout runs again.
    RECT fan2 = wnd.m_rcButtons[1];

    wnd.Send(WM_MOUSEMOVE, 0, Point(fan2.left + 2, fan2.top + 2));
    EXPECT_EQ(wnd.m_nFocusButton, 1);
    {
        Canvas canvas(wnd);
        // The hover fill lies halfway between the idle fill and the text colour: 0x008000 and
        // 0xFFFFFF give 0x7FBF7F, which differs from both other button states.
        EXPECT_EQ(canvas.At(fan2.left + 1, fan2.top + 1), CFanSpeedCurveWnd::Blend(0x008000, 0xFFFFFF, 0.5f));
    }
    // Laying the buttons out again (a new curve) keeps the hovered button.
    wnd.SetCurve(1, &second);
    EXPECT_EQ(wnd.m_nFocusButton, 1);
    {
        Canvas canvas(wnd);
        EXPECT_EQ(canvas.At(fan2.left + 1, fan2.top + 1), CFanSpeedCurveWnd::Blend(0x008000, 0xFFFFFF, 0.5f));
    }
    // RECT edges on the right are exclusive, and as the second button is the last one there is no
    // neighbour to take the point, so the focus goes back to -1.
    wnd.Send(WM_MOUSEMOVE, 0, Point(fan2.right, fan2.top + 2)); // right edge is outside
    EXPECT_EQ(wnd.m_nFocusButton, -1);

    wnd.Click(fan2.left + 2, fan2.top + 2);
    EXPECT_EQ(wnd.GetMode(), 1u);
    // Switching the shown fan changes no curve, so the host must not be told of an edit.
    EXPECT_EQ(wnd.edits, 0);

    // After a resize the graph still starts below the button bar.
    ASSERT_TRUE(wnd.MoveWindow(0, 0, 300, 320));
    // The resize is handled inside MoveWindow and no draw follows it here, so the bar height has
    // to survive a change of size without being measured again.
    EXPECT_EQ(wnd.m_nButtonsHeight, barHeight);
    EXPECT_EQ(wnd.m_nMarginTop, 32 + barHeight);
    EXPECT_EQ(wnd.m_dwGraphWidth, (DWORD)(300 - 48));
    EXPECT_EQ(wnd.m_dwGraphHeight, (DWORD)(320 - 72 - barHeight));
}

// Where a paint shows an unselected node in column x: the middle of the first run of
// the node colour from the top; y is -1 when the column shows none.
CPoint DrawnNode(const Canvas& canvas, int x)
{
    // An unselected node is drawn in the even mix of black background and white text, 0x7F7F7F.
    const COLORREF node = CFanSpeedCurveWnd::Blend(0x000000, 0xFFFFFF, 0.5f);
    int top = 0;
    while (top < kClientHeight && canvas.At(x, top) != node)
        top++;
    int bottom = top;
    while (bottom < kClientHeight && canvas.At(x, bottom) == node)
        bottom++;
    // bottom is one past the run, so rows 88 to 94 give (88 + 95) / 2 = 91, the middle row. When
    // the colour is not found top equals the client height, the second loop does not run, and y is
    // -1.
    return CPoint(x, top < kClientHeight ? (top + bottom) / 2 : -1);
}

// Hit testing and drawing must use the same geometry. SetCurve can make the button bar appear and
// so shift the graph; if the margins were updated only by the next paint, a click before it would
// be tested against the old positions.
TEST(FanSpeedCurveWnd, SetCurveHitTestsMatchTheDrawingBeforeAnyPaint)
{
    CFanSpeedCurve first, second;
    MakeCurve(first, { { 30, 40 }, { 70, 80 } });
    MakeCurve(second, { { 20, 30 }, { 60, 90 } });

    // Where the paint after these curves draws the node (70, 80): below the button bar.
    TestCurveWnd painted;
    ASSERT_TRUE(painted.Open());
    painted.Prepare();
    painted.SetCurve(0, &first);
    painted.SetCurve(1, &second);
    Canvas canvas(painted);
    ASSERT_GT(painted.m_nButtonsHeight, 0);
    const CPoint node = DrawnNode(canvas, PixelX(70));
    // Also catches the -1 that DrawnNode returns when the node was not found.
    ASSERT_GT(node.y, painted.m_nMarginTop);

    struct Case
    {
        const char* name;
        bool paintedBefore; // the window showed other curves with a bar before
    };
    const Case cases[] = { { "first curves on a prepared window", false },
                           { "curves replaced on a painted window", true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestCurveWnd wnd;
        ASSERT_TRUE(wnd.Open());
        wnd.Prepare();
        if (c.paintedBefore)
        {
            // The same two curves in swapped order, so the bar already exists but the nodes stand
            // elsewhere. Positions left over from that state would make the click miss.
            wnd.SetCurve(0, &second);
            wnd.SetCurve(1, &first);
            Canvas before(wnd);
        }
        wnd.SetCurve(0, &first);
        wnd.SetCurve(1, &second);
        // No paint in between: the click lands on the node where it is drawn.
        wnd.Click(node.x, node.y);
        // The clicked node (70, 80) is the last one of the shown curve. A miss would leave the
        // selection empty, and a hit on the line instead would add a node, which the node
        // comparison below would reveal.
        EXPECT_EQ(wnd.m_pSelectedNode, wnd.GetCurve(0)->GetTail());
        EXPECT_EQ(wnd.m_nMarginTop, painted.m_nMarginTop);
        EXPECT_EQ(Nodes(wnd.GetCurve(0)), Nodes(&first));
    }
}

TEST(FanSpeedCurveWnd, SetModeClearsTheSelectionAndIgnoresOtherModes)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 80, 80 } });
    wnd.Click(PixelX(20), PixelY(20));
    ASSERT_NE(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    // 4 is the first value past the last fan, and the largest DWORD would be -1 if it were
    // compared as a signed number. A refused mode must leave the selection alone as well.
    for (DWORD mode : { 4u, 7u, 0xFFFFFFFFu })
    {
        wnd.SetMode(mode);
        EXPECT_EQ(wnd.GetMode(), 0u);
        EXPECT_NE(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    }
    // Fan 3 has no nodes here; a mode is accepted by its range and not by whether its curve is
    // filled. The selected node belongs to fan 0's curve, so it cannot stay selected.
    wnd.SetMode(3);
    EXPECT_EQ(wnd.GetMode(), 3u);
    EXPECT_EQ(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
}

TEST(FanSpeedCurveWnd, ClickOnANodeSelectsAndDragMovesIt)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 50, 50 }, { 80, 80 } });
    EXPECT_FLOAT_EQ(wnd.m_fScaleX, 2.0f);
    EXPECT_FLOAT_EQ(wnd.m_fScaleY, 2.0f);
    CFanSpeedCurve* curve = wnd.GetCurve(0);

    // Grab the middle node 2 pixels right of and 1 below its centre.
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(PixelX(50) + 2, PixelY(50) + 1));
    // Compares node addresses, so it proves that the existing node was picked and not a new one
    // made at the same place.
    ASSERT_EQ(wnd.m_pSelectedNode, NodeAt(curve, 1));
    EXPECT_EQ(wnd.m_bCapture, 1);
    EXPECT_EQ(::GetCapture(), wnd.GetSafeHwnd());
    EXPECT_EQ(wnd.edits, 0);

    // The node keeps the grab offset: 10 px right and 20 px up move it by (5, 10).
    wnd.Send(WM_MOUSEMOVE, MK_LBUTTON, Point(PixelX(50) + 12, PixelY(50) - 19));
    EXPECT_EQ(Nodes(curve)[1], std::make_pair(55.0f, 60.0f));
    EXPECT_EQ(wnd.edits, 1);

    // Clipped at the neighbours' temperatures and the axis range.
    struct Case
    {
        int x, y;
        std::pair<float, float> expected;
    } cases[] = {
        { PixelX(95) + 2, PixelY(60) + 1, { 80, 60 } },
        { PixelX(5) + 2, PixelY(60) + 1, { 20, 60 } },
        { PixelX(40) + 2, PixelY(120) + 1, { 40, 100 } },
        { PixelX(40) + 2, PixelY(-10) + 1, { 40, 0 } },
    };
    for (const Case& c : cases)
    {
        wnd.Send(WM_MOUSEMOVE, MK_LBUTTON, Point(c.x, c.y));
        EXPECT_EQ(Nodes(curve)[1], c.expected) << c.x << "," << c.y;
    }
    // One notification from the first move and one from each of the four clipped moves.
    EXPECT_EQ(wnd.edits, 5);

    wnd.Send(WM_LBUTTONUP, 0, Point(PixelX(40), PixelY(0)));
    EXPECT_EQ(wnd.m_bCapture, 0);
    EXPECT_NE(::GetCapture(), wnd.GetSafeHwnd());
    wnd.Send(WM_MOUSEMOVE, 0, Point(PixelX(60), PixelY(60)));
    // After the release the node stays where the last clipped move left it, since a plain mouse
    // move is only hovering.
    EXPECT_EQ(Nodes(curve)[1], std::make_pair(40.0f, 0.0f));
    EXPECT_EQ(wnd.edits, 5);
}

TEST(FanSpeedCurveWnd, LosingTheMouseEndsTheDrag)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 50, 50 }, { 80, 80 } });
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(PixelX(50), PixelY(50)));
    ASSERT_EQ(wnd.m_bCapture, 1);
    ::ReleaseCapture(); // e.g. a dialog took the mouse
    // ReleaseCapture makes Windows send WM_CAPTURECHANGED, so the flag has to be cleared without
    // any button-up. Otherwise the next mouse move would go on dragging the node.
    EXPECT_EQ(wnd.m_bCapture, 0);
    wnd.Send(WM_MOUSEMOVE, 0, Point(PixelX(60), PixelY(70)));
    EXPECT_EQ(Nodes(wnd.GetCurve(0))[1], std::make_pair(50.0f, 50.0f));
    EXPECT_EQ(wnd.edits, 0);
    EXPECT_NE(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL); // the selection stays
}

TEST(FanSpeedCurveWnd, ClickOnTheCurveAddsANode)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 80, 80 } });
    CFanSpeedCurve* curve = wnd.GetCurve(0);

    // Far from the curve: nothing.
    wnd.Click(PixelX(50), PixelY(70));
    EXPECT_EQ(curve->GetCount(), 2);
    EXPECT_EQ(wnd.edits, 0);

    // One pixel above the curve at 50 degrees.
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(PixelX(50), PixelY(50) - 1));
    // The row one above gives speed (231 - 130) / 2 = 50.5, stored as 50. The new node goes
    // between its neighbours by temperature and is selected and captured at once, so the same
    // press can go on to drag it.
    EXPECT_EQ(Nodes(curve), (std::vector<std::pair<float, float>>{ { 20, 20 }, { 50, 50 }, { 80, 80 } }));
    EXPECT_EQ(wnd.m_pSelectedNode, NodeAt(curve, 1));
    EXPECT_EQ(wnd.m_bCapture, 1);
    EXPECT_EQ(wnd.edits, 1);
    wnd.Send(WM_LBUTTONUP, 0, Point(PixelX(50), PixelY(50) - 1));

    // Between pixels: the temperature and the speed are truncated.
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(PixelX(65) + 1, PixelY(65)));
    EXPECT_EQ(Nodes(curve)[2], std::make_pair(65.0f, 65.0f));
    EXPECT_EQ(wnd.edits, 2);
}

TEST(FanSpeedCurveWnd, FirmwareCapStopsNodesBeingAdded)
{
    TestCurveWnd wnd;
    ASSERT_TRUE(wnd.Open());
    CFanSpeedCurve curve, firmware;
    MakeCurve(curve, { { 20, 20 }, { 50, 50 }, { 80, 80 } });
    MakeCurve(firmware, { { 10, 10 }, { 50, 50 }, { 90, 90 } });
    for (int fan = 0; fan < 4; fan++)
    {
        wnd.SetCurve(fan, &curve);
        wnd.SetDefaultCurve(fan, &firmware);
    }
    // Turning the control on limits each fan's curve to the node count of its firmware curve, 3
    // here. It comes after both curves are set, so the counts are known by then.
    wnd.SetFirmwareControl(1, 1);
    for (int fan = 0; fan < 4; fan++)
        EXPECT_EQ(wnd.GetCurve(fan)->GetMaxNodes(), 3u) << fan;
    wnd.Prepare();
    { Canvas canvas(wnd); } // lays out the buttons
    // With four curves the bar takes rows from the graph, so the vertical scale is below 2 and
    // PixelY does not apply. The position is built from the live margins and scales. Speed equals
    // temperature along this curve, so (35, 35) lies on it between the nodes at 20 and 50.
    const int y = wnd.m_nMarginTop + (int)wnd.m_dwGraphHeight - 1 - (int)(35 * wnd.m_fScaleY);
    const int x = wnd.m_nMarginLeft + (int)(35 * wnd.m_fScaleX);

    // A click on a node selects it; a click on the curve at the cap then adds nothing,
    // selects nothing and starts no drag, but still tells the host of the click.
    wnd.Click(wnd.m_nMarginLeft + (int)(50 * wnd.m_fScaleX),
              wnd.m_nMarginTop + (int)wnd.m_dwGraphHeight - 1 - (int)(50 * wnd.m_fScaleY));
    ASSERT_NE(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    EXPECT_EQ(wnd.GetCurve(0)->GetCount(), 3);
    EXPECT_EQ(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    EXPECT_EQ(wnd.m_bCapture, 0);
    // The earlier click that selected a node reported nothing, so this single count comes from the
    // refused click on the curve.
    EXPECT_EQ(wnd.edits, 1);
    wnd.Send(WM_LBUTTONUP, 0, Point(x, y));

    // Control off: the caps are lifted.
    wnd.SetFirmwareControl(1, 0);
    EXPECT_EQ(wnd.GetCurve(0)->GetMaxNodes(), (unsigned long)CFanSpeedCurve::MAX_NODES);
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    // The same point that was refused under the cap now takes a fourth node, which shows that the
    // cap and not the position had stopped it.
    EXPECT_EQ(wnd.GetCurve(0)->GetCount(), 4);
    EXPECT_EQ(wnd.edits, 2);
}

// The moved coordinate is cut to a whole number before the step: 45.5 down is 45 - 1 = 44, and
// 50.5 right is 51. The other coordinate keeps its fraction. The result is then held to the axis
// range or the neighbours, so Left from 20.7 stops at 20 and not 19.
TEST(FanSpeedCurveWnd, ArrowKeysMoveTheSelectedNode)
{
    struct Case
    {
        float t, s; // the middle node before the key
        UINT key;
        bool ctrl;
        float expectedT, expectedS;
    } cases[] = {
        { 50, 45, VK_UP, false, 50, 46 },
        { 50, 45, VK_UP, true, 50, 50 },
        { 50, 40, VK_UP, true, 50, 50 },
        { 50, 45, VK_DOWN, true, 50, 40 },
        { 50, 40, VK_DOWN, true, 50, 30 },
        { 50, 45.5f, VK_DOWN, false, 50, 44 },
        { 50, 100, VK_UP, false, 50, 100 },
        { 50, 95, VK_UP, true, 50, 100 },
        { 50, 0, VK_DOWN, true, 50, 0 },
        { 50.5f, 45.5f, VK_RIGHT, false, 51, 45.5f },
        { 50, 45, VK_RIGHT, true, 60, 45 },
        { 50, 45, VK_LEFT, true, 40, 45 },
        { 45, 45, VK_LEFT, true, 40, 45 },
        { 75, 45, VK_RIGHT, true, 80, 45 }, // up to the next node, not past it
        { 25, 45, VK_LEFT, true, 20, 45 },  // down to the previous node
        { 20.7f, 45, VK_LEFT, false, 20, 45 },
    };
    for (const Case& c : cases)
    {
        TestCurveWnd wnd;
        OpenWithCurve(wnd, { { 20, 20 }, { c.t, c.s }, { 80, 80 } });
        CFanSpeedCurve* curve = wnd.GetCurve(0);
        // Clicks at the whole part of the position. A fraction below one degree shifts the node by
        // less than 2 pixels, which is still inside its hit area.
        wnd.Click(PixelX((int)c.t), PixelY((int)c.s));
        ASSERT_EQ(wnd.m_pSelectedNode, NodeAt(curve, 1)) << c.t << "," << c.s;
        {
            // The block limits the held Ctrl key to this one message.
            CtrlKey ctrl(c.ctrl);
            wnd.Send(WM_KEYDOWN, c.key, 1);
        }
        EXPECT_EQ(Nodes(curve)[1], std::make_pair(c.expectedT, c.expectedS))
            << c.t << "," << c.s << " key " << c.key << " ctrl " << c.ctrl;
        // Selecting by click reports nothing, so the one edit is the key's. It is expected even
        // where a limit leaves the value unchanged, as with Up at speed 100.
        EXPECT_EQ(wnd.edits, 1);
    }
}

TEST(FanSpeedCurveWnd, LeftOnANeighboursTemperatureStillReports)
{
    TestCurveWnd wnd;
    // Both temperatures have the whole part 20, and the speeds are far enough apart for a click to
    // pick the second node alone.
    OpenWithCurve(wnd, { { 20.5f, 20 }, { 20.8f, 50 }, { 80, 80 } });
    CFanSpeedCurve* curve = wnd.GetCurve(0);
    wnd.Click(PixelX(20), PixelY(50));
    ASSERT_EQ(wnd.m_pSelectedNode, NodeAt(curve, 1));
    CtrlKey ctrl(false);
    wnd.Send(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(Nodes(curve)[1], std::make_pair(20.0f, 50.0f));
    EXPECT_EQ(wnd.edits, 1);
}

// No node has been clicked, so there is no selected node for the keys to act on; even Delete must
// leave both nodes and send no notification.
TEST(FanSpeedCurveWnd, KeysWithoutASelectionDoNothing)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 80, 80 } });
    for (UINT key : std::vector<UINT>{ VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_DELETE, (UINT)0x41 })
        wnd.Send(WM_KEYDOWN, key, 1);
    EXPECT_EQ(Nodes(wnd.GetCurve(0)), (std::vector<std::pair<float, float>>{ { 20, 20 }, { 80, 80 } }));
    EXPECT_EQ(wnd.edits, 0);
}

TEST(FanSpeedCurveWnd, DeleteRemovesTheSelectedNodeButNotTheLast)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 80, 80 } });
    CFanSpeedCurve* curve = wnd.GetCurve(0);
    wnd.Click(PixelX(80), PixelY(80));
    wnd.Send(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(Nodes(curve), (std::vector<std::pair<float, float>>{ { 20, 20 } }));
    // The selected node no longer exists after the removal, so a kept pointer would refer to freed
    // memory at the next key or draw.
    EXPECT_EQ(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    EXPECT_EQ(wnd.edits, 1);

    wnd.Click(PixelX(20), PixelY(20));
    ASSERT_EQ(wnd.m_pSelectedNode, NodeAt(curve, 0));
    wnd.Send(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(curve->GetCount(), 1);
    EXPECT_EQ(wnd.m_pSelectedNode, NodeAt(curve, 0)); // the selection stays
    // The count is still the one from the first deletion: refusing to remove the last node is not
    // reported to the host.
    EXPECT_EQ(wnd.edits, 1);
}

TEST(FanSpeedCurveWnd, ReplacingTheShownCurveDropsTheSelection)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 20 }, { 50, 50 }, { 80, 80 } });
    wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(PixelX(50), PixelY(50)));
    ASSERT_NE(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    CFanSpeedCurve other;
    MakeCurve(other, { { 30, 30 }, { 60, 60 } });
    // Done in the middle of a drag. The old nodes are replaced, so the selection and the capture
    // must end together; the move and the keys below would otherwise act on a node that is gone.
    wnd.SetCurve(0, &other);
    EXPECT_EQ(wnd.m_pSelectedNode, (CFanSpeedCurveNode*)NULL);
    EXPECT_EQ(wnd.m_bCapture, 0);
    wnd.Send(WM_MOUSEMOVE, MK_LBUTTON, Point(PixelX(40), PixelY(40)));
    wnd.Send(WM_KEYDOWN, VK_UP, 1);
    wnd.Send(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(Nodes(wnd.GetCurve(0)), (std::vector<std::pair<float, float>>{ { 30, 30 }, { 60, 60 } }));
    EXPECT_EQ(wnd.edits, 0);
}

TEST(FanSpeedCurveWnd, DoubleClickTogglesStepMode)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 25 }, { 80, 75 } });
    CFanSpeedCurve* curve = wnd.GetCurve(0);
    {
        Canvas canvas(wnd);
        // Column 126 is 51 degrees, where the sloped line is already near speed 51, so the row for
        // speed 25 shows the background. In step mode that same pixel lies on the flat part held
        // from the first node.
        EXPECT_EQ(canvas.At(126, PixelY(25)), (COLORREF)0x000000);
    }
    // The point lies in the margin, so the toggle works outside the plotting area too.
    wnd.Send(WM_LBUTTONDBLCLK, 0, Point(5, 5));
    EXPECT_EQ(curve->GetStepMode(), 1);
    EXPECT_EQ(wnd.edits, 1);
    {
        // Steps hold each node's speed up to the next node.
        Canvas canvas(wnd);
        EXPECT_EQ(canvas.At(126, PixelY(25)), (COLORREF)0x00FF00);
        // The riser of the step at 80 degrees runs from speed 25 to 75 and so passes 50.
        EXPECT_EQ(canvas.At(PixelX(80), PixelY(50)), (COLORREF)0x00FF00);
    }
    wnd.Send(WM_LBUTTONDBLCLK, 0, Point(5, 5));
    EXPECT_EQ(curve->GetStepMode(), 0);
    EXPECT_EQ(wnd.edits, 2);
}

TEST(FanSpeedCurveWnd, DrawsGridCurveAndNodes)
{
    TestCurveWnd wnd;
    OpenWithCurve(wnd, { { 20, 25 }, { 80, 75 } });
    // Selects the last node, so a single drawing shows one selected and one unselected node.
    wnd.Click(PixelX(80), PixelY(75));
    Canvas canvas(wnd);
    // PixelX(100) is 224, one past the last graph column 223, and PixelY(100) is 31, one above the
    // top row 32. The grid lines at 100 are drawn inside the graph, hence the corrections of one
    // pixel in the table.
    struct Case
    {
        int x, y;
        COLORREF expected;
    } cases[] = {
        { 2, 2, 0x000000 },                          // background
        { PixelX(0), PixelY(33), 0x008000 },         // vertical grid line at 0
        { PixelX(100) - 1, PixelY(33), 0x008000 },   // and at 100, on the last column
        { PixelX(33), PixelY(0), 0x008000 },         // horizontal grid line at 0
        { PixelX(33), PixelY(100) + 1, 0x008000 },   // and at 100, on the top row
        { PixelX(35), PixelY(33), 0x000000 },        // between the lines
        { PixelX(5), PixelY(25), 0x00FF00 },         // from the left edge to the first node
        { PixelX(90), PixelY(75), 0x00FF00 },        // after the last node
        { PixelX(20), PixelY(25), 0x7F7F7F },        // node
        { PixelX(80) - 3, PixelY(75) - 3, 0xFFFFFF }, // selected node
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas.At(c.x, c.y), c.expected) << c.x << "," << c.y;
    // Tick numbers and labels put text-coloured pixels left of and below the graph.
    int textPixels = 0;
    for (int y = 0; y < kClientHeight; y++)
        for (int x = 0; x < 20; x++)
            textPixels += canvas.At(x, y) == 0xFFFFFF;
    // Glyph shapes differ between systems, so the test only asks for more than a few text pixels.
    EXPECT_GT(textPixels, 20);
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the \xB0 escape.
    EXPECT_TRUE(wnd.Loaded("Temperature, \xB0" "C"));
    EXPECT_TRUE(wnd.Loaded("Fan speed, %"));
}

// Each limit is drawn as a dashed line, tested with speed 21 once as the minimum and once as the
// maximum. The sampled row 189 is clear of the curve, which is flat at speed 50 because it has a
// single node.
TEST(FanSpeedCurveWnd, ColoursAndLimitLines)
{
    struct Case
    {
        float limitMin, limitMax;
        COLORREF onDash, inGap;
    } cases[] = {
        { 21, 0, 0x0000FF, 0x102030 },
        { 0, 100, 0x102030, 0x102030 },
        { 0, 0, 0x102030, 0x102030 },
        { 0, 21, 0x0000FF, 0x102030 },
    };
    for (const Case& c : cases)
    {
        TestCurveWnd wnd;
        // The colours are set before the window exists and have to be kept until the first draw.
        wnd.SetBgndColor(0x102030);
        wnd.SetLimitColor(0x0000FF);
        OpenWithCurve(wnd, { { 50, 50 } });
        wnd.SetFanSpeedLimitMin(c.limitMin);
        wnd.SetFanSpeedLimitMax(c.limitMax);
        Canvas canvas(wnd);
        EXPECT_EQ(canvas.At(2, 2), (COLORREF)0x102030);
        EXPECT_EQ(canvas.At(PixelX(0) + 5, PixelY(21)), c.onDash) << c.limitMin << "/" << c.limitMax;
        // Column 29 falls on a dash and column 30 in the gap after it, so a solid line would fail
        // here.
        EXPECT_EQ(canvas.At(PixelX(0) + 6, PixelY(21)), c.inGap) << c.limitMin << "/" << c.limitMax;
    }
}

// The note needs both the label and the control switched on. The "~" prefix marks each piece that
// passes through the host's text hook: the label, the word and the node count are loaded
// separately, while the brackets and the comma are not translated.
TEST(FanSpeedCurveWnd, YLabelCarriesTheFirmwareNote)
{
    struct Case
    {
        int label, control;
        const char* prefix;
        const char* expected;
    } cases[] = {
        { 1, 1, "", "Fan speed, % [firmware, 3 nodes]" },
        { 0, 1, "", "Fan speed, %" },
        { 1, 0, "", "Fan speed, %" },
        { 1, 1, "~", "~Fan speed, % [~firmware, ~3 nodes]" },
    };
    for (const Case& c : cases)
    {
        TestCurveWnd wnd;
        wnd.prefix = c.prefix;
        EXPECT_STREQ(LabelYWithFirmwareCap3(wnd, c.label, c.control).c_str(), c.expected);
    }
}

// The host's text has its %d replaced by the number and is otherwise copied as it stands. Given to
// a printf-style function, "%s %n %d" would read arguments that were not passed, and %n would even
// write through one.
TEST(FanSpeedCurveWnd, TranslatedNodeNoteIsNeverAFormat)
{
    struct Case
    {
        const char* translation;
        const char* expected;
    } cases[] = {
        { "%d Knoten", "Fan speed, % [firmware, 3 Knoten]" },
        { "%s %n %d", "Fan speed, % [firmware, %s %n 3]" },
        { "nodes", "Fan speed, % [firmware, nodes]" },
    };
    for (const Case& c : cases)
    {
        TestCurveWnd wnd;
        wnd.translations["%d nodes"] = c.translation;
        EXPECT_STREQ(LabelYWithFirmwareCap3(wnd, 1, 1).c_str(), c.expected);
    }
}

TEST(FanSpeedCurveWnd, ScaleHookSizesMarginsAndNodes)
{
    TestCurveWnd wnd;
    wnd.factor = 2;
    // The constructor takes its own sizes; the host's take effect with the surface.
    EXPECT_EQ(wnd.m_nMarginTop, 32);
    ASSERT_TRUE(wnd.Open(400, 400));
    CFanSpeedCurve curve;
    MakeCurve(curve, { { 20, 20 }, { 80, 80 } });
    wnd.SetCurve(0, &curve);
    // Removes any surface made so far, so that Prepare has to build a new one and take the sizes
    // from Scale.
    wnd.DestroyMemDC();
    wnd.Prepare();
    EXPECT_EQ(wnd.m_nMarginTop, 64);
    EXPECT_EQ(wnd.m_nMarginLeft, 48);
    EXPECT_EQ(wnd.m_nMarginBottom, 80);
    EXPECT_EQ(wnd.m_nMarginRight, 48);
    EXPECT_EQ(wnd.m_nNodeSize, 6);
    // Doubled margins leave 400 - 48 - 48 = 304 columns and 400 - 64 - 80 = 256 rows.
    EXPECT_EQ(wnd.m_dwGraphWidth, 400u - 96u);
    EXPECT_EQ(wnd.m_dwGraphHeight, 400u - 144u);
    LOGFONTA lf;
    HGDIOBJ font = (HGDIOBJ)wnd.Send(WM_GETFONT);
    (void)font; // our class keeps no WM_SETFONT state; read the font from the DC instead
    ASSERT_NE(::GetObjectA(::GetCurrentObject(wnd.m_memDC.GetSafeHdc(), OBJ_FONT), sizeof(lf), &lf), 0);
    Canvas canvas(wnd); // selects the window's font into the memory DC
    ASSERT_NE(::GetObjectA(::GetCurrentObject(wnd.m_memDC.GetSafeHdc(), OBJ_FONT), sizeof(lf), &lf), 0);
    // A negative height asks for a character height of 22, not for the height of the whole cell.
    EXPECT_EQ(lf.lfHeight, -22);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

// The scale divides the graph size by the axis range, so empty, reversed and huge ranges have to
// be handled, as does a window with no room for a graph. The test mostly passes by getting to its
// end.
TEST(FanSpeedCurveWnd, DegenerateGeometryNeverCrashes)
{
    struct Case
    {
        int width, height;
        float tMin, tMax, sMin, sMax;
    } cases[] = {
        { 10, 10, 0, 100, 0, 100 },       // smaller than the margins
        { 248, 272, 50, 50, 0, 100 },     // empty temperature range
        { 248, 272, 0, 100, 30, 30 },     // empty speed range
        { 248, 272, 100, 0, 100, 0 },     // reversed ranges
        { 248, 272, -1e30f, 1e30f, -1e30f, 1e30f },
    };
    for (const Case& c : cases)
    {
        TestCurveWnd wnd;
        wnd.SetTemperatureMin(c.tMin);
        wnd.SetTemperatureMax(c.tMax);
        wnd.SetFanSpeedMin(c.sMin);
        wnd.SetFanSpeedMax(c.sMax);
        ASSERT_TRUE(wnd.Open(c.width, c.height));
        CFanSpeedCurve curve;
        // The second node is far outside the ranges, so converting its position to pixels has to
        // cope with values no int can hold.
        MakeCurve(curve, { { 20, 20 }, { 1e20f, -1e20f } });
        wnd.SetCurve(0, &curve);
        wnd.Prepare();
        { Canvas canvas(wnd); }
        wnd.RedrawWindow();
        for (int x = 0; x < c.width; x += 23)
        {
            // The points run diagonally through the window and each move goes to the mirrored
            // column, so presses, drags and keys meet nodes, curve and margins in turn. The 10
            // pixel window gets just the point at 0.
            wnd.Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, x % c.height));
            wnd.Send(WM_MOUSEMOVE, MK_LBUTTON, Point(c.width - x, x % c.height));
            wnd.Send(WM_KEYDOWN, VK_UP, 1);
            wnd.Send(WM_LBUTTONUP, 0, Point(x, x % c.height));
        }
        EXPECT_LE(wnd.GetCurve(0)->GetCount(), (INT_PTR)CFanSpeedCurve::MAX_NODES);
        if (c.width < 48)
        {
            // The sizes are DWORDs, so 10 - 48 taken without a check would wrap to more than four
            // billion instead of giving 0.
            EXPECT_EQ(wnd.m_dwGraphWidth, 0u);
            EXPECT_EQ(wnd.m_dwGraphHeight, 0u);
        }
    }
}

TEST(FanSpeedCurveWnd, PaintsThroughTheWindowAndCleansUpOnDestroy)
{
    TestCurveWnd wnd;
    // The window must be visible here, since a hidden one receives no WM_PAINT.
    ASSERT_TRUE(wnd.Open(kClientWidth, kClientHeight, WS_VISIBLE));
    CFanSpeedCurve curve;
    MakeCurve(curve, { { 20, 20 }, { 80, 80 } });
    wnd.SetCurve(0, &curve);
    wnd.DestroyMemDC();
    EXPECT_EQ(wnd.m_memDC.GetSafeHdc(), (HDC)NULL);
    // RedrawWindow with its default flags paints before it returns, so the surface can be checked
    // right after it.
    wnd.RedrawWindow(); // WM_PAINT prepares the surface again
    EXPECT_NE(wnd.m_memDC.GetSafeHdc(), (HDC)NULL);
    // A size message that repeats the current size must also leave a usable surface behind.
    wnd.Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kClientWidth, kClientHeight));
    EXPECT_NE(wnd.m_memDC.GetSafeHdc(), (HDC)NULL);
    wnd.DestroyWindow();
    // The memory DC has to be released together with the window and not wait for the object's
    // destructor.
    EXPECT_EQ(wnd.m_memDC.GetSafeHdc(), (HDC)NULL);
    EXPECT_EQ(wnd.GetSafeHwnd(), (HWND)NULL);
}
