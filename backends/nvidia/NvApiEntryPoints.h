// Entry points of the NVIDIA driver interface. Each function stands for one driver
// function with a fixed interface id: it resolves the id through the exported
// nvapi_QueryInterface of the nvapi.dll that NvAPI_Initialize loaded from the system
// folder, calls it and returns the driver's status unchanged. Before NvAPI_Initialize
// succeeded (or after NvAPI_Unload) every entry point answers NVAPI_API_NOT_INITIALIZED;
// an id the driver does not resolve answers NVAPI_NO_IMPLEMENTATION. Nothing is cached:
// every call resolves its id again.
#pragma once

#include <windows.h>

#include "nvapi/NvApi.h"

// Library lifetime. A failed initialisation releases the library again, so that the
// process is left as it was before the call.
NvAPI_Status NvAPI_Initialize();
// This belongs after the last driver call, including NvAPI_DRS_DestroySession for open sessions,
// because later calls are answered without reaching the driver. As no function address is kept,
// unloading leaves no stale pointer behind.
NvAPI_Status NvAPI_Unload();
// The text comes from the driver too, so before initialisation this call cannot put even
// NVAPI_API_NOT_INITIALIZED into words; a caller needs its own text for that case. No length is
// passed: szDesc must have room for an NvAPI_ShortString, 64 characters with the terminator.
NvAPI_Status NvAPI_GetErrorString(NvAPI_Status status, char* szDesc);
NvAPI_Status NvAPI_GetInterfaceVersionString(char* szDesc);
// The version arrives as one integer with two implied decimals: 53141 reads as 531.41.
NvAPI_Status NvAPI_SYS_GetDriverAndBranchVersion(DWORD* pDriverVersion, char* szBuildBranchString);

// Enumeration of GPUs and displays
NvAPI_Status NvAPI_EnumPhysicalGPUs(NvPhysicalGpuHandle* phGpus, DWORD* pCount);
// GPUs under the TCC driver model are missing from NvAPI_EnumPhysicalGPUs, so a full list needs
// both calls. pCount only returns the number found; phGpus must have room for
// NVAPI_MAX_PHYSICAL_GPUS handles beforehand.
NvAPI_Status NvAPI_EnumTCCPhysicalGPUs(NvPhysicalGpuHandle* phGpus, DWORD* pCount);
// GPUs linked by SLI count as one logical GPU. The handle has a type of its own and does not fit
// the functions below that take an NvPhysicalGpuHandle.
NvAPI_Status NvAPI_EnumLogicalGPUs(NvLogicalGpuHandle* phGpus, DWORD* pCount);
// There is no count to ask for: a caller raises dwIndex from 0 until the status is
// NVAPI_END_ENUMERATION.
NvAPI_Status NvAPI_EnumNvidiaDisplayHandle(DWORD dwIndex, NvDisplayHandle* phDisplay);
NvAPI_Status NvAPI_EnumNvidiaUnAttachedDisplayHandle(DWORD dwIndex, NvUnAttachedDisplayHandle* phDisplay);
// Unlike the enumerations around it, this call changes the system: it attaches the display and
// hands back the handle to use from then on.
NvAPI_Status NvAPI_CreateDisplayFromUnAttachedDisplay(NvUnAttachedDisplayHandle hUnAttached, NvDisplayHandle* phDisplay);
NvAPI_Status NvAPI_GetAssociatedNvidiaDisplayName(NvDisplayHandle hDisplay, char* szName);
NvAPI_Status NvAPI_GetUnAttachedAssociatedNvidiaDisplayName(NvUnAttachedDisplayHandle hDisplay, char* szName);
NvAPI_Status NvAPI_GetDisplayDriverVersion(NvDisplayHandle hDisplay, NV_DISPLAY_DRIVER_VERSION* pVersion);
// The driver recognises a record's layout by its version field, so that field must be filled in
// before the call, or the answer is NVAPI_INCOMPATIBLE_STRUCT_VERSION. The benchmark prepares its
// NVIDIA records with NvApiPrepareRecord for this reason.
NvAPI_Status NvAPI_GetDisplayDriverMemoryInfo(NvDisplayHandle hDisplay, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo);
// Several GPUs can drive one display, hence an array and a count here, while an unattached display
// yields a single handle.
NvAPI_Status NvAPI_GetPhysicalGPUsFromDisplay(NvDisplayHandle hDisplay, NvPhysicalGpuHandle* phGpus, DWORD* pCount);
NvAPI_Status NvAPI_GetPhysicalGPUFromUnAttachedDisplay(NvUnAttachedDisplayHandle hDisplay, NvPhysicalGpuHandle* phGpu);
NvAPI_Status NvAPI_GetGPUIDfromPhysicalGPU(NvPhysicalGpuHandle hGpu, DWORD* pGpuId);
// The GPU id goes by value (a 32-bit word), as the driver takes it.
NvAPI_Status NvAPI_GetPhysicalGPUFromGPUID(DWORD dwGpuId, NvPhysicalGpuHandle* phGpu);

// GPU identity
NvAPI_Status NvAPI_GPU_GetFullName(NvPhysicalGpuHandle hGpu, char* szName);
NvAPI_Status NvAPI_GPU_GetShortName(NvPhysicalGpuHandle hGpu, char* szName);
NvAPI_Status NvAPI_GPU_GetSerialNumber(NvPhysicalGpuHandle hGpu, char* szSerial);
// The device id packs two 16-bit numbers, with the vendor in the low half: 0x1B8010DE is device
// 1B80 of vendor 10DE.
NvAPI_Status NvAPI_GPU_GetPCIIdentifiers(NvPhysicalGpuHandle hGpu, DWORD* pDeviceId, DWORD* pSubSystemId, DWORD* pRevisionId, DWORD* pExtDeviceId);
NvAPI_Status NvAPI_GPU_GetBusId(NvPhysicalGpuHandle hGpu, DWORD* pBusId);
NvAPI_Status NvAPI_GPU_GetBusSlotId(NvPhysicalGpuHandle hGpu, DWORD* pSlotId);
NvAPI_Status NvAPI_GPU_GetSystemType(NvPhysicalGpuHandle hGpu, DWORD* pType);
NvAPI_Status NvAPI_GPU_GetVbiosVersionString(NvPhysicalGpuHandle hGpu, char* szVersion);
NvAPI_Status NvAPI_GPU_GetPartitionCount(NvPhysicalGpuHandle hGpu, DWORD* pCount);
NvAPI_Status NvAPI_GPU_GetShaderPipeCount(NvPhysicalGpuHandle hGpu, DWORD* pCount);
NvAPI_Status NvAPI_GPU_GetVPECount(NvPhysicalGpuHandle hGpu, DWORD* pCount);
// One record holds at most 256 bytes of EDID data together with an offset and the total size, so a
// longer EDID takes further calls with a raised offset.
NvAPI_Status NvAPI_GPU_GetEDID(NvPhysicalGpuHandle hGpu, DWORD dwOutputId, NV_EDID_V3* pEdid);

// Clocks and performance levels
NvAPI_Status NvAPI_GPU_GetPerfClocks(NvPhysicalGpuHandle hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
// The setter takes the getter's table type, so a change can start from the table read for the same
// level and leave the other entries as they were. The level in use is itself a field of the table:
// the benchmark reads level 0 to learn currentLevel, then reads that level.
NvAPI_Status NvAPI_GPU_SetPerfClocks(NvPhysicalGpuHandle hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
NvAPI_Status NvAPI_GPU_GetAllClocks(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_INFO_V2* pInfo);
// The record is input as well as output: its clock type field selects current, base or boost
// clocks before the call. Frequencies come back in kHz.
NvAPI_Status NvAPI_GPU_GetAllClockFrequencies(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_FREQUENCIES_V2* pFreqs);
NvAPI_Status NvAPI_GPU_GetCurrentPstate(NvPhysicalGpuHandle hGpu, DWORD* pPstate);
NvAPI_Status NvAPI_GPU_GetPstatesInfo(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo);
// Fills the same record type as NvAPI_GPU_GetPstatesInfo; dwFlags is the only addition.
NvAPI_Status NvAPI_GPU_GetPstatesInfoEx(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwFlags);
NvAPI_Status NvAPI_GPU_SetPstatesInfo(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo);
NvAPI_Status NvAPI_GPU_GetPstates20(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo);
// Shares its record with NvAPI_GPU_GetPstates20, so the state read before a change can be kept and
// written back to undo it.
NvAPI_Status NvAPI_GPU_SetPstates20(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo);
NvAPI_Status NvAPI_GPU_EnableOverclockedPstates(NvPhysicalGpuHandle hGpu, int bEnable);
NvAPI_Status NvAPI_GPU_GetPerfHybridMode(NvPhysicalGpuHandle hGpu, DWORD* pMode);
// The mode goes in by pointer although it is only one word, unlike the flag of
// NvAPI_GPU_EnableOverclockedPstates, which goes by value.
NvAPI_Status NvAPI_GPU_SetPerfHybridMode(NvPhysicalGpuHandle hGpu, DWORD* pMode);
NvAPI_Status NvAPI_GPU_PerfPoliciesGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_POLICIES_INFO_PARAMS_V1* pInfo);
NvAPI_Status NvAPI_GPU_PerfPoliciesGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1* pStatus);
// Utilisation is reported per domain, and a domain's percentage means something only where its
// presence bit is set.
NvAPI_Status NvAPI_GPU_GetDynamicPstatesInfoEx(NvPhysicalGpuHandle hGpu, NV_GPU_DYNAMIC_PSTATES_INFO_EX* pInfo);
NvAPI_Status NvAPI_GPU_PerfClientLimitsGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_CLIENT_LIMITS* pLimits);
NvAPI_Status NvAPI_GPU_PerfClientLimitsSetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_CLIENT_LIMITS* pLimits);

// Voltage/frequency curve
NvAPI_Status NvAPI_GPU_ClockClientClkDomainsGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO* pInfo);
NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO* pInfo);
NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS* pStatus);
NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL* pControl);
// Only the control record can be written; the info and status records of the curve have no setter.
// Reading the control record first keeps the points that are not meant to change.
NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL* pControl);

// Voltage, power and thermal
NvAPI_Status NvAPI_GPU_GetVoltageDomainsStatus(NvPhysicalGpuHandle hGpu, NV_GPU_VOLTAGE_DOMAINS_STATUS_V1* pStatus);
NvAPI_Status NvAPI_GPU_GetVoltages(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_VOLTAGES* pVoltages);
NvAPI_Status NvAPI_GPU_ClientVoltageRailsGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_VOLTAGE_RAILS_STATUS_V1* pStatus);
NvAPI_Status NvAPI_GPU_ClientVoltageRailsGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1* pControl);
// The rails keep status and control apart: what NvAPI_GPU_ClientVoltageRailsGetStatus returns
// cannot be passed here, only the control record can.
NvAPI_Status NvAPI_GPU_ClientVoltageRailsSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1* pControl);
NvAPI_Status NvAPI_GPU_ClientPowerPoliciesGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_POLICIES_INFO_V1* pInfo);
NvAPI_Status NvAPI_GPU_ClientPowerPoliciesGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus);
// Power policies have no control record: the status record is both what is read and what is
// written. The thermal policies below follow the same pattern.
NvAPI_Status NvAPI_GPU_ClientPowerPoliciesSetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus);
NvAPI_Status NvAPI_GPU_ClientPowerTopologyGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_INFO_V1* pInfo);
NvAPI_Status NvAPI_GPU_ClientPowerTopologyGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1* pStatus);
NvAPI_Status NvAPI_GPU_ClientThermalPoliciesGetInfo(NvPhysicalGpuHandle hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2* pInfo);
NvAPI_Status NvAPI_GPU_ClientThermalPoliciesGetStatus(NvPhysicalGpuHandle hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus);
NvAPI_Status NvAPI_GPU_ClientThermalPoliciesSetStatus(NvPhysicalGpuHandle hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus);
// dwSensorIndex picks one sensor or, with NV_THERMAL_ALL_SENSORS, fills the record's sensor array
// in one call, as the benchmark does on the emulator.
NvAPI_Status NvAPI_GPU_GetThermalSettings(NvPhysicalGpuHandle hGpu, DWORD dwSensorIndex, NV_GPU_THERMAL_SETTINGS_V2* pSettings);

// Fans
NvAPI_Status NvAPI_GPU_GetCoolerSettings(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_GETCOOLER_SETTINGS_V4* pSettings);
// The level record is a different type from the one NvAPI_GPU_GetCoolerSettings fills, so a
// reading cannot be passed straight back.
NvAPI_Status NvAPI_GPU_SetCoolerLevels(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_SETCOOLER_LEVEL_V2* pLevels);
// Takes a list of cooler indexes and its length, whereas the setter above names one cooler per
// call.
NvAPI_Status NvAPI_GPU_RestoreCoolerSettings(NvPhysicalGpuHandle hGpu, DWORD* pCoolerIndex, DWORD dwCoolerCount);
NvAPI_Status NvAPI_GPU_GetCoolerPolicyTable(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD* pCount);
// The table's length travels separately: the getter returns it through pCount, and it goes in here
// by value as dwCount.
NvAPI_Status NvAPI_GPU_SetCoolerPolicyTable(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD dwCount);
NvAPI_Status NvAPI_GPU_RestoreCoolerPolicyTable(NvPhysicalGpuHandle hGpu, DWORD* pCoolerIndex, DWORD dwCoolerCount, DWORD dwPolicy);
NvAPI_Status NvAPI_GPU_GetTachReading(NvPhysicalGpuHandle hGpu, DWORD* pRpm);
NvAPI_Status NvAPI_GPU_ClientFanCoolersGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_INFO_V1* pInfo);
NvAPI_Status NvAPI_GPU_ClientFanCoolersGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1* pStatus);
NvAPI_Status NvAPI_GPU_ClientFanCoolersGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1* pControl);
NvAPI_Status NvAPI_GPU_ClientFanCoolersSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1* pControl);
NvAPI_Status NvAPI_GPU_FanControlGetInfoEx(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CONTROL_INFO_EX* pInfo);
NvAPI_Status NvAPI_GPU_FanCurveGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CURVE_INFO* pInfo);
NvAPI_Status NvAPI_GPU_FanCurveGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CURVE* pCurve);
// Reads and writes share NV_GPU_FAN_CURVE, while NvAPI_GPU_FanCurveGetInfo has a record of its
// own.
NvAPI_Status NvAPI_GPU_FanCurveSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CURVE* pCurve);

// I2C, memory and displays
NvAPI_Status NvAPI_I2CRead(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo);
// Read and write use the same record, which only points at the register address and data bytes;
// the caller owns those buffers and must keep them alive during the call.
NvAPI_Status NvAPI_I2CWrite(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo);
NvAPI_Status NvAPI_I2CReadEx(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx);
NvAPI_Status NvAPI_I2CWriteEx(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx);
// The same memory record as NvAPI_GetDisplayDriverMemoryInfo, but asked by GPU, so no display
// handle is needed.
NvAPI_Status NvAPI_GPU_GetMemoryInfo(NvPhysicalGpuHandle hGpu, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo);
// pCount goes both ways: with pIds NULL it returns the number of displays, and with an array it
// first states the room there.
NvAPI_Status NvAPI_GPU_GetConnectedDisplayIds(NvPhysicalGpuHandle hGpu, NV_GPU_DISPLAYIDS* pIds, DWORD* pCount, DWORD dwFlags);
// Addressed by a display id, such as NvAPI_GPU_GetConnectedDisplayIds lists, and not by a GPU
// handle.
NvAPI_Status NvAPI_DISP_GetTiming(DWORD dwDisplayId, NV_TIMING_INPUT* pInput, NV_TIMING* pTiming);

// Driver settings
NvAPI_Status NvAPI_DRS_CreateSession(NvDRSSessionHandle* phSession);
NvAPI_Status NvAPI_DRS_DestroySession(NvDRSSessionHandle hSession);
// A new session is empty until this call reads the stored settings into it, so it comes before
// profiles and settings are looked up.
NvAPI_Status NvAPI_DRS_LoadSettings(NvDRSSessionHandle hSession);
// Changes made through the session stay in memory until this call stores them; destroying the
// session first drops them.
NvAPI_Status NvAPI_DRS_SaveSettings(NvDRSSessionHandle hSession);
NvAPI_Status NvAPI_DRS_GetBaseProfile(NvDRSSessionHandle hSession, NvDRSProfileHandle* phProfile);
NvAPI_Status NvAPI_DRS_GetSetting(NvDRSSessionHandle hSession, NvDRSProfileHandle hProfile, DWORD dwSettingId, NVDRS_SETTING* pSetting);
// There is no setting id parameter because the id is a field of the record.
NvAPI_Status NvAPI_DRS_SetSetting(NvDRSSessionHandle hSession, NvDRSProfileHandle hProfile, NVDRS_SETTING* pSetting);
NvAPI_Status NvAPI_DRS_DeleteProfileSetting(NvDRSSessionHandle hSession, NvDRSProfileHandle hProfile, DWORD dwSettingId);
// Needs no session. pCount goes in as the room in pSettingIds and comes back as the number of ids
// written.
NvAPI_Status NvAPI_DRS_EnumAvailableSettingIds(DWORD* pSettingIds, DWORD* pCount);
