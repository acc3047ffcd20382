// CI2CDeviceCache: per-GPU cache of the I2C (bus, address) pairs found by child chip
// detection (first version).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

class GPUHAL_API CI2CDeviceCache
{
public:
    CI2CDeviceCache();
    virtual ~CI2CDeviceCache();

private:
    CI2CDeviceCache(const CI2CDeviceCache&) = delete;
    CI2CDeviceCache& operator=(const CI2CDeviceCache&) = delete;
};
