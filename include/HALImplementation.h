// CHALImplementation: the abstract per-GPU object. One object stands for one graphics
// adapter; CHAL keeps them in its list (a GPU's index is its position) and forwards the
// host's per-GPU requests to the selected one. The vendor backends and the vendor-neutral
// CHALImplementationUnified derive from it.
//
// The 152 virtual operations keep a fixed slot order (hosts and backends built against
// this header depend on it): add new virtual operations only at the end, never in between.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"

#include "D3DKMTGPUUsage.h"
#include "FanSpeedCurve.h"
#include "I2CDeviceCache.h"

class CHAL;
class CHALVRMImplementation;
class CHALSensorImplementation;
class CLowLevelHwInterface;
class CAbstractDeviceSensor;
class CDisplayDeviceManager;
struct VOLTAGE_FREQUENCY_CURVE_DESC;
struct IDirectDraw;
struct IDirectDraw4;

// Number of software-controlled fans and of generic sensors per kind.
#define HAL_SW_AUTO_FAN_COUNT 4
#define HAL_SENSOR_INDEX_COUNT 5

// Low-level monitoring mask bits (CHALImplementation::EnableLowLevelMonitoring).
#define HAL_LOW_LEVEL_MONITORING_CORE_CLOCK 0x1
#define HAL_LOW_LEVEL_MONITORING_SHADER_CLOCK 0x2
#define HAL_LOW_LEVEL_MONITORING_MEMORY_CLOCK 0x4
#define HAL_LOW_LEVEL_MONITORING_GPU_USAGE 0x10
#define HAL_LOW_LEVEL_MONITORING_FB_USAGE 0x20
#define HAL_LOW_LEVEL_MONITORING_GPU_TEMPERATURE 0x100
#define HAL_LOW_LEVEL_MONITORING_MEM_TEMPERATURE 0x200
#define HAL_LOW_LEVEL_MONITORING_FAN_SPEED 0x1000
#define HAL_LOW_LEVEL_MONITORING_FAN_SPEED_RPM 0x2000
#define HAL_LOW_LEVEL_MONITORING_POWER 0x10000

// Software automatic fan control: the fan index for all fans, and the flags of
// SetSwAutoFanSpeedCurve and OnSwAutoFanSpeedControl. Bits 24-27 hold the hysteresis in
// degrees C for interpolating curves, bits 28-31 for step-mode curves.
#define HAL_SW_AUTO_FAN_ALL ((int)0xFFFFFFFF)
#define HAL_SW_AUTO_FAN_FLAG_FORCE 0x1
#define HAL_SW_AUTO_FAN_FLAG_BEEP 0x2
#define HAL_SW_AUTO_FAN_FLAG_ZERO_IS_AUTO 0x4
#define HAL_SW_AUTO_FAN_FLAG_FIRMWARE 0x8
#define HAL_SW_AUTO_FAN_HYSTERESIS(dwFlags) (((dwFlags) >> 24) & 0xF)
#define HAL_SW_AUTO_FAN_STEP_HYSTERESIS(dwFlags) ((dwFlags) >> 28)

class GPUHAL_API CHALImplementation
{
public:
    CHALImplementation();

    // ---------------------------------------------------------------------------------
    // Virtual operations, in slot order. Units: clocks and clock offsets kHz, voltages
    // and offsets mV (percent where VDDC_GetVoltageBoostUnits is 1), temperatures whole
    // degrees C, usage percent, fan speed percent or RPM, power limits percent, thermal
    // limits degrees C, memory KB. 0xFFFFFFFF from a usage or memory reading means not
    // available. Fan indexes are 0-3, generic sensor indexes 0-4.
    // ---------------------------------------------------------------------------------
    virtual DWORD GetGpuUsage() = 0;
    virtual DWORD GetVideomemoryUsage() = 0;
    virtual int GetFanSpeed(int nFan, DWORD* pdwSpeed) = 0;
    virtual int GetFanSpeedRPM(int nFan, DWORD* pdwRPM) = 0;
    virtual int IsDebugMode();
    virtual int IsLost();
    virtual int GetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc) = 0;
    virtual int SetVoltageFrequencyCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc) = 0;
    virtual int IsMemoryClockReportingSupported();
    virtual int IsShaderClockReportingSupported();
    virtual int IsCoreClockReportingSupported();
    virtual int IsGpuTemperatureReportingSupportedImp();
    virtual int IsPcbTemperatureReportingSupportedImp();
    virtual int IsMemoryTemperatureReportingSupportedImp();
    virtual int IsPerfLimitSupported(DWORD dwLimit) = 0;
    virtual int IsPerfLimitActive(DWORD dwLimit) = 0;
    virtual DWORD GetActivePerfLimitsMask() = 0;
    virtual int IsMobile() = 0;
    virtual int IsIntegrated() = 0;
    virtual int IsClockTestSupported() = 0;
    virtual int TestClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, DWORD dwCount, DWORD dwDelay) = 0;
    virtual int SetClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock) = 0;
    virtual int SetDefaultClocks() = 0;
    virtual int IsSetDefaultClocksSupported() = 0;
    virtual int SetClockLimits(DWORD dwCoreClock, DWORD dwMemoryClock) = 0;
    virtual int GetClockLimits(DWORD* pdwCoreClock, DWORD* pdwMemoryClock) = 0;
    virtual DWORD GetFanCount() = 0;
    virtual DWORD GetFanSpeedMin(int nFan);
    virtual DWORD GetFanSpeedMax(int nFan);
    virtual int SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed, int nFlag) = 0;
    virtual int IsAutoFanControlSupported(int nFan) = 0;
    virtual int IsAutoFanControlEnabled(int nFan) = 0;
    virtual int IsFanControlSupported(int nFan) = 0;
    virtual int IsFirmwareFanSpeedCurveSupported(int nFan) = 0;
    virtual int GetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg) = 0;
    virtual int SetFirmwareFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, int nArg) = 0;
    virtual int IsFanControlAffectedBySetClocks() = 0;
    virtual int IsClockControlAffectedBySetPowerLimit() = 0;
    virtual int IsAccessible() = 0;
    virtual CString GetRegistryKey();
    virtual int IsVoltageControlAppliedBySetClocks() = 0;
    virtual int IsVoltageControlAffectedBySetClocks() = 0;
    virtual int GetLocation(BYTE* pBus, BYTE* pDevice, BYTE* pFunction);
    virtual int IsCoreClockControlSupported() = 0;
    virtual int IsShaderClockControlSupported() = 0;
    virtual int IsMemoryClockControlSupported() = 0;
    virtual float GetShaderClockRatio() = 0;
    virtual DWORD GetCoreClock() = 0;
    virtual DWORD GetShaderClock() = 0;
    virtual DWORD GetMemoryClock() = 0;
    virtual DWORD GetDefaultCoreClock() = 0;
    virtual DWORD GetDefaultShaderClock() = 0;
    virtual DWORD GetDefaultMemoryClock() = 0;
    virtual DWORD GetCurrentCoreClock(DWORD dwSource) = 0;
    virtual DWORD GetCurrentShaderClock() = 0;
    virtual DWORD GetCurrentMemoryClock() = 0;
    virtual DWORD GetCoreClockMin();
    virtual DWORD GetCoreClockMax();
    virtual DWORD GetShaderClockMin();
    virtual DWORD GetShaderClockMax();
    virtual DWORD GetMemoryClockMin();
    virtual DWORD GetMemoryClockMax();
    virtual DWORD GetMultiGpuMode() = 0;
    virtual CString GetMultiGpuModeStr() = 0;
    virtual CString GetMultiGpuModeName() = 0;
    virtual int VDDC_IsVoltageControlSupported() = 0;
    virtual DWORD VDDC_GetVoltage() = 0;
    virtual DWORD VDDC_GetDefaultVoltage() = 0;
    virtual void VDDC_SetVoltage(DWORD dwVoltage) = 0;
    virtual int VDDC_IsVoltageBoostControlSupported() = 0;
    virtual LONG VDDC_GetVoltageBoost() = 0;
    virtual DWORD VDDC_GetVoltageBoostUnits();
    virtual LONG VDDC_GetDefaultVoltageBoost() = 0;
    virtual void VDDC_SetVoltageBoost(LONG nVoltageBoost) = 0;
    virtual int VDDC_IsVoltageReportingSupported() = 0;
    virtual DWORD VDDC_GetCurrentVoltage() = 0;
    virtual int VDDC_IsRestoreDefaultsSupported() = 0;
    virtual void VDDC_RestoreDefaults() = 0;
    virtual DWORD VDDC_GetVoltageMin() = 0;
    virtual DWORD VDDC_GetVoltageMax() = 0;
    virtual LONG VDDC_GetVoltageBoostMin() = 0;
    virtual LONG VDDC_GetVoltageBoostMax() = 0;
    virtual int IsThermalLimitControlSupported() = 0;
    virtual LONG GetThermalLimit() = 0;
    virtual LONG GetThermalLimitMin() = 0;
    virtual LONG GetThermalLimitMax() = 0;
    virtual LONG GetDefaultThermalLimit() = 0;
    virtual void SetThermalLimit(LONG nThermalLimit) = 0;
    virtual int IsPowerLimitControlSupported() = 0;
    virtual LONG GetPowerLimit() = 0;
    virtual LONG GetPowerLimitMin() = 0;
    virtual LONG GetPowerLimitMax() = 0;
    virtual LONG GetDefaultPowerLimit() = 0;
    virtual void SetPowerLimit(LONG nPowerLimit) = 0;
    virtual int IsCoreClockBoostControlSupported() = 0;
    virtual LONG GetCoreClockBoost() = 0;
    virtual LONG GetCoreClockBoostMin() = 0;
    virtual LONG GetCoreClockBoostMax() = 0;
    virtual LONG GetDefaultCoreClockBoost() = 0;
    virtual void SetClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost) = 0;
    virtual int IsMemoryClockBoostControlSupported() = 0;
    virtual LONG GetMemoryClockBoost() = 0;
    virtual LONG GetMemoryClockBoostMin() = 0;
    virtual LONG GetMemoryClockBoostMax() = 0;
    virtual LONG GetDefaultMemoryClockBoost() = 0;
    virtual int IsRelPowerReportingSupported() = 0;
    virtual int IsAbsPowerReportingSupported() = 0;
    virtual LONG GetCurrentRelPower() = 0;
    virtual LONG GetCurrentAbsPower() = 0;
    virtual int IsFramerateLimitControlSupported() = 0;
    virtual DWORD GetFramerateLimit() = 0;
    virtual void SetFramerateLimit(DWORD dwFramerateLimit) = 0;
    virtual int IsPixelClockControlSupported(DWORD dwDisplay) = 0;
    virtual DWORD GetPixelClock(DWORD dwDisplay) = 0;
    virtual DWORD GetDefaultPixelClock(DWORD dwDisplay) = 0;
    virtual int SetPixelClock(DWORD dwDisplay, DWORD dwPixelClock) = 0;
    virtual DWORD CalcRefreshRate(DWORD dwDisplay, DWORD dwPixelClock) = 0;
    virtual int IsEmulated() = 0;
    virtual DWORD GetTemperaturesCaps() = 0;
    virtual int GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature) = 0;
    virtual DWORD GetDevice(CDisplayDeviceManager* pDisplayDeviceManager) = 0;
    virtual CString GetHardwareString(int bLocation);
    virtual int IsSimilarGpu(CHALImplementation* pImplementation) = 0;
    virtual DWORD GetGpuHandle() = 0;
    virtual int IsGpuUsageReportingSupported() = 0;
    virtual int IsFbUsageReportingSupported() = 0;
    virtual DWORD GetFbUsage() = 0;
    virtual int IsVidUsageReportingSupported() = 0;
    virtual DWORD GetVidUsage() = 0;
    virtual int IsBusUsageReportingSupported() = 0;
    virtual DWORD GetBusUsage() = 0;
    virtual int IsUnifiedActivityMonitoring() = 0;
    virtual int I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength) = 0;
    virtual int I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pBuffer, DWORD dwLength) = 0;
    virtual int I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength) = 0;
    virtual DWORD I2CGetBusNum() = 0;
    virtual int IsVideomemoryUsageReportingSupported() = 0;
    virtual CString GetDeviceStr();
    virtual CString GetDriverStr(int nArg);
    virtual CString GetCoreFamilyStr();
    virtual DWORD GetOnboardMemory();
    virtual CString GetVBIOSVersionStr();
    virtual void SetTimestamp(DWORD dwTimestamp) = 0;
    virtual LONG GetGenericPcbTemperature(int nIndex);
    virtual LONG GetGenericGpuTemperature(int nIndex);
    virtual LONG GetGenericMemTemperature(int nIndex);
    virtual LONG GetGenericVrmTemperature(int nIndex);
    virtual int IsGenericPcbTemperatureReportingSupported(int nIndex);
    virtual int IsGenericGpuTemperatureReportingSupported(int nIndex);
    virtual int IsGenericMemTemperatureReportingSupported(int nIndex);
    virtual int IsGenericVrmTemperatureReportingSupported(int nIndex);
    // Deletes the children and releases the DirectDraw interfaces. Must not use the
    // vendor wrapper: CHAL deletes the wrappers before the GPU objects.
    virtual ~CHALImplementation();

    // ---------------------------------------------------------------------------------
    // Base members
    // ---------------------------------------------------------------------------------
    void SetHAL(CHAL* pHAL);
    CHAL* GetHAL();
    void SetHwInterface(CLowLevelHwInterface* pHwInterface);
    CLowLevelHwInterface* GetHwInterface();
    // The owning CHAL's display device manager; NULL without a CHAL.
    CDisplayDeviceManager* GetDisplayDeviceManager();

    int IsNVIDIA();
    int IsATI();
    int IsIntel();

    // GetHardwareString, remembered once it gave a non-empty text.
    CString GetCachedHardwareString(int bLocation);

    void SaveAccessibilityState();
    int GetAccessibilityState();

    // GPU registers through the low-level hardware interface; without one the reads
    // answer 0 and the writes do nothing.
    BYTE ReadRegisterUchar(DWORD dwRegister);
    WORD ReadRegisterUshort(DWORD dwRegister);
    DWORD ReadRegisterUlong(DWORD dwRegister);
    void WriteRegisterUchar(DWORD dwRegister, BYTE bValue);
    void WriteRegisterUshort(DWORD dwRegister, WORD wValue);
    void WriteRegisterUlong(DWORD dwRegister, DWORD dwValue);

    void EnableLowLevelI2CAccess(int bEnable);
    void EnableLowLevelMonitoring(DWORD dwMask);

    // ---------------------------------------------------------------------------------
    // I2C detection cache and child chips (HALImplementationChildren.cpp)
    // ---------------------------------------------------------------------------------
    int GetI2CDeviceDetectionCache(DWORD& dwBus, DWORD& dwAddress, CString strFilter, CString strName);
    void SetI2CDeviceDetectionCache(DWORD dwBus, DWORD dwAddress, CString strFilter, CString strName);
    void SetI2CDeviceDetectionCache(DWORD dwEnable);
    void ResetI2CDeviceDetectionCache();
    void SetI2CDeviceDetectionRetryCount(DWORD dwCount);

    void InitChildren();
    void UninitChildren();

    CHALVRMImplementation* GetVRMImplementationVDDC();
    CHALVRMImplementation* GetVRMImplementationMVDDC();
    CHALVRMImplementation* GetVRMImplementationAUX();
    CHALVRMImplementation* GetVRMImplementationAUX2();
    CHALSensorImplementation* GetSensorImplementationTGPU(int nIndex);
    CHALSensorImplementation* GetSensorImplementationTPCB(int nIndex);
    CHALSensorImplementation* GetSensorImplementationTMEM(int nIndex);
    CHALSensorImplementation* GetSensorImplementationTVRM(int nIndex);

    void SetAuxMap(CString strMap);
    void SetAux2Map(CString strMap);

    void CaptureGpuVoltageDefaults();

    // Voltage families forwarded to the regulator child of each rail: an empty rail
    // answers 0 and ignores settings.
    // Gpu rail (VDDC regulator)
    DWORD GetGpuVoltageMin();
    DWORD GetGpuVoltageMax();
    LONG GetGpuVoltageBoostMin();
    LONG GetGpuVoltageBoostMax();
    int IsGpuVoltageControlSupported();
    int IsGpuAutoVoltageControlSupported();
    DWORD GetGpuVoltage();
    DWORD GetDefaultGpuVoltage();
    void SetGpuVoltage(DWORD dwVoltage);
    int IsGpuVoltageBoostControlSupported();
    LONG GetGpuVoltageBoost();
    LONG GetDefaultGpuVoltageBoost();
    void SetGpuVoltageBoost(LONG nVoltageBoost);
    int IsGpuVoltageReportingSupported();
    DWORD GetCurrentGpuVoltage();
    DWORD GetGpuVoltageBoostUnits();
    // Memory rail (MVDDC regulator)
    DWORD GetMemoryVoltageMin();
    DWORD GetMemoryVoltageMax();
    LONG GetMemoryVoltageBoostMin();
    LONG GetMemoryVoltageBoostMax();
    int IsMemoryVoltageControlSupported();
    int IsMemoryAutoVoltageControlSupported();
    DWORD GetMemoryVoltage();
    DWORD GetDefaultMemoryVoltage();
    void SetMemoryVoltage(DWORD dwVoltage);
    int IsMemoryVoltageBoostControlSupported();
    LONG GetMemoryVoltageBoost();
    LONG GetDefaultMemoryVoltageBoost();
    void SetMemoryVoltageBoost(LONG nVoltageBoost);
    int IsMemoryVoltageReportingSupported();
    DWORD GetCurrentMemoryVoltage();
    // Aux rail (AUX regulator)
    DWORD GetAuxVoltageMin();
    DWORD GetAuxVoltageMax();
    LONG GetAuxVoltageBoostMin();
    LONG GetAuxVoltageBoostMax();
    int IsAuxVoltageControlSupported();
    int IsAuxAutoVoltageControlSupported();
    DWORD GetAuxVoltage();
    DWORD GetDefaultAuxVoltage();
    void SetAuxVoltage(DWORD dwVoltage);
    int IsAuxVoltageBoostControlSupported();
    LONG GetAuxVoltageBoost();
    LONG GetDefaultAuxVoltageBoost();
    void SetAuxVoltageBoost(LONG nVoltageBoost);
    int IsAuxVoltageReportingSupported();
    DWORD GetCurrentAuxVoltage();
    // Aux2 rail (AUX2 regulator)
    DWORD GetAux2VoltageMin();
    DWORD GetAux2VoltageMax();
    LONG GetAux2VoltageBoostMin();
    LONG GetAux2VoltageBoostMax();
    int IsAux2VoltageControlSupported();
    int IsAux2AutoVoltageControlSupported();
    DWORD GetAux2Voltage();
    DWORD GetDefaultAux2Voltage();
    void SetAux2Voltage(DWORD dwVoltage);
    int IsAux2VoltageBoostControlSupported();
    LONG GetAux2VoltageBoost();
    LONG GetDefaultAux2VoltageBoost();
    void SetAux2VoltageBoost(LONG nVoltageBoost);
    int IsAux2VoltageReportingSupported();
    DWORD GetCurrentAux2Voltage();

    // ---------------------------------------------------------------------------------
    // Monitoring source layering and low-level readings (HALImplementationMonitoring*.cpp)
    // ---------------------------------------------------------------------------------
    // Temperatures, index 0-4, whole degrees C: the sensor child of that kind and index,
    // then (index 0 with the kind's GetTemperaturesCaps bit) the vendor interface, then
    // the generic operation. 0 when nothing answers.
    LONG GetGpuTemperature(int nIndex);
    LONG GetPcbTemperature(int nIndex);
    LONG GetMemTemperature(int nIndex);
    LONG GetVrmTemperature(int nIndex);
    int IsGpuTemperatureReportingSupported(int nIndex);
    int IsPcbTemperatureReportingSupported(int nIndex);
    int IsMemTemperatureReportingSupported(int nIndex);
    int IsVrmTemperatureReportingSupported(int nIndex);

    // Fan readings of the virtual operations: 0 when the operation fails.
    DWORD GetFanSpeed(int nFan);
    DWORD GetFanSpeedRPM(int nFan);
    int IsFanSpeedReportingSupported(int nFan);
    int IsFanSpeedRPMReportingSupported(int nFan);

    // Low-level ("Hw") readings: the low-level hardware interface where the host asked
    // for the reading (EnableLowLevelMonitoring, HAL_LOW_LEVEL_MONITORING_* bits) and the
    // interface offers it on a GPU that is not emulated; otherwise the normal reading.
    DWORD GetHwCaps();
    CAbstractDeviceSensor* GetHwSensor();
    DWORD GetHwFanCount();
    DWORD GetHwCoreClock();
    DWORD GetHwShaderClock();
    DWORD GetHwMemoryClock();
    DWORD GetHwGpuUsage();
    DWORD GetHwFbUsage();
    DWORD GetHwPower();
    LONG GetHwGpuTemperature(int nIndex);
    LONG GetHwMemTemperature(int nIndex);
    LONG GetHwPcbTemperature(int nIndex);
    DWORD GetHwFanSpeed(int nFan);
    DWORD GetHwFanSpeedRPM(int nFan);
    int IsHwCoreClockReportingSupported();
    int IsHwShaderClockReportingSupported();
    int IsHwMemoryClockReportingSupported();
    int IsHwGpuUsageReportingSupported();
    int IsHwFbUsageReportingSupported();
    int IsHwPowerReportingSupported();
    int IsHwGpuTemperatureReportingSupported(int nIndex);
    int IsHwMemTemperatureReportingSupported(int nIndex);
    int IsHwPcbTemperatureReportingSupported(int nIndex);
    int IsHwFanSpeedReportingSupported(int nFan);
    int IsHwFanSpeedRPMReportingSupported(int nFan);

    // ---------------------------------------------------------------------------------
    // Software automatic fan control (HALImplementationSwFan.cpp). Fans 0-3;
    // HAL_SW_AUTO_FAN_ALL stands for all four where a member accepts it.
    // ---------------------------------------------------------------------------------
    void EnableSwAutoFanControl(int nFan, int bEnable);
    int IsSwAutoFanControlEnabled(int nFan);
    // Nonzero when the fan has a software curve.
    int IsSwAutoFanControlSupported(int nFan);
    // Copies pCurve (NULL empties the fan's curve); with HAL_SW_AUTO_FAN_FLAG_FIRMWARE and
    // a fan that supports it, writes the curve into the firmware instead.
    void SetSwAutoFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, DWORD dwFlags, int bKeep);
    // Forgets the last applied speeds, so that the next pass sets every enabled fan.
    void ResetLastSwAutoFanControlState();
    // One pass: reads the GPU temperature once and sets each enabled fan from its curve
    // (bSync nonzero: fan 0's curve sets all fans at once).
    void OnSwAutoFanSpeedControl(DWORD dwFlags, int bSync);

    // ---------------------------------------------------------------------------------
    // GPU usage and video memory from the operating system (HALImplementationOSUsage.cpp)
    // ---------------------------------------------------------------------------------
    // Highest usage (percent) among the engine nodes of nodeMask; 0xFFFFFFFF = none.
    DWORD GetGpuUsage(const char* lpGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction, DWORD dwNodeMask);
    // Video memory in use, KB; 0xFFFFFFFF = not available.
    DWORD GetVideomemoryUsage(const char* lpGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction, int bDedicated, int bShared);

protected:
    CLowLevelHwInterface* m_pHwInterface;              // not owned (CHAL's)
    CHALVRMImplementation* m_pVRMImplementationVDDC;   // control 0, owned
    CHALVRMImplementation* m_pVRMImplementationAUX;    // control 2, owned
    CHALVRMImplementation* m_pVRMImplementationAUX2;   // control 3, owned
    CHALVRMImplementation* m_pVRMImplementationMVDDC;  // control 1, owned
    CHAL* m_pHAL;                                      // not owned
    CHALSensorImplementation* m_pSensorImplementationTGPU[HAL_SENSOR_INDEX_COUNT];
    CHALSensorImplementation* m_pSensorImplementationTPCB[HAL_SENSOR_INDEX_COUNT];
    CHALSensorImplementation* m_pSensorImplementationTMEM[HAL_SENSOR_INDEX_COUNT];
    CHALSensorImplementation* m_pSensorImplementationTVRM[HAL_SENSOR_INDEX_COUNT];
    IDirectDraw* m_pDirectDraw;                        // owned, before Windows Vista only
    IDirectDraw4* m_pDirectDraw4;                      // owned
    DWORD m_dwSwAutoFanCount;
    int m_bSwAutoFanControl[HAL_SW_AUTO_FAN_COUNT];
    CFanSpeedCurve m_swAutoFanSpeedCurve[HAL_SW_AUTO_FAN_COUNT];
    DWORD m_dwLastSwAutoFanSpeed[HAL_SW_AUTO_FAN_COUNT];
    LONG m_nLastSwAutoFanTemperature[HAL_SW_AUTO_FAN_COUNT];
    DWORD m_dwSwAutoFanSpeedMin[HAL_SW_AUTO_FAN_COUNT];
    DWORD m_dwSwAutoFanSpeedMax[HAL_SW_AUTO_FAN_COUNT];
    int m_bLowLevelI2CAccess;
    DWORD m_dwLowLevelMonitoringMask;
    int m_bAccessibilityState;
    DWORD m_dwI2CDeviceDetectionRetryCount;
    int m_bI2CDeviceDetectionCache;
    CD3DKMTGPUUsage m_gpuUsage;
    CString m_strCachedHardwareString;
    CString m_strCachedHardwareStringWithLocation;
    CI2CDeviceCache m_i2cDeviceCache;
    CString m_strAuxMap;
    CString m_strAux2Map;

    // ---------------------------------------------------------------------------------
    // Monitoring and software fan control helpers (HALImplementationMonitoring*.cpp,
    // HALImplementationSwFan.cpp)
    // ---------------------------------------------------------------------------------
    // What the last software fan change did per fan: -1 none since the last reset, 0 set
    // a speed, 1 handed the fan back to automatic control.
    int m_nLastSwAutoFanMode[HAL_SW_AUTO_FAN_COUNT];

    // GetHwGpuTemperature with the knowledge whether any source gave a value: 1 and the
    // value in *pTemperature, or 0 (and *pTemperature what GetHwGpuTemperature answers).
    int QueryHwGpuTemperature(int nIndex, LONG* pTemperature);

private:
    // The temperature layering of one sensor kind (SENSOR_KIND_*); *pValid tells whether
    // a source gave a value.
    LONG GetLayeredTemperature(int nKind, int nIndex, int* pValid);
    int IsLayeredTemperatureReportingSupported(int nKind, int nIndex);
    // A reading of the low-level sensor object (its kind in HALImplementationMonitoringHw.cpp),
    // when the host's mask asks for it and the sensor offers it.
    int QueryHwSensorReading(int nKind, int nIndex, float* pValue);
    int IsHwSensorReadingAvailable(int nKind, int nIndex);
    // Whether a low-level reading with a capability bit is to be taken.
    int IsHwReadingSelected(DWORD dwMaskBit, DWORD dwCapsBit, int bActivity);
    // One fan's step of a pass.
    void SwAutoFanStep(int nEntry, int nFan, LONG nTemperature, DWORD dwFlags);

    // The object owns children and COM interfaces: it is never copied.
    CHALImplementation(const CHALImplementation&) = delete;
    CHALImplementation& operator=(const CHALImplementation&) = delete;
};
