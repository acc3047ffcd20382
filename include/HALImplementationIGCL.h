// CHALImplementationIGCL: the per-GPU object of an Intel GPU. A monitoring-only GPU: usage,
// power, current clocks, core voltage, GPU and memory temperature and fan speeds come from
// the power telemetry samples of CIGCLWrapper, video memory use from the kernel graphics
// statistics, the identity from the wrapper, the display device manager and the D3DKMT
// statistics; every control answers 0 (not supported). Intel GPUs have no I2C buses.
// The wrapper keeps all GPUs side by side, so no GPU selection or mutex is needed.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALImplementation.h"
#include "igcl/IgclRecords.h"

// Fans reported from the telemetry.
#define IGCL_FAN_COUNT 5

class CIGCLWrapper;

class GPUHAL_API CHALImplementationIGCL : public CHALImplementation
{
public:
    CHALImplementationIGCL();
    ~CHALImplementationIGCL() override;

    // The overloads of the base that share a name with an operation stay reachable.
    using CHALImplementation::GetGpuUsage;
    using CHALImplementation::GetVideomemoryUsage;
    using CHALImplementation::GetFanSpeed;
    using CHALImplementation::GetFanSpeedRPM;

    // Binds the object to GPU dwGpu of the wrapper.
    void Init(CIGCLWrapper* pWrapper, DWORD dwGpu);
    DWORD GetGpu();
    // The IDs of this GPU's display device manager entry; 0 without a manager or entry.
    DWORD GetVendorID();
    DWORD GetDeviceID();

    // A telemetry item's value by its data type; 0 for an unknown type.
    static double GetTelemetryValue(_ctl_oc_telemetry_item_t value);
    // (value - previousValue) / (time - previousTime); 0 when no time passed.
    static double GetTelemetryDelta(_ctl_oc_telemetry_item_t value, _ctl_oc_telemetry_item_t previousValue,
                                    _ctl_oc_telemetry_item_t time, _ctl_oc_telemetry_item_t previousTime);

    DWORD GetGpuUsage() override;
    DWORD GetVideomemoryUsage() override;
    int GetFanSpeed(int nFan, DWORD* pdwSpeed) override;
    int GetFanSpeedRPM(int nFan, DWORD* pdwRPM) override;
    int GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc) override;
    int SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc) override;
    int IsPerfLimitSupported(DWORD dwLimit) override;
    int IsPerfLimitActive(DWORD dwLimit) override;
    DWORD GetActivePerfLimitsMask() override;
    int IsMobile() override;
    int IsIntegrated() override;
    int IsClockTestSupported() override;
    int TestClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, DWORD dwCount, DWORD dwDelay) override;
    int SetClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock) override;
    int SetDefaultClocks() override;
    int IsSetDefaultClocksSupported() override;
    int SetClockLimits(DWORD dwCoreClock, DWORD dwMemoryClock) override;
    int GetClockLimits(DWORD* pdwCoreClock, DWORD* pdwMemoryClock) override;
    DWORD GetFanCount() override;
    int SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed, int nFlag) override;
    int IsAutoFanControlSupported(int nFan) override;
    int IsAutoFanControlEnabled(int nFan) override;
    int IsFanControlSupported(int nFan) override;
    int IsFirmwareFanSpeedCurveSupported(int nFan) override;
    int GetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg) override;
    int SetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg) override;
    int IsFanControlAffectedBySetClocks() override;
    int IsClockControlAffectedBySetPowerLimit() override;
    int IsAccessible() override;
    int IsVoltageControlAppliedBySetClocks() override;
    int IsVoltageControlAffectedBySetClocks() override;
    int IsCoreClockControlSupported() override;
    int IsShaderClockControlSupported() override;
    int IsMemoryClockControlSupported() override;
    float GetShaderClockRatio() override;
    DWORD GetCoreClock() override;
    DWORD GetShaderClock() override;
    DWORD GetMemoryClock() override;
    DWORD GetDefaultCoreClock() override;
    DWORD GetDefaultShaderClock() override;
    DWORD GetDefaultMemoryClock() override;
    DWORD GetCurrentCoreClock(DWORD dwSource) override;
    DWORD GetCurrentShaderClock() override;
    DWORD GetCurrentMemoryClock() override;
    DWORD GetMultiGpuMode() override;
    CString GetMultiGpuModeStr() override;
    CString GetMultiGpuModeName() override;
    int VDDC_IsVoltageControlSupported() override;
    DWORD VDDC_GetVoltage() override;
    DWORD VDDC_GetDefaultVoltage() override;
    void VDDC_SetVoltage(DWORD dwVoltage) override;
    int VDDC_IsVoltageBoostControlSupported() override;
    LONG VDDC_GetVoltageBoost() override;
    LONG VDDC_GetDefaultVoltageBoost() override;
    void VDDC_SetVoltageBoost(LONG nVoltageBoost) override;
    int VDDC_IsVoltageReportingSupported() override;
    DWORD VDDC_GetCurrentVoltage() override;
    int VDDC_IsRestoreDefaultsSupported() override;
    void VDDC_RestoreDefaults() override;
    DWORD VDDC_GetVoltageMin() override;
    DWORD VDDC_GetVoltageMax() override;
    LONG VDDC_GetVoltageBoostMin() override;
    LONG VDDC_GetVoltageBoostMax() override;
    int IsThermalLimitControlSupported() override;
    LONG GetThermalLimit() override;
    LONG GetThermalLimitMin() override;
    LONG GetThermalLimitMax() override;
    LONG GetDefaultThermalLimit() override;
    void SetThermalLimit(LONG nThermalLimit) override;
    int IsPowerLimitControlSupported() override;
    LONG GetPowerLimit() override;
    LONG GetPowerLimitMin() override;
    LONG GetPowerLimitMax() override;
    LONG GetDefaultPowerLimit() override;
    void SetPowerLimit(LONG nPowerLimit) override;
    int IsCoreClockBoostControlSupported() override;
    LONG GetCoreClockBoost() override;
    LONG GetCoreClockBoostMin() override;
    LONG GetCoreClockBoostMax() override;
    LONG GetDefaultCoreClockBoost() override;
    void SetClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost) override;
    int IsMemoryClockBoostControlSupported() override;
    LONG GetMemoryClockBoost() override;
    LONG GetMemoryClockBoostMin() override;
    LONG GetMemoryClockBoostMax() override;
    LONG GetDefaultMemoryClockBoost() override;
    int IsRelPowerReportingSupported() override;
    int IsAbsPowerReportingSupported() override;
    LONG GetCurrentRelPower() override;
    LONG GetCurrentAbsPower() override;
    int IsFramerateLimitControlSupported() override;
    DWORD GetFramerateLimit() override;
    void SetFramerateLimit(DWORD dwFramerateLimit) override;
    int IsPixelClockControlSupported(DWORD dwDisplay) override;
    DWORD GetPixelClock(DWORD dwDisplay) override;
    DWORD GetDefaultPixelClock(DWORD dwDisplay) override;
    int SetPixelClock(DWORD dwDisplay, DWORD dwPixelClock) override;
    DWORD CalcRefreshRate(DWORD dwDisplay, DWORD dwPixelClock) override;
    int IsEmulated() override;
    DWORD GetTemperaturesCaps() override;
    int GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature) override;
    DWORD GetDevice(CDisplayDeviceManager* pDisplayDeviceManager) override;
    int IsSimilarGpu(CHALImplementation* pImplementation) override;
    DWORD GetGpuHandle() override;
    int IsGpuUsageReportingSupported() override;
    int IsFbUsageReportingSupported() override;
    DWORD GetFbUsage() override;
    int IsVidUsageReportingSupported() override;
    DWORD GetVidUsage() override;
    int IsBusUsageReportingSupported() override;
    DWORD GetBusUsage() override;
    int IsUnifiedActivityMonitoring() override;
    int I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength) override;
    int I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength) override;
    int I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength) override;
    DWORD I2CGetBusNum() override;
    int IsVideomemoryUsageReportingSupported() override;
    void SetTimestamp(DWORD dwTimestamp) override;
    int IsMemoryClockReportingSupported() override;
    int IsShaderClockReportingSupported() override;
    int IsCoreClockReportingSupported() override;
    int IsGpuTemperatureReportingSupportedImp() override;
    int IsPcbTemperatureReportingSupportedImp() override;
    int IsMemoryTemperatureReportingSupportedImp() override;
    int GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction) override;
    DWORD GetFanSpeedMin(int nFan) override;
    DWORD GetFanSpeedMax(int nFan) override;
    DWORD GetCoreClockMin() override;
    DWORD GetCoreClockMax() override;
    DWORD GetMemoryClockMin() override;
    DWORD GetMemoryClockMax() override;
    CString GetHardwareString(int bLocation) override;
    CString GetDeviceStr() override;
    CString GetDriverStr(int nArg) override;

protected:
    CIGCLWrapper* m_pWrapper;  // not owned
    DWORD m_dwGpu;

private:
    // The wrapper's current sample, refreshed first when bFresh; NULL without one.
    ctl_power_telemetry_t* GetSample(int bFresh);
    // The per-second rate of a counter item from the previous to a fresh current sample;
    // 0 without samples.
    double GetCounterRate(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem);
    // Whether the item is supported in the present (not refreshed) sample.
    int IsItemSupported(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem);
    // Usage in percent from an activity counter item; 0xFFFFFFFF when the present sample
    // does not support it.
    DWORD GetActivityUsage(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem);
    // A fresh sample's item value; 0 without a sample.
    double GetFreshValue(ctl_oc_telemetry_item_t ctl_power_telemetry_t::*pItem);
};
