// The voltage/frequency curve editor's model on a real window: hooks, buttons, modes
// and axes, zoom, the lock cycle and the undo and redo stacks.
#include <gtest/gtest.h>

#include "test_vf_curve_wnd_fixture.h"

#include <float.h>
#include <string>
#include <vector>

namespace
{
using namespace vfwnd;

TEST_F(VfCurveWndTest, ConstructionDefaults)
{
    // No Open call here: the constructor alone must set these values, so they hold before there is
    // a window handle, a curve or a paint.
    TestVfWnd wnd;
    EXPECT_EQ(0u, wnd.GetMode());
    EXPECT_EQ(32, wnd.m_nMarginTop);
    EXPECT_EQ(32, wnd.m_nMarginLeft);
    EXPECT_EQ(40, wnd.m_nMarginBottom);
    EXPECT_EQ(32, wnd.m_nMarginRight);
    EXPECT_EQ(3, wnd.m_nNodeSize);
    EXPECT_EQ(100, wnd.m_nViewScale);
    EXPECT_EQ(100, wnd.m_nViewScaleTarget);
    EXPECT_EQ(0x400010u, wnd.m_dwSelectionColor);
    // FLT_MAX marks an end of the selection range as not set; 0 could not do that, because it is
    // an ordinary value on an axis such as power, which starts at 0.
    EXPECT_EQ(FLT_MAX, wnd.m_fSelectionFrom);
    EXPECT_EQ(-1, wnd.GetSelectedNode());
    EXPECT_FALSE(wnd.IsGotoNode());
    // With no curve set, the axes fall back to 800 to 1200 mV and 1000 to 2500 MHz. The pixel
    // arithmetic of the later tests rests on these ranges.
    EXPECT_EQ(800.0f, wnd.GetXMin());
    EXPECT_EQ(1200.0f, wnd.GetXMax());
    EXPECT_EQ(1000.0f, wnd.GetYMin());
    EXPECT_EQ(2500.0f, wnd.GetYMax());
    EXPECT_EQ(0u, wnd.m_dwButtons);
    // The host's defaults of the hooks.
    CVoltageFrequencyCurveWnd plain;
    EXPECT_EQ(0, plain.OnConfirmWizard());
    EXPECT_STREQ("abc", (const char*)plain.LoadStringA("abc"));
    EXPECT_EQ(17, plain.Scale(17));
}

TEST_F(VfCurveWndTest, ButtonsFollowTheCurve)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 8);
    // Core P-states make this more than a plain curve, and the bar then holds Help alone. Setting
    // the count back to 0 further down makes the curve plain again.
    curve.SetPstatesCore(8);
    wnd.SetCurve(&curve);
    EXPECT_EQ(std::vector<std::string>({"Help"}), Buttons(wnd));

    curve.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    wnd.SetCurve(&curve);
    // The Voltage button comes along with Power: a way back to the first view is needed only once
    // there is another view to go to.
    EXPECT_EQ(std::vector<std::string>({"Help", "Voltage", "Power"}), Buttons(wnd));

    // A plain curve gets the scanner only in a 32-bit process on 64-bit Windows.
    MakeCurve(curve, 4);
    curve.SetPstatesCore(0);
    wnd.SetCurve(&curve);
    EXPECT_EQ(std::vector<std::string>({"Help"}), Buttons(wnd));
    Wow64() = 1;
    wnd.SetCurve(&curve);
    EXPECT_EQ(std::vector<std::string>({"Help", "OC Scanner"}), Buttons(wnd));

    // With all five candidates the fifth is dropped.
    curve.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    curve.AddThermalTuple(80.0f, 1700.0f, 0.0f, 0.0f);
    wnd.SetCurve(&curve);
    // The candidates in order are Help, Voltage, Power, Temperature and OC Scanner, and the bar
    // holds four, so the scanner gives way.
    EXPECT_EQ(std::vector<std::string>({"Help", "Voltage", "Power", "Temperature"}), Buttons(wnd));
    // A button's position in the bar is not its id. Help comes first but has id 3, while Voltage
    // and Power have 0 and 1, the same numbers SetMode takes for those views.
    EXPECT_EQ(3u, wnd.m_dwButtonIDs[0]);
    EXPECT_EQ(0u, wnd.m_dwButtonIDs[1]);
    EXPECT_EQ(1u, wnd.m_dwButtonIDs[2]);
    EXPECT_EQ(2u, wnd.m_dwButtonIDs[3]);
}


TEST_F(VfCurveWndTest, SetCurveHitTestsMatchTheDrawingBeforeAnyPaint)
{
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 8);
    CVoltageFrequencyCurve other;
    MakeCurve(other, 4);

    // Where the paint after SetCurve draws point 3 (950 mV, 1300 MHz): below the bar.
    TestVfWnd painted;
    ASSERT_TRUE(painted.Open());
    painted.Prepare();
    painted.SetCurve(&curve);
    Canvas canvas(painted);
    ASSERT_GT(painted.m_nButtonsHeight, 0);
    const int x = painted.PixelX(950.0f);
    const int y = painted.PixelY(1300.0f);
    // Proves that x and y really lie on a drawn node: an unselected node has the even mix of black
    // and white. Without this check the clicks below could miss for reasons that have nothing to
    // do with the layout.
    ASSERT_EQ(CVoltageFrequencyCurveWnd::Blend(0x000000, 0xFFFFFF, 0.5f), canvas.At(x, y));

    struct Case
    {
        const char* name;
        bool paintedBefore; // the window showed another curve with its bar before
    };
    const Case cases[] = {{"first curve on a prepared window", false}, {"curve replaced on a painted window", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestVfWnd wnd;
        ASSERT_TRUE(wnd.Open());
        wnd.Prepare();
        if (c.paintedBefore)
        {
            // Leaves the window with the layout of a four-point curve that has already been
            // painted, so stale margins or scales from it would shift the hit test after the next
            // SetCurve.
            wnd.SetCurve(&other);
            Canvas before(wnd);
        }
        wnd.SetCurve(&curve);
        // No paint in between: the click lands on the point where it is drawn.
        wnd.Click(x, y);
        // Point 3 is found only if SetCurve has already added the button bar to the top margin.
        // With the bare margin of 32, the point would be expected at another row than the painted
        // one.
        EXPECT_EQ(3, wnd.GetSelectedNode());
        EXPECT_EQ(painted.m_nMarginTop, wnd.m_nMarginTop);
        // The click may only select. An offset other than 0 would mean that it also moved a point.
        EXPECT_EQ(std::vector<float>(8, 0.0f), Offsets(wnd));
    }
}

TEST_F(VfCurveWndTest, ScannerStandsLeftOfHelpAtTheRightEdge)
{
    Wow64() = 1;
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open());
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    wnd.SetCurve(&curve);
    // Button widths come from text extents measured in m_memDC, so the surface has to exist before
    // the layout and before the measurements below.
    wnd.Prepare();
    wnd.LayoutButtons();
    ASSERT_EQ(2u, wnd.m_dwButtons);
    CSize help = wnd.m_memDC.GetTextExtent(CString("Help"));
    CSize scanner = wnd.m_memDC.GetTextExtent(CString("OC Scanner"));
    EXPECT_EQ(464, wnd.m_rcButtons[0].right);
    // Each button is its text plus 8 pixels wide, and the bar fills from the right edge leftwards.
    // If Help measured 24 pixels, it would span 432 to 464 and the scanner would end at 432.
    EXPECT_EQ(464 - help.cx - 8, wnd.m_rcButtons[0].left);
    EXPECT_EQ(wnd.m_rcButtons[0].left, wnd.m_rcButtons[1].right);
    EXPECT_EQ(wnd.m_rcButtons[0].left - scanner.cx - 8, wnd.m_rcButtons[1].left);
    EXPECT_EQ(help.cy + 8, wnd.m_nButtonsHeight);
    // The bar's height is added to the base margin of 32, which pushes the plot down below the
    // buttons.
    EXPECT_EQ(32 + wnd.m_nButtonsHeight, wnd.m_nMarginTop);
    // The result is the button's index in the bar, not its id. A right edge is exclusive and a
    // left edge inclusive: 463 is the last column of Help, and a shared border belongs to the
    // button on its right.
    EXPECT_EQ(0, wnd.TrackButtonFocus(CPoint(463, 1)));
    EXPECT_EQ(1, wnd.TrackButtonFocus(CPoint(wnd.m_rcButtons[1].left, 1)));
    EXPECT_EQ(-1, wnd.TrackButtonFocus(CPoint(0, 300)));

    // A resize moves both to the new right edge.
    wnd.MoveWindow(0, 0, 400, 540, TRUE);
    EXPECT_EQ(400, wnd.m_rcButtons[0].right);
    EXPECT_EQ(wnd.m_rcButtons[0].left, wnd.m_rcButtons[1].right);
}

TEST_F(VfCurveWndTest, ResizeKeepsTheButtonSizesOfThePaint)
{
    Wow64() = 1;
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    // A font size unlike the default makes the test sensitive: measuring in any other font after
    // the resize would give other widths.
    wnd.SetFontSize(-20);
    ASSERT_TRUE(wnd.OpenWith(curve));
    {
        Canvas canvas(wnd);
    }
    ASSERT_EQ(2u, wnd.m_dwButtons);
    // Copies are taken because the resize writes new rectangles into the same array.
    RECT help = wnd.m_rcButtons[0];
    RECT scanner = wnd.m_rcButtons[1];
    // After a resize both are measured in the window's font, as in a paint.
    wnd.MoveWindow(0, 0, 400, 540, TRUE);
    EXPECT_EQ(400, wnd.m_rcButtons[0].right);
    EXPECT_EQ(help.right - help.left, wnd.m_rcButtons[0].right - wnd.m_rcButtons[0].left);
    EXPECT_EQ(help.bottom, wnd.m_rcButtons[0].bottom);
    EXPECT_EQ(wnd.m_rcButtons[0].left, wnd.m_rcButtons[1].right);
    EXPECT_EQ(scanner.right - scanner.left, wnd.m_rcButtons[1].right - wnd.m_rcButtons[1].left);
}

TEST_F(VfCurveWndTest, ViewWithoutButtonReturnsToVoltageFrequency)
{
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open());
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    curve.AddPowerTuple(100.0f, 1800.0f, 0.0f, 0.0f);
    wnd.SetCurve(&curve);
    wnd.Prepare();
    wnd.SetMode(1);
    EXPECT_EQ(1u, wnd.GetMode());
    EXPECT_STREQ("Power, %", (const char*)wnd.GetVoltageLabel());
    // In mode 1 the nodes come from the power tuples instead of the curve itself, and the X range
    // becomes 0 to 150 percent.
    EXPECT_EQ(wnd.GetCurve()->GetPowerTuples(), wnd.GetNodesList());
    EXPECT_EQ(0.0f, wnd.GetXMin());
    EXPECT_EQ(150.0f, wnd.GetXMax());

    // Rebuilding the curve drops its power tuple, so the next SetCurve finds no Power button for
    // the view being shown and must leave that view.
    MakeCurve(curve, 4);
    wnd.SetCurve(&curve);
    EXPECT_EQ(0u, wnd.GetMode());
    EXPECT_STREQ("Voltage, mV", (const char*)wnd.GetVoltageLabel());
    // The stored label belongs to the old view. It is emptied here and filled again by a paint.
    EXPECT_TRUE(wnd.m_strLabelX.IsEmpty());
    EXPECT_EQ(wnd.GetCurve(), wnd.GetNodesList());
    // The surface was released, to be prepared again for the new view.
    EXPECT_EQ(NULL, wnd.m_memDC.GetSafeHdc());
}

TEST_F(VfCurveWndTest, ZoomTargetStepAndAnimation)
{
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open());
    for (int i = 0; i < 3; i++)
        wnd.AdjustViewScale(50);
    // 100 + 3 * 50 = 250. No tick has run, so the zoom itself is still 100 and only the target has
    // moved.
    EXPECT_EQ(250, wnd.m_nViewScaleTarget);
    // The step agrees with a thirtieth of the distance still to go, cut to an integer: (250 - 100)
    // / 30 = 5, and below (500 - 100) / 30 = 13.
    EXPECT_EQ(5, wnd.m_nViewScaleStep);
    EXPECT_EQ(3, wnd.animationStarts);
    for (int i = 0; i < 10; i++)
        wnd.AdjustViewScale(50);
    // Ten more steps would lead to 750, but the target stops at 500.
    EXPECT_EQ(500, wnd.m_nViewScaleTarget);
    EXPECT_EQ(13, wnd.m_nViewScaleStep);

    // The host's timer moves the zoom to its target and is then stopped.
    int ticks = 0;
    // The tick limit turns a zoom that never arrives into a failed check instead of an endless
    // loop.
    while (wnd.m_nViewScale != wnd.m_nViewScaleTarget && ticks < 1000)
    {
        wnd.OnAnimationTimer();
        ticks++;
    }
    // 400 is not a multiple of 13: thirty steps reach 490, and the next must be cut short to land
    // on 500 exactly. Overshooting would keep the zoom and its target apart.
    EXPECT_EQ(500, wnd.m_nViewScale);
    EXPECT_EQ(1, wnd.animationKills);
    EXPECT_EQ(250, wnd.ScaleView(50));

    wnd.ResetViewScale();
    EXPECT_EQ(100, wnd.m_nViewScaleTarget);
    // Zooming out from 500 to 100 covers the same distance, and the step stays a positive size
    // whatever the direction.
    EXPECT_EQ(13, wnd.m_nViewScaleStep);

    // Other views are neither zoomed nor zoomable.
    wnd.SetMode(1);
    EXPECT_EQ(50, wnd.ScaleView(50));
    wnd.AdjustViewScale(50);
    EXPECT_EQ(100, wnd.m_nViewScaleTarget);
}

TEST_F(VfCurveWndTest, ZoomSpreadsTheRangeAndGrowsNodes)
{
    TestVfWnd wnd;
    // 400 x 300 plotting area: 1 pixel per mV, 0.2 pixels per MHz.
    ASSERT_TRUE(wnd.Open(464, 32 + 40 + 300));
    wnd.Precalc();
    // 464 - 32 - 32 = 400 pixels wide and 372 - 32 - 40 = 300 high. No curve is set, so no button
    // bar takes part of the height.
    EXPECT_EQ(400u, wnd.m_dwGraphWidth);
    EXPECT_EQ(300u, wnd.m_dwGraphHeight);
    EXPECT_FLOAT_EQ(1.0f, wnd.m_fScaleX);
    EXPECT_FLOAT_EQ(0.2f, wnd.m_fScaleY);
    EXPECT_EQ(3, wnd.m_nNodeSize);
    wnd.AdjustViewScale(100);
    while (wnd.m_nViewScale != wnd.m_nViewScaleTarget)
        wnd.OnAnimationTimer();
    // The ticks recompute the scales themselves; Precalc is not called again after the zoom. At
    // 200 percent both scales and the node size double.
    EXPECT_FLOAT_EQ(2.0f, wnd.m_fScaleX);
    EXPECT_FLOAT_EQ(0.4f, wnd.m_fScaleY);
    EXPECT_EQ(6, wnd.m_nNodeSize);
    wnd.factor = 2;
    wnd.Precalc();
    // Display factor and zoom multiply: 3 * 2 * 2 = 12.
    EXPECT_EQ(12, wnd.m_nNodeSize);
}

TEST_F(VfCurveWndTest, CorePStatesSplitTheClientArea)
{
    TestVfWnd wnd;
    // Two graphs stacked, each with its own margins of 32 and 40 around 100 pixels of plot.
    ASSERT_TRUE(wnd.Open(464, 2 * (32 + 40 + 100)));
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 8);
    curve.SetPstatesCore(8);
    curve.SetPstatesMem(3);
    wnd.SetCurve(&curve);
    // Each graph's top margin holds the button bar, laid out by SetCurve.
    wnd.MoveWindow(0, 0, 464, 2 * (32 + 40 + 100 + wnd.m_nButtonsHeight), TRUE);
    wnd.SetMode(4);
    EXPECT_EQ(0.0f, wnd.GetXMin());
    // Eight P-states are numbered 0 to 7, so the axis ends at the count less one and 400 pixels
    // cover 7 intervals.
    EXPECT_EQ(7.0f, wnd.GetXMax());
    EXPECT_EQ(100u, wnd.m_dwGraphHeight);
    EXPECT_FLOAT_EQ(400.0f / 7.0f, wnd.m_fScaleX);

    CVoltageFrequencyCurveNode* third = wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(2));
    // X is the node's position in the P-state list here, not its voltage.
    EXPECT_EQ(2.0f, wnd.GetNodeX(third));
    EXPECT_EQ(1200.0f, wnd.GetNodeY(third));
    // The same node has two Y values: graph 0 shows its frequency of 1200 MHz, graph 1 its voltage
    // of 900 mV. GetNodeY, GetYMin and GetYMax follow the graph set last.
    wnd.SetGraph(1, 0, 172);
    EXPECT_EQ(900.0f, wnd.GetNodeY(third));
    EXPECT_EQ(800.0f, wnd.GetYMin());
    EXPECT_EQ(1200.0f, wnd.GetYMax());
    EXPECT_FALSE(wnd.IsZeroVoltagePState(third));
    third->SetVoltage(0.0f);
    EXPECT_TRUE(wnd.IsZeroVoltagePState(third));
    wnd.SetGraph(0, 0, 0);
    // The voltage is still 0, but the answer also depends on the graph: only the voltage graph
    // treats the node as a zero-voltage P-state.
    EXPECT_FALSE(wnd.IsZeroVoltagePState(third));

    // One memory P-state: an empty X range gives a zero scale, not infinity.
    curve.SetPstatesMem(1);
    wnd.SetCurve(&curve);
    wnd.SetMode(5);
    EXPECT_EQ(0.0f, wnd.GetXMax());
    EXPECT_EQ(0.0f, wnd.m_fScaleX);
}

TEST_F(VfCurveWndTest, TinyClientAreaGivesEmptyPlot)
{
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open(40, 40));
    wnd.Precalc();
    // 40 - 64 and 40 - 72 are negative. Stored unclamped in these unsigned fields, they would wrap
    // to sizes of about four billion pixels.
    EXPECT_EQ(0u, wnd.m_dwGraphWidth);
    EXPECT_EQ(0u, wnd.m_dwGraphHeight);
    EXPECT_EQ(0.0f, wnd.m_fScaleX);
    wnd.UpdateWindow();
}

TEST_F(VfCurveWndTest, LockCycle)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 5);
    // Raises point 2 from 1200 to 1215.7 MHz, so that the lock value shows both that the offset
    // counts and that the fraction is cut, not rounded.
    curve.GetAt(curve.FindIndex(2))->SetFrequencyOffset(15.7f);
    wnd.SetCurve(&curve);
    wnd.SetSelectedNode(2);
    ASSERT_EQ(2, wnd.GetSelectedNode());

    wnd.CycleLock();
    // A plain number is a voltage lock on the node with that index; 0x01000000 combined with a
    // number is a lock at that frequency in MHz; -1 is no lock. The cycle runs through them in
    // that order.
    EXPECT_EQ(2, wnd.GetCurve()->GetLockIndex());
    EXPECT_EQ(1, wnd.m_bSaveUndoOnKeyUp);
    EXPECT_EQ(1, wnd.edits);
    wnd.CycleLock();
    EXPECT_EQ(0x01000000 | 1215, wnd.GetCurve()->GetLockIndex());
    wnd.CycleLock();
    EXPECT_EQ(-1, wnd.GetCurve()->GetLockIndex());

    // A lock at another node moves to the selected one in its own kind.
    wnd.GetCurve()->SetLockIndex(4);
    wnd.CycleLock();
    EXPECT_EQ(2, wnd.GetCurve()->GetLockIndex());
    wnd.GetCurve()->SetLockIndex(0x01000000 | 1400);
    wnd.CycleLock();
    EXPECT_EQ(0x01000000 | 1215, wnd.GetCurve()->GetLockIndex());

    // Without a selected node any lock is cleared.
    wnd.m_pSelectedNode = NULL;
    // The lock left from above is a frequency lock, the one set below a voltage lock, so both
    // kinds are shown to be cleared.
    wnd.CycleLock();
    EXPECT_EQ(-1, wnd.GetCurve()->GetLockIndex());
    wnd.GetCurve()->SetLockIndex(3);
    wnd.CycleLock();
    EXPECT_EQ(-1, wnd.GetCurve()->GetLockIndex());

    // Only the voltage/frequency view has the lock.
    wnd.SetMode(4);
    // A node is selected on purpose: the lock must stay off because of the view, not for want of a
    // selection.
    wnd.SetSelectedNode(1);
    wnd.CycleLock();
    EXPECT_EQ(-1, wnd.GetCurve()->GetLockIndex());
}

TEST_F(VfCurveWndTest, UndoAndRedo)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    wnd.SetCurve(&curve);
    // SetCurve may update the status more than once, so the later check counts from this value.
    int status = wnd.statusUpdates;
    EXPECT_GE(status, 1);

    // Right after SetCurve there is nothing to undo or redo.
    wnd.Undo();
    wnd.Redo();
    // Undo and Redo each refresh the status even when their stack has nothing to give.
    EXPECT_EQ(status + 2, wnd.statusUpdates);
    // The window edits its own copy, so the local curve stays as it was and serves as the
    // reference for the restored states.
    EXPECT_TRUE(wnd.GetCurve()->IsEqual(&curve));

    // An edit, then its snapshot.
    wnd.SetSelectedNode(1);
    // Changing the node directly bypasses the window's editing, so the snapshot has to be asked
    // for. SaveUndo is called after the change, not before it.
    wnd.m_pSelectedNode->SetFrequencyOffset(30.0f);
    wnd.SaveUndo(0);
    // An unchanged curve adds no snapshot.
    wnd.SaveUndo(0);

    wnd.Undo();
    // One Undo is enough only because the second SaveUndo added nothing. A duplicate snapshot
    // would have brought back the curve with its 30 MHz offset.
    EXPECT_TRUE(wnd.GetCurve()->IsEqual(&curve));
    // The selection follows to the restored curve's point at the same position.
    ASSERT_EQ(1, wnd.GetSelectedNode());
    // Comparing the pointer matters as well as the index: the selection must refer to a node of
    // the curve now in use, not to one of the curve that was replaced.
    EXPECT_EQ(wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(1)), wnd.m_pSelectedNode);
    wnd.Undo();
    EXPECT_TRUE(wnd.GetCurve()->IsEqual(&curve));

    wnd.Redo();
    EXPECT_EQ(30.0f, wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(1))->GetFrequencyOffset());
    EXPECT_EQ(wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(1)), wnd.m_pSelectedNode);

    // A new edit after an undo empties the redo stack.
    wnd.Undo();
    wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(3))->SetFrequencyOffset(-20.0f);
    wnd.SaveUndo(0);
    wnd.Redo();
    // Had the old redo entry survived, point 1 would be back at 30 MHz and the new edit of point 3
    // would be lost.
    EXPECT_EQ(0.0f, wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(1))->GetFrequencyOffset());
    EXPECT_EQ(-20.0f, wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(3))->GetFrequencyOffset());
}

TEST_F(VfCurveWndTest, UndoDropsSelectionTheCurveNoLongerHas)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 2);
    wnd.SetCurve(&curve);
    // The third point exists only in the window's copy and its snapshot. Undo returns to the
    // two-point curve, where index 2 has no node to follow to.
    wnd.GetCurve()->AddNode(900.0f, 1200.0f, 0.0f, 0.0f, 1)->SetIndex(2);
    wnd.SaveUndo(0);
    wnd.SetSelectedNode(2);
    ASSERT_EQ(2, wnd.GetSelectedNode());
    wnd.Undo();
    EXPECT_EQ(-1, wnd.GetSelectedNode());
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
}

TEST_F(VfCurveWndTest, SelectionRangeAndOffsets)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 5);
    wnd.SetCurve(&curve);
    // Indexes beyond the curve, and -1, leave the selection alone.
    wnd.SetSelectedNode(7);
    EXPECT_EQ(-1, wnd.GetSelectedNode());
    wnd.SetSelectedNode(-5);
    EXPECT_EQ(-1, wnd.GetSelectedNode());
    wnd.SetSelectedNode(0);
    wnd.SetSelectedNode(-1);
    EXPECT_EQ(0, wnd.GetSelectedNode());

    // Either order, ends included.
    wnd.m_fSelectionFrom = 950.0f;
    wnd.m_fSelectionTo = 850.0f;
    wnd.SetSelectionFrequencyOffset(25.0f);
    wnd.SetSelectionVoltageOffset(-10.0f);
    float expected[5] = {0.0f, 25.0f, 25.0f, 25.0f, 0.0f};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(expected[i], wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(i))->GetFrequencyOffset()) << i;
    EXPECT_EQ(-10.0f, wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(1))->GetVoltageOffset());
    EXPECT_EQ(0.0f, wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(4))->GetVoltageOffset());

    wnd.m_fSelectionTo = FLT_MAX;
    EXPECT_FALSE(wnd.IsNodeSelected(wnd.GetCurve()->GetHead()));

    wnd.SetCurveFrequencyOffset(40.0f);
    // Point 4 lies outside the selected range, which shows that this call reaches beyond the
    // selection.
    EXPECT_EQ(40.0f, wnd.GetCurve()->GetAt(wnd.GetCurve()->FindIndex(4))->GetFrequencyOffset());
}

TEST_F(VfCurveWndTest, BlendSaturates)
{
    // The weight belongs to the second colour: 255 * 0.25 = 63.75, cut to 63, or 0x3F.
    EXPECT_EQ(0x0000003Fu, CVoltageFrequencyCurveWnd::Blend(0x0000FF, 0x000000, 0.75f));
    // Mixing a colour with itself must not change it, and the top byte of the input does not reach
    // the result.
    EXPECT_EQ(0x00FF8000u, CVoltageFrequencyCurveWnd::Blend(0xFF000000u | 0x00FF8000u, 0x00FF8000u, 0.5f));
    // Each channel is clamped to 0 to 255: 128 + 4 * 127 = 636 becomes 255, and 128 - 4 * 127 =
    // -380 becomes 0 in the next check. Without the clamp, a channel would spill into its
    // neighbours.
    EXPECT_EQ(0x000000FFu, CVoltageFrequencyCurveWnd::Blend(0x000080, 0x0000FF, 4.0f));
    EXPECT_EQ(0x00000000u, CVoltageFrequencyCurveWnd::Blend(0x000080, 0x0000FF, -4.0f));
}

TEST_F(VfCurveWndTest, ScaleFactorLaysOutAgainAndPaintFillsBackground)
{
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open());
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 3);
    wnd.SetCurve(&curve);
    wnd.Prepare();
    wnd.LayoutButtons();
    EXPECT_GT(wnd.m_nButtonsHeight, 0);
    wnd.factor = 2;
    wnd.OnSetScaleFactor(2);
    // A new factor discards the bar's layout, so the top margin is the bare 2 * 32 = 64 until the
    // paint below measures the buttons again.
    EXPECT_EQ(0, wnd.m_nButtonsHeight);
    EXPECT_EQ(64, wnd.m_nMarginTop);
    EXPECT_EQ(64, wnd.m_nMarginLeft);
    EXPECT_EQ(80, wnd.m_nMarginBottom);
    EXPECT_EQ(64, wnd.m_nMarginRight);

    wnd.SetBgndColor(0x00123456);
    wnd.ShowWindow(SW_SHOWNA);
    wnd.RedrawWindow();
    EXPECT_GT(wnd.m_nButtonsHeight, 0);
    // Asking for all keys makes a dialog pass on Enter, Escape, Tab and the arrows, which it would
    // otherwise handle itself.
    EXPECT_EQ((UINT)DLGC_WANTALLKEYS, (UINT)::SendMessageA(wnd.m_hWnd, WM_GETDLGCODE, 0, 0));
}

TEST_F(VfCurveWndTest, HardwareStateIsStored)
{
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open());
    // Most arguments share one type, so every value is different and a swapped pair would show up.
    // The two limits come before the measured power and temperature.
    wnd.SetCurrentHwState(1050.0f, 1950.0f, 7u, 110.0f, 83.0f, 95.5f, 64.0f);
    EXPECT_EQ(1050.0f, wnd.m_fHwVoltage);
    EXPECT_EQ(1950.0f, wnd.m_fHwFrequency);
    EXPECT_EQ(7u, wnd.m_dwHwState);
    EXPECT_EQ(110.0f, wnd.m_fPowerLimit);
    EXPECT_EQ(83.0f, wnd.m_fThermalLimit);
    EXPECT_EQ(95.5f, wnd.m_fHwPower);
    EXPECT_EQ(64.0f, wnd.m_fHwTemperature);
    wnd.SetPowerLimit(120.0f);
    wnd.SetThermalLimit(90.0f);
    EXPECT_EQ(120.0f, wnd.m_fPowerLimit);
    EXPECT_EQ(90.0f, wnd.m_fThermalLimit);
}

TEST_F(VfCurveWndTest, DumpModeRunsTheCaretTimer)
{
    TestVfWnd wnd;
    ASSERT_TRUE(wnd.Open());
    wnd.OnToggleDumpMode();
    // KillTimer succeeds only for a timer that exists, so it serves as the probe. It also removes
    // the timer, which is why the next line sets it again under the same id for the second toggle
    // to stop.
    EXPECT_TRUE(::KillTimer(wnd.m_hWnd, 753464));
    ::SetTimer(wnd.m_hWnd, 753464, 500, NULL);
    wnd.OnToggleDumpMode();
    EXPECT_FALSE(::KillTimer(wnd.m_hWnd, 753464));
}
} // namespace
