// CNVAPIEmulatorGPUI2CDevice: an emulated I2C device's register file.
#include "NVAPIEmulatorGPUI2CDevice.h"

#include <cstring>

#include "emulators/EmulatorDescriptionFile.h"

CNVAPIEmulatorGPUI2CDevice::CNVAPIEmulatorGPUI2CDevice()
    : m_dwBus(0), m_dwDev(0)
{
    // Gives the registers defined contents before the first Init; Init itself does not clear them
    // again.
    memset(m_data, 0, sizeof(m_data));
}

CNVAPIEmulatorGPUI2CDevice::~CNVAPIEmulatorGPUI2CDevice()
{
}

int CNVAPIEmulatorGPUI2CDevice::Init(const char* lpFilePath, int nGpu, int nBus, DWORD dwAddress)
{
    // The temporary description file lives only until the other overload returns.
    return Init(CEmulatorDescriptionFile(lpFilePath), nGpu, nBus, dwAddress);
}

int CNVAPIEmulatorGPUI2CDevice::Init(const CEmulatorDescriptionFile& file, int nGpu, int nBus, DWORD dwAddress)
{
    // Bus and address are stored before the read, so they change whatever ReadI2CDump returns.
    m_dwBus = (DWORD)nBus;
    m_dwDev = dwAddress;
    return file.ReadI2CDump(nGpu, nBus, dwAddress, m_data);
}
