#include "HALImplementationNVAPI.h"

CHALImplementationNVAPI::CHALImplementationNVAPI()
    : m_pWrapper(NULL), m_dwGpu(0)
{
}

CHALImplementationNVAPI::~CHALImplementationNVAPI()
{
}

void CHALImplementationNVAPI::Init(CNVAPIWrapper* pWrapper, DWORD dwGpu)
{
    m_pWrapper = pWrapper;
    m_dwGpu = dwGpu;
}

DWORD CHALImplementationNVAPI::GetGpuUsage()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetVideomemoryUsage()
{
    return 0;
}

int CHALImplementationNVAPI::GetFanSpeed(int /*nFan*/, DWORD* /*pdwSpeed*/)
{
    return 0;
}

int CHALImplementationNVAPI::GetFanSpeedRPM(int /*nFan*/, DWORD* /*pdwRPM*/)
{
    return 0;
}

int CHALImplementationNVAPI::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationNVAPI::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsPerfLimitSupported(DWORD /*dwLimit*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsPerfLimitActive(DWORD /*dwLimit*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetActivePerfLimitsMask()
{
    return 0;
}

int CHALImplementationNVAPI::IsMobile()
{
    return 0;
}

int CHALImplementationNVAPI::IsIntegrated()
{
    return 0;
}

int CHALImplementationNVAPI::IsClockTestSupported()
{
    return 0;
}

int CHALImplementationNVAPI::TestClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/, DWORD /*dwCount*/, DWORD /*dwDelay*/)
{
    return 0;
}

int CHALImplementationNVAPI::SetClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/)
{
    return 0;
}

int CHALImplementationNVAPI::SetDefaultClocks()
{
    return 0;
}

int CHALImplementationNVAPI::IsSetDefaultClocksSupported()
{
    return 0;
}

int CHALImplementationNVAPI::SetClockLimits(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/)
{
    return 0;
}

int CHALImplementationNVAPI::GetClockLimits(DWORD* /*pdwCoreClock*/, DWORD* /*pdwMemoryClock*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetFanCount()
{
    return 0;
}

int CHALImplementationNVAPI::SetFanSpeed(int /*nFan*/, int /*bAuto*/, DWORD /*dwSpeed*/, int /*nFlag*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsAutoFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsAutoFanControlEnabled(int /*nFan*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsFirmwareFanSpeedCurveSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationNVAPI::GetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationNVAPI::SetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsFanControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationNVAPI::IsClockControlAffectedBySetPowerLimit()
{
    return 0;
}

int CHALImplementationNVAPI::IsAccessible()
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

int CHALImplementationNVAPI::IsCoreClockControlSupported()
{
    return 0;
}

int CHALImplementationNVAPI::IsShaderClockControlSupported()
{
    return 0;
}

int CHALImplementationNVAPI::IsMemoryClockControlSupported()
{
    return 0;
}

float CHALImplementationNVAPI::GetShaderClockRatio()
{
    return 0.0f;
}

DWORD CHALImplementationNVAPI::GetCoreClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetShaderClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetMemoryClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetDefaultCoreClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetDefaultShaderClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetDefaultMemoryClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetCurrentCoreClock(DWORD /*dwSource*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetCurrentShaderClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetCurrentMemoryClock()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetMultiGpuMode()
{
    return 0;
}

CString CHALImplementationNVAPI::GetMultiGpuModeStr()
{
    return "";
}

CString CHALImplementationNVAPI::GetMultiGpuModeName()
{
    return "";
}

int CHALImplementationNVAPI::VDDC_IsVoltageControlSupported()
{
    return 0;
}

DWORD CHALImplementationNVAPI::VDDC_GetVoltage()
{
    return 0;
}

DWORD CHALImplementationNVAPI::VDDC_GetDefaultVoltage()
{
    return 0;
}

void CHALImplementationNVAPI::VDDC_SetVoltage(DWORD /*dwVoltage*/)
{
}

int CHALImplementationNVAPI::VDDC_IsVoltageBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationNVAPI::VDDC_GetVoltageBoost()
{
    return 0;
}

LONG CHALImplementationNVAPI::VDDC_GetDefaultVoltageBoost()
{
    return 0;
}

void CHALImplementationNVAPI::VDDC_SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

int CHALImplementationNVAPI::VDDC_IsVoltageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationNVAPI::VDDC_GetCurrentVoltage()
{
    return 0;
}

int CHALImplementationNVAPI::VDDC_IsRestoreDefaultsSupported()
{
    return 0;
}

void CHALImplementationNVAPI::VDDC_RestoreDefaults()
{
}

DWORD CHALImplementationNVAPI::VDDC_GetVoltageMin()
{
    return 0;
}

DWORD CHALImplementationNVAPI::VDDC_GetVoltageMax()
{
    return 0;
}

LONG CHALImplementationNVAPI::VDDC_GetVoltageBoostMin()
{
    return 0;
}

LONG CHALImplementationNVAPI::VDDC_GetVoltageBoostMax()
{
    return 0;
}

int CHALImplementationNVAPI::IsThermalLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetThermalLimit()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetThermalLimitMin()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetThermalLimitMax()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetDefaultThermalLimit()
{
    return 0;
}

void CHALImplementationNVAPI::SetThermalLimit(LONG /*nThermalLimit*/)
{
}

int CHALImplementationNVAPI::IsPowerLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetPowerLimit()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetPowerLimitMin()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetPowerLimitMax()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetDefaultPowerLimit()
{
    return 0;
}

void CHALImplementationNVAPI::SetPowerLimit(LONG /*nPowerLimit*/)
{
}

int CHALImplementationNVAPI::IsCoreClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetCoreClockBoost()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetCoreClockBoostMin()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetCoreClockBoostMax()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetDefaultCoreClockBoost()
{
    return 0;
}

void CHALImplementationNVAPI::SetClockBoost(LONG /*nCoreClockBoost*/, LONG /*nMemoryClockBoost*/)
{
}

int CHALImplementationNVAPI::IsMemoryClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetMemoryClockBoost()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetMemoryClockBoostMin()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetMemoryClockBoostMax()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetDefaultMemoryClockBoost()
{
    return 0;
}

int CHALImplementationNVAPI::IsRelPowerReportingSupported()
{
    return 0;
}

int CHALImplementationNVAPI::IsAbsPowerReportingSupported()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetCurrentRelPower()
{
    return 0;
}

LONG CHALImplementationNVAPI::GetCurrentAbsPower()
{
    return 0;
}

int CHALImplementationNVAPI::IsFramerateLimitControlSupported()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetFramerateLimit()
{
    return 0;
}

void CHALImplementationNVAPI::SetFramerateLimit(DWORD /*dwFramerateLimit*/)
{
}

int CHALImplementationNVAPI::IsPixelClockControlSupported(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetDefaultPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

int CHALImplementationNVAPI::SetPixelClock(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::CalcRefreshRate(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsEmulated()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetTemperaturesCaps()
{
    return 0;
}

int CHALImplementationNVAPI::GetTemperatures(LONG* /*pGpuTemperature*/, LONG* /*pPcbTemperature*/, LONG* /*pMemoryTemperature*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetDevice(CDisplayDeviceManager* /*pDisplayDeviceManager*/)
{
    return 0;
}

int CHALImplementationNVAPI::IsSimilarGpu(CHALImplementation* /*pImplementation*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetGpuHandle()
{
    return 0;
}

int CHALImplementationNVAPI::IsGpuUsageReportingSupported()
{
    return 0;
}

int CHALImplementationNVAPI::IsFbUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetFbUsage()
{
    return 0;
}

int CHALImplementationNVAPI::IsVidUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetVidUsage()
{
    return 0;
}

int CHALImplementationNVAPI::IsBusUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationNVAPI::GetBusUsage()
{
    return 0;
}

int CHALImplementationNVAPI::IsUnifiedActivityMonitoring()
{
    return 0;
}

int CHALImplementationNVAPI::I2CRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationNVAPI::I2CWrite(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationNVAPI::I2CWriteAndRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE* /*pOut*/, DWORD /*dwOutLength*/, BYTE* /*pIn*/, DWORD /*dwInLength*/)
{
    return 0;
}

DWORD CHALImplementationNVAPI::I2CGetBusNum()
{
    return 0;
}

int CHALImplementationNVAPI::IsVideomemoryUsageReportingSupported()
{
    return 0;
}

void CHALImplementationNVAPI::SetTimestamp(DWORD /*dwTimestamp*/)
{
}
