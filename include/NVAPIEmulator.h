// CNVAPIEmulator: fake NVIDIA GPUs and displays described by a text file. While it is
// initialised and attached to a CNVAPIInterface, it answers the identification,
// display, thermal, cooler, performance clock and I2C calls in place of the driver.
// Build records such a file from the real driver.
//
// Handles: the GPU at list position n is 0xBB0000 + n, the display at position n is
// 0xDE0000 + n; any other handle names nothing and is answered NVAPI_INVALID_ARGUMENT.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "NVAPIEmulatorDisplay.h"
#include "NVAPIEmulatorGPU.h"
#include "nvapi/NvApi.h"

class CEmulatorDescriptionFile;
class CNVAPIInterface;

#define NVAPI_EMULATOR_GPU_HANDLE_BASE 0xBB0000u
#define NVAPI_EMULATOR_DISPLAY_HANDLE_BASE 0xDE0000u

class GPUHAL_API CNVAPIEmulator
{
public:
    enum
    {
        MAX_GPUS = NVAPI_MAX_PHYSICAL_GPUS,  // GPUs one enumeration hands out
        MAX_BUILD_DISPLAYS = 8               // displays recorded by Build
    };

    CNVAPIEmulator();
    virtual ~CNVAPIEmulator();

    // Reads the GPUs and, when there is one, the displays; nonzero when a GPU was read.
    int Init(const char* lpFilePath);
    int IsInitialized();

    int InitGPUs(const char* lpFilePath);
    int InitDisplays(const char* lpFilePath);
    void UninitGPUs();
    void UninitDisplays();

    CNVAPIEmulatorGPU* GetGPU(NvPhysicalGpuHandle__* hGpu);
    CNVAPIEmulatorDisplay* GetDisplay(NvDisplayHandle__* hDisplay);
    DWORD GetGpuCount() const;
    DWORD GetDisplayCount() const;

    // Records the description file from the driver reached through pNvApi.
    int Build(CNVAPIInterface* pNvApi, const char* lpFilePath);

    // Emulated driver calls.
    _NvAPI_Status GetPhysicalGPUHandles(NvPhysicalGpuHandle__** phGpus, DWORD* pCount);
    _NvAPI_Status EnumNvidiaDisplayHandle(DWORD dwIndex, NvDisplayHandle__** phDisplay);
    _NvAPI_Status GetAssociatedNvidiaDisplayName(NvDisplayHandle__* hDisplay, char* szName);
    _NvAPI_Status GetUnAttachedAssociatedNvidiaDisplayName(NvUnAttachedDisplayHandle__* hDisplay, char* szName);
    _NvAPI_Status GetDisplayDriverVersion(NvDisplayHandle__* hDisplay, NV_DISPLAY_DRIVER_VERSION* pVersion);
    _NvAPI_Status GetPhysicalGPUFromDisplay(NvDisplayHandle__* hDisplay, NvPhysicalGpuHandle__** phGpus, DWORD* pCount);
    _NvAPI_Status GetGPUIDFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu, DWORD* pGpuId);
    _NvAPI_Status GpuGetBusId(NvPhysicalGpuHandle__* hGpu, DWORD* pBusId);
    _NvAPI_Status GpuGetBusSlotId(NvPhysicalGpuHandle__* hGpu, DWORD* pSlotId);
    _NvAPI_Status GpuGetPCIIdentifiers(NvPhysicalGpuHandle__* hGpu, DWORD* pDevice, DWORD* pSubsystem, DWORD* pRevision, DWORD* pExtDevice);
    _NvAPI_Status GpuGetFullName(NvPhysicalGpuHandle__* hGpu, char* szName);
    _NvAPI_Status GpuGetShortName(NvPhysicalGpuHandle__* hGpu, char* szName);
    _NvAPI_Status GpuGetThermalSettings(NvPhysicalGpuHandle__* hGpu, DWORD dwSensor, NV_GPU_THERMAL_SETTINGS_V2* pSettings);
    _NvAPI_Status GpuGetCoolerSettings(NvPhysicalGpuHandle__* hGpu, DWORD dwCooler, NV_GPU_GETCOOLER_SETTINGS_V4* pSettings);
    _NvAPI_Status GpuSetCoolerLevels(NvPhysicalGpuHandle__* hGpu, DWORD dwCooler, NV_GPU_SETCOOLER_LEVEL_V2* pLevels);
    _NvAPI_Status GpuGetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
    _NvAPI_Status GpuSetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable);
    // -5 for a handle that names no GPU; else 1 when one byte was moved, 0 otherwise.
    int GpuI2CRead(NvPhysicalGpuHandle__* hGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);
    int GpuI2CWrite(NvPhysicalGpuHandle__* hGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength);

protected:
    // The same from a description file that Init reads once for both lists.
    int InitGPUs(const CEmulatorDescriptionFile& file);
    int InitDisplays(const CEmulatorDescriptionFile& file);

    CList<CNVAPIEmulatorGPU*, CNVAPIEmulatorGPU*> m_gpus;
    CList<CNVAPIEmulatorDisplay*, CNVAPIEmulatorDisplay*> m_displays;
    int m_bInitialized;

private:
    CNVAPIEmulator(const CNVAPIEmulator&) = delete;
    CNVAPIEmulator& operator=(const CNVAPIEmulator&) = delete;
};
