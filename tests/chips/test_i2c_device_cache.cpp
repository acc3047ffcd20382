// The I2C detection cache and the GPU object's switch in front of it.
#include <gtest/gtest.h>

#include "FakeGpu.h"
#include "I2CDeviceCache.h"

namespace
{

// A miss must leave both output arguments as they were, which the 0xAA and 0xBB seeds make
// visible. Keys are compared as text: "70" is the decimal form of 0x46 and still misses.
TEST(I2CDeviceCache, KeysCompareExactly)
{
    CI2CDeviceCache cache;
    DWORD dwBus = 0xAA, dwAddress = 0xBB;
    EXPECT_EQ(0, cache.Get(dwBus, dwAddress, "0x20", "CHL8266"));
    EXPECT_EQ(0xAAu, dwBus);
    EXPECT_EQ(0xBBu, dwAddress);

    cache.Set(1, 0x46, "0x46", "CHL8266");
    EXPECT_EQ(1, cache.Get(dwBus, dwAddress, "0x46", "CHL8266"));
    EXPECT_EQ(1u, dwBus);
    EXPECT_EQ(0x46u, dwAddress);

    // Case, the other key, and filter texts that only mean the same do not match.
    EXPECT_EQ(0, cache.Get(dwBus, dwAddress, "0x46", "chl8266"));
    EXPECT_EQ(0, cache.Get(dwBus, dwAddress, "0X46", "CHL8266"));
    EXPECT_EQ(0, cache.Get(dwBus, dwAddress, "70", "CHL8266"));
    EXPECT_EQ(0, cache.Get(dwBus, dwAddress, "0x46", "CHL8318"));
}

// The filter text and the part name together form the key, so the same filter with two names makes
// two entries.
TEST(I2CDeviceCache, OneEntryPerKeyPair)
{
    CI2CDeviceCache cache;
    cache.Set(0, 0x20, "f", "A");
    cache.Set(0, 0x21, "f", "B");
    // The third Set repeats the pair f and A, so it overwrites bus 0, address 0x20 with bus 2,
    // address 0x30 and the count stays 2.
    cache.Set(2, 0x30, "f", "A");  // update only
    EXPECT_EQ(2, cache.GetCount());

    DWORD dwBus = 0, dwAddress = 0;
    ASSERT_EQ(1, cache.Get(dwBus, dwAddress, "f", "A"));
    EXPECT_EQ(2u, dwBus);
    EXPECT_EQ(0x30u, dwAddress);

    cache.Destroy();
    EXPECT_EQ(0, cache.GetCount());
    EXPECT_EQ(0, cache.Get(dwBus, dwAddress, "f", "A"));
    // The cache stays usable after Destroy, and empty strings are ordinary keys.
    cache.Set(1, 0x10, "", "");
    EXPECT_EQ(1, cache.Get(dwBus, dwAddress, "", ""));
}

TEST(I2CDeviceCache, GpuSwitchAndReset)
{
    CFakeGpu gpu;
    DWORD dwBus = 0, dwAddress = 0;
    gpu.SetI2CDeviceDetectionCache(1, 0x4C, "0x4C", "LM96163");
    EXPECT_EQ(1, gpu.GetI2CDeviceDetectionCache(dwBus, dwAddress, "0x4C", "LM96163"));

    // Switching off blocks lookups and stores but keeps the entries, so the 0x4C entry is back
    // once the switch is on.
    gpu.SetI2CDeviceDetectionCache((DWORD)0);
    EXPECT_EQ(0, gpu.GetI2CDeviceDetectionCache(dwBus, dwAddress, "0x4C", "LM96163"));
    gpu.SetI2CDeviceDetectionCache(2, 0x2E, "0x2E", "NCT7511Y");  // not stored
    gpu.SetI2CDeviceDetectionCache((DWORD)1);
    EXPECT_EQ(0, gpu.GetI2CDeviceDetectionCache(dwBus, dwAddress, "0x2E", "NCT7511Y"));
    EXPECT_EQ(1, gpu.GetI2CDeviceDetectionCache(dwBus, dwAddress, "0x4C", "LM96163"));

    // The switch is on here, so the miss comes from the dropped entry.
    gpu.ResetI2CDeviceDetectionCache();
    EXPECT_EQ(0, gpu.GetI2CDeviceDetectionCache(dwBus, dwAddress, "0x4C", "LM96163"));
}

}  // namespace
