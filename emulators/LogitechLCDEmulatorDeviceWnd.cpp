/*
 * Shows an emulated LCD in a window: pictures are written pixel by pixel into m_image, and
 * painting stretches that image by the zoom onto a memory bitmap and copies the part to be updated
 * to the screen. SetDevice has to run before pictures arrive, since it sizes the image and
 * describes it in m_bitmapInfo. The memory DC and bitmap follow the client area: OnSize rebuilds
 * them, OnPaint makes them when they are missing and OnDestroy frees them. The timer started in
 * OnCreate drives the device's soft buttons.
 */
#include "LogitechLCDEmulatorDeviceWnd.h"

#include <string.h>

#include "LogitechLCDEmulator.h"
#include "LogitechLCDEmulatorDevice.h"

CLogitechLCDEmulatorDeviceWnd::CLogitechLCDEmulatorDeviceWnd()
    : m_pMemDC(NULL), m_pMemBitmap(NULL), m_pDevice(NULL), m_nTimerID(0)
{
    memset(&m_bitmapInfo, 0, sizeof(m_bitmapInfo));
}

CLogitechLCDEmulatorDeviceWnd::~CLogitechLCDEmulatorDeviceWnd()
{
    // Destroyed here and not left to the base destructor, so that the messages still reach this
    // class's OnDestroy.
    if (IsWindow())
        DestroyWindow();
    DestroyMemDC();
}

void CLogitechLCDEmulatorDeviceWnd::SetDevice(CLogitechLCDEmulatorDevice* pDevice)
{
    m_pDevice = pDevice;
    m_image.Destroy();
    // A size that CDIB refuses leaves the image empty; drawing then sets no pixel.
    if (pDevice)
        m_image.Create((long)pDevice->GetWidth(), (long)pDevice->GetHeight(), IMAGE_DEPTH, 0);
    // Zeroed fields also mean an uncompressed image (BI_RGB), for which GDI accepts an image size
    // of 0.
    memset(&m_bitmapInfo, 0, sizeof(m_bitmapInfo));
    BITMAPINFOHEADER& header = m_bitmapInfo.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = m_image.GetWidth();
    header.biHeight = m_image.GetHeight();  // positive: the rows are stored bottom-up
    header.biPlanes = 1;
    header.biBitCount = m_image.GetDepth();
}

// Takes each channel to three quarters, rounded down: 255 becomes 191. Multiplying before dividing
// keeps the precision.
COLORREF CLogitechLCDEmulatorDeviceWnd::DimColor(COLORREF color)
{
    DWORD r = (color & 0xFF) * 3 / 4;
    DWORD g = ((color >> 8) & 0xFF) * 3 / 4;
    DWORD b = ((color >> 16) & 0xFF) * 3 / 4;
    return RGB(r, g, b);
}

// Expects one byte per pixel, 160 * 43 = 6880 in all; values from 128 up count as lit.
void CLogitechLCDEmulatorDeviceWnd::DrawMono(const BYTE* pPixels)
{
    DWORD dwOff = m_pDevice->GetColor(0);
    DWORD dwOn = m_pDevice->GetColor(1);
    for (int x = 0; x < LGLCD_BMP_WIDTH; x++)
    {
        for (int y = 0; y < LGLCD_BMP_HEIGHT; y++)
            m_image.SetPixel(x, y, pPixels[y * LGLCD_BMP_WIDTH + x] >= 128 ? dwOn : dwOff);
    }
}

void CLogitechLCDEmulatorDeviceWnd::DrawColor(const BYTE* pPixels)
{
    for (int x = 0; x < LGLCD_QVGA_BMP_WIDTH; x++)
    {
        for (int y = 0; y < LGLCD_QVGA_BMP_HEIGHT; y++)
        {
            DWORD dwPixel;
            // Pixels are four bytes each, so x=1, y=1 lies at offset 4 * (320 + 1) = 1284. The
            // copy needs no alignment, and the mask below drops the fourth byte.
            memcpy(&dwPixel, pPixels + 4 * (y * LGLCD_QVGA_BMP_WIDTH + x), sizeof(dwPixel));
            m_image.SetPixel(x, y, dwPixel & 0xFFFFFF);
        }
    }
}

DWORD CLogitechLCDEmulatorDeviceWnd::UpdateBitmap(const lgLcdBitmapHeader* pBitmap)
{
    // The format has to be known before the cast below, which reads pixels beyond the header.
    if (!IsWindow() || !pBitmap || !m_pDevice || pBitmap->Format != LGLCD_BMP_FORMAT_160x43x1)
        return CLogitechLCDEmulator::LCD_INVALID_PARAMETER;
    DrawMono(reinterpret_cast<const lgLcdBitmap160x43x1*>(pBitmap)->pixels);
    RedrawWindow(NULL, NULL, REDRAW_FLAGS);
    return CLogitechLCDEmulator::LCD_SUCCESS;
}

bool CLogitechLCDEmulatorDeviceWnd::SetBackground(int nColor, BYTE* pPixels)
{
    if (!IsWindow() || !pPixels || !m_pDevice)
        return false;
    // This changes the image without a repaint; the pixels appear when the window is next painted.
    // The buffer must have the size of the chosen format, as no length is passed.
    if (nColor)
        DrawColor(pPixels);
    else
        DrawMono(pPixels);
    return true;
}

void CLogitechLCDEmulatorDeviceWnd::PrepareMemDC(CDC* pDC)
{
    DestroyMemDC();
    CRect rc;
    GetClientRect(&rc);
    // An empty client area, as in a minimized window, still gets a 1x1 bitmap.
    int cx = rc.Width() > 0 ? rc.Width() : 1;
    int cy = rc.Height() > 0 ? rc.Height() : 1;
    m_pMemDC = new CDC();
    m_pMemDC->CreateCompatibleDC(pDC);
    m_pMemBitmap = new CBitmap();
    // Made from pDC, not from the new memory DC, which starts with a monochrome bitmap and would
    // yield another one.
    m_pMemBitmap->CreateCompatibleBitmap(pDC, cx, cy);
}

void CLogitechLCDEmulatorDeviceWnd::DestroyMemDC()
{
    delete m_pMemDC;
    m_pMemDC = NULL;
    delete m_pMemBitmap;
    m_pMemBitmap = NULL;
}

void CLogitechLCDEmulatorDeviceWnd::Draw(CDC* pDC, CRect rcUpdate)
{
    if (!pDC || !m_pMemDC || !m_pMemBitmap)
        return;
    HGDIOBJ hOldBitmap = m_pMemDC->SelectObject(m_pMemBitmap);
    if (m_pDevice)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        // The dimmed off colour remains visible as the border: at zoom 2 a 160x43 image is drawn
        // 320x86 at 2,2.
        m_pMemDC->FillSolidRect(&rcClient, DimColor(m_pDevice->GetColor(0)));
        if (m_image.GetImage())
        {
            int nZoom = (int)m_pDevice->GetZoom();
            int nWidth = (int)m_image.GetWidth();
            int nHeight = (int)m_image.GetHeight();
            ::StretchDIBits(m_pMemDC->GetSafeHdc(), nZoom, nZoom, nWidth * nZoom, nHeight * nZoom, 0, 0, nWidth,
                            nHeight, m_image.GetImage(), reinterpret_cast<const BITMAPINFO*>(&m_bitmapInfo),
                            DIB_RGB_COLORS, SRCCOPY);
        }
    }
    pDC->BitBlt(rcUpdate.left, rcUpdate.top, rcUpdate.Width(), rcUpdate.Height(), m_pMemDC, rcUpdate.left,
                rcUpdate.top, SRCCOPY);
    // GDI does not delete a bitmap that is selected into a DC, so it is taken out again for
    // DestroyMemDC.
    m_pMemDC->SelectObject(hOldBitmap);
}

int CLogitechLCDEmulatorDeviceWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    int nResult = CWnd::OnCreate(lpCreateStruct);
    if (nResult == -1)
        return -1;
    m_nTimerID = SetTimer(SOFT_BUTTON_TIMER, SOFT_BUTTON_TIMER_PERIOD);
    return nResult;
}

void CLogitechLCDEmulatorDeviceWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (m_pDevice)
        m_pDevice->ProcessSoftButtons();
    CWnd::OnTimer(nIDEvent);
}

void CLogitechLCDEmulatorDeviceWnd::OnPaint()
{
    if (!m_pMemDC)
    {
        CClientDC dcClient(this);
        PrepareMemDC(&dcClient);
    }
    CRect rcUpdate;
    // Must come before CPaintDC, whose BeginPaint validates the window and would leave this
    // rectangle empty.
    GetUpdateRect(&rcUpdate, FALSE);
    CPaintDC dc(this);
    Draw(&dc, rcUpdate);
}

void CLogitechLCDEmulatorDeviceWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (IsWindow())
    {
        DestroyMemDC();
        CClientDC dcClient(this);
        PrepareMemDC(&dcClient);
        RedrawWindow(NULL, NULL, REDRAW_FLAGS);
    }
}

void CLogitechLCDEmulatorDeviceWnd::OnDestroy()
{
    // The emulator is told first, while the window handle still exists.
    if (m_pDevice && m_pDevice->GetEmulator())
        m_pDevice->GetEmulator()->OnDeviceWndDestroyed(this);
    if (m_nTimerID)
    {
        // The timer runs under the number it was started with; the stored ID only says
        // that it runs (SetTimer answers a nonzero value for timer 0).
        KillTimer(SOFT_BUTTON_TIMER);
        m_nTimerID = 0;
    }
    CWnd::OnDestroy();
    DestroyMemDC();
}
