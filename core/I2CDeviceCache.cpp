#include "I2CDeviceCache.h"

CI2CDeviceCache::CI2CDeviceCache()
{
}

CI2CDeviceCache::~CI2CDeviceCache()
{
}
