// The LCD emulator: reading its description file, the connection-based and the simple
// interface, soft buttons and the windows that show the LCDs.
#include <gtest/gtest.h>

#include "LogitechLCDEmulator.h"
#include "LogitechLCDEmulatorDevice.h"
#include "LogitechLCDEmulatorDeviceWnd.h"
#include "ui/UiKeyState.h"

#include <windows.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
// Runs the emulator with real windows: the tests write a description file, call Init, open a
// device through the connection-based or the simple interface, and read back pixels, window
// properties and soft button calls. Init has to come first, since it creates the devices that
// every later call looks up. This subclass collects the windows passed to the two hooks, so
// creations and destructions can be counted. The pointers in destroyed are compared but not
// followed, as the objects may be gone.
class TestEmulator : public CLogitechLCDEmulator
{
public:
    void OnDeviceWndCreated(CLogitechLCDEmulatorDeviceWnd* pWnd) override { created.push_back(pWnd); }
    void OnDeviceWndDestroyed(CLogitechLCDEmulatorDeviceWnd* pWnd) override { destroyed.push_back(pWnd); }

    std::vector<CLogitechLCDEmulatorDeviceWnd*> created;
    std::vector<CLogitechLCDEmulatorDeviceWnd*> destroyed;
};

// One call of the soft button callback with its arguments as received.
struct SoftButtonCall
{
    int device;
    DWORD buttons;
    PVOID context;
};
// Global because the callback is a plain function without access to the fixture; SetUp empties it.
std::vector<SoftButtonCall> g_softButtonCalls;

DWORD WINAPI OnSoftButtons(int device, DWORD buttons, const PVOID context)
{
    g_softButtonCalls.push_back({device, buttons, context});
    return 0;
}

// Virtual key codes that count as held down. Tests change the set between polls to press and
// release keys.
std::set<int> g_keysDown;

SHORT WINAPI FakeKeyState(int vKey)
{
    // The high bit is how GetAsyncKeyState reports a key that is down now, so real keyboard input
    // cannot disturb the tests.
    return g_keysDown.count(vKey) ? (SHORT)0x8000 : 0;
}

// Has no section header, so a test can put it under several devices and append further keys such
// as Zoom. Sizes are decimal, while colours and key codes are hexadecimal: SoftButton0=70 is key
// code 0x70.
const char kMonoDevice[] =
    "Width=160\nHeight=43\nBpp=1\nNumSoftButtons=4\nColor0=804020\nColor1=FFFFFF\n"
    "SoftButton0=70\nSoftButton1=71\nSoftButton2=72\nSoftButton3=73\n";

class LcdEmulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        char file[MAX_PATH];
        // With 0 as the number, Windows picks a unique name and creates the file, so tests do not
        // share a description file.
        GetTempFileNameA(dir, "lcd", 0, file);
        m_path = file;
        m_savedKeyState = UiKeyStateFunctions();
        // Replaced before a test creates its emulator, so the window timer never sees the real
        // keyboard.
        UiKeyStateFunctions().pGetAsyncKeyState = FakeKeyState;
        g_keysDown.clear();
        g_softButtonCalls.clear();
    }

    void TearDown() override
    {
        // The emulators are locals of the test bodies, so they and their timers are gone before
        // the real key functions return.
        UiKeyStateFunctions() = m_savedKeyState;
        DeleteFileA(m_path.c_str());
    }

    void WriteFile(const std::string& text)
    {
        // Truncating lets a test write a second, shorter description over the first without
        // leaving old sections behind.
        std::ofstream out(m_path.c_str(), std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Empties the message queue without waiting. Posted work such as painting and timer ticks
    // reaches the windows only when a test calls this.
    static void PumpMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    std::string m_path;
    UI_KEY_STATE_FUNCTIONS m_savedKeyState = {};
};
} // namespace

TEST_F(LcdEmulatorTest, MissingOrZeroDepthDeviceZeroLeavesTheEmulatorUninitialised)
{
    // Device 1 is complete, but reading starts at device 0, so nothing is found.
    WriteFile("[Settings]\nDevice=0\n[Device1]\nWidth=160\nHeight=43\nBpp=1\n");
    TestEmulator emulator;
    EXPECT_EQ(0, emulator.Init(m_path.c_str()));
    EXPECT_EQ(0, emulator.IsInitialized());

    // A depth of 0 counts the same as a missing section.
    WriteFile("[Device0]\nWidth=160\nHeight=43\nBpp=0\n");
    EXPECT_EQ(0, emulator.Init(m_path.c_str()));
    lgLcdConnectContextA connect = {};
    lgLcdDeviceDesc desc = {};
    lgLcdOpenContext open = {};
    lgLcdBitmap160x43x1 bitmap = {};
    // The format is valid, so the refusal below comes from the missing device and not from the
    // bitmap.
    bitmap.hdr.Format = LGLCD_BMP_FORMAT_160x43x1;
    // 87 is ERROR_INVALID_PARAMETER, the code the connection-based calls return for every refusal
    // tested here.
    EXPECT_EQ(87u, emulator.lgLcdInit());
    EXPECT_EQ(87u, emulator.lgLcdDeInit());
    EXPECT_EQ(87u, emulator.lgLcdConnectA(&connect));
    EXPECT_EQ(87u, emulator.lgLcdDisconnect(0));
    EXPECT_EQ(87u, emulator.lgLcdEnumerate(0, 0, &desc));
    EXPECT_EQ(87u, emulator.lgLcdOpen(&open));
    EXPECT_EQ(87u, emulator.lgLcdClose(0));
    EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(0, &bitmap.hdr, 0));
    EXPECT_EQ(87u, emulator.lgLcdSetAsLCDForegroundApp(0, 1));
    EXPECT_FALSE(emulator.LogiLcdInit(nullptr, 1));
    EXPECT_TRUE(emulator.created.empty());
}

TEST_F(LcdEmulatorTest, ReadsDeviceSectionsUntilTheFirstMissingDevice)
{
    // Device 3 is absent, so device 4 is not read and the count is 3.
    WriteFile(std::string("[Settings]\nDevice=1\n[Device0]\n") + kMonoDevice + "Zoom=3\n" +
              "[Device1]\nWidth=320\nHeight=240\nBpp=32\nNumSoftButtons=7\n"
              "[Device2]\nWidth=10\nHeight=5\nBpp=24\nZoom=0\n"
              "[Device4]\nWidth=10\nHeight=5\nBpp=24\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    EXPECT_EQ(3, emulator.GetDeviceCount());
    EXPECT_EQ(1, emulator.GetSelectedDevice());
    CLogitechLCDEmulatorDevice* pDevice = emulator.GetDeviceByIndex(0);
    ASSERT_NE(nullptr, pDevice);
    EXPECT_EQ(160u, pDevice->GetWidth());
    EXPECT_EQ(43u, pDevice->GetHeight());
    EXPECT_EQ(1u, pDevice->GetBpp());
    EXPECT_EQ(4u, pDevice->GetNumSoftButtons());
    EXPECT_EQ(3u, pDevice->GetZoom());
    EXPECT_EQ(0x804020u, pDevice->GetColor(0));
    EXPECT_EQ(0xFFFFFFu, pDevice->GetColor(1));
    // 73 in the file is read as hexadecimal.
    EXPECT_EQ(0x73u, pDevice->GetSoftButton(3));
    // The tables hold 256 entries; an index on either side of them yields 0.
    EXPECT_EQ(0u, pDevice->GetColor(256));
    EXPECT_EQ(0u, pDevice->GetColor(-1));
    EXPECT_EQ(0u, pDevice->GetSoftButton(256));
    EXPECT_EQ(&emulator, pDevice->GetEmulator());
    EXPECT_EQ(1u, emulator.GetDeviceByIndex(2)->GetZoom());  // 0 behaves as 1
    for (int i = 0; i < 3; i++)
    {
        // Handles are the device indexes.
        EXPECT_EQ(i, emulator.GetDeviceByIndex(i)->GetHandle());
        EXPECT_EQ(emulator.GetDeviceByIndex(i), emulator.GetDeviceByHandle(i));
    }
    EXPECT_EQ(nullptr, emulator.GetDeviceByIndex(3));
    EXPECT_EQ(nullptr, emulator.GetDeviceByIndex(-1));
    EXPECT_EQ(nullptr, emulator.GetDeviceByHandle(3));

    lgLcdDeviceDesc desc = {};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(0u, emulator.lgLcdEnumerate(0, i, &desc));
    EXPECT_EQ(10u, desc.Width);  // the last one enumerated: device 2
    EXPECT_EQ(24u, desc.Bpp);
    // An index past the last device is refused; it also marks the end for a caller that counts
    // upwards.
    EXPECT_EQ(87u, emulator.lgLcdEnumerate(0, 3, &desc));
    EXPECT_EQ(0u, emulator.lgLcdEnumerate(0, 1, &desc));
    EXPECT_EQ(320u, desc.Width);
    EXPECT_EQ(240u, desc.Height);
    EXPECT_EQ(32u, desc.Bpp);
    EXPECT_EQ(7u, desc.NumSoftButtons);
    EXPECT_EQ(87u, emulator.lgLcdEnumerate(0, 0, nullptr));
}

TEST_F(LcdEmulatorTest, AnEmptyPaletteKeyStopsThePalette)
{
    // Color2 and SoftButton1 are missing on purpose. The palette ends at the gap, so Color3=4 is
    // not taken over, and likewise SoftButton2 stays 0.
    WriteFile("[Device0]\nWidth=8\nHeight=8\nBpp=1\nColor0=1\nColor1=2\nColor3=4\n"
              "SoftButton0=41\nSoftButton2=43\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    CLogitechLCDEmulatorDevice* pDevice = emulator.GetDeviceByIndex(0);
    EXPECT_EQ(1u, pDevice->GetColor(0));
    EXPECT_EQ(2u, pDevice->GetColor(1));
    EXPECT_EQ(0u, pDevice->GetColor(2));
    EXPECT_EQ(0u, pDevice->GetColor(3));
    EXPECT_EQ(0x41u, pDevice->GetSoftButton(0));
    EXPECT_EQ(0u, pDevice->GetSoftButton(2));
}

TEST_F(LcdEmulatorTest, ConnectAndOpenKeepTheContextsAndShowTheWindow)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice + "Zoom=3\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    // None of these calls needs a connection or an open device; an initialised emulator is enough.
    EXPECT_EQ(0u, emulator.lgLcdInit());
    EXPECT_EQ(0u, emulator.lgLcdDisconnect(0));
    EXPECT_EQ(0u, emulator.lgLcdSetAsLCDForegroundApp(0, 1));
    EXPECT_EQ(0u, emulator.lgLcdDeInit());
    lgLcdConnectContextA connect = {};
    connect.appFriendlyName = "app";
    connect.isPersistent = TRUE;
    // A value the emulator has to overwrite: the connection it hands out is 0.
    connect.connection = 55;
    EXPECT_EQ(0u, emulator.lgLcdConnectA(&connect));
    EXPECT_EQ(0, connect.connection);
    EXPECT_STREQ("app", emulator.GetConnectContext().appFriendlyName);
    EXPECT_EQ(TRUE, emulator.GetConnectContext().isPersistent);

    lgLcdOpenContext open = {};
    // There is no device 1, and the refused open must not create a window.
    open.index = 1;
    EXPECT_EQ(87u, emulator.lgLcdOpen(&open));
    EXPECT_TRUE(emulator.created.empty());

    int context = 0;
    open.index = 0;
    // Replaced by the handle of the opened device.
    open.device = -7;
    open.onSoftbuttonsChanged.softbuttonsChangedCallback = OnSoftButtons;
    open.onSoftbuttonsChanged.softbuttonsChangedContext = &context;
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    EXPECT_EQ(0, open.device);
    EXPECT_EQ(&context, emulator.GetOpenContext().onSoftbuttonsChanged.softbuttonsChangedContext);
    CLogitechLCDEmulatorDevice* pDevice = emulator.GetDeviceByIndex(0);
    CLogitechLCDEmulatorDeviceWnd* pWnd = pDevice->GetWnd();
    ASSERT_NE(nullptr, pWnd);
    ASSERT_TRUE(pWnd->IsWindow());
    ASSERT_EQ(1u, emulator.created.size());
    EXPECT_EQ(pWnd, emulator.created[0]);
    EXPECT_TRUE(::IsWindowVisible(pWnd->GetSafeHwnd()));

    // The LCD in a border of one LCD pixel, zoomed 3 times, at the top-left corner.
    RECT rcClient;
    ::GetClientRect(pWnd->GetSafeHwnd(), &rcClient);
    // (160 + 2) * 3 = 486 and (43 + 2) * 3 = 135: the border adds one LCD pixel on each side
    // before zooming.
    EXPECT_EQ(486, rcClient.right);
    EXPECT_EQ(135, rcClient.bottom);
    RECT rcWindow;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &rcWindow);
    EXPECT_EQ(0, rcWindow.left);
    EXPECT_EQ(0, rcWindow.top);
    LONG exStyle = ::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE);
    EXPECT_EQ((LONG)(WS_EX_TOPMOST | WS_EX_TOOLWINDOW), exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    DWORD style = (DWORD)::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_STYLE);
    EXPECT_EQ((DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU), style & (WS_POPUP | WS_CAPTION | WS_SYSMENU));
    // A popup of its own, not a child of some host window.
    EXPECT_EQ(0u, style & WS_CHILD);
    char title[64] = {};
    ::GetWindowTextA(pWnd->GetSafeHwnd(), title, sizeof(title));
    EXPECT_STREQ("Logitech LCD emulator", title);
    EXPECT_EQ((DWORD)(CS_OWNDC | CS_DBLCLKS), (DWORD)::GetClassLongA(pWnd->GetSafeHwnd(), GCL_STYLE));
    // With no background brush Windows does not erase the client area, so the window has to paint
    // every pixel itself.
    EXPECT_EQ(0u, (DWORD)::GetClassLongA(pWnd->GetSafeHwnd(), GCL_HBRBACKGROUND));
    EXPECT_EQ(0u, (DWORD)::GetClassLongA(pWnd->GetSafeHwnd(), GCL_HICON));
    EXPECT_EQ((DWORD)(DWORD_PTR)::LoadCursorA(NULL, (const char*)IDC_ARROW),
              (DWORD)::GetClassLongA(pWnd->GetSafeHwnd(), GCL_HCURSOR));
    // The timer is what polls the soft buttons.
    EXPECT_NE(0u, pWnd->GetTimerID());

    // The image and its drawing block.
    EXPECT_EQ(160, pWnd->GetImage().GetWidth());
    EXPECT_EQ(43, pWnd->GetImage().GetHeight());
    // The image has 24 bits per pixel although the device itself has 1; palette colours are
    // resolved when the bitmap is drawn.
    EXPECT_EQ(24, pWnd->GetImage().GetDepth());
    EXPECT_EQ(40u, pWnd->GetBitmapInfoHeader().biSize);
    EXPECT_EQ(160, pWnd->GetBitmapInfoHeader().biWidth);
    EXPECT_EQ(43, pWnd->GetBitmapInfoHeader().biHeight);
    EXPECT_EQ(24, pWnd->GetBitmapInfoHeader().biBitCount);
    EXPECT_EQ(1064, (int)CLogitechLCDEmulatorDeviceWnd::BITMAP_INFO_SIZE);

    // Opening again keeps the live window.
    EXPECT_EQ(0u, emulator.lgLcdOpen(&open));
    EXPECT_EQ(1u, emulator.created.size());

    // A wrong handle closes nothing, so the call after it still finds the window.
    EXPECT_EQ(87u, emulator.lgLcdClose(5));
    EXPECT_EQ(0u, emulator.lgLcdClose(0));
    EXPECT_EQ(nullptr, pDevice->GetWnd());
    ASSERT_EQ(1u, emulator.destroyed.size());
    // pWnd serves as a value for comparison here; the device has already let go of the window.
    EXPECT_EQ(pWnd, emulator.destroyed[0]);
}

TEST_F(LcdEmulatorTest, UpdateBitmapDrawsThePaletteAndRefusesOtherFormats)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    lgLcdBitmap160x43x1 bitmap = {};
    bitmap.hdr.Format = LGLCD_BMP_FORMAT_160x43x1;
    // 127 and 128 lie on both sides of the threshold: the first takes palette entry 0, the second
    // entry 1.
    bitmap.pixels[0] = 127;
    bitmap.pixels[1] = 128;
    // The last pixel, (159, 42), proves that the whole bitmap is copied.
    bitmap.pixels[42 * 160 + 159] = 255;
    EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(0, &bitmap.hdr, 0));  // no window yet

    lgLcdOpenContext open = {};
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    CLogitechLCDEmulatorDeviceWnd* pWnd = emulator.GetDeviceByIndex(0)->GetWnd();
    ASSERT_NE(nullptr, pWnd);

    // The same pixels with another format must be refused before anything is drawn, so pixel (1,
    // 0) stays black.
    bitmap.hdr.Format = 2;
    EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(0, &bitmap.hdr, 0));
    EXPECT_EQ(0u, pWnd->GetImage().GetPixel(1, 0));
    EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(0, nullptr, 0));
    EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(3, &bitmap.hdr, 0));

    bitmap.hdr.Format = LGLCD_BMP_FORMAT_160x43x1;
    EXPECT_EQ(0u, emulator.lgLcdUpdateBitmap(0, &bitmap.hdr, 0));
    EXPECT_EQ(0x804020u, pWnd->GetImage().GetPixel(0, 0));
    EXPECT_EQ(0xFFFFFFu, pWnd->GetImage().GetPixel(1, 0));
    EXPECT_EQ(0xFFFFFFu, pWnd->GetImage().GetPixel(159, 42));
    // Its byte is 0, so it takes palette entry 0, which is a colour of its own and not black.
    EXPECT_EQ(0x804020u, pWnd->GetImage().GetPixel(2, 0));

    // The window shows the dimmed border and the LCD pixels at once, without waiting for
    // the message loop. Palette entry 0 holds the bytes 0x80, 0x40, 0x20.
    HDC hdc = ::GetDC(pWnd->GetSafeHwnd());
    // Three quarters of each byte of entry 0: 0x80 gives 0x60, 0x40 gives 0x30 and 0x20 gives
    // 0x18.
    EXPECT_EQ(0x603018u, ::GetPixel(hdc, 0, 0));
    // Without a Zoom key the scale is 1, so the client area is 162 x 45 and this is its last
    // pixel.
    EXPECT_EQ(0x603018u, ::GetPixel(hdc, 161, 44));
    // The border shifts the image by one: LCD pixel (x, y) is at client position (x + 1, y + 1).
    EXPECT_EQ(0x804020u, ::GetPixel(hdc, 1, 1));
    EXPECT_EQ(0xFFFFFFu, ::GetPixel(hdc, 2, 1));
    EXPECT_EQ(0x804020u, ::GetPixel(hdc, 1, 43));
    EXPECT_EQ(0xFFFFFFu, ::GetPixel(hdc, 160, 43));
    ::ReleaseDC(pWnd->GetSafeHwnd(), hdc);

    // The user closes the window: drawing fails until the window is created again.
    ::SendMessageA(pWnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(pWnd->IsWindow());
    // The device keeps the window object after its window is gone, so a pointer that is not null
    // does not mean there is something to draw on; IsWindow decides that.
    EXPECT_EQ(pWnd, emulator.GetDeviceByIndex(0)->GetWnd());
    ASSERT_EQ(1u, emulator.destroyed.size());
    EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(0, &bitmap.hdr, 0));
    // Reuses the same object, so pWnd is valid again, and the creation hook is called a second
    // time.
    emulator.GetDeviceByIndex(0)->CreateWnd();
    EXPECT_TRUE(pWnd->IsWindow());
    EXPECT_EQ(2u, emulator.created.size());
    EXPECT_EQ(0u, emulator.lgLcdUpdateBitmap(0, &bitmap.hdr, 0));
}

TEST_F(LcdEmulatorTest, BorderColourIsPaletteEntryZeroDimmedPerByte)
{
    EXPECT_EQ(RGB(0x60, 0x30, 0x18), CLogitechLCDEmulatorDeviceWnd::DimColor(RGB(0x80, 0x40, 0x20)));
    // 255 * 3 / 4 = 191.25, rounded down to 191 or 0xBF. In the next case 1 becomes 0 for the same
    // reason.
    EXPECT_EQ(RGB(0xBF, 0xBF, 0xBF), CLogitechLCDEmulatorDeviceWnd::DimColor(RGB(0xFF, 0xFF, 0xFF)));
    EXPECT_EQ(RGB(0, 0, 0), CLogitechLCDEmulatorDeviceWnd::DimColor(RGB(1, 1, 1)));
}

TEST_F(LcdEmulatorTest, SimpleInterfaceOnAMonochromeDevice)
{
    WriteFile(std::string("[Settings]\nDevice=0\n[Device0]\n") + kMonoDevice);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    std::vector<unsigned char> pixels(160 * 43, 0);
    // Pixel (7, 5); 200 is above the threshold and takes palette entry 1.
    pixels[5 * 160 + 7] = 200;
    EXPECT_FALSE(emulator.LogiLcdMonoSetBackground(pixels.data()));  // no window yet

    // Type 1 stands for a monochrome and type 2 for a colour LCD. The selected device has one bit
    // per pixel, so it answers to type 1.
    EXPECT_TRUE(emulator.LogiLcdIsConnected(1));
    EXPECT_FALSE(emulator.LogiLcdIsConnected(2));
    // A type that does not match creates no window.
    EXPECT_FALSE(emulator.LogiLcdInit(nullptr, 2));
    EXPECT_EQ(nullptr, emulator.GetDeviceByIndex(0)->GetWnd());
    EXPECT_TRUE(emulator.created.empty());
    wchar_t name[] = L"app";
    // 3 asks for either type; one matching bit is enough.
    ASSERT_TRUE(emulator.LogiLcdInit(name, 3));
    ASSERT_EQ(1u, emulator.created.size());

    EXPECT_TRUE(emulator.LogiLcdMonoSetBackground(pixels.data()));
    const CDIB& image = emulator.GetDeviceByIndex(0)->GetWnd()->GetImage();
    EXPECT_EQ(0xFFFFFFu, image.GetPixel(7, 5));
    EXPECT_EQ(0x804020u, image.GetPixel(6, 5));
    // A null bitmap is refused even though the window is open.
    EXPECT_FALSE(emulator.LogiLcdMonoSetBackground(nullptr));
    emulator.LogiLcdUpdate();

    g_keysDown.insert(0x71);
    // Key 0x71 belongs to soft button 1, which has two masks: 0x2 and 0x200.
    EXPECT_TRUE(emulator.LogiLcdIsButtonPressed(0x2));
    EXPECT_TRUE(emulator.LogiLcdIsButtonPressed(0x200));
    EXPECT_FALSE(emulator.LogiLcdIsButtonPressed(0x1));
    // Two bits at once name no button, even though one of the two is held.
    EXPECT_FALSE(emulator.LogiLcdIsButtonPressed(0x3));
    // Button 4 lies beyond the device's four soft buttons.
    g_keysDown.insert(0);
    EXPECT_FALSE(emulator.LogiLcdIsButtonPressed(0x400));

    emulator.LogiLcdShutdown();
    // Shutdown destroys the window, unlike a close by the user, which leaves the object in place.
    EXPECT_EQ(nullptr, emulator.GetDeviceByIndex(0)->GetWnd());
    EXPECT_EQ(1u, emulator.destroyed.size());
    EXPECT_FALSE(emulator.LogiLcdMonoSetBackground(pixels.data()));
}

TEST_F(LcdEmulatorTest, SimpleInterfaceOnAColourDeviceAndAMissingSelection)
{
    WriteFile("[Settings]\nDevice=1\n[Device0]\nWidth=160\nHeight=43\nBpp=1\n"
              "[Device1]\nWidth=320\nHeight=240\nBpp=32\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    // The selected device is the 32-bit one, so the monochrome type finds no match, although
    // device 0 would fit.
    EXPECT_FALSE(emulator.LogiLcdInit(nullptr, 1));
    ASSERT_TRUE(emulator.LogiLcdInit(nullptr, 2));
    std::vector<unsigned char> pixels(320 * 240 * 4, 0);
    // The last pixel, (319, 239), at four bytes per pixel.
    unsigned char* p = &pixels[4 * (239 * 320 + 319)];
    p[0] = 0x11;
    p[1] = 0x22;
    p[2] = 0x33;
    p[3] = 0xFF;
    EXPECT_TRUE(emulator.LogiLcdColorSetBackground(pixels.data()));
    CLogitechLCDEmulatorDeviceWnd* pWnd = emulator.GetDeviceByIndex(1)->GetWnd();
    // The first byte becomes the lowest byte of the colour value: 0x11, 0x22, 0x33 gives 0x332211.
    // The fourth byte, 0xFF, does not appear in it.
    EXPECT_EQ(0x332211u, pWnd->GetImage().GetPixel(319, 239));
    emulator.LogiLcdUpdate();
    HDC hdc = ::GetDC(pWnd->GetSafeHwnd());
    // One further right and down than in the image because of the border.
    EXPECT_EQ(0x332211u, ::GetPixel(hdc, 320, 240));
    EXPECT_EQ(0u, ::GetPixel(hdc, 319, 240));
    ::ReleaseDC(pWnd->GetSafeHwnd(), hdc);
    emulator.LogiLcdShutdown();

    // Init succeeds because device 0 exists, but the selection names no device, so the simple
    // interface has nothing to work on.
    WriteFile("[Settings]\nDevice=4\n[Device0]\nWidth=160\nHeight=43\nBpp=1\n");
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    EXPECT_FALSE(emulator.LogiLcdInit(nullptr, 3));
    EXPECT_FALSE(emulator.LogiLcdIsConnected(3));
    EXPECT_FALSE(emulator.LogiLcdIsButtonPressed(1));
    EXPECT_FALSE(emulator.LogiLcdMonoSetBackground(&pixels[0]));
    // Neither call returns a result; without a selected device they must simply do nothing.
    emulator.LogiLcdUpdate();
    emulator.LogiLcdShutdown();
}

// "Settings"/"Device" is read as a profile integer (GetPrivateProfileIntA's reading):
// blanks, quotes and a "0x" prefix are allowed, a missing or empty value selects device 0.
TEST_F(LcdEmulatorTest, SelectedDeviceIsReadAsAProfileInteger)
{
    struct CASE
    {
        // Leading digits count and reading stops at the first other character, so "1st" selects
        // device 1. The values -1 and 2 are read as they stand and name no device, which leaves
        // both flags false.
        const char* pszSettings;
        bool bMono;    // device 0 (160 x 43 x 1) selected
        bool bColour;  // device 1 (320 x 240 x 32) selected
    } cases[] = {
        {"[Settings]\nDevice=1\n", false, true}, {"[Settings]\nDevice=0x1\n", false, true},
        {"[settings]\ndevice = \"1\"\n", false, true}, {"[Settings]\nDevice=1st\n", false, true},
        {"[Settings]\nDevice=\n", true, false}, {"", true, false},
        {"[Settings]\nDevice=-1\n", false, false}, {"[Settings]\nDevice=2\n", false, false},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszSettings);
        WriteFile(std::string(c.pszSettings) + "[Device0]\nWidth=160\nHeight=43\nBpp=1\n"
                                               "[Device1]\nWidth=320\nHeight=240\nBpp=32\n");
        TestEmulator emulator;
        ASSERT_EQ(1, emulator.Init(m_path.c_str()));
        // The connection type shows which device was selected: type 1 matches only device 0 and
        // type 2 only device 1.
        EXPECT_EQ(c.bMono, emulator.LogiLcdIsConnected(1));
        EXPECT_EQ(c.bColour, emulator.LogiLcdIsConnected(2));
    }
}

TEST_F(LcdEmulatorTest, SoftButtonChangesAreReportedOnce)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    int context = 0;
    lgLcdOpenContext open = {};
    open.onSoftbuttonsChanged.softbuttonsChangedCallback = OnSoftButtons;
    open.onSoftbuttonsChanged.softbuttonsChangedContext = &context;
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    CLogitechLCDEmulatorDevice* pDevice = emulator.GetDeviceByIndex(0);

    // No key is down, which equals the initial state, so there is no change to report.
    pDevice->ProcessSoftButtons();
    EXPECT_TRUE(g_softButtonCalls.empty());
    // Keys 0x70 and 0x71 are soft buttons 0 and 1, and bit n stands for button n: 1 + 2 = 0x3.
    g_keysDown = {0x70, 0x71};
    pDevice->ProcessSoftButtons();
    // The mask is the same as at the previous poll, so the callback is not called again.
    pDevice->ProcessSoftButtons();
    ASSERT_EQ(1u, g_softButtonCalls.size());
    EXPECT_EQ(0, g_softButtonCalls[0].device);
    EXPECT_EQ(0x3u, g_softButtonCalls[0].buttons);
    EXPECT_EQ(&context, g_softButtonCalls[0].context);
    // Releasing the keys is a change too and is reported with an empty mask.
    g_keysDown.clear();
    pDevice->ProcessSoftButtons();
    pDevice->ProcessSoftButtons();
    ASSERT_EQ(2u, g_softButtonCalls.size());
    EXPECT_EQ(0u, g_softButtonCalls[1].buttons);

    // The window's timer polls the keys.
    g_keysDown = {0x73};
    DWORD start = GetTickCount();
    // Timer ticks arrive as messages, so the loop has to pump them. It gives up after two seconds,
    // and the unsigned subtraction stays correct when the tick count wraps.
    while (g_softButtonCalls.size() < 3 && GetTickCount() - start < 2000)
    {
        PumpMessages();
        Sleep(10);
    }
    ASSERT_EQ(3u, g_softButtonCalls.size());
    // Key 0x73 is soft button 3, so bit 3 is set.
    EXPECT_EQ(0x8u, g_softButtonCalls[2].buttons);
    EXPECT_EQ(0x8u, pDevice->GetLastSoftButtons());
}

// The emulator keeps a single open context. Each open replaces it for all devices, including those
// opened earlier.
TEST_F(LcdEmulatorTest, TheLastOpenContextServesEveryDevice)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice + "[Device1]\n" + kMonoDevice);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    int first = 0;
    int second = 0;
    lgLcdOpenContext open = {};
    open.onSoftbuttonsChanged.softbuttonsChangedCallback = OnSoftButtons;
    open.onSoftbuttonsChanged.softbuttonsChangedContext = &first;
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    open.index = 1;
    open.onSoftbuttonsChanged.softbuttonsChangedContext = &second;
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    EXPECT_EQ(1, open.device);

    g_keysDown = {0x72};
    emulator.GetDeviceByIndex(0)->ProcessSoftButtons();
    ASSERT_EQ(1u, g_softButtonCalls.size());
    // The handle is that of the polled device, while the context pointer is the one from opening
    // device 1.
    EXPECT_EQ(0, g_softButtonCalls[0].device);
    EXPECT_EQ(0x4u, g_softButtonCalls[0].buttons);
    EXPECT_EQ(&second, g_softButtonCalls[0].context);

    // An open context without a callback silences every device.
    open.index = 0;
    open.onSoftbuttonsChanged.softbuttonsChangedCallback = nullptr;
    // Device 0 already has a live window; this open matters for the callback it takes away.
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    g_keysDown.clear();
    emulator.GetDeviceByIndex(0)->ProcessSoftButtons();
    emulator.GetDeviceByIndex(1)->ProcessSoftButtons();
    EXPECT_EQ(1u, g_softButtonCalls.size());
    // The stored mask went from 0x4 to 0 although nobody was told, so a callback set later does
    // not receive this old change.
    EXPECT_EQ(0u, emulator.GetDeviceByIndex(0)->GetLastSoftButtons());
}

TEST_F(LcdEmulatorTest, ButtonMasksOfTheSimpleInterfaceNameTheirSoftButtons)
{
    WriteFile("[Settings]\nDevice=0\n[Device0]\nWidth=320\nHeight=240\nBpp=32\nNumSoftButtons=7\n"
              "SoftButton0=50\nSoftButton1=51\nSoftButton2=52\nSoftButton3=53\nSoftButton4=54\n"
              "SoftButton5=55\nSoftButton6=56\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    // Soft buttons 0 to 3 have two masks each and buttons 4 to 6 have one. The masks do not rise
    // in step with the buttons: 0x400 is button 4, while 0x1000 is button 2.
    const struct
    {
        int mask;
        int softButton;
    } kCases[] = {{0x1, 0},   {0x2, 1},   {0x4, 2},    {0x8, 3},    {0x100, 0},  {0x200, 1},
                  {0x1000, 2}, {0x2000, 3}, {0x400, 4}, {0x800, 5}, {0x4000, 6}};
    for (const auto& c : kCases)
    {
        // One key is held at a time, so a mask may answer for its own button and no other.
        for (int down = 0; down < 7; down++)
        {
            g_keysDown = {0x50 + down};
            EXPECT_EQ(down == c.softButton, emulator.LogiLcdIsButtonPressed(c.mask))
                << "mask " << std::hex << c.mask << " key of soft button " << down;
        }
    }
    // With all seven keys held, a false result can come only from the mask: zero, a bit without a
    // button, or two bits together.
    g_keysDown = {0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56};
    for (int other : {0, 0x10, 0x80, 0x8000, 0x3, 0x300})
        EXPECT_FALSE(emulator.LogiLcdIsButtonPressed(other)) << std::hex << other;
}

TEST_F(LcdEmulatorTest, ASoftButtonCountBeyondTheMaskIsBounded)
{
    // Forty buttons on one key, and a count far beyond the 256 key codes.
    std::string text = "[Device0]\nWidth=8\nHeight=8\nBpp=1\nNumSoftButtons=4000\n";
    for (int i = 0; i < 40; i++)
        text += "SoftButton" + std::to_string(i) + "=41\n";
    WriteFile(text);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    CLogitechLCDEmulatorDevice* pDevice = emulator.GetDeviceByIndex(0);
    g_keysDown = {0x41};
    EXPECT_TRUE(pDevice->IsSoftButtonPressed(0));
    // Button 39 is the last one listed. It can be asked for singly even though it has no bit in
    // the 32-bit mask.
    EXPECT_TRUE(pDevice->IsSoftButtonPressed(39));
    // Within the stated count but not in the file, so its key code is 0 and not 0x41.
    EXPECT_FALSE(pDevice->IsSoftButtonPressed(40));
    // Beyond the 256 key codes; the count of 4000 must not lead to a read past the table.
    EXPECT_FALSE(pDevice->IsSoftButtonPressed(300));
    pDevice->ProcessSoftButtons();  // no callback kept: nothing is called
    // Buttons 0 to 31 fill all 32 bits; buttons 32 to 39 are held too but must not shift past the
    // mask.
    EXPECT_EQ(0xFFFFFFFFu, pDevice->GetLastSoftButtons());
    EXPECT_TRUE(g_softButtonCalls.empty());
}

TEST_F(LcdEmulatorTest, ASecondInitReadsTheFileAgainAndDestroysTheWindows)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    lgLcdOpenContext open = {};
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    // Written while the window of the first description is still open.
    WriteFile("[Device0]\nWidth=320\nHeight=240\nBpp=32\n[Device1]\nWidth=1\nHeight=1\nBpp=1\n");
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    // The old device's window is destroyed with its hook called, so a host drops its pointer
    // before the new devices take over.
    EXPECT_EQ(1u, emulator.destroyed.size());
    EXPECT_EQ(2, emulator.GetDeviceCount());
    EXPECT_EQ(320u, emulator.GetDeviceByIndex(0)->GetWidth());
}

TEST_F(LcdEmulatorTest, MonochromeBackgroundIsShownAtTheNextUpdate)
{
    // Zoom 2 makes the border two screen pixels wide, so the image starts at (2, 2).
    WriteFile(std::string("[Device0]\n") + kMonoDevice + "Zoom=2\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    ASSERT_TRUE(emulator.LogiLcdInit(nullptr, 1));
    // Lets the first paint finish, so that a later one cannot be mistaken for the effect of the
    // background call.
    PumpMessages();
    HWND hWnd = emulator.GetDeviceByIndex(0)->GetWnd()->GetSafeHwnd();
    HDC hdc = ::GetDC(hWnd);
    EXPECT_EQ(0u, ::GetPixel(hdc, 2, 2));  // nothing drawn yet: the image is black

    std::vector<unsigned char> pixels(160 * 43, 0);
    pixels[0] = 255;
    ASSERT_TRUE(emulator.LogiLcdMonoSetBackground(pixels.data()));
    // The background went into the image only; the screen still shows the old state.
    EXPECT_EQ(0u, ::GetPixel(hdc, 2, 2));
    emulator.LogiLcdUpdate();
    // LCD pixel (0, 0) covers the screen pixels (2, 2) to (3, 3) inside the border.
    EXPECT_EQ(0xFFFFFFu, ::GetPixel(hdc, 2, 2));
    EXPECT_EQ(0xFFFFFFu, ::GetPixel(hdc, 3, 3));
    // LCD pixel (1, 0) starts at x = 2 + 2 = 4. Its byte is 0, so it shows palette entry 0.
    EXPECT_EQ(0x804020u, ::GetPixel(hdc, 4, 2));
    // The last border pixel before the image, in the dimmed colour.
    EXPECT_EQ(0x603018u, ::GetPixel(hdc, 1, 1));
    ::ReleaseDC(hWnd, hdc);
}

TEST_F(LcdEmulatorTest, ResizingTheWindowPaintsTheNewClientArea)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice);
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    lgLcdOpenContext open = {};
    ASSERT_EQ(0u, emulator.lgLcdOpen(&open));
    CLogitechLCDEmulatorDeviceWnd* pWnd = emulator.GetDeviceByIndex(0)->GetWnd();
    HWND hWnd = pWnd->GetSafeHwnd();
    // Paint messages from opening are handled first. None are pumped after the resize, so the new
    // area must be painted during SetWindowPos itself.
    PumpMessages();
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    ::SetWindowPos(hWnd, NULL, 0, 0, rcWindow.right - rcWindow.left + 100, rcWindow.bottom - rcWindow.top + 60,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    // Windows may limit the size, so the test asks for a client area clearly larger than the
    // original 162 x 45 and not for an exact one.
    ASSERT_GE(rcClient.right, 200);
    ASSERT_GE(rcClient.bottom, 100);
    HDC hdc = ::GetDC(hWnd);
    // The far corner lies outside the LCD and its border, and the space there is filled with the
    // border colour.
    EXPECT_EQ(0x603018u, ::GetPixel(hdc, rcClient.right - 1, rcClient.bottom - 1));
    EXPECT_EQ(0x603018u, ::GetPixel(hdc, 0, 0));
    EXPECT_EQ(0u, ::GetPixel(hdc, 1, 1));  // the image, black until drawn
    ::ReleaseDC(hWnd, hdc);
}

TEST_F(LcdEmulatorTest, DestroyingTheEmulatorClosesItsWindowsWithoutTheHostHooks)
{
    WriteFile(std::string("[Device0]\n") + kMonoDevice + "[Device1]\n" + kMonoDevice);
    // The counters live outside the emulator because they are read after it has been deleted.
    int created = 0;
    int destroyed = 0;
    // Holds references to those counters and does not touch the window pointers, so it stays
    // usable during destruction.
    class CountingEmulator : public CLogitechLCDEmulator
    {
    public:
        CountingEmulator(int& created, int& destroyed) : m_created(created), m_destroyed(destroyed) {}
        void OnDeviceWndCreated(CLogitechLCDEmulatorDeviceWnd*) override { m_created++; }
        void OnDeviceWndDestroyed(CLogitechLCDEmulatorDeviceWnd*) override { m_destroyed++; }

    private:
        int& m_created;
        int& m_destroyed;
    };
    CountingEmulator* pEmulator = new CountingEmulator(created, destroyed);
    ASSERT_EQ(1, pEmulator->Init(m_path.c_str()));
    lgLcdOpenContext open = {};
    ASSERT_EQ(0u, pEmulator->lgLcdOpen(&open));
    open.index = 1;
    ASSERT_EQ(0u, pEmulator->lgLcdOpen(&open));
    // The raw handles are taken now, because the devices and window objects cannot be asked once
    // the emulator is deleted.
    HWND hWnd0 = pEmulator->GetDeviceByIndex(0)->GetWnd()->GetSafeHwnd();
    HWND hWnd1 = pEmulator->GetDeviceByIndex(1)->GetWnd()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hWnd0) && ::IsWindow(hWnd1));
    EXPECT_EQ(2, created);
    delete pEmulator;
    EXPECT_FALSE(::IsWindow(hWnd0));
    EXPECT_FALSE(::IsWindow(hWnd1));
    // The derived part is already gone when the base class closes its windows, so the override is
    // out of reach. A host must not count on the destroy hook when it deletes the emulator.
    EXPECT_EQ(0, destroyed);
}

// Opening such a device succeeds and it gets a window object, but no window is created, no hook is
// called and drawing is refused. Width=-1 becomes 0xFFFFFFFF as an unsigned 32-bit value, and
// adding the border's 2 wraps it to 1, which would pass for a tiny window if the overflow went
// unnoticed.
TEST_F(LcdEmulatorTest, DevicesTooLargeForAWindowGetNone)
{
    // A width that overflows the zoomed size, and one far beyond any screen.
    WriteFile("[Device0]\nWidth=-1\nHeight=43\nBpp=1\n"
              "[Device1]\nWidth=160\nHeight=43\nBpp=1\nZoom=100000\n"
              "[Device2]\nWidth=100000\nHeight=43\nBpp=1\n");
    TestEmulator emulator;
    ASSERT_EQ(1, emulator.Init(m_path.c_str()));
    ASSERT_EQ(3, emulator.GetDeviceCount());
    lgLcdBitmap160x43x1 bitmap = {};
    // A valid format, so the refusals below are due to the missing window.
    bitmap.hdr.Format = LGLCD_BMP_FORMAT_160x43x1;
    for (int i = 0; i < 3; i++)
    {
        lgLcdOpenContext open = {};
        open.index = i;
        EXPECT_EQ(0u, emulator.lgLcdOpen(&open));
        CLogitechLCDEmulatorDeviceWnd* pWnd = emulator.GetDeviceByIndex(i)->GetWnd();
        // A caller gets an object here, so it has to test IsWindow and not just the pointer.
        ASSERT_NE(nullptr, pWnd);
        EXPECT_FALSE(pWnd->IsWindow());
        EXPECT_EQ(87u, emulator.lgLcdUpdateBitmap(i, &bitmap.hdr, 0));
    }
    EXPECT_TRUE(emulator.created.empty());
}
