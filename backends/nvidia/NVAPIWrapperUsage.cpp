// CNVAPIWrapper: engine utilisation and video memory of the selected GPU.
#include "NVAPIWrapper.h"

// Reports percentages for four engines from one driver record; a null output is skipped.
int CNVAPIWrapper::GetUtilizations(DWORD* pGpu, DWORD* pFrameBuffer, DWORD* pVideo, DWORD* pBus)
{
    // Refreshes the handles first, since the call below uses m_hGpu.
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    NV_GPU_DYNAMIC_PSTATES_INFO_EX info;
    NvApiPrepareRecord(info, NV_GPU_DYNAMIC_PSTATES_INFO_EX_VER);
    if (m_interface.GpuGetDynamicPstatesInfoEx(m_state.m_hGpu, &info) != NVAPI_OK)
        return 0;

    // The two arrays run in parallel, so an output and its engine must keep the same position.
    DWORD* pOutputs[] = {pGpu, pFrameBuffer, pVideo, pBus};
    const DWORD dwEngines[] = {NV_UTILIZATION_GRAPHICS, NV_UTILIZATION_FRAME_BUFFER, NV_UTILIZATION_VIDEO,
                               NV_UTILIZATION_BUS};
    for (int i = 0; i < 4; i++)
    {
        if (!pOutputs[i])
            continue;
        // Bit 0 of present tells whether the engine reports at all; without it the output is
        // 0xFFFFFFFF, which differs from an idle engine's 0.
        const NV_GPU_UTILIZATION_ENTRY& entry = info.utilization[dwEngines[i]];
        *pOutputs[i] = (entry.present & 1) ? entry.percentage : 0xFFFFFFFF;
    }
    return 1;
}

int CNVAPIWrapper::GetDisplayDriverMemoryInfo(DWORD* pDedicated, DWORD* pAvailable, DWORD* pSystem, DWORD* pShared,
                                              DWORD* pCurrentAvailable)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    NV_DISPLAY_DRIVER_MEMORY_INFO_V3 info;
    // Driver 18499 gets the version 1 record and 18500 the version 2 record.
    DWORD dwVersion = m_dwVersion < 18500 ? NV_DISPLAY_DRIVER_MEMORY_INFO_VER_1 : NV_DISPLAY_DRIVER_MEMORY_INFO_VER_2;
    NvApiPrepareRecord(info, dwVersion);
    if (m_interface.GpuGetMemoryInfo(m_state.m_hGpu, &info) != NVAPI_OK)
    {
        // Older drivers answer through the GPU's display.
        NvDisplayHandle__* hDisplay = GetDisplayFromPhysicalGPU(m_state.m_hGpu);
        if (!hDisplay)
            return 0;
        // Prepared again so that nothing from the failed call remains in the record.
        NvApiPrepareRecord(info, dwVersion);
        if (m_interface.GetDisplayDriverMemoryInfo(hDisplay, &info) != NVAPI_OK)
            return 0;
    }
    if (pDedicated)
        *pDedicated = info.dedicatedVideoMemory;
    if (pAvailable)
        *pAvailable = info.availableDedicatedVideoMemory;
    if (pSystem)
        *pSystem = info.systemVideoMemory;
    if (pShared)
        *pShared = info.sharedSystemMemory;
    // The record's version number sits above bit 15. Version 1 lacks the current figure, so
    // 0xFFFFFFFF is reported instead.
    if (pCurrentAvailable)
        *pCurrentAvailable =
            (info.version >> 16) >= 2 ? info.curAvailableDedicatedVideoMemory : 0xFFFFFFFF;
    return 1;
}
