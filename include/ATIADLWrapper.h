// CATIADLWrapper: the one object through which the library talks to all AMD GPUs. It
// enumerates the ADL adapters, groups them into physical GPUs by PCI location, keeps one
// selected GPU on which every per-GPU operation works, caches the Overdrive capabilities
// of every adapter, reads the driver's sensor log once per polling pass, polls adapter
// accessibility, reads and writes the driver's registry values and carries the host's
// options for the clock, fan and power code.
//
// Every per-GPU operation acts on the selected adapter (the first adapter at the selected
// GPU's location), the ADL2 context and that adapter's caches, and dispatches on
// GetOverdriveVersion: 8 or more = Overdrive 8, 7 = Overdrive N, 6 = Overdrive 6, below
// 6 = Overdrive 5.
//
// Units: clocks kHz, voltages mV, temperatures whole degrees C, fan speeds percent or RPM.
// The object is large (per-adapter caches for 256 adapters): create it on the heap.
#pragma once

#include <windows.h>

#include "GpuControlLock.h"
#include "GpuHalApi.h"
#include "GpuMonitoringCache.h"
#include "ATIADLInterface.h"
#include "Mfc.h"
#include "adl/Adl.h"

class CATIADLEmulator;
class CCatalystInterface;
class CFanSpeedCurve;
struct VOLTAGE_FREQUENCY_CURVE_DESC;

// Table sizes: adapters, GPUs and the per-adapter setting lists kept by the caches.
#define ATIADL_MAX_ADAPTERS 256
#define ATIADL_MAX_GPUS 256
#define ATIADL_MAX_ODN_EXT_SETTINGS 32
#define ATIADL_MAX_OD8_X2_SETTINGS 64

// The AMD PCI vendor id, and the decimal reading of it that some drivers report.
#define ATIADL_VENDOR_ID 0x1002
#define ATIADL_VENDOR_ID_DECIMAL 1002

// Sensor log numbers (ADL's numbering).
#define ATIADL_PMLOG_CLK_GFXCLK 1
#define ATIADL_PMLOG_CLK_MEMCLK 2
#define ATIADL_PMLOG_TEMPERATURE_EDGE 8
#define ATIADL_PMLOG_TEMPERATURE_MEM 9
#define ATIADL_PMLOG_TEMPERATURE_VRVDDC 10
#define ATIADL_PMLOG_TEMPERATURE_VRMVDD 11
#define ATIADL_PMLOG_FAN_RPM 14
#define ATIADL_PMLOG_FAN_PERCENTAGE 15
#define ATIADL_PMLOG_INFO_ACTIVITY_GFX 19
#define ATIADL_PMLOG_INFO_ACTIVITY_MEM 20
#define ATIADL_PMLOG_GFX_VOLTAGE 21
#define ATIADL_PMLOG_ASIC_POWER 23
#define ATIADL_PMLOG_TEMPERATURE_VRSOC 24
#define ATIADL_PMLOG_TEMPERATURE_VRMVDD0 25
#define ATIADL_PMLOG_TEMPERATURE_VRMVDD1 26
#define ATIADL_PMLOG_TEMPERATURE_HOTSPOT 27
#define ATIADL_PMLOG_TEMPERATURE_GFX 28
#define ATIADL_PMLOG_BOARD_POWER 73

// Overdrive 8 setting of the tuning control, its manual value and the X2 capability bit
// that makes OverrideOD8TuningControl act.
#define ATIADL_OD8_TUNING_CONTROL 36
#define ATIADL_OD8_TUNING_CONTROL_MANUAL 3
#define ATIADL_OD8_CAPS_TUNING_CONTROL 0x10000

// Multi-GPU join modes.
#define ATIADL_MULTIGPU_OFF 0
#define ATIADL_MULTIGPU_CROSSFIRE 1  // Crossfire siblings (never joined)
#define ATIADL_MULTIGPU_SIMILAR 2    // GPUs with the same PCI vendor/device identifier

class GPUHAL_API CATIADLWrapper
{
public:
    CATIADLWrapper();
    // Runs Uninit.
    virtual ~CATIADLWrapper();

    // ---------------------------------------------------------------------------------
    // Life cycle and binding (ATIADLWrapper.cpp)
    // ---------------------------------------------------------------------------------
    // Binds ADL, creates the contexts, reads the adapters, groups them into GPUs and
    // fills the Overdrive caches; returns the initialised flag.
    int Init();
    void Uninit();
    int IsInitialized();
    // Attaches the emulator (not owned) to the binding.
    void SetEmulator(CATIADLEmulator* pEmulator);
    CATIADLEmulator* GetEmulator();
    // The wrapper's binding of the display library.
    CATIADLInterface* GetInterface();

    // ADL's allocation callback, and the matching release of a list ADL returned (sets
    // the pointer to NULL).
    static void* __stdcall ADL_Main_Memory_Alloc(int iSize);
    static void ADL_Main_Memory_Free(void** lppBuffer);

    // ---------------------------------------------------------------------------------
    // Adapters and GPUs
    // ---------------------------------------------------------------------------------
    DWORD GetAdapterCount();
    DWORD GetGpuCount();
    // 0 when dwGpu is not below the GPU count (the selection stays).
    int SelectGpu(DWORD dwGpu);
    DWORD GetSelectedGpu();
    // Position of the first adapter at the GPU's location; 0 when none.
    DWORD FindAdapter(DWORD dwGpu);
    // The present, active AMD adapter with the smallest OS display index; 0xFFFFFFFF = none.
    DWORD FindMasterAdapter();
    // Each pointer may be NULL.
    void GetGpuLocation(DWORD dwGpu, BYTE* pBus, BYTE* pDevice, BYTE* pFunction);
    // The selected adapter's ADL adapter index, adapter name and display name.
    DWORD GetGpuHandle();
    const char* GetAdapterName();
    const char* GetDisplayName();
    // From the selected adapter's PNP string: id = device << 16 | vendor. 0 (outputs
    // untouched) unless all four fields parse.
    int GetPCIIdentifiers(DWORD* pId, DWORD* pSubsystem, DWORD* pRevision);
    int IsSimilarGpu(DWORD dwGpu);
    int IsCrossfireSiblingGpu(DWORD dwGpu);
    int IsJoinedGpu(DWORD dwGpu, DWORD dwMode);
    // Ascending by bus, device, function.
    void SortGpus();

    // ---------------------------------------------------------------------------------
    // Overdrive generation
    // ---------------------------------------------------------------------------------
    // The override when nonzero, else the selected adapter's Overdrive version.
    int GetOverdriveVersion();
    void SetOverdriveVersionOverride(DWORD dwVersion);

    // ---------------------------------------------------------------------------------
    // Sensor log
    // ---------------------------------------------------------------------------------
    void SetTimestamp(DWORD dwTimestamp);
    // Queries the selected adapter's sensor log at most once per timestamp.
    void RetreivePMLogData();
    // 1 when the selected adapter's log is valid and the sensor supported.
    int GetPMLogSensorData(DWORD dwSensor, DWORD* pdwValue);
    // The supported regulator temperature sensors among 10, 11, 24, 25, 26 (at most 5).
    DWORD EnumPMLogVRMTemperatureSensors(DWORD* pdwSensors);

    // ---------------------------------------------------------------------------------
    // Accessibility
    // ---------------------------------------------------------------------------------
    // Polling period in ms; 0 switches checking off.
    void EnableAccessibilityChecking(DWORD dwPeriod);
    // The driver's answer for the selected adapter; a failing call counts as accessible.
    int GetAccessibility();
    // The last polled answer, polled again once the period has passed.
    int IsAccessible();

    // ---------------------------------------------------------------------------------
    // Registry and driver strings (values under HKEY_LOCAL_MACHINE)
    // ---------------------------------------------------------------------------------
    // The selected adapter's driver key, "" when the adapter is not present.
    CString GetRegistryKey();
    // An empty key means the selected adapter's (or, on Vista and later, the master
    // adapter's) driver key.
    CString GetEdition(CString strKey);
    CString GetVersionStr(CString strKey);
    // major * 100 + minor of GetVersionStr; 0 when it does not read "%d.%d".
    DWORD GetVersion(CString strKey);
    // szVersion must hold 256 characters.
    int GetVbiosVersionString(char* szVersion);
    // Runs after every attempted setting change.
    void OnSetHwSettings();
    // Overdrive 8: switches the tuning control to manual where the driver offers it; 1
    // when a setting was applied.
    int OverrideOD8TuningControl();

    // ---------------------------------------------------------------------------------
    // Multi-GPU
    // ---------------------------------------------------------------------------------
    // Multi-GPU locking of the wrapper's own fan and clock requests; switching either
    // way forgets the locks. Nothing without a lock in use.
    void EnableMultiGpuClockControlLocking(int bEnable);
    void EnableMultiGpuFanControlLocking(int bEnable);
    // Replace the lock in use (not owned; NULL = none).
    void SetMultiGpuClockControlLock(CMultiGpuControlLock* pLock);
    void SetMultiGpuFanControlLock(CMultiGpuControlLock* pLock);
    // Join modes of SetMultiGpuPerfClocks / SetMultiGpuFanSpeed (ATIADL_MULTIGPU_).
    void SetMultiGpuClockControl(DWORD dwMode);
    void SetMultiGpuFanControl(DWORD dwMode);
    // The setter on every GPU joined to the selected one (or on the selected GPU alone).
    int SetMultiGpuPerfClocks(DWORD dwLevel, DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwVoltage);
    int SetMultiGpuFanSpeed(DWORD dwSpeed);

    // ---------------------------------------------------------------------------------
    // Options
    // ---------------------------------------------------------------------------------
    void EnableUnofficialOverclocking(int bEnable);
    int IsUnofficialOverclockingEnabled();
    void EnableUnofficialOverclockingPowerPlay(int bEnable);
    void EnableUnofficialOverclockingDrvReset(int bEnable);
    // Unofficial overclocking through the private driver escapes (set by Init).
    int IsUnofficialOverclockingSupported();
    void SetLegacyVersionDetection(int bEnable);
    int GetLegacyVersionDetection();
    void ForceMaxPerf(int bForce);
    int IsMaxPerfForced();
    void SetEraseStartupSettings(int bErase);
    int GetEraseStartupSettings();
    void SetODNToOD5FanControlFallback(DWORD dwFallback);
    DWORD GetODNToOD5FanControlFallback();
    // 1 (and the fallback cleared) when the version is 7 and the fallback is set.
    int ResetODNToOD5FanControlFallback();
    void SetODNClockControl(DWORD dwControl);
    DWORD GetODNClockControl();
    void SetODNX2UnofficialOverclocking(DWORD dwEnable);
    DWORD GetODNX2UnofficialOverclocking();
    void SetUnifiedMemoryUsageMonitoring(int bEnable);
    int GetUnifiedMemoryUsageMonitoring();
    void SetUnifiedActivityMonitoring(int bEnable);
    int GetUnifiedActivityMonitoring();
    void SetZeroRPMOverride(int bOverride);
    void SetTuningControlOverride(int bOverride);
    void SetActivityMonitoringDelay(DWORD dwDelay);
    void SetActivityMonitoringSlidingWindow(DWORD dwWindow);
    DWORD GetActivityMonitoringSlidingWindow();

    // ---- clocks and voltages ----
    // All act on the selected adapter and dispatch on its Overdrive generation; with
    // unofficial overclocking enabled the clocks go through the private driver escapes.
    // Clocks and clock offsets in kHz, voltages and voltage offsets in mV, activity in
    // percent. Every pointer argument may be NULL.
    DWORD GetPerfLevelsNum();
    // A level beyond the last one means the last one.
    int GetPerfClocks(DWORD dwLevel, DWORD* pCoreClock, DWORD* pMemoryClock, DWORD* pVoltage, int bDefaults);
    int GetPerfClocksRange(DWORD dwLevel, DWORD* pCoreClockMin, DWORD* pCoreClockMax, DWORD* pMemoryClockMin,
                           DWORD* pMemoryClockMax, DWORD* pVoltageMin, DWORD* pVoltageMax);
    // 0 leaves that value unchanged; 1 when the driver took the change (or a clock lock
    // made it unnecessary).
    int SetPerfClocks(DWORD dwLevel, DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwVoltage);
    // Unofficial overclocking only.
    int SetDefaultClocks();
    int IsSetDefaultClocksSupported();
    int IsCoreClockControlSupported();
    int IsMemoryClockControlSupported();

    // Overdrive 8 offsets: core clock (kHz) and core voltage (mV).
    int OD8_IsCoreClockBoostControlSupported();
    int OD8_GetCoreClockBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault);
    int OD8_SetCoreClockBoost(LONG nBoost);
    int OD8_IsVoltageBoostControlSupported();
    int OD8_GetVoltageBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault);
    int OD8_SetVoltageBoost(LONG nBoost);
    // Keeps entry nSetting within the selected adapter's cached range of that setting
    // (widened to take in its default).
    void ClipOD8SetSetting(ADLOD8SetSetting* pSetting, int nSetting);

    // Overdrive N offsets (kHz) against the driver's default clocks.
    int ODN_GetCoreClockBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault);
    int ODN_GetMemoryClockBoost(LONG* pCurrent, LONG* pMin, LONG* pMax, LONG* pDefault);
    int ODN_SetCoreClockBoost(LONG nBoost);
    int ODN_SetMemoryClockBoost(LONG nBoost);
    // The highest level from nLevel down to 0 with a nonzero clock; -1 when none.
    LONG ODN_FindPerfLevel(ADLODNPerformanceLevels* pLevels, LONG nLevel);
    LONG ODN_FindPerfLevelX2(ADLODNPerformanceLevelsX2* pLevels, LONG nLevel);
    // Enabled values above 1 become 1 (levels within the cached maximum level count).
    void ODN_CorrectPerfLevelEnabledX2(ADLODNPerformanceLevelsX2* pLevels);
    void ODN_PrecachePerformanceStatus();

    // Core voltage offset (Overdrive 6 and 8), mV.
    int IsVoltageBoostControlSupported();
    int GetVoltageBoost(LONG* pBoost);
    int GetVoltageBoostDefault(LONG* pBoost);
    int GetVoltageBoostMin(LONG* pBoost);
    int GetVoltageBoostMax(LONG* pBoost);
    int SetVoltageBoost(LONG nBoost);
    // Overdrive 6 driver units: the settable offset at or above nBoost.
    LONG FindClosestVoltageBoost(LONG nBoost);
    // The settable core voltage at or above dwVoltage; 0 when the driver gives no range.
    DWORD FindClosestVoltage(DWORD dwVoltage);

    // Current clocks, voltage and GPU activity.
    int GetCurrentActivity(DWORD* pCoreClock, DWORD* pMemoryClock, DWORD* pVoltage, DWORD* pActivity);
    int IsActivityReportingSupported();
    // Memory controller activity in percent; 0xFFFFFFFF when unavailable.
    DWORD GetFbUsage();
    // Always 0: the live voltage comes from GetCurrentActivity.
    int GetCurrentVoltage(DWORD* pVoltage);
    int IsVoltageReportingSupported();

    // ---- fans, temperatures, power and thermal limits, I2C ----
    // All act on the selected adapter and dispatch on its Overdrive generation. Fan
    // speeds in percent (0xFFFFFFFF requested = automatic control) or RPM, temperatures
    // in whole degrees C, power in mW, power limit in percent, thermal limit in degrees C.
    int GetFanSpeed(DWORD* pPercent);
    int GetFanSpeedRPM(DWORD* pRPM);
    int GetFanSpeedRange(DWORD* pMinPercent, DWORD* pMaxPercent);
    int IsAutoFanSpeed();
    int IsFanControlSupported();
    int SetFanSpeed(DWORD dwPercent);

    int GetCoreTemperature(LONG* pTemperature);
    int IsCoreTemperatureReportingSupported();

    // Sensor log temperatures (Overdrive 8); 0 when there is no value.
    LONG GetGenericGpuTemperature(int nIndex);
    LONG GetGenericMemTemperature(int nIndex);
    LONG GetGenericVrmTemperature(int nIndex);
    LONG GetGenericPcbTemperature(int nIndex);
    int IsGenericGpuTemperatureReportingSupported(int nIndex);
    int IsGenericMemTemperatureReportingSupported(int nIndex);
    int IsGenericVrmTemperatureReportingSupported(int nIndex);
    int IsGenericPcbTemperatureReportingSupported(int nIndex);

    LONG GetCurrentPower();
    int IsPowerReportingSupported();

    int GetPowerControl(LONG* pPercent);
    int GetPowerControlRange(LONG* pMin, LONG* pMax);
    void SetPowerControl(LONG nPercent);

    int GetThermalControl(LONG* pTemperature);
    int GetThermalControlRange(LONG* pMin, LONG* pMax, LONG* pDefault);
    void SetThermalControl(LONG nTemperature);

    // Eight buses; address is the 7-bit chip address.
    DWORD I2CGetBusNum();
    int I2CRead(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);
    int I2CWrite(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);

    // ---- voltage/frequency and fan curves ----
    // Overdrive N and Overdrive 8 only. A null fan curve given to FanCurve_SetCurve
    // restores the driver's default curve.
    int VFCurve_IsSupported();
    int VFCurve_GetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc);
    int VFCurve_SetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc);
    int FanCurve_IsSupported();
    int FanCurve_GetCurve(CFanSpeedCurve* pCurve, int bDefaults);
    int FanCurve_SetCurve(CFanSpeedCurve* pCurve, int bEnable);

    // ---- private driver escapes ----
    // A new escape object for the selected adapter (on Vista and later addressed to the
    // master adapter's display), carrying the PowerPlay and driver-reset options. The
    // caller deletes it.
    CCatalystInterface* AllocateCatalystInterface();
    // The clock limits (kHz) of the soft PowerPlay table under the driver key pszKey;
    // 0 for an empty key. Setting either limit to 0 removes the soft table.
    int GetClockLimits(DWORD* pCoreClock, DWORD* pMemoryClock, const char* pszKey);
    int SetClockLimits(DWORD dwCoreClock, DWORD dwMemoryClock, const char* pszKey);

protected:
    // "%d&%d&%d&%d": the selected GPU's bus, device, function and nIndex.
    CString GetGpuControlLockID(int nIndex);
    int IsClockControlLocked(DWORD dwLevel);
    int IsFanControlLocked();
    void LockClockControl(DWORD dwLevel, int bLock);
    void LockFanControl(int bLock);
    int IsMultiGpuClockControlLockingEnabled();
    int IsMultiGpuFanControlLockingEnabled();

    // The selected adapter's position, bounded for indexing the per-adapter tables.
    DWORD GetSelectedAdapter();
    // strKey, or for an empty key the selected adapter's driver key (on Vista and later
    // the master adapter's when there is one).
    CString ResolveDriverKey(const CString& strKey);

    // ---- data (in this order) ----
    CATIADLInterface m_interface;
    AdapterInfo m_adapterInfo[ATIADL_MAX_ADAPTERS];
    DWORD m_dwAdapterCount;
    DWORD m_dwGpuCount;
    DWORD m_dwGpuBus[ATIADL_MAX_GPUS];
    DWORD m_dwGpuDevice[ATIADL_MAX_GPUS];
    DWORD m_dwGpuFunction[ATIADL_MAX_GPUS];

    int m_bInitialized;
    int m_bUnofficialOverclockingSupported;
    int m_bUnofficialOverclockingEnabled;
    int m_bUnofficialOverclockingPowerPlay;
    int m_bUnofficialOverclockingDrvReset;
    int m_bSortGpus;
    int m_bLegacyVersionDetection;
    int m_bForceMaxPerf;
    int m_bEraseStartupSettings;
    DWORD m_dwODNToOD5FanControlFallback;
    DWORD m_dwODNClockControl;
    DWORD m_dwODNX2UnofficialOverclocking;
    DWORD m_dwAccessibilityCheckPeriod;  // ms, 0 = off
    DWORD m_dwAccessibilityCheckTick;    // tick of the last poll
    int m_bAccessibility;                // the last poll's answer
    int m_bUnifiedMemoryUsageMonitoring;
    int m_bUnifiedActivityMonitoring;
    int m_bZeroRPMOverride;
    int m_bTuningControlOverride;
    DWORD m_dwSelectedGpu;
    DWORD m_dwSelectedAdapter;
    DWORD m_dwMultiGpuClockControl;
    DWORD m_dwMultiGpuFanControl;

    CMultiGpuControlLock m_fanControlLock;
    CMultiGpuControlLock m_clockControlLock;
    CMultiGpuControlLock* m_pFanControlLock;  // in use; the own lock unless replaced
    CMultiGpuControlLock* m_pClockControlLock;

    // Per adapter: the answers of ADL_Overdrive_Caps.
    int m_bOverdriveSupported[ATIADL_MAX_ADAPTERS];
    int m_bOverdriveEnabled[ATIADL_MAX_ADAPTERS];
    int m_nOverdriveVersion[ATIADL_MAX_ADAPTERS];

    // Per adapter, Overdrive N cache.
    int m_bODNCapsValid[ATIADL_MAX_ADAPTERS];
    ADLODNCapabilities m_odnCaps[ATIADL_MAX_ADAPTERS];
    int m_bODNCapsX2Valid[ATIADL_MAX_ADAPTERS];
    int m_bODNClockControlX2[ATIADL_MAX_ADAPTERS];
    ADLODNCapabilitiesX2 m_odnCapsX2[ATIADL_MAX_ADAPTERS];
    DWORD m_dwODNExtCaps[ATIADL_MAX_ADAPTERS];
    DWORD m_dwODNExtCount[ATIADL_MAX_ADAPTERS];  // at most ATIADL_MAX_ODN_EXT_SETTINGS
    ADLODNExtSingleInitSetting m_odnExtSettings[ATIADL_MAX_ADAPTERS][ATIADL_MAX_ODN_EXT_SETTINGS];

    // Per adapter, Overdrive 8 cache.
    int m_bOD8InitSettingValid[ATIADL_MAX_ADAPTERS];
    ADLOD8InitSetting m_od8InitSetting[ATIADL_MAX_ADAPTERS];
    DWORD m_dwOD8X2Caps[ATIADL_MAX_ADAPTERS];
    DWORD m_dwOD8X2Count[ATIADL_MAX_ADAPTERS];  // at most ATIADL_MAX_OD8_X2_SETTINGS
    ADLOD8SingleInitSetting m_od8X2Settings[ATIADL_MAX_ADAPTERS][ATIADL_MAX_OD8_X2_SETTINGS];

    // Per adapter, sensor log.
    int m_bPMLogValid[ATIADL_MAX_ADAPTERS];
    ADLPMLogDataOutput m_pmLogData[ATIADL_MAX_ADAPTERS];
    DWORD m_dwPMLogTimestamp[ATIADL_MAX_ADAPTERS];

    DWORD m_dwActivityMonitoringDelay;          // ms
    DWORD m_dwActivityMonitoringSlidingWindow;  // samples
    DWORD m_dwOverdriveVersionOverride;         // 0 = none
    int m_bADLContextCreated;
    int m_bADL2ContextCreated;
    ADL_CONTEXT_HANDLE m_hADL2Context;

    CGpuMonitoringCache m_monitoringCache;  // the host's; not used inside the library
    DWORD m_dwTimestamp;

private:
    CATIADLWrapper(const CATIADLWrapper&) = delete;
    CATIADLWrapper& operator=(const CATIADLWrapper&) = delete;
};
