// CIGCLWrapper: the Intel graphics adapters of the machine through the Intel Graphics
// Control Library. Holds per GPU its device handle, PCI bus and device number and two
// power telemetry samples (the current one and the one before it), from which the
// per-GPU object derives its readings. Intel GPUs are monitored only.
//
// GPUs are ordered by PCI location. A GPU is sampled at most once per host polling stamp
// (SetTimestamp), however many readings are asked for.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "igcl/IgclRecords.h"

class CD3DKMTWrapper;

#define IGCL_MAX_GPUS 256

class GPUHAL_API CIGCLWrapper
{
public:
    CIGCLWrapper();
    // Runs Uninit.
    virtual ~CIGCLWrapper();

    // Opens the control library and accepts its Intel graphics devices; pD3DKMTWrapper
    // (may be NULL) locates a device whose PCI properties the driver cannot give. 1 when
    // at least one GPU was accepted.
    int Init(CD3DKMTWrapper* pD3DKMTWrapper);
    // Closes the API handle; the GPUs and their samples stay.
    void Uninit();

    int IsInitialized();
    DWORD GetGpuCount();
    // Low 32 bits of the driver version of the first GPU.
    DWORD GetVersion();

    // Bus and device as found by Init (0 when unknown), function 0; any pointer may be
    // NULL. 0 for a GPU at or above the count.
    int GetLocation(DWORD dwGpu, DWORD* pdwBus, DWORD* pdwDevice, DWORD* pdwFunction);
    int GetName(DWORD dwGpu, CString& strName);
    int GetLUID(DWORD dwGpu, LUID& luid);
    // Not offered by the driver: always 0.
    int GetTotalVideomemory(DWORD dwGpu, DWORD& dwTotal);

    void SetTimestamp(DWORD dwTimestamp);
    // Takes a new sample of the GPU unless it was already sampled at the present stamp:
    // the current sample becomes the previous one. 1 when a new sample was read.
    int RetreivePowerTelemetry(DWORD dwGpu);
    // The GPU's samples; NULL for a GPU at or above the count.
    ctl_power_telemetry_t* GetCurrentPowerTelemetry(DWORD dwGpu);
    ctl_power_telemetry_t* GetPreviousPowerTelemetry(DWORD dwGpu);

private:
    // The wrapper owns its API handle: it is never copied.
    CIGCLWrapper(const CIGCLWrapper&) = delete;
    CIGCLWrapper& operator=(const CIGCLWrapper&) = delete;

    // Zeroes everything but the API handle.
    void Clear();
    int ReadDeviceProperties(ctl_device_adapter_handle_t hDevice, ctl_device_adapter_properties_t* pProperties,
                             LUID* pLuid);
    void LocateGpu(DWORD dwGpu, CD3DKMTWrapper* pD3DKMTWrapper);
    void SortGpusByLocation();

    int m_bInitialized;
    DWORD m_dwVersion;
    DWORD m_dwGpuCount;
    ctl_api_handle_t m_hAPIHandle;
    ctl_device_adapter_handle_t m_hDevices[IGCL_MAX_GPUS];
    DWORD m_dwBus[IGCL_MAX_GPUS];
    DWORD m_dwDevice[IGCL_MAX_GPUS];
    DWORD m_dwTimestamp;
    DWORD m_dwTelemetryTimestamp[IGCL_MAX_GPUS];
    ctl_power_telemetry_t m_currentTelemetry[IGCL_MAX_GPUS];
    ctl_power_telemetry_t m_previousTelemetry[IGCL_MAX_GPUS];
};
