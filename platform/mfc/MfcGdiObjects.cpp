/*
 * Creates GDI objects and ties each handle to one wrapper. The Create methods make the new handle
 * first and pass it to Attach, which deletes the old one before storing it, so a failed system
 * call also leaves the wrapper empty. Attach and the destructor both delete through DeleteObject.
 */
#include "MfcGdiObjects.h"

#include "MfcDC.h"

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// hObject must differ from the handle already owned, which is deleted before the store.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    DeleteObject();
    m_hObject = hObject;
    return hObject != NULL;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // The member is cleared before the system call, so a failed delete is not tried again. Select
    // the object out of its DC first, as ::DeleteObject fails on a selected one.
    HGDIOBJ hObject = Detach();
    return ::DeleteObject(hObject);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, const char* lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // Unlike a failed system call below, this return keeps the bitmap owned so far.
    if (!pDC || !pDC->GetSafeHdc())
        return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

SIZE CBitmap::GetBitmapDimension() const
{
    SIZE size = { 0, 0 };
    BITMAP bm;
    if (m_hObject && ::GetObjectA(m_hObject, sizeof(bm), &bm) == sizeof(bm))
    {
        size.cx = bm.bmWidth;
        size.cy = bm.bmHeight;
    }
    return size;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    // Right and bottom edges lie outside: a region made from (0, 0, 10, 10) holds (9, 9) but not
    // (10, 10).
    return m_hObject ? ::PtInRegion((HRGN)m_hObject, x, y) : FALSE;
}
