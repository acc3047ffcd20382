// CHALImplementationUnified: the per-GPU object of a display adapter that no vendor
// backend claims. It monitors only: identity, PCI location and registry key from the
// display device manager, GPU and video-engine usage and video memory in use from the
// kernel graphics statistics. Every control and every other reading answers that it is
// not supported.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALImplementation.h"

class GPUHAL_API CHALImplementationUnified : public CHALImplementation
{
public:
    CHALImplementationUnified();
    ~CHALImplementationUnified() override;

    // The overloads of the base that share a name with an operation stay reachable.
    using CHALImplementation::GetGpuUsage;
    using CHALImplementation::GetVideomemoryUsage;
    using CHALImplementation::GetFanSpeed;
    using CHALImplementation::GetFanSpeedRPM;

    // Binds the object to adapter dwDevice of CHAL's display device manager. Unless the
    // host chose a video-engine node mask, an Intel adapter takes node 1 as its video
    // engine; other adapters report no video-engine usage.
    void Init(DWORD dwDevice);

    // Engine nodes (bit n = node n, nodes 0-31) whose highest usage makes up the GPU
    // usage (default node 0) and the video-engine usage; 0 switches a reading off. May
    // be set before or after Init.
    void SetGpuUsageNodeMask(DWORD dwMask);
    void SetVidUsageNodeMask(DWORD dwMask);

    // The adapter's IDs from the display device manager; 0 without one.
    DWORD GetVendorID();
    DWORD GetDeviceID();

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
    void SetTimestamp(DWORD dwTimestamp) override;

protected:
    DWORD m_dwDevice;            // index in CHAL's display device manager
    DWORD m_dwGpuUsageNodeMask;  // 1: node 0
    DWORD m_dwVidUsageNodeMask;  // 0xFFFFFFFF until chosen by the host or by Init

private:
    // Usage of the nodes of a mask through the kernel graphics statistics.
    DWORD GetNodeMaskUsage(DWORD dwNodeMask);
};
