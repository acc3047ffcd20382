/*
 * Does the arithmetic and the small drawing jobs of a curve editor window without keeping any
 * state. Floats are bounded before they become integers, and NaN, infinite scales and out-of-range
 * colour bytes turn into fixed values, so callers can pass on ranges unchecked. The drawing
 * functions work on the device context they are given and leave their colours and pen position set
 * in it.
 */
#include "ui/CurveWndCommon.h"

#include <float.h>

int CurveWndTrunc(float value, float bound)
{
    if (value != value)
        return 0;
    if (value > bound)
        return (int)bound;
    if (value < -bound)
        return -(int)bound;
    return (int)value;
}

float CurveWndSafeScale(float pixels, float range)
{
    if (range == 0.0f || range != range)
        return 0.0f;
    float scale = pixels / range;
    // A tiny range can overflow the quotient to infinity, which would spoil each offset computed
    // from it.
    if (!(scale == scale) || scale > FLT_MAX || scale < -FLT_MAX)
        return 0.0f;
    return scale;
}

int CurveWndStep(int v, bool up, int ctrl)
{
    if (!ctrl)
        return up ? v + 1 : v - 1;
    if (up)
    {
        // Integer division rounds towards zero, so negative values need their own form: from -13
        // the multiple below is -20 and the step ends at -10; from 20 it ends at 30.
        int floorMultiple = (v >= 0) ? (v / 10) * 10 : -(((-v) + 9) / 10) * 10;
        return floorMultiple + 10;
    }
    // The mirror case: from 13 the multiple above is 20 and the step ends at 10; from -13 it ends
    // at -20.
    int ceilMultiple = (v >= 0) ? ((v + 9) / 10) * 10 : -((-v) / 10) * 10;
    return ceilMultiple - 10;
}

COLORREF CurveWndBlend(COLORREF a, COLORREF b, float t)
{
    COLORREF result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        float from = (float)((a >> shift) & 0xFF);
        float to = (float)((b >> shift) & 0xFF);
        float value = (to - from) * t + from;
        // A negative byte is not wrapped.
        DWORD byte;
        // Written as a negation so that NaN also ends up as 0.
        if (!(value > 0.0f))
            byte = 0;
        else if (value >= 255.0f)
            byte = 255;
        else
            byte = (DWORD)value;
        result |= byte << shift;
    }
    return result;
}

CString CurveWndFormatNumber(const CString& text, int number)
{
    int at = text.Find("%d");
    if (at < 0)
        return text;
    CString value;
    value.Format("%d", number);
    return text.Left(at) + value + text.Mid(at + 2);
}

void CurveWndDrawButton(CDC& dc, const RECT& rect, const CString& caption, int selected, int hovered,
                        COLORREF bgndColor, COLORREF gridColor, COLORREF textColor)
{
    COLORREF text = textColor;
    COLORREF fill = hovered ? CurveWndBlend(gridColor, textColor, 0.5f) : gridColor;
    if (selected)
    {
        text = bgndColor;
        fill = textColor;
    }
    dc.SetTextColor(text);
    dc.SetBkColor(fill);
    dc.FillSolidRect(&rect, fill);
    dc.TextOut(rect.left + 4, rect.top + 4, caption);
}

void CurveWndCreateFont(CFont& font, int height)
{
    // Zero, positive heights and -8 to -1 all become -9.
    if (height > -9)
        height = -9;
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, NULL);
}

void CurveWndDashedLineH(CDC& dc, int left, int width, int y)
{
    for (int x = left; x < left + width; x += 4)
    {
        dc.MoveTo(x, y);
        dc.LineTo(x + 2, y);
    }
}

void CurveWndDashedLineV(CDC& dc, int x, int top, int height)
{
    for (int y = top; y < top + height; y += 4)
    {
        dc.MoveTo(x, y);
        dc.LineTo(x, y + 2);
    }
}
