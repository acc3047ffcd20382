/*
 * Calls the library's exported C function and expects version 0x00010000.
 */
#include <gtest/gtest.h>

#include "GpuHalApi.h"

extern "C" GPUHAL_API unsigned int GpuHalGetVersion();

TEST(LibraryDll, ExportedEntryIsReachable)
{
    EXPECT_EQ(GpuHalGetVersion(), 0x00010000u);
}
