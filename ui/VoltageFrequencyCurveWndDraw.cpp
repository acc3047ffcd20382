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

void CVoltageFrequencyCurveWnd::DrawGraph()
{
    const int ox = m_nGraphOriginX + m_nMarginLeft;
    const int oy = m_nGraphOriginY + m_nMarginTop;
    const int gw = (int)m_dwGraphWidth;
    const int gh = (int)m_dwGraphHeight;
    const int xmin = ToInt(GetXMin());
    const int xmax = ToInt(GetXMax());
    const int ymin = ToInt(GetYMin());
    const int ymax = ToInt(GetYMax());
    // The values at the right and top edges of the plotting area (zoom shows a part).
    const int vxmax = m_fScaleX != 0.0f ? ToInt(GetXMin() + (float)gw / m_fScaleX) : xmax;
    const int vymax = m_fScaleY != 0.0f ? ToInt(GetYMin() + (float)gh / m_fScaleY) : ymax;
    const bool pstates = IsPStateMode() != 0;
    const COLORREF dim = Blend(m_dwBgndColor, m_dwTextColor, 0.5f);

    auto offsetX = [&](int v) { return ToInt((float)(v - xmin) * m_fScaleX); };
    auto offsetY = [&](int v) { return ToInt((float)(v - ymin) * m_fScaleY); };
    auto pixelX = [&](int v) { return ox + offsetX(v); };
    auto pixelY = [&](int v) { return oy + gh - 1 - offsetY(v); };
    auto dashH = [&](int y) { CurveWndDashedLineH(m_memDC, ox, gw, y); };
    auto dashV = [&](int x) { CurveWndDashedLineV(m_memDC, x, oy, gh); };
    auto dashAtY = [&](int value) { dashH(oy + gh - Min(offsetY(value), gh - 1) - 1); };
    auto dashAtX = [&](int value) { dashV(ox + Min(offsetX(value), gw - 1)); };

    // 1. The selected range.
    if ((m_dwMode == MODE_CURVE || pstates) && IsRangeSet())
    {
        float from;
        float to;
        GetSelectionBounds(from, to);
        if (from < (float)xmin)
            from = (float)xmin;
        if (to < (float)xmin)
            to = (float)xmin;
        if (from > (float)xmax)
            from = (float)xmax;
        if (to > (float)xmax)
            to = (float)xmax;
        int left = ox + ToInt((from - (float)xmin) * m_fScaleX);
        int right = ox + ToInt((to - (float)xmin) * m_fScaleX);
        m_memDC.FillSolidRect(left, oy, right - left, gh, m_dwSelectionColor);
    }

    // 2. Labels.
    if (pstates)
    {
        m_strLabelX = LoadStringA(kLabelPState);
        m_strLabelY = LoadStringA(m_dwGraph == 1 ? kLabelVoltage : kLabelFrequency);
    }
    else
    {
        if (m_strLabelX.IsEmpty())
            m_strLabelX = GetVoltageLabel();
        if (m_strLabelY.IsEmpty())
            m_strLabelY = LoadStringA(kLabelFrequency);
    }

    // 3. Grid pen, colours and the axis labels.
    HGDIOBJ previousPen = m_memDC.SelectObject(&m_gridPen);
    m_memDC.SetTextColor(m_dwTextColor);
    m_memDC.SetBkColor(m_dwBgndColor);
    CSize size = m_memDC.GetTextExtent(m_strLabelX);
    m_memDC.TextOut(ox + gw - size.cx, oy + gh + size.cy + 8, m_strLabelX);
    size = m_memDC.GetTextExtent(m_strLabelY);
    m_memDC.TextOut(ox, oy - size.cy / 2 - size.cy - 4, m_strLabelY);

    // 4. The curve's reference temperature.
    if (m_dwMode == MODE_CURVE && m_curve.GetTemperature() != FLT_MAX)
    {
        CString text = CurveWndFormatNumber(LoadStringA(kReferenceTemperature), ToInt(m_curve.GetTemperature()));
        size = m_memDC.GetTextExtent(text);
        m_memDC.TextOut(ox + gw - size.cx, oy - size.cy / 2 - size.cy - 4, text);
    }

    // 5. and 6. The grid: a line at every multiple of the step, numbered up to the
    // visible end; the step doubles, at most four times, while the numbers would
    // stand closer than their size.
    CString number;
    auto drawGrid = [&](bool vertical, int vmin, int vmax, int visibleMax, int step, float scale, int extent) {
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
                m_memDC.MoveTo(ox + d, oy);
                m_memDC.LineTo(ox + d, oy + gh);
            }
            else
            {
                m_memDC.MoveTo(ox, oy + gh - 1 - d);
                m_memDC.LineTo(ox + gw, oy + gh - 1 - d);
            }
            if (v > visibleMax)
                continue;
            number.Format("%d", v);
            size = m_memDC.GetTextExtent(number);
            if (vertical)
                m_memDC.TextOut(ox + d - size.cx / 2, oy + gh + 4, number);
            else
                m_memDC.TextOut(ox - size.cx - 4, oy + gh - 1 - d - size.cy / 2, number);
        }
    };
    drawGrid(false, ymin, ymax, vymax, (pstates && m_dwGraph == 1) ? 25 : 100, m_fScaleY, gh);
    drawGrid(true, xmin, xmax, vxmax, pstates ? 1 : (m_dwMode == MODE_CURVE ? 25 : 5), m_fScaleX, gw);

    // 7. The selected node's values over the tick numbers, inverted.
    CVoltageFrequencyCurveNode* selected = m_pSelectedNode;
    if (selected && !IsZeroVoltagePState(selected))
    {
        int x = ToInt(GetNodeXWithOffset(selected));
        int y = ToInt(GetNodeYWithOffset(selected));
        m_memDC.SetBkColor(m_dwTextColor);
        m_memDC.SetTextColor(m_dwBgndColor);
        number.Format("%d", x);
        size = m_memDC.GetTextExtent(number);
        m_memDC.TextOut(ox + offsetX(x) - size.cx / 2, oy + gh + 4, number);
        number.Format("%d", y);
        size = m_memDC.GetTextExtent(number);
        m_memDC.TextOut(ox - size.cx - 4, oy + gh - size.cy / 2 - offsetY(y) - 1, number);
    }

    // 8. The current operating point.
    m_memDC.SelectObject(&m_dimGraphPen);
    if (!pstates)
    {
        int x = ToInt(m_dwMode == MODE_POWER ? m_fHwPower
                                             : (m_dwMode == MODE_THERMAL ? m_fHwTemperature : m_fHwVoltage));
        if (x >= xmin && x <= xmax)
            dashAtX(x);
        int y = ToInt(m_fHwFrequency);
        if (y >= ymin && y <= ymax)
            dashAtY(y);
    }

    // 9. Frequency limit lines.
    m_memDC.SelectObject(&m_limitPen);
    if (m_fFrequencyLimitMin != 0.0f || m_fFrequencyLimitMax != 100.0f)
    {
        const float limits[2] = {m_fFrequencyLimitMin, m_fFrequencyLimitMax};
        for (float limit : limits)
        {
            if (limit == 0.0f)
                continue;
            int d = Min(ToInt((limit - (float)ymin) * m_fScaleY), gh - 1);
            dashH(oy + gh - d - 1);
        }
    }

    // 10. Locks and limits.
    if (m_dwMode == MODE_CURVE)
    {
        DWORD lock = (DWORD)m_curve.GetLockIndex();
        int frequency = (int)(lock & MAX_FREQUENCY_LOCK_FREQUENCY_MASK);
        if ((lock & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG)
        {
            if (frequency != 0 && frequency >= ymin && frequency <= ymax)
            {
                int y = oy + gh - Min(offsetY(frequency), gh - 1) - 1;
                dashH(y);
                POINT left[3] = {{ox, y}, {ox + 10, y}, {ox + 5, y + 5}};
                POINT right[3] = {{ox + gw - 10, y}, {ox + gw, y}, {ox + gw - 5, y + 5}};
                m_memDC.Polygon(left, 3);
                m_memDC.Polygon(right, 3);
            }
        }
        else
        {
            float voltage = m_curve.GetVoltageLock();
            if (voltage != FLT_MAX && ToInt(voltage) >= xmin && ToInt(voltage) <= xmax)
                dashAtX(ToInt(voltage));
        }
    }
    else if (m_dwMode == MODE_POWER || m_dwMode == MODE_THERMAL)
    {
        int limit = ToInt(m_dwMode == MODE_POWER ? m_fPowerLimit : m_fThermalLimit);
        if (limit >= xmin && limit <= xmax)
            dashAtX(limit);
    }

    // 11. Everything further stays inside the plotting area.
    CRgn clip;
    clip.CreateRectRgn(ox, oy, ox + gw, oy + gh);
    m_memDC.SelectClipRgn(&clip);

    // 12. The curve without offsets (dim), then with offsets.
    CVoltageFrequencyCurveNodeList* list = GetNodesList();
    const int stepMode = m_curve.GetStepMode();
    for (int withOffset = 0; withOffset < 2; withOffset++)
    {
        if (list->IsEmpty())
            break;
        m_memDC.SelectObject(withOffset ? &m_graphPen : &m_dimGraphPen);
        CVoltageFrequencyCurveNode* first = list->GetHead();
        int xp = pixelX(xmin);
        int yp = pixelY(ToInt(withOffset ? GetNodeYWithOffset(first) : GetNodeY(first)));
        CVoltageFrequencyCurveNode* previous = NULL;
        POSITION pos = list->GetHeadPosition();
        while (pos)
        {
            CVoltageFrequencyCurveNode* node = list->GetNext(pos);
            int x = pixelX(ToInt(withOffset ? GetNodeXWithOffset(node) : GetNodeX(node)));
            int y = pixelY(ToInt(withOffset ? GetNodeYWithOffset(node) : GetNodeY(node)));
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
        m_memDC.LineTo(pixelX(xmax), yp);
    }

    // 13. The nodes.
    const int n = m_nNodeSize;
    POSITION pos = list->GetHeadPosition();
    while (pos)
    {
        CVoltageFrequencyCurveNode* node = list->GetNext(pos);
        if (IsZeroVoltagePState(node))
            continue;
        COLORREF color = dim;
        if (node == selected && m_dwGraph == m_dwKeyboardGraph && !(m_bInterpolate && !m_bCursorBlink))
            color = m_dwTextColor;
        int x = pixelX(ToInt(GetNodeXWithOffset(node)));
        int y = pixelY(ToInt(GetNodeYWithOffset(node)));
        m_memDC.FillSolidRect(x - n, y - n, 2 * n, 2 * n, color);
    }

    // 14. No clip from here on.
    m_memDC.SelectClipRgn(NULL);

    // 15. The value box over the selected node, with the inline edit or prompt.
    if (selected && (m_dwMode == MODE_CURVE || pstates))
    {
        int ax;
        int ay;
        if (IsGotoNode())
        {
            ax = (vxmax - xmin) / 2 + xmin;
            ay = (vymax - ymin) / 2 + ymin;
        }
        else
        {
            ax = ToInt(GetNodeXWithOffset(selected));
            ay = ToInt(GetNodeYWithOffset(selected));
        }
        const int xo = offsetX(ax);
        const int yo = offsetY(ay);
        COLORREF fill = m_dwGraph == m_dwKeyboardGraph ? m_dwTextColor : dim;
        m_memDC.SetBkColor(fill);
        m_memDC.SetTextColor(m_dwBgndColor);
        CString text;
        text.Format("%+d", ToInt(m_dwGraph == 1 ? selected->GetVoltageOffset() : selected->GetFrequencyOffset()));
        size = m_memDC.GetTextExtent(text);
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
            m_memDC.TextOut(ox + xo - size.cx / 2, oy + gh - yo - 1 - (3 * size.cy) / 2, text);
    }

    // 16. Restore.
    m_memDC.SelectObject(previousPen);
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
