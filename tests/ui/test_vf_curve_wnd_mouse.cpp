// The voltage/frequency curve editor's mouse commands on a real window: buttons, help
// pages, node drags and their variants, range selection, pan and zoom.
#include <gtest/gtest.h>

#include "test_vf_curve_wnd_fixture.h"

#include <string>
#include <vector>

namespace
{
using namespace vfwnd;

class VfMouseTest : public VfOpenCurveTest
{
protected:
    // Pixel of a point of the curve (with offsets).
    int X(int position) { return wnd.PixelX(wnd.Point(position)->GetVoltageWithOffset()); }
    int Y(int position) { return wnd.PixelY(wnd.Point(position)->GetFrequencyWithOffset()); }
    // Drags point position by dy pixels (up is negative: 4 MHz per pixel).
    void Drag(int position, int dy)
    {
        int x = X(position);
        int y = Y(position);
        wnd.Down(x, y);
        wnd.Move(x, y + dy);
        wnd.Up(x, y + dy);
    }
};

TEST_F(VfMouseTest, DragMovesTheNodeWithOneSnapshot)
{
    // A click selects without changing anything or taking a snapshot.
    wnd.Click(X(3) + 1, Y(3) - 1);
    EXPECT_EQ(3, wnd.GetSelectedNode());
    EXPECT_EQ(0u, wnd.m_dwKeyboardGraph);
    EXPECT_EQ(1, (int)wnd.m_undoStack.GetCount());

    // The node keeps the offset at which it was grabbed.
    int x = X(3) + 2;
    int y = Y(3) + 1;
    int edits = wnd.edits;
    wnd.Down(x, y);
    EXPECT_TRUE(wnd.m_bCapture);
    wnd.Move(x, y - 5);
    wnd.Move(x + 30, y - 10);
    wnd.Up(x + 30, y - 10);
    EXPECT_FALSE(wnd.m_bCapture);
    EXPECT_EQ(40.0f, wnd.Offset(3));
    EXPECT_EQ(std::vector<float>({0, 0, 0, 40, 0, 0, 0, 0}), Offsets(wnd));
    // The point keeps its voltage in the voltage/frequency view.
    EXPECT_EQ(0.0f, wnd.Point(3)->GetVoltageOffset());
    EXPECT_EQ(edits + 2, wnd.edits);
    EXPECT_EQ(2, (int)wnd.m_undoStack.GetCount());

    wnd.Undo();
    EXPECT_EQ(0.0f, wnd.Offset(3));
    wnd.Redo();
    EXPECT_EQ(40.0f, wnd.Offset(3));
    // Beyond the top of the range the drag stops at the range.
    Drag(7, -1000);
    EXPECT_EQ(800.0f, wnd.Offset(7));
}

TEST_F(VfMouseTest, DragVariants)
{
    // Every point starts at offset 1; the dragged node is pulled 19 pixels (76 MHz
    // from its base) up, so that its target offset is t = 76.
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        bool range; // 900..1000 mV selected
        int position;
        std::vector<float> offsets;
    } cases[] = {
        {"plain", {}, false, 3, {1, 1, 1, 76, 1, 1, 1, 1}},
        {"plain in range", {}, true, 3, {1, 1, 76, 76, 76, 1, 1, 1}},
        {"alt", {VK_MENU}, false, 3, {76, 76, 76, 76, 76, 76, 76, 76}},
        {"alt in range", {VK_MENU}, true, 3, {1, 1, 76, 76, 76, 1, 1, 1}},
        {"alt over shift", {VK_MENU, VK_SHIFT}, false, 3, {76, 76, 76, 76, 76, 76, 76, 76}},
        {"shift ignores the range", {VK_SHIFT}, true, 3, {76, 76, 76, 76, 76, 76, 76, 76}},
        // Tilt: a node in the upper half of the visible points turns the line around
        // the lowest of them, one in the lower half around the highest.
        {"ctrl upper", {VK_CONTROL}, false, 6, {1, 13, 26, 38, 51, 63, 76, 88}},
        {"ctrl lower", {VK_CONTROL}, false, 1, {88, 76, 63, 51, 38, 26, 13, 1}},
        {"ctrl in range", {VK_CONTROL}, true, 3, {1, 1, 1, 76, 151, 1, 1, 1}},
        {"ctrl over nothing", {VK_CONTROL, VK_SHIFT}, false, 3, {76, 76, 76, 76, 76, 76, 76, 76}},
    };
    for (const Case& c : cases)
    {
        wnd.GetCurve()->SetFrequencyOffset(1.0f);
        wnd.m_fSelectionFrom = c.range ? 1000.0f : FLT_MAX;
        wnd.m_fSelectionTo = c.range ? 900.0f : FLT_MAX;
        int x = X(c.position);
        int y = Y(c.position);
        wnd.Down(x, y);
        for (int key : c.keys)
            HeldKeys().insert(key);
        wnd.Move(x, y - 19);
        HeldKeys().clear();
        wnd.Up(x, y - 19);
        EXPECT_EQ(c.offsets, Offsets(wnd)) << c.name;
    }
}

TEST_F(VfMouseTest, ShiftDragSelectsARangeAndDoubleClickClearsIt)
{
    const int top = wnd.m_nMarginTop + 10; // far above the curve
    {
        Hold shift({VK_SHIFT});
        wnd.Down(wnd.PixelX(875.0f), top);
        EXPECT_TRUE(wnd.m_bCaptureRange);
        wnd.Move(wnd.PixelX(1025.0f), top + 50);
        wnd.Up(wnd.PixelX(1025.0f), top + 50);
    }
    EXPECT_FALSE(wnd.m_bCaptureRange);
    EXPECT_EQ(875.0f, wnd.m_fSelectionFrom);
    EXPECT_EQ(1025.0f, wnd.m_fSelectionTo);
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
    EXPECT_TRUE(wnd.IsNodeSelected(wnd.Point(3)));
    EXPECT_FALSE(wnd.IsNodeSelected(wnd.Point(5)));
    EXPECT_EQ(1, (int)wnd.m_undoStack.GetCount());

    // Without Shift a click on empty area changes nothing.
    wnd.Click(wnd.PixelX(1100.0f), top);
    EXPECT_EQ(875.0f, wnd.m_fSelectionFrom);

    int edits = wnd.edits;
    wnd.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, top));
    EXPECT_EQ(FLT_MAX, wnd.m_fSelectionFrom);
    EXPECT_EQ(FLT_MAX, wnd.m_fSelectionTo);
    EXPECT_EQ(edits + 1, wnd.edits);
}

TEST_F(VfMouseTest, RightDragPansAndTheWheelZooms)
{
    wnd.Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 200));
    EXPECT_TRUE(wnd.m_bPan);
    wnd.Send(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(250, 240));
    // Dragging right shows lower voltages, down higher frequencies.
    EXPECT_EQ(-50, wnd.m_nPanX);
    EXPECT_EQ(160, wnd.m_nPanY);
    EXPECT_EQ(750.0f, wnd.GetXMin());
    EXPECT_EQ(1160.0f, wnd.GetYMin());
    wnd.Send(WM_RBUTTONUP, 0, MAKELPARAM(250, 240));
    EXPECT_FALSE(wnd.m_bPan);
    wnd.Send(WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(-50, wnd.m_nPanX);

    for (int i = 0; i < 3; i++)
        wnd.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(200, 200));
    EXPECT_EQ(250, wnd.m_nViewScaleTarget);
    EXPECT_EQ(5, wnd.m_nViewScaleStep);
    wnd.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-60), MAKELPARAM(200, 200));
    EXPECT_EQ(225, wnd.m_nViewScaleTarget);

    // Other views neither pan nor zoom.
    CVoltageFrequencyCurve tuples;
    MakeCurve(tuples, 4);
    tuples.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    wnd.SetCurve(&tuples);
    wnd.SetMode(1);
    wnd.Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 200));
    EXPECT_FALSE(wnd.m_bPan);
    wnd.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(200, 200));
    EXPECT_EQ(225, wnd.m_nViewScaleTarget);
}

TEST_F(VfMouseTest, ButtonsCallTheirHooksAndChangeTheView)
{
    Wow64() = 1;
    CVoltageFrequencyCurve tuples;
    MakeCurve(tuples, 4);
    tuples.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    wnd.SetCurve(&tuples);
    wnd.LayoutButtons();
    ASSERT_EQ(std::vector<std::string>({"Help", "Voltage", "Power", "OC Scanner"}), Buttons(wnd));
    auto clickButton = [&](int i) { wnd.Click(wnd.m_rcButtons[i].left + 2, wnd.m_rcButtons[i].top + 2); };
    clickButton(0);
    EXPECT_EQ(1, wnd.helps);
    clickButton(2);
    EXPECT_EQ(1u, wnd.GetMode());
    clickButton(1);
    EXPECT_EQ(0u, wnd.GetMode());
    clickButton(3);
    EXPECT_EQ(1, wnd.scanners);
    EXPECT_EQ(1, wnd.helps);
    EXPECT_EQ(0u, wnd.GetMode());
}

TEST_F(VfMouseTest, ClicksTurnTheHelpPagesAndEscRemovesThem)
{
    wnd.m_helpLines.AddTail("Keys#header");
    wnd.m_helpLines.AddTail("Up\tstep the frequency");
    wnd.m_helpLines.AddTail("#page");
    wnd.m_helpLines.AddTail("See also#footnote");
    // A click turns the page, and selects nothing.
    wnd.Click(X(2), Y(2));
    EXPECT_EQ(3, wnd.m_nHelpPage);
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
    EXPECT_FALSE(wnd.m_bCapture);
    wnd.Click(10, 300);
    EXPECT_EQ(0, wnd.m_nHelpPage);
    wnd.Click(10, 300);
    EXPECT_EQ(3, wnd.m_nHelpPage);

    // A page index the list no longer holds starts again at the first page.
    wnd.m_nHelpPage = 17;
    wnd.Click(10, 300);
    EXPECT_EQ(0, wnd.m_nHelpPage);

    wnd.Key(VK_ESCAPE);
    EXPECT_TRUE(wnd.m_helpLines.IsEmpty());
    EXPECT_EQ(0, wnd.m_nHelpPage);
    wnd.Click(X(2), Y(2));
    EXPECT_EQ(2, wnd.GetSelectedNode());
}

TEST_F(VfMouseTest, PStateGraphsAreHitSeparately)
{
    MakeCurve(curve, 4);
    curve.SetPstatesCore(4);
    curve.GetAt(curve.FindIndex(3))->SetVoltage(0.0f);
    wnd.SetCurve(&curve);
    wnd.SetMode(4);

    // Upper graph: frequency over the P-state number.
    wnd.SetGraph(0, 0, 0);
    wnd.Click(wnd.PixelX(1.0f), wnd.PixelY(1100.0f));
    EXPECT_EQ(1, wnd.GetSelectedNode());
    EXPECT_EQ(0u, wnd.m_dwKeyboardGraph);

    // Lower graph: voltage; a drag there moves the voltage offset.
    wnd.SetGraph(1, 0, wnd.LowerGraphOriginY());
    int x = wnd.PixelX(2.0f);
    int y = wnd.PixelY(900.0f);
    int scaleSteps = (int)(40.0f * wnd.m_fScaleY); // pixels for 40 mV
    wnd.Down(x, y);
    EXPECT_EQ(2, wnd.GetSelectedNode());
    EXPECT_EQ(1u, wnd.m_dwKeyboardGraph);
    wnd.Move(x + 20, y - scaleSteps);
    wnd.Up(x + 20, y - scaleSteps);
    EXPECT_NEAR(40.0f, wnd.Point(2)->GetVoltageOffset(), 1.0f / wnd.m_fScaleY + 1.0f);
    EXPECT_EQ(0.0f, wnd.Point(2)->GetFrequencyOffset());

    // A P-state without voltage is not hit in the lower graph.
    wnd.SetGraph(1, 0, wnd.LowerGraphOriginY());
    wnd.m_pSelectedNode = NULL;
    wnd.Click(wnd.PixelX(3.0f), wnd.PixelY(0.0f));
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
}

TEST_F(VfMouseTest, TuplesMoveInBothDirections)
{
    CVoltageFrequencyCurve tuples;
    MakeCurve(tuples, 4);
    tuples.AddPowerTuple(50.0f, 2000.0f, 0.0f, 0.0f);
    tuples.AddPowerTuple(100.0f, 1600.0f, 0.0f, 0.0f);
    wnd.SetCurve(&tuples);
    wnd.SetMode(1);
    wnd.SetGraph(0, 0, 0);
    CVoltageFrequencyCurveNodeList* list = wnd.GetCurve()->GetPowerTuples();
    CVoltageFrequencyCurveNode* second = list->GetTail();
    int x = wnd.PixelX(100.0f);
    int y = wnd.PixelY(1600.0f);
    wnd.Down(x, y);
    ASSERT_EQ(second, wnd.m_pSelectedNode);
    // Left by 20 % and up by 200 MHz; then past the first tuple, which stops it.
    wnd.Move(x - (int)(20.0f * wnd.m_fScaleX), y - (int)(200.0f * wnd.m_fScaleY));
    EXPECT_NEAR(-20.0f, second->GetVoltageOffset(), 1.0f);
    EXPECT_NEAR(200.0f, second->GetFrequencyOffset(), 4.0f);
    wnd.Move(x - (int)(80.0f * wnd.m_fScaleX), y - (int)(600.0f * wnd.m_fScaleY));
    wnd.Up(x, y);
    EXPECT_EQ(-50.0f, second->GetVoltageOffset());
    EXPECT_EQ(400.0f, second->GetFrequencyOffset());
    // The curve's points stay as they were.
    EXPECT_EQ(std::vector<float>(4, 0.0f), Offsets(wnd));
}

TEST_F(VfMouseTest, LosingTheMouseEndsTheDrag)
{
    int x = X(4);
    int y = Y(4);
    wnd.Down(x, y);
    wnd.Move(x, y - 10);
    ASSERT_EQ(40.0f, wnd.Offset(4));
    // Another window takes the mouse: the drag ends with its snapshot.
    TestVfWnd other;
    ASSERT_TRUE(other.Open(50, 50));
    ::SetCapture(other.m_hWnd);
    EXPECT_FALSE(wnd.m_bCapture);
    EXPECT_EQ(2, (int)wnd.m_undoStack.GetCount());
    ::ReleaseCapture();
    wnd.Move(x, y - 40);
    EXPECT_EQ(40.0f, wnd.Offset(4));

    // A right-button pan ends the same way.
    wnd.Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 200));
    ::SetCapture(other.m_hWnd);
    EXPECT_FALSE(wnd.m_bPan);
    ::ReleaseCapture();
}
} // namespace
