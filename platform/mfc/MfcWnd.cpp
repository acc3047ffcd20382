/*
 * Ties Win32 windows to C++ objects and turns window messages into virtual calls. CreateEx passes
 * the object to Windows, and StdWndProc stores it as a window property when WM_NCCREATE arrives.
 * From then on each message goes through StdWndProc to WindowProc and on to an On... handler,
 * whose base version hands the message to Windows through Default. WM_NCDESTROY cuts the tie
 * again. The thin wrappers around Win32 calls return 0, NULL or FALSE while no window is attached.
 */
#include "MfcWnd.h"

#include <stdio.h>
#include <string.h>
#include <windowsx.h>

#include <list>
#include <string>

namespace
{
const char kWndProp[] = "GpuHalMfcWnd";
const char kDefaultClassName[] = "GpuHalMfcWnd";

// The module that holds this code (the library or a test executable).
HINSTANCE CodeModule()
{
    // With the FROM_ADDRESS flag the second argument is any address inside the wanted module, not
    // a name. The reference count is left alone, so the handle needs no release.
    HMODULE hModule = NULL;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              kDefaultClassName, &hModule))
        hModule = ::GetModuleHandleA(NULL);
    return hModule;
}

CPoint PointFromLParam(LPARAM lParam)
{
    // The macros keep the sign, which matters left of or above the origin: a low word of 0xFFF6
    // gives x = -10.
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}
} // namespace

CWnd::CWnd() : m_hWnd(NULL)
{
    memset(&m_currentMsg, 0, sizeof(m_currentMsg));
}

CWnd::~CWnd()
{
    // At this point the derived part is already gone, so the messages sent here reach CWnd's own
    // handlers. A class that needs its OnDestroy or PostNcDestroy override must destroy the window
    // earlier.
    if (m_hWnd)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    return reinterpret_cast<CWnd*>(::GetPropA(hWnd, kWndProp));
}

const char* CWnd::GetDefaultClassName()
{
    return kDefaultClassName;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                    DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // One object stands for one window at a time.
    if (m_hWnd)
        return FALSE;
    HINSTANCE hInstance = CodeModule();
    if (!lpszClassName)
    {
        WNDCLASSA wc;
        // Only tests whether the class exists already; the registration is done once and shared by
        // later windows.
        if (!::GetClassInfoA(hInstance, kDefaultClassName, &wc))
        {
            memset(&wc, 0, sizeof(wc));
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = StdWndProc;
            wc.hInstance = hInstance;
            wc.hCursor = ::LoadCursorA(NULL, (const char*)IDC_ARROW);
            wc.lpszClassName = kDefaultClassName;
            if (!::RegisterClassA(&wc))
                return FALSE;
        }
        lpszClassName = kDefaultClassName;
    }
    HWND hParent = pParentWnd ? pParentWnd->m_hWnd : NULL;
    // For a child window this parameter carries the control ID; for other windows nID is not used.
    HMENU hMenu = (dwStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : NULL;
    // Windows takes a size, not corners: the rectangle (10, 20, 110, 70) becomes 100 by 50 at (10,
    // 20). The last argument is how StdWndProc finds the object.
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName ? lpszWindowName : "", dwStyle,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  hParent, hMenu, hInstance, this);
    // StdWndProc sets m_hWnd during the call, so a class with a different window procedure yields
    // FALSE. hWnd is tested first, so after a failed creation the object is not read.
    return hWnd != NULL && m_hWnd == hWnd;
}

// Returns a class name built from the arguments, so equal arguments share one class. The result
// stays valid for the life of the process's copy of this code, or is NULL if registration fails.
const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The names handed out so far; list nodes keep their place, so the names stay valid.
    static std::list<std::string> s_names;
    char szName[96];
    snprintf(szName, sizeof(szName), "%s:%X:%p:%p:%p", kDefaultClassName, nClassStyle, (void*)hCursor,
             (void*)hbrBackground, (void*)hIcon);
    for (const std::string& name : s_names)
    {
        if (name == szName)
            return name.c_str();
    }
    HINSTANCE hInstance = CodeModule();
    WNDCLASSA wc;
    // The class can exist without being in the list; then its name is just recorded.
    if (!::GetClassInfoA(hInstance, szName, &wc))
    {
        memset(&wc, 0, sizeof(wc));
        wc.style = nClassStyle;
        wc.lpfnWndProc = CWnd::StdWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = szName;
        if (!::RegisterClassA(&wc))
            return NULL;
    }
    s_names.push_back(szName);
    return s_names.back().c_str();
}

BOOL CWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // StdWndProc clears m_hWnd while this call runs, and PostNcDestroy may delete the object, so
    // no member is used afterwards.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::IsWindow() const
{
    return m_hWnd && ::IsWindow(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return m_hWnd ? ::ShowWindow(m_hWnd, nCmdShow) : FALSE;
}

BOOL CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    return m_hWnd ? ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint) : FALSE;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    if (!m_hWnd || !::GetClientRect(m_hWnd, lpRect))
        ::SetRectEmpty(lpRect);
}

void CWnd::Invalidate(BOOL bErase)
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, NULL, bErase);
}

void CWnd::UpdateWindow()
{
    if (m_hWnd)
        ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? (HRGN)prgnUpdate->GetSafeHandle() : NULL, flags);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    if (!m_hWnd)
    {
        if (lpRect)
            ::SetRectEmpty(lpRect);
        return FALSE;
    }
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return m_hWnd ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return m_hWnd ? ::KillTimer(m_hWnd, nIDEvent) : FALSE;
}

HWND CWnd::SetCapture()
{
    return m_hWnd ? ::SetCapture(m_hWnd) : NULL;
}

BOOL CWnd::ReleaseCapture()
{
    // Only a capture held by this window is released, so another window's capture stays in place.
    if (!m_hWnd || ::GetCapture() != m_hWnd)
        return FALSE;
    return ::ReleaseCapture();
}

HWND CWnd::SetFocus()
{
    return m_hWnd ? ::SetFocus(m_hWnd) : NULL;
}

HDC CWnd::GetDC()
{
    return m_hWnd ? ::GetDC(m_hWnd) : NULL;
}

int CWnd::ReleaseDC(HDC hDC)
{
    return (m_hWnd && hDC) ? ::ReleaseDC(m_hWnd, hDC) : 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::PostMessageA(m_hWnd, message, wParam, lParam) : FALSE;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->GetSafeHandle() : NULL), bRedraw);
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    // WM_NCCREATE brings the pointer given to CreateWindowExA. Messages that arrive before it have
    // no object yet and go to the default procedure.
    if (!pWnd && message == WM_NCCREATE && lParam)
    {
        pWnd = reinterpret_cast<CWnd*>(reinterpret_cast<LPCREATESTRUCTA>(lParam)->lpCreateParams);
        // An object that already has a window is not attached to a second one.
        if (pWnd && !pWnd->m_hWnd && ::SetPropA(hWnd, kWndProp, pWnd))
            pWnd->m_hWnd = hWnd;
        else
            pWnd = NULL;
    }
    if (!pWnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);

    // Handlers can cause nested messages, such as a WM_SIZE from MoveWindow. Restoring the outer
    // message afterwards lets a later Default() in the outer handler pass on the right one. The
    // object must therefore outlive WindowProc.
    MSG previous = pWnd->m_currentMsg;
    pWnd->m_currentMsg.hwnd = hWnd;
    pWnd->m_currentMsg.message = message;
    pWnd->m_currentMsg.wParam = wParam;
    pWnd->m_currentMsg.lParam = lParam;
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    pWnd->m_currentMsg = previous;

    if (message == WM_NCDESTROY)
    {
        ::RemovePropA(hWnd, kWndProp);
        pWnd->m_hWnd = NULL;
        // Comes last because an override may delete the object; only the local result is used
        // after it.
        pWnd->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
    {
        // The device context is borrowed from the message, so it is attached just for the handler
        // call and detached before dc goes out of scope.
        CDC dc;
        dc.Attach((HDC)wParam);
        BOOL erased = OnEraseBkgnd(&dc);
        dc.Detach();
        return erased;
    }
    case WM_SIZE:
        OnSize((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown((UINT)wParam, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp((UINT)wParam, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk((UINT)wParam, PointFromLParam(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown((UINT)wParam, PointFromLParam(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp((UINT)wParam, PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove((UINT)wParam, PointFromLParam(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Unlike the other mouse messages here, this one carries screen coordinates.
        return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointFromLParam(lParam));
    case WM_KEYDOWN:
        // The low word is the repeat count and the high word the key flags: 0x001E0001 gives 1 and
        // 0x1E.
        OnKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        OnTimer((UINT_PTR)wParam);
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_SETFOCUS:
        // The handler gets NULL when the other window has no CWnd attached.
        OnSetFocus(FromHandlePermanent((HWND)wParam));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandlePermanent((HWND)wParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(FromHandlePermanent((HWND)lParam));
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::DefWindowProcA(m_hWnd, message, wParam, lParam) : 0;
}

void CWnd::PostNcDestroy()
{
}

LRESULT CWnd::Default()
{
    // Sends the message with its original parameters, so arguments a handler has changed have no
    // effect here.
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCTA)
{
    // An override that returns -1 makes the window creation fail.
    return (int)Default();
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnPaint()
{
    // The default handling validates the update region. An override must do so too, for instance
    // with BeginPaint and EndPaint, or WM_PAINT keeps coming.
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return (BOOL)Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    // The default procedure passes the wheel message on to the parent window.
    return (BOOL)Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

UINT CWnd::OnGetDlgCode()
{
    // An override can return DLGC_ flags, for example to receive arrow keys inside a dialog.
    return (UINT)Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
