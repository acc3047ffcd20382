// CNVAPIWrapper: the one object through which the library talks to all NVIDIA GPUs
// (first version: the lifecycle that CHAL drives). Abstract: the host derives its own
// wrapper and implements PostInit.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class CNVAPIEmulator;

class GPUHAL_API CNVAPIWrapper
{
public:
    CNVAPIWrapper();
    // The host's hook, called last in Init.
    virtual void PostInit() = 0;
    virtual ~CNVAPIWrapper();

    void SetEmulator(CNVAPIEmulator* pEmulator);
    CNVAPIEmulator* GetEmulator();

    int Init();
    int IsInitialized();
    // All physical GPUs; dwGpu is selected, bCaps probes the capabilities.
    int SelectDevices(DWORD dwGpu, int bCaps);
    DWORD GetGpuCount();

private:
    CNVAPIWrapper(const CNVAPIWrapper&) = delete;
    CNVAPIWrapper& operator=(const CNVAPIWrapper&) = delete;

    CNVAPIEmulator* m_pEmulator;  // not owned (CHAL's)
};
