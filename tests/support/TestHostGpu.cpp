/*
 * Implements a quiet GPU object whose members mostly answer 0, an empty string or nothing at all,
 * so that a test can put it in a GPU list without hardware. A few members answer from fields
 * instead: location, current clocks, temperatures, device, and the accessible and emulated flags.
 * Calls are not recorded, and the setters for clocks, voltages and limits drop their values, so a
 * get after a set still answers 0. The destructor reports to a log supplied by the test, which
 * shows when the object was deleted.
 */
#include "TestHostGpu.h"

// A new object is accessible, not emulated, has no location of its own and fails GetTemperatures.
// A null lpName becomes an empty name, because a std::string must not be built from null.
CTestHostGpu::CTestHostGpu(const char* lpName, std::vector<std::string>* pLog)
    : m_strName(lpName ? lpName : ""), m_pLog(pLog), m_bHasLocation(0), m_bBus(0), m_bDevice(0), m_bFunction(0),
      m_dwDevice(0xFFFFFFFF), m_bEmulated(0), m_bAccessible(1), m_bTemperaturesOk(0), m_nGpuTemperature(0),
      m_nPcbTemperature(0), m_nMemoryTemperature(0), m_dwCurrentCoreClock(0), m_dwCurrentShaderClock(0),
      m_dwCurrentMemoryClock(0), m_dwTimestamp(0)
{
}

CTestHostGpu::~CTestHostGpu()
{
    // The suffix tells whether the object still had a hardware interface at this moment: "gpu0:hw"
    // with one, "gpu0" without. It is asked here because the base class destructor has not run
    // yet. The log must outlive the GPU object; null turns the report off.
    if (m_pLog)
        m_pLog->push_back(m_strName + (GetHwInterface() ? ":hw" : ""));
}

void CTestHostGpu::SetLocation(BYTE bBus, BYTE bDevice, BYTE bFunction)
{
    // The flag makes GetLocation use these fields, so a location of (0, 0, 0) is a real answer and
    // not the same as none being set.
    m_bHasLocation = 1;
    m_bBus = bBus;
    m_bDevice = bDevice;
    m_bFunction = bFunction;
}

DWORD CTestHostGpu::GetGpuUsage()
{
    return 0;
}

DWORD CTestHostGpu::GetVideomemoryUsage()
{
    return 0;
}

// The speed is not written, so a caller that ignores the 0 result reads whatever its variable held
// before. GetFanSpeedRPM behaves the same way.
int CTestHostGpu::GetFanSpeed(int /*nFan*/, DWORD* /*pdwSpeed*/)
{
    return 0;
}

int CTestHostGpu::GetFanSpeedRPM(int /*nFan*/, DWORD* /*pdwRPM*/)
{
    return 0;
}

// The descriptor is left untouched, both here and in SetVoltageFrequencyCurve.
int CTestHostGpu::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CTestHostGpu::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CTestHostGpu::IsPerfLimitSupported(DWORD /*dwLimit*/)
{
    return 0;
}

int CTestHostGpu::IsPerfLimitActive(DWORD /*dwLimit*/)
{
    return 0;
}

DWORD CTestHostGpu::GetActivePerfLimitsMask()
{
    return 0;
}

int CTestHostGpu::IsMobile()
{
    return 0;
}

int CTestHostGpu::IsIntegrated()
{
    return 0;
}

int CTestHostGpu::IsClockTestSupported()
{
    return 0;
}

int CTestHostGpu::TestClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/, DWORD /*dwCount*/, DWORD /*dwDelay*/)
{
    return 0;
}

// The clocks are dropped: neither the GetCoreClock family nor the m_dwCurrent fields change after
// this call.
int CTestHostGpu::SetClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/)
{
    return 0;
}

int CTestHostGpu::SetDefaultClocks()
{
    return 0;
}

int CTestHostGpu::IsSetDefaultClocksSupported()
{
    return 0;
}

int CTestHostGpu::SetClockLimits(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/)
{
    return 0;
}

// Neither output is written, so the 0 result is all a caller gets.
int CTestHostGpu::GetClockLimits(DWORD* /*pdwCoreClock*/, DWORD* /*pdwMemoryClock*/)
{
    return 0;
}

// With a count of 0, a loop over the fans runs no pass. The other fan members still answer 0 for
// any index they are given.
DWORD CTestHostGpu::GetFanCount()
{
    return 0;
}

int CTestHostGpu::SetFanSpeed(int /*nFan*/, int /*bAuto*/, DWORD /*dwSpeed*/, int /*nFlag*/)
{
    return 0;
}

int CTestHostGpu::IsAutoFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CTestHostGpu::IsAutoFanControlEnabled(int /*nFan*/)
{
    return 0;
}

int CTestHostGpu::IsFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CTestHostGpu::IsFirmwareFanSpeedCurveSupported(int /*nFan*/)
{
    return 0;
}

// The curve object is not filled in.
int CTestHostGpu::GetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CTestHostGpu::SetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CTestHostGpu::IsFanControlAffectedBySetClocks()
{
    return 0;
}

int CTestHostGpu::IsClockControlAffectedBySetPowerLimit()
{
    return 0;
}

int CTestHostGpu::IsAccessible()
{
    // Starts as 1, unlike the support tests around it, so the object counts as reachable until a
    // test clears the field.
    return m_bAccessible;
}

int CTestHostGpu::IsVoltageControlAppliedBySetClocks()
{
    return 0;
}

int CTestHostGpu::IsVoltageControlAffectedBySetClocks()
{
    return 0;
}

int CTestHostGpu::GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    // Without a scripted location the base class decides, so its own behaviour can be tested
    // through this object too.
    if (!m_bHasLocation)
        return CHALImplementation::GetLocation(pBus, pDevice, pFunction);
    // Each output is optional: a caller that wants just the bus can pass null for the other two.
    if (pBus)
        *pBus = m_bBus;
    if (pDevice)
        *pDevice = m_bDevice;
    if (pFunction)
        *pFunction = m_bFunction;
    return 1;
}

int CTestHostGpu::IsCoreClockControlSupported()
{
    return 0;
}

int CTestHostGpu::IsShaderClockControlSupported()
{
    return 0;
}

int CTestHostGpu::IsMemoryClockControlSupported()
{
    return 0;
}

float CTestHostGpu::GetShaderClockRatio()
{
    // A caller that divides by this ratio has to test for 0 first.
    return 0.0f;
}

DWORD CTestHostGpu::GetCoreClock()
{
    return 0;
}

DWORD CTestHostGpu::GetShaderClock()
{
    return 0;
}

DWORD CTestHostGpu::GetMemoryClock()
{
    return 0;
}

DWORD CTestHostGpu::GetDefaultCoreClock()
{
    return 0;
}

DWORD CTestHostGpu::GetDefaultShaderClock()
{
    return 0;
}

DWORD CTestHostGpu::GetDefaultMemoryClock()
{
    return 0;
}

DWORD CTestHostGpu::GetCurrentCoreClock(DWORD dwSource)
{
    // The scripted clock belongs to source 0 alone. With m_dwCurrentCoreClock at 1500000, source 0
    // answers 1500000 and source 1 answers 0.
    return dwSource == 0 ? m_dwCurrentCoreClock : 0;
}

DWORD CTestHostGpu::GetCurrentShaderClock()
{
    // A field of its own, not derived from the core clock, so a test sets the two separately.
    return m_dwCurrentShaderClock;
}

DWORD CTestHostGpu::GetCurrentMemoryClock()
{
    return m_dwCurrentMemoryClock;
}

DWORD CTestHostGpu::GetMultiGpuMode()
{
    return 0;
}

CString CTestHostGpu::GetMultiGpuModeStr()
{
    return "";
}

CString CTestHostGpu::GetMultiGpuModeName()
{
    return "";
}

// The VDDC members agree with each other: no control, boost, reporting or restore is supported,
// the values read 0 and the setters have empty bodies.
int CTestHostGpu::VDDC_IsVoltageControlSupported()
{
    return 0;
}

DWORD CTestHostGpu::VDDC_GetVoltage()
{
    return 0;
}

DWORD CTestHostGpu::VDDC_GetDefaultVoltage()
{
    return 0;
}

void CTestHostGpu::VDDC_SetVoltage(DWORD /*dwVoltage*/)
{
}

int CTestHostGpu::VDDC_IsVoltageBoostControlSupported()
{
    return 0;
}

LONG CTestHostGpu::VDDC_GetVoltageBoost()
{
    return 0;
}

LONG CTestHostGpu::VDDC_GetDefaultVoltageBoost()
{
    return 0;
}

void CTestHostGpu::VDDC_SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

int CTestHostGpu::VDDC_IsVoltageReportingSupported()
{
    return 0;
}

DWORD CTestHostGpu::VDDC_GetCurrentVoltage()
{
    return 0;
}

int CTestHostGpu::VDDC_IsRestoreDefaultsSupported()
{
    return 0;
}

void CTestHostGpu::VDDC_RestoreDefaults()
{
}

// Minimum and maximum are both 0, here and for the boost, so the range holds the single value 0.
DWORD CTestHostGpu::VDDC_GetVoltageMin()
{
    return 0;
}

DWORD CTestHostGpu::VDDC_GetVoltageMax()
{
    return 0;
}

LONG CTestHostGpu::VDDC_GetVoltageBoostMin()
{
    return 0;
}

LONG CTestHostGpu::VDDC_GetVoltageBoostMax()
{
    return 0;
}

int CTestHostGpu::IsThermalLimitControlSupported()
{
    return 0;
}

LONG CTestHostGpu::GetThermalLimit()
{
    return 0;
}

LONG CTestHostGpu::GetThermalLimitMin()
{
    return 0;
}

LONG CTestHostGpu::GetThermalLimitMax()
{
    return 0;
}

LONG CTestHostGpu::GetDefaultThermalLimit()
{
    return 0;
}

// Drops the value, so GetThermalLimit stays at 0, which is also its minimum, maximum and default.
void CTestHostGpu::SetThermalLimit(LONG /*nThermalLimit*/)
{
}

int CTestHostGpu::IsPowerLimitControlSupported()
{
    return 0;
}

LONG CTestHostGpu::GetPowerLimit()
{
    return 0;
}

LONG CTestHostGpu::GetPowerLimitMin()
{
    return 0;
}

LONG CTestHostGpu::GetPowerLimitMax()
{
    return 0;
}

LONG CTestHostGpu::GetDefaultPowerLimit()
{
    return 0;
}

// Drops the value in the same way; GetPowerLimit stays at 0.
void CTestHostGpu::SetPowerLimit(LONG /*nPowerLimit*/)
{
}

int CTestHostGpu::IsCoreClockBoostControlSupported()
{
    return 0;
}

LONG CTestHostGpu::GetCoreClockBoost()
{
    return 0;
}

LONG CTestHostGpu::GetCoreClockBoostMin()
{
    return 0;
}

LONG CTestHostGpu::GetCoreClockBoostMax()
{
    return 0;
}

LONG CTestHostGpu::GetDefaultCoreClockBoost()
{
    return 0;
}

// One call carries both the core and the memory offset, and both are dropped.
void CTestHostGpu::SetClockBoost(LONG /*nCoreClockBoost*/, LONG /*nMemoryClockBoost*/)
{
}

int CTestHostGpu::IsMemoryClockBoostControlSupported()
{
    return 0;
}

LONG CTestHostGpu::GetMemoryClockBoost()
{
    return 0;
}

LONG CTestHostGpu::GetMemoryClockBoostMin()
{
    return 0;
}

LONG CTestHostGpu::GetMemoryClockBoostMax()
{
    return 0;
}

LONG CTestHostGpu::GetDefaultMemoryClockBoost()
{
    return 0;
}

int CTestHostGpu::IsRelPowerReportingSupported()
{
    return 0;
}

int CTestHostGpu::IsAbsPowerReportingSupported()
{
    return 0;
}

LONG CTestHostGpu::GetCurrentRelPower()
{
    return 0;
}

LONG CTestHostGpu::GetCurrentAbsPower()
{
    return 0;
}

int CTestHostGpu::IsFramerateLimitControlSupported()
{
    return 0;
}

DWORD CTestHostGpu::GetFramerateLimit()
{
    return 0;
}

// Has no effect on GetFramerateLimit, which answers a constant.
void CTestHostGpu::SetFramerateLimit(DWORD /*dwFramerateLimit*/)
{
}

// The pixel clock members ignore the display number, so no display is treated differently from
// another.
int CTestHostGpu::IsPixelClockControlSupported(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CTestHostGpu::GetPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CTestHostGpu::GetDefaultPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

int CTestHostGpu::SetPixelClock(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

DWORD CTestHostGpu::CalcRefreshRate(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

int CTestHostGpu::IsEmulated()
{
    return m_bEmulated;
}

DWORD CTestHostGpu::GetTemperaturesCaps()
{
    // A constant that does not follow m_bTemperaturesOk: a caller that checks these caps first
    // sees 0 even when GetTemperatures would succeed.
    return 0;
}

int CTestHostGpu::GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature)
{
    // One flag covers all three readings. While it is 0 the outputs stay untouched; once it is
    // set, a reading the test left alone is still written as 0. With m_nGpuTemperature at 65 and
    // the others unset, the call writes 65, 0 and 0 and answers 1.
    if (!m_bTemperaturesOk)
        return 0;
    if (pGpuTemperature)
        *pGpuTemperature = m_nGpuTemperature;
    if (pPcbTemperature)
        *pPcbTemperature = m_nPcbTemperature;
    if (pMemoryTemperature)
        *pMemoryTemperature = m_nMemoryTemperature;
    return 1;
}

DWORD CTestHostGpu::GetDevice(CDisplayDeviceManager* pDisplayDeviceManager)
{
    (void)pDisplayDeviceManager;
    // The same for any display device manager, null included, since the argument is never used.
    return m_dwDevice;
}

int CTestHostGpu::IsSimilarGpu(CHALImplementation* /*pImplementation*/)
{
    // No GPU is similar to this one, not even the object itself. A test that needs matching models
    // can use CRecordingGpu, which compares model names.
    return 0;
}

DWORD CTestHostGpu::GetGpuHandle()
{
    return 0;
}

int CTestHostGpu::IsGpuUsageReportingSupported()
{
    return 0;
}

int CTestHostGpu::IsFbUsageReportingSupported()
{
    return 0;
}

DWORD CTestHostGpu::GetFbUsage()
{
    return 0;
}

int CTestHostGpu::IsVidUsageReportingSupported()
{
    return 0;
}

DWORD CTestHostGpu::GetVidUsage()
{
    return 0;
}

int CTestHostGpu::IsBusUsageReportingSupported()
{
    return 0;
}

DWORD CTestHostGpu::GetBusUsage()
{
    return 0;
}

int CTestHostGpu::IsUnifiedActivityMonitoring()
{
    return 0;
}

// The I2C members make no transfer: 0 comes back and pBuffer keeps its old contents, so a caller
// must check the result before it uses the bytes.
int CTestHostGpu::I2CRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CTestHostGpu::I2CWrite(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CTestHostGpu::I2CWriteAndRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE* /*pOut*/, DWORD /*dwOutLength*/, BYTE* /*pIn*/, DWORD /*dwInLength*/)
{
    return 0;
}

DWORD CTestHostGpu::I2CGetBusNum()
{
    // With no bus reported, a scan that loops up to this number ends before its first transfer.
    return 0;
}

int CTestHostGpu::IsVideomemoryUsageReportingSupported()
{
    return 0;
}

void CTestHostGpu::SetTimestamp(DWORD dwTimestamp)
{
    // Kept, unlike the values given to SetClocks or SetPowerLimit; a later call overwrites the
    // earlier one.
    m_dwTimestamp = dwTimestamp;
}
