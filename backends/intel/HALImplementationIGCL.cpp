// The Intel GPU object: construction and the operations an Intel GPU does not offer
// (constant answers). Readings and identity are in HALImplementationIGCLMonitoring.cpp.
#include "HALImplementationIGCL.h"

// The object starts unbound: with a NULL wrapper, GetSample in the monitoring code yields no
// sample and the readings fall back to 0 or 0xFFFFFFFF. Init must supply the wrapper and the GPU
// index before real values appear.
CHALImplementationIGCL::CHALImplementationIGCL()
    : m_pWrapper(NULL), m_dwGpu(0)
{
}

// The wrapper is not deleted here. Whoever passed it to Init keeps ownership and must keep it
// alive for as long as this object is asked for readings.
CHALImplementationIGCL::~CHALImplementationIGCL()
{
}

// Fails without writing the output, so the caller's variable keeps its earlier content. The fan
// reading that does exist is GetFanSpeedRPM, which takes it from the telemetry sample.
int CHALImplementationIGCL::GetFanSpeed(int /*nFan*/, DWORD* /*pdwSpeed*/)
{
    return 0;
}

// The descriptor is left untouched, so a caller must test the result before using any field of it.
int CHALImplementationIGCL::GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationIGCL::SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* /*pDesc*/)
{
    return 0;
}

int CHALImplementationIGCL::IsPerfLimitSupported(DWORD /*dwLimit*/)
{
    return 0;
}

int CHALImplementationIGCL::IsPerfLimitActive(DWORD /*dwLimit*/)
{
    return 0;
}

// An empty mask agrees with IsPerfLimitActive, which answers 0 for every limit; if one starts to
// report limits, the other has to follow.
DWORD CHALImplementationIGCL::GetActivePerfLimitsMask()
{
    return 0;
}

int CHALImplementationIGCL::IsMobile()
{
    return 0;
}

int CHALImplementationIGCL::IsIntegrated()
{
    return 0;
}

int CHALImplementationIGCL::IsClockTestSupported()
{
    return 0;
}

// No test is run and no delay is spent. The 0 matches IsClockTestSupported, which callers can ask
// first.
int CHALImplementationIGCL::TestClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/, DWORD /*dwCount*/, DWORD /*dwDelay*/)
{
    return 0;
}

int CHALImplementationIGCL::SetClocks(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/, DWORD /*dwShaderClock*/)
{
    return 0;
}

int CHALImplementationIGCL::SetDefaultClocks()
{
    return 0;
}

int CHALImplementationIGCL::IsSetDefaultClocksSupported()
{
    return 0;
}

int CHALImplementationIGCL::SetClockLimits(DWORD /*dwCoreClock*/, DWORD /*dwMemoryClock*/)
{
    return 0;
}

// Neither output is written when this returns 0, so the values must not be read afterwards.
int CHALImplementationIGCL::GetClockLimits(DWORD* /*pdwCoreClock*/, DWORD* /*pdwMemoryClock*/)
{
    return 0;
}

// Counts telemetry slots, not fans known to be present. GetFanSpeedRPM uses the same constant as
// its index bound and returns 0 for a slot whose item is not marked as supported.
DWORD CHALImplementationIGCL::GetFanCount()
{
    return IGCL_FAN_COUNT;
}

// The request is dropped for manual and automatic mode alike, and the 0 result is the only sign of
// it.
int CHALImplementationIGCL::SetFanSpeed(int /*nFan*/, int /*bAuto*/, DWORD /*dwSpeed*/, int /*nFlag*/)
{
    return 0;
}

// Answers 1 for any index, without a range check, while IsFanControlSupported and
// IsAutoFanControlEnabled answer 0. A 1 here therefore does not mean that SetFanSpeed has an
// effect.
int CHALImplementationIGCL::IsAutoFanControlSupported(int /*nFan*/)
{
    return 1;
}

int CHALImplementationIGCL::IsAutoFanControlEnabled(int /*nFan*/)
{
    return 0;
}

int CHALImplementationIGCL::IsFanControlSupported(int /*nFan*/)
{
    return 0;
}

int CHALImplementationIGCL::IsFirmwareFanSpeedCurveSupported(int /*nFan*/)
{
    return 0;
}

// The curve object is not filled in; only the 0 result tells the caller that it holds nothing new.
int CHALImplementationIGCL::GetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationIGCL::SetFirmwareFanSpeedCurve(int /*nFan*/, CFanSpeedCurve* /*pCurve*/, int /*nArg*/)
{
    return 0;
}

int CHALImplementationIGCL::IsFanControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationIGCL::IsClockControlAffectedBySetPowerLimit()
{
    return 0;
}

// Constant, so it is 1 even before Init has attached a wrapper and says nothing about whether
// telemetry can be read.
int CHALImplementationIGCL::IsAccessible()
{
    return 1;
}

int CHALImplementationIGCL::IsVoltageControlAppliedBySetClocks()
{
    return 0;
}

int CHALImplementationIGCL::IsVoltageControlAffectedBySetClocks()
{
    return 0;
}

int CHALImplementationIGCL::IsCoreClockControlSupported()
{
    return 0;
}

int CHALImplementationIGCL::IsShaderClockControlSupported()
{
    return 0;
}

int CHALImplementationIGCL::IsMemoryClockControlSupported()
{
    return 0;
}

// The ratio is 0, not 1, so code that divides by it needs its own check.
float CHALImplementationIGCL::GetShaderClockRatio()
{
    return 0.0f;
}

// This is the clock setting, which is not available here; the measured clock comes from
// GetCurrentCoreClock.
DWORD CHALImplementationIGCL::GetCoreClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetShaderClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetMemoryClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetDefaultCoreClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetDefaultShaderClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetDefaultMemoryClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetCurrentShaderClock()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetMultiGpuMode()
{
    return 0;
}

CString CHALImplementationIGCL::GetMultiGpuModeStr()
{
    return "";
}

CString CHALImplementationIGCL::GetMultiGpuModeName()
{
    return "";
}

int CHALImplementationIGCL::VDDC_IsVoltageControlSupported()
{
    return 0;
}

// Stands for the adjustable voltage, not the measured one, which VDDC_GetCurrentVoltage takes from
// telemetry.
DWORD CHALImplementationIGCL::VDDC_GetVoltage()
{
    return 0;
}

DWORD CHALImplementationIGCL::VDDC_GetDefaultVoltage()
{
    return 0;
}

// With no return value the caller cannot learn that the request was ignored, so
// VDDC_IsVoltageControlSupported has to be asked beforehand. The other void setters below work the
// same way.
void CHALImplementationIGCL::VDDC_SetVoltage(DWORD /*dwVoltage*/)
{
}

int CHALImplementationIGCL::VDDC_IsVoltageBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationIGCL::VDDC_GetVoltageBoost()
{
    return 0;
}

LONG CHALImplementationIGCL::VDDC_GetDefaultVoltageBoost()
{
    return 0;
}

void CHALImplementationIGCL::VDDC_SetVoltageBoost(LONG /*nVoltageBoost*/)
{
}

int CHALImplementationIGCL::VDDC_IsRestoreDefaultsSupported()
{
    return 0;
}

void CHALImplementationIGCL::VDDC_RestoreDefaults()
{
}

// Minimum, maximum, current and default voltage are all 0, which makes an empty range; code that
// scales by maximum minus minimum would divide by zero.
DWORD CHALImplementationIGCL::VDDC_GetVoltageMin()
{
    return 0;
}

DWORD CHALImplementationIGCL::VDDC_GetVoltageMax()
{
    return 0;
}

LONG CHALImplementationIGCL::VDDC_GetVoltageBoostMin()
{
    return 0;
}

LONG CHALImplementationIGCL::VDDC_GetVoltageBoostMax()
{
    return 0;
}

int CHALImplementationIGCL::IsThermalLimitControlSupported()
{
    return 0;
}

LONG CHALImplementationIGCL::GetThermalLimit()
{
    return 0;
}

LONG CHALImplementationIGCL::GetThermalLimitMin()
{
    return 0;
}

LONG CHALImplementationIGCL::GetThermalLimitMax()
{
    return 0;
}

LONG CHALImplementationIGCL::GetDefaultThermalLimit()
{
    return 0;
}

void CHALImplementationIGCL::SetThermalLimit(LONG /*nThermalLimit*/)
{
}

int CHALImplementationIGCL::IsPowerLimitControlSupported()
{
    return 0;
}

// A 0 here goes with IsPowerLimitControlSupported answering 0 and must not be taken for a real
// limit of zero.
LONG CHALImplementationIGCL::GetPowerLimit()
{
    return 0;
}

LONG CHALImplementationIGCL::GetPowerLimitMin()
{
    return 0;
}

LONG CHALImplementationIGCL::GetPowerLimitMax()
{
    return 0;
}

LONG CHALImplementationIGCL::GetDefaultPowerLimit()
{
    return 0;
}

void CHALImplementationIGCL::SetPowerLimit(LONG /*nPowerLimit*/)
{
}

int CHALImplementationIGCL::IsCoreClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationIGCL::GetCoreClockBoost()
{
    return 0;
}

LONG CHALImplementationIGCL::GetCoreClockBoostMin()
{
    return 0;
}

LONG CHALImplementationIGCL::GetCoreClockBoostMax()
{
    return 0;
}

LONG CHALImplementationIGCL::GetDefaultCoreClockBoost()
{
    return 0;
}

// One call covers both the core and the memory offset, so two support queries belong to it:
// IsCoreClockBoostControlSupported and IsMemoryClockBoostControlSupported.
void CHALImplementationIGCL::SetClockBoost(LONG /*nCoreClockBoost*/, LONG /*nMemoryClockBoost*/)
{
}

int CHALImplementationIGCL::IsMemoryClockBoostControlSupported()
{
    return 0;
}

LONG CHALImplementationIGCL::GetMemoryClockBoost()
{
    return 0;
}

LONG CHALImplementationIGCL::GetMemoryClockBoostMin()
{
    return 0;
}

LONG CHALImplementationIGCL::GetMemoryClockBoostMax()
{
    return 0;
}

LONG CHALImplementationIGCL::GetDefaultMemoryClockBoost()
{
    return 0;
}

int CHALImplementationIGCL::IsRelPowerReportingSupported()
{
    return 0;
}

// Only relative power is absent; GetCurrentAbsPower derives an absolute figure from the energy
// counter.
LONG CHALImplementationIGCL::GetCurrentRelPower()
{
    return 0;
}

int CHALImplementationIGCL::IsFramerateLimitControlSupported()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetFramerateLimit()
{
    return 0;
}

void CHALImplementationIGCL::SetFramerateLimit(DWORD /*dwFramerateLimit*/)
{
}

int CHALImplementationIGCL::IsPixelClockControlSupported(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationIGCL::GetPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

DWORD CHALImplementationIGCL::GetDefaultPixelClock(DWORD /*dwDisplay*/)
{
    return 0;
}

int CHALImplementationIGCL::SetPixelClock(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

DWORD CHALImplementationIGCL::CalcRefreshRate(DWORD /*dwDisplay*/, DWORD /*dwPixelClock*/)
{
    return 0;
}

int CHALImplementationIGCL::IsEmulated()
{
    return 0;
}

// The value is fixed, so it does not follow the per-sample support flags that GetTemperatures
// checks before it writes a temperature.
DWORD CHALImplementationIGCL::GetTemperaturesCaps()
{
    return 5;
}

DWORD CHALImplementationIGCL::GetGpuHandle()
{
    return 0;
}

int CHALImplementationIGCL::IsFbUsageReportingSupported()
{
    return 0;
}

// All bits set marks "no reading", because 0 would be a valid usage. GetGpuUsage and
// GetVideomemoryUsage use the same marker.
DWORD CHALImplementationIGCL::GetFbUsage()
{
    return 0xFFFFFFFF;
}

int CHALImplementationIGCL::IsBusUsageReportingSupported()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetBusUsage()
{
    return 0xFFFFFFFF;
}

int CHALImplementationIGCL::IsUnifiedActivityMonitoring()
{
    return 0;
}

// Nothing is transferred and the buffer keeps its old bytes, so the result must be checked before
// the data is used.
int CHALImplementationIGCL::I2CRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationIGCL::I2CWrite(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE /*bRegister*/, BYTE* /*pBuffer*/, DWORD /*dwLength*/)
{
    return 0;
}

int CHALImplementationIGCL::I2CWriteAndRead(BYTE /*bBus*/, BYTE /*bAddress*/, BYTE* /*pOut*/, DWORD /*dwOutLength*/, BYTE* /*pIn*/, DWORD /*dwInLength*/)
{
    return 0;
}

// With a count of 0, a loop over the buses ends before it reaches any of the I2C calls above.
DWORD CHALImplementationIGCL::I2CGetBusNum()
{
    return 0;
}

int CHALImplementationIGCL::IsShaderClockReportingSupported()
{
    return 0;
}

// Matches GetTemperatures, which ignores its PCB output pointer and never writes through it.
int CHALImplementationIGCL::IsPcbTemperatureReportingSupportedImp()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetFanSpeedMin(int /*nFan*/)
{
    return 0;
}

DWORD CHALImplementationIGCL::GetFanSpeedMax(int /*nFan*/)
{
    return 0;
}

DWORD CHALImplementationIGCL::GetCoreClockMin()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetCoreClockMax()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetMemoryClockMin()
{
    return 0;
}

DWORD CHALImplementationIGCL::GetMemoryClockMax()
{
    return 0;
}
