// The ADL entry points that CATIADLInterface binds, in binding order, each with its
// parameters and argument names:
//   ADL_INTERFACE_ENTRY_POINTS(X) expands X(kind, name, (parameters), (arguments))
// for every entry point. The kind says what a call does while an initialised AMD
// emulator is attached to the interface (without one every call goes to the driver):
//   ANSWERED     the emulator answers it from its description file;
//   REFUSED      the emulator has the member but refuses it (ADL_ERR_INVALID_PARAM);
//   CONTEXT      creating, refreshing or destroying an ADL context: it succeeds
//                (ADL_OK) without any call;
//   DRIVER_ONLY  it goes to the driver all the same: the emulator is never consulted.
// Entry points are plain C functions (__cdecl) exported by name.
#pragma once

#include "adl/Adl.h"

// Each row packs its parameters and its arguments into one parenthesised group, because the commas
// inside would otherwise split them into extra macro arguments; an entry point without parameters
// still needs the two empty pairs. The parameter group is pasted straight after the name to
// declare a member, so CATIADLInterface gets an int member from each row. CATIADLEmulator pastes
// the kind onto a helper macro name and declares a member for ANSWERED and REFUSED only. A new
// kind therefore needs a helper of its own there. The argument group must repeat the parameter
// names in the same order. Every row but the last ends in a backslash, which rules out line
// comments between rows.
#define ADL_INTERFACE_ENTRY_POINTS(X) \
    X(CONTEXT, ADL_Main_Control_Create, (ADL_MAIN_MALLOC_CALLBACK callback, int iEnumConnectedAdapters), (callback, iEnumConnectedAdapters)) \
    X(CONTEXT, ADL_Main_Control_Refresh, (), ()) \
    X(CONTEXT, ADL_Main_Control_Destroy, (), ()) \
    X(ANSWERED, ADL_Adapter_NumberOfAdapters_Get, (int* lpNumAdapters), (lpNumAdapters)) \
    X(ANSWERED, ADL_Adapter_AdapterInfo_Get, (LPAdapterInfo lpInfo, int iInputSize), (lpInfo, iInputSize)) \
    X(REFUSED, ADL_Adapter_VideoBiosInfo_Get, (int iAdapterIndex, ADLBiosInfo* lpBiosInfo), (iAdapterIndex, lpBiosInfo)) \
    X(ANSWERED, ADL_Adapter_Accessibility_Get, (int iAdapterIndex, int* lpAccessibility), (iAdapterIndex, lpAccessibility)) \
    X(ANSWERED, ADL_Adapter_Active_Get, (int iAdapterIndex, int* lpStatus), (iAdapterIndex, lpStatus)) \
    X(ANSWERED, ADL_Adapter_ID_Get, (int iAdapterIndex, int* lpAdapterID), (iAdapterIndex, lpAdapterID)) \
    X(REFUSED, ADL_Display_WriteAndReadI2C, (int iAdapterIndex, ADLI2C* plI2C), (iAdapterIndex, plI2C)) \
    X(REFUSED, ADL_Display_WriteAndReadI2CLargePayload, (int iAdapterIndex, ADLI2CLargePayload* plI2C), (iAdapterIndex, plI2C)) \
    X(REFUSED, ADL_Display_DDCBlockAccess_Get, (int iAdapterIndex, int iDisplayIndex, int iOption, int iCommandIndex, int iSendMsgLen, char* lpucSendMsgBuf, int* lpulRecvMsgLen, char* lpucRecvMsgBuf), (iAdapterIndex, iDisplayIndex, iOption, iCommandIndex, iSendMsgLen, lpucSendMsgBuf, lpulRecvMsgLen, lpucRecvMsgBuf)) \
    X(REFUSED, ADL_Display_MVPUCaps_Get, (int iAdapterIndex, ADLMVPUCaps* lpMvpuCaps), (iAdapterIndex, lpMvpuCaps)) \
    X(REFUSED, ADL_Display_MVPUStatus_Get, (int iAdapterIndex, ADLMVPUStatus* lpMvpuStatus), (iAdapterIndex, lpMvpuStatus)) \
    X(REFUSED, ADL_Overdrive_Caps, (int iAdapterIndex, int* iSupported, int* iEnabled, int* iVersion), (iAdapterIndex, iSupported, iEnabled, iVersion)) \
    X(ANSWERED, ADL_Overdrive5_CurrentActivity_Get, (int iAdapterIndex, ADLPMActivity* lpActivity), (iAdapterIndex, lpActivity)) \
    X(ANSWERED, ADL_Overdrive5_ThermalDevices_Enum, (int iAdapterIndex, int iThermalControllerIndex, ADLThermalControllerInfo* lpThermalControllerInfo), (iAdapterIndex, iThermalControllerIndex, lpThermalControllerInfo)) \
    X(ANSWERED, ADL_Overdrive5_Temperature_Get, (int iAdapterIndex, int iThermalControllerIndex, ADLTemperature* lpTemperature), (iAdapterIndex, iThermalControllerIndex, lpTemperature)) \
    X(ANSWERED, ADL_Overdrive5_FanSpeedInfo_Get, (int iAdapterIndex, int iThermalControllerIndex, ADLFanSpeedInfo* lpFanSpeedInfo), (iAdapterIndex, iThermalControllerIndex, lpFanSpeedInfo)) \
    X(ANSWERED, ADL_Overdrive5_FanSpeed_Get, (int iAdapterIndex, int iThermalControllerIndex, ADLFanSpeedValue* lpFanSpeedValue), (iAdapterIndex, iThermalControllerIndex, lpFanSpeedValue)) \
    X(ANSWERED, ADL_Overdrive5_FanSpeed_Set, (int iAdapterIndex, int iThermalControllerIndex, ADLFanSpeedValue* lpFanSpeedValue), (iAdapterIndex, iThermalControllerIndex, lpFanSpeedValue)) \
    X(ANSWERED, ADL_Overdrive5_FanSpeedToDefault_Set, (int iAdapterIndex, int iThermalControllerIndex), (iAdapterIndex, iThermalControllerIndex)) \
    X(ANSWERED, ADL_Overdrive5_ODParameters_Get, (int iAdapterIndex, ADLODParameters* lpOdParameters), (iAdapterIndex, lpOdParameters)) \
    X(ANSWERED, ADL_Overdrive5_ODPerformanceLevels_Get, (int iAdapterIndex, int iDefault, ADLODPerformanceLevels* lpOdPerformanceLevels), (iAdapterIndex, iDefault, lpOdPerformanceLevels)) \
    X(ANSWERED, ADL_Overdrive5_ODPerformanceLevels_Set, (int iAdapterIndex, ADLODPerformanceLevels* lpOdPerformanceLevels), (iAdapterIndex, lpOdPerformanceLevels)) \
    X(REFUSED, ADL_Overdrive5_PowerControlInfo_Get, (int iAdapterIndex, ADLPowerControlInfo* lpPowerControlInfo), (iAdapterIndex, lpPowerControlInfo)) \
    X(REFUSED, ADL_Overdrive5_PowerControl_Get, (int iAdapterIndex, int* lpCurrentValue, int* lpDefaultValue), (iAdapterIndex, lpCurrentValue, lpDefaultValue)) \
    X(REFUSED, ADL_Overdrive5_PowerControl_Set, (int iAdapterIndex, int iValue), (iAdapterIndex, iValue)) \
    X(REFUSED, ADL_Overdrive6_CurrentStatus_Get, (int iAdapterIndex, ADLOD6CurrentStatus* lpCurrentStatus), (iAdapterIndex, lpCurrentStatus)) \
    X(REFUSED, ADL_Overdrive6_VoltageControlInfo_Get, (int iAdapterIndex, ADLOD6VoltageControlInfo* lpVoltageControlInfo), (iAdapterIndex, lpVoltageControlInfo)) \
    X(REFUSED, ADL_Overdrive6_VoltageControl_Get, (int iAdapterIndex, int* lpCurrentValue, int* lpDefaultValue), (iAdapterIndex, lpCurrentValue, lpDefaultValue)) \
    X(REFUSED, ADL_Overdrive6_VoltageControl_Set, (int iAdapterIndex, int iValue), (iAdapterIndex, iValue)) \
    X(REFUSED, ADL_Overdrive6_FanSpeed_Get, (int iAdapterIndex, ADLOD6FanSpeedInfo* lpFanSpeedInfo), (iAdapterIndex, lpFanSpeedInfo)) \
    X(REFUSED, ADL_Overdrive6_FanSpeed_Set, (int iAdapterIndex, ADLOD6FanSpeedValue* lpFanSpeedValue), (iAdapterIndex, lpFanSpeedValue)) \
    X(REFUSED, ADL_Overdrive6_FanSpeed_Reset, (int iAdapterIndex), (iAdapterIndex)) \
    X(REFUSED, ADL_Overdrive6_ThermalController_Caps, (int iAdapterIndex, ADLOD6ThermalControllerCaps* lpThermalControllerCaps), (iAdapterIndex, lpThermalControllerCaps)) \
    X(REFUSED, ADL_Overdrive6_Temperature_Get, (int iAdapterIndex, int* lpTemperature), (iAdapterIndex, lpTemperature)) \
    X(REFUSED, ADL_Overdrive6_Capabilities_Get, (int iAdapterIndex, ADLOD6Capabilities* lpODCapabilities), (iAdapterIndex, lpODCapabilities)) \
    X(REFUSED, ADL_Overdrive6_PowerControl_Caps, (int iAdapterIndex, int* lpSupported), (iAdapterIndex, lpSupported)) \
    X(REFUSED, ADL_Overdrive6_PowerControlInfo_Get, (int iAdapterIndex, ADLOD6PowerControlInfo* lpPowerControlInfo), (iAdapterIndex, lpPowerControlInfo)) \
    X(REFUSED, ADL_Overdrive6_PowerControl_Get, (int iAdapterIndex, int* lpCurrentValue, int* lpDefaultValue), (iAdapterIndex, lpCurrentValue, lpDefaultValue)) \
    X(REFUSED, ADL_Overdrive6_PowerControl_Set, (int iAdapterIndex, int iValue), (iAdapterIndex, iValue)) \
    X(REFUSED, ADL_Overdrive6_StateInfo_Get, (int iAdapterIndex, int iStateType, ADLOD6StateInfo* lpStateInfo), (iAdapterIndex, iStateType, lpStateInfo)) \
    X(REFUSED, ADL_Overdrive6_State_Set, (int iAdapterIndex, int iStateType, ADLOD6StateInfo* lpStateInfo), (iAdapterIndex, iStateType, lpStateInfo)) \
    X(CONTEXT, ADL2_Main_Control_Create, (ADL_MAIN_MALLOC_CALLBACK callback, int iEnumConnectedAdapters, ADL_CONTEXT_HANDLE* context), (callback, iEnumConnectedAdapters, context)) \
    X(CONTEXT, ADL2_Main_Control_Refresh, (ADL_CONTEXT_HANDLE context), (context)) \
    X(CONTEXT, ADL2_Main_Control_Destroy, (ADL_CONTEXT_HANDLE context), (context)) \
    X(REFUSED, ADL2_OverdriveN_Capabilities_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNCapabilities* lpODCapabilities), (context, iAdapterIndex, lpODCapabilities)) \
    X(REFUSED, ADL2_OverdriveN_SystemClocks_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevels* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_SystemClocks_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevels* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_MemoryClocks_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevels* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_MemoryClocks_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevels* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_FanControl_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNFanControl* lpODFanSpeed), (context, iAdapterIndex, lpODFanSpeed)) \
    X(REFUSED, ADL2_OverdriveN_FanControl_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNFanControl* lpODFanControl), (context, iAdapterIndex, lpODFanControl)) \
    X(REFUSED, ADL2_OverdriveN_PowerLimit_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPowerLimitSetting* lpODPowerLimit), (context, iAdapterIndex, lpODPowerLimit)) \
    X(REFUSED, ADL2_OverdriveN_PowerLimit_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPowerLimitSetting* lpODPowerLimit), (context, iAdapterIndex, lpODPowerLimit)) \
    X(REFUSED, ADL2_OverdriveN_Temperature_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iTemperatureType, int* iTemperature), (context, iAdapterIndex, iTemperatureType, iTemperature)) \
    X(REFUSED, ADL2_OverdriveN_PerformanceStatus_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceStatus* lpODPerformanceStatus), (context, iAdapterIndex, lpODPerformanceStatus)) \
    X(REFUSED, ADL2_OverdriveN_Test_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iEnabled), (context, iAdapterIndex, iEnabled)) \
    X(REFUSED, ADL2_OverdriveN_CountOfEvents_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iEventCounterType, int* lpEventCount), (context, iAdapterIndex, iEventCounterType, lpEventCount)) \
    X(REFUSED, ADL2_OverdriveN_CapabilitiesX2_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNCapabilitiesX2* lpODCapabilities), (context, iAdapterIndex, lpODCapabilities)) \
    X(REFUSED, ADL2_OverdriveN_SystemClocksX2_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevelsX2* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_SystemClocksX2_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevelsX2* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_MemoryClocksX2_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevelsX2* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_MemoryClocksX2_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLODNPerformanceLevelsX2* lpODPerformanceLevels), (context, iAdapterIndex, lpODPerformanceLevels)) \
    X(REFUSED, ADL2_OverdriveN_SettingsExt_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int* lpOverdriveNExtCapabilities, int* lpNumberOfODNExtFeatures, ADLODNExtSingleInitSetting** lppInitSettingList, int** lppCurrentSettingList), (context, iAdapterIndex, lpOverdriveNExtCapabilities, lpNumberOfODNExtFeatures, lppInitSettingList, lppCurrentSettingList)) \
    X(REFUSED, ADL2_OverdriveN_SettingsExt_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iNumberOfODNExtFeatures, int* lpItemValueValidList, int* lpItemValueList), (context, iAdapterIndex, iNumberOfODNExtFeatures, lpItemValueValidList, lpItemValueList)) \
    X(REFUSED, ADL2_Overdrive8_Init_Setting_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLOD8InitSetting* lpInitSetting), (context, iAdapterIndex, lpInitSetting)) \
    X(REFUSED, ADL2_Overdrive8_Current_Setting_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLOD8CurrentSetting* lpCurrentSetting), (context, iAdapterIndex, lpCurrentSetting)) \
    X(REFUSED, ADL2_Overdrive8_Setting_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLOD8SetSetting* lpSetSetting, ADLOD8CurrentSetting* lpCurrentSetting), (context, iAdapterIndex, lpSetSetting, lpCurrentSetting)) \
    X(REFUSED, ADL2_New_QueryPMLogData_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, ADLPMLogDataOutput* lpDataOutput), (context, iAdapterIndex, lpDataOutput)) \
    X(REFUSED, ADL2_Overdrive8_Init_SettingX2_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int* lpOverdrive8Capabilities, int* lpNumberOfFeatures, ADLOD8SingleInitSetting** lppInitSettingList), (context, iAdapterIndex, lpOverdrive8Capabilities, lpNumberOfFeatures, lppInitSettingList)) \
    X(REFUSED, ADL2_Overdrive8_Current_SettingX2_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int* lpNumberOfFeatures, int** lppCurrentSettingList), (context, iAdapterIndex, lpNumberOfFeatures, lppCurrentSettingList)) \
    X(DRIVER_ONLY, ADL2_Adapter_RegValueString_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iDriverPathOption, const char* szSubKey, const char* szKeyName, int iSize, char* lpKeyValue), (context, iAdapterIndex, iDriverPathOption, szSubKey, szKeyName, iSize, lpKeyValue)) \
    X(DRIVER_ONLY, ADL2_Adapter_RegValueString_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iDriverPathOption, const char* szSubKey, const char* szKeyName, int iSize, char* lpKeyValue), (context, iAdapterIndex, iDriverPathOption, szSubKey, szKeyName, iSize, lpKeyValue)) \
    X(DRIVER_ONLY, ADL2_Adapter_RegValueInt_Set, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iDriverPathOption, const char* szSubKey, const char* szKeyName, int iKeyValue), (context, iAdapterIndex, iDriverPathOption, szSubKey, szKeyName, iKeyValue)) \
    X(DRIVER_ONLY, ADL2_Adapter_RegValueInt_Get, (ADL_CONTEXT_HANDLE context, int iAdapterIndex, int iDriverPathOption, const char* szSubKey, const char* szKeyName, int* lpKeyValue), (context, iAdapterIndex, iDriverPathOption, szSubKey, szKeyName, lpKeyValue))

// Position of every entry point in the binding table.
enum ADL_INTERFACE_ENTRY_POINT
{
// Turns a row into one enumerator by putting ADL_EP_ before the entry point name and dropping the
// kind, parameters and arguments. ADL_Adapter_ID_Get, for example, becomes
// ADL_EP_ADL_Adapter_ID_Get. The prefix keeps the enumerators apart from the class members, which
// carry the bare name. The comma belongs to the macro because the list puts nothing between its
// rows; without it the enumerators would run together.
#define ADL_INTERFACE_ENTRY_POINT_INDEX(kind, name, params, args) ADL_EP_##name,
    // No enumerator has an explicit value, so numbering starts at 0 and follows the row order:
    // ADL_Main_Control_Create is 0, ADL_Adapter_NumberOfAdapters_Get is 3,
    // ADL2_Main_Control_Create is 44 and the last row, ADL2_Adapter_RegValueInt_Get, is 76.
    // ADL_EP_COUNT comes after the expansion and so equals the number of rows; it sizes the
    // m_pEntryPoints array of CATIADLInterface. A row inserted in the middle raises the value of
    // each later one by 1, so code should use the enumerators and not their numbers, and
    // ADL_EP_COUNT must stay last.
    ADL_INTERFACE_ENTRY_POINTS(ADL_INTERFACE_ENTRY_POINT_INDEX)
#undef ADL_INTERFACE_ENTRY_POINT_INDEX
    ADL_EP_COUNT
};

// Stops the build when a row is added or lost without this number being changed too, for example
// 78 after one new row. It checks the count only: two rows swapped, or one replaced by another,
// still pass. The count also fixes the layout of CATIADLInterface, where m_pEmulator follows the
// pointer array, and of CATIADLWrapper, which holds the interface by value ahead of its other
// data. After a change of the count, all code that uses these classes has to be compiled again, or
// it would work with old sizes and member offsets.
static_assert(ADL_EP_COUNT == 77, "the binding table holds 77 entry points");
