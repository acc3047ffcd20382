// CNVAPIWrapper: the one object through which the library talks to all NVIDIA GPUs of the
// machine. It holds the table of NVIDIA GPUs and a current selection (CNVAPIWrapperState)
// on which every per-GPU operation works, the driver version, a capability word per GPU,
// the host's options and two multi-GPU control locks.
//
// The class is abstract: the host derives its own wrapper, implements PostInit, sets the
// options that have no setter (auto-restore, shader clock, clock test, GPU sorting) in its
// constructor and hands the object to CHAL, which owns it from then on.
//
// Units: clocks kHz (offsets signed kHz), voltages mV, power limits and relative power
// percent, temperatures whole degrees C, fan speeds percent or RPM.
#pragma once

#include <windows.h>

#include "GpuControlLock.h"
#include "GpuHalApi.h"
#include "Mfc.h"
#include "NVAPIInterface.h"
#include "NVAPIRecordVersions.h"
#include "NVAPIWrapperState.h"
#include "nvapi/NvApi.h"

class CNVAPIEmulator;
class CFanSpeedCurve;
struct VOLTAGE_FREQUENCY_CURVE_DESC;

// Capability bits of a GPU (CNVAPIWrapperState::m_dwCaps, from InitCaps).
#define NVAPI_CAPS_PSTATES20 0x1                 // P-state 2.0 (clock offsets)
#define NVAPI_CAPS_ALL_CLOCK_FREQUENCIES 0x2     // live clock frequencies readable
#define NVAPI_CAPS_VOLTAGE_DOMAINS_STATUS 0x4    // voltage domains status readable
#define NVAPI_CAPS_VF_CURVE 0x8                  // voltage/frequency curve
#define NVAPI_CAPS_VF_CURVE_DOUBLE_OFFSETS 0x10  // curve offsets counted double
#define NVAPI_CAPS_VF_CURVE_ADJUSTED 0x20        // adjusted curve records (version 2)
#define NVAPI_CAPS_CLIENT_FAN_COOLERS 0x40
#define NVAPI_CAPS_CLIENT_VOLTAGE_RAIL 0x80
#define NVAPI_CAPS_POWER_MONITOR 0x100
#define NVAPI_CAPS_FAN_CONTROL_EX 0x200          // extended fan control
#define NVAPI_CAPS_FAN_CURVE_0 0x400             // firmware fan curve of fan 0 (fan n: << n)

// The clock-domain workaround setting: automatic by driver version.
#define NVAPI_CLOCK_DOMAIN_WORKAROUND_AUTO 0xFFFFFFFF

// Multi-GPU control modes.
#define NVAPI_MULTIGPU_OFF 0
#define NVAPI_MULTIGPU_SLI 1      // SLI siblings
#define NVAPI_MULTIGPU_SIMILAR 2  // GPUs with the same PCI device identifier

class GPUHAL_API CNVAPIWrapper
{
public:
    CNVAPIWrapper();
    // The host's hook, called last in a successful Init (driver version known, no GPU
    // enumerated yet).
    virtual void PostInit() = 0;
    // Runs Uninit.
    virtual ~CNVAPIWrapper();

    // ---------------------------------------------------------------------------------
    // Lifecycle (NVAPIWrapper.cpp)
    // ---------------------------------------------------------------------------------
    int Init();
    void Uninit();
    int IsInitialized();
    void SetEmulator(CNVAPIEmulator* pEmulator);
    CNVAPIEmulator* GetEmulator();
    CNVAPIInterface* GetInterface();

    // ---------------------------------------------------------------------------------
    // Enumeration and selection (NVAPIWrapperSelection.cpp)
    // ---------------------------------------------------------------------------------
    // All physical GPUs; dwGpu is selected, bCaps probes the capabilities.
    int SelectDevices(DWORD dwGpu, int bCaps);
    // The GPUs of the display device named lpName (compared without regard to case).
    int SelectDevice(const char* lpName, DWORD dwGpu, int bCaps);
    int SelectGpu(DWORD dwIndex);
    int SelectGpu(BYTE bBus, BYTE bDevice, BYTE bFunction);
    void UnselectDevice();
    // Re-enumerates and re-selects the same GPU; a failure rolls the selection back.
    int RestoreDevice();
    void SortGpus();
    DWORD FindGpu(BYTE bBus, BYTE bDevice, BYTE bFunction);  // 0xFFFFFFFF = none
    void InitGpuIDs();
    void InitLocations();
    void InitCaps();  // NVAPIWrapperCaps.cpp
    void InitDisplay();

    DWORD GetGpuCount();
    NvPhysicalGpuHandle__* GetGpuHandle();
    DWORD GetSelectedGpu();
    const char* GetSelectedDevice();
    DWORD GetVersion();

    // ---------------------------------------------------------------------------------
    // Identity of the selected GPU (NVAPIWrapperIdentity.cpp)
    // ---------------------------------------------------------------------------------
    void GetGpuLocation(DWORD dwIndex, BYTE* pBus, BYTE* pDevice, BYTE* pFunction);
    int GetPCIIdentifiers(DWORD* pDevice, DWORD* pSubsystem, DWORD* pRevision, DWORD* pExtDevice);
    int GetFullName(CString& strName);
    int GetShortName(CString& strName);
    // szVersion must hold NVAPI_SHORT_STRING_MAX characters.
    int GetVbiosVersionString(char* szVersion);
    int GetSystemType(DWORD* pType);
    DWORD GetMultiGpuMode();
    int IsSLISiblingGpu(DWORD dwIndex);
    int IsSimilarGpu(DWORD dwIndex);
    int IsJoinedGpu(DWORD dwIndex, DWORD dwMode);

    // ---------------------------------------------------------------------------------
    // Capabilities and options (NVAPIWrapper.cpp)
    // ---------------------------------------------------------------------------------
    int PS20_IsSupported();
    int VFCurve_IsSupported();
    int VFCurve_IsAdjustedClock();
    int ClientFanCoolers_IsSupported();
    int FanCurve_IsSupported(int nFan);
    int IsCoreClockControlSupported();
    int IsMemoryClockControlSupported();
    LONG VFCurve_GetCoreClockMultiplier();
    void VFCurve_SetCoreClockMultiplier(LONG nMultiplier);

    void SetGenericMemoryUsageMonitoring(int bEnable);
    int GetGenericMemoryUsageMonitoring();
    void SetUnifiedMemoryUsageMonitoring(int bEnable);
    int GetUnifiedMemoryUsageMonitoring();
    void SetUnifiedActivityMonitoring(int bEnable);
    int GetUnifiedActivityMonitoring();
    void SetNormalizedTotalPowerMonitoring(int bEnable);
    int GetNormalizedTotalPowerMonitoring();
    void SetPS20RelVoltageControl(int bEnable);
    int GetPS20RelVoltageControl();
    void SetPLLClockMonitoring(int bEnable);
    void SetClockDomainIdWorkaround(DWORD dwSetting);
    void SetMultiGpuClockControl(DWORD dwMode);
    void SetMultiGpuFanControl(DWORD dwMode);
    void SetMultiGpuClockControlLock(CMultiGpuControlLock* pLock);
    void SetMultiGpuFanControlLock(CMultiGpuControlLock* pLock);
    void SetTimestamp(DWORD dwTimestamp);
    int IsDebugMode();

    // Multi-GPU locking switches (on the locks in use; 0 without a lock).
    void EnableMultiGpuClockControlLocking(int bEnable);
    void EnableMultiGpuFanControlLocking(int bEnable);
    int IsMultiGpuClockControlLockingEnabled();
    int IsMultiGpuFanControlLockingEnabled();

    // ---------------------------------------------------------------------------------
    // Clocks, performance levels and clock offsets (NVAPIWrapperClocks.cpp)
    // ---------------------------------------------------------------------------------
    // Legacy performance clock table. Level 0xFFFFFFFF = the current level; a level above
    // the last is clamped to the last. Any pointer may be NULL.
    int GetPerfClocks(DWORD dwLevel, DWORD* pCore, DWORD* pMemory, DWORD* pShader, DWORD* pCoreDefault,
                      DWORD* pMemoryDefault, DWORD* pShaderDefault, DWORD* pCoreMin, DWORD* pCoreMax,
                      DWORD* pMemoryMin, DWORD* pMemoryMax, DWORD* pShaderMin, DWORD* pShaderMax);
    int SetPerfClocks(DWORD dwLevel, DWORD dwCore, DWORD dwMemory, DWORD dwShader, int bTest);
    int SetMultiGpuPerfClocks(DWORD dwLevel, DWORD dwCore, DWORD dwMemory, DWORD dwShader, int bTest);
    int IsPerfClocksTestSupported();
    int IsShaderClockControlSupported(DWORD dwLevel);
    float GetShaderClockRatio(DWORD dwLevel);
    DWORD FindClockDomainIndex(NV_GPU_PERF_CLOCK_TABLE* pTable, DWORD dwLevelRecord, DWORD dwDomain);
    void ApplyClockDomainIdWorkaround(NV_GPU_PERF_CLOCK_TABLE* pTable);

    // Live clocks; clock type 0 current, 1 base, 2 boost.
    int GetClocks(DWORD* pCore, DWORD* pMemory, DWORD* pShader, DWORD dwClockType);

    // Performance states; P-state 0xFFFFFFFF = the current one. SetPstate leaves 0 values
    // unchanged.
    int GetPstate(DWORD dwPstate, DWORD* pCore, DWORD* pMemory, DWORD* pShader, DWORD* pVoltage, int bDefaults);
    int SetPstate(DWORD dwPstate, DWORD dwCore, DWORD dwMemory, DWORD dwShader, DWORD dwVoltage);
    DWORD FindPstateIndex(NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwPstate);
    DWORD FindPstateClockIndex(NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwPstateIndex, DWORD dwDomain);
    DWORD FindPstateVoltageIndex(NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwPstateIndex, DWORD dwVoltageDomain);

    // P-state 2.0 clock offsets (P-state 0).
    NV_GPU_PSTATE20_CLOCK_ENTRY* PS20_FindClockEntry(NV_GPU_PERF_PSTATES20_INFO_V1* pInfo, DWORD dwPstate, DWORD dwDomain);
    int PS20_GetClock(DWORD dwDomain, DWORD* pCurrent, DWORD* pMinimum, DWORD* pMaximum, DWORD* pBase);
    int PS20_GetCoreClock(DWORD* pCurrent, DWORD* pMinimum, DWORD* pMaximum, DWORD* pBase);
    int PS20_GetMemoryClock(DWORD* pCurrent, DWORD* pMinimum, DWORD* pMaximum, DWORD* pBase);
    int PS20_GetClockBoost(DWORD dwDomain, LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault);
    int PS20_GetClockBoost(NvPhysicalGpuHandle__* hGpu, DWORD dwDomain, LONG* pOffset, LONG* pMinimum, LONG* pMaximum,
                           LONG* pDefault);
    int PS20_GetCoreClockBoost(LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault);
    int PS20_GetCoreClockBoost(NvPhysicalGpuHandle__* hGpu, LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault);
    int PS20_GetMemoryClockBoost(LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault);
    int PS20_GetMemoryClockBoost(NvPhysicalGpuHandle__* hGpu, LONG* pOffset, LONG* pMinimum, LONG* pMaximum,
                                 LONG* pDefault);
    int PS20_SetClock(DWORD dwDomain, DWORD dwClock);
    int PS20_SetClockBoost(DWORD dwDomain, LONG nOffset);
    int PS20_SetCoreClock(DWORD dwClock);
    int PS20_SetMemoryClock(DWORD dwClock);
    int PS20_SetCoreClockBoost(LONG nOffset);
    int PS20_SetMemoryClockBoost(LONG nOffset);

    // Performance policies (bit n = performance limit n).
    DWORD GetSupportedPerfPoliciesMask();
    DWORD GetActivePerfPoliciesMask();
    int IsPerfPolicySupported(DWORD dwPolicy);
    int IsPerfPolicyActive(DWORD dwPolicy);

    // ---------------------------------------------------------------------------------
    // Voltage/frequency curve and locks (NVAPIWrapperVFCurve.cpp)
    // ---------------------------------------------------------------------------------
    int VFCurve_GetClockBoostRanges(NvPhysicalGpuHandle__* hGpu, LONG* pGraphicsMin, LONG* pGraphicsMax,
                                    LONG* pMemoryMin, LONG* pMemoryMax, DWORD* pGraphicsFirst, DWORD* pGraphicsLast,
                                    DWORD* pMemoryFirst, DWORD* pMemoryLast);
    int VFCurve_GetClockBoostRanges(LONG* pGraphicsMin, LONG* pGraphicsMax, LONG* pMemoryMin, LONG* pMemoryMax,
                                    DWORD* pGraphicsFirst, DWORD* pGraphicsLast, DWORD* pMemoryFirst,
                                    DWORD* pMemoryLast);
    int VFCurve_GetClockBoost(LONG* pOffset, DWORD dwFirst, DWORD dwLast);
    int VFCurve_SetClockBoost(LONG nOffset, DWORD dwFirst, DWORD dwLast);
    LONG VFCurve_FindPoint(NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS* pStatus, DWORD dwFirst, DWORD dwLast, float fVoltage);
    int VFCurve_GetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc);
    int VFCurve_SetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc);

    // ---------------------------------------------------------------------------------
    // Voltage, power and thermal (NVAPIWrapperPower.cpp)
    // ---------------------------------------------------------------------------------
    DWORD GetCurrentVoltage();
    int GetVoltageRange(DWORD dwDomain, DWORD* pMin, DWORD* pMax);
    DWORD FindClosestVoltage(DWORD dwVoltage, DWORD dwDomain);
    int ClientVoltageRail_GetStatus(DWORD* pVoltage);
    int ClientVoltageRail_GetStatus(NvPhysicalGpuHandle__* hGpu, DWORD* pVoltage);
    int ClientVoltageRail_GetControl(LONG* pPercent);
    void ClientVoltageRail_SetControl(LONG nPercent);
    NV_GPU_PSTATE20_VOLTAGE_ENTRY* PS20_FindVoltageEntry(NV_GPU_PERF_PSTATES20_INFO_V1* pInfo, DWORD dwPstate, DWORD dwDomain);
    NV_GPU_PSTATE20_VOLTAGE_ENTRY* PS20_FindRelVoltageEntry(_NV_GPU_PERF_PSTATES20_INFO_V2* pInfo, DWORD dwDomain);
    int PS20_GetVoltageBoost(DWORD dwDomain, LONG* pOffset, LONG* pMin, LONG* pMax, LONG* pDefault);
    int PS20_GetRelVoltageBoost(DWORD dwDomain, LONG* pOffset, LONG* pMin, LONG* pMax, LONG* pDefault);
    int PS20_SetVoltageBoost(DWORD dwDomain, LONG nVoltage);
    int PS20_SetRelVoltageBoost(DWORD dwDomain, LONG nVoltage);
    int PS20_IsRelVoltageSupported();
    int PS20_GetCoreVoltageBoost(LONG* pOffset, LONG* pMin, LONG* pMax, LONG* pDefault);
    int PS20_SetCoreVoltageBoost(LONG nVoltage);

    int GetPowerControl(LONG* pPercent);
    int GetPowerControlRange(LONG* pMin, LONG* pMax, LONG* pDefault);
    void SetPowerControl(LONG nPercent);
    int GetRelPower(LONG* pPercent);
    int GetAbsPower(LONG* pValue);

    // Thermal limits in degrees C; 0x20000 in a limit = priority on, 0x10000 in a default
    // = priority supported.
    int GetThermalControl(LONG* pLimit);
    int GetThermalControlRange(LONG* pMin, LONG* pMax, LONG* pDefault);
    void SetThermalControl(LONG nLimit);
    int GetThermalSettings(LONG* pGpu, LONG* pBoard, LONG* pMemory);

    // ---------------------------------------------------------------------------------
    // Fans and firmware fan curves (NVAPIWrapperFans.cpp). Fan -1 = all fans; a speed of
    // 0xFFFFFFFF = automatic control.
    // ---------------------------------------------------------------------------------
    int ClientFanCoolers_GetInfo(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, int* pFlag0, DWORD* pValue0,
                                 DWORD* pFullScale0, int* pFlag1, DWORD* pValue1, DWORD* pFullScale1, int* pFlag2,
                                 DWORD* pValue2, DWORD* pFullScale2, int* pFlag3, DWORD* pValue3, DWORD* pFullScale3);
    int ClientFanCoolers_GetStatus(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, DWORD* pRpm0, DWORD* pMin0,
                                   DWORD* pMax0, DWORD* pLevel0, DWORD* pRpm1, DWORD* pMin1, DWORD* pMax1,
                                   DWORD* pLevel1, DWORD* pRpm2, DWORD* pMin2, DWORD* pMax2, DWORD* pLevel2,
                                   DWORD* pRpm3, DWORD* pMin3, DWORD* pMax3, DWORD* pLevel3);
    int ClientFanCoolers_GetControl(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, DWORD* pLevel0, int* pAuto0,
                                    DWORD* pLevel1, int* pAuto1, DWORD* pLevel2, int* pAuto2, DWORD* pLevel3,
                                    int* pAuto3);
    int ClientFanCoolers_SetControl(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, DWORD* pLevel0, int* pAuto0,
                                    DWORD* pLevel1, int* pAuto1, DWORD* pLevel2, int* pAuto2, DWORD* pLevel3,
                                    int* pAuto3);
    DWORD GetFanCount();
    int GetFanSpeed(DWORD* pPercent0, DWORD* pRpm0, DWORD* pPercent1, DWORD* pRpm1, DWORD* pPercent2, DWORD* pRpm2,
                    DWORD* pPercent3, DWORD* pRpm3);
    int GetFanSpeedRPM(DWORD* pRpm0);
    int GetFanSpeedRange(DWORD* pMin0, DWORD* pMax0, DWORD* pMin1, DWORD* pMax1, DWORD* pMin2, DWORD* pMax2,
                         DWORD* pMin3, DWORD* pMax3);
    int IsAutoFanSpeed(int nFan);
    int SetFanSpeed(int nFan, DWORD dwSpeed);
    int SetMultiGpuFanSpeed(int nFan, DWORD dwSpeed);
    int FanCurve_GetCurve(int nFan, CFanSpeedCurve* pCurve, int bDefaults);
    int FanCurve_SetCurve(int nFan, CFanSpeedCurve* pCurve, int bAutomaticAfter);

    // ---------------------------------------------------------------------------------
    // I2C (NVAPIWrapperI2C.cpp); 5 buses: 0-2 display buses, 3 the GPU's own, 4 port 1
    // ---------------------------------------------------------------------------------
    DWORD I2CGetBusNum();
    int I2CRead(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pData, DWORD dwLength);
    int I2CWrite(BYTE bBus, BYTE bAddress, BYTE bRegister, BYTE* pData, DWORD dwLength);
    int I2CWriteAndRead(BYTE bBus, BYTE bAddress, BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength);
    void InitI2CSettings(NV_I2C_INFO_V3* pInfo, BYTE bBus);

    // ---------------------------------------------------------------------------------
    // Displays, pixel clock and frame-rate limit (NVAPIWrapperDisplays.cpp)
    // ---------------------------------------------------------------------------------
    // 0 and the ids on success, 0xFFFFFFFF on failure; pIds holds NVAPI_MAX_DISPLAYS ids.
    DWORD GetConnectedDisplays(DWORD* pIds, DWORD* pCount);
    _NvAPI_Status GetCustomDisplay(DWORD dwDisplayId, NV_CUSTOM_DISPLAY* pCustom, int nUnused);
    DWORD GetPixelClock(DWORD dwDisplay, int nUnused);
    int SetPixelClock(DWORD dwDisplay, DWORD dwPixelClock);
    DWORD CalcRefreshRate(DWORD dwDisplay, DWORD dwPixelClock);
    DWORD CalcRefreshRate(NV_CUSTOM_DISPLAY* pCustom);
    NvDisplayHandle__* GetDisplayFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu);
    NvUnAttachedDisplayHandle__* GetUnattachedDisplayFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu);
    CString GetDisplayName(int bUnattached);

    int IsFramerateLimitControlSupported();
    DWORD GetFramerateLimit();
    void SetFramerateLimit(DWORD dwFramerate);

    // ---------------------------------------------------------------------------------
    // Utilisation and memory (NVAPIWrapperUsage.cpp)
    // ---------------------------------------------------------------------------------
    // Percent; 0xFFFFFFFF for an engine that is not present.
    int GetUtilizations(DWORD* pGpu, DWORD* pFrameBuffer, DWORD* pVideo, DWORD* pBus);
    // KB; the current available dedicated memory is 0xFFFFFFFF when the driver has none.
    int GetDisplayDriverMemoryInfo(DWORD* pDedicated, DWORD* pAvailable, DWORD* pSystem, DWORD* pShared,
                                   DWORD* pCurrentAvailable);

protected:
    // Multi-GPU control locks: the clock lock is keyed by the performance level, the fan
    // lock by 0.
    CString GetGpuControlLockID(DWORD dwKind);
    int IsClockControlLocked(DWORD dwLevel);
    int IsFanControlLocked();
    void LockClockControl(DWORD dwLevel, int bLock);
    void LockFanControl(int bLock);

    // The clock table of the selected GPU with level dwLevel in level record 0 (clamped to
    // the last level; with bCurrent, 0xFFFFFFFF asks for the current level), the
    // clock-domain workaround applied. *pReadLevel is the level that was read.
    int ReadPerfClockLevel(NV_GPU_PERF_CLOCK_TABLE* pTable, DWORD dwLevel, int bCurrent, DWORD* pReadLevel);
    int IsClockDomainIdWorkaroundActive();
    // The capability word of GPU dwIndex (InitCaps).
    DWORD ProbeCaps(NvPhysicalGpuHandle__* hGpu);
    // The cooler records in the form the driver takes (m_recordVersions), zeroed beyond
    // what the driver writes; 0 when the driver refuses. NVAPIWrapperFans.cpp.
    int ReadLegacyCoolerSettings(DWORD dwVersionWord, NV_GPU_GETCOOLER_SETTINGS_V4& settings);
    // pCount (may be NULL) receives the driver's cooler count.
    int ReadClientCoolerControl(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& control,
                                DWORD* pCount);

    CNVAPIInterface m_interface;
    CNVAPIWrapperState m_state;
    DWORD m_dwVersion;      // driver version x 100 (45700 = 457.00); 0 until read
    char m_szBranch[NVAPI_SHORT_STRING_MAX];
    int m_bAutoRestore;     // 0: no setter, the host's class sets it
    int m_bShaderClock;     // 0: the processor (shader) domain 7 is read and written
    DWORD m_dwMultiGpuClockControl;  // NVAPI_MULTIGPU_...
    DWORD m_dwMultiGpuFanControl;
    DWORD m_dwClockDomainIdWorkaround;  // 0 never, 1 always, 0xFFFFFFFF by driver version
    int m_bPerfClocksTest;  // 0: clock tests allowed
    int m_bSortGpus;        // 0: sort the GPUs by GPU ID
    int m_bGenericMemoryUsageMonitoring;     // 1
    int m_bUnifiedMemoryUsageMonitoring;     // 0
    int m_bUnifiedActivityMonitoring;        // 0
    int m_bNormalizedTotalPowerMonitoring;   // 1
    int m_bPLLClockMonitoring;               // 0
    int m_bPS20RelVoltageControl;            // 1
    CMultiGpuControlLock m_fanControlLock;
    CMultiGpuControlLock m_clockControlLock;
    CMultiGpuControlLock* m_pFanControlLock;    // in use; the own lock unless replaced
    CMultiGpuControlLock* m_pClockControlLock;
    int m_bDebugMode;       // set by the curve writes
    LONG m_nVFCoreClockMultiplier;  // 2
    DWORD m_dwTimestamp;
    // The version words the driver accepted for the records that have two; forgotten at
    // Uninit and when the driver version changes.
    CNVAPIRecordVersions m_recordVersions;

private:
    CNVAPIWrapper(const CNVAPIWrapper&) = delete;
    CNVAPIWrapper& operator=(const CNVAPIWrapper&) = delete;
};
