// Painting of the voltage/frequency curve editor (button bar, graphs, value box, status
// box, help pages), its caret timer and the zoom animation step.
#include "VoltageFrequencyCurveWnd.h"

#include "ui/CurveWndCommon.h"

#include <float.h>

#include <vector>

namespace
{
const char kLabelPState[] = "P-State";
const char kLabelFrequency[] = "Frequency, MHz";
const char kLabelVoltage[] = "Voltage, mV";
const char kReferenceTemperature[] = "Reference temperature : %d \xB0" "C";

// The line without its markup.
CString StripHelpMarkers(const CString& line)
{
    CString text = line;
    text.Replace("#page", "");
    text.Replace("#header", "");
    text.Replace("#footnote", "");
    text.Replace("#*", "");
    return text;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

// A box for content of the given size in the middle of the client area, 8 pixels
// larger on every side, in the grid colour over its shadow (moved by (4, 4)) in the
// background colour; the colours are left set for the content: text colour on the
// grid colour. Gives the content's top-left corner.
CPoint DrawCentredBox(CDC& dc, const CRect& client, CSize content, COLORREF bgndColor, COLORREF gridColor,
                      COLORREF textColor)
{
    const int w = client.Width();
    const int h = client.Height();
    CRect box(w / 2 - content.cx / 2 - 8, h / 2 - content.cy / 2 - 8, w / 2 + content.cx / 2 + 8,
              h / 2 + content.cy / 2 + 8);
    CRect shadow = box;
    ::OffsetRect(&shadow, 4, 4);
    dc.SetTextColor(textColor);
    dc.SetBkColor(gridColor);
    dc.FillSolidRect(&shadow, bgndColor);
    dc.FillSolidRect(&box, gridColor);
    return CPoint(w / 2 - content.cx / 2, h / 2 - content.cy / 2);
}
} // namespace

// ---------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::Draw(CDC* dc, CRect update)
{
    if (!m_memDC.GetSafeHdc())
        return;
    // 1. Background and font.
    HGDIOBJ previousBitmap = m_memDC.SelectObject(&m_bitmap);
    CRect client;
    GetClientRect(&client);
    m_memDC.FillSolidRect(&client, m_dwBgndColor);
    m_memDC.SelectObject(&m_font);

    // 2. The button bar.
    LayoutButtons();
    if (m_nButtonsHeight)
    {
        m_memDC.FillSolidRect(0, 0, client.Width(), m_nButtonsHeight, m_dwGridColor);
        for (DWORD i = 0; i < m_dwButtons && i < MAX_BUTTONS; i++)
            CurveWndDrawButton(m_memDC, m_rcButtons[i], LoadStringA(m_strButtons[i]), m_dwButtonIDs[i] == m_dwMode,
                               (int)i == m_nFocusButton, m_dwBgndColor, m_dwGridColor, m_dwTextColor);
    }

    // 3. The graph, or the two P-state graphs.
    SetGraph(0, 0, 0);
    DrawGraph();
    if (IsPStateMode())
    {
        SetGraph(1, 0, LowerGraphOriginY());
        DrawGraph();
    }

    // 4. and 5. Status box and help box.
    if (!m_strDump.IsEmpty())
        DrawStatus(client);
    if (!m_helpLines.IsEmpty())
        DrawHelp(client);

    // 6. To the screen.
    if (dc)
        dc->BitBlt(update.left, update.top, update.Width(), update.Height(), &m_memDC, update.left, update.top,
                   SRCCOPY);
    m_memDC.SelectObject(previousBitmap);
}

void CVoltageFrequencyCurveWnd::DrawStatus(const CRect& client)
{
    CSize size = m_memDC.GetTextExtent(m_strDump);
    CPoint at = DrawCentredBox(m_memDC, client, size, m_dwBgndColor, m_dwGridColor, m_dwTextColor);
    m_memDC.TextOut(at.x, at.y, m_strDump);
}

void CVoltageFrequencyCurveWnd::DrawHelp(const CRect& client)
{
    // The page: from m_nHelpPage up to the next line that holds "#page".
    std::vector<CString> page;
    POSITION pos = m_helpLines.FindIndex(m_nHelpPage);
    while (pos)
    {
        const CString& line = m_helpLines.GetNext(pos);
        if (line.Find("#page") >= 0)
            break;
        page.push_back(line);
    }

    // 1. The column of the text after a tab.
    int column = 0;
    for (const CString& line : page)
    {
        int tab = line.Find('\t');
        if (tab < 0)
            continue;
        CSize size = m_memDC.GetTextExtent(line.Left(tab) + " ");
        if (size.cx > column)
            column = size.cx;
    }

    // 2. The page size.
    std::vector<int> heights;
    int width = 0;
    int height = 0;
    for (const CString& line : page)
    {
        CSize size = m_memDC.GetTabbedTextExtent(line, line.GetLength(), 1, &column);
        if (size.cx > width)
            width = size.cx;
        height += size.cy;
        heights.push_back(size.cy);
    }

    // 3. Box, shadow and lines.
    const CPoint origin =
        DrawCentredBox(m_memDC, client, CSize(width, height), m_dwBgndColor, m_dwGridColor, m_dwTextColor);
    const int x0 = origin.x;
    const int y0 = origin.y;

    const COLORREF dimText = Blend(m_dwTextColor, m_dwGridColor, 0.6f);
    int y = y0;
    for (size_t i = 0; i < page.size(); i++)
    {
        const CString& line = page[i];
        const bool header = line.Find("#header") >= 0;
        const bool footnote = line.Find("#footnote") >= 0;
        const bool asterisk = line.Find("#*") >= 0;
        if (header)
        {
            COLORREF band = Blend(m_dwGridColor, m_dwTextColor, 0.5f);
            m_memDC.FillSolidRect(x0, y, width, heights[i], band);
            m_memDC.SetTextColor(m_dwBgndColor);
            m_memDC.SetBkColor(band);
        }
        else if (footnote)
        {
            m_memDC.SetTextColor(dimText);
            m_memDC.SetBkColor(m_dwGridColor);
        }
        else
        {
            m_memDC.SetTextColor(m_dwTextColor);
            m_memDC.SetBkColor(m_dwGridColor);
        }
        CString text = StripHelpMarkers(line);
        CSize drawn = m_memDC.TabbedTextOut(x0, y, text, text.GetLength(), 1, &column, x0);
        if (asterisk)
        {
            m_memDC.SetTextColor(dimText);
            m_memDC.TextOut(x0 + drawn.cx, y, CString("*"));
        }
        y += heights[i];
    }
}

// ---------------------------------------------------------------------------------
// One graph
// ---------------------------------------------------------------------------------

int CVoltageFrequencyCurveWnd::GraphFrame::OffsetX(int value) const
{
    return ToInt((float)(value - xmin) * scaleX);
}

int CVoltageFrequencyCurveWnd::GraphFrame::OffsetY(int value) const
{
    return ToInt((float)(value - ymin) * scaleY);
}

int CVoltageFrequencyCurveWnd::GraphFrame::PixelX(int value) const
{
    return ox + OffsetX(value);
}

int CVoltageFrequencyCurveWnd::GraphFrame::PixelY(int value) const
{
    return oy + gh - 1 - OffsetY(value);
}

int CVoltageFrequencyCurveWnd::GraphFrame::ColumnAt(int value) const
{
    return ox + Min(OffsetX(value), gw - 1);
}

int CVoltageFrequencyCurveWnd::GraphFrame::RowAt(int value) const
{
    return oy + gh - Min(OffsetY(value), gh - 1) - 1;
}

CVoltageFrequencyCurveWnd::GraphFrame CVoltageFrequencyCurveWnd::CurrentGraphFrame()
{
    GraphFrame f;
    f.ox = m_nGraphOriginX + m_nMarginLeft;
    f.oy = m_nGraphOriginY + m_nMarginTop;
    f.gw = (int)m_dwGraphWidth;
    f.gh = (int)m_dwGraphHeight;
    f.xmin = ToInt(GetXMin());
    f.xmax = ToInt(GetXMax());
    f.ymin = ToInt(GetYMin());
    f.ymax = ToInt(GetYMax());
    f.vxmax = m_fScaleX != 0.0f ? ToInt(GetXMin() + (float)f.gw / m_fScaleX) : f.xmax;
    f.vymax = m_fScaleY != 0.0f ? ToInt(GetYMin() + (float)f.gh / m_fScaleY) : f.ymax;
    f.scaleX = m_fScaleX;
    f.scaleY = m_fScaleY;
    f.pstates = IsPStateMode() != 0;
    f.dim = Blend(m_dwBgndColor, m_dwTextColor, 0.5f);
    return f;
}

void CVoltageFrequencyCurveWnd::DrawGraph()
{
    const GraphFrame f = CurrentGraphFrame();
    DrawSelectionBand(f);
    SetAxisLabels(f);

    // The grid pen from here on, until a step selects another one.
    HGDIOBJ previousPen = m_memDC.SelectObject(&m_gridPen);
    DrawAxisLabels(f);
    DrawReferenceTemperature(f);
    DrawGrid(f);
    DrawSelectedNodeValues(f);
    DrawOperatingPoint(f);
    DrawFrequencyLimits(f);
    DrawLocksAndLimits(f);

    // The curve and its nodes stay inside the plotting area.
    CRgn clip;
    clip.CreateRectRgn(f.ox, f.oy, f.ox + f.gw, f.oy + f.gh);
    m_memDC.SelectClipRgn(&clip);
    DrawCurve(f);
    DrawNodes(f);
    m_memDC.SelectClipRgn(NULL);

    DrawValueBox(f);
    m_memDC.SelectObject(previousPen);
}

// The band behind the selected range (voltage/frequency and P-state views), over the
// whole graph height.
void CVoltageFrequencyCurveWnd::DrawSelectionBand(const GraphFrame& f)
{
    if ((m_dwMode != MODE_CURVE && !f.pstates) || !IsRangeSet())
        return;
    float from;
    float to;
    GetSelectionBounds(from, to);
    if (from < (float)f.xmin)
        from = (float)f.xmin;
    if (to < (float)f.xmin)
        to = (float)f.xmin;
    if (from > (float)f.xmax)
        from = (float)f.xmax;
    if (to > (float)f.xmax)
        to = (float)f.xmax;
    int left = f.ox + ToInt((from - (float)f.xmin) * f.scaleX);
    int right = f.ox + ToInt((to - (float)f.xmin) * f.scaleX);
    m_memDC.FillSolidRect(left, f.oy, right - left, f.gh, m_dwSelectionColor);
}

// The axis texts: the P-state views name both graphs on every draw; the other views
// keep theirs until emptied.
void CVoltageFrequencyCurveWnd::SetAxisLabels(const GraphFrame& f)
{
    if (f.pstates)
    {
        m_strLabelX = LoadStringA(kLabelPState);
        m_strLabelY = LoadStringA(m_dwGraph == 1 ? kLabelVoltage : kLabelFrequency);
        return;
    }
    if (m_strLabelX.IsEmpty())
        m_strLabelX = GetVoltageLabel();
    if (m_strLabelY.IsEmpty())
        m_strLabelY = LoadStringA(kLabelFrequency);
}

// X label right-aligned under the tick numbers, Y label above the graph's top-left.
void CVoltageFrequencyCurveWnd::DrawAxisLabels(const GraphFrame& f)
{
    m_memDC.SetTextColor(m_dwTextColor);
    m_memDC.SetBkColor(m_dwBgndColor);
    CSize size = m_memDC.GetTextExtent(m_strLabelX);
    m_memDC.TextOut(f.ox + f.gw - size.cx, f.oy + f.gh + size.cy + 8, m_strLabelX);
    size = m_memDC.GetTextExtent(m_strLabelY);
    m_memDC.TextOut(f.ox, f.oy - size.cy / 2 - size.cy - 4, m_strLabelY);
}

// The curve's reference temperature above the graph's top-right (voltage/frequency
// view, when the curve has one).
void CVoltageFrequencyCurveWnd::DrawReferenceTemperature(const GraphFrame& f)
{
    if (m_dwMode != MODE_CURVE || m_curve.GetTemperature() == FLT_MAX)
        return;
    m_memDC.SetTextColor(m_dwTextColor);
    m_memDC.SetBkColor(m_dwBgndColor);
    CString text = CurveWndFormatNumber(LoadStringA(kReferenceTemperature), ToInt(m_curve.GetTemperature()));
    CSize size = m_memDC.GetTextExtent(text);
    m_memDC.TextOut(f.ox + f.gw - size.cx, f.oy - size.cy / 2 - size.cy - 4, text);
}

// The horizontal lines (frequency, or voltage in the lower P-state graph), then the
// vertical ones, in the grid pen.
void CVoltageFrequencyCurveWnd::DrawGrid(const GraphFrame& f)
{
    m_memDC.SetTextColor(m_dwTextColor);
    m_memDC.SetBkColor(m_dwBgndColor);
    DrawGridLines(f, 0, (f.pstates && m_dwGraph == 1) ? 25 : 100);
    DrawGridLines(f, 1, f.pstates ? 1 : (m_dwMode == MODE_CURVE ? 25 : 5));
}

// A line at every multiple of the step along one axis, numbered up to the visible
// end; the step doubles, at most four times, while the numbers would stand closer than
// their size.
void CVoltageFrequencyCurveWnd::DrawGridLines(const GraphFrame& f, int vertical, int step)
{
    const int vmin = vertical ? f.xmin : f.ymin;
    const int vmax = vertical ? f.xmax : f.ymax;
    const int visibleMax = vertical ? f.vxmax : f.vymax;
    const float scale = vertical ? f.scaleX : f.scaleY;
    const int extent = vertical ? f.gw : f.gh;

    CString number;
    number.Format("%d", vmax);
    CSize textSize = m_memDC.GetTextExtent(number);
    for (int i = 0; i < 4 && (float)(vertical ? textSize.cx : textSize.cy) > (float)step * scale; i++)
        step *= 2;
    for (int v = vmin; v <= vmax; v++)
    {
        if ((DWORD)v % (DWORD)step != 0)
            continue;
        int d = Min(ToInt((float)(v - vmin) * scale), extent - 1);
        if (vertical)
        {
            m_memDC.MoveTo(f.ox + d, f.oy);
            m_memDC.LineTo(f.ox + d, f.oy + f.gh);
        }
        else
        {
            m_memDC.MoveTo(f.ox, f.oy + f.gh - 1 - d);
            m_memDC.LineTo(f.ox + f.gw, f.oy + f.gh - 1 - d);
        }
        if (v > visibleMax)
            continue;
        number.Format("%d", v);
        CSize size = m_memDC.GetTextExtent(number);
        if (vertical)
            m_memDC.TextOut(f.ox + d - size.cx / 2, f.oy + f.gh + 4, number);
        else
            m_memDC.TextOut(f.ox - size.cx - 4, f.oy + f.gh - 1 - d - size.cy / 2, number);
    }
}

// The selected node's values over the tick numbers, inverted.
void CVoltageFrequencyCurveWnd::DrawSelectedNodeValues(const GraphFrame& f)
{
    CVoltageFrequencyCurveNode* selected = m_pSelectedNode;
    if (!selected || IsZeroVoltagePState(selected))
        return;
    int x = ToInt(GetNodeXWithOffset(selected));
    int y = ToInt(GetNodeYWithOffset(selected));
    m_memDC.SetBkColor(m_dwTextColor);
    m_memDC.SetTextColor(m_dwBgndColor);
    CString number;
    number.Format("%d", x);
    CSize size = m_memDC.GetTextExtent(number);
    m_memDC.TextOut(f.ox + f.OffsetX(x) - size.cx / 2, f.oy + f.gh + 4, number);
    number.Format("%d", y);
    size = m_memDC.GetTextExtent(number);
    m_memDC.TextOut(f.ox - size.cx - 4, f.oy + f.gh - size.cy / 2 - f.OffsetY(y) - 1, number);
}

// The current operating point as dim dashed lines (not in the P-state views): the
// voltage, power or temperature of the view and the frequency.
void CVoltageFrequencyCurveWnd::DrawOperatingPoint(const GraphFrame& f)
{
    m_memDC.SelectObject(&m_dimGraphPen);
    if (f.pstates)
        return;
    int x = ToInt(m_dwMode == MODE_POWER ? m_fHwPower : (m_dwMode == MODE_THERMAL ? m_fHwTemperature : m_fHwVoltage));
    if (x >= f.xmin && x <= f.xmax)
        CurveWndDashedLineV(m_memDC, f.ColumnAt(x), f.oy, f.gh);
    int y = ToInt(m_fHwFrequency);
    if (y >= f.ymin && y <= f.ymax)
        CurveWndDashedLineH(m_memDC, f.ox, f.gw, f.RowAt(y));
}

// The host's frequency limits as dashed lines in the limit pen (a limit of 0 draws
// none; neither is drawn while they are 0 and 100).
void CVoltageFrequencyCurveWnd::DrawFrequencyLimits(const GraphFrame& f)
{
    m_memDC.SelectObject(&m_limitPen);
    if (m_fFrequencyLimitMin == 0.0f && m_fFrequencyLimitMax == 100.0f)
        return;
    const float limits[2] = {m_fFrequencyLimitMin, m_fFrequencyLimitMax};
    for (float limit : limits)
    {
        if (limit == 0.0f)
            continue;
        int d = Min(ToInt((limit - (float)f.ymin) * f.scaleY), f.gh - 1);
        CurveWndDashedLineH(m_memDC, f.ox, f.gw, f.oy + f.gh - d - 1);
    }
}

// In the limit pen: the curve's lock in the voltage/frequency view (a frequency lock
// as a line with a small triangle at both ends, a voltage lock as a vertical line);
// the power or thermal limit in its view.
void CVoltageFrequencyCurveWnd::DrawLocksAndLimits(const GraphFrame& f)
{
    m_memDC.SelectObject(&m_limitPen);
    if (m_dwMode == MODE_POWER || m_dwMode == MODE_THERMAL)
    {
        int limit = ToInt(m_dwMode == MODE_POWER ? m_fPowerLimit : m_fThermalLimit);
        if (limit >= f.xmin && limit <= f.xmax)
            CurveWndDashedLineV(m_memDC, f.ColumnAt(limit), f.oy, f.gh);
        return;
    }
    if (m_dwMode != MODE_CURVE)
        return;
    DWORD lock = (DWORD)m_curve.GetLockIndex();
    if ((lock & MAX_FREQUENCY_LOCK_MASK) != MAX_FREQUENCY_LOCK_FLAG)
    {
        float voltage = m_curve.GetVoltageLock();
        if (voltage != FLT_MAX && ToInt(voltage) >= f.xmin && ToInt(voltage) <= f.xmax)
            CurveWndDashedLineV(m_memDC, f.ColumnAt(ToInt(voltage)), f.oy, f.gh);
        return;
    }
    int frequency = (int)(lock & MAX_FREQUENCY_LOCK_FREQUENCY_MASK);
    if (frequency == 0 || frequency < f.ymin || frequency > f.ymax)
        return;
    int y = f.RowAt(frequency);
    CurveWndDashedLineH(m_memDC, f.ox, f.gw, y);
    POINT left[3] = {{f.ox, y}, {f.ox + 10, y}, {f.ox + 5, y + 5}};
    POINT right[3] = {{f.ox + f.gw - 10, y}, {f.ox + f.gw, y}, {f.ox + f.gw - 5, y + 5}};
    m_memDC.Polygon(left, 3);
    m_memDC.Polygon(right, 3);
}

// The curve without offsets (dim), then with offsets, from the left edge to the right
// edge; in step mode each point is reached level first.
void CVoltageFrequencyCurveWnd::DrawCurve(const GraphFrame& f)
{
    CVoltageFrequencyCurveNodeList* list = GetNodesList();
    if (list->IsEmpty())
        return;
    const int stepMode = m_curve.GetStepMode();
    for (int withOffset = 0; withOffset < 2; withOffset++)
    {
        m_memDC.SelectObject(withOffset ? &m_graphPen : &m_dimGraphPen);
        CVoltageFrequencyCurveNode* first = list->GetHead();
        int xp = f.PixelX(f.xmin);
        int yp = f.PixelY(ToInt(withOffset ? GetNodeYWithOffset(first) : GetNodeY(first)));
        CVoltageFrequencyCurveNode* previous = NULL;
        POSITION pos = list->GetHeadPosition();
        while (pos)
        {
            CVoltageFrequencyCurveNode* node = list->GetNext(pos);
            int x = f.PixelX(ToInt(withOffset ? GetNodeXWithOffset(node) : GetNodeX(node)));
            int y = f.PixelY(ToInt(withOffset ? GetNodeYWithOffset(node) : GetNodeY(node)));
            // After a P-state without voltage the line starts level with this node.
            if (previous && IsZeroVoltagePState(previous))
                yp = y;
            m_memDC.MoveTo(xp, yp);
            if (stepMode)
                m_memDC.LineTo(x, yp);
            m_memDC.LineTo(x, y);
            xp = x;
            yp = y;
            previous = node;
        }
        m_memDC.MoveTo(xp, yp);
        m_memDC.LineTo(f.PixelX(f.xmax), yp);
    }
}

// A square per point with its offsets (none for a P-state without voltage): the
// selected one in the text colour in the keyboard's graph, unless the interpolation
// prompt's caret is in its off phase; the others dim.
void CVoltageFrequencyCurveWnd::DrawNodes(const GraphFrame& f)
{
    CVoltageFrequencyCurveNodeList* list = GetNodesList();
    const int n = m_nNodeSize;
    POSITION pos = list->GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = list->GetNext(pos);
        if (IsZeroVoltagePState(node))
            continue;
        COLORREF color = f.dim;
        if (node == m_pSelectedNode && m_dwGraph == m_dwKeyboardGraph && !(m_bInterpolate && !m_bCursorBlink))
            color = m_dwTextColor;
        int x = f.PixelX(ToInt(GetNodeXWithOffset(node)));
        int y = f.PixelY(ToInt(GetNodeYWithOffset(node)));
        m_memDC.FillSolidRect(x - n, y - n, 2 * n, 2 * n, color);
    }
}

// The value box over the selected node (voltage/frequency and P-state views): its
// offset, or the inline edit or prompt with the caret; over the middle of the view
// while the go-to prompt runs.
void CVoltageFrequencyCurveWnd::DrawValueBox(const GraphFrame& f)
{
    CVoltageFrequencyCurveNode* selected = m_pSelectedNode;
    if (!selected || (m_dwMode != MODE_CURVE && !f.pstates))
        return;
    int ax;
    int ay;
    if (IsGotoNode())
    {
        ax = (f.vxmax - f.xmin) / 2 + f.xmin;
        ay = (f.vymax - f.ymin) / 2 + f.ymin;
    }
    else
    {
        ax = ToInt(GetNodeXWithOffset(selected));
        ay = ToInt(GetNodeYWithOffset(selected));
    }
    const int xo = f.OffsetX(ax);
    const int yo = f.OffsetY(ay);
    COLORREF fill = m_dwGraph == m_dwKeyboardGraph ? m_dwTextColor : f.dim;
    m_memDC.SetBkColor(fill);
    m_memDC.SetTextColor(m_dwBgndColor);
    CString text;
    text.Format("%+d", ToInt(m_dwGraph == 1 ? selected->GetVoltageOffset() : selected->GetFrequencyOffset()));
    CSize size = m_memDC.GetTextExtent(text);
    if (m_bEdit && m_dwEditGraph == m_dwGraph)
    {
        size = m_memDC.GetTextExtent(m_strEdit + " ");
        if (IsGotoNode() && (m_dwGotoStage == 1 || m_dwGotoStage == 2))
            text = LoadStringA(m_dwGotoStage == 1 ? "Voltage from" : "Voltage to") + " " + m_strEdit;
        else if (IsGotoNode())
            text = LoadStringA(m_bEditAbsolute ? "Go to frequency" : "Go to voltage") + " " + m_strEdit;
        else
            text = m_strEdit;
        if (m_bCursorBlink)
            text += " ";
    }
    if (!IsZeroVoltagePState(selected))
        m_memDC.TextOut(f.ox + xo - size.cx / 2, f.oy + f.gh - yo - 1 - (3 * size.cy) / 2, text);
}

// ---------------------------------------------------------------------------------
// Caret timer
// ---------------------------------------------------------------------------------

void CVoltageFrequencyCurveWnd::InitCursorTimer()
{
    if (!m_nCursorTimer)
        m_nCursorTimer = SetTimer(CURSOR_TIMER_ID, CURSOR_TIMER_PERIOD, NULL);
}

void CVoltageFrequencyCurveWnd::KillCursorTimer()
{
    if (m_nCursorTimer)
        KillTimer(m_nCursorTimer);
    m_nCursorTimer = 0;
}

void CVoltageFrequencyCurveWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == CURSOR_TIMER_ID)
    {
        if (m_bEdit || m_bInterpolate)
        {
            m_bCursorBlink = !m_bCursorBlink;
            Redraw();
        }
        if (m_bDumpMode)
            OnDumpEvent();
    }
    Default();
}
