// CWnd: a thin window class of the MFC subset over Win32. Instead of message maps the
// window procedure calls the virtual WindowProc, which dispatches the messages the
// library's windows use to virtual On... handlers; every handler's default passes the
// message on to DefWindowProcA through Default().
#pragma once

#include <windows.h>

#include "MfcDC.h"
#include "MfcGdiObjects.h"
#include "MfcObject.h"
#include "MfcPoint.h"
#include "MfcRect.h"

class CWnd : public CObject
{
public:
    CWnd();
    // Destroys a window still open. Derived classes that handle WM_DESTROY destroy the
    // window in their own destructor, while their handlers are still in effect.
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The CWnd that owns hWnd through this class's window procedure, else NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // lpszClassName NULL uses the subset's own class (double clicks enabled, no
    // background brush, arrow cursor). A child window takes nID as its identifier.
    virtual BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                          DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();

    // Name of the subset's own window class.
    static const char* GetDefaultClassName();

    BOOL IsWindow() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void GetClientRect(LPRECT lpRect) const;
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL);
    BOOL KillTimer(UINT_PTR nIDEvent);

    HWND SetCapture();
    // Releases the mouse only when this window holds it.
    BOOL ReleaseCapture();
    HWND SetFocus();

    HDC GetDC();
    int ReleaseDC(HDC hDC);

    // windows.h maps the names to SendMessageA and PostMessageA.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

    HWND m_hWnd;

protected:
    // Dispatches a message to the handlers below; messages without a handler go to
    // DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the last message (WM_NCDESTROY), when the handle is already let go.
    virtual void PostNcDestroy();

    // The default processing of the message being handled.
    LRESULT Default();

    virtual int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual UINT OnGetDlgCode();
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    // pWnd: the window that takes the mouse capture (NULL when none or not a CWnd).
    virtual void OnCaptureChanged(CWnd* pWnd);

private:
    friend const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon);

    static LRESULT CALLBACK StdWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The message being handled, for Default().
    MSG m_currentMsg;
};

// Registers, once per set of arguments, a window class of this subset's window procedure
// with the given class styles, cursor, background brush and icon, and answers its name
// (valid for the life of the process) for CWnd::CreateEx; NULL when it cannot be registered.
const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL,
                                HICON hIcon = NULL);
