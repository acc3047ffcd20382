// CNVAPIEmulatorGPUI2CDevice: one emulated I2C device of an emulated NVIDIA GPU, a
// 256-byte register file read from the description file's register dump.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class CEmulatorDescriptionFile;

class GPUHAL_API CNVAPIEmulatorGPUI2CDevice
{
public:
    CNVAPIEmulatorGPUI2CDevice();
    virtual ~CNVAPIEmulatorGPUI2CDevice();

    // Sets bus and address and reads section "GPU%d_I2C%d_DEV%02X"; 1 when at least the
    // first dump line was complete.
    int Init(const char* lpFilePath, int nGpu, int nBus, DWORD dwAddress);
    // The same from a description file already read (the emulator reads it once).
    int Init(const CEmulatorDescriptionFile& file, int nGpu, int nBus, DWORD dwAddress);

    DWORD GetBus() const { return m_dwBus; }
    DWORD GetDev() const { return m_dwDev; }
    BYTE GetData(BYTE reg) const { return m_data[reg]; }
    void SetData(BYTE reg, BYTE value) { m_data[reg] = value; }

protected:
    DWORD m_dwBus;
    DWORD m_dwDev;
    BYTE m_data[256];
};
