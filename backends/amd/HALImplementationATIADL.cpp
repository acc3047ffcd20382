// CHALImplementationATIADL: binding, identity, location, strings, usage and memory,
// I2C, timestamps and the constant operations.
#include "HALImplementationATIADL.h"

#include "ATIADLEmulator.h"
#include "ATIADLGpuSelection.h"
#include "ATIADLWrapper.h"
#include "ATII2CMutex.h"
#include "DisplayDeviceManager.h"
#include "HALVRMImplementationGeneric.h"
#include "LowLevelHwInterface.h"
#include "core/PCIHardwareString.h"

CHALImplementationATIADL::CHALImplementationATIADL()
    : m_pWrapper(NULL),
      m_dwGpu(0),
      m_dwCurrentCoreClock(EMPTY_READING),
      m_dwCurrentMemoryClock(EMPTY_READING),
      m_dwCurrentVoltage(EMPTY_READING),
      m_dwCurrentActivity(EMPTY_READING),
      m_dwActivityRingPos(0)
{
    for (DWORD i = 0; i < ACTIVITY_RING_SIZE; i++)
        m_dwActivityRing[i] = EMPTY_READING;
}

CHALImplementationATIADL::~CHALImplementationATIADL()
{
    // The wrapper belongs to CHAL and may already be gone: it is not touched here.
}

void CHALImplementationATIADL::Init(CATIADLWrapper* pWrapper, DWORD dwGpu)
{
    m_pWrapper = pWrapper;
    m_dwGpu = dwGpu;
}

CATIADLWrapper* CHALImplementationATIADL::GetWrapper()
{
    return m_pWrapper;
}

DWORD CHALImplementationATIADL::GetGpu()
{
    return m_dwGpu;
}

// ---------------------------------------------------------------------------------------
// Usage and memory

DWORD CHALImplementationATIADL::GetGpuUsage()
{
    if (!m_pWrapper)
        return 0;

    if (m_pWrapper->GetUnifiedActivityMonitoring())
    {
        BYTE bBus = 0, bDevice = 0, bFunction = 0;
        m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
        CString strName;
        if (bBus == 0)
        {
            CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
            strName = m_pWrapper->GetDisplayName();
        }
        return CHALImplementation::GetGpuUsage(strName, bBus, bDevice, bFunction, 1);
    }

    DWORD dwActivity = TakeActivityValue(&CHALImplementationATIADL::m_dwCurrentActivity);
    if (dwActivity == EMPTY_READING)
        return 0;
    int nVersion = 0;
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        nVersion = m_pWrapper->GetOverdriveVersion();
    }
    if (nVersion >= 6 && m_pWrapper->GetActivityMonitoringSlidingWindow())
    {
        SetBufferedActivity(dwActivity);
        return GetBufferedActivity();
    }
    return dwActivity;
}

DWORD CHALImplementationATIADL::GetActivityWindow()
{
    DWORD dwWindow = m_pWrapper ? m_pWrapper->GetActivityMonitoringSlidingWindow() : 0;
    return dwWindow < ACTIVITY_RING_SIZE ? dwWindow : ACTIVITY_RING_SIZE;
}

DWORD CHALImplementationATIADL::GetBufferedActivity()
{
    DWORD dwWindow = GetActivityWindow();
    if (!dwWindow)
        return 0;
    ULONGLONG qwSum = 0;
    DWORD dwCount = 0;
    for (DWORD i = 0; i < dwWindow; i++)
    {
        if (m_dwActivityRing[i] == EMPTY_READING)
            continue;
        qwSum += m_dwActivityRing[i];
        dwCount++;
    }
    return dwCount ? (DWORD)(qwSum / dwCount) : 0;
}

void CHALImplementationATIADL::SetBufferedActivity(DWORD dwActivity)
{
    DWORD dwWindow = GetActivityWindow();
    // The position stays within the ring; past a window that shrank it wraps below.
    if (m_dwActivityRingPos >= ACTIVITY_RING_SIZE)
        m_dwActivityRingPos = 0;
    m_dwActivityRing[m_dwActivityRingPos] = dwActivity;
    m_dwActivityRingPos++;
    if (m_dwActivityRingPos >= dwWindow)
        m_dwActivityRingPos = 0;
}

DWORD CHALImplementationATIADL::GetVideomemoryUsage()
{
    if (!m_pWrapper || !m_pWrapper->GetUnifiedMemoryUsageMonitoring())
        return 0xFFFFFFFF;
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
    CString strName;
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        strName = m_pWrapper->GetDisplayName();
    }
    return CHALImplementation::GetVideomemoryUsage(strName, bBus, bDevice, bFunction, 1, 0);
}

int CHALImplementationATIADL::IsVideomemoryUsageReportingSupported()
{
    return GetVideomemoryUsage() != 0xFFFFFFFF;
}

int CHALImplementationATIADL::IsGpuUsageReportingSupported()
{
    if (!m_pWrapper)
        return 0;
    if (m_pWrapper->GetUnifiedActivityMonitoring())
        return GetGpuUsage() != 0xFFFFFFFF;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsActivityReportingSupported();
}

int CHALImplementationATIADL::IsFbUsageReportingSupported()
{
    return GetFbUsage() != 0xFFFFFFFF;
}

DWORD CHALImplementationATIADL::GetFbUsage()
{
    if (!m_pWrapper)
        return 0xFFFFFFFF;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetFbUsage();
}

int CHALImplementationATIADL::IsVidUsageReportingSupported()
{
    return GetVidUsage() != 0xFFFFFFFF;
}

DWORD CHALImplementationATIADL::GetVidUsage()
{
    return 0xFFFFFFFF;
}

int CHALImplementationATIADL::IsBusUsageReportingSupported()
{
    return GetBusUsage() != 0xFFFFFFFF;
}

DWORD CHALImplementationATIADL::GetBusUsage()
{
    return 0xFFFFFFFF;
}

int CHALImplementationATIADL::IsUnifiedActivityMonitoring()
{
    return m_pWrapper ? m_pWrapper->GetUnifiedActivityMonitoring() : 0;
}

// ---------------------------------------------------------------------------------------
// Identity and location

int CHALImplementationATIADL::IsAccessible()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsAccessible();
}

CString CHALImplementationATIADL::GetRegistryKey()
{
    if (!m_pWrapper)
        return CHALImplementation::GetRegistryKey();
    CString strKey;
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        strKey = m_pWrapper->GetRegistryKey();
    }
    if (strKey.IsEmpty())
        return CHALImplementation::GetRegistryKey();
    return strKey;
}

int CHALImplementationATIADL::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    if (!m_pWrapper)
        return CHALImplementation::GetLocation(pBus, pDevice, pFunction);
    m_pWrapper->GetGpuLocation(m_dwGpu, pBus, pDevice, pFunction);
    return 1;
}

int CHALImplementationATIADL::IsEmulated()
{
    if (!m_pWrapper)
        return 0;
    CATIADLEmulator* pEmulator = m_pWrapper->GetEmulator();
    return (pEmulator && pEmulator->IsInitialized()) ? 1 : 0;
}

DWORD CHALImplementationATIADL::GetDevice(CDisplayDeviceManager* pDisplayDeviceManager)
{
    if (!m_pWrapper || !pDisplayDeviceManager)
        return 0xFFFFFFFF;
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
    return pDisplayDeviceManager->FindDeviceByLocation(bBus, bDevice, bFunction);
}

CString CHALImplementationATIADL::GetHardwareString(int bLocation)
{
    CString strBase = CHALImplementation::GetHardwareString(bLocation);
    if (!strBase.IsEmpty() || !m_pWrapper)
        return strBase;

    DWORD dwId = 0, dwSubsystem = 0, dwRevision = 0;
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        if (!m_pWrapper->GetPCIIdentifiers(&dwId, &dwSubsystem, &dwRevision))
            return strBase;
    }
    CString strResult = FormatPCIHardwareIDs(dwId & 0xFFFF, dwId >> 16, dwSubsystem, dwRevision);
    if (bLocation)
    {
        BYTE bBus = 0, bDevice = 0, bFunction = 0;
        m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
        AppendPCIBusLocation(strResult, bBus, bDevice, bFunction);
    }
    return strResult;
}

int CHALImplementationATIADL::IsSimilarGpu(CHALImplementation* pImplementation)
{
    CHALImplementationATIADL* pOther = dynamic_cast<CHALImplementationATIADL*>(pImplementation);
    if (!m_pWrapper || !pOther)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->IsSimilarGpu(pOther->GetGpu());
}

DWORD CHALImplementationATIADL::GetGpuHandle()
{
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->GetGpuHandle();
}

int CHALImplementationATIADL::IsFiji()
{
    if (!m_pHwInterface)
        return 0;
    return CString(m_pHwInterface->GetCoreFamilyAliasStr().GetText()).CompareNoCase("Fiji") == 0;
}

int CHALImplementationATIADL::IsVoltageControlViaSMC()
{
    if (!m_pVRMImplementationVDDC || m_pVRMImplementationVDDC->GetName().CompareNoCase("Generic") != 0)
        return 0;
    CHALVRMImplementationGeneric* pGeneric = dynamic_cast<CHALVRMImplementationGeneric*>(m_pVRMImplementationVDDC);
    return pGeneric && pGeneric->GetLevel() == 2;
}

// ---------------------------------------------------------------------------------------
// Multi-GPU mode

DWORD CHALImplementationATIADL::GetMultiGpuMode()
{
    return 0;
}

CString CHALImplementationATIADL::GetMultiGpuModeStr()
{
    return "";
}

CString CHALImplementationATIADL::GetMultiGpuModeName()
{
    return "Crossfire";
}

// ---------------------------------------------------------------------------------------
// Strings

CString CHALImplementationATIADL::GetDeviceStr()
{
    if (!m_pWrapper)
        return CHALImplementation::GetDeviceStr();
    CString strName;
    {
        CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
        strName = m_pWrapper->GetAdapterName();
    }
    if (strName.IsEmpty())
        return CHALImplementation::GetDeviceStr();
    return strName;
}

CString CHALImplementationATIADL::GetDriverStr(int nArg)
{
    CString strBase = CHALImplementation::GetDriverStr(nArg);
    if (!m_pWrapper)
        return strBase;

    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CString strEdition = m_pWrapper->GetEdition("");
    CString strVersion = m_pWrapper->GetVersionStr("");

    CString strText;
    if (!strVersion.IsEmpty())
        strText.Format("%s %s", (const char*)strEdition, (const char*)strVersion);
    else if (m_pHwInterface)
    {
        CString strKey = m_pHwInterface->DDM_GetAdapterDeviceKey();
        if (strKey.IsEmpty())
            strKey = m_pHwInterface->DDM_GetDriverKey();
        strText.Format("%s %s", (const char*)m_pWrapper->GetEdition(strKey), (const char*)m_pWrapper->GetVersionStr(strKey));
    }
    else
        return strBase;

    if (nArg)
        return strText;
    if (strBase.IsEmpty())
        return strText;
    return strBase + ", " + strText;
}

CString CHALImplementationATIADL::GetVBIOSVersionStr()
{
    if (!m_pWrapper)
        return "";
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    char szVersion[256] = {0};
    if (!m_pWrapper->GetVbiosVersionString(szVersion))
        return "";
    return szVersion;
}

// ---------------------------------------------------------------------------------------
// I2C

BYTE CHALImplementationATIADL::I2CMapBus(BYTE bBus)
{
    if (bBus == 4)
        return 6;
    if (bBus == 6)
        return 4;
    return bBus;
}

int CHALImplementationATIADL::I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (m_bLowLevelI2CAccess && m_pHwInterface)
        return m_pHwInterface->I2CRead(bAddress, bRegister, pBuffer, dwLength, m_pHwInterface->I2CGetReadSpeed(),
                                       bBus);
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->I2CRead(I2CMapBus(bBus), bAddress, bRegister, pBuffer, dwLength);
}

int CHALImplementationATIADL::I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength)
{
    if (m_bLowLevelI2CAccess && m_pHwInterface)
        return m_pHwInterface->I2CWrite(bAddress, bRegister, pBuffer, dwLength, m_pHwInterface->I2CGetReadSpeed(),
                                        bBus);
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    CATII2CMutex mutex;
    return m_pWrapper->I2CWrite(I2CMapBus(bBus), bAddress, bRegister, pBuffer, dwLength);
}

int CHALImplementationATIADL::I2CWriteAndRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE* /*pOut*/, DWORD /*dwOutLength*/,
                                              BYTE* /*pIn*/, DWORD /*dwInLength*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::I2CGetBusNum()
{
    if (m_bLowLevelI2CAccess && m_pHwInterface)
        return m_pHwInterface->I2CGetBusNum();
    if (!m_pWrapper)
        return 0;
    CATIADLGpuSelection selection(m_pWrapper, m_dwGpu);
    return m_pWrapper->I2CGetBusNum();
}

// ---------------------------------------------------------------------------------------
// Timestamp

void CHALImplementationATIADL::SetTimestamp(DWORD dwTimestamp)
{
    if (m_pWrapper)
        m_pWrapper->SetTimestamp(dwTimestamp);
}

// ---------------------------------------------------------------------------------------
// Constant and empty operations

int CHALImplementationATIADL::IsShaderClockReportingSupported()
{
    return 0;
}

int CHALImplementationATIADL::IsPcbTemperatureReportingSupportedImp()
{
    return 0;
}

int CHALImplementationATIADL::IsMemoryTemperatureReportingSupportedImp()
{
    return 0;
}

int CHALImplementationATIADL::IsPerfLimitSupported(DWORD /*dwLimit*/)
{
    return 0;
}

int CHALImplementationATIADL::IsPerfLimitActive(DWORD /*dwLimit*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetActivePerfLimitsMask()
{
    return 0;
}

int CHALImplementationATIADL::IsMobile()
{
    return 0;
}

int CHALImplementationATIADL::IsIntegrated()
{
    return 0;
}

int CHALImplementationATIADL::IsClockTestSupported()
{
    return 0;
}

int CHALImplementationATIADL::TestClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/,
                                         DWORD /*dwCount*/, DWORD /*dwDelay*/)
{
    return 0;
}

int CHALImplementationATIADL::IsShaderClockControlSupported()
{
    return 0;
}

float CHALImplementationATIADL::GetShaderClockRatio()
{
    return 0.0f;
}

DWORD CHALImplementationATIADL::GetShaderClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetDefaultShaderClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetCurrentShaderClock()
{
    return 0;
}

int CHALImplementationATIADL::VDDC_IsRestoreDefaultsSupported()
{
    return 0;
}

void CHALImplementationATIADL::VDDC_RestoreDefaults()
{
}

LONG CHALImplementationATIADL::GetDefaultPowerLimit()
{
    return 0;
}

int CHALImplementationATIADL::IsRelPowerReportingSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::GetCurrentRelPower()
{
    return 0;
}

int CHALImplementationATIADL::IsFramerateLimitControlSupported()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetFramerateLimit()
{
    return 0;
}

void CHALImplementationATIADL::SetFramerateLimit(DWORD /*dwFramerateLimit*/)
{
}

int CHALImplementationATIADL::IsPixelClockControlSupported(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetDefaultPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

int CHALImplementationATIADL::SetPixelClock(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::CalcRefreshRate(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}
