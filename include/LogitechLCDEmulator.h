// CLogitechLCDEmulator: stands in for keyboard LCDs described in an INI file. It answers
// the LCD calls of both the connection-based and the simple interface under their own
// names and shows each opened LCD as a small top-most window. The host derives its own
// class, supplies the two window notifications and calls Init with the file's path.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "LogitechLCDEmulatorSdkTypes.h"
#include "Mfc.h"

class CEmulatorDescriptionFile;
class CLogitechLCDEmulatorDevice;
class CLogitechLCDEmulatorDeviceWnd;

class GPUHAL_API CLogitechLCDEmulator
{
public:
    enum
    {
        LCD_SUCCESS = 0,
        LCD_INVALID_PARAMETER = 87
    };

    CLogitechLCDEmulator();

    virtual void OnDeviceWndCreated(CLogitechLCDEmulatorDeviceWnd* pWnd) = 0;
    virtual void OnDeviceWndDestroyed(CLogitechLCDEmulatorDeviceWnd* pWnd) = 0;
    virtual ~CLogitechLCDEmulator();

    int Init(const char* pszPath);
    int IsInitialized() const { return m_bInitialized; }
    int InitDevices(const char* pszPath);
    void UninitDevices();

    CLogitechLCDEmulatorDevice* GetDeviceByIndex(int nIndex) const;
    CLogitechLCDEmulatorDevice* GetDeviceByHandle(int nHandle) const;
    int GetDeviceCount() const { return (int)m_devices.GetCount(); }
    int GetSelectedDevice() const { return m_nSelectedDevice; }

    void OnSoftButtonsChanged(int nDevice, DWORD dwButtons);

    // The connection-based interface: 0 for success, 87 for every failure.
    DWORD lgLcdInit();
    DWORD lgLcdDeInit();
    DWORD lgLcdConnectA(lgLcdConnectContextA* ctx);
    DWORD lgLcdDisconnect(int connection);
    DWORD lgLcdEnumerate(int connection, int index, lgLcdDeviceDesc* description);
    DWORD lgLcdOpen(lgLcdOpenContext* ctx);
    DWORD lgLcdClose(int device);
    DWORD lgLcdUpdateBitmap(int device, const lgLcdBitmapHeader* bitmap, DWORD priority);
    DWORD lgLcdSetAsLCDForegroundApp(int device, int foregroundYesNoFlag);

    // The simple interface, on the device selected in the file.
    bool LogiLcdInit(wchar_t* friendlyName, int lcdType);
    bool LogiLcdIsConnected(int lcdType);
    bool LogiLcdIsButtonPressed(int button);
    bool LogiLcdMonoSetBackground(unsigned char* monoBitmap);
    bool LogiLcdColorSetBackground(unsigned char* colorBitmap);
    void LogiLcdUpdate();
    void LogiLcdShutdown();

    const lgLcdConnectContextA& GetConnectContext() const { return m_connectContext; }
    const lgLcdOpenContext& GetOpenContext() const { return m_openContext; }

protected:
    CLogitechLCDEmulator(const CLogitechLCDEmulator&) = delete;
    CLogitechLCDEmulator& operator=(const CLogitechLCDEmulator&) = delete;

    // Whether the device is the monochrome 160 x 43 x 1 or the colour 320 x 240 x 32 LCD.
    static bool IsMonoDevice(const CLogitechLCDEmulatorDevice* pDevice);
    static bool IsColorDevice(const CLogitechLCDEmulatorDevice* pDevice);
    // Whether the device is one that the type bits of the simple interface ask for.
    static bool IsDeviceOfType(const CLogitechLCDEmulatorDevice* pDevice, int lcdType);
    // The same as InitDevices from a description file that Init reads once.
    int InitDevices(const CEmulatorDescriptionFile& file);
    // Draws a background on the selected device (nColor 0: monochrome, else colour).
    bool SetSelectedBackground(int nColor, BYTE* pPixels);

    CList<CLogitechLCDEmulatorDevice*, CLogitechLCDEmulatorDevice*> m_devices;
    int m_bInitialized;
    lgLcdConnectContextA m_connectContext;
    lgLcdOpenContext m_openContext;
    int m_nSelectedDevice;
};
