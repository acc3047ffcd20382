// The chip test fixture itself: the fake GPU's four I2C operations reach the fake chips
// (PMBus words low byte first, pages, failures, write-and-read that can be removed).
#include <gtest/gtest.h>

#include "FakeGpu.h"

namespace
{

TEST(FakeGpu, I2COperationsReachTheChips)
{
    CFakeGpu gpu(2);
    EXPECT_EQ(2u, gpu.I2CGetBusNum());
    CFakeI2CChip* pChip = gpu.AddChip(1, 0x70);
    pChip->SetWord(0x8B, 0x1234);

    BYTE word[2] = {0, 0};
    ASSERT_TRUE(gpu.I2CRead(1, 0x70, 0x8B, word, 2));
    EXPECT_EQ(0x34, word[0]);
    EXPECT_EQ(0x12, word[1]);
    EXPECT_FALSE(gpu.I2CRead(0, 0x70, 0x8B, word, 2));  // no chip on bus 0

    BYTE value = 0x5A;
    ASSERT_TRUE(gpu.I2CWrite(1, 0x70, 0x21, &value, 1));
    EXPECT_EQ(0x5A, pChip->GetRegister(0x21));
    pChip->SetWriteFailure(0x21, 1);
    value = 0x00;
    EXPECT_FALSE(gpu.I2CWrite(1, 0x70, 0x21, &value, 1));
    EXPECT_EQ(0x5A, pChip->GetRegister(0x21));

    BYTE out = 0x8B;
    BYTE in[2] = {0, 0};
    ASSERT_TRUE(gpu.I2CWriteAndRead(1, 0x70, &out, 1, in, 2));
    EXPECT_EQ(0x34, in[0]);
    gpu.Buses().SetWriteAndReadSupported(0);
    EXPECT_FALSE(gpu.I2CWriteAndRead(1, 0x70, &out, 1, in, 2));

    // The plain read and the read half of the one write-and-read that got through.
    EXPECT_EQ(2u, gpu.Buses().CountTransfers(1, 0x70, 0x8B, FAKE_I2C_READ));
    gpu.ClearLog();
    EXPECT_EQ(0u, gpu.GetTransferCount());
}

TEST(FakeGpu, PagedChip)
{
    CFakeGpu gpu;
    CFakeI2CChip* pChip = gpu.AddChip(0, 0x20);
    pChip->EnablePages(2);
    pChip->SetWord(0x8D, 450, 0);
    pChip->SetWord(0x8D, 610, 1);

    BYTE page = 1;
    ASSERT_TRUE(gpu.I2CWrite(0, 0x20, 0x00, &page, 1));
    BYTE word[2] = {0, 0};
    ASSERT_TRUE(gpu.I2CRead(0, 0x20, 0x8D, word, 2));
    EXPECT_EQ(610, word[0] | (word[1] << 8));
}

}  // namespace
