// CNVAPIWrapperState: the selection block of the NVIDIA wrapper - the table of NVIDIA GPUs
// (handles, GPU IDs, PCI bus and slot IDs, capability words) and the current selection on
// which every per-GPU operation of CNVAPIWrapper works. The wrapper snapshots and restores
// it whole (RestoreDevice, SortGpus), so it is a plain copyable block.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "nvapi/NvApi.h"

// GPUs the wrapper's table holds.
#define NVAPI_WRAPPER_MAX_GPUS 256
// Characters of the selected display device name, terminator included.
#define NVAPI_WRAPPER_DEVICE_NAME_SIZE MAX_PATH

class GPUHAL_API CNVAPIWrapperState
{
public:
    CNVAPIWrapperState();
    CNVAPIWrapperState(const CNVAPIWrapperState& other) = default;
    CNVAPIWrapperState& operator=(const CNVAPIWrapperState& other) = default;
    virtual ~CNVAPIWrapperState();

    // Zeroes every field.
    void Reset();
    // Copies every field of pOther; resets when pOther is NULL.
    void Init(CNVAPIWrapperState* pOther);

    NvDisplayHandle__* m_hDisplay;  // set by SelectDevice, cleared by a selection by location
    NvPhysicalGpuHandle__* m_hGpus[NVAPI_WRAPPER_MAX_GPUS];
    NvPhysicalGpuHandle__* m_hGpu;         // selected GPU, NULL = none
    NvPhysicalGpuHandle__* m_hDisplayGpu;  // GPU of the selected display device
    DWORD m_dwGpuCount;
    char m_szDevice[NVAPI_WRAPPER_DEVICE_NAME_SIZE];  // empty after SelectDevices
    DWORD m_dwSelectedGpu;
    DWORD m_dwGpuIDs[NVAPI_WRAPPER_MAX_GPUS];
    DWORD m_dwBusIDs[NVAPI_WRAPPER_MAX_GPUS];   // 0 when unknown
    DWORD m_dwSlotIDs[NVAPI_WRAPPER_MAX_GPUS];  // 0 when unknown
    BYTE m_bSelectedBus;  // the three are nonzero only after a selection by location
    BYTE m_bSelectedDevice;
    BYTE m_bSelectedFunction;
    DWORD m_dwCaps[NVAPI_WRAPPER_MAX_GPUS];
    DWORD m_dwSelectedCaps;
};
