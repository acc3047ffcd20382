// GDI object wrappers of the MFC subset: CGdiObject and its pen, brush, font, bitmap
// and region classes. Each owns its handle and deletes it when destroyed.
#pragma once

#include <windows.h>

#include "MfcObject.h"

class CDC;

class CGdiObject : public CObject
{
public:
    CGdiObject() : m_hObject(NULL) {}
    ~CGdiObject() override;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    // Takes ownership of a handle (any handle owned before is deleted first).
    BOOL Attach(HGDIOBJ hObject);
    // Gives up ownership and returns the handle.
    HGDIOBJ Detach();
    // Deletes the owned handle; FALSE when there was none.
    BOOL DeleteObject();

    HGDIOBJ m_hObject;
};

class CPen : public CGdiObject
{
public:
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return (HPEN)m_hObject; }
};

class CBrush : public CGdiObject
{
public:
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return (HBRUSH)m_hObject; }
};

class CFont : public CGdiObject
{
public:
    // windows.h maps the name to CreateFontA; the arguments are those of CreateFontA.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                    BYTE nPitchAndFamily, const char* lpszFacename);
    operator HFONT() const { return (HFONT)m_hObject; }
};

class CBitmap : public CGdiObject
{
public:
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Size in pixels of the bitmap; (0, 0) when there is none.
    SIZE GetBitmapDimension() const;
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
};

class CRgn : public CGdiObject
{
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL PtInRegion(int x, int y) const;
    operator HRGN() const { return (HRGN)m_hObject; }
};
