// CLogitechLCDEmulatorDevice: one LCD of the LCD emulator, read from a "Device%d" section
// of the description file, with the window that shows it.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "LogitechLCDEmulatorSdkTypes.h"

class CEmulatorDescriptionFile;
class CLogitechLCDEmulator;
class CLogitechLCDEmulatorDeviceWnd;

class GPUHAL_API CLogitechLCDEmulatorDevice
{
public:
    enum
    {
        MAX_COLORS = 256,
        MAX_SOFT_BUTTONS = 256
    };

    explicit CLogitechLCDEmulatorDevice(CLogitechLCDEmulator* pEmulator);
    virtual ~CLogitechLCDEmulatorDevice();

    // Reads section "Device%d" (nSection); answers whether width, height and bit depth are
    // all nonzero.
    int Init(const char* pszPath, int nSection);
    // The same from a description file already read (the emulator reads it once).
    int Init(const CEmulatorDescriptionFile& file, int nSection);

    DWORD GetWidth() const { return m_dwWidth; }
    DWORD GetHeight() const { return m_dwHeight; }
    DWORD GetBpp() const { return m_dwBpp; }
    DWORD GetNumSoftButtons() const { return m_dwNumSoftButtons; }
    DWORD GetZoom() const { return m_dwZoom; }
    int GetHandle() const { return m_nHandle; }
    CLogitechLCDEmulator* GetEmulator() const { return m_pEmulator; }
    DWORD GetColor(int i) const;
    DWORD GetSoftButton(int i) const;
    DWORD GetLastSoftButtons() const { return m_dwLastSoftButtons; }
    CLogitechLCDEmulatorDeviceWnd* GetWnd() const { return m_pWnd; }

    // Creates and shows the window (a live window is left as it is).
    void CreateWnd();
    void DestroyWnd();
    void RedrawWnd();
    DWORD UpdateBitmap(const lgLcdBitmapHeader* pBitmap);
    // nColor 0: 160 x 43 pixel bytes; otherwise 320 x 240 pixels of four bytes.
    bool SetBackground(int nColor, BYTE* pPixels);

    bool IsSoftButtonPressed(DWORD i) const;
    // Reports a changed soft-button mask to the emulator.
    void ProcessSoftButtons();

    // The emulator's destructor detaches its devices before it destroys them, so that
    // the windows it closes then call no hook of the host's class, which is gone by then.
    void SetEmulator(CLogitechLCDEmulator* pEmulator) { m_pEmulator = pEmulator; }

protected:
    CLogitechLCDEmulatorDevice(const CLogitechLCDEmulatorDevice&) = delete;
    CLogitechLCDEmulatorDevice& operator=(const CLogitechLCDEmulatorDevice&) = delete;

    DWORD m_dwWidth;
    DWORD m_dwHeight;
    DWORD m_dwBpp;
    DWORD m_dwNumSoftButtons;
    DWORD m_dwColors[MAX_COLORS];
    int m_nHandle;
    DWORD m_dwZoom;
    DWORD m_dwSoftButtons[MAX_SOFT_BUTTONS];
    DWORD m_dwLastSoftButtons;
    CLogitechLCDEmulator* m_pEmulator;
    CLogitechLCDEmulatorDeviceWnd* m_pWnd;
};
