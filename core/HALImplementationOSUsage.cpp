// GPU usage and video memory in use as the operating system sees them: from the kernel
// graphics statistics on Windows Vista and later, from DirectDraw (primary adapter
// only, no usage) before.
#include "HALImplementation.h"

#include "DisplayDeviceManager.h"
#include "HAL.h"
#include "VeltraOSVersion.h"
#include "core/D3DKMTWrapper.h"
#include "core/DirectDrawInterfaces.h"

// {9C59509A-39BD-11D1-8C4A-00C04FD930C5}
const IID IID_DirectDraw4Interface = {
    0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};

namespace
{
typedef HRESULT(WINAPI* PFN_DIRECTDRAWCREATE)(GUID*, IDirectDraw**, IUnknown*);

HRESULT WINAPI SystemDirectDrawCreate(GUID* pDriverGuid, IDirectDraw** ppDirectDraw, IUnknown* pUnkOuter)
{
    // The objects DirectDraw creates live as long as the GPU objects that hold them, so
    // the module stays loaded once it was found.
    static PFN_DIRECTDRAWCREATE pfnCreate = NULL;
    if (!pfnCreate)
    {
        HMODULE hDDraw = LoadLibraryA("ddraw.dll");
        if (!hDDraw)
            return E_FAIL;
        FARPROC p = GetProcAddress(hDDraw, "DirectDrawCreate");
        if (!p)
        {
            FreeLibrary(hDDraw);
            return E_FAIL;
        }
        pfnCreate = reinterpret_cast<PFN_DIRECTDRAWCREATE>(reinterpret_cast<void (*)(void)>(p));
    }
    return pfnCreate(pDriverGuid, ppDirectDraw, pUnkOuter);
}

const DWORD kNodeCapacity = CD3DKMTGPUUsage::MAX_NODES;
}  // namespace

const DIRECTDRAW_ENTRY_POINTS g_directDrawSystemEntryPoints = {SystemDirectDrawCreate};
DIRECTDRAW_ENTRY_POINTS g_directDrawEntryPoints = g_directDrawSystemEntryPoints;

DWORD CHALImplementation::GetGpuUsage(const char* lpGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                                      DWORD dwNodeMask)
{
    if (!g_osVersion.IsWindowsVistaOrLater() || !m_pHAL)
        return 0xFFFFFFFF;
    CD3DKMTWrapper* pWrapper = m_pHAL->GetD3DKMTWrapper();
    if (!pWrapper)
        return 0xFFFFFFFF;

    // A node whose query fails keeps the running time of the last sample rather than
    // dropping to 0 (which would read as a jump to full load on the next sample).
    ULONGLONG times[kNodeCapacity];
    for (DWORD i = 0; i < kNodeCapacity; ++i)
        times[i] = m_gpuUsage.GetLastRunningTime(i);
    DWORD dwCount = kNodeCapacity;
    pWrapper->GetNodeRunningTime(lpGdiName, dwBus, dwDevice, dwFunction, times, &dwCount);
    if (dwCount == kNodeCapacity)
        return 0xFFFFFFFF;

    m_gpuUsage.Update(GetTickCount(), times, dwCount);

    DWORD dwResult = 0xFFFFFFFF;
    const DWORD dwNodes = m_gpuUsage.GetNodeCount();
    for (DWORD n = 0; n < dwNodes && n < 32; ++n)
    {
        if (!(dwNodeMask & (1u << n)))
            continue;
        DWORD dwUsage = m_gpuUsage.GetNodeUsage(n);
        if (dwUsage == 0xFFFFFFFF)
            continue;
        if (dwResult == 0xFFFFFFFF || dwUsage > dwResult)
            dwResult = dwUsage;
    }
    return dwResult;
}

DWORD CHALImplementation::GetVideomemoryUsage(const char* lpGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                                              int bDedicated, int bShared)
{
    if (g_osVersion.IsWindowsVistaOrLater())
    {
        if (!m_pHAL)
            return 0xFFFFFFFF;
        CD3DKMTWrapper* pWrapper = m_pHAL->GetD3DKMTWrapper();
        if (!pWrapper)
            return 0xFFFFFFFF;

        DWORD dwDedicated = 0xFFFFFFFF;
        DWORD dwShared = 0xFFFFFFFF;
        pWrapper->GetSegmentUsage(lpGdiName, dwBus, dwDevice, dwFunction, bDedicated ? &dwDedicated : NULL,
                                  bShared ? &dwShared : NULL);
        if (dwShared == 0xFFFFFFFF)
            return dwDedicated;
        if (dwDedicated == 0xFFFFFFFF)
            return dwShared;
        return dwDedicated + dwShared;
    }

    // Before Vista: DirectDraw on the primary display driver, which can only speak for
    // the primary adapter.
    if (!m_pDirectDraw4)
    {
        CDisplayDeviceManager* pManager = m_pHAL ? m_pHAL->GetDisplayDeviceManager() : NULL;
        if (pManager)
        {
            const DWORD dwCount = pManager->GetDevicesNum();
            for (DWORD i = 0; i < dwCount; ++i)
            {
                if (!(pManager->GetAdapterStateFlags(i) & DISPLAY_DEVICE_PRIMARY_DEVICE))
                    continue;
                PCI_DEVICE_LOCATION* pLocation = pManager->GetPCILocation(i);
                if (pLocation && (pLocation->dwBus != dwBus || (pLocation->dwDevFn >> 3) != dwDevice ||
                                  (pLocation->dwDevFn & 7) != dwFunction))
                    return 0xFFFFFFFF;
                break;
            }
        }

        if (!m_pDirectDraw)
        {
            IDirectDraw* pDirectDraw = NULL;
            if (SUCCEEDED(g_directDrawEntryPoints.pfnDirectDrawCreate(NULL, &pDirectDraw, NULL)))
                m_pDirectDraw = pDirectDraw;
        }
        if (m_pDirectDraw)
        {
            void* pInterface = NULL;
            if (SUCCEEDED(m_pDirectDraw->QueryInterface(IID_DirectDraw4Interface, &pInterface)))
                m_pDirectDraw4 = static_cast<IDirectDraw4*>(pInterface);
        }
    }
    if (!m_pDirectDraw4)
        return 0xFFFFFFFF;

    DIRECTDRAW_SURFACE_CAPS caps = {DIRECTDRAW_CAPS_VIDEOMEMORY | DIRECTDRAW_CAPS_LOCALVIDMEM, 0, 0, 0};
    DWORD dwTotal = 0;
    DWORD dwFree = 0;
    if (FAILED(m_pDirectDraw4->GetAvailableVidMem(&caps, &dwTotal, &dwFree)))
        return 0xFFFFFFFF;
    // More free than total memory is no reading at all.
    if (dwFree > dwTotal)
        return 0xFFFFFFFF;
    return (dwTotal - dwFree) >> 10;
}
