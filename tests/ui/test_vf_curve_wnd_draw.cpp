// The voltage/frequency curve editor's painting on a real window: grid steps, nodes,
// markers, locks, the selection band, labels and prompts, the status and help boxes,
// and the caret timer.
#include <gtest/gtest.h>

#include "test_vf_curve_wnd_fixture.h"

#include <string>
#include <vector>

namespace
{
using namespace vfwnd;

const COLORREF kBgnd = 0x000000;
const COLORREF kGrid = 0x008000;
const COLORREF kLimit = 0x008080;
const COLORREF kText = 0xFFFFFF;
const COLORREF kDim = 0x7F7F7F;      // Blend(background, text, 0.5)
const COLORREF kDimGraph = 0x003F00; // Blend(graph, background, 0.75)
const COLORREF kBand = 0x7FBF7F;     // Blend(grid, text, 0.5)

// Row of a frequency in the upper graph, as the grid and markers place it.
int Row(TestVfWnd& wnd, int frequency)
{
    int d = (int)((float)(frequency - (int)wnd.GetYMin()) * wnd.m_fScaleY);
    if (d > (int)wnd.m_dwGraphHeight - 1)
        d = (int)wnd.m_dwGraphHeight - 1;
    return wnd.m_nMarginTop + (int)wnd.m_dwGraphHeight - 1 - d;
}

int CountColour(const Canvas& canvas, const CRect& area, COLORREF colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if (canvas.At(x, y) == colour)
                count++;
    return count;
}

TEST_F(VfCurveWndTest, HorizontalGridStepFollowsTheHeight)
{
    // 400 pixels for 1500 MHz: a line every 100 MHz.
    {
        TestVfWnd wnd;
        CVoltageFrequencyCurve empty;
        ASSERT_TRUE(wnd.OpenPlot(empty, 1, 400, 400));
        Canvas canvas(wnd);
        // Between two vertical lines (25 mV apart at 1 pixel per mV).
        const int x = wnd.m_nMarginLeft + 12;
        for (int v : {1100, 1200, 1900, 2400})
            EXPECT_EQ(kGrid, canvas.At(x, Row(wnd, v))) << v;
        for (int v : {1150, 1950})
            EXPECT_EQ(kBgnd, canvas.At(x, Row(wnd, v))) << v;
        // The upper end of the range is drawn on the top row.
        EXPECT_EQ(kGrid, canvas.At(x, wnd.m_nMarginTop));
    }
    // 60 pixels: the step doubles (at most four times) until consecutive numbers are
    // a text height apart; a larger font needs a larger step.
    for (int font : {-11, -20})
    {
        TestVfWnd wnd;
        wnd.SetFontSize(font);
        CVoltageFrequencyCurve empty;
        ASSERT_TRUE(wnd.OpenPlot(empty, 1, 400, 60));
        Canvas canvas(wnd);
        const int cy = wnd.m_memDC.GetTextExtent(CString("2500")).cy;
        int step = 100;
        while (step < 1600 && (float)cy > (float)step * wnd.m_fScaleY)
            step *= 2;
        EXPECT_GE(step, 400) << font;
        const int x = wnd.m_nMarginLeft + 12;
        for (int v = 1100; v < 2500; v += 100)
            EXPECT_EQ(v % step == 0 ? kGrid : kBgnd, canvas.At(x, Row(wnd, v))) << font << " " << v;
    }
}

TEST_F(VfCurveWndTest, NodesMarkersAndTheSelectionBand)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 8);
    ASSERT_TRUE(wnd.OpenPlot(curve));
    wnd.SetSelectedNode(2);
    wnd.m_fSelectionFrom = 1010.0f;
    wnd.m_fSelectionTo = 940.0f;
    wnd.SetCurrentHwState(1000.0f, 2200.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    Canvas canvas(wnd);

    // The selected node in the text colour, the others dim.
    EXPECT_EQ(kText, canvas.At(wnd.PixelX(900.0f), wnd.PixelY(1200.0f)));
    EXPECT_EQ(kDim, canvas.At(wnd.PixelX(950.0f), wnd.PixelY(1300.0f)));
    EXPECT_EQ(kDim, canvas.At(wnd.PixelX(1150.0f), wnd.PixelY(1700.0f)));
    // The band behind the selected range, over the whole graph height.
    EXPECT_EQ(0x400010u, canvas.At(wnd.PixelX(960.0f), wnd.m_nMarginTop + 10));
    EXPECT_EQ(0x400010u, canvas.At(wnd.PixelX(1005.0f), wnd.m_nMarginTop + 370));
    EXPECT_EQ(kBgnd, canvas.At(wnd.PixelX(930.0f), wnd.m_nMarginTop + 10));
    EXPECT_EQ(kBgnd, canvas.At(wnd.PixelX(1015.0f), wnd.m_nMarginTop + 10));
    // The operating point: dashed lines at 1000 mV and 2200 MHz.
    EXPECT_EQ(kDimGraph, canvas.At(wnd.PixelX(1000.0f), wnd.m_nMarginTop));
    EXPECT_EQ(kDimGraph, canvas.At(wnd.m_nMarginLeft + 8, Row(wnd, 2200)));
    EXPECT_EQ(kGrid, canvas.At(wnd.m_nMarginLeft + 10, Row(wnd, 2200)));
}

TEST_F(VfCurveWndTest, LocksAreDrawnAsDashedLines)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 8);
    curve.SetLockIndex(0x01000000 | 1800);
    ASSERT_TRUE(wnd.OpenPlot(curve));
    {
        Canvas canvas(wnd);
        const int y = Row(wnd, 1800);
        const int ox = wnd.m_nMarginLeft;
        // Dashes of 2 pixels every 4 over the grid line at 1800 MHz.
        EXPECT_EQ(kLimit, canvas.At(ox + 20, y));
        EXPECT_EQ(kLimit, canvas.At(ox + 21, y));
        EXPECT_EQ(kGrid, canvas.At(ox + 22, y));
        // Small triangles pointing down from both ends.
        EXPECT_NE(kBgnd, canvas.At(ox + 5, y + 2));
        EXPECT_NE(kBgnd, canvas.At(ox + 395, y + 2));
        EXPECT_EQ(kBgnd, canvas.At(ox + 5, y + 8));
    }
    // A voltage lock: a vertical dashed line at the locked point's voltage.
    wnd.GetCurve()->SetLockIndex(2);
    {
        Canvas canvas(wnd);
        const int x = wnd.PixelX(900.0f);
        EXPECT_EQ(kLimit, canvas.At(x, wnd.m_nMarginTop));
        EXPECT_EQ(kGrid, canvas.At(x, wnd.m_nMarginTop + 2));
        EXPECT_EQ(kLimit, canvas.At(x, wnd.m_nMarginTop + 4));
    }
    // A frequency lock outside the view draws nothing and no triangle.
    wnd.GetCurve()->SetLockIndex(0x01000000 | 2600);
    {
        Canvas canvas(wnd);
        EXPECT_EQ(kBgnd, canvas.At(wnd.m_nMarginLeft + 5, wnd.m_nMarginTop + 2));
    }
}

TEST_F(VfCurveWndTest, LabelsAndPromptsPassThroughLoadString)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    curve.SetPstatesCore(4);
    curve.SetTemperature(65.0f);
    ASSERT_TRUE(wnd.OpenPlot(curve));
    {
        Canvas canvas(wnd);
    }
    EXPECT_STREQ("Voltage, mV", (const char*)wnd.m_strLabelX);
    EXPECT_STREQ("Frequency, MHz", (const char*)wnd.m_strLabelY);
    EXPECT_TRUE(wnd.loaded.count("Reference temperature : %d \xB0" "C"));
    EXPECT_TRUE(wnd.loaded.count("Help"));

    // Prompts in the value box.
    wnd.Key('R');
    {
        Canvas canvas(wnd);
    }
    EXPECT_TRUE(wnd.loaded.count("Voltage from"));
    wnd.Key(VK_RETURN);
    {
        Canvas canvas(wnd);
    }
    EXPECT_TRUE(wnd.loaded.count("Voltage to"));
    wnd.Key(VK_ESCAPE);
    wnd.Key('G');
    {
        Canvas canvas(wnd);
    }
    EXPECT_TRUE(wnd.loaded.count("Go to voltage"));
    EXPECT_FALSE(wnd.loaded.count("Go to frequency"));
    wnd.Key(VK_ESCAPE);
    {
        Hold shift({VK_SHIFT});
        wnd.Key('G');
    }
    {
        Canvas canvas(wnd);
    }
    EXPECT_TRUE(wnd.loaded.count("Go to frequency"));
    wnd.Key(VK_ESCAPE);

    // The P-state view labels both graphs on every draw.
    wnd.SetMode(4);
    {
        Canvas canvas(wnd);
    }
    EXPECT_STREQ("P-State", (const char*)wnd.m_strLabelX);
    EXPECT_STREQ("Voltage, mV", (const char*)wnd.m_strLabelY);
    EXPECT_EQ(1u, wnd.m_dwGraph);
}

TEST_F(VfCurveWndTest, TranslatedTemperatureTextIsNeverAFormat)
{
    TestVfWnd wnd;
    wnd.translationOf = "Reference temperature : %d \xB0" "C";
    wnd.translation = "%s%n%s %d %d%n";
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    curve.SetTemperature(65.0f);
    ASSERT_TRUE(wnd.OpenPlot(curve));
    Canvas canvas(wnd);
    EXPECT_TRUE(wnd.loaded.count(wnd.translationOf));
}

TEST_F(VfCurveWndTest, StatusAndHelpBoxes)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve empty;
    ASSERT_TRUE(wnd.OpenPlot(empty));
    CRect client;
    wnd.GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();

    wnd.m_strDump = "Scanning 1234 MHz";
    {
        Canvas canvas(wnd);
        CSize size = wnd.m_memDC.GetTextExtent(wnd.m_strDump);
        EXPECT_EQ(kGrid, canvas.At(w / 2 - size.cx / 2 - 4, h / 2));
        EXPECT_EQ(kGrid, canvas.At(w / 2 + size.cx / 2 + 6, h / 2 + size.cy / 2 + 6));
    }
    wnd.m_strDump.Empty();

    wnd.m_helpLines.AddTail("Keys#header");
    wnd.m_helpLines.AddTail("Up and Down\tstep the frequency of the node");
    wnd.m_helpLines.AddTail("#page");
    wnd.m_helpLines.AddTail("See also#footnote#*");
    {
        // First page: a heading band above a line in two columns.
        Canvas canvas(wnd);
        EXPECT_GT(CountColour(canvas, client, kBand), 50);
        EXPECT_GT(CountColour(canvas, CRect(w / 2 - 60, h / 2 - 30, w / 2 + 60, h / 2 + 30), kGrid), 100);
    }
    wnd.Click(10, 300);
    ASSERT_EQ(3, wnd.m_nHelpPage);
    {
        // Second page: one dimmed line, no heading.
        Canvas canvas(wnd);
        EXPECT_EQ(0, CountColour(canvas, client, kBand));
        CRect box(w / 2 - 40, h / 2 - 20, w / 2 + 40, h / 2 + 20);
        EXPECT_GT(CountColour(canvas, box, CVoltageFrequencyCurveWnd::Blend(kText, kGrid, 0.6f)), 0);
        EXPECT_EQ(0, CountColour(canvas, box, kText));
    }
    wnd.Click(10, 300);
    EXPECT_EQ(0, wnd.m_nHelpPage);
}

TEST_F(VfCurveWndTest, CaretTimerBlinksEditsAndPacesDumpEvents)
{
    TestVfWnd wnd;
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 4);
    ASSERT_TRUE(wnd.OpenPlot(curve));
    wnd.SetSelectedNode(1);
    wnd.DoEdit();
    ASSERT_NE(0u, (UINT)wnd.m_nCursorTimer);
    int blink = wnd.m_bCursorBlink;
    wnd.Send(WM_TIMER, 753464);
    EXPECT_EQ(!blink, wnd.m_bCursorBlink);
    wnd.Send(WM_TIMER, 753464);
    EXPECT_EQ(blink, wnd.m_bCursorBlink);
    wnd.Send(WM_TIMER, 17);
    EXPECT_EQ(blink, wnd.m_bCursorBlink);
    {
        // Both caret phases draw.
        Canvas on(wnd);
        wnd.Send(WM_TIMER, 753464);
        Canvas off(wnd);
    }
    wnd.EndEdit(0);
    EXPECT_EQ(0u, (UINT)wnd.m_nCursorTimer);
    EXPECT_FALSE(::KillTimer(wnd.m_hWnd, 753464));
    int phase = wnd.m_bCursorBlink;
    wnd.Send(WM_TIMER, 753464);
    EXPECT_EQ(phase, wnd.m_bCursorBlink);

    // Dump mode: one event per tick.
    wnd.OnToggleDumpMode();
    EXPECT_NE(0u, (UINT)wnd.m_nCursorTimer);
    wnd.Send(WM_TIMER, 753464);
    wnd.Send(WM_TIMER, 753464);
    EXPECT_EQ(2, wnd.dumpEvents);
    EXPECT_EQ(phase, wnd.m_bCursorBlink);
    // The timer is shared: ending an edit stops it for the dump events too.
    wnd.DoEdit();
    wnd.EndEdit(0);
    EXPECT_EQ(0u, (UINT)wnd.m_nCursorTimer);
    wnd.OnToggleDumpMode();
    wnd.Send(WM_TIMER, 753464);
    EXPECT_EQ(2, wnd.dumpEvents);

    // Destroying the window stops the timer.
    wnd.OnToggleDumpMode();
    wnd.DestroyWindow();
    EXPECT_EQ(0u, (UINT)wnd.m_nCursorTimer);
    EXPECT_FALSE(wnd.m_bDumpMode);
}

TEST_F(VfCurveWndTest, EveryViewPaintsThroughTheWindow)
{
    CVoltageFrequencyCurve curve;
    MakeCurve(curve, 6);
    curve.SetPstatesCore(6);
    curve.SetPstatesMem(2);
    curve.GetAt(curve.FindIndex(4))->SetVoltage(0.0f);
    curve.AddPowerTuple(50.0f, 2000.0f, 0.0f, 0.0f);
    curve.AddThermalTuple(80.0f, 1900.0f, 0.0f, 0.0f);
    curve.SetStepMode(1);
    for (int size : {0, 1})
    {
        TestVfWnd wnd;
        ASSERT_TRUE(size ? wnd.Open() : wnd.Open(40, 40));
        wnd.SetCurve(&curve);
        wnd.SetFrequencyLimitMin(1200.0f);
        wnd.SetFrequencyLimitMax(2300.0f);
        wnd.SetCurrentHwState(900.0f, 1500.0f, 0, 90.0f, 83.0f, 70.0f, 60.0f);
        wnd.m_strDump = "status";
        wnd.m_helpLines.AddTail("a\tb#header");
        wnd.ShowWindow(SW_SHOWNA);
        for (DWORD mode = 0; mode < 6; mode++)
        {
            wnd.SetMode(mode);
            wnd.SetSelectedNode(4);
            wnd.DoEdit();
            wnd.RedrawWindow();
            wnd.EndEdit(0);
            EXPECT_EQ(mode, wnd.GetMode());
        }
        wnd.AdjustViewScale(400);
        wnd.SetMode(0);
        wnd.AdjustViewScale(400);
        while (wnd.m_nViewScale != wnd.m_nViewScaleTarget)
            wnd.OnAnimationTimer();
        wnd.RedrawWindow();
        wnd.DestroyWindow();
    }
}
} // namespace
