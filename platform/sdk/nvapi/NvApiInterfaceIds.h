// Interface ids of the NVIDIA driver interface: nvapi.dll's exported
// nvapi_QueryInterface maps each 32-bit id to the function that implements it.
#pragma once

// Library lifetime
#define NVAPI_ID_Initialize                                 0x0150E828u
// Closes what Initialize opened. Initialize has to succeed before the other driver calls are made,
// so this one belongs at the very end.
#define NVAPI_ID_Unload                                     0xD22BDD7Eu
// Turns a status code into text. The caller supplies the buffer, which needs
// NVAPI_SHORT_STRING_MAX (64) characters, terminator included.
#define NVAPI_ID_GetErrorString                             0x6C2D048Cu
#define NVAPI_ID_GetInterfaceVersionString                  0x01053FA5u
#define NVAPI_ID_SYS_GetDriverAndBranchVersion              0x2926AAADu

// Enumeration of GPUs and displays
#define NVAPI_ID_EnumPhysicalGPUs                           0xE5AC921Fu
// GPUs running in the compute-only (TCC) driver mode are missing from EnumPhysicalGPUs, so a full
// list takes both calls. Each call fills its own array of NVAPI_MAX_PHYSICAL_GPUS handles; two
// full enumerations would give 128.
#define NVAPI_ID_EnumTCCPhysicalGPUs                        0xD9930B07u
#define NVAPI_ID_EnumLogicalGPUs                            0x48B3EA59u
// Returns one handle per call for an index that starts at 0. The caller counts up until the driver
// answers with the end-of-enumeration status.
#define NVAPI_ID_EnumNvidiaDisplayHandle                    0x9ABDD40Du
// Displays outside the desktop have their own handle type, NvUnAttachedDisplayHandle. That is why
// the name and GPU lookups below exist in a second, unattached form.
#define NVAPI_ID_EnumNvidiaUnAttachedDisplayHandle          0x20DE9260u
#define NVAPI_ID_CreateDisplayFromUnAttachedDisplay         0x63F9799Eu
#define NVAPI_ID_GetAssociatedNvidiaDisplayName             0x22A78B05u
#define NVAPI_ID_GetUnAttachedAssociatedNvidiaDisplayName   0x4888D790u
#define NVAPI_ID_GetDisplayDriverVersion                    0xF951A4D1u
// Takes a display handle, whereas NVAPI_ID_GPU_GetMemoryInfo takes a physical GPU handle.
#define NVAPI_ID_GetDisplayDriverMemoryInfo                 0x774AA982u
#define NVAPI_ID_GetPhysicalGPUsFromDisplay                 0x34EF9506u
#define NVAPI_ID_GetPhysicalGPUFromUnAttachedDisplay        0x5018ED61u
#define NVAPI_ID_GetGPUIDfromPhysicalGPU                    0x6533EA3Eu
// Inverse of GetGPUIDfromPhysicalGPU: one maps a handle to a numeric id, the other maps the id
// back to a handle.
#define NVAPI_ID_GetPhysicalGPUFromGPUID                    0x5380AD1Au

// GPU identity
#define NVAPI_ID_GPU_GetFullName                            0xCEEE8E9Fu
#define NVAPI_ID_GPU_GetShortName                           0xD988F0F3u
#define NVAPI_ID_GPU_GetSerialNumber                        0x14B83A5Fu
#define NVAPI_ID_GPU_GetPCIIdentifiers                      0x2DDFB66Eu
#define NVAPI_ID_GPU_GetBusId                               0x1BE0B8E5u
#define NVAPI_ID_GPU_GetBusSlotId                           0x2A0A350Fu
#define NVAPI_ID_GPU_GetSystemType                          0xBAAABFCCu
#define NVAPI_ID_GPU_GetVbiosVersionString                  0xA561FD7Du
#define NVAPI_ID_GPU_GetPartitionCount                      0x86F05D7Au
#define NVAPI_ID_GPU_GetShaderPipeCount                     0x63E2F56Fu
#define NVAPI_ID_GPU_GetVPECount                            0xD8CBF37Bu
// NV_EDID_V3 is only forward-declared, so callers can pass a pointer to it but cannot create one
// or read its fields.
#define NVAPI_ID_GPU_GetEDID                                0x37D32E69u

// Clocks and performance levels
#define NVAPI_ID_GPU_GetPerfClocks                          0x1EA54A3Bu
#define NVAPI_ID_GPU_SetPerfClocks                          0x07BCF4ACu
// Fills the PLL readings, with clocks at fixed offsets (NV_GPU_CLOCK_INFO_V2).
// GetAllClockFrequencies instead fills an array indexed by clock domain and lets the caller choose
// current, base or boost clocks.
#define NVAPI_ID_GPU_GetAllClocks                           0x1BD69F49u
#define NVAPI_ID_GPU_GetAllClockFrequencies                 0xDCB616C3u
#define NVAPI_ID_GPU_GetCurrentPstate                       0x927DA4F6u
#define NVAPI_ID_GPU_GetPstatesInfo                         0xBA94C56Eu
// Differs from GetPstatesInfo by an extra flags argument; NV_GPU_PSTATES_INFO_FLAG_DEFAULTS asks
// for the default values.
#define NVAPI_ID_GPU_GetPstatesInfoEx                       0x843C0256u
#define NVAPI_ID_GPU_SetPstatesInfo                         0xCDF27911u
#define NVAPI_ID_GPU_GetPstates20                           0x6FF81213u
#define NVAPI_ID_GPU_SetPstates20                           0x0F4DAE6Bu
#define NVAPI_ID_GPU_EnableOverclockedPstates               0xB23B70EEu
#define NVAPI_ID_GPU_GetPerfHybridMode                      0x5D7CCAEBu
#define NVAPI_ID_GPU_SetPerfHybridMode                      0x7BC207F8u
#define NVAPI_ID_GPU_PerfPoliciesGetInfo                    0x409D9841u
// Call PerfPoliciesGetInfo first: the status record takes that call's supportedMask as input and
// returns the active limits in activeMask.
#define NVAPI_ID_GPU_PerfPoliciesGetStatus                  0x3D358A0Cu
// Despite its name, this is the source of the engine utilisation percentages
// (NV_GPU_DYNAMIC_PSTATES_INFO_EX).
#define NVAPI_ID_GPU_GetDynamicPstatesInfoEx                0x60DED2EDu
#define NVAPI_ID_GPU_PerfClientLimitsGetStatus              0xE440B867u
#define NVAPI_ID_GPU_PerfClientLimitsSetStatus              0x39442CFBu

// Voltage/frequency curve
#define NVAPI_ID_GPU_ClockClientClkDomainsGetInfo           0x64B43A6Au
#define NVAPI_ID_GPU_ClockClientClkVfPointsGetInfo          0x507B4B59u
#define NVAPI_ID_GPU_ClockClientClkVfPointsGetStatus        0x21537AD4u
#define NVAPI_ID_GPU_ClockClientClkVfPointsGetControl       0x23F1B133u
#define NVAPI_ID_GPU_ClockClientClkVfPointsSetControl       0x0733E009u

// Voltage, power and thermal
#define NVAPI_ID_GPU_GetVoltageDomainsStatus                0xC16C7E2Cu
#define NVAPI_ID_GPU_GetVoltages                            0x7D656244u
#define NVAPI_ID_GPU_ClientVoltageRailsGetStatus            0x465F9BCFu
#define NVAPI_ID_GPU_ClientVoltageRailsGetControl           0x9DF23CA1u
#define NVAPI_ID_GPU_ClientVoltageRailsSetControl           0xB9306D9Bu
#define NVAPI_ID_GPU_ClientPowerPoliciesGetInfo             0x34206D86u
#define NVAPI_ID_GPU_ClientPowerPoliciesGetStatus           0x70916171u
#define NVAPI_ID_GPU_ClientPowerPoliciesSetStatus           0xAD95F5EDu
#define NVAPI_ID_GPU_ClientPowerTopologyGetInfo             0xA4DFD3F2u
#define NVAPI_ID_GPU_ClientPowerTopologyGetStatus           0xEDCF624Eu
#define NVAPI_ID_GPU_PowerMonitorGetInfo                    0xC12EB19Eu
#define NVAPI_ID_GPU_PowerMonitorGetStatus                  0xF40238EFu
#define NVAPI_ID_GPU_ClientThermalPoliciesGetInfo           0x0D258BB5u
#define NVAPI_ID_GPU_ClientThermalPoliciesGetStatus         0xE9C425A1u
#define NVAPI_ID_GPU_ClientThermalPoliciesSetStatus         0x34C0B13Du
#define NVAPI_ID_GPU_GetThermalSettings                     0xE3640A56u

// Fans
#define NVAPI_ID_GPU_GetCoolerSettings                      0xDA141340u
#define NVAPI_ID_GPU_SetCoolerLevels                        0x891FA0AEu
#define NVAPI_ID_GPU_RestoreCoolerSettings                  0x8F6ED0FBu
// The three policy table calls share an incomplete record type, so no code here can size or fill
// the table.
#define NVAPI_ID_GPU_GetCoolerPolicyTable                   0x0518A32Cu
#define NVAPI_ID_GPU_SetCoolerPolicyTable                   0x987947CDu
#define NVAPI_ID_GPU_RestoreCoolerPolicyTable               0xD8C4FE63u
// Gives a fan speed without the cooler settings record, whose tachometer fields exist only in the
// 0x30508 form.
#define NVAPI_ID_GPU_GetTachReading                         0x5F608315u
#define NVAPI_ID_GPU_ClientFanCoolersGetInfo                0xFB85B01Eu
// The status record holds its cooler count in a single BYTE, while the information and control
// records use a DWORD. Code copied between them must keep the right width.
#define NVAPI_ID_GPU_ClientFanCoolersGetStatus              0x35AED5E8u
#define NVAPI_ID_GPU_ClientFanCoolersGetControl             0x814B209Fu
#define NVAPI_ID_GPU_ClientFanCoolersSetControl             0xA58971A5u
#define NVAPI_ID_GPU_FanControlGetInfoEx                    0xDDDFDA38u
#define NVAPI_ID_GPU_FanCurveGetInfo                        0x52B76D12u
// The record is input as well as output: bit 0 of its flags, set before the call, selects the
// firmware's default curve. FanCurveGetInfo tells beforehand which fans have a curve (flag 0x4).
#define NVAPI_ID_GPU_FanCurveGetControl                     0xE543C540u
#define NVAPI_ID_GPU_FanCurveSetControl                     0xC181947Au

// I2C, memory and displays
#define NVAPI_ID_I2CRead                                    0x2FDE12C5u
#define NVAPI_ID_I2CWrite                                   0xE812EB07u
// The Ex forms take the same NV_I2C_INFO_V3 as the plain calls plus a second record,
// NV_I2C_INFO_EX, which is passed as zeros.
#define NVAPI_ID_I2CReadEx                                  0x4D7B0709u
#define NVAPI_ID_I2CWriteEx                                 0x283AC65Au
#define NVAPI_ID_GPU_GetMemoryInfo                          0x07F9B368u
// Normally called twice: first without an array to learn the count, then with an array of that
// many NV_GPU_DISPLAYIDS whose version words are set.
#define NVAPI_ID_GPU_GetConnectedDisplayIds                 0x0078DBA2u
#define NVAPI_ID_DISP_GetTiming                             0x175167E9u

// Driver settings (frame-rate limit)
#define NVAPI_ID_DRS_CreateSession                          0x0694D52Eu
// Every session from CreateSession needs this call, on failure paths too, or its memory stays
// allocated.
#define NVAPI_ID_DRS_DestroySession                         0xDAD9CFF8u
// A new session is empty. Load the settings before asking for the base profile or reading a
// setting.
#define NVAPI_ID_DRS_LoadSettings                           0x375DBD6Bu
// SetSetting and DeleteProfileSetting change only the session's copy; without this call the change
// is lost when the session is destroyed.
#define NVAPI_ID_DRS_SaveSettings                           0xFCBC7E14u
#define NVAPI_ID_DRS_GetBaseProfile                         0xDA8466A0u
#define NVAPI_ID_DRS_GetSetting                             0x73BF8338u
#define NVAPI_ID_DRS_SetSetting                             0x577DD202u
#define NVAPI_ID_DRS_DeleteProfileSetting                   0xE4A26362u
// The count argument works both ways: the array's capacity goes in (NVAPI_MAX_SETTING_IDS is 4096)
// and the number of ids written comes out.
#define NVAPI_ID_DRS_EnumAvailableSettingIds                0xF020614Au

// The frame-rate limiter setting of the base profile
#define NVAPI_SETTING_ID_FRAMERATE_LIMIT                    0x10834FEEu
