// CNVAPIWrapper: construction, lifecycle, capability tests, host options and the
// multi-GPU control locks.
#include "NVAPIWrapper.h"

#include <cstring>

#include "core/GpuControlLockID.h"

// Sets the defaults that hold until the host changes them. Both lock pointers start at the
// wrapper's own lock objects, so the lock methods have a target before the host supplies one. The
// core clock multiplier starts at 2, which means the double-offset capability bit is consulted
// only after the host sets it to 0.
CNVAPIWrapper::CNVAPIWrapper()
    : m_dwVersion(0),
      m_bAutoRestore(0),
      m_bShaderClock(0),
      m_dwMultiGpuClockControl(NVAPI_MULTIGPU_OFF),
      m_dwMultiGpuFanControl(NVAPI_MULTIGPU_OFF),
      m_dwClockDomainIdWorkaround(NVAPI_CLOCK_DOMAIN_WORKAROUND_AUTO),
      m_bPerfClocksTest(0),
      m_bSortGpus(0),
      m_bGenericMemoryUsageMonitoring(1),
      m_bUnifiedMemoryUsageMonitoring(0),
      m_bUnifiedActivityMonitoring(0),
      m_bNormalizedTotalPowerMonitoring(1),
      m_bPLLClockMonitoring(0),
      m_bPS20RelVoltageControl(1),
      m_pFanControlLock(&m_fanControlLock),
      m_pClockControlLock(&m_clockControlLock),
      m_bDebugMode(0),
      m_nVFCoreClockMultiplier(2),
      m_dwTimestamp(0)
{
    memset(m_szBranch, 0, sizeof(m_szBranch));
}

CNVAPIWrapper::~CNVAPIWrapper()
{
    // The members are still alive in the destructor body, so Uninit can use the interface and the
    // remembered versions.
    Uninit();
}

// ---------------------------------------------------------------------------------------
// Lifecycle

int CNVAPIWrapper::Init()
{
    // A repeated Init first ends the previous session, so a failure below does not leave the old
    // one running.
    Uninit();
    if (m_interface.Init() != NVAPI_OK)
        return 0;

    DWORD dwVersion = 0;
    char szBranch[NVAPI_SHORT_STRING_MAX] = {0};
    if (m_interface.SysGetDriverAndBranchVersion(&dwVersion, szBranch) == NVAPI_OK)
    {
        m_dwVersion = dwVersion;
        // Forces a terminator into the last byte, in case the driver filled the whole buffer.
        szBranch[sizeof(szBranch) - 1] = '\0';
        memcpy(m_szBranch, szBranch, sizeof(m_szBranch));
    }
    else
    {
        // Older drivers: the version of the first display's driver.
        NvDisplayHandle__* hDisplay = NULL;
        // Display 0 is enough, as only the driver's version is wanted. If this fallback fails too,
        // Init still goes on and returns 1.
        if (m_interface.EnumNvidiaDisplayHandle(0, &hDisplay) == NVAPI_OK && hDisplay)
        {
            NV_DISPLAY_DRIVER_VERSION version;
            NvApiPrepareRecord(version, NV_DISPLAY_DRIVER_VERSION_VER);
            if (m_interface.GetDisplayDriverVersion(hDisplay, &version) == NVAPI_OK)
            {
                m_dwVersion = version.drvVersion;
                memcpy(m_szBranch, version.szBuildBranchString, sizeof(m_szBranch));
                m_szBranch[sizeof(m_szBranch) - 1] = '\0';
            }
        }
    }

    // The driver version is stored before this point because IsClockDomainIdWorkaroundActive
    // compares m_dwVersion with its range in automatic mode.
    PostInit();
    return 1;
}

void CNVAPIWrapper::Uninit()
{
    m_interface.Uninit();
    UnselectDevice();
    // Remembered version words are keyed by GPU handle and driver version, both tied to the
    // session that ends here; the next session learns them anew.
    m_recordVersions.Forget();
}

int CNVAPIWrapper::IsInitialized()
{
    return m_interface.IsInitialized();
}

void CNVAPIWrapper::SetEmulator(CNVAPIEmulator* pEmulator)
{
    m_interface.SetEmulator(pEmulator);
}

CNVAPIEmulator* CNVAPIWrapper::GetEmulator()
{
    return m_interface.GetEmulator();
}

CNVAPIInterface* CNVAPIWrapper::GetInterface()
{
    return &m_interface;
}

// ---------------------------------------------------------------------------------------
// Capabilities of the selected GPU

int CNVAPIWrapper::PS20_IsSupported()
{
    // The tests in this section read the cached word of the selected GPU and make no driver call;
    // ProbeCaps decides what the bits mean.
    return (m_state.m_dwSelectedCaps & NVAPI_CAPS_PSTATES20) ? 1 : 0;
}

int CNVAPIWrapper::VFCurve_IsSupported()
{
    return (m_state.m_dwSelectedCaps & NVAPI_CAPS_VF_CURVE) ? 1 : 0;
}

int CNVAPIWrapper::VFCurve_IsAdjustedClock()
{
    return (m_state.m_dwSelectedCaps & NVAPI_CAPS_VF_CURVE_ADJUSTED) ? 1 : 0;
}

int CNVAPIWrapper::ClientFanCoolers_IsSupported()
{
    return (m_state.m_dwSelectedCaps & NVAPI_CAPS_CLIENT_FAN_COOLERS) ? 1 : 0;
}

int CNVAPIWrapper::FanCurve_IsSupported(int nFan)
{
    // Fan 3 has a bit of its own although the probe never sets it.
    if (nFan < 0 || nFan > 3)
        return 0;
    // The curve bits are consecutive, one per fan, so fan 2 tests NVAPI_CAPS_FAN_CURVE_0 << 2. The
    // range check keeps the shift count from being negative and from reaching bits that belong to
    // no fan.
    return (m_state.m_dwSelectedCaps & (NVAPI_CAPS_FAN_CURVE_0 << nFan)) ? 1 : 0;
}

int CNVAPIWrapper::IsCoreClockControlSupported()
{
    // Absolute clocks are set only on GPUs without P-state 2.0.
    return PS20_IsSupported() ? 0 : 1;
}

int CNVAPIWrapper::IsMemoryClockControlSupported()
{
    return PS20_IsSupported() ? 0 : 1;
}

// Chooses the multiplier in order of precedence. A GPU with the adjusted-curve bit gets 1 even if
// the host asked for 2; otherwise a nonzero host value wins; with a host value of 0 the
// double-offset bit gives 2 and its absence 1.
LONG CNVAPIWrapper::VFCurve_GetCoreClockMultiplier()
{
    if (m_state.m_dwSelectedCaps & NVAPI_CAPS_VF_CURVE_ADJUSTED)
        return 1;
    if (m_nVFCoreClockMultiplier)
        return m_nVFCoreClockMultiplier;
    return (m_state.m_dwSelectedCaps & NVAPI_CAPS_VF_CURVE_DOUBLE_OFFSETS) ? 2 : 1;
}

void CNVAPIWrapper::VFCurve_SetCoreClockMultiplier(LONG nMultiplier)
{
    // Zero has a meaning of its own here: it hands the choice back to the capability bits.
    m_nVFCoreClockMultiplier = nMultiplier;
}

// ---------------------------------------------------------------------------------------
// Host options

void CNVAPIWrapper::SetGenericMemoryUsageMonitoring(int bEnable)
{
    m_bGenericMemoryUsageMonitoring = bEnable;
}

int CNVAPIWrapper::GetGenericMemoryUsageMonitoring()
{
    return m_bGenericMemoryUsageMonitoring;
}

void CNVAPIWrapper::SetUnifiedMemoryUsageMonitoring(int bEnable)
{
    m_bUnifiedMemoryUsageMonitoring = bEnable;
}

int CNVAPIWrapper::GetUnifiedMemoryUsageMonitoring()
{
    return m_bUnifiedMemoryUsageMonitoring;
}

void CNVAPIWrapper::SetUnifiedActivityMonitoring(int bEnable)
{
    m_bUnifiedActivityMonitoring = bEnable;
}

int CNVAPIWrapper::GetUnifiedActivityMonitoring()
{
    return m_bUnifiedActivityMonitoring;
}

void CNVAPIWrapper::SetNormalizedTotalPowerMonitoring(int bEnable)
{
    m_bNormalizedTotalPowerMonitoring = bEnable;
}

int CNVAPIWrapper::GetNormalizedTotalPowerMonitoring()
{
    return m_bNormalizedTotalPowerMonitoring;
}

void CNVAPIWrapper::SetPS20RelVoltageControl(int bEnable)
{
    m_bPS20RelVoltageControl = bEnable;
}

int CNVAPIWrapper::GetPS20RelVoltageControl()
{
    return m_bPS20RelVoltageControl;
}

void CNVAPIWrapper::SetPLLClockMonitoring(int bEnable)
{
    m_bPLLClockMonitoring = bEnable;
}

void CNVAPIWrapper::SetClockDomainIdWorkaround(DWORD dwSetting)
{
    // 1 forces the workaround on, the automatic constant decides by driver version, and other
    // values turn it off.
    m_dwClockDomainIdWorkaround = dwSetting;
}

void CNVAPIWrapper::SetMultiGpuClockControl(DWORD dwMode)
{
    m_dwMultiGpuClockControl = dwMode;
}

void CNVAPIWrapper::SetMultiGpuFanControl(DWORD dwMode)
{
    m_dwMultiGpuFanControl = dwMode;
}

void CNVAPIWrapper::SetMultiGpuClockControlLock(CMultiGpuControlLock* pLock)
{
    // Only the pointer is kept, so the lock must outlive its use here. NULL turns clock locking
    // off: IsClockControlLocked then answers 0 and LockClockControl does nothing.
    m_pClockControlLock = pLock;
}

void CNVAPIWrapper::SetMultiGpuFanControlLock(CMultiGpuControlLock* pLock)
{
    m_pFanControlLock = pLock;
}

void CNVAPIWrapper::SetTimestamp(DWORD dwTimestamp)
{
    m_dwTimestamp = dwTimestamp;
}

int CNVAPIWrapper::IsDebugMode()
{
    return m_bDebugMode;
}

// ---------------------------------------------------------------------------------------
// Multi-GPU control locks

CString CNVAPIWrapper::GetGpuControlLockID(DWORD dwKind)
{
    // The zeros stand in for whatever GetGpuLocation leaves unwritten. The ID is built from the
    // GPU selected at the time of the call, so the selection must be right beforehand.
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    GetGpuLocation(m_state.m_dwSelectedGpu, &bBus, &bDevice, &bFunction);
    return FormatGpuControlLockID(bBus, bDevice, bFunction, (int)dwKind);
}

int CNVAPIWrapper::IsClockControlLocked(DWORD dwLevel)
{
    if (!m_pClockControlLock)
        return 0;
    return m_pClockControlLock->IsLocked(GetGpuControlLockID(dwLevel));
}

int CNVAPIWrapper::IsFanControlLocked()
{
    if (!m_pFanControlLock)
        return 0;
    // Fans use kind 0, the same number as clock level 0. By default this causes no clash because
    // fan and clock locks are separate objects; a host passing one object for both would get the
    // same ID for each.
    return m_pFanControlLock->IsLocked(GetGpuControlLockID(0));
}

void CNVAPIWrapper::LockClockControl(DWORD dwLevel, int bLock)
{
    if (m_pClockControlLock)
        m_pClockControlLock->Lock(GetGpuControlLockID(dwLevel), bLock);
}

void CNVAPIWrapper::LockFanControl(int bLock)
{
    if (m_pFanControlLock)
        m_pFanControlLock->Lock(GetGpuControlLockID(0), bLock);
}

void CNVAPIWrapper::EnableMultiGpuClockControlLocking(int bEnable)
{
    if (m_pClockControlLock)
        m_pClockControlLock->EnableLocking(bEnable);
}

void CNVAPIWrapper::EnableMultiGpuFanControlLocking(int bEnable)
{
    if (m_pFanControlLock)
        m_pFanControlLock->EnableLocking(bEnable);
}

int CNVAPIWrapper::IsMultiGpuClockControlLockingEnabled()
{
    // A NULL lock counts as disabled, so SetPerfClocks skips its lock test and goes on to the
    // driver.
    return m_pClockControlLock ? m_pClockControlLock->IsLockingEnabled() : 0;
}

int CNVAPIWrapper::IsMultiGpuFanControlLockingEnabled()
{
    return m_pFanControlLock ? m_pFanControlLock->IsLockingEnabled() : 0;
}
