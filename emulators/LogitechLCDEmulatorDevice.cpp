/*
 * Holds one emulated LCD as a "Device%d" section of a description file describes it, and owns the
 * window that shows it. Init has to come before CreateWnd, because the window takes its image size
 * from the loaded width and height, and its client size from these and the zoom. Pictures pass
 * through this object to the window, which draws them. Button state runs the other way: the
 * window's timer calls ProcessSoftButtons, which asks for the key states and reports changes to
 * the emulator.
 */
#include "LogitechLCDEmulatorDevice.h"

#include <string.h>

#include "LogitechLCDEmulator.h"
#include "LogitechLCDEmulatorDeviceWnd.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "ui/UiKeyState.h"

namespace
{
const char kWindowTitle[] = "Logitech LCD emulator";
const DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;  // 0x80C80000
const DWORD kWindowExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;  // 0x88
const UINT kWindowClassStyle = CS_OWNDC | CS_DBLCLKS;           // 0x28
// Largest side of the window's client area in screen pixels; a description file that
// asks for more gets no window rather than an overflowing size.
const DWORD kMaxClientSide = 16384;

// Reads the hexadecimal keys pszFormat (0, 1, ...) into pValues until the first empty
// value; that entry and all later ones keep their values.
void ReadHexKeys(const CEmulatorDescriptionFile& file, const char* pszSection, const char* pszFormat,
                 DWORD* pValues, int nCount)
{
    for (int i = 0; i < nCount; i++)
    {
        // A gap ends the list: with Color0 and Color2 in the file but no Color1, just Color0 is
        // loaded.
        CString strKey = CEmulatorDescriptionFile::Name(pszFormat, i);
        if (file.ReadString(pszSection, strKey).IsEmpty())
            break;
        file.ReadHex(pszSection, strKey, pValues[i]);
    }
}
} // namespace

CLogitechLCDEmulatorDevice::CLogitechLCDEmulatorDevice(CLogitechLCDEmulator* pEmulator)
    : m_dwWidth(0), m_dwHeight(0), m_dwBpp(0), m_dwNumSoftButtons(0), m_nHandle(-1), m_dwZoom(0),
      m_dwLastSoftButtons(0), m_pEmulator(pEmulator), m_pWnd(NULL)
{
    memset(m_dwColors, 0, sizeof(m_dwColors));
    memset(m_dwSoftButtons, 0, sizeof(m_dwSoftButtons));
}

// The window points back to this object and uses it in its OnDestroy, so it has to go while this
// object is still whole.
CLogitechLCDEmulatorDevice::~CLogitechLCDEmulatorDevice()
{
    DestroyWnd();
}

int CLogitechLCDEmulatorDevice::Init(const char* pszPath, int nSection)
{
    if (!pszPath)
        return 0;
    return Init(CEmulatorDescriptionFile(pszPath), nSection);
}

int CLogitechLCDEmulatorDevice::Init(const CEmulatorDescriptionFile& file, int nSection)
{
    CString strSection = CEmulatorDescriptionFile::Name("Device%d", nSection);
    file.ReadDec(strSection, "Width", m_dwWidth);
    file.ReadDec(strSection, "Height", m_dwHeight);
    file.ReadDec(strSection, "Bpp", m_dwBpp);
    file.ReadDec(strSection, "NumSoftButtons", m_dwNumSoftButtons);
    ReadHexKeys(file, strSection, "Color%d", m_dwColors, MAX_COLORS);
    ReadHexKeys(file, strSection, "SoftButton%d", m_dwSoftButtons, MAX_SOFT_BUTTONS);
    file.ReadDec(strSection, "Zoom", m_dwZoom);
    // A zoom of 0 would shrink the client area and the stretched picture to nothing.
    if (!m_dwZoom)
        m_dwZoom = 1;
    m_nHandle = nSection;
    // The handle and the values read stay stored even when the result is 0.
    return m_dwWidth && m_dwHeight && m_dwBpp ? 1 : 0;
}

DWORD CLogitechLCDEmulatorDevice::GetColor(int i) const
{
    return i >= 0 && i < MAX_COLORS ? m_dwColors[i] : 0;
}

DWORD CLogitechLCDEmulatorDevice::GetSoftButton(int i) const
{
    return i >= 0 && i < MAX_SOFT_BUTTONS ? m_dwSoftButtons[i] : 0;
}

// Can be called again: a live window is left alone, and after a failed attempt the window object
// is kept and creation is tried anew.
void CLogitechLCDEmulatorDevice::CreateWnd()
{
    if (!m_pWnd)
    {
        m_pWnd = new CLogitechLCDEmulatorDeviceWnd();
        m_pWnd->SetDevice(this);
    }
    if (m_pWnd->IsWindow())
        return;

    // The LCD inside a border of one LCD pixel, zoomed.
    if (m_dwWidth > kMaxClientSide || m_dwHeight > kMaxClientSide || m_dwZoom > kMaxClientSide)
        return;
    // Each factor was bounded first, so the product cannot wrap: at most 16386 * 16384, which fits
    // 32 bits. A 160x43 LCD at zoom 2 gives 324x90.
    DWORD dwClientWidth = (m_dwWidth + 2) * m_dwZoom;
    DWORD dwClientHeight = (m_dwHeight + 2) * m_dwZoom;
    if (dwClientWidth > kMaxClientSide || dwClientHeight > kMaxClientSide)
        return;
    // AdjustWindowRectEx grows the client rectangle outwards, which makes left and top negative;
    // the offset then brings the window's corner back to 0,0.
    RECT rc = {0, 0, (LONG)dwClientWidth, (LONG)dwClientHeight};
    ::AdjustWindowRectEx(&rc, kWindowStyle, FALSE, WS_EX_TOOLWINDOW);
    ::OffsetRect(&rc, -rc.left, -rc.top);

    const char* pszClass =
        AfxRegisterWndClass(kWindowClassStyle, ::LoadCursorA(NULL, (const char*)IDC_ARROW), NULL, NULL);
    if (!pszClass)
        return;
    if (!m_pWnd->CreateEx(kWindowExStyle, pszClass, kWindowTitle, kWindowStyle, rc, NULL, 0))
        return;
    if (m_pEmulator)
        m_pEmulator->OnDeviceWndCreated(m_pWnd);
    m_pWnd->ShowWindow(SW_SHOW);
}

void CLogitechLCDEmulatorDevice::DestroyWnd()
{
    if (!m_pWnd)
        return;
    // DestroyWindow runs the window's OnDestroy before it returns, so the timer is stopped and the
    // emulator told before the object is deleted.
    if (m_pWnd->IsWindow())
        m_pWnd->DestroyWindow();
    delete m_pWnd;
    m_pWnd = NULL;
}

void CLogitechLCDEmulatorDevice::RedrawWnd()
{
    if (m_pWnd && m_pWnd->IsWindow())
        m_pWnd->RedrawWindow(NULL, NULL, CLogitechLCDEmulatorDeviceWnd::REDRAW_FLAGS);
}

DWORD CLogitechLCDEmulatorDevice::UpdateBitmap(const lgLcdBitmapHeader* pBitmap)
{
    if (!m_pWnd)
        return CLogitechLCDEmulator::LCD_INVALID_PARAMETER;
    return m_pWnd->UpdateBitmap(pBitmap);
}

bool CLogitechLCDEmulatorDevice::SetBackground(int nColor, BYTE* pPixels)
{
    if (!m_pWnd)
        return false;
    return m_pWnd->SetBackground(nColor, pPixels);
}

bool CLogitechLCDEmulatorDevice::IsSoftButtonPressed(DWORD i) const
{
    // The count comes from the file and may exceed the array, so both limits are needed. A key
    // code of 0 means that no key is assigned.
    if (i >= m_dwNumSoftButtons || i >= (DWORD)MAX_SOFT_BUTTONS || !m_dwSoftButtons[i])
        return false;
    return UiIsKeyDown((int)m_dwSoftButtons[i]) != 0;
}

void CLogitechLCDEmulatorDevice::ProcessSoftButtons()
{
    DWORD dwMask = 0;
    // The mask has room for 32 buttons; a larger count from the file is cut there.
    for (DWORD i = 0; i < m_dwNumSoftButtons && i < 32; i++)
    {
        if (IsSoftButtonPressed(i))
            dwMask |= 1u << i;
    }
    // Bit i stands for button i, so buttons 0 and 2 held together give 5. A key that stays down is
    // reported once, not at each timer tick.
    if (dwMask != m_dwLastSoftButtons)
    {
        if (m_pEmulator)
            m_pEmulator->OnSoftButtonsChanged(m_nHandle, dwMask);
        m_dwLastSoftButtons = dwMask;
    }
}
