/*
 * Shows one of several fan curves as a graph and lets the user edit it with mouse and keys. Input
 * handlers turn pixels into temperature and fan speed, change the selected node of the shown
 * curve, repaint at once and then call OnEditCurve. Precalc derives plot size and scales from
 * client area, margins and ranges; hit tests and drawing both rely on them, so it has to run after
 * each change of these. Drawing goes to an off-screen bitmap that PrepareMemDC creates and OnPaint
 * copies out. The selected node is a bare pointer into the shown curve and must be cleared before
 * that curve is replaced or the node removed.
 */
#include "FanSpeedCurveWnd.h"

#include "ui/CurveWndCommon.h"
#include "ui/UiKeyState.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>

namespace
{
// Axis values and pixel offsets are truncated to int; values from outside (ranges,
// node values, scales) are bounded first so that the conversion is always defined
// and the grid loops stay short.
const float kValueBound = 100000.0f;

int Trunc(float value)
{
    return CurveWndTrunc(value, kValueBound);
}

// The smallest multiple of 10 not below v.
int FirstMultipleOf10(int v)
{
    // The remainder of a negative value is negative but still not 0, so -13 goes on to -10, while
    // -20 stays.
    return (v % 10 == 0) ? v : CurveWndStep(v, true, 1);
}

// The literal is split because C is a hex digit and would otherwise be read as part of the \xB0
// escape.
const char kLabelX[] = "Temperature, \xB0" "C";
const char kLabelY[] = "Fan speed, %";
} // namespace

// Starts with the ranges 0 to 100 and no plotting area; the scales stay 0 until Precalc runs with
// a window, and hit tests on the curve and drags do nothing while they are 0. Colours are COLORREF
// values, with red in the lowest byte.
CFanSpeedCurveWnd::CFanSpeedCurveWnd()
    : m_pSelectedNode(NULL),
      m_dwBgndColor(0x000000),
      m_dwGridColor(0x008000),
      m_dwGraphColor(0x00FF00),
      m_dwLimitColor(0x008080),
      m_dwTextColor(0xFFFFFF),
      m_fTemperatureMin(0.0f),
      m_fTemperatureMax(100.0f),
      m_fFanSpeedMin(0.0f),
      m_fFanSpeedMax(100.0f),
      m_fFanSpeedLimitMin(0.0f),
      m_fFanSpeedLimitMax(0.0f),
      m_nMarginTop(CFanSpeedCurveWnd::Scale(32)),
      m_nMarginLeft(CFanSpeedCurveWnd::Scale(24)),
      m_nMarginBottom(CFanSpeedCurveWnd::Scale(40)),
      m_nMarginRight(CFanSpeedCurveWnd::Scale(24)),
      m_dwGraphWidth(0),
      m_dwGraphHeight(0),
      m_fScaleX(0.0f),
      m_fScaleY(0.0f),
      m_nNodeSize(CFanSpeedCurveWnd::Scale(3) < 3 ? 3 : CFanSpeedCurveWnd::Scale(3)),
      m_bCapture(0),
      m_nCaptureOffsetX(0),
      m_nCaptureOffsetY(0),
      m_dwMode(0),
      m_nButtonsHeight(0),
      m_dwButtons(0),
      m_nFocusButton(-1),
      m_bFirmwareControl(0),
      m_bFirmwareLabel(0)
{
    for (int i = 0; i < MAX_BUTTONS; i++)
    {
        m_dwButtonIDs[i] = 0;
        ::SetRectEmpty(&m_rcButtons[i]);
    }
}

CFanSpeedCurveWnd::~CFanSpeedCurveWnd()
{
    // Destroyed here, so that this class's WM_DESTROY handling still runs.
    if (m_hWnd)
        DestroyWindow();
    // OnDestroy may already have released the surface, so DestroyMemDC has to bear being called
    // twice in a row.
    DestroyMemDC();
}

CString CFanSpeedCurveWnd::LoadStringA(const char* text)
{
    return CString(text);
}

void CFanSpeedCurveWnd::OnEditCurve()
{
}

// Margins, node size and font height pass through here; this version leaves them as they are.
int CFanSpeedCurveWnd::Scale(int pixels)
{
    return pixels;
}

void CFanSpeedCurveWnd::SetCurve(int fan, CFanSpeedCurve* curve)
{
    // An index out of range changes no curve, but the bar is still rebuilt and the window
    // repainted.
    if (fan >= 0 && fan < MAX_CURVES)
    {
        // The selected node may belong to the curve being replaced.
        if ((DWORD)fan == m_dwMode)
        {
            if (m_bCapture)
                ReleaseCapture();
            m_pSelectedNode = NULL;
        }
        m_curves[fan].Init(curve);
    }
    // Goes by which curves are empty, so it has to follow Init.
    AddButtons();
    // The bar is laid out at once: it moves the graph down, and hit tests until the
    // next paint must match what the repaint shows.
    LayoutButtons();
    Redraw();
}

void CFanSpeedCurveWnd::SetDefaultCurve(int fan, CFanSpeedCurve* curve)
{
    if (fan >= 0 && fan < MAX_CURVES)
        m_defaultCurves[fan].Init(curve);
}

CFanSpeedCurve* CFanSpeedCurveWnd::GetCurve(int fan)
{
    if (fan < 0 || fan >= MAX_CURVES)
        return NULL;
    return &m_curves[fan];
}

void CFanSpeedCurveWnd::SetMode(DWORD mode)
{
    // The mode is the index of the shown curve. Choosing the current one again returns early and
    // keeps the selection and a running drag.
    if (mode >= MAX_CURVES || mode == m_dwMode)
        return;
    // The drag and the selection belong to the old curve, so both end before the new one is
    // painted.
    if (m_bCapture)
        ReleaseCapture();
    m_dwMode = mode;
    m_pSelectedNode = NULL;
    Precalc();
    Redraw();
}

// The caps are taken from the default curves as they are at this moment, so SetDefaultCurve has to
// come first. A cap of 0 stands for no cap taken from a default curve.
void CFanSpeedCurveWnd::SetFirmwareControl(int labelFlag, int controlFlag)
{
    m_bFirmwareLabel = labelFlag;
    m_bFirmwareControl = controlFlag;
    // Every fan that has a default curve is capped by it, not only the first two.
    for (int i = 0; i < MAX_CURVES; i++)
    {
        unsigned long cap = 0;
        if (controlFlag && !m_defaultCurves[i].IsEmpty())
            cap = (unsigned long)m_defaultCurves[i].GetCount();
        m_curves[i].SetMaxNodes(cap);
    }
    // An empty label makes the next Draw compose it again with the new flags.
    m_strLabelY.Empty();
}

void CFanSpeedCurveWnd::AddButton(const char* text, DWORD id)
{
    // Buttons beyond the array are dropped silently. The rectangle stays empty until LayoutButtons
    // measures the caption.
    if (m_dwButtons >= MAX_BUTTONS)
        return;
    m_strButtons[m_dwButtons] = text ? text : "";
    m_dwButtonIDs[m_dwButtons] = id;
    m_dwButtons++;
}

// Stops at the first empty curve: with curves 0, 1 and 3 filled, only two buttons appear. A single
// curve gets no bar at all. Each id is the curve index that SetMode takes.
void CFanSpeedCurveWnd::AddButtons()
{
    RemoveButtons();
    if (m_curves[1].IsEmpty())
        return;
    AddButton("Fan 1", 0);
    AddButton("Fan 2", 1);
    if (m_curves[2].IsEmpty())
        return;
    AddButton("Fan 3", 2);
    if (m_curves[3].IsEmpty())
        return;
    AddButton("Fan 4", 3);
}

void CFanSpeedCurveWnd::RemoveButtons()
{
    m_dwButtons = 0;
    // A height of 0 is also the sign for LayoutButtons to measure the bar again.
    m_nButtonsHeight = 0;
    m_nMarginTop = Scale(32);
    for (int i = 0; i < MAX_BUTTONS; i++)
    {
        m_strButtons[i].Empty();
        m_dwButtonIDs[i] = 0;
        ::SetRectEmpty(&m_rcButtons[i]);
    }
    Precalc();
}

int CFanSpeedCurveWnd::TrackButtonFocus(CPoint pt)
{
    // Uses the rectangles of the last layout; those not laid out yet are empty and hold no point.
    return CurveWndButtonAt(m_rcButtons, m_dwButtons, pt);
}

int CFanSpeedCurveWnd::TemperatureMin() const
{
    return Trunc(m_fTemperatureMin);
}

int CFanSpeedCurveWnd::TemperatureMax() const
{
    return Trunc(m_fTemperatureMax);
}

int CFanSpeedCurveWnd::FanSpeedMin() const
{
    return Trunc(m_fFanSpeedMin);
}

int CFanSpeedCurveWnd::FanSpeedMax() const
{
    return Trunc(m_fFanSpeedMax);
}

int CFanSpeedCurveWnd::OffsetX(int temperature) const
{
    // Pixels from the left edge of the plotting area: with a minimum of 0 and 5 pixels per degree,
    // 40 degrees give 200.
    return Trunc((float)(temperature - TemperatureMin()) * m_fScaleX);
}

int CFanSpeedCurveWnd::OffsetY(int fanSpeed) const
{
    return Trunc((float)(fanSpeed - FanSpeedMin()) * m_fScaleY);
}

int CFanSpeedCurveWnd::HeightAbove(int y) const
{
    // Turns a client y, which grows downwards, into pixels above the lowest plot row. With a top
    // margin of 32 and a height of 200, y = 231 gives 0 and y = 32 gives 199.
    return m_nMarginTop + GraphHeight() - y - 1;
}

CFanSpeedCurveNode* CFanSpeedCurveWnd::HitTestOnNode(int x, int y)
{
    CFanSpeedCurve& curve = ShownCurve();
    POSITION pos = curve.GetHeadPosition();
    while (pos)
    {
        CFanSpeedCurveNode* node = curve.GetNext(pos);
        int dx = OffsetX(Trunc(node->GetTemperature())) - (x - m_nMarginLeft);
        int dy = OffsetY(Trunc(node->GetFanSpeed())) - HeightAbove(y);
        // Strictly less, so a node size of 3 accepts up to 2 pixels to each side. Where nodes
        // overlap, the first in the list wins.
        if (abs(dx) < m_nNodeSize && abs(dy) < m_nNodeSize)
            return node;
    }
    return NULL;
}

int CFanSpeedCurveWnd::HitTestOnCurve(int x, int y, int& temperature, int& fanSpeed)
{
    // Both scales are needed: the first is a divisor, and without the second all heights would
    // fall together.
    if (m_fScaleX == 0.0f || m_fScaleY == 0.0f)
        return 0;
    // The fraction is kept for looking up the curve and cut off only in the results.
    float t = (float)(x - m_nMarginLeft) / m_fScaleX + (float)TemperatureMin();
    float s = ShownCurve().GetFanSpeed(t);
    // FLT_MAX is taken to mean that the curve has no value at this temperature.
    if (s == FLT_MAX)
        return 0;
    // Only the vertical distance to the curve counts.
    int d = Trunc((s - (float)FanSpeedMin()) * m_fScaleY) - HeightAbove(y);
    if (abs(d) >= m_nNodeSize)
        return 0;
    temperature = Trunc(t);
    fanSpeed = Trunc(s);
    return 1;
}

// Bounds the values to the axis ranges first and then the temperature to the selected node's
// neighbours, which keeps the node between them in the list. Equal temperatures are allowed.
// Without a selected node, or if it is not in the shown curve, only the axis ranges apply.
void CFanSpeedCurveWnd::Clip(int& temperature, int& fanSpeed)
{
    if (temperature < TemperatureMin())
        temperature = TemperatureMin();
    if (temperature > TemperatureMax())
        temperature = TemperatureMax();
    if (fanSpeed < FanSpeedMin())
        fanSpeed = FanSpeedMin();
    if (fanSpeed > FanSpeedMax())
        fanSpeed = FanSpeedMax();

    if (!m_pSelectedNode)
        return;
    CFanSpeedCurve& curve = ShownCurve();
    POSITION pos = curve.Find(m_pSelectedNode);
    if (!pos)
        return;
    POSITION prev = pos;
    // GetPrev moves the position back and leaves it NULL at the head, so the first node has no
    // lower neighbour to respect.
    curve.GetPrev(prev);
    if (prev)
    {
        int limit = Trunc(curve.GetAt(prev)->GetTemperature());
        if (temperature < limit)
            temperature = limit;
    }
    POSITION next = pos;
    curve.GetNext(next);
    if (next)
    {
        int limit = Trunc(curve.GetAt(next)->GetTemperature());
        if (temperature > limit)
            temperature = limit;
    }
}

void CFanSpeedCurveWnd::SetCapture(int x, int y)
{
    if (!m_pSelectedNode)
        return;
    m_bCapture = 1;
    // Remembers how far from the node's centre the mouse went down, so that the node does not jump
    // on the first move. A node at offset 200 grabbed at 202 gives 2, which OnMouseMove subtracts
    // again.
    m_nCaptureOffsetX = (x - m_nMarginLeft) - OffsetX(Trunc(m_pSelectedNode->GetTemperature()));
    m_nCaptureOffsetY = HeightAbove(y) - OffsetY(Trunc(m_pSelectedNode->GetFanSpeed()));
    CWnd::SetCapture();
}

void CFanSpeedCurveWnd::ReleaseCapture()
{
    // Cleared before the system call, because releasing sends WM_CAPTURECHANGED and
    // OnCaptureChanged should then find no drag to end.
    m_bCapture = 0;
    m_nCaptureOffsetX = 0;
    m_nCaptureOffsetY = 0;
    CWnd::ReleaseCapture();
}

void CFanSpeedCurveWnd::Precalc()
{
    // Without a window there is no client area, so the former sizes and scales stay.
    if (!IsWindow())
        return;
    CRect rc;
    GetClientRect(&rc);
    // A client area smaller than the margins leaves an empty plotting area.
    int width = rc.Width() - m_nMarginRight - m_nMarginLeft;
    int height = rc.Height() - m_nMarginBottom - m_nMarginTop;
    m_dwGraphWidth = width > 0 ? (DWORD)width : 0;
    m_dwGraphHeight = height > 0 ? (DWORD)height : 0;
    // With 548 pixels of client width and margins of 24 on both sides, 500 pixels remain, or 5 per
    // degree for a range of 100.
    m_fScaleX = CurveWndSafeScale((float)m_dwGraphWidth, m_fTemperatureMax - m_fTemperatureMin);
    m_fScaleY = CurveWndSafeScale((float)m_dwGraphHeight, m_fFanSpeedMax - m_fFanSpeedMin);
}

void CFanSpeedCurveWnd::PrepareMemDC(CDC* dc)
{
    // An existing surface is kept, so a new size or colour takes effect only after DestroyMemDC.
    if (m_memDC.GetSafeHdc() || !dc || !dc->GetSafeHdc())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_memDC.CreateCompatibleDC(dc);
    // Made from the target dc, not from m_memDC: a new memory DC holds a monochrome bitmap, and
    // one compatible with it would have no colours.
    m_bitmap.CreateCompatibleBitmap(dc, rc.Width(), rc.Height());
    m_gridPen.CreatePen(PS_SOLID, 0, m_dwGridColor);
    m_graphPen.CreatePen(PS_SOLID, 0, m_dwGraphColor);
    m_limitPen.CreatePen(PS_SOLID, 0, m_dwLimitColor);

    // The bar's height survives a renewed surface, so it is added here and not measured again.
    m_nMarginTop = Scale(32) + m_nButtonsHeight;
    m_nMarginLeft = Scale(24);
    m_nMarginBottom = Scale(40);
    m_nMarginRight = Scale(24);
    m_nNodeSize = Scale(3);
    if (m_nNodeSize < 3)
        m_nNodeSize = 3;

    CurveWndCreateFont(m_font, Scale(-11));
    SetFont(&m_font, TRUE);
    Precalc();
}

void CFanSpeedCurveWnd::DestroyMemDC()
{
    // The DC goes first: Draw leaves the font selected in it, and an object should not be deleted
    // while it is selected.
    m_memDC.DeleteDC();
    m_bitmap.DeleteObject();
    m_gridPen.DeleteObject();
    m_graphPen.DeleteObject();
    m_limitPen.DeleteObject();
    m_font.DeleteObject();
}

COLORREF CFanSpeedCurveWnd::Blend(COLORREF a, COLORREF b, float t)
{
    return CurveWndBlend(a, b, t);
}

void CFanSpeedCurveWnd::Redraw()
{
    // RDW_UPDATENOW paints before the call returns, so the window already shows an edit when
    // OnEditCurve is called after it.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFanSpeedCurveWnd::LayoutButtons()
{
    // Measures only while the height is 0, so later paints cost nothing.
    if (m_dwButtons && !m_nButtonsHeight)
    {
        // Without a surface the text cannot be measured; the height stays 0 and the next Draw
        // tries again.
        if (!m_memDC.GetSafeHdc())
            return;
        // Measured in the window's font also before the first paint selects it.
        m_memDC.SelectObject(&m_font);
        int x = 0;
        int barHeight = 0;
        for (DWORD i = 0; i < m_dwButtons && i < MAX_BUTTONS; i++)
        {
            // The 8 extra pixels leave 4 on each side of the caption, matching where
            // CurveWndDrawButton puts it. A text of 40 by 13 gives a button of 48 by 21, and the
            // next one starts at x = 48.
            CSize size = m_memDC.GetTextExtent(LoadStringA(m_strButtons[i]));
            ::SetRect(&m_rcButtons[i], x, 0, x + size.cx + 8, size.cy + 8);
            x = m_rcButtons[i].right;
            if (size.cy + 8 > barHeight)
                barHeight = size.cy + 8;
        }
        m_nButtonsHeight = barHeight;
        m_nMarginTop = Scale(32) + m_nButtonsHeight;
        // The larger top margin shrinks the plotting area, so the scales have to follow.
        Precalc();
    }
    else if (!m_dwButtons && m_nButtonsHeight)
    {
        m_nButtonsHeight = 0;
        m_nMarginTop = Scale(32);
        Precalc();
    }
}

void CFanSpeedCurveWnd::Draw(CDC* dc, CRect update)
{
    if (!m_memDC.GetSafeHdc())
        return;
    CRect client;
    GetClientRect(&client);
    HGDIOBJ previousBitmap = m_memDC.SelectObject(&m_bitmap);
    m_memDC.FillSolidRect(&client, m_dwBgndColor);
    m_memDC.SelectObject(&m_font);

    // Has to come before the margins and graph size are copied into locals below, since it may
    // change them.
    LayoutButtons();

    // 3. The button bar.
    if (m_nButtonsHeight)
    {
        m_memDC.FillSolidRect(0, 0, client.Width(), m_nButtonsHeight, m_dwGridColor);
        for (DWORD i = 0; i < m_dwButtons && i < MAX_BUTTONS; i++)
            CurveWndDrawButton(m_memDC, m_rcButtons[i], LoadStringA(m_strButtons[i]), m_dwButtonIDs[i] == m_dwMode,
                               (int)i == m_nFocusButton, m_dwBgndColor, m_dwGridColor, m_dwTextColor);
    }

    // 4. The axis labels, built once until emptied.
    CFanSpeedCurve& curve = ShownCurve();
    if (m_strLabelX.IsEmpty())
        m_strLabelX = LoadStringA(kLabelX);
    if (m_strLabelY.IsEmpty())
    {
        m_strLabelY = LoadStringA(kLabelY);
        if (m_bFirmwareLabel && m_bFirmwareControl)
        {
            unsigned long cap = curve.GetMaxNodes();
            // No cap of its own is shown as the general limit. With a cap of 5 and untranslated
            // texts the label reads "Fan speed, % [firmware, 5 nodes]".
            if (!cap)
                cap = CFanSpeedCurve::MAX_NODES;
            // The translated text is the host's: its "%d" takes the count.
            CString note = CurveWndFormatNumber(LoadStringA("%d nodes"), (int)cap);
            m_strLabelY += " [";
            m_strLabelY += LoadStringA("firmware");
            m_strLabelY += ", ";
            m_strLabelY += note;
            m_strLabelY += "]";
        }
    }

    // 5. Grid pen and label colours.
    HGDIOBJ previousPen = m_memDC.SelectObject(&m_gridPen);
    m_memDC.SetTextColor(m_dwTextColor);
    m_memDC.SetBkColor(m_dwBgndColor);

    const int left = m_nMarginLeft;
    const int top = m_nMarginTop;
    const int gw = GraphWidth();
    const int gh = GraphHeight();
    const int xmin = TemperatureMin();
    const int xmax = TemperatureMax();
    const int ymin = FanSpeedMin();
    const int ymax = FanSpeedMax();

    // 6. Labels.
    CSize size = m_memDC.GetTextExtent(m_strLabelX);
    // Right-aligned with the graph and placed one text line below the temperature numbers.
    m_memDC.TextOut(left + gw - size.cx, top + gh + size.cy + 8, m_strLabelX);
    size = m_memDC.GetTextExtent(m_strLabelY);
    m_memDC.TextOut(left, top - size.cy / 2 - size.cy - 4, m_strLabelY);

    CString number;
    // 7. Horizontal grid lines with the fan speed numbers.
    for (int v = FirstMultipleOf10(ymin); v <= ymax; v += 10)
    {
        int d = OffsetY(v);
        // The maximum falls one pixel outside: at 200 pixels for 0 to 100, the value 100 gives
        // 200, while the top row is 199.
        if (d > gh - 1)
            d = gh - 1;
        int y = top + gh - 1 - d;
        m_memDC.MoveTo(left, y);
        m_memDC.LineTo(left + gw, y);
        number.Format("%d", v);
        size = m_memDC.GetTextExtent(number);
        m_memDC.TextOut(left - size.cx - 4, y - size.cy / 2, number);
    }

    // 8. Vertical grid lines with the temperature numbers.
    for (int v = FirstMultipleOf10(xmin); v <= xmax; v += 10)
    {
        int d = OffsetX(v);
        // The same correction for the last column.
        if (d > gw - 1)
            d = gw - 1;
        m_memDC.MoveTo(left + d, top);
        m_memDC.LineTo(left + d, top + gh);
        number.Format("%d", v);
        size = m_memDC.GetTextExtent(number);
        m_memDC.TextOut(left + d - size.cx / 2, top + gh + 4, number);
    }

    // 9. The selected node's values, inverted, over the tick numbers.
    if (m_pSelectedNode)
    {
        int t = Trunc(m_pSelectedNode->GetTemperature());
        int s = Trunc(m_pSelectedNode->GetFanSpeed());
        m_memDC.SetBkColor(m_dwTextColor);
        m_memDC.SetTextColor(m_dwBgndColor);
        number.Format("%d", t);
        size = m_memDC.GetTextExtent(number);
        m_memDC.TextOut(left + OffsetX(t) - size.cx / 2, top + gh + 4, number);
        number.Format("%d", s);
        size = m_memDC.GetTextExtent(number);
        m_memDC.TextOut(left - size.cx - 4, top + gh - size.cy / 2 - OffsetY(s) - 1, number);
    }

    // 10. Dashed fan speed limit lines.
    if (m_fFanSpeedLimitMin != 0.0f || m_fFanSpeedLimitMax != 100.0f)
    {
        // A limit of 0 draws no line, so the constructor's 0 and 0 enter this block without
        // drawing anything.
        m_memDC.SelectObject(&m_limitPen);
        const float limits[2] = { m_fFanSpeedLimitMin, m_fFanSpeedLimitMax };
        for (float limit : limits)
        {
            if (limit == 0.0f)
                continue;
            // Computed here instead of through OffsetY, which takes whole numbers, so that a limit
            // keeps its fraction until it is scaled.
            int d = Trunc((limit - (float)ymin) * m_fScaleY);
            if (d > gh - 1)
                d = gh - 1;
            CurveWndDashedLineH(m_memDC, left, gw, top + gh - d - 1);
        }
    }

    // 11. The curve.
    if (!curve.IsEmpty())
    {
        m_memDC.SelectObject(&m_graphPen);
        const int bottom = top + gh - 1;
        // Starts at the left edge at the first node's speed, so the curve runs flat up to that
        // node.
        int xp = left + OffsetX(xmin);
        int yp = bottom - OffsetY(Trunc(curve.GetHead()->GetFanSpeed()));
        const int stepMode = curve.GetStepMode();
        POSITION pos = curve.GetHeadPosition();
        while (pos)
        {
            CFanSpeedCurveNode* node = curve.GetNext(pos);
            int x = left + OffsetX(Trunc(node->GetTemperature()));
            int y = bottom - OffsetY(Trunc(node->GetFanSpeed()));
            m_memDC.MoveTo(xp, yp);
            // In step mode the old speed is held up to the next node and then changes at once:
            // from (40, 30) to (60, 50) the line goes flat to 60 and then straight up.
            if (stepMode)
                m_memDC.LineTo(x, yp);
            m_memDC.LineTo(x, y);
            xp = x;
            yp = y;
        }
        m_memDC.MoveTo(xp, yp);
        // After the last node its speed is held up to the right edge.
        m_memDC.LineTo(left + OffsetX(xmax), yp);

        // 12. The nodes.
        const int n = m_nNodeSize;
        const COLORREF other = Blend(m_dwBgndColor, m_dwTextColor, 0.5f);
        pos = curve.GetHeadPosition();
        // A second pass, so that the node squares lie on top of the whole line.
        while (pos)
        {
            CFanSpeedCurveNode* node = curve.GetNext(pos);
            int x = left + OffsetX(Trunc(node->GetTemperature()));
            int y = bottom - OffsetY(Trunc(node->GetFanSpeed()));
            m_memDC.FillSolidRect(x - n, y - n, 2 * n, 2 * n, node == m_pSelectedNode ? m_dwTextColor : other);
        }
    }

    // 13. Restore and copy to the target.
    m_memDC.SelectObject(previousPen);
    // With a NULL dc only the off-screen picture is renewed. The copy has to happen while the
    // bitmap is still selected.
    if (dc)
        dc->BitBlt(update.left, update.top, update.Width(), update.Height(), &m_memDC, update.left, update.top, SRCCOPY);
    // Taking the bitmap out again leaves it free to be deleted between two paints.
    m_memDC.SelectObject(previousBitmap);
}

void CFanSpeedCurveWnd::OnDestroy()
{
    Default();
    DestroyMemDC();
}

void CFanSpeedCurveWnd::OnPaint()
{
    CurveWndPaint(*this, m_memDC.GetSafeHdc() != NULL);
}

void CFanSpeedCurveWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_hWnd)
        return;
    CurveWndRenewSurface(*this);
    Redraw();
}

void CFanSpeedCurveWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    int button = TrackButtonFocus(point);
    // After a switch, the hit tests below already work on the newly shown curve.
    if (button >= 0 && m_dwButtonIDs[button] != m_dwMode)
        SetMode(m_dwButtonIDs[button]);

    CFanSpeedCurveNode* node = HitTestOnNode(point.x, point.y);
    if (node)
    {
        // Grabbing an existing node changes no value yet, so OnEditCurve is not called here.
        m_pSelectedNode = node;
        SetCapture(point.x, point.y);
        Redraw();
    }
    else
    {
        int temperature = 0;
        int fanSpeed = 0;
        // A click on the line adds a node at that point, which can be dragged at once with the
        // button still down.
        if (HitTestOnCurve(point.x, point.y, temperature, fanSpeed))
        {
            // NULL when the curve is at its node cap: no node is selected then, and
            // the host still hears of the click.
            m_pSelectedNode = ShownCurve().AddNode((float)temperature, (float)fanSpeed);
            if (m_pSelectedNode)
                SetCapture(point.x, point.y);
            Redraw();
            OnEditCurve();
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CFanSpeedCurveWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bCapture)
        ReleaseCapture();
    CWnd::OnLButtonUp(nFlags, point);
    // Takes the keyboard focus, so that arrow keys and Delete reach OnKeyDown.
    SetFocus();
}

void CFanSpeedCurveWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CFanSpeedCurve& curve = ShownCurve();
    // The first click of the pair has already gone through OnLButtonDown and may have selected or
    // added a node.
    curve.SetStepMode(!curve.GetStepMode());
    Redraw();
    OnEditCurve();
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CFanSpeedCurveWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    int focus = TrackButtonFocus(point);
    // Repaints only when the hovered button changes, not on each move.
    if (focus != m_nFocusButton)
    {
        m_nFocusButton = focus;
        Redraw();
    }
    if (m_bCapture && m_fScaleX != 0.0f && m_fScaleY != 0.0f)
    {
        // The inverse of OffsetX: pixel 202 in the graph, less a grab offset of 2, at 5 pixels per
        // degree gives 40 degrees above the minimum.
        int t = Trunc((float)((point.x - m_nMarginLeft) - m_nCaptureOffsetX) / m_fScaleX + (float)TemperatureMin());
        int s = Trunc((float)(HeightAbove(point.y) - m_nCaptureOffsetY) / m_fScaleY + (float)FanSpeedMin());
        Clip(t, s);
        if (m_pSelectedNode)
        {
            m_pSelectedNode->SetTemperature((float)t);
            m_pSelectedNode->SetFanSpeed((float)s);
            Redraw();
            OnEditCurve();
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CFanSpeedCurveWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pSelectedNode)
    {
        const int ctrl = UiIsKeyDown(VK_CONTROL);
        int t = Trunc(m_pSelectedNode->GetTemperature());
        int s = Trunc(m_pSelectedNode->GetFanSpeed());
        bool edited = false;
        switch (nChar)
        {
        case VK_UP:
        case VK_DOWN:
            // From 37, the up key gives 38, or 40 with Ctrl. At a limit Clip takes the step back,
            // but the edit is still reported.
            s = CurveWndStep(s, nChar == VK_UP, ctrl);
            Clip(t, s);
            m_pSelectedNode->SetFanSpeed((float)s); // the temperature keeps its fraction
            edited = true;
            break;
        case VK_RIGHT:
        case VK_LEFT:
            t = CurveWndStep(t, nChar == VK_RIGHT, ctrl);
            Clip(t, s);
            m_pSelectedNode->SetTemperature((float)t); // the fan speed keeps its fraction
            edited = true;
            break;
        case VK_DELETE:
            // Once removed, the node must not be touched again, so the drag ends and the pointer
            // is cleared. If the curve refuses, the selection stays.
            if (ShownCurve().RemoveNode(m_pSelectedNode))
            {
                if (m_bCapture)
                    ReleaseCapture();
                m_pSelectedNode = NULL;
                edited = true;
            }
            break;
        default:
            break;
        }
        if (edited)
        {
            Redraw();
            OnEditCurve();
        }
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFanSpeedCurveWnd::OnCaptureChanged(CWnd* pWnd)
{
    // The capture has gone to another window, so only the drag state is reset and nothing is
    // released. The node stays selected where the last move left it.
    if (m_bCapture && pWnd != this)
    {
        m_bCapture = 0;
        m_nCaptureOffsetX = 0;
        m_nCaptureOffsetY = 0;
    }
    CWnd::OnCaptureChanged(pWnd);
}

UINT CFanSpeedCurveWnd::OnGetDlgCode()
{
    // Without this a dialog would use the arrow keys to move between its controls, and OnKeyDown
    // would not see them.
    return DLGC_WANTALLKEYS;
}
