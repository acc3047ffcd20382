// The voltage/frequency curve editor's keyboard commands on a real window: inline edit,
// go-to and range prompts, stepping, selection keys, tail commands, interpolation,
// lock, undo and redo keys, and the exchange file import and export.
#include <gtest/gtest.h>

#include "test_vf_curve_wnd_fixture.h"

#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

namespace
{
using namespace vfwnd;

// Checks what keys do to the curve by sending them to a real window and reading back the edit
// text, the selection, the point offsets and the counters. Tests on this fixture start with eight
// points at zero offset; a modifier counts as down while a Hold lives. Commands that change the
// curve are followed through the undo stack as well, and file commands go through the dialog fake
// to real files in the temporary directory. The last test stands apart and looks only at the
// record a CFileDialog builds.
class VfKeysTest : public VfOpenCurveTest
{
protected:
    std::string Edit() { return (const char*)wnd.m_strEdit; }
};

// The edit opens with the current offset as text, and typed digits are appended: "+0" and "50"
// give "+050", which is read as 50. The cursor timer exists only while the edit is open.
TEST_F(VfKeysTest, EnterEditsTheNodesFrequencyOffset)
{
    wnd.SetSelectedNode(2);
    wnd.Key(VK_RETURN);
    ASSERT_TRUE(wnd.m_bEdit);
    EXPECT_EQ("+0", Edit());
    EXPECT_EQ(0u, wnd.m_dwEditGraph);
    EXPECT_NE(0u, (UINT)wnd.m_nCursorTimer);
    wnd.Keys("50");
    EXPECT_EQ("+050", Edit());
    // Taken after the typing, so the difference below belongs to the commit alone.
    int edits = wnd.edits;
    wnd.Key(VK_RETURN);
    EXPECT_FALSE(wnd.m_bEdit);
    EXPECT_EQ(0u, (UINT)wnd.m_nCursorTimer);
    EXPECT_EQ(50.0f, wnd.Offset(2));
    EXPECT_EQ(edits + 1, wnd.edits);
    // The committed edit is one snapshot.
    wnd.Send(WM_KEYDOWN, 'Z', 1);
    EXPECT_EQ(50.0f, wnd.Offset(2)); // Z without Ctrl is no undo
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('Z');
    }
    EXPECT_EQ(0.0f, wnd.Offset(2));
}

// Follows one edit text through its length limit, the sign rule and the ways to leave the edit.
TEST_F(VfKeysTest, EditTextRules)
{
    wnd.SetSelectedNode(2);
    wnd.Key(VK_RETURN);
    // At most 5 characters.
    wnd.Keys("5000");
    EXPECT_EQ("+0500", Edit());
    wnd.Key(VK_NUMPAD7);
    EXPECT_EQ("+0500", Edit());
    // A sign only as the first character.
    wnd.Key(VK_SUBTRACT);
    EXPECT_EQ("+0500", Edit());
    // Six presses for five characters: the last one meets an empty text and does no harm.
    for (int i = 0; i < 6; i++)
        wnd.Key(VK_BACK);
    EXPECT_EQ("", Edit());
    // Minus and digits are accepted from the main keyboard and the number pad alike, even mixed in
    // one text.
    wnd.Key(VK_OEM_MINUS);
    wnd.Key(VK_NUMPAD3);
    wnd.Key('0');
    EXPECT_EQ("-30", Edit());
    wnd.Key(VK_RETURN);
    EXPECT_EQ(-30.0f, wnd.Offset(2));

    // A text that is no number applies nothing, but still reports.
    wnd.Key(VK_RETURN);
    // The edit reopened with the committed "-30", so three presses empty it.
    for (int i = 0; i < 3; i++)
        wnd.Key(VK_BACK);
    wnd.Key(VK_ADD);
    EXPECT_EQ("+", Edit());
    int edits = wnd.edits;
    wnd.Key(VK_RETURN);
    EXPECT_EQ(-30.0f, wnd.Offset(2));
    EXPECT_EQ(edits + 1, wnd.edits);

    // Esc closes the edit without applying it.
    wnd.Key(VK_RETURN);
    // The text is "-309" when Esc discards it. The point stays selected here, whereas Esc at a
    // go-to prompt clears the selection.
    wnd.Keys("9");
    wnd.Key(VK_ESCAPE);
    EXPECT_FALSE(wnd.m_bEdit);
    EXPECT_EQ(-30.0f, wnd.Offset(2));
    EXPECT_EQ(2, wnd.GetSelectedNode());
}

TEST_F(VfKeysTest, EditIsClampedToTheFrequencyRangeAndAbsoluteWithShift)
{
    // Point 7 stands at 1700 MHz; the range ends at 2500.
    wnd.SetSelectedNode(7);
    wnd.Key(VK_RETURN);
    wnd.Keys("900");
    wnd.Key(VK_RETURN);
    // 1700 + 900 would be 2600 MHz, so the offset stops at 2500 - 1700 = 800.
    EXPECT_EQ(800.0f, wnd.Offset(7));

    {
        // Shift matters only for the Enter that opens the edit. m_bEditAbsolute remembers the
        // choice, so the committing Enter is sent without Shift.
        Hold shift({VK_SHIFT});
        wnd.Key(VK_RETURN);
    }
    EXPECT_TRUE(wnd.m_bEditAbsolute);
    // An absolute edit shows the frequency with its offset: 1700 + 800.
    EXPECT_EQ("2500", Edit());
    for (int i = 0; i < 4; i++)
        wnd.Key(VK_BACK);
    wnd.Keys("900");
    wnd.Key(VK_RETURN);
    // 900 MHz is below the range: the point stops at 1000 MHz.
    EXPECT_EQ(-700.0f, wnd.Offset(7));

    // An absolute edit takes no sign.
    {
        Hold shift({VK_SHIFT});
        wnd.Key(VK_RETURN);
    }
    // The text is "1000" now, the frequency the last commit stopped at.
    for (int i = 0; i < 4; i++)
        wnd.Key(VK_BACK);
    wnd.Key(VK_ADD);
    EXPECT_EQ("", Edit());
    wnd.Key(VK_ESCAPE);
}

TEST_F(VfKeysTest, EditOfANodeInTheRangeEditsTheRange)
{
    // Both ends belong to the range: 900, 950 and 1000 mV are points 2, 3 and 4.
    wnd.m_fSelectionFrom = 900.0f;
    wnd.m_fSelectionTo = 1000.0f;
    wnd.SetSelectedNode(3);
    wnd.Key(VK_RETURN);
    wnd.Keys("25");
    wnd.Key(VK_RETURN);
    EXPECT_EQ(std::vector<float>({0, 0, 25, 25, 25, 0, 0, 0}), Offsets(wnd));
    // Absolute: every point gets the same frequency.
    {
        Hold shift({VK_SHIFT});
        wnd.Key(VK_RETURN);
    }
    // Clears "1325", the frequency of point 3 with its new offset.
    for (int i = 0; i < 4; i++)
        wnd.Key(VK_BACK);
    wnd.Keys("1500");
    wnd.Key(VK_RETURN);
    // The offsets differ because the base frequencies do: 1500 - 1200 = 300, 1500 - 1300 = 200 and
    // 1500 - 1400 = 100.
    EXPECT_EQ(std::vector<float>({0, 0, 300, 200, 100, 0, 0, 0}), Offsets(wnd));
}

// Go-to prompts reuse the inline edit, so Edit and m_bEdit describe them too. A commit selects a
// point and leaves the offsets alone.
TEST_F(VfKeysTest, GotoPromptsSelectTheNearestPoint)
{
    wnd.Key('G');
    EXPECT_TRUE(wnd.IsGotoNode());
    EXPECT_EQ("0", Edit());
    wnd.Keys("949");
    wnd.Key(VK_RETURN);
    ASSERT_EQ(3, wnd.GetSelectedNode()); // 950 mV
    EXPECT_FALSE(wnd.m_bEdit);
    // The typed value is kept as entered, not moved to the voltage of the point found; the next
    // prompt offers it again.
    EXPECT_EQ(949.0f, wnd.m_gotoNode.GetVoltage());

    // The prompt starts with the previous value.
    wnd.Key('G');
    EXPECT_EQ("949", Edit());
    wnd.Key(VK_ESCAPE);
    // Leaving the prompt with Esc drops the earlier selection of point 3.
    EXPECT_EQ(-1, wnd.GetSelectedNode());
    EXPECT_FALSE(wnd.m_bEdit);

    // Shift+G goes by frequency with offset.
    wnd.Point(5)->SetFrequencyOffset(-60.0f); // 1440 MHz
    {
        Hold shift({VK_SHIFT});
        wnd.Key('G');
    }
    EXPECT_TRUE(wnd.m_bEditAbsolute);
    wnd.Keys("1450");
    // The typed digits follow the initial "0", which just fits the limit of five characters.
    EXPECT_EQ("01450", Edit());
    wnd.Key(VK_RETURN);
    // 1440 MHz is 10 away from 1450, while point 4 at 1400 is 50 away. Without its offset, point 5
    // would stand at 1500.
    EXPECT_EQ(5, wnd.GetSelectedNode());

    // A voltage above every point leaves no node.
    wnd.Key('G');
    // Five presses empty the prompt whatever it holds, as a text has at most five characters.
    for (int i = 0; i < 5; i++)
        wnd.Key(VK_BACK);
    wnd.Keys("1300");
    wnd.Key(VK_RETURN);
    // The highest point is at 1150 mV. The search by voltage does not fall back to it, and the old
    // selection of point 5 is lost as well.
    EXPECT_EQ(-1, wnd.GetSelectedNode());
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
}

// m_dwGotoStage leads through the command: 1 asks for the start, 2 for the end, and 0 means that
// no range prompt is open.
TEST_F(VfKeysTest, RangePromptSelectsAVoltageRange)
{
    wnd.Key('R');
    EXPECT_EQ(1u, wnd.m_dwGotoStage);
    EXPECT_TRUE(wnd.IsGotoNode());
    EXPECT_FALSE(wnd.m_bEditAbsolute);
    wnd.Keys("900");
    wnd.Key(VK_RETURN);
    EXPECT_EQ(2u, wnd.m_dwGotoStage);
    EXPECT_EQ(900.0f, wnd.m_fSelectionFrom);
    EXPECT_TRUE(wnd.IsGotoNode());
    EXPECT_TRUE(wnd.m_bEdit);
    // The second prompt starts with the value just entered for the first.
    EXPECT_EQ("900", Edit());
    for (int i = 0; i < 3; i++)
        wnd.Key(VK_BACK);
    wnd.Keys("1000");
    wnd.Key(VK_RETURN);
    EXPECT_EQ(0u, wnd.m_dwGotoStage);
    EXPECT_EQ(1000.0f, wnd.m_fSelectionTo);
    // The point at the end of the range, 1000 mV, becomes the selected one.
    ASSERT_EQ(4, wnd.GetSelectedNode());

    // Up moves every point of the range with the node.
    wnd.Key(VK_UP);
    EXPECT_EQ(std::vector<float>({0, 0, 1, 1, 1, 0, 0, 0}), Offsets(wnd));

    // Esc at the second prompt ends it with no node.
    wnd.Key('R');
    // Accepts the first prompt's text as it stands, which moves on to the second stage.
    wnd.Key(VK_RETURN);
    wnd.Key(VK_ESCAPE);
    EXPECT_EQ(0u, wnd.m_dwGotoStage);
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
    EXPECT_FALSE(wnd.m_bEdit);
}

TEST_F(VfKeysTest, UpAndDownStepTheFrequency)
{
    wnd.SetSelectedNode(2); // 1200 MHz
    // 1200 + 712 = 1912 MHz, chosen off a multiple of 10 to show that a Ctrl step goes to the next
    // multiple instead of adding 10.
    wnd.Point(2)->SetFrequencyOffset(712.0f);
    struct Case
    {
        UINT key;
        bool ctrl;
        float offset;
    } cases[] = {
        {VK_UP, true, 720.0f},    // 1912 -> 1920
        {VK_DOWN, true, 710.0f},  // 1920 -> 1910
        {VK_DOWN, true, 700.0f},  // 1910 -> 1900
        {VK_UP, false, 701.0f},   // 1900 -> 1901
        {VK_DOWN, false, 700.0f}, // 1901 -> 1900
    };
    for (const Case& c : cases)
    {
        int edits = wnd.edits;
        std::vector<int> keys;
        if (c.ctrl)
            keys.push_back(VK_CONTROL);
        HeldKeys().clear();
        for (int k : keys)
            HeldKeys().insert(k);
        // Press and release are sent apart to see the state between them: the press changes the
        // offset and sets m_bSaveUndoOnKeyUp, the release clears it. A held key can thus repeat
        // without filling the undo stack.
        wnd.Send(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(c.offset, wnd.Offset(2)) << c.key << " " << c.ctrl;
        EXPECT_EQ(1, wnd.m_bSaveUndoOnKeyUp);
        wnd.Send(WM_KEYUP, c.key, 0xC0000001);
        EXPECT_EQ(0, wnd.m_bSaveUndoOnKeyUp);
        EXPECT_EQ(edits + 1, wnd.edits);
    }
    HeldKeys().clear();
    // Each release took a snapshot.
    EXPECT_EQ(6, (int)wnd.m_undoStack.GetCount());

    // The frequency stays within the range.
    wnd.Point(2)->SetFrequencyOffset(1300.0f);
    // 1200 + 1300 = 2500 MHz is the top of the range, so the step has no effect.
    wnd.Key(VK_UP);
    EXPECT_EQ(1300.0f, wnd.Offset(2));
}

// Without a range, Home and End go to the ends of the curve; with one, to its outermost points
// inside. Tab and Shift+Tab move by one point, and Tab stops at the last.
TEST_F(VfKeysTest, HomeEndAndTabSelectPoints)
{
    wnd.Key(VK_HOME);
    EXPECT_EQ(0, wnd.GetSelectedNode());
    wnd.Key(VK_END);
    EXPECT_EQ(7, wnd.GetSelectedNode());
    wnd.Key(VK_TAB);
    EXPECT_EQ(7, wnd.GetSelectedNode());
    {
        Hold shift({VK_SHIFT});
        wnd.Key(VK_TAB);
    }
    EXPECT_EQ(6, wnd.GetSelectedNode());
    wnd.Key(VK_TAB);
    EXPECT_EQ(7, wnd.GetSelectedNode());

    // Within a range (either order).
    wnd.m_fSelectionFrom = 1020.0f;
    wnd.m_fSelectionTo = 880.0f;
    wnd.Key(VK_HOME);
    EXPECT_EQ(2, wnd.GetSelectedNode()); // 900 mV
    wnd.Key(VK_END);
    EXPECT_EQ(4, wnd.GetSelectedNode()); // 1000 mV
    // A range beyond every point's voltage leaves the node where it was.
    wnd.m_fSelectionFrom = 2000.0f;
    wnd.m_fSelectionTo = 2100.0f;
    // Home looks for a point from the lower bound upwards and finds none at 2000 mV.
    wnd.Key(VK_HOME);
    EXPECT_EQ(4, wnd.GetSelectedNode());
    wnd.m_fSelectionFrom = 100.0f;
    wnd.m_fSelectionTo = 200.0f;
    // The mirror case: End finds no point at or below 200 mV.
    wnd.Key(VK_END);
    EXPECT_EQ(4, wnd.GetSelectedNode());

    // An open edit is closed by a new selection.
    wnd.Key(VK_RETURN);
    EXPECT_TRUE(wnd.m_bEdit);
    wnd.Key(VK_HOME);
    EXPECT_FALSE(wnd.m_bEdit);

    // An empty curve: nothing.
    CVoltageFrequencyCurve empty;
    wnd.SetCurve(&empty);
    wnd.Key(VK_HOME);
    wnd.Key(VK_END);
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
}

// H and T set the selection range from the selected point to the first or the last point; with
// Shift or Ctrl, T changes the offsets of the points above it instead.
TEST_F(VfKeysTest, HeadAndTailCommands)
{
    wnd.SetSelectedNode(3);
    wnd.Point(0)->SetVoltageOffset(5.0f);
    wnd.Key('H');
    // The bound includes the voltage offset: 800 + 5.
    EXPECT_EQ(805.0f, wnd.m_fSelectionFrom);
    EXPECT_EQ(950.0f, wnd.m_fSelectionTo);
    wnd.Key('T');
    EXPECT_EQ(950.0f, wnd.m_fSelectionFrom);
    EXPECT_EQ(1150.0f, wnd.m_fSelectionTo);

    // Shift+T: every point above the node reaches the node's base frequency.
    wnd.Point(3)->SetFrequencyOffset(40.0f);
    int edits = wnd.edits;
    {
        Hold shift({VK_SHIFT});
        wnd.Key('T');
    }
    // Offsets are taken from the base 1300 MHz, without the node's own 40: 1300 - 1400 = -100 up
    // to 1300 - 1700 = -400. The node itself keeps its 40.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 40, -100, -200, -300, -400}), Offsets(wnd));
    EXPECT_EQ(edits + 1, wnd.edits);
    // Ctrl+T: 1000 MHz lower; Ctrl+Shift+T: nothing.
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('T');
    }
    // The old offsets are replaced, not added to: point 4 goes from -100 to -1000, not to -1100.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 40, -1000, -1000, -1000, -1000}), Offsets(wnd));
    {
        Hold both({VK_CONTROL, VK_SHIFT});
        wnd.Key('T');
    }
    EXPECT_EQ(-1000.0f, wnd.Offset(7));
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('Z');
    }
    // A single undo leads from -1000 back to -400, which also shows that Ctrl+Shift+T left no
    // snapshot of its own.
    EXPECT_EQ(-400.0f, wnd.Offset(7));
}

TEST_F(VfKeysTest, InterpolationBetweenTwoClickedPoints)
{
    wnd.Point(1)->SetFrequencyOffset(10.0f);
    wnd.Point(6)->SetFrequencyOffset(60.0f);
    wnd.SetSelectedNode(1);
    // The first press arms the command and starts the cursor timer; a second press calls it off.
    wnd.Key('I');
    EXPECT_TRUE(wnd.m_bInterpolate);
    EXPECT_NE(0u, (UINT)wnd.m_nCursorTimer);
    wnd.Key('I');
    EXPECT_FALSE(wnd.m_bInterpolate);
    EXPECT_EQ(0u, (UINT)wnd.m_nCursorTimer);

    wnd.Key('I');
    int edits = wnd.edits;
    // PixelX and PixelY read the margins and scales of the current graph, so the graph is selected
    // before they are used.
    wnd.SetGraph(0, 0, 0);
    // The click has to hit point 6 where it is drawn, with its offset: 1600 + 60 = 1660 MHz at
    // 1100 mV.
    wnd.Click(wnd.PixelX(1100.0f), wnd.PixelY(1660.0f));
    EXPECT_FALSE(wnd.m_bInterpolate);
    EXPECT_EQ(0u, (UINT)wnd.m_nCursorTimer);
    EXPECT_EQ(6, wnd.GetSelectedNode());
    // The 50 between the two offsets is spread over five equal voltage steps, 10 for each. Points
    // 0 and 7 lie outside and keep 0.
    EXPECT_EQ(std::vector<float>({0, 10, 20, 30, 40, 50, 60, 0}), Offsets(wnd));
    EXPECT_EQ(edits + 1, wnd.edits);
}

TEST_F(VfKeysTest, LockUndoAndRedoKeys)
{
    wnd.SetSelectedNode(2);
    wnd.Key('L');
    // The first press locks by the point's index tag, which MakeCurve sets equal to its position.
    EXPECT_EQ(2, wnd.GetCurve()->GetLockIndex());
    wnd.Key('L');
    // The second press locks by frequency: the 1200 MHz of point 2, marked by the bit 0x01000000.
    EXPECT_EQ(0x01000000 | 1200, wnd.GetCurve()->GetLockIndex());
    // Each release took a snapshot: back and forth through them.
    Hold ctrl({VK_CONTROL});
    wnd.Key('Z');
    EXPECT_EQ(2, wnd.GetCurve()->GetLockIndex());
    wnd.Key('Z');
    EXPECT_EQ(-1, wnd.GetCurve()->GetLockIndex());
    wnd.Key('Y');
    EXPECT_EQ(2, wnd.GetCurve()->GetLockIndex());
    {
        Hold shift({VK_SHIFT});
        // Ctrl+Shift+Z is a redo like Ctrl+Y and returns to the frequency lock.
        wnd.Key('Z');
    }
    EXPECT_EQ(0x01000000 | 1200, wnd.GetCurve()->GetLockIndex());
    // The selection follows to the restored curve.
    EXPECT_EQ(wnd.Point(2), wnd.m_pSelectedNode);
}

// In mode 1, which shows the power tuples, the go-to, range, lock, export and import keys must do
// nothing, although the curve still has ordinary points.
TEST_F(VfKeysTest, PromptKeysBelongToTheVoltageFrequencyView)
{
    CVoltageFrequencyCurve tuples;
    MakeCurve(tuples, 4);
    tuples.AddPowerTuple(50.0f, 1800.0f, 0.0f, 0.0f);
    tuples.AddPowerTuple(100.0f, 1600.0f, 0.0f, 0.0f);
    wnd.SetCurve(&tuples);
    wnd.SetMode(1);
    wnd.Key('G');
    wnd.Key('R');
    EXPECT_FALSE(wnd.m_bEdit);
    EXPECT_EQ(0u, wnd.m_dwGotoStage);
    wnd.Key('L');
    EXPECT_EQ(-1, wnd.GetCurve()->GetLockIndex());
    Hold ctrl({VK_CONTROL});
    wnd.Key('E');
    wnd.Key('I');
    // The fake counts cancelled dialogs too, so zero means that none was opened.
    EXPECT_EQ(0, FileDialog().calls);
}

TEST_F(VfKeysTest, ViewKeyResetsPanAndZoom)
{
    wnd.m_nPanX = 30;
    wnd.m_nPanY = -200;
    wnd.AdjustViewScale(100);
    wnd.Key('V');
    EXPECT_EQ(0, wnd.m_nPanX);
    EXPECT_EQ(0, wnd.m_nPanY);
    // The zoom is checked by its target, because StartAnimationTimer only counts in this window
    // and starts no timer.
    EXPECT_EQ(100, wnd.m_nViewScaleTarget);
}

TEST_F(VfKeysTest, PStateGraphsAreEditedWithPageUpAndPageDown)
{
    // Refills the fixture's own curve with four points, 800 to 950 mV, in place of the eight.
    MakeCurve(curve, 4);
    curve.SetPstatesCore(4);
    wnd.SetCurve(&curve);
    wnd.SetMode(4);
    wnd.SetSelectedNode(1); // 850 mV, 1100 MHz
    wnd.Key(VK_UP);
    EXPECT_EQ(1.0f, wnd.Point(1)->GetFrequencyOffset());
    // Page Down hands the keyboard to the second graph, where the same keys change the voltage
    // offset of the same point.
    wnd.Key(VK_NEXT);
    EXPECT_EQ(1u, wnd.m_dwKeyboardGraph);
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key(VK_UP);
    }
    EXPECT_EQ(10.0f, wnd.Point(1)->GetVoltageOffset()); // 850 -> 860
    EXPECT_EQ(1.0f, wnd.Point(1)->GetFrequencyOffset());

    // Enter edits the voltage offset there.
    wnd.Key(VK_RETURN);
    EXPECT_EQ(1u, wnd.m_dwEditGraph);
    EXPECT_EQ("+10", Edit());
    // Two presses leave the "+", so the text becomes "+400".
    wnd.Key(VK_BACK);
    wnd.Key(VK_BACK);
    wnd.Keys("400");
    wnd.Key(VK_RETURN);
    // Clamped so that the voltage stays within 800..1200 mV.
    EXPECT_EQ(350.0f, wnd.Point(1)->GetVoltageOffset());

    wnd.Key(VK_PRIOR);
    EXPECT_EQ(0u, wnd.m_dwKeyboardGraph);
    wnd.Key(VK_DOWN);
    EXPECT_EQ(0.0f, wnd.Point(1)->GetFrequencyOffset());
}

// In a power tuple the voltage offset carries the shift of the limit, the horizontal value. The
// middle tuple starts at 100 between 50 and 120.
TEST_F(VfKeysTest, LeftAndRightMoveATupleBetweenItsNeighbours)
{
    CVoltageFrequencyCurve tuples;
    MakeCurve(tuples, 4);
    tuples.AddPowerTuple(50.0f, 1800.0f, 0.0f, 0.0f);
    tuples.AddPowerTuple(100.0f, 1600.0f, 0.0f, 0.0f);
    tuples.AddPowerTuple(120.0f, 1400.0f, 0.0f, 0.0f);
    wnd.SetCurve(&tuples);
    wnd.SetMode(1);
    CVoltageFrequencyCurveNodeList* list = wnd.GetCurve()->GetPowerTuples();
    // Fetched from the window's curve after SetCurve and SetMode, so it is the node that the keys
    // act on.
    CVoltageFrequencyCurveNode* middle = list->GetAt(list->FindIndex(1));
    wnd.m_pSelectedNode = middle;
    wnd.Key(VK_RIGHT);
    EXPECT_EQ(1.0f, middle->GetVoltageOffset());
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key(VK_RIGHT);
        // A Ctrl step goes to the next multiple of 10: from 101 to 110, an offset of 10.
        EXPECT_EQ(10.0f, middle->GetVoltageOffset());
        wnd.Key(VK_RIGHT);
        wnd.Key(VK_RIGHT);
        // Not beyond the next tuple's limit.
        EXPECT_EQ(20.0f, middle->GetVoltageOffset());
    }
    // Up is capped by the previous tuple's frequency.
    middle->SetFrequencyOffset(199.0f);
    wnd.Key(VK_UP);
    wnd.Key(VK_UP);
    // 1600 + 199 = 1799 MHz: one step reaches the 1800 of the previous tuple and the next has no
    // effect.
    EXPECT_EQ(200.0f, middle->GetFrequencyOffset());
}

TEST_F(VfKeysTest, ExportWritesTheChosenFile)
{
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    // GetTempPath returns the directory with its trailing backslash. A leftover file is deleted
    // first, or the check after the cancelled dialog could find it.
    std::string file = std::string(path) + "vfwnd_export.vfc";
    ::DeleteFileA(file.c_str());

    Hold ctrl({VK_CONTROL});
    // SetUp left the answer empty, which the dialog fake treats as Cancel.
    wnd.Key('E'); // cancelled
    EXPECT_EQ(1, FileDialog().calls);
    EXPECT_FALSE(FileDialog().open);
    EXPECT_EQ((DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), FileDialog().flags);
    EXPECT_EQ("vfc", FileDialog().defExt);
    EXPECT_EQ("Voltage/frequency curve exchange files (*.vfc)|*.vfc|All files (*.*)|*.*||", FileDialog().filter);
    EXPECT_EQ(wnd.m_hWnd, FileDialog().owner);
    EXPECT_TRUE(FileDialog().vista);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str()));

    FileDialog().answer = file;
    wnd.Point(3)->SetFrequencyOffset(45.0f);
    wnd.Key('E');
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str()));
    CVoltageFrequencyCurve check;
    // The importing curve gets the same points but zero offsets, so the 45 can only come from the
    // file.
    MakeCurve(check, 8);
    EXPECT_TRUE(check.ImportFromFile(file.c_str()));
    EXPECT_EQ(45.0f, check.GetAt(check.FindIndex(3))->GetFrequencyOffset());
    ::DeleteFileA(file.c_str());
}

TEST_F(VfKeysTest, ImportReplacesTheCurveWithUndo)
{
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    std::string file = std::string(path) + "vfwnd_import.vfc";
    CVoltageFrequencyCurve source;
    // Has the same points as the window's curve, so the file fits; only the offset of point 5
    // differs.
    MakeCurve(source, 8);
    source.GetAt(source.FindIndex(5))->SetFrequencyOffset(-35.0f);
    ASSERT_TRUE(source.ExportToFile(file.c_str()));

    wnd.SetSelectedNode(2);
    FileDialog().answer = file;
    int edits = wnd.edits;
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('I');
    }
    EXPECT_TRUE(FileDialog().open);
    EXPECT_EQ((DWORD)OFN_HIDEREADONLY, FileDialog().flags);
    EXPECT_EQ(-35.0f, wnd.Offset(5));
    // The selection is dropped by the import, though point 2 was selected before.
    EXPECT_EQ(NULL, wnd.m_pSelectedNode);
    EXPECT_EQ(edits + 1, wnd.edits);
    EXPECT_EQ(0, wnd.importErrors);
    // Ctrl+I did not arm the interpolation.
    EXPECT_FALSE(wnd.m_bInterpolate);
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('Z');
    }
    // One undo takes back the whole import.
    EXPECT_EQ(0.0f, wnd.Offset(5));

    // A file that does not fit the curve changes nothing and is reported.
    CVoltageFrequencyCurve other;
    MakeCurve(other, 3);
    // Three points starting at 600 mV do not match the window's eight from 800 mV.
    other.GetHead()->SetVoltage(600.0f);
    ASSERT_TRUE(other.ExportToFile(file.c_str()));
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('I');
    }
    EXPECT_EQ(1, wnd.importErrors);
    // All offsets are zero since the undo above, so any part of the refused file that got applied
    // would show.
    EXPECT_EQ(std::vector<float>(8, 0.0f), Offsets(wnd));

    // A file that cannot be read, and a cancelled dialog.
    FileDialog().answer = std::string(path) + "vfwnd_missing_dir\\none.vfc";
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('I');
    }
    EXPECT_EQ(2, wnd.importErrors);
    FileDialog().answer.clear();
    {
        Hold ctrl({VK_CONTROL});
        wnd.Key('I');
    }
    // Cancelling is no error, so the count stays at 2.
    EXPECT_EQ(2, wnd.importErrors);
    ::DeleteFileA(file.c_str());
}
// The dialogs are only constructed, never shown; the checks read the OPENFILENAME record that the
// constructor fills.
TEST(MfcFileDialog, BuildsTheSystemsDialogRecord)
{
    CWnd owner;
    ASSERT_TRUE(owner.Create(NULL, "owner", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    CFileDialog save(FALSE, "vfc", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Curves (*.vfc)|*.vfc|All (*.*)|*.*||",
                     &owner, 0, TRUE);
    EXPECT_FALSE(save.IsOpenFileDialog());
    EXPECT_EQ((DWORD)sizeof(OPENFILENAMEA), save.m_ofn.lStructSize);
    EXPECT_EQ(owner.m_hWnd, save.m_ofn.hwndOwner);
    EXPECT_STREQ("vfc", save.m_ofn.lpstrDefExt);
    EXPECT_EQ((DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), save.m_ofn.Flags & ~(DWORD)OFN_EXPLORER);
    // The '|' separators become NULs, the list ends with two of them.
    const char expected[] = "Curves (*.vfc)\0*.vfc\0All (*.*)\0*.*\0\0";
    ASSERT_NE(nullptr, save.m_ofn.lpstrFilter);
    // Compared with memcmp because a string comparison would stop at the first NUL. The size
    // includes the literal's own terminator, matching the one that follows the two converted
    // separators.
    EXPECT_EQ(0, memcmp(expected, save.m_ofn.lpstrFilter, sizeof(expected)));
    EXPECT_STREQ("", (const char*)save.GetPathName());

    CFileDialog open(TRUE, NULL, "start.vfc");
    EXPECT_TRUE(open.IsOpenFileDialog());
    // A missing filter or extension has to stay a null pointer rather than become an empty string.
    EXPECT_EQ(nullptr, open.m_ofn.lpstrFilter);
    EXPECT_EQ(nullptr, open.m_ofn.lpstrDefExt);
    EXPECT_STREQ("start.vfc", (const char*)open.GetPathName());
    // The size of the path buffer, the same limit FakeDoModal passes on when it writes the chosen
    // path.
    EXPECT_EQ((DWORD)MAX_PATH, open.m_ofn.nMaxFile);
    owner.DestroyWindow();
}
} // namespace
