/*
 * Wraps a GDI device context handle, with drawing calls that return a failure value or do nothing
 * while no handle is held. The handle is either created here and owned, or attached and merely
 * borrowed; m_bOwned records which, and decides whether DeleteDC destroys it. CPaintDC and
 * CClientDC borrow a window's handle for their own lifetime and give it back in their destructors,
 * before the base destructor runs.
 */
#include "MfcDC.h"

#include "MfcWnd.h"

#include <string.h>

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bOwned(FALSE)
{
}

CDC::~CDC()
{
    if (m_bOwned)
        DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // Refuses while a handle is held, since overwriting it would lose an owned context without
    // deleting it.
    if (m_hDC)
        return FALSE;
    HDC hDC = ::CreateCompatibleDC(pDC ? pDC->GetSafeHdc() : NULL);
    if (!hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Read before Detach, which clears the flag. A borrowed handle is only forgotten, and the call
    // still reports TRUE.
    BOOL owned = m_bOwned;
    HDC hDC = Detach();
    return owned ? ::DeleteDC(hDC) : TRUE;
}

BOOL CDC::Attach(HDC hDC)
{
    if (m_hDC || !hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bOwned = FALSE;
    return TRUE;
}

// Ownership passes to the caller, who must then delete a handle that CreateCompatibleDC made.
HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    m_bOwned = FALSE;
    return hDC;
}

// Answers the object selected before, which callers need in order to restore it before deleting
// the new one.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (!m_hDC || !hObject)
        return NULL;
    return ::SelectObject(m_hDC, hObject);
}

HGDIOBJ CDC::SelectObject(CGdiObject* pObject)
{
    return pObject ? SelectObject(pObject->GetSafeHandle()) : NULL;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return m_hDC ? ::SetTextColor(m_hDC, crColor) : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return m_hDC ? ::SetBkColor(m_hDC, crColor) : CLR_INVALID;
}

int CDC::SetBkMode(int nBkMode)
{
    return m_hDC ? ::SetBkMode(m_hDC, nBkMode) : 0;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor)
{
    if (!m_hDC || !lpRect)
        return;
    // An opaque ExtTextOut without text fills the rectangle with the background colour, so no
    // brush is needed; the colour set before is put back afterwards.
    COLORREF previous = ::SetBkColor(m_hDC, crColor);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, previous);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor)
{
    // The right and bottom edges are exclusive: x = 10 with cx = 5 fills columns 10 to 14.
    RECT rc = { x, y, x + cx, y + cy };
    FillSolidRect(&rc, crColor);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous = { 0, 0 };
    if (m_hDC)
        ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous.x, previous.y);
}

BOOL CDC::LineTo(int x, int y)
{
    return m_hDC ? ::LineTo(m_hDC, x, y) : FALSE;
}

BOOL CDC::TextOut(int x, int y, const char* lpszString, int nCount)
{
    if (!m_hDC || !lpszString || nCount < 0)
        return FALSE;
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str.GetString(), str.GetLength());
}

CSize CDC::GetTextExtent(const char* lpszString, int nCount) const
{
    SIZE size = { 0, 0 };
    if (m_hAttribDC && lpszString && nCount >= 0)
        ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return CSize(size.cx, size.cy);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (!m_hDC)
        return FALSE;
    // A null source suits raster operations that read no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->GetSafeHdc() : NULL, xSrc, ySrc, dwRop);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return m_hDC ? ::GetPixel(m_hDC, x, y) : CLR_INVALID;
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    if (!m_hDC)
        return ERROR;
    // A null region removes the clipping. GDI selects a copy, so the caller keeps its own region.
    return ::SelectClipRgn(m_hDC, pRgn ? (HRGN)pRgn->GetSafeHandle() : NULL);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    if (!m_hDC || !lpPoints || nCount < 2)
        return FALSE;
    return ::Polygon(m_hDC, lpPoints, nCount);
}

CSize CDC::TabbedTextOut(int x, int y, const char* lpszString, int nCount, int nTabPositions,
                         const int* lpnTabStopPositions, int nTabOrigin)
{
    if (!m_hDC || !lpszString || nCount < 0)
        return CSize(0, 0);
    LONG extent = ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions,
                                   const_cast<int*>(lpnTabStopPositions), nTabOrigin);
    // GDI packs the extent into one value, height in the high word and width in the low:
    // 0x00100040 is 64 wide and 16 high.
    return CSize((DWORD)extent);
}

CSize CDC::GetTabbedTextExtent(const char* lpszString, int nCount, int nTabPositions,
                               const int* lpnTabStopPositions) const
{
    if (!m_hAttribDC || !lpszString || nCount < 0)
        return CSize(0, 0);
    DWORD extent = ::GetTabbedTextExtentA(m_hAttribDC, lpszString, nCount, nTabPositions,
                                          const_cast<int*>(lpnTabStopPositions));
    return CSize(extent);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : NULL)
{
    memset(&m_ps, 0, sizeof(m_ps));
    // BeginPaint fills m_ps, which is kept as a member because EndPaint needs the same structure.
    if (m_hWnd)
        Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    if (m_hWnd)
        ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already released the handle, so it is dropped without being deleted.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : NULL)
{
    if (m_hWnd)
        Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    // Detach hands back the handle that ReleaseDC needs and leaves the base destructor nothing to
    // do; it is null when GetDC failed.
    HDC hDC = Detach();
    if (m_hWnd && hDC)
        ::ReleaseDC(m_hWnd, hDC);
}
