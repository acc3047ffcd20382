// Device contexts of the MFC subset: CDC (a memory or attached DC with drawing
// helpers), CPaintDC (BeginPaint/EndPaint) and CClientDC (GetDC/ReleaseDC).
#pragma once

#include <windows.h>

#include "MfcGdiObjects.h"
#include "MfcObject.h"
#include "MfcPoint.h"
#include "MfcRect.h"
#include "MfcSize.h"
#include "MfcString.h"

class CWnd;

class CDC : public CObject
{
public:
    CDC();
    // A DC made by CreateCompatibleDC is deleted here; an attached one is only let go.
    ~CDC() override;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    // Wraps a DC owned elsewhere; it is not deleted by this object.
    BOOL Attach(HDC hDC);
    HDC Detach();

    // Each returns the object that was selected before (NULL without a DC).
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    HGDIOBJ SelectObject(CGdiObject* pObject);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);
    int SetBkMode(int nBkMode);

    // Solid fills that leave the background colour as it was.
    void FillSolidRect(LPCRECT lpRect, COLORREF crColor);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor);

    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);

    // windows.h maps the name to TextOutA.
    BOOL TextOut(int x, int y, const char* lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);

    // Measured on the attribute DC (the same DC in this subset).
    CSize GetTextExtent(const char* lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    COLORREF GetPixel(int x, int y) const;

    // pRgn NULL removes the clip region.
    int SelectClipRgn(CRgn* pRgn);
    // Filled with the current brush, outlined with the current pen.
    BOOL Polygon(const POINT* lpPoints, int nCount);
    // Text with tab stops (nTabPositions of them at lpnTabStopPositions), tabs expanded
    // from nTabOrigin; the extent of the text drawn or measured.
    CSize TabbedTextOut(int x, int y, const char* lpszString, int nCount, int nTabPositions,
                        const int* lpnTabStopPositions, int nTabOrigin);
    CSize GetTabbedTextExtent(const char* lpszString, int nCount, int nTabPositions,
                              const int* lpnTabStopPositions) const;

    HDC m_hDC;
    HDC m_hAttribDC;

protected:
    BOOL m_bOwned; // created by CreateCompatibleDC
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
