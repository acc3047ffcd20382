/*
 * Holds the backend-independent part of a GPU object: its start state, its teardown and the
 * answers a backend inherits where it has no override. Support questions are answered by taking a
 * reading and looking at the result. Identity strings, PCI location and register access go through
 * the low-level interface, and the display device manager is reached through the owning CHAL. Both
 * links start as NULL, so SetHwInterface and SetHAL have to come first; until then these calls
 * give an empty string, 0 or NULL.
 */
#include "HALImplementation.h"

#include "core/DirectDrawInterfaces.h"
#include "core/PCIHardwareString.h"

#include "DisplayDeviceManager.h"
#include "HAL.h"
#include "HALImplementationATIADL.h"
#include "HALImplementationIGCL.h"
#include "HALImplementationNVAPI.h"
#include "LowLevelHwInterface.h"

// Detection starts with one attempt per target and the device cache on. The accessibility state
// reads 1 until SaveAccessibilityState first runs.
CHALImplementation::CHALImplementation()
    : m_pHwInterface(NULL),
      m_pVRMImplementationVDDC(NULL),
      m_pVRMImplementationAUX(NULL),
      m_pVRMImplementationAUX2(NULL),
      m_pVRMImplementationMVDDC(NULL),
      m_pHAL(NULL),
      m_pDirectDraw(NULL),
      m_pDirectDraw4(NULL),
      m_dwSwAutoFanCount(0),
      m_bLowLevelI2CAccess(0),
      m_dwLowLevelMonitoringMask(0),
      m_bAccessibilityState(1),
      m_dwI2CDeviceDetectionRetryCount(1),
      m_bI2CDeviceDetectionCache(1)
{
    // UninitChildren deletes whatever these slots hold, and InitChildren calls it before the first
    // detection, so an uninitialised slot would be deleted as a garbage pointer.
    for (int i = 0; i < HAL_SENSOR_INDEX_COUNT; i++)
    {
        m_pSensorImplementationTGPU[i] = NULL;
        m_pSensorImplementationTPCB[i] = NULL;
        m_pSensorImplementationTMEM[i] = NULL;
        m_pSensorImplementationTVRM[i] = NULL;
    }
    for (int i = 0; i < HAL_SW_AUTO_FAN_COUNT; i++)
    {
        m_bSwAutoFanControl[i] = 0;
        m_dwLastSwAutoFanSpeed[i] = 0xFFFFFFFF;
        m_nLastSwAutoFanTemperature[i] = 0;
        m_dwSwAutoFanSpeedMin[i] = 0;
        m_dwSwAutoFanSpeedMax[i] = 0;
    }
    ResetLastSwAutoFanControlState();
}

// The children carry a pointer back to this object, so they are deleted while its members still
// exist. The derived part is already destroyed here, so a virtual call made during this teardown
// no longer reaches a backend's override.
CHALImplementation::~CHALImplementation()
{
    UninitChildren();
    // The two interfaces are separate COM references, so each one needs its own Release.
    if (m_pDirectDraw4)
    {
        m_pDirectDraw4->Release();
        m_pDirectDraw4 = NULL;
    }
    if (m_pDirectDraw)
    {
        m_pDirectDraw->Release();
        m_pDirectDraw = NULL;
    }
}

// ---------------------------------------------------------------------------------------
// Base bodies of the virtual operations
// ---------------------------------------------------------------------------------------

int CHALImplementation::IsDebugMode()
{
    return 0;
}

int CHALImplementation::IsLost()
{
    return 0;
}

// Support is judged from a live reading, here and for the shader and core clocks below: a clock
// that reads 0 at this moment counts as not reported, and every call costs a reading.
int CHALImplementation::IsMemoryClockReportingSupported()
{
    return GetCurrentMemoryClock() != 0;
}

int CHALImplementation::IsShaderClockReportingSupported()
{
    return GetCurrentShaderClock() != 0;
}

int CHALImplementation::IsCoreClockReportingSupported()
{
    return GetCurrentCoreClock(0) != 0;
}

int CHALImplementation::IsGpuTemperatureReportingSupportedImp()
{
    LONG nTemperature = 0;
    // A successful call is enough here, even with a value of 0. The PCB and memory checks below
    // also want a nonzero value, so a call that succeeds with 0 gives 1 for the GPU and 0 for
    // them.
    return GetTemperatures(&nTemperature, NULL, NULL) ? 1 : 0;
}

int CHALImplementation::IsPcbTemperatureReportingSupportedImp()
{
    LONG nTemperature = 0;
    return (GetTemperatures(NULL, &nTemperature, NULL) && nTemperature != 0) ? 1 : 0;
}

int CHALImplementation::IsMemoryTemperatureReportingSupportedImp()
{
    LONG nTemperature = 0;
    return (GetTemperatures(NULL, NULL, &nTemperature) && nTemperature != 0) ? 1 : 0;
}

DWORD CHALImplementation::GetFanSpeedMin(int /*nFan*/)
{
    return 0;
}

DWORD CHALImplementation::GetFanSpeedMax(int /*nFan*/)
{
    return 0;
}

// The adapter's device key is preferred and the driver key is used only when that one is empty. An
// empty result means that the manager, the device or both keys are lacking.
CString CHALImplementation::GetRegistryKey()
{
    CDisplayDeviceManager* pManager = GetDisplayDeviceManager();
    if (!pManager)
        return "";
    DWORD dwDevice = GetDevice(pManager);
    // This value stands for no device and must not reach the key lookups as an index.
    if (dwDevice == 0xFFFFFFFF)
        return "";
    CString strKey = pManager->GetAdapterDeviceKey(dwDevice);
    if (strKey.IsEmpty())
        strKey = pManager->GetDriverKey(dwDevice);
    return strKey;
}

// Without an interface the output bytes are left untouched, so callers must check the result
// before using them.
int CHALImplementation::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    if (!m_pHwInterface)
        return 0;
    return UnpackPCILocation(m_pHwInterface->DDM_GetPCILocation(), pBus, pDevice, pFunction);
}

DWORD CHALImplementation::GetCoreClockMin()
{
    return 0;
}

DWORD CHALImplementation::GetCoreClockMax()
{
    return 0;
}

DWORD CHALImplementation::GetShaderClockMin()
{
    return 0;
}

DWORD CHALImplementation::GetShaderClockMax()
{
    return 0;
}

DWORD CHALImplementation::GetMemoryClockMin()
{
    return 0;
}

DWORD CHALImplementation::GetMemoryClockMax()
{
    return 0;
}

DWORD CHALImplementation::VDDC_GetVoltageBoostUnits()
{
    return 0;
}

CString CHALImplementation::GetHardwareString(int bLocation)
{
    if (!m_pHwInterface)
        return "";
    CString strResult = FormatPCIHardwareIDs(m_pHwInterface->DDM_GetVendorID(), m_pHwInterface->DDM_GetDeviceID(),
                                             m_pHwInterface->DDM_GetSubsysID(), m_pHwInterface->DDM_GetRevision());
    // If the location cannot be appended the whole string is dropped, so a caller who asked for a
    // location never gets IDs without one. GetCachedHardwareString relies on the empty result to
    // try again later.
    if (bLocation && !AppendPCILocation(strResult, m_pHwInterface->DDM_GetPCILocation()))
        return "";
    return strResult;
}

CString CHALImplementation::GetDeviceStr()
{
    if (!m_pHwInterface)
        return "";
    return m_pHwInterface->DDM_GetAdapterDeviceString();
}

CString CHALImplementation::GetDriverStr(int /*nArg*/)
{
    if (!m_pHwInterface)
        return "";
    return m_pHwInterface->DDM_GetDeviceDriverVersionStr();
}

CString CHALImplementation::GetCoreFamilyStr()
{
    if (!m_pHwInterface)
        return "";
    // The alias takes precedence; the plain family name is used only where no alias exists.
    CString strAlias = m_pHwInterface->DDM_GetCoreFamilyAliasStr();
    if (!strAlias.IsEmpty())
        return strAlias;
    return m_pHwInterface->DDM_GetCoreFamilyStr();
}

DWORD CHALImplementation::GetOnboardMemory()
{
    return m_pHwInterface ? m_pHwInterface->GetMemAmount() : 0;
}

CString CHALImplementation::GetVBIOSVersionStr()
{
    return "";
}

// The generic readings are the last source that GetLayeredTemperature tries. A backend that
// overrides one must also override the matching support method below, or its value is returned but
// marked invalid.
LONG CHALImplementation::GetGenericPcbTemperature(int /*nIndex*/)
{
    return 0;
}

LONG CHALImplementation::GetGenericGpuTemperature(int /*nIndex*/)
{
    return 0;
}

LONG CHALImplementation::GetGenericMemTemperature(int /*nIndex*/)
{
    return 0;
}

LONG CHALImplementation::GetGenericVrmTemperature(int /*nIndex*/)
{
    return 0;
}

int CHALImplementation::IsGenericPcbTemperatureReportingSupported(int /*nIndex*/)
{
    return 0;
}

int CHALImplementation::IsGenericGpuTemperatureReportingSupported(int /*nIndex*/)
{
    return 0;
}

int CHALImplementation::IsGenericMemTemperatureReportingSupported(int /*nIndex*/)
{
    return 0;
}

int CHALImplementation::IsGenericVrmTemperatureReportingSupported(int /*nIndex*/)
{
    return 0;
}

// ---------------------------------------------------------------------------------------
// Base members
// ---------------------------------------------------------------------------------------

void CHALImplementation::SetHAL(CHAL* pHAL)
{
    m_pHAL = pHAL;
}

CHAL* CHALImplementation::GetHAL()
{
    return m_pHAL;
}

void CHALImplementation::SetHwInterface(CLowLevelHwInterface* pHwInterface)
{
    // The pointer is only stored and the destructor here does not delete it, so the interface has
    // to stay alive as long as this object may use it.
    m_pHwInterface = pHwInterface;
}

CLowLevelHwInterface* CHALImplementation::GetHwInterface()
{
    return m_pHwInterface;
}

CDisplayDeviceManager* CHALImplementation::GetDisplayDeviceManager()
{
    return m_pHAL ? m_pHAL->GetDisplayDeviceManager() : NULL;
}

// The vendor is decided by the object's class, not by its PCI vendor ID. In this class's own
// constructor and destructor the derived part does not exist, so all three checks give 0 there.
int CHALImplementation::IsNVIDIA()
{
    return dynamic_cast<CHALImplementationNVAPI*>(this) != NULL;
}

int CHALImplementation::IsATI()
{
    return dynamic_cast<CHALImplementationATIADL*>(this) != NULL;
}

int CHALImplementation::IsIntel()
{
    return dynamic_cast<CHALImplementationIGCL*>(this) != NULL;
}

CString CHALImplementation::GetCachedHardwareString(int bLocation)
{
    // The strings with and without location are cached apart. Empty doubles as not fetched yet, so
    // a failed read is repeated on the next call, while a filled string is returned without asking
    // again.
    CString& strCache = bLocation ? m_strCachedHardwareStringWithLocation : m_strCachedHardwareString;
    if (strCache.IsEmpty())
        strCache = GetHardwareString(bLocation);
    return strCache;
}

void CHALImplementation::SaveAccessibilityState()
{
    // Keeps a snapshot: GetAccessibilityState gives the value of the last save, not the current
    // state.
    m_bAccessibilityState = IsAccessible();
}

int CHALImplementation::GetAccessibilityState()
{
    return m_bAccessibilityState;
}

BYTE CHALImplementation::ReadRegisterUchar(DWORD dwRegister)
{
    // Without an interface the result is 0, which a caller cannot tell from a register that really
    // holds 0.
    return m_pHwInterface ? m_pHwInterface->ReadRegisterUchar(dwRegister) : 0;
}

WORD CHALImplementation::ReadRegisterUshort(DWORD dwRegister)
{
    return m_pHwInterface ? m_pHwInterface->ReadRegisterUshort(dwRegister) : 0;
}

DWORD CHALImplementation::ReadRegisterUlong(DWORD dwRegister)
{
    return m_pHwInterface ? m_pHwInterface->ReadRegisterUlong(dwRegister) : 0;
}

void CHALImplementation::WriteRegisterUchar(DWORD dwRegister, BYTE bValue)
{
    // Without an interface the write is dropped and the caller gets no sign of it.
    if (m_pHwInterface)
        m_pHwInterface->WriteRegisterUchar(dwRegister, bValue);
}

void CHALImplementation::WriteRegisterUshort(DWORD dwRegister, WORD wValue)
{
    if (m_pHwInterface)
        m_pHwInterface->WriteRegisterUshort(dwRegister, wValue);
}

void CHALImplementation::WriteRegisterUlong(DWORD dwRegister, DWORD dwValue)
{
    if (m_pHwInterface)
        m_pHwInterface->WriteRegisterUlong(dwRegister, dwValue);
}

void CHALImplementation::EnableLowLevelI2CAccess(int bEnable)
{
    m_bLowLevelI2CAccess = bEnable;
}

void CHALImplementation::EnableLowLevelMonitoring(DWORD dwMask)
{
    m_dwLowLevelMonitoringMask = dwMask;
}
