// CHALImplementationNVAPI: binding, identity strings, location, capabilities, multi-GPU
// mode and the shared helpers of the one-shot caches.
#include "HALImplementationNVAPI.h"

#include <cstdio>
#include <cstring>

#include "DisplayDeviceManager.h"
#include "NVAPIEmulator.h"
#include "NVAPIGpuSelection.h"
#include "NVAPIWrapper.h"
#include "core/PCIHardwareString.h"

// The clock and fan readings start at their empty markers, so the first request for one goes to
// the driver. m_dwPerfLimitsNotHandedOut starts at 0, which makes the first IsPerfLimitActive call
// fetch a mask. Until Init binds a wrapper, m_pWrapper is NULL and the methods that need it return
// a fallback.
CHALImplementationNVAPI::CHALImplementationNVAPI()
    : m_bGenericMemoryUsageWorks(1),
      m_pWrapper(NULL),
      m_dwGpu(0),
      m_nGpuTemperature(EMPTY_TEMPERATURE),
      m_nPcbTemperature(EMPTY_TEMPERATURE),
      m_nMemoryTemperature(EMPTY_TEMPERATURE),
      m_dwCurrentCoreClock(EMPTY_READING),
      m_dwCurrentMemoryClock(EMPTY_READING),
      m_dwCurrentShaderClock(EMPTY_READING),
      m_dwActivePerfLimitsMask(0),
      m_dwPerfLimitsNotHandedOut(0),
      m_dwGpuUsage(EMPTY_READING),
      m_dwFbUsage(EMPTY_READING),
      m_dwVidUsage(EMPTY_READING),
      m_dwBusUsage(EMPTY_READING)
{
    for (int i = 0; i < 4; i++)
    {
        m_dwFanSpeed[i] = EMPTY_READING;
        m_dwFanSpeedRPM[i] = EMPTY_READING;
    }
}

CHALImplementationNVAPI::~CHALImplementationNVAPI()
{
    // The wrapper belongs to CHAL and may already be gone: it is not touched here.
}

// Stores the pointer without taking ownership, so the wrapper must outlive later calls that use
// it. dwGpu is this object's position in that wrapper and is handed to each CNVAPIGpuSelection.
void CHALImplementationNVAPI::Init(CNVAPIWrapper* pWrapper, DWORD dwGpu)
{
    m_pWrapper = pWrapper;
    m_dwGpu = dwGpu;
}

CNVAPIWrapper* CHALImplementationNVAPI::GetWrapper()
{
    return m_pWrapper;
}

DWORD CHALImplementationNVAPI::GetGpu()
{
    return m_dwGpu;
}

// Hands out a cached value once: the entry goes back to dwEmpty, so the next request finds it
// empty and has to refresh. With 1500 cached, this returns 1500, and a second call without a
// refresh returns dwEmpty.
DWORD CHALImplementationNVAPI::TakeReading(DWORD& dwEntry, DWORD dwEmpty)
{
    DWORD dwValue = dwEntry;
    dwEntry = dwEmpty;
    return dwValue;
}

// ---------------------------------------------------------------------------------------
// Capabilities

int CHALImplementationNVAPI::IsDebugMode()
{
    if (!m_pWrapper)
        return 0;
    // The selection lasts as long as this object, so it has to be a named local declared before
    // the wrapper call; an unnamed temporary would end before the next line runs.
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsDebugMode();
}

// Reading the short name serves as a probe: a GPU that no longer answers counts as lost. Without a
// wrapper the answer is 0, not lost.
int CHALImplementationNVAPI::IsLost()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    CString strName;
    return m_pWrapper->GetShortName(strName) ? 0 : 1;
}

int CHALImplementationNVAPI::IsMobile()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    DWORD dwType = 0;
    // A failed read counts as not mobile.
    return (m_pWrapper->GetSystemType(&dwType) && dwType == 1) ? 1 : 0;
}

int CHALImplementationNVAPI::IsIntegrated()
{
    return 0;
}

int CHALImplementationNVAPI::IsClockControlAffectedBySetPowerLimit()
{
    return 0;
}

int CHALImplementationNVAPI::IsVoltageControlAppliedBySetClocks()
{
    return 0;
}

int CHALImplementationNVAPI::IsVoltageControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationNVAPI::IsAccessible()
{
    return m_pWrapper ? 1 : 0;
}

int CHALImplementationNVAPI::IsEmulated()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIEmulator* pEmulator = m_pWrapper->GetEmulator();
    // An emulator object alone is not enough; it also has to be initialised.
    return (pEmulator && pEmulator->IsInitialized()) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Location

int CHALImplementationNVAPI::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    if (!m_pWrapper)
        return CHALImplementation::GetLocation(pBus, pDevice, pFunction);
    // The GPU number is an argument here, so no selection is made.
    m_pWrapper->GetGpuLocation(m_dwGpu, pBus, pDevice, pFunction);
    return 1;
}

// The PCI location links two numberings: the wrapper's GPU position goes in and the display device
// manager's index comes out. 0xFFFFFFFF stands for no device when either object is missing.
DWORD CHALImplementationNVAPI::GetDevice(CDisplayDeviceManager* pDisplayDeviceManager)
{
    if (!m_pWrapper || !pDisplayDeviceManager)
        return 0xFFFFFFFF;
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
    return pDisplayDeviceManager->FindDeviceByLocation(bBus, bDevice, bFunction);
}

DWORD CHALImplementationNVAPI::GetGpuHandle()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // In a 64-bit build only the low 32 bits of the handle remain, so the result cannot be turned
    // back into a handle.
    return (DWORD)(UINT_PTR)m_pWrapper->GetGpuHandle();
}

int CHALImplementationNVAPI::IsSimilarGpu(CHALImplementation* pImplementation)
{
    // The cast gives NULL for a NULL argument or another kind of implementation, which counts as
    // not similar. The other GPU's number is looked up in this object's wrapper, so both must be
    // bound to the same one.
    CHALImplementationNVAPI* pOther = dynamic_cast<CHALImplementationNVAPI*>(pImplementation);
    if (!m_pWrapper || !pOther)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsSimilarGpu(pOther->GetGpu());
}

// ---------------------------------------------------------------------------------------
// Multi-GPU mode

DWORD CHALImplementationNVAPI::GetMultiGpuMode()
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetMultiGpuMode();
}

CString CHALImplementationNVAPI::GetMultiGpuModeName()
{
    return "SLI";
}

CString CHALImplementationNVAPI::GetMultiGpuModeStr()
{
    DWORD dwMode = GetMultiGpuMode();
    CString strMode;
    // 0 and 1 give an empty string, meaning there is no multi-GPU mode to show. A count without a
    // name of its own is printed, so 5 gives "5 GPU".
    switch (dwMode)
    {
    case 0:
    case 1:
        break;
    case 2:
        strMode = "2-way SLI";
        break;
    case 3:
        strMode = "3-way SLI";
        break;
    case 4:
        strMode = "Quad SLI";
        break;
    default:
        strMode.Format("%d GPU", (int)dwMode);
        break;
    }
    return strMode;
}

// ---------------------------------------------------------------------------------------
// Strings

CString CHALImplementationNVAPI::GetDeviceStr()
{
    // No wrapper gives an empty string, while a wrapper without a name falls back to the base
    // class below.
    if (!m_pWrapper)
        return "";
    CString strName;
    {
        // The inner block restores the previous selection before the base class is asked.
        CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
        m_pWrapper->GetFullName(strName);
    }
    if (strName.IsEmpty())
        return CHALImplementation::GetDeviceStr();
    return strName;
}

CString CHALImplementationNVAPI::GetCoreFamilyStr()
{
    if (!m_pWrapper)
        return "";
    CString strName;
    {
        CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
        m_pWrapper->GetShortName(strName);
    }
    if (strName.IsEmpty())
        return CHALImplementation::GetCoreFamilyStr();
    return strName;
}

CString CHALImplementationNVAPI::GetVBIOSVersionStr()
{
    if (!m_pWrapper)
        return "";
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    char szVersion[NVAPI_SHORT_STRING_MAX] = {0};
    if (!m_pWrapper->GetVbiosVersionString(szVersion))
        return "";
    return szVersion;
}

// Formats the release number from the wrapper's version or, without a wrapper, from the Windows
// version string. nArg 0 puts it after the base string with a comma; other values give the release
// alone. Without a release number the base string comes back unchanged.
CString CHALImplementationNVAPI::GetDriverStr(int nArg)
{
    CString strBase = CHALImplementation::GetDriverStr(nArg);

    DWORD dwVersion = 0;
    if (m_pWrapper)
        dwVersion = m_pWrapper->GetVersion();
    else
    {
        // Windows driver version a.b.c.d: the release number is the last five digits.
        int a = 0, b = 0, c = 0, d = 0;
        // For 32.0.15.6081, c is 15 and d is 6081, so the result is 6081 + (15 - 10) * 10000 =
        // 56081. A string that does not hold four numbers leaves dwVersion at 0.
        if (sscanf((const char*)strBase, "%d.%d.%d.%d", &a, &b, &c, &d) == 4)
            dwVersion = (DWORD)(d + (c - 10) * 10000);
    }
    if (dwVersion == 0)
        return strBase;

    CString strRelease;
    // Two digits are forced after the point, so 56081 becomes "560.81" and 53604 becomes "536.04"
    // rather than "536.4".
    strRelease.Format("%d.%02d", (int)(dwVersion / 100), (int)(dwVersion % 100));
    if (nArg == 0 && !strBase.IsEmpty())
        return strBase + ", " + strRelease;
    return strRelease;
}

// The base class string wins; the driver is asked only when that string is empty and a wrapper is
// bound. If the identifiers cannot be read, the result stays empty.
CString CHALImplementationNVAPI::GetHardwareString(int bLocation)
{
    CString strBase = CHALImplementation::GetHardwareString(bLocation);
    if (!strBase.IsEmpty() || !m_pWrapper)
        return strBase;

    DWORD dwDevice = 0, dwSubsystem = 0, dwRevision = 0;
    {
        CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
        if (!m_pWrapper->GetPCIIdentifiers(&dwDevice, &dwSubsystem, &dwRevision, NULL))
            return strBase;
    }
    // dwDevice packs two 16-bit IDs: 0x268410DE splits into 0x10DE, NVIDIA's PCI vendor ID, and
    // 0x2684.
    CString strResult = FormatPCIHardwareIDs(dwDevice & 0xFFFF, dwDevice >> 16, dwSubsystem, dwRevision);
    if (bLocation)
    {
        BYTE bBus = 0, bDev = 0, bFunction = 0;
        m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDev, &bFunction);
        AppendPCIBusLocation(strResult, bBus, bDev, bFunction);
    }
    return strResult;
}

// ---------------------------------------------------------------------------------------
// Timestamp

void CHALImplementationNVAPI::SetTimestamp(DWORD dwTimestamp)
{
    // The timestamp belongs to the wrapper, not to this GPU, so it reaches the other objects bound
    // to the same wrapper too.
    if (m_pWrapper)
        m_pWrapper->SetTimestamp(dwTimestamp);
}
