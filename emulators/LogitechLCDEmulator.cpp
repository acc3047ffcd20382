/*
 * Answers the calls of two Logitech LCD interfaces from a list of emulated devices loaded from a
 * description file. Init has to succeed first, which takes at least one loaded device; until then
 * most calls are refused. In the connection-based interface a caller finds a device by its list
 * index, receives its handle from lgLcdOpen and uses that handle from then on. The simple
 * interface works on the one device whose number the file selects. Button changes flow the other
 * way, to the callback kept from the latest successful lgLcdOpen.
 */
#include "LogitechLCDEmulator.h"

#include <climits>
#include <string.h>

#include "LogitechLCDEmulatorDevice.h"
#include "emulators/EmulatorDescriptionFile.h"
#include "emulators/EmulatorSectionList.h"

CLogitechLCDEmulator::CLogitechLCDEmulator() : m_bInitialized(0), m_nSelectedDevice(0)
{
    memset(&m_connectContext, 0, sizeof(m_connectContext));
    // Zeroed so that the callback pointer is null and OnSoftButtonsChanged does nothing until a
    // device is opened.
    memset(&m_openContext, 0, sizeof(m_openContext));
}

CLogitechLCDEmulator::~CLogitechLCDEmulator()
{
    // The host's class is already destroyed here: its window hooks must not be called
    // for the windows that go with the devices. A host that wants them calls
    // UninitDevices in its own destructor.
    POSITION pos = m_devices.GetHeadPosition();
    while (pos)
        m_devices.GetNext(pos)->SetEmulator(NULL);
    UninitDevices();
}

// Answers nonzero when at least one device loaded. The selected number is not checked against the
// list: one that matches no device makes the lookups answer NULL, and the simple calls then return
// false or do nothing.
int CLogitechLCDEmulator::Init(const char* pszPath)
{
    CEmulatorDescriptionFile file(pszPath);  // no path: no devices, device 0
    m_bInitialized = InitDevices(file);
    m_nSelectedDevice = (int)file.ReadInt("Settings", "Device", 0);
    return m_bInitialized;
}

// Replaces the devices alone; m_bInitialized and the selected device stay as the last Init left
// them.
int CLogitechLCDEmulator::InitDevices(const char* pszPath)
{
    return InitDevices(CEmulatorDescriptionFile(pszPath));
}

int CLogitechLCDEmulator::InitDevices(const CEmulatorDescriptionFile& file)
{
    // The loader appends to the list, so without this a second load would add the new devices
    // behind the old ones.
    UninitDevices();
    // INT_MAX sets no practical limit: sections are read from 0 up to the first that does not
    // load, so a gap in the numbering hides the sections after it. Each device gets a pointer back
    // to this emulator.
    return LoadSectionObjects(m_devices, file, INT_MAX, [this] { return new CLogitechLCDEmulatorDevice(this); });
}

// Deletes the objects themselves, so device pointers obtained earlier must not be used afterwards.
void CLogitechLCDEmulator::UninitDevices()
{
    DeleteSectionObjects(m_devices);
}

// The index is the position in load order, counted from 0; one outside the list gives NULL.
CLogitechLCDEmulatorDevice* CLogitechLCDEmulator::GetDeviceByIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_devices.GetCount())
        return NULL;
    POSITION pos = m_devices.FindIndex(nIndex);
    return pos ? m_devices.GetAt(pos) : NULL;
}

CLogitechLCDEmulatorDevice* CLogitechLCDEmulator::GetDeviceByHandle(int nHandle) const
{
    POSITION pos = m_devices.GetHeadPosition();
    while (pos)
    {
        CLogitechLCDEmulatorDevice* pDevice = m_devices.GetNext(pos);
        if (pDevice->GetHandle() == nHandle)
            return pDevice;
    }
    return NULL;
}

// One open context serves all devices: each successful lgLcdOpen replaces the callback and its
// context, whichever device the change comes from.
void CLogitechLCDEmulator::OnSoftButtonsChanged(int nDevice, DWORD dwButtons)
{
    lgLcdOnSoftButtonsCB pfnCallback = m_openContext.onSoftbuttonsChanged.softbuttonsChangedCallback;
    if (pfnCallback)
        pfnCallback(nDevice, dwButtons, m_openContext.onSoftbuttonsChanged.softbuttonsChangedContext);
}

// NULL counts as no match here and in IsColorDevice, so the result of a lookup can be passed in
// untested.
bool CLogitechLCDEmulator::IsMonoDevice(const CLogitechLCDEmulatorDevice* pDevice)
{
    return pDevice && pDevice->GetWidth() == LGLCD_BMP_WIDTH && pDevice->GetHeight() == LGLCD_BMP_HEIGHT &&
           pDevice->GetBpp() == 1;
}

bool CLogitechLCDEmulator::IsColorDevice(const CLogitechLCDEmulatorDevice* pDevice)
{
    return pDevice && pDevice->GetWidth() == LGLCD_QVGA_BMP_WIDTH && pDevice->GetHeight() == LGLCD_QVGA_BMP_HEIGHT &&
           pDevice->GetBpp() == 32;
}

// lcdType is a set of flags: with both bits given, a device of either kind matches; with neither,
// none does.
bool CLogitechLCDEmulator::IsDeviceOfType(const CLogitechLCDEmulatorDevice* pDevice, int lcdType)
{
    return ((lcdType & LOGI_LCD_TYPE_MONO) && IsMonoDevice(pDevice)) ||
           ((lcdType & LOGI_LCD_TYPE_COLOR) && IsColorDevice(pDevice));
}

// The connection-based interface

DWORD CLogitechLCDEmulator::lgLcdInit()
{
    // Loads nothing itself; it reports whether Init found devices.
    return m_bInitialized ? LCD_SUCCESS : LCD_INVALID_PARAMETER;
}

DWORD CLogitechLCDEmulator::lgLcdDeInit()
{
    // Devices, windows and kept contexts all stay, so later calls go on working.
    return m_bInitialized ? LCD_SUCCESS : LCD_INVALID_PARAMETER;
}

DWORD CLogitechLCDEmulator::lgLcdConnectA(lgLcdConnectContextA* ctx)
{
    if (!m_bInitialized || !ctx)
        return LCD_INVALID_PARAMETER;
    // Set before the copy, so the caller's context and the kept one agree. There is a single
    // connection, number 0, and the later calls ignore the number they are given.
    ctx->connection = 0;
    m_connectContext = *ctx;
    return LCD_SUCCESS;
}

DWORD CLogitechLCDEmulator::lgLcdDisconnect(int /*connection*/)
{
    return m_bInitialized ? LCD_SUCCESS : LCD_INVALID_PARAMETER;
}

DWORD CLogitechLCDEmulator::lgLcdSetAsLCDForegroundApp(int /*device*/, int /*foregroundYesNoFlag*/)
{
    return m_bInitialized ? LCD_SUCCESS : LCD_INVALID_PARAMETER;
}

DWORD CLogitechLCDEmulator::lgLcdEnumerate(int /*connection*/, int index, lgLcdDeviceDesc* description)
{
    if (!m_bInitialized || !description)
        return LCD_INVALID_PARAMETER;
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByIndex(index);
    if (!pDevice)
        return LCD_INVALID_PARAMETER;
    description->Width = pDevice->GetWidth();
    description->Height = pDevice->GetHeight();
    description->Bpp = pDevice->GetBpp();
    description->NumSoftButtons = pDevice->GetNumSoftButtons();
    return LCD_SUCCESS;
}

DWORD CLogitechLCDEmulator::lgLcdOpen(lgLcdOpenContext* ctx)
{
    if (!m_bInitialized || !ctx)
        return LCD_INVALID_PARAMETER;
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByIndex(ctx->index);
    if (!pDevice)
        return LCD_INVALID_PARAMETER;
    // The handle goes in before the context is copied, so the kept copy has it too. The copy in
    // turn precedes CreateWnd, so the callback is in place before the window is made.
    ctx->device = pDevice->GetHandle();
    m_openContext = *ctx;
    pDevice->CreateWnd();
    return LCD_SUCCESS;
}

DWORD CLogitechLCDEmulator::lgLcdClose(int device)
{
    if (!m_bInitialized)
        return LCD_INVALID_PARAMETER;
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByHandle(device);
    if (!pDevice)
        return LCD_INVALID_PARAMETER;
    // The window goes but the device stays in the list, so it can be enumerated and opened again.
    pDevice->DestroyWnd();
    return LCD_SUCCESS;
}

DWORD CLogitechLCDEmulator::lgLcdUpdateBitmap(int device, const lgLcdBitmapHeader* bitmap, DWORD /*priority*/)
{
    if (!m_bInitialized || !bitmap)
        return LCD_INVALID_PARAMETER;
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByHandle(device);
    if (!pDevice)
        return LCD_INVALID_PARAMETER;
    return pDevice->UpdateBitmap(bitmap);
}

// The simple interface

bool CLogitechLCDEmulator::LogiLcdInit(wchar_t* /*friendlyName*/, int lcdType)
{
    if (!m_bInitialized)
        return false;
    // The selected number is taken as a list position here and in LogiLcdIsConnected, while the
    // simple calls further down look it up as a handle.
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByIndex(m_nSelectedDevice);
    if (!IsDeviceOfType(pDevice, lcdType))
        return false;
    pDevice->CreateWnd();
    return true;
}

bool CLogitechLCDEmulator::LogiLcdIsConnected(int lcdType)
{
    return IsDeviceOfType(GetDeviceByIndex(m_nSelectedDevice), lcdType);
}

bool CLogitechLCDEmulator::LogiLcdIsButtonPressed(int button)
{
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByHandle(m_nSelectedDevice);
    if (!pDevice)
        return false;
    // Translates the interface's button flags into the device's soft button numbers. The mono and
    // color sets both count from 0, so LOGI_LCD_MONO_BUTTON_0 and LOGI_LCD_COLOR_BUTTON_LEFT ask
    // for the same soft button.
    static const struct
    {
        int nMask;
        DWORD dwSoftButton;
    } kButtons[] = {
        {LOGI_LCD_MONO_BUTTON_0, 0},     {LOGI_LCD_MONO_BUTTON_1, 1},      {LOGI_LCD_MONO_BUTTON_2, 2},
        {LOGI_LCD_MONO_BUTTON_3, 3},     {LOGI_LCD_COLOR_BUTTON_LEFT, 0},  {LOGI_LCD_COLOR_BUTTON_RIGHT, 1},
        {LOGI_LCD_COLOR_BUTTON_UP, 2},   {LOGI_LCD_COLOR_BUTTON_DOWN, 3},  {LOGI_LCD_COLOR_BUTTON_OK, 4},
        {LOGI_LCD_COLOR_BUTTON_CANCEL, 5}, {LOGI_LCD_COLOR_BUTTON_MENU, 6},
    };
    for (const auto& entry : kButtons)
    {
        // Compared for equality, not as a mask: several flags combined match no entry and give
        // false.
        if (entry.nMask == button)
            return pDevice->IsSoftButtonPressed(entry.dwSoftButton);
    }
    return false;
}

// Common path of the two background calls: nColor is 0 for mono and 1 for color pixels. The
// device's own answer is returned, and pPixels reaches it unchecked.
bool CLogitechLCDEmulator::SetSelectedBackground(int nColor, BYTE* pPixels)
{
    if (!m_bInitialized)
        return false;
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByHandle(m_nSelectedDevice);
    if (!pDevice)
        return false;
    return pDevice->SetBackground(nColor, pPixels);
}

bool CLogitechLCDEmulator::LogiLcdMonoSetBackground(unsigned char* monoBitmap)
{
    return SetSelectedBackground(0, monoBitmap);
}

bool CLogitechLCDEmulator::LogiLcdColorSetBackground(unsigned char* colorBitmap)
{
    return SetSelectedBackground(1, colorBitmap);
}

void CLogitechLCDEmulator::LogiLcdUpdate()
{
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByHandle(m_nSelectedDevice);
    if (pDevice)
        pDevice->RedrawWnd();
}

// Removes the window only; as the device remains loaded, LogiLcdInit can create the window again.
void CLogitechLCDEmulator::LogiLcdShutdown()
{
    CLogitechLCDEmulatorDevice* pDevice = GetDeviceByHandle(m_nSelectedDevice);
    if (pDevice)
        pDevice->DestroyWnd();
}
