/*
 * Binds the D3DKMT functions of GDI32.DLL at run time and passes calls on to them. Init loads the
 * module through the loader table and looks up each export; Uninit releases it and clears the
 * pointers. Each forwarding method tests its own pointer, so a call before Init, after Uninit or
 * on a system without the export returns a status and does not jump through NULL.
 */
#include "core/D3DKMTInterface.h"

const D3DKMT_MODULE_LOADER g_d3dkmtSystemModuleLoader = {LoadLibraryA, GetProcAddress, FreeLibrary};
// Init and Uninit both go through the table installed at that moment, so exchange it only while no
// object holds a module; otherwise one table loads and another frees.
D3DKMT_MODULE_LOADER g_d3dkmtModuleLoader = g_d3dkmtSystemModuleLoader;

namespace
{
// Exports come back as FARPROC; going through the generic function pointer type keeps
// the conversion to the real signature free of cast warnings.
template <class T>
T BindExport(HMODULE hModule, const char* pszName)
{
    FARPROC p = g_d3dkmtModuleLoader.pfnGetProcAddress(hModule, pszName);
    return reinterpret_cast<T>(reinterpret_cast<void (*)(void)>(p));
}
}  // namespace

CD3DKMTInterface::CD3DKMTInterface()
    : m_hGdi32(NULL),
      m_pfnOpenAdapterFromDeviceName(NULL),
      m_pfnOpenAdapterFromGdiDisplayName(NULL),
      m_pfnCloseAdapter(NULL),
      m_pfnQueryStatistics(NULL),
      m_pfnQueryAdapterInfo(NULL)
{
}

CD3DKMTInterface::~CD3DKMTInterface()
{
    Uninit();
}

int CD3DKMTInterface::Init()
{
    // Releases the module of an earlier Init first, as each LoadLibraryA needs its own
    // FreeLibrary.
    Uninit();

    m_hGdi32 = g_d3dkmtModuleLoader.pfnLoadLibraryA("GDI32.DLL");
    if (!m_hGdi32)
        return 0;

    m_pfnOpenAdapterFromDeviceName =
        BindExport<PFN_OPENADAPTERFROMDEVICENAME>(m_hGdi32, "D3DKMTOpenAdapterFromDeviceName");
    m_pfnOpenAdapterFromGdiDisplayName =
        BindExport<PFN_OPENADAPTERFROMGDIDISPLAYNAME>(m_hGdi32, "D3DKMTOpenAdapterFromGdiDisplayName");
    m_pfnCloseAdapter = BindExport<PFN_CLOSEADAPTER>(m_hGdi32, "D3DKMTCloseAdapter");
    m_pfnQueryStatistics = BindExport<PFN_QUERYSTATISTICS>(m_hGdi32, "D3DKMTQueryStatistics");
    m_pfnQueryAdapterInfo = BindExport<PFN_QUERYADAPTERINFO>(m_hGdi32, "D3DKMTQueryAdapterInfo");

    // On 0 the module stays loaded and the exports that were found stay usable until Uninit.
    // m_pfnQueryAdapterInfo is not tested, so its absence shows only when D3DKMTQueryAdapterInfo
    // is called.
    return m_pfnOpenAdapterFromDeviceName && m_pfnOpenAdapterFromGdiDisplayName && m_pfnCloseAdapter &&
           m_pfnQueryStatistics;
}

void CD3DKMTInterface::Uninit()
{
    if (m_hGdi32)
        g_d3dkmtModuleLoader.pfnFreeLibrary(m_hGdi32);
    m_hGdi32 = NULL;
    m_pfnOpenAdapterFromDeviceName = NULL;
    m_pfnOpenAdapterFromGdiDisplayName = NULL;
    m_pfnCloseAdapter = NULL;
    m_pfnQueryStatistics = NULL;
    m_pfnQueryAdapterInfo = NULL;
}

NTSTATUS CD3DKMTInterface::D3DKMTOpenAdapterFromDeviceName(D3DKMT_OPENADAPTERFROMDEVICENAME* pRecord)
{
    return m_pfnOpenAdapterFromDeviceName ? m_pfnOpenAdapterFromDeviceName(pRecord)
                                          : D3DKMT_STATUS_NOT_IMPLEMENTED;
}

NTSTATUS CD3DKMTInterface::D3DKMTOpenAdapterFromGdiDisplayName(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME* pRecord)
{
    return m_pfnOpenAdapterFromGdiDisplayName ? m_pfnOpenAdapterFromGdiDisplayName(pRecord)
                                              : D3DKMT_STATUS_NOT_IMPLEMENTED;
}

NTSTATUS CD3DKMTInterface::D3DKMTCloseAdapter(const D3DKMT_CLOSEADAPTER* pRecord)
{
    return m_pfnCloseAdapter ? m_pfnCloseAdapter(pRecord) : D3DKMT_STATUS_NOT_IMPLEMENTED;
}

NTSTATUS CD3DKMTInterface::D3DKMTQueryStatistics(D3DKMT_QUERYSTATISTICS* pRecord)
{
    return m_pfnQueryStatistics ? m_pfnQueryStatistics(pRecord) : D3DKMT_STATUS_NOT_IMPLEMENTED;
}

// Shares its pointer with the overload above, since the export is bound with an untyped record;
// the caller must pick the record that fits the Windows version.
NTSTATUS CD3DKMTInterface::D3DKMTQueryStatistics(D3DKMT_QUERYSTATISTICS_VISTA* pRecord)
{
    return m_pfnQueryStatistics ? m_pfnQueryStatistics(pRecord) : D3DKMT_STATUS_NOT_IMPLEMENTED;
}

NTSTATUS CD3DKMTInterface::D3DKMTQueryAdapterInfo(const D3DKMT_QUERYADAPTERINFO* pRecord)
{
    return m_pfnQueryAdapterInfo ? m_pfnQueryAdapterInfo(pRecord) : D3DKMT_STATUS_NOT_IMPLEMENTED;
}
