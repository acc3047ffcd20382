// CHALImplementationATIADL: the per-GPU object of one AMD GPU. All AMD GPU objects share
// the one CATIADLWrapper; every operation selects this object's GPU in the wrapper, calls
// it and restores the previous selection. Fan, temperature and I2C calls run under the
// cross-process mutex "Global\Access_ATI_I2C". The current clocks, voltage and activity
// that one driver query returns together are handed out once each (one-shot values),
// and the activity can be averaged over a sliding window of up to 256 samples.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALImplementation.h"

class CATIADLWrapper;

class GPUHAL_API CHALImplementationATIADL : public CHALImplementation
{
public:
    CHALImplementationATIADL();
    ~CHALImplementationATIADL() override;

    // The overloads of the base that share a name with an operation stay reachable.
    using CHALImplementation::GetGpuUsage;
    using CHALImplementation::GetVideomemoryUsage;
    using CHALImplementation::GetFanSpeed;
    using CHALImplementation::GetFanSpeedRPM;

    // Binds the object to GPU dwGpu of the wrapper (nothing else).
    void Init(CATIADLWrapper* pWrapper, DWORD dwGpu);
    CATIADLWrapper* GetWrapper();
    DWORD GetGpu();
    // I2C bus numbers of the vendor road: buses 4 and 6 trade places.
    BYTE I2CMapBus(BYTE bBus);
    // The low-level interface names the core family "Fiji".
    int IsFiji();
    // The core rail is driven by the generic regulator at driver level 2 (the SMC).
    int IsVoltageControlViaSMC();
    // The mean of the ring's filled entries within the sliding window; 0 when none.
    DWORD GetBufferedActivity();
    void SetBufferedActivity(DWORD dwActivity);

    DWORD GetGpuUsage() override;
    DWORD GetVideomemoryUsage() override;
    int GetFanSpeed(int nFan, DWORD* pdwSpeed) override;
    int GetFanSpeedRPM(int nFan, DWORD* pdwRPM) override;
    int GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc) override;
    int SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc) override;
    int IsMemoryClockReportingSupported() override;
    int IsShaderClockReportingSupported() override;
    int IsCoreClockReportingSupported() override;
    int IsGpuTemperatureReportingSupportedImp() override;
    int IsPcbTemperatureReportingSupportedImp() override;
    int IsMemoryTemperatureReportingSupportedImp() override;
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
    DWORD GetFanSpeedMin(int nFan) override;
    DWORD GetFanSpeedMax(int nFan) override;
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
    CString GetRegistryKey() override;
    int IsVoltageControlAppliedBySetClocks() override;
    int IsVoltageControlAffectedBySetClocks() override;
    int GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction) override;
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
    DWORD GetCoreClockMin() override;
    DWORD GetCoreClockMax() override;
    DWORD GetMemoryClockMin() override;
    DWORD GetMemoryClockMax() override;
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
    CString GetHardwareString(int bLocation) override;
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
    CString GetDeviceStr() override;
    CString GetDriverStr(int nArg) override;
    CString GetVBIOSVersionStr() override;
    void SetTimestamp(DWORD dwTimestamp) override;
    LONG GetGenericPcbTemperature(int nIndex) override;
    LONG GetGenericGpuTemperature(int nIndex) override;
    LONG GetGenericMemTemperature(int nIndex) override;
    LONG GetGenericVrmTemperature(int nIndex) override;
    int IsGenericPcbTemperatureReportingSupported(int nIndex) override;
    int IsGenericGpuTemperatureReportingSupported(int nIndex) override;
    int IsGenericMemTemperatureReportingSupported(int nIndex) override;
    int IsGenericVrmTemperatureReportingSupported(int nIndex) override;

protected:
    // Empty one-shot value and ring entry.
    static const DWORD EMPTY_READING = 0xFFFFFFFF;
    static const DWORD ACTIVITY_RING_SIZE = 256;

    // The sliding window of the activity ring: the wrapper's option, at most the ring size.
    DWORD GetActivityWindow();
    // The last performance level (GetPerfLevelsNum - 1), with the GPU selected.
    DWORD GetLastPerfLevel();
    // Hands out one of the one-shot values (EMPTY_READING when the driver gave none); an
    // empty value is refilled, together with the other three, by one activity query first.
    DWORD TakeActivityValue(DWORD CHALImplementationATIADL::*pValue);
    // GetPerfClocksRange of the last level, GPU selected; 0 when it fails.
    int GetPerfRange(DWORD* pCoreMin, DWORD* pCoreMax, DWORD* pMemoryMin, DWORD* pMemoryMax, DWORD* pVoltageMin,
                     DWORD* pVoltageMax);

    CATIADLWrapper* m_pWrapper;  // not owned
    DWORD m_dwGpu;
    DWORD m_dwCurrentCoreClock;    // kHz, one-shot
    DWORD m_dwCurrentMemoryClock;  // kHz, one-shot
    DWORD m_dwCurrentVoltage;      // mV, one-shot
    DWORD m_dwCurrentActivity;     // percent, one-shot
    DWORD m_dwActivityRing[ACTIVITY_RING_SIZE];
    DWORD m_dwActivityRingPos;
};
