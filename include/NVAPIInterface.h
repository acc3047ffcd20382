// CNVAPIInterface: the thin call layer between the NVIDIA wrapper and the NVIDIA driver
// interface. Every member takes the driver's own handles and records and returns the
// driver's status unchanged; no member converts units, fills version words or
// interprets results.
//
// Most members go through the driver's entry points. Twelve resolve their interface id
// themselves on every call (QueryInterface); ten of those retry a GPU that is not ready
// (NVAPI_NVIDIA_DEVICE_NOT_FOUND) up to five times with a 1000 ms pause after each try.
// While an initialised CNVAPIEmulator is attached, the members it knows are answered by
// the emulator instead of the driver.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "nvapi/NvApi.h"

class CNVAPIEmulator;

class GPUHAL_API CNVAPIInterface
{
public:
    CNVAPIInterface();
    virtual ~CNVAPIInterface();

    // Lifecycle. Init answers 0 at once when an initialised emulator is attached.
    _NvAPI_Status Init();
    int IsInitialized();
    void Uninit();

    // The attached emulator (not owned); NULL detaches.
    void SetEmulator(CNVAPIEmulator* pEmulator);
    CNVAPIEmulator* GetEmulator();

    // The driver function of an interface id, looked up in the already loaded nvapi.dll
    // (never loaded here); NULL when the module, its export or the id is missing.
    void* QueryInterface(DWORD dwId);

    _NvAPI_Status CreateDisplayFromUnAttachedDisplay(NvUnAttachedDisplayHandle__* hUnAttached, NvDisplayHandle__** phDisplay);
    _NvAPI_Status EnableOverclockedPstates(NvPhysicalGpuHandle__* hGpu, int bEnable);
    _NvAPI_Status EnumNvidiaDisplayHandle(DWORD dwIndex, NvDisplayHandle__** phDisplay);
    _NvAPI_Status EnumNvidiaUnAttachedDisplayHandle(DWORD dwIndex, NvUnAttachedDisplayHandle__** phDisplay);
    _NvAPI_Status GetAssociatedNvidiaDisplayName(NvDisplayHandle__* hDisplay, char* szName);
    _NvAPI_Status GetDisplayDriverMemoryInfo(NvDisplayHandle__* hDisplay, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo);
    _NvAPI_Status GetDisplayDriverVersion(NvDisplayHandle__* hDisplay, NV_DISPLAY_DRIVER_VERSION* pVersion);
    _NvAPI_Status GetErrorString(_NvAPI_Status status, char* szDesc);
    _NvAPI_Status GetGPUIDFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu, DWORD* pGpuId);
    _NvAPI_Status GetLogicalGPUHandles(NvLogicalGpuHandle__** phGpus, DWORD* pCount);
    _NvAPI_Status GetPhysicalGPUFromDisplay(NvDisplayHandle__* hDisplay, NvPhysicalGpuHandle__** phGpus, DWORD* pCount);
    // The GPU id by value, as the driver takes it.
    _NvAPI_Status GetPhysicalGPUFromGPUID(DWORD dwGpuId, NvPhysicalGpuHandle__** phGpu);
    _NvAPI_Status GetPhysicalGPUFromUnAttachedDisplay(NvUnAttachedDisplayHandle__* hDisplay, NvPhysicalGpuHandle__** phGpu);
    // Ordinary GPUs first, then those in compute-only (TCC) mode: the caller's array must
    // hold 2 x NVAPI_MAX_PHYSICAL_GPUS handles.
    _NvAPI_Status GetPhysicalGPUHandles(NvPhysicalGpuHandle__** phGpus, DWORD* pCount);
    _NvAPI_Status GetUnAttachedAssociatedNvidiaDisplayName(NvUnAttachedDisplayHandle__* hDisplay, char* szName);
    _NvAPI_Status GetVersionString(char* szDesc);
    _NvAPI_Status GpuClientPowerPoliciesGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_POLICIES_INFO_V1* pInfo);
    _NvAPI_Status GpuClientPowerPoliciesGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus);
    _NvAPI_Status GpuClientPowerPoliciesSetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus);
    _NvAPI_Status GpuClientPowerTopologyGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_INFO_V1* pInfo);
    _NvAPI_Status GpuClientPowerTopologyGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1* pStatus);
    _NvAPI_Status GpuClientThermalPoliciesGetInfo(NvPhysicalGpuHandle__* hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2* pInfo);
    _NvAPI_Status GpuClientThermalPoliciesGetStatus(NvPhysicalGpuHandle__* hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus);
    _NvAPI_Status GpuClientThermalPoliciesSetStatus(NvPhysicalGpuHandle__* hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus);
    _NvAPI_Status GpuGetAllClockFrequencies(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLOCK_FREQUENCIES_V2* pFreqs);
    _NvAPI_Status GpuGetAllClocks(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLOCK_INFO_V2* pInfo);
    _NvAPI_Status GpuGetBusId(NvPhysicalGpuHandle__* hGpu, DWORD* pBusId);
    _NvAPI_Status GpuGetBusSlotId(NvPhysicalGpuHandle__* hGpu, DWORD* pSlotId);
    _NvAPI_Status GpuGetCoolerPolicyTable(NvPhysicalGpuHandle__* hGpu, DWORD dwCooler, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD* pCount);
    _NvAPI_Status GpuGetCoolerSettings(NvPhysicalGpuHandle__* hGpu, DWORD dwTarget, NV_GPU_GETCOOLER_SETTINGS_V4* pSettings);
    _NvAPI_Status GpuGetCurrentPstate(NvPhysicalGpuHandle__* hGpu, DWORD* pPstate);
    _NvAPI_Status GpuGetDynamicPstatesInfoEx(NvPhysicalGpuHandle__* hGpu, NV_GPU_DYNAMIC_PSTATES_INFO_EX* pInfo);
    _NvAPI_Status GpuGetEDID(NvPhysicalGpuHandle__* hGpu, DWORD dwOutput, NV_EDID_V3* pEdid);
    _NvAPI_Status GpuGetFullName(NvPhysicalGpuHandle__* hGpu, char* szName);
    _NvAPI_Status GpuGetMemoryInfo(NvPhysicalGpuHandle__* hGpu, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo);
    _NvAPI_Status GpuGetPCIIdentifiers(NvPhysicalGpuHandle__* hGpu, DWORD* pDevice, DWORD* pSubsystem, DWORD* pRevision, DWORD* pExtDevice);
    _NvAPI_Status GpuGetPartitionCount(NvPhysicalGpuHandle__* hGpu, DWORD* pCount);
    _NvAPI_Status GpuGetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
    _NvAPI_Status GpuGetPerfHybridMode(NvPhysicalGpuHandle__* hGpu, DWORD* pMode);
    _NvAPI_Status GpuGetPstates20(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo);
    _NvAPI_Status GpuGetPstatesInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo);
    _NvAPI_Status GpuGetPstatesInfoEx(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwFlags);
    _NvAPI_Status GpuGetSerialNumber(NvPhysicalGpuHandle__* hGpu, char* szSerial);
    _NvAPI_Status GpuGetShaderPipeCount(NvPhysicalGpuHandle__* hGpu, DWORD* pCount);
    _NvAPI_Status GpuGetShortName(NvPhysicalGpuHandle__* hGpu, char* szName);
    _NvAPI_Status GpuGetSystemType(NvPhysicalGpuHandle__* hGpu, DWORD* pType);
    _NvAPI_Status GpuGetTachReading(NvPhysicalGpuHandle__* hGpu, DWORD* pRpm);
    _NvAPI_Status GpuGetThermalSettings(NvPhysicalGpuHandle__* hGpu, DWORD dwSensor, NV_GPU_THERMAL_SETTINGS_V2* pSettings);
    _NvAPI_Status GpuGetVPECount(NvPhysicalGpuHandle__* hGpu, DWORD* pCount);
    _NvAPI_Status GpuGetVbiosVersionString(NvPhysicalGpuHandle__* hGpu, char* szVersion);
    _NvAPI_Status GpuGetVoltageDomainsStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_VOLTAGE_DOMAINS_STATUS_V1* pStatus);
    _NvAPI_Status GpuGetVoltages(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_VOLTAGES* pVoltages);
    _NvAPI_Status GpuPerfPoliciesGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_POLICIES_INFO_PARAMS_V1* pInfo);
    _NvAPI_Status GpuPerfPoliciesGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1* pStatus);
    _NvAPI_Status GpuRestoreCoolerPolicyTable(NvPhysicalGpuHandle__* hGpu, DWORD* pCoolers, DWORD dwCount, DWORD dwPolicy);
    _NvAPI_Status GpuRestoreCoolerSettings(NvPhysicalGpuHandle__* hGpu, DWORD* pCoolers, DWORD dwCount);
    _NvAPI_Status GpuSetCoolerLevels(NvPhysicalGpuHandle__* hGpu, DWORD dwTarget, NV_GPU_SETCOOLER_LEVEL_V2* pLevels);
    _NvAPI_Status GpuSetCoolerPolicyTable(NvPhysicalGpuHandle__* hGpu, DWORD dwCooler, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD dwCount);
    _NvAPI_Status GpuSetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
    _NvAPI_Status GpuSetPerfHybridMode(NvPhysicalGpuHandle__* hGpu, DWORD* pMode);
    _NvAPI_Status GpuSetPstates20(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo);
    _NvAPI_Status GpuSetPstatesInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo);
    _NvAPI_Status I2CRead(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo);
    _NvAPI_Status I2CReadEx(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx);
    _NvAPI_Status I2CWrite(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo);
    _NvAPI_Status I2CWriteEx(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx);
    _NvAPI_Status NvAPI_GPU_PowerMonitorGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_POWER_MONITOR_GET_INFO_V2* pInfo);
    _NvAPI_Status NvAPI_GPU_PowerMonitorGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_POWER_MONITOR_GET_STATUS_V2* pStatus);
    _NvAPI_Status SysGetDriverAndBranchVersion(DWORD* pVersion, char* szBranch);

protected:
    int IsEmulated();

    CNVAPIEmulator* m_pEmulator;
};
