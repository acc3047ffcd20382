// Entry points of the Intel Graphics Control Library (ControlLib32.dll). gpuhal.dll
// exports functions of these names that load the library from the system folder on the
// first ctlInit and forward every call to the library's function of the same name;
// ctlClose of the last open handle releases the library. Without a loaded library (or
// an export of that name) a call answers CTL_RESULT_ERROR_NOT_INITIALIZED; a library
// that cannot be loaded makes ctlInit answer CTL_RESULT_ERROR_LOAD.
#pragma once

#include "igcl/IgclRecords.h"

#ifndef CTL_APICALL
#define CTL_APICALL __cdecl
#endif

// Export attribute of the declarations: gpuhal.dll's own when nothing else is set (a
// fake library defines it before including this header).
#ifndef CTL_APIEXPORT
#ifdef GPUHAL_BUILDING
#define CTL_APIEXPORT __declspec(dllexport)
#else
#define CTL_APIEXPORT __declspec(dllimport)
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

CTL_APIEXPORT ctl_result_t CTL_APICALL ctlInit(ctl_init_args_t* pInitDesc, ctl_api_handle_t* phAPIHandle);
CTL_APIEXPORT ctl_result_t CTL_APICALL ctlClose(ctl_api_handle_t hAPIHandle);
// *pCount: with phDevices NULL, the number of devices; else the capacity of phDevices on
// entry and the number of handles written on return.
CTL_APIEXPORT ctl_result_t CTL_APICALL ctlEnumerateDevices(ctl_api_handle_t hAPIHandle, uint32_t* pCount,
                                                           ctl_device_adapter_handle_t* phDevices);
CTL_APIEXPORT ctl_result_t CTL_APICALL ctlGetDeviceProperties(ctl_device_adapter_handle_t hDAhandle,
                                                              ctl_device_adapter_properties_t* pProperties);
CTL_APIEXPORT ctl_result_t CTL_APICALL ctlPciGetProperties(ctl_device_adapter_handle_t hDAhandle,
                                                           ctl_pci_properties_t* pProperties);
CTL_APIEXPORT ctl_result_t CTL_APICALL ctlPowerTelemetryGet(ctl_device_adapter_handle_t hDeviceHandle,
                                                            ctl_power_telemetry_t* pTelemetryInfo);

#ifdef __cplusplus
}
#endif

typedef ctl_result_t(CTL_APICALL* PFN_ctlInit)(ctl_init_args_t*, ctl_api_handle_t*);
typedef ctl_result_t(CTL_APICALL* PFN_ctlClose)(ctl_api_handle_t);
typedef ctl_result_t(CTL_APICALL* PFN_ctlEnumerateDevices)(ctl_api_handle_t, uint32_t*, ctl_device_adapter_handle_t*);
typedef ctl_result_t(CTL_APICALL* PFN_ctlGetDeviceProperties)(ctl_device_adapter_handle_t, ctl_device_adapter_properties_t*);
typedef ctl_result_t(CTL_APICALL* PFN_ctlPciGetProperties)(ctl_device_adapter_handle_t, ctl_pci_properties_t*);
typedef ctl_result_t(CTL_APICALL* PFN_ctlPowerTelemetryGet)(ctl_device_adapter_handle_t, ctl_power_telemetry_t*);
