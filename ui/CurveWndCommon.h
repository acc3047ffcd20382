// Pieces the two curve editor windows (fan speed and voltage/frequency) share: value
// truncation and scales, the arrow key step, the colour blend, the host-text number
// format, the button bar's buttons and its hit test, the font and dashed lines.
#pragma once

#include <windows.h>

#include "Mfc.h"

// value truncated to int after bounding it to [-bound, bound] (NaN gives 0), so that
// the conversion is always defined.
int CurveWndTrunc(float value, float bound);

// Pixels per unit; an empty range, or one that gives no finite scale, gives 0.
float CurveWndSafeScale(float pixels, float range);

// One arrow key step from v: by 1, or with ctrl to the next multiple of 10 in that
// direction (strictly above or below v).
int CurveWndStep(int v, bool up, int ctrl);

// Per colour byte (red, green, blue): (b - a) * t + a truncated; factors outside 0..1
// saturate at 0 and 255. The top byte of the result is 0.
COLORREF CurveWndBlend(COLORREF a, COLORREF b, float t);

// A host's translated text with its first "%d" replaced by the number; the text is
// never used as a printf format.
CString CurveWndFormatNumber(const CString& text, int number);

// One button of the button bar: the shown view's button is inverted (background
// colour on the text colour), the hovered one lighter than the bar; the caption
// (already through the window's LoadStringA) stands 4 pixels inside.
void CurveWndDrawButton(CDC& dc, const RECT& rect, const CString& caption, int selected, int hovered,
                        COLORREF bgndColor, COLORREF gridColor, COLORREF textColor);

// The index of the first of the first count button rectangles (at most all of them)
// that holds pt, -1 for none.
template <size_t N>
int CurveWndButtonAt(const RECT (&rects)[N], DWORD count, POINT pt)
{
    for (DWORD i = 0; i < count && i < N; i++)
    {
        if (::PtInRect(&rects[i], pt))
            return (int)i;
    }
    return -1;
}

// The window's font: the given height (negative: character height), at least 9 pixels
// high whatever the scale made of it.
void CurveWndCreateFont(CFont& font, int height);

// Dashed lines of 2-pixel dashes every 4 pixels: horizontal at y from x = left while
// x < left + width, vertical at x from y = top while y < top + height.
void CurveWndDashedLineH(CDC& dc, int left, int width, int y);
void CurveWndDashedLineV(CDC& dc, int x, int top, int height);

// WM_PAINT of an editor window: the off-screen surface is prepared first when it has
// none yet (prepared 0), then the update rectangle is drawn through it.
template <class Wnd>
void CurveWndPaint(Wnd& wnd, int prepared)
{
    if (!prepared)
    {
        CClientDC dc(&wnd);
        wnd.PrepareMemDC(&dc);
    }
    CRect update;
    wnd.GetUpdateRect(&update, FALSE);
    CPaintDC dc(&wnd);
    wnd.Draw(&dc, update);
}

// After a resize: the off-screen surface is made again at the new client size.
template <class Wnd>
void CurveWndRenewSurface(Wnd& wnd)
{
    wnd.DestroyMemDC();
    CClientDC dc(&wnd);
    wnd.PrepareMemDC(&dc);
}
