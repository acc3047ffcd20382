// CLogitechLCDEmulatorDeviceWnd: the window that shows one emulated LCD, zoomed, inside a
// border of one LCD pixel, and polls the LCD's soft-button keys on a 100 ms timer.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "DIB.h"
#include "GpuHalApi.h"
#include "LogitechLCDEmulatorSdkTypes.h"
#include "Mfc.h"

class CLogitechLCDEmulatorDevice;

// The block that draws the image: its header, then a colour table of 256 entries that
// stays zero (the image has 24 bits per pixel).
struct LCD_EMULATOR_BITMAP_INFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "bitmap-information header");
static_assert(offsetof(LCD_EMULATOR_BITMAP_INFO, bmiColors) == 40, "colour table after the header");
static_assert(sizeof(LCD_EMULATOR_BITMAP_INFO::bmiColors) == 1024, "colour table of 1024 bytes");
static_assert(sizeof(LCD_EMULATOR_BITMAP_INFO) == 1064, "bitmap-information block");

class GPUHAL_API CLogitechLCDEmulatorDeviceWnd : public CWnd
{
public:
    enum
    {
        BITMAP_INFO_SIZE = sizeof(LCD_EMULATOR_BITMAP_INFO),
        IMAGE_DEPTH = 24,
        SOFT_BUTTON_TIMER = 0,
        SOFT_BUTTON_TIMER_PERIOD = 100,
        // Redrawing at once: invalidate, erase and update (0x105).
        REDRAW_FLAGS = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW
    };

    CLogitechLCDEmulatorDeviceWnd();
    ~CLogitechLCDEmulatorDeviceWnd() override;

    // Attaches the device: creates the image at its size (24 bits) and fills the
    // bitmap-information block.
    void SetDevice(CLogitechLCDEmulatorDevice* pDevice);
    CLogitechLCDEmulatorDevice* GetDevice() const { return m_pDevice; }

    DWORD UpdateBitmap(const lgLcdBitmapHeader* pBitmap);
    bool SetBackground(int nColor, BYTE* pPixels);

    void Draw(CDC* pDC, CRect rcUpdate);
    void PrepareMemDC(CDC* pDC);
    void DestroyMemDC();

    const CDIB& GetImage() const { return m_image; }
    const BITMAPINFOHEADER& GetBitmapInfoHeader() const { return m_bitmapInfo.bmiHeader; }
    UINT_PTR GetTimerID() const { return m_nTimerID; }
    CDC* GetMemDC() const { return m_pMemDC; }

    // The dimmed palette entry 0 that paints the border.
    static COLORREF DimColor(COLORREF color);

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;

    void DrawMono(const BYTE* pPixels);
    void DrawColor(const BYTE* pPixels);

    CDIB m_image;
    LCD_EMULATOR_BITMAP_INFO m_bitmapInfo;
    CDC* m_pMemDC;
    CBitmap* m_pMemBitmap;
    CLogitechLCDEmulatorDevice* m_pDevice;
    UINT_PTR m_nTimerID;
};
