// The records and callbacks of the keyboard LCD interface, as the LCD emulator answers
// them. Declared here from their documented meaning: connection and open contexts, the
// device description and the bitmap header followed by its pixel bytes.
#pragma once

#include <windows.h>

#include <stddef.h>

typedef DWORD(WINAPI* lgLcdOnConfigureCB)(int connection, const PVOID pContext);
typedef DWORD(WINAPI* lgLcdOnSoftButtonsCB)(int device, DWORD dwButtons, const PVOID pContext);

struct lgLcdConfigureContext
{
    lgLcdOnConfigureCB configCallback;
    PVOID configContext;
};

struct lgLcdConnectContextA
{
    LPCSTR appFriendlyName;
    BOOL isPersistent;
    BOOL isAutostartable;
    lgLcdConfigureContext onConfigure;
    int connection;  // set by the connect call
};

struct lgLcdSoftbuttonsChangedContext
{
    lgLcdOnSoftButtonsCB softbuttonsChangedCallback;
    PVOID softbuttonsChangedContext;
};

struct lgLcdOpenContext
{
    int connection;
    int index;  // list position of the device to open
    lgLcdSoftbuttonsChangedContext onSoftbuttonsChanged;
    int device;  // set by the open call
};

struct lgLcdDeviceDesc
{
    DWORD Width;
    DWORD Height;
    DWORD Bpp;
    DWORD NumSoftButtons;
};

enum
{
    LGLCD_BMP_FORMAT_160x43x1 = 0x00000001,
    LGLCD_BMP_WIDTH = 160,
    LGLCD_BMP_HEIGHT = 43,
    LGLCD_QVGA_BMP_WIDTH = 320,
    LGLCD_QVGA_BMP_HEIGHT = 240
};

struct lgLcdBitmapHeader
{
    DWORD Format;
};

struct lgLcdBitmap160x43x1
{
    lgLcdBitmapHeader hdr;
    BYTE pixels[LGLCD_BMP_WIDTH * LGLCD_BMP_HEIGHT];
};

// The pixel bytes follow the 4-byte format word.
static_assert(sizeof(lgLcdBitmapHeader) == 4, "the bitmap header is one format word");
static_assert(offsetof(lgLcdBitmap160x43x1, pixels) == 4, "pixels follow the format word");
static_assert(sizeof(lgLcdBitmap160x43x1) == 4 + 160 * 43, "160 x 43 pixel bytes");
static_assert(sizeof(lgLcdDeviceDesc) == 16, "width, height, depth, soft-button count");

// The records of the 32-bit library: pointers and callbacks take four bytes.
static_assert(sizeof(void*) != 4 || sizeof(lgLcdConfigureContext) == 8, "callback and context");
static_assert(sizeof(void*) != 4 || offsetof(lgLcdConnectContextA, onConfigure) == 12, "after the flags");
static_assert(sizeof(void*) != 4 || offsetof(lgLcdConnectContextA, connection) == 20, "connection last");
static_assert(sizeof(void*) != 4 || sizeof(lgLcdConnectContextA) == 24, "connect context");
static_assert(sizeof(void*) != 4 || offsetof(lgLcdOpenContext, onSoftbuttonsChanged) == 8, "after the index");
static_assert(sizeof(void*) != 4 || offsetof(lgLcdOpenContext, device) == 16, "device last");
static_assert(sizeof(void*) != 4 || sizeof(lgLcdOpenContext) == 20, "open context");

// Device types of the simple interface.
enum
{
    LOGI_LCD_TYPE_MONO = 0x00000001,
    LOGI_LCD_TYPE_COLOR = 0x00000002
};

// Button masks of the simple interface.
enum
{
    LOGI_LCD_MONO_BUTTON_0 = 0x00000001,
    LOGI_LCD_MONO_BUTTON_1 = 0x00000002,
    LOGI_LCD_MONO_BUTTON_2 = 0x00000004,
    LOGI_LCD_MONO_BUTTON_3 = 0x00000008,
    LOGI_LCD_COLOR_BUTTON_LEFT = 0x00000100,
    LOGI_LCD_COLOR_BUTTON_RIGHT = 0x00000200,
    LOGI_LCD_COLOR_BUTTON_OK = 0x00000400,
    LOGI_LCD_COLOR_BUTTON_CANCEL = 0x00000800,
    LOGI_LCD_COLOR_BUTTON_UP = 0x00001000,
    LOGI_LCD_COLOR_BUTTON_DOWN = 0x00002000,
    LOGI_LCD_COLOR_BUTTON_MENU = 0x00004000
};
