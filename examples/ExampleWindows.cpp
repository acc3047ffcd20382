// The example windows: how a host puts the library's windows on the screen. It opens a
// host window with the fan speed curve editor in it, one with the voltage/frequency
// curve editor, and the keyboard LCD emulator's window with a bitmap pushed to it.
//
//   gpuhal_example_windows                    shows the windows until one is closed
//   gpuhal_example_windows --capture <folder> paints them, writes each window's pixels
//                                             as a PNG file into the folder and exits
//
// scripts/screenshots.sh runs the second form to make the pictures of docs/images/.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "ExampleProgramFolder.h"
#include "FanSpeedCurveWnd.h"
#include "LogitechLCDEmulator.h"
#include "LogitechLCDEmulatorDeviceWnd.h"
#include "VoltageFrequencyCurveWnd.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace
{

// ---------------------------------------------------------------------------------
// A host window with an editor in it
// ---------------------------------------------------------------------------------

// A plain top-level window. The editors are its children and fill its client area.
class CHostWindow : public CWnd
{
public:
    BOOL Open(const char* lpTitle, int nClientWidth, int nClientHeight, int x, int y)
    {
        const DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
        RECT rc = {0, 0, nClientWidth, nClientHeight};
        ::AdjustWindowRectEx(&rc, dwStyle, FALSE, 0);
        ::OffsetRect(&rc, x - rc.left, y - rc.top);
        const char* lpClass =
            AfxRegisterWndClass(0, ::LoadCursorA(NULL, (const char*)IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
        return CreateEx(0, lpClass, lpTitle, dwStyle, rc, NULL, 0);
    }

protected:
    // Closing any host window ends the program.
    void OnDestroy() override
    {
        ::PostQuitMessage(0);
        CWnd::OnDestroy();
    }
};

// The fan speed curve editor as this host uses it: it learns of every edit.
class CHostFanSpeedCurveWnd : public CFanSpeedCurveWnd
{
public:
    void OnEditCurve() override
    {
        CFanSpeedCurve* pCurve = GetCurve((int)GetMode());
        if (pCurve)
            printf("fan %lu curve edited: %d nodes\n", (unsigned long)GetMode() + 1, (int)pCurve->GetCount());
    }
};

// The voltage/frequency curve editor as this host uses it: the "Help" button shows the
// host's help text, in pages divided by "#page" lines.
class CHostVoltageFrequencyCurveWnd : public CVoltageFrequencyCurveWnd
{
public:
    void Help() override
    {
        static const char* const s_lines[] = {
            "Voltage/frequency curve editor#header",
            "Drag a point\tmove its frequency offset",
            "Up, Down\tstep the selected point (Ctrl: to tens)",
            "Shift+drag, R\tselect a voltage range",
            "H, T\tselect to the first / last point",
            "L\tlock the selected point's voltage",
            "Enter\ttype an offset (Shift: a frequency)",
            "Ctrl+Z, Ctrl+Y\tundo, redo",
            "Ctrl+E, Ctrl+I\texport, import a .vfc file",
            "V\treset zoom and pan",
            "Click for the next page, Esc to close#footnote",
            "#page",
            "Mouse#header",
            "Alt+drag\tshift the whole curve",
            "Ctrl+drag\ttilt the curve",
            "Right drag, wheel\tpan, zoom",
            "Double click\tclear the range",
        };
        m_helpLines.RemoveAll();
        for (const char* lpLine : s_lines)
            m_helpLines.AddTail(lpLine);
        m_nHelpPage = 0;
        RedrawWindow();
    }
};

// A fan curve of five nodes (degrees C, percent).
void MakeFanCurve(CFanSpeedCurve& curve, float fOffset)
{
    static const float s_nodes[][2] = {{30, 30}, {50, 40}, {65, 60}, {80, 85}, {90, 100}};
    for (const auto& node : s_nodes)
        curve.AddNode(node[0], node[1] - fOffset);
}

// A curve of 41 points from 700 to 1100 mV, with a frequency offset of +60 MHz from
// 850 mV on.
void MakeVoltageFrequencyCurve(CVoltageFrequencyCurve& curve)
{
    curve.SetHardwareString("VEN_10DE&DEV_2684&SUBSYS_88AC1043&REV_A1");
    for (int i = 0; i <= 40; i++)
    {
        float fVoltage = 700.0f + 10.0f * (float)i;
        float fFrequency = 1200.0f + 1000.0f * (float)i / 40.0f;
        curve.AddNode(fVoltage, fFrequency, 0.0f, fVoltage >= 850.0f ? 60.0f : 0.0f, 1);
    }
}

// Sends a left click at a client point of the window.
void Click(CWnd& wnd, int x, int y)
{
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Clicks the fan editor's node at that index of the shown curve, as a user would.
void ClickFanNode(CFanSpeedCurveWnd& wnd, int nIndex)
{
    CFanSpeedCurve* pCurve = wnd.GetCurve((int)wnd.GetMode());
    POSITION pos = pCurve ? pCurve->FindIndex(nIndex) : NULL;
    if (!pos)
        return;
    CFanSpeedCurveNode* pNode = pCurve->GetAt(pos);
    RECT rc;
    wnd.GetClientRect(&rc);
    for (int y = 0; y < rc.bottom; y++)
    {
        for (int x = 0; x < rc.right; x++)
        {
            if (wnd.HitTestOnNode(x, y) == pNode)
            {
                Click(wnd, x, y);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------------
// The keyboard LCD emulator
// ---------------------------------------------------------------------------------

// The host's part of the LCD emulator: it is told when a device's window comes and goes.
class CHostLCDEmulator : public CLogitechLCDEmulator
{
public:
    CLogitechLCDEmulatorDeviceWnd* m_pWnd = NULL;

    void OnDeviceWndCreated(CLogitechLCDEmulatorDeviceWnd* pWnd) override { m_pWnd = pWnd; }
    void OnDeviceWndDestroyed(CLogitechLCDEmulatorDeviceWnd* pWnd) override
    {
        if (m_pWnd == pWnd)
            m_pWnd = NULL;
        ::PostQuitMessage(0);
    }
};

// A 32-bit top-down bitmap of that size: pixel (x, y) is word y * cx + x, 0x00RRGGBB.
BITMAPINFO TopDownBitmapInfo(int cx, int cy)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

// What a monitoring host shows on a 160 x 43 monochrome LCD: text drawn into a bitmap,
// one byte per pixel (128 and above: on).
void DrawLcdPage(lgLcdBitmap160x43x1& bitmap)
{
    memset(&bitmap, 0, sizeof(bitmap));
    bitmap.hdr.Format = LGLCD_BMP_FORMAT_160x43x1;

    BITMAPINFO info = TopDownBitmapInfo(LGLCD_BMP_WIDTH, LGLCD_BMP_HEIGHT);
    void* pBits = NULL;
    HDC hdc = ::CreateCompatibleDC(NULL);
    HBITMAP hBitmap = ::CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (!hdc || !hBitmap || !pBits)
    {
        if (hBitmap)
            ::DeleteObject(hBitmap);
        if (hdc)
            ::DeleteDC(hdc);
        return;
    }
    HGDIOBJ hOldBitmap = ::SelectObject(hdc, hBitmap);
    RECT rc = {0, 0, LGLCD_BMP_WIDTH, LGLCD_BMP_HEIGHT};
    ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    HFONT hFont = ::CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
    HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(255, 255, 255));
    // "\xB0" is the degree sign of the narrow (cp1252) character set.
    static const char* const s_lines[] = {"GPU  1607 MHz   52 \xB0" "C", "MEM  5005 MHz   33 %", "VDD  1.038 V  +25 mV"};
    for (int i = 0; i < 3; i++)
        ::TextOutA(hdc, 2, 14 * i, s_lines[i], (int)strlen(s_lines[i]));
    ::GdiFlush();

    const DWORD* pPixels = static_cast<const DWORD*>(pBits);
    for (int i = 0; i < LGLCD_BMP_WIDTH * LGLCD_BMP_HEIGHT; i++)
        bitmap.pixels[i] = (pPixels[i] & 0xFF) >= 128 ? 255 : 0;

    ::SelectObject(hdc, hOldFont);
    ::DeleteObject(hFont);
    ::SelectObject(hdc, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
}

// Opens the first LCD of the file through the connection-based interface, as a host
// that drives a keyboard LCD does, and pushes one page to it.
bool OpenLcd(CHostLCDEmulator& lcd, const char* lpDescriptionFile)
{
    if (!lcd.Init(lpDescriptionFile) || lcd.lgLcdInit() != CLogitechLCDEmulator::LCD_SUCCESS)
        return false;
    lgLcdConnectContextA connect;
    memset(&connect, 0, sizeof(connect));
    connect.appFriendlyName = "gpuhal example";
    if (lcd.lgLcdConnectA(&connect) != CLogitechLCDEmulator::LCD_SUCCESS)
        return false;
    lgLcdOpenContext open;
    memset(&open, 0, sizeof(open));
    open.connection = connect.connection;
    open.index = 0;
    if (lcd.lgLcdOpen(&open) != CLogitechLCDEmulator::LCD_SUCCESS)
        return false;
    static lgLcdBitmap160x43x1 s_page;
    DrawLcdPage(s_page);
    return lcd.lgLcdUpdateBitmap(open.device, &s_page.hdr, 0) ==
           CLogitechLCDEmulator::LCD_SUCCESS;
}

// ---------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Paints the window now and writes its client area, as it is on the screen, to a PNG
// file. Fails when the capture is empty (every pixel the same).
bool CaptureClientArea(CWnd& wnd, const char* lpFolder, const char* lpName)
{
    wnd.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    ::GdiFlush();

    RECT rc;
    wnd.GetClientRect(&rc);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return false;

    BITMAPINFO info = TopDownBitmapInfo(cx, cy);
    void* pBits = NULL;
    HDC hdcWindow = wnd.GetDC();
    HDC hdcMemory = ::CreateCompatibleDC(hdcWindow);
    HBITMAP hBitmap = ::CreateDIBSection(hdcWindow, &info, DIB_RGB_COLORS, &pBits, NULL, 0);
    bool bCaptured = false;
    std::vector<unsigned char> rgb((size_t)cx * (size_t)cy * 3);
    if (hdcMemory && hBitmap && pBits)
    {
        HGDIOBJ hOld = ::SelectObject(hdcMemory, hBitmap);
        bCaptured = ::BitBlt(hdcMemory, 0, 0, cx, cy, hdcWindow, 0, 0, SRCCOPY) != FALSE;
        ::GdiFlush();
        const DWORD* pPixels = static_cast<const DWORD*>(pBits);
        bool bUniform = true;
        for (size_t i = 0; i < (size_t)cx * (size_t)cy; i++)
        {
            rgb[3 * i + 0] = (unsigned char)(pPixels[i] >> 16);  // the DIB holds 0x00RRGGBB
            rgb[3 * i + 1] = (unsigned char)(pPixels[i] >> 8);
            rgb[3 * i + 2] = (unsigned char)pPixels[i];
            if ((pPixels[i] & 0xFFFFFF) != (pPixels[0] & 0xFFFFFF))
                bUniform = false;
        }
        if (bUniform)
            bCaptured = false;
        ::SelectObject(hdcMemory, hOld);
    }
    if (hBitmap)
        ::DeleteObject(hBitmap);
    if (hdcMemory)
        ::DeleteDC(hdcMemory);
    wnd.ReleaseDC(hdcWindow);
    if (!bCaptured)
    {
        fprintf(stderr, "%s: the window's pixels could not be read\n", lpName);
        return false;
    }

    char szPath[MAX_PATH];
    snprintf(szPath, sizeof(szPath), "%s\\%s", lpFolder, lpName);
    // Without the writer's own compression level the output depends only on the pixels.
    if (!stbi_write_png(szPath, cx, cy, 3, rgb.data(), cx * 3))
    {
        fprintf(stderr, "%s: cannot write the file\n", szPath);
        return false;
    }
    printf("wrote %s (%d x %d)\n", szPath, cx, cy);
    return true;
}


}  // namespace

int main(int argc, char** argv)
{
    const char* lpCaptureFolder = NULL;
    if (argc == 3 && strcmp(argv[1], "--capture") == 0)
        lpCaptureFolder = argv[2];
    else if (argc != 1)
    {
        fprintf(stderr, "usage: gpuhal_example_windows [--capture <folder>]\n");
        return 2;
    }

    // The fan speed curve editor in a host window: two fans, the second node of fan 1
    // selected.
    CHostWindow fanHost;
    CHostFanSpeedCurveWnd fanEditor;
    if (!fanHost.Open("Fan speed curve", 420, 340, 0, 0) ||
        !fanEditor.Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 420, 340), &fanHost, 1))
    {
        fprintf(stderr, "cannot open the fan speed curve editor (error %lu)\n", (unsigned long)::GetLastError());
        return 1;
    }
    CFanSpeedCurve fan1, fan2;
    MakeFanCurve(fan1, 0.0f);
    MakeFanCurve(fan2, 10.0f);
    fanEditor.SetCurve(0, &fan1);
    fanEditor.SetCurve(1, &fan2);
    fanEditor.SetFanSpeedLimitMin(30.0f);
    fanEditor.SetFanSpeedLimitMax(100.0f);
    fanHost.ShowWindow(SW_SHOW);
    fanHost.UpdateWindow();
    ClickFanNode(fanEditor, 2);

    // The voltage/frequency curve editor in a host window: the voltage of the point at
    // 950 mV locked, the range from 1000 mV to the last point selected, the GPU's
    // live operating point (900 mV, 1760 MHz) shown.
    CHostWindow vfHost;
    CHostVoltageFrequencyCurveWnd vfEditor;
    if (!vfHost.Open("Voltage/frequency curve", 560, 520, 440, 0) ||
        !vfEditor.Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 560, 520), &vfHost, 1))
    {
        fprintf(stderr, "cannot open the voltage/frequency curve editor (error %lu)\n",
                (unsigned long)::GetLastError());
        return 1;
    }
    CVoltageFrequencyCurve vfCurve;
    MakeVoltageFrequencyCurve(vfCurve);
    vfCurve.SetLockIndex(25);  // 950 mV
    vfEditor.SetVoltageMin(700.0f);
    vfEditor.SetVoltageMax(1100.0f);
    vfEditor.SetFrequencyMin(1000.0f);
    vfEditor.SetFrequencyMax(2400.0f);
    vfEditor.SetCurve(&vfCurve);
    vfHost.ShowWindow(SW_SHOW);
    vfHost.UpdateWindow();
    vfEditor.SetCurrentHwState(900.0f, 1760.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    vfEditor.SetSelectedNode(30);  // 1000 mV
    vfEditor.SendMessage(WM_KEYDOWN, 'T', 1);  // select from there to the last point
    vfEditor.SendMessage(WM_KEYUP, 'T', 0xC0000001);

    // The keyboard LCD emulator's window with a page pushed to it.
    CHostLCDEmulator lcd;
    CString strLcdFile = ExampleProgramFolder() + "LogitechLCDEmulator.ini";
    if (!OpenLcd(lcd, strLcdFile) || !lcd.m_pWnd)
    {
        fprintf(stderr, "cannot open the LCD of %s\n", (const char*)strLcdFile);
        return 1;
    }
    ::SetWindowPos(lcd.m_pWnd->GetSafeHwnd(), NULL, 0, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();

    if (lpCaptureFolder)
    {
        bool bOk = CaptureClientArea(fanHost, lpCaptureFolder, "fan-speed-curve-editor.png");
        bOk = CaptureClientArea(vfHost, lpCaptureFolder, "voltage-frequency-curve-editor.png") && bOk;
        vfEditor.Help();
        bOk = CaptureClientArea(vfHost, lpCaptureFolder, "voltage-frequency-curve-editor-help.png") && bOk;
        bOk = CaptureClientArea(*lcd.m_pWnd, lpCaptureFolder, "keyboard-lcd-emulator.png") && bOk;
        lcd.UninitDevices();
        return bOk ? 0 : 1;
    }

    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    lcd.UninitDevices();
    return 0;
}
