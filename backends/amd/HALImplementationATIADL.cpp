#include "HALImplementationATIADL.h"

CHALImplementationATIADL::CHALImplementationATIADL()
    : m_pWrapper(NULL), m_dwGpu(0)
{
}

CHALImplementationATIADL::~CHALImplementationATIADL()
{
}

void CHALImplementationATIADL::Init(CATIADLWrapper* pWrapper, DWORD dwGpu)
{
    m_pWrapper = pWrapper;
    m_dwGpu = dwGpu;
}

DWORD CHALImplementationATIADL::GetGpuUsage()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetVideomemoryUsage()
{
    return 0;
}

int CHALImplementationATIADL::GetFanSpeed(int /*nFan*/, DWORD* /*pdwSpeed*/)
{
    return 0;
}

int CHALImplementationATIADL::GetFanSpeedRPM(int /*nFan*/, DWORD* /*pdwRPM*/)
{
    return 0;
}

int CHALImplementationATIADL::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationATIADL::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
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

int CHALImplementationATIADL::TestClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/, DWORD /*dwCount*/, DWORD /*dwDelay*/)
{
    return 0;
}

int CHALImplementationATIADL::SetClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/)
{
    return 0;
}

int CHALImplementationATIADL::SetDefaultClocks()
{
    return 0;
}

int CHALImplementationATIADL::IsSetDefaultClocksSupported()
{
    return 0;
}

int CHALImplementationATIADL::SetClockLimits(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/)
{
    return 0;
}

int CHALImplementationATIADL::GetClockLimits(DWORD* /*pdwCoreClock*/, DWORD* /*pdwMemoryClock*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetFanCount()
{
    return 0;
}

int CHALImplementationATIADL::SetFanSpeed(int /*nFan*/, int /*bAuto*/, DWORD /*dwSpeed*/, int /*nFlag*/)
{
    return 0;
}

int CHALImplementationATIADL::IsAutoFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationATIADL::IsAutoFanControlEnabled(int /*nFan*/)
{
    return 0;
}

int CHALImplementationATIADL::IsFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationATIADL::IsFirmwareFanSpeedCurveSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationATIADL::GetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationATIADL::SetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationATIADL::IsFanControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationATIADL::IsClockControlAffectedBySetPowerLimit()
{
    return 0;
}

int CHALImplementationATIADL::IsAccessible()
{
    return 0;
}

int CHALImplementationATIADL::IsVoltageControlAppliedBySetClocks()
{
    return 0;
}

int CHALImplementationATIADL::IsVoltageControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationATIADL::IsCoreClockControlSupported()
{
    return 0;
}

int CHALImplementationATIADL::IsShaderClockControlSupported()
{
    return 0;
}

int CHALImplementationATIADL::IsMemoryClockControlSupported()
{
    return 0;
}

float CHALImplementationATIADL::GetShaderClockRatio()
{
    return 0.0f;
}

DWORD CHALImplementationATIADL::GetCoreClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetShaderClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetMemoryClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetDefaultCoreClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetDefaultShaderClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetDefaultMemoryClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetCurrentCoreClock(DWORD /*dwSource*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetCurrentShaderClock()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetCurrentMemoryClock()
{
    return 0;
}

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
    return "";
}

int CHALImplementationATIADL::VDDC_IsVoltageControlSupported()
{
    return 0;
}

DWORD CHALImplementationATIADL::VDDC_GetVoltage()
{
    return 0;
}

DWORD CHALImplementationATIADL::VDDC_GetDefaultVoltage()
{
    return 0;
}

void CHALImplementationATIADL::VDDC_SetVoltage(DWORD /*dwVoltage*/)
{
}

int CHALImplementationATIADL::VDDC_IsVoltageBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::VDDC_GetVoltageBoost()
{
    return 0;
}

LONG CHALImplementationATIADL::VDDC_GetDefaultVoltageBoost()
{
    return 0;
}

void CHALImplementationATIADL::VDDC_SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

int CHALImplementationATIADL::VDDC_IsVoltageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationATIADL::VDDC_GetCurrentVoltage()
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

DWORD CHALImplementationATIADL::VDDC_GetVoltageMin()
{
    return 0;
}

DWORD CHALImplementationATIADL::VDDC_GetVoltageMax()
{
    return 0;
}

LONG CHALImplementationATIADL::VDDC_GetVoltageBoostMin()
{
    return 0;
}

LONG CHALImplementationATIADL::VDDC_GetVoltageBoostMax()
{
    return 0;
}

int CHALImplementationATIADL::IsThermalLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::GetThermalLimit()
{
    return 0;
}

LONG CHALImplementationATIADL::GetThermalLimitMin()
{
    return 0;
}

LONG CHALImplementationATIADL::GetThermalLimitMax()
{
    return 0;
}

LONG CHALImplementationATIADL::GetDefaultThermalLimit()
{
    return 0;
}

void CHALImplementationATIADL::SetThermalLimit(LONG /*nThermalLimit*/)
{
}

int CHALImplementationATIADL::IsPowerLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::GetPowerLimit()
{
    return 0;
}

LONG CHALImplementationATIADL::GetPowerLimitMin()
{
    return 0;
}

LONG CHALImplementationATIADL::GetPowerLimitMax()
{
    return 0;
}

LONG CHALImplementationATIADL::GetDefaultPowerLimit()
{
    return 0;
}

void CHALImplementationATIADL::SetPowerLimit(LONG /*nPowerLimit*/)
{
}

int CHALImplementationATIADL::IsCoreClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::GetCoreClockBoost()
{
    return 0;
}

LONG CHALImplementationATIADL::GetCoreClockBoostMin()
{
    return 0;
}

LONG CHALImplementationATIADL::GetCoreClockBoostMax()
{
    return 0;
}

LONG CHALImplementationATIADL::GetDefaultCoreClockBoost()
{
    return 0;
}

void CHALImplementationATIADL::SetClockBoost(LONG /*nCoreClockBoost*/, LONG /*nMemoryClockBoost*/)
{
}

int CHALImplementationATIADL::IsMemoryClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::GetMemoryClockBoost()
{
    return 0;
}

LONG CHALImplementationATIADL::GetMemoryClockBoostMin()
{
    return 0;
}

LONG CHALImplementationATIADL::GetMemoryClockBoostMax()
{
    return 0;
}

LONG CHALImplementationATIADL::GetDefaultMemoryClockBoost()
{
    return 0;
}

int CHALImplementationATIADL::IsRelPowerReportingSupported()
{
    return 0;
}

int CHALImplementationATIADL::IsAbsPowerReportingSupported()
{
    return 0;
}

LONG CHALImplementationATIADL::GetCurrentRelPower()
{
    return 0;
}

LONG CHALImplementationATIADL::GetCurrentAbsPower()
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

int CHALImplementationATIADL::IsEmulated()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetTemperaturesCaps()
{
    return 0;
}

int CHALImplementationATIADL::GetTemperatures(LONG* /*pGpuTemperature*/, LONG* /*pPcbTemperature*/, LONG* /*pMemoryTemperature*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetDevice(CDisplayDeviceManager* /*pDisplayDeviceManager*/)
{
    return 0;
}

int CHALImplementationATIADL::IsSimilarGpu(CHALImplementation* /*pImplementation*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::GetGpuHandle()
{
    return 0;
}

int CHALImplementationATIADL::IsGpuUsageReportingSupported()
{
    return 0;
}

int CHALImplementationATIADL::IsFbUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetFbUsage()
{
    return 0;
}

int CHALImplementationATIADL::IsVidUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetVidUsage()
{
    return 0;
}

int CHALImplementationATIADL::IsBusUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationATIADL::GetBusUsage()
{
    return 0;
}

int CHALImplementationATIADL::IsUnifiedActivityMonitoring()
{
    return 0;
}

int CHALImplementationATIADL::I2CRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationATIADL::I2CWrite(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationATIADL::I2CWriteAndRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE* /*pOut*/, DWORD /*dwOutLength*/, BYTE* /*pIn*/, DWORD /*dwInLength*/)
{
    return 0;
}

DWORD CHALImplementationATIADL::I2CGetBusNum()
{
    return 0;
}

int CHALImplementationATIADL::IsVideomemoryUsageReportingSupported()
{
    return 0;
}

void CHALImplementationATIADL::SetTimestamp(DWORD /*dwTimestamp*/)
{
}
