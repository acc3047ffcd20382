/*
 * Supplies scripted readings for tests of monitoring and fan control. The GPU object answers from
 * fields that the test sets, the sensor yields one chosen value, and the hardware interface gives
 * a second source for clocks, usage and power. Calls that would change fan settings are logged and
 * leave the readings as they were. The GPU object owns the sensors added to it, while the hardware
 * interface stays with the test and is detached on destruction.
 */
#include "MonitoringGpu.h"

#include <float.h>
#include <string.h>

// ---------------------------------------------------------------------------------------
// CMonitoringSensor

CMonitoringSensor::CMonitoringSensor(float fValue) : m_fValue(fValue), m_nReadCount(0)
{
    SetFormula("Value");
}

CMonitoringSensor::~CMonitoringSensor()
{
}

void CMonitoringSensor::SetValue(float fValue)
{
    m_fValue = fValue;
}

// Counts each request before looking at the name, so NULL and unknown names raise m_nReadCount
// too. The name is compared without regard to case.
float CMonitoringSensor::GetVariableValue(const char* lpName)
{
    m_nReadCount++;
    if (lpName && !_stricmp(lpName, "Value"))
        return m_fValue;
    return FLT_MAX;
}

CString CMonitoringSensor::GetName()
{
    return "MonitoringSensor";
}

// ---------------------------------------------------------------------------------------
// CMonitoringHwInterface

CMonitoringHwInterface::CMonitoringHwInterface()
    : m_dwCaps(0), m_dwCoreClk(0), m_dwMemClk(0), m_dwShaderClk(0), m_dwGPUUsage(0), m_dwFBUsage(0),
      m_dwGPUPower(0), m_pVendor(NULL)
{
}

CMonitoringHwInterface::~CMonitoringHwInterface()
{
    delete m_pVendor;
}

// The old vendor part is deleted first, so a pointer fetched earlier through
// GetVendorDependentInterface is no longer valid after this call.
void CMonitoringHwInterface::SetSensor(CAbstractDeviceSensor* pSensor)
{
    delete m_pVendor;
    m_pVendor = pSensor ? new CVendorDependentInterface(pSensor) : NULL;
}

// The capability bits are not tied to the readings below: those answer from their fields whether
// or not a bit is set.
DWORD CMonitoringHwInterface::GetInterfaceCaps()
{
    return m_dwCaps;
}

DWORD CMonitoringHwInterface::GetCoreClk()
{
    return m_dwCoreClk;
}

DWORD CMonitoringHwInterface::GetMemClk()
{
    return m_dwMemClk;
}

DWORD CMonitoringHwInterface::GetShaderClk()
{
    return m_dwShaderClk;
}

DWORD CMonitoringHwInterface::GetGPUUsage()
{
    return m_dwGPUUsage;
}

DWORD CMonitoringHwInterface::GetFBUsage()
{
    return m_dwFBUsage;
}

DWORD CMonitoringHwInterface::GetGPUPower()
{
    return m_dwGPUPower;
}

// NULL until SetSensor has been given a sensor.
CVendorDependentInterface* CMonitoringHwInterface::GetVendorDependentInterface()
{
    return m_pVendor;
}

// ---------------------------------------------------------------------------------------
// CMonitoringGpu

CMonitoringGpu::CMonitoringGpu()
    : CTestHostGpu("monitoringgpu"), m_dwFanCount(1), m_dwFanSpeedMin(0), m_dwFanSpeedMax(0), m_bFanSpeedOk(0),
      m_dwFanSpeed(0), m_bFanSpeedRPMOk(0), m_dwFanSpeedRPM(0), m_nSetFanSpeedResult(1), m_dwTemperaturesCaps(0),
      m_bGpuTemperatureSupportedImp(0), m_bPcbTemperatureSupportedImp(0), m_bMemTemperatureSupportedImp(0),
      m_dwGpuUsage(0), m_dwFbUsage(0), m_nAbsPower(0), m_bUnifiedActivity(0), m_bNormalReportingSupported(0)
{
    // The bound matches the size of the two per-fan arrays, which the queries below check again
    // with the same 4.
    for (int i = 0; i < 4; i++)
    {
        m_bFirmwareAuto[i] = 0;
        m_bFirmwareCurve[i] = 0;
    }
    for (int k = 0; k < SENSOR_KIND_COUNT; k++)
    {
        for (int i = 0; i < HAL_SENSOR_INDEX_COUNT; i++)
        {
            m_nGeneric[k][i] = 0;
            m_bGenericSupported[k][i] = 0;
        }
    }
}

CMonitoringGpu::~CMonitoringGpu()
{
    // The interface is the test's.
    SetHwInterface(NULL);
}

// nIndex has to be a valid slot number, as it is used directly as an array index. The returned
// pointer is for the test to change the value later and must not be deleted by it.
CMonitoringSensor* CMonitoringGpu::AddSensor(int nKind, int nIndex, float fValue)
{
    CMonitoringSensor* pSensor = new CMonitoringSensor(fValue);
    pSensor->SetHALImplementation(this);
    // Kinds vary fastest in the target number: index 0 gives the kind itself, and index 1 gives
    // SENSOR_KIND_COUNT plus the kind.
    pSensor->SetTarget((DWORD)(nIndex * SENSOR_KIND_COUNT + nKind));
    CHALSensorImplementation** ppSlot = NULL;
    // Any kind not named here, SENSOR_KIND_TVRM among them, lands in the VRM slots.
    switch (nKind)
    {
    case SENSOR_KIND_TGPU: ppSlot = &m_pSensorImplementationTGPU[nIndex]; break;
    case SENSOR_KIND_TPCB: ppSlot = &m_pSensorImplementationTPCB[nIndex]; break;
    case SENSOR_KIND_TMEM: ppSlot = &m_pSensorImplementationTMEM[nIndex]; break;
    default: ppSlot = &m_pSensorImplementationTVRM[nIndex]; break;
    }
    // Adding to an occupied slot replaces its sensor, and the pointer returned for the earlier one
    // becomes invalid.
    delete *ppSlot;
    *ppSlot = pSensor;
    return pSensor;
}

DWORD CMonitoringGpu::GetFanCount()
{
    return m_dwFanCount;
}

// Only fan 0 has limits; other fans report 0 for both, even when m_dwFanCount is higher.
DWORD CMonitoringGpu::GetFanSpeedMin(int nFan)
{
    return nFan == 0 ? m_dwFanSpeedMin : 0;
}

DWORD CMonitoringGpu::GetFanSpeedMax(int nFan)
{
    return nFan == 0 ? m_dwFanSpeedMax : 0;
}

// The cast turns a negative fan number into a huge one, so one comparison refuses both ends: -1
// becomes 0xFFFFFFFF. On a 0 result *pdwSpeed is left untouched.
int CMonitoringGpu::GetFanSpeed(int nFan, DWORD* pdwSpeed)
{
    if (!m_bFanSpeedOk || (DWORD)nFan >= m_dwFanCount)
        return 0;
    *pdwSpeed = m_dwFanSpeed;
    return 1;
}

// Has its own flag, so a test can let the speed reading work while the RPM reading fails, or the
// reverse.
int CMonitoringGpu::GetFanSpeedRPM(int nFan, DWORD* pdwRPM)
{
    if (!m_bFanSpeedRPMOk || (DWORD)nFan >= m_dwFanCount)
        return 0;
    *pdwRPM = m_dwFanSpeedRPM;
    return 1;
}

// Logs the call even when m_nSetFanSpeedResult is set to report failure. m_dwFanSpeed does not
// follow the request, so GetFanSpeed keeps answering what the test put there.
int CMonitoringGpu::SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed, int nFlag)
{
    MONITORING_FAN_CALL call = {nFan, bAuto, dwSpeed, nFlag, NULL};
    m_setFanSpeedCalls.push_back(call);
    return m_nSetFanSpeedResult;
}

// Limited by the array size and not by m_dwFanCount: with one fan, numbers 1 to 3 still answer
// from their fields. The unsigned cast also turns negative numbers away.
int CMonitoringGpu::IsAutoFanControlEnabled(int nFan)
{
    return (unsigned)nFan < 4 ? m_bFirmwareAuto[nFan] : 0;
}

int CMonitoringGpu::IsFirmwareFanSpeedCurveSupported(int nFan)
{
    return (unsigned)nFan < 4 ? m_bFirmwareCurve[nFan] : 0;
}

int CMonitoringGpu::SetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg)
{
    // nArg is kept in the bAuto field. The curve is kept as a pointer, not a copy, so it must
    // still exist when a test looks at it and shows its contents at that moment.
    MONITORING_FAN_CALL call = {nFan, nArg, 0, 0, pCurve};
    m_setFirmwareCurveCalls.push_back(call);
    return 1;
}

DWORD CMonitoringGpu::GetTemperaturesCaps()
{
    return m_dwTemperaturesCaps;
}

// Records which outputs were asked for, then leaves the values to the base class. A call with only
// the GPU pointer is logged as "G--".
int CMonitoringGpu::GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature)
{
    std::string strArgs;
    strArgs += pGpuTemperature ? "G" : "-";
    strArgs += pPcbTemperature ? "P" : "-";
    strArgs += pMemoryTemperature ? "M" : "-";
    m_getTemperaturesCalls.push_back(strArgs);
    return CTestHostGpu::GetTemperatures(pGpuTemperature, pPcbTemperature, pMemoryTemperature);
}

int CMonitoringGpu::IsGpuTemperatureReportingSupportedImp()
{
    return m_bGpuTemperatureSupportedImp;
}

int CMonitoringGpu::IsPcbTemperatureReportingSupportedImp()
{
    return m_bPcbTemperatureSupportedImp;
}

int CMonitoringGpu::IsMemoryTemperatureReportingSupportedImp()
{
    return m_bMemTemperatureSupportedImp;
}

// nIndex is not checked in the generic queries and has to be below HAL_SENSOR_INDEX_COUNT.
LONG CMonitoringGpu::GetGenericPcbTemperature(int nIndex)
{
    return m_nGeneric[SENSOR_KIND_TPCB][nIndex];
}

LONG CMonitoringGpu::GetGenericGpuTemperature(int nIndex)
{
    return m_nGeneric[SENSOR_KIND_TGPU][nIndex];
}

LONG CMonitoringGpu::GetGenericMemTemperature(int nIndex)
{
    return m_nGeneric[SENSOR_KIND_TMEM][nIndex];
}

LONG CMonitoringGpu::GetGenericVrmTemperature(int nIndex)
{
    return m_nGeneric[SENSOR_KIND_TVRM][nIndex];
}

// Support and value are separate arrays, so a generic value is returned even where its support
// flag is 0.
int CMonitoringGpu::IsGenericPcbTemperatureReportingSupported(int nIndex)
{
    return m_bGenericSupported[SENSOR_KIND_TPCB][nIndex];
}

int CMonitoringGpu::IsGenericGpuTemperatureReportingSupported(int nIndex)
{
    return m_bGenericSupported[SENSOR_KIND_TGPU][nIndex];
}

int CMonitoringGpu::IsGenericMemTemperatureReportingSupported(int nIndex)
{
    return m_bGenericSupported[SENSOR_KIND_TMEM][nIndex];
}

int CMonitoringGpu::IsGenericVrmTemperatureReportingSupported(int nIndex)
{
    return m_bGenericSupported[SENSOR_KIND_TVRM][nIndex];
}

// Kept apart from the usage field of CMonitoringHwInterface; with different numbers in the two, a
// test can tell which source was read.
DWORD CMonitoringGpu::GetGpuUsage()
{
    return m_dwGpuUsage;
}

DWORD CMonitoringGpu::GetFbUsage()
{
    return m_dwFbUsage;
}

LONG CMonitoringGpu::GetCurrentAbsPower()
{
    return m_nAbsPower;
}

int CMonitoringGpu::IsUnifiedActivityMonitoring()
{
    return m_bUnifiedActivity;
}

// One flag answers for this and the five reporting tests that follow, so they can only be switched
// on or off together.
int CMonitoringGpu::IsCoreClockReportingSupported()
{
    return m_bNormalReportingSupported;
}

int CMonitoringGpu::IsShaderClockReportingSupported()
{
    return m_bNormalReportingSupported;
}

int CMonitoringGpu::IsMemoryClockReportingSupported()
{
    return m_bNormalReportingSupported;
}

int CMonitoringGpu::IsGpuUsageReportingSupported()
{
    return m_bNormalReportingSupported;
}

int CMonitoringGpu::IsFbUsageReportingSupported()
{
    return m_bNormalReportingSupported;
}

int CMonitoringGpu::IsAbsPowerReportingSupported()
{
    return m_bNormalReportingSupported;
}
