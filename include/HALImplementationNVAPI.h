// CHALImplementationNVAPI: the per-GPU object of one NVIDIA GPU. CHAL creates one per GPU
// of the NVIDIA wrapper, in the wrapper's GPU order, and binds it with Init (wrapper,
// index). Every operation selects this GPU in the shared CNVAPIWrapper, calls the wrapper
// and restores the wrapper's previous selection; fan, temperature and I2C calls run under
// the cross-process mutex "Global\Access_NV_I2C".
//
// Fast-changing readings (temperatures, current clocks, usages, fan speeds, active
// performance limits) are fetched in groups and handed out once each: the next request of
// a value that was already handed out fetches the group again.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALImplementation.h"

class CNVAPIWrapper;

class GPUHAL_API CHALImplementationNVAPI : public CHALImplementation
{
public:
    CHALImplementationNVAPI();
    ~CHALImplementationNVAPI() override;

    // The overloads of the base that share a name with an operation stay reachable.
    using CHALImplementation::GetGpuUsage;
    using CHALImplementation::GetVideomemoryUsage;
    using CHALImplementation::GetFanSpeed;
    using CHALImplementation::GetFanSpeedRPM;

    // Binds the object to GPU dwGpu of the wrapper.
    void Init(CNVAPIWrapper* pWrapper, DWORD dwGpu);
    CNVAPIWrapper* GetWrapper();
    DWORD GetGpu();

    DWORD GetGpuUsage() override;
    DWORD GetVideomemoryUsage() override;
    int GetFanSpeed(int nFan, DWORD* pdwSpeed) override;
    int GetFanSpeedRPM(int nFan, DWORD* pdwRPM) override;
    int IsDebugMode() override;
    int IsLost() override;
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
    DWORD GetShaderClockMin() override;
    DWORD GetShaderClockMax() override;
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
    DWORD VDDC_GetVoltageBoostUnits() override;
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
    CString GetCoreFamilyStr() override;
    CString GetVBIOSVersionStr() override;
    void SetTimestamp(DWORD dwTimestamp) override;

protected:
    // Empty entries of the one-shot caches.
    enum
    {
        EMPTY_TEMPERATURE = 0x7FFFFFFF
    };
    static const DWORD EMPTY_READING = 0xFFFFFFFF;

    // Fills the usage group; the entries of engines that did not answer stay empty.
    void RefreshUsages();
    // Fills the current clock group.
    void RefreshCurrentClocks();
    // Hands out one entry of a one-shot cache (0 for an empty entry) and empties it.
    static DWORD TakeReading(DWORD& dwEntry, DWORD dwEmpty);
    // Hands out one entry of the usage cache, refilling the group first when the entry
    // is empty: EMPTY_READING when the driver did not answer.
    DWORD TakeUsage(DWORD& dwEntry);
    // The same for the current clock cache: 0 when there is no reading.
    DWORD TakeCurrentClock(DWORD& dwEntry);
    // The name of this GPU's display when the GPU sits on bus 0, else empty (the
    // operating system's statistics tell the adapters apart by that name or location).
    CString GetUsageAdapterName(BYTE bBus);

    int m_bGenericMemoryUsageWorks;  // cleared for good once the driver gives no usage
    CNVAPIWrapper* m_pWrapper;       // not owned
    DWORD m_dwGpu;
    LONG m_nGpuTemperature;  // temperature cache, EMPTY_TEMPERATURE = empty
    LONG m_nPcbTemperature;
    LONG m_nMemoryTemperature;
    DWORD m_dwCurrentCoreClock;  // current clock cache, EMPTY_READING = empty
    DWORD m_dwCurrentMemoryClock;
    DWORD m_dwCurrentShaderClock;
    DWORD m_dwActivePerfLimitsMask;
    DWORD m_dwPerfLimitsNotHandedOut;
    DWORD m_dwGpuUsage;  // usage cache, EMPTY_READING = empty
    DWORD m_dwFbUsage;
    DWORD m_dwVidUsage;
    DWORD m_dwBusUsage;
    DWORD m_dwFanSpeed[4];  // fan percent cache, EMPTY_READING = empty
    DWORD m_dwFanSpeedRPM[4];
};
