// CATIPDLInterface: loading atipdlxx.dll and binding its four entry points.
#include "ATIPDLInterface.h"

#include "ATIPDLLibrary.h"

#include <string>
#include <vector>

#include "SystemFilePath.h"

namespace
{
const char kLibraryName[] = "atipdlxx.dll";
const char kRedistSuffix[] = "\\Redist\\atipdlxx.dll";

// The host program's folder (its file path without the file name) followed by
// "\Redist\atipdlxx.dll"; empty when the program path is unknown.
std::string RedistLibraryPath()
{
    // The size doubles from 260 until the path fits: 520, 1040 and so on up to 33280, the first
    // size past the 32768 limit. A path that does not fit there gives an empty string.
    std::vector<char> buffer(MAX_PATH, '\0');
    for (;;)
    {
        DWORD dwLength = GetModuleFileNameA(NULL, buffer.data(), (DWORD)buffer.size());
        if (dwLength == 0)
            return std::string();
        // A truncated path reports a length equal to the buffer size, so only a smaller length
        // proves that the whole path was copied.
        if (dwLength < buffer.size())
        {
            std::string strPath(buffer.data(), dwLength);
            std::string::size_type nSlash = strPath.find_last_of("\\/");
            // Cuts from the last separator on, because the suffix brings its own:
            // "C:\App\host.exe" becomes "C:\App" and then "C:\App\Redist\atipdlxx.dll".
            strPath.erase(nSlash == std::string::npos ? 0 : nSlash);
            return strPath + kRedistSuffix;
        }
        if (buffer.size() >= 32768)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

// A missing export gives a NULL pointer, which the forwarding methods below test before each call.
template <class PFN>
PFN Bind(HMODULE hModule, const char* pszName)
{
    return reinterpret_cast<PFN>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}
}  // namespace

HMODULE LoadATIPDLLibrary()
{
    HMODULE hModule = NULL;
    CStringLite strSystemPath = GetSystemFilePath(kLibraryName);
    if (!strSystemPath.IsEmpty())
        hModule = LoadLibraryA(strSystemPath.GetText());
    // Reached both when the system path is empty and when the library there fails to load.
    if (!hModule)
    {
        std::string strRedistPath = RedistLibraryPath();
        if (!strRedistPath.empty())
            hModule = LoadLibraryA(strRedistPath.c_str());
    }
    return hModule;
}

CATIPDLInterface::CATIPDLInterface()
    : m_hModule(NULL),
      m_pfnGetAdapterID(NULL),
      m_pfnEnumPhysicalAdapters(NULL),
      m_pfnGetMVPUStatus(NULL),
      m_pfnWriteAndReadI2CEx(NULL)
{
}

CATIPDLInterface::~CATIPDLInterface()
{
    Uninit();
}

// Returns 1 once the library is loaded and ATIDL_GetAdapterID is bound. The other three entry
// points are optional: without one, its method returns ATIDL_STATUS_NOT_BOUND and the rest keep
// working.
int CATIPDLInterface::Init()
{
    // Frees the module of an earlier Init, whose reference would otherwise be lost when m_hModule
    // is overwritten.
    Uninit();

    m_hModule = LoadATIPDLLibrary();
    if (!m_hModule)
    {
        Uninit();
        return 0;
    }

    m_pfnGetAdapterID = Bind<PFN_ATIDL_GET_ADAPTER_ID>(m_hModule, "ATIDL_GetAdapterID");
    m_pfnEnumPhysicalAdapters = Bind<PFN_ATIDL_ENUM_PHYSICAL_ADAPTERS>(m_hModule, "ATIDL_EnumPhysicalAdapters");
    m_pfnGetMVPUStatus = Bind<PFN_ATIDL_GET_MVPU_STATUS>(m_hModule, "ATIDL_GetMVPUStatus");
    m_pfnWriteAndReadI2CEx = Bind<PFN_ATIDL_WRITE_AND_READ_I2C_EX>(m_hModule, "ATIDL_WriteAndReadI2CEx");
    if (!m_pfnGetAdapterID)
    {
        Uninit();
        return 0;
    }
    return 1;
}

// The entry points lie inside the module, so they are cleared together with it; a pointer kept
// after FreeLibrary could lead into unmapped code. Repeated calls do nothing more, since the
// handle is NULL by then.
void CATIPDLInterface::Uninit()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
    m_hModule = NULL;
    m_pfnGetAdapterID = NULL;
    m_pfnEnumPhysicalAdapters = NULL;
    m_pfnGetMVPUStatus = NULL;
    m_pfnWriteAndReadI2CEx = NULL;
}

int CATIPDLInterface::IsInitialized()
{
    return m_hModule ? 1 : 0;
}

// Forwards to the library and returns its status unchanged, as do the three methods below.
LONG CATIPDLInterface::ATIDL_GetAdapterID(DWORD dwDisplayIndex, DWORD* pAdapterId)
{
    if (!m_pfnGetAdapterID)
        return ATIDL_STATUS_NOT_BOUND;
    return m_pfnGetAdapterID(dwDisplayIndex, pAdapterId);
}

LONG CATIPDLInterface::ATIDL_EnumPhysicalAdapters(DWORD dwDisplayIndex, DWORD dwAdapter,
                                                  ATIDL_PHYSICAL_ADAPTER* pAdapter)
{
    if (!m_pfnEnumPhysicalAdapters)
        return ATIDL_STATUS_NOT_BOUND;
    return m_pfnEnumPhysicalAdapters(dwDisplayIndex, dwAdapter, pAdapter);
}

LONG CATIPDLInterface::ATIDL_GetMVPUStatus(DWORD dwDisplayIndex, ATIDL_MVPU_STATUS* pStatus,
                                           ATIDL_PCI_LOCATION* pLocation)
{
    if (!m_pfnGetMVPUStatus)
        return ATIDL_STATUS_NOT_BOUND;
    return m_pfnGetMVPUStatus(dwDisplayIndex, pStatus, pLocation);
}

LONG CATIPDLInterface::ATIDL_WriteAndReadI2CEx(DWORD dwDisplayIndex, ATI_I2C* pI2C, ATIDL_PCI_LOCATION* pLocation)
{
    if (!m_pfnWriteAndReadI2CEx)
        return ATIDL_STATUS_NOT_BOUND;
    return m_pfnWriteAndReadI2CEx(dwDisplayIndex, pI2C, pLocation);
}
