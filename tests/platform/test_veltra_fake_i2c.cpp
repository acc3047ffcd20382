// The fake I2C chips and bus sets of the hardware-access stand-in.
#include <gtest/gtest.h>

#include "FakeI2CChip.h"

namespace
{
// Every test gets a fresh object of this fixture, so the transfer log starts empty and log indexes
// can be given as fixed numbers. Bus 1 carries a chip at 0x20, while bus 0 exists but stays empty
// until a test adds something to it.
class FakeI2CBusSetTest : public ::testing::Test
{
protected:
    FakeI2CBusSetTest() : buses(2)
    {
        // The tests program and inspect registers through this pointer, while transfers reach the
        // same chip by bus and address.
        chip = buses.AddChip(1, 0x20);
    }

    // A bad index is reported without ending the test, because a fatal assertion cannot be used in
    // a function that returns a value. The caller then gets a zeroed record, so tests assert the
    // log count first.
    FAKE_I2C_TRANSFER Entry(DWORD i) const
    {
        FAKE_I2C_TRANSFER e{};
        EXPECT_TRUE(buses.GetLogEntry(i, &e));
        return e;
    }

    CFakeI2CBusSet buses;
    CFakeI2CChip* chip;
};

TEST_F(FakeI2CBusSetTest, ByteRegistersReadSequentiallyAndWrap)
{
    chip->SetRegister(0x10, 0xAB);
    chip->SetRegister(0x11, 0xCD);
    chip->SetRegister(0xFF, 0x11);
    chip->SetRegister(0x00, 0x22);

    BYTE data[2] = {};
    ASSERT_TRUE(buses.Read(1, 0x20, 0x10, data, 2));
    EXPECT_EQ(0xAB, data[0]);
    EXPECT_EQ(0xCD, data[1]);

    // The register number is eight bits wide, so the byte after 0xFF comes from 0x00.
    ASSERT_TRUE(buses.Read(1, 0x20, 0xFF, data, 2));
    EXPECT_EQ(0x11, data[0]);
    EXPECT_EQ(0x22, data[1]);  // wrapped to register 0x00
}

TEST_F(FakeI2CBusSetTest, WordRegistersGoLowByteFirstAndDoNotOverlapTheirNeighbours)
{
    // Each word register holds 16 bits of its own. With byte registers the second byte read from
    // 0x8B would come from 0x8C; here it is 0x12, the high byte of 0x1234.
    chip->SetWord(0x8B, 0x1234);
    chip->SetWord(0x8C, 0x5678);

    BYTE data[2] = {};
    ASSERT_TRUE(buses.Read(1, 0x20, 0x8B, data, 2));
    EXPECT_EQ(0x34, data[0]);
    EXPECT_EQ(0x12, data[1]);

    BYTE word[2] = {0xEF, 0xBE};
    // The bytes 0xEF, 0xBE form 0xBEEF because the low byte goes first.
    ASSERT_TRUE(buses.Write(1, 0x20, 0x8C, word, 2));
    EXPECT_EQ(0xBEEF, chip->GetWord(0x8C));
    EXPECT_EQ(0x1234, chip->GetWord(0x8B));

    // Three bytes from 0x8B: the word of 0x8B, then the low byte of 0x8C.
    BYTE three[3] = {};
    ASSERT_TRUE(buses.Read(1, 0x20, 0x8B, three, 3));
    // 0xEF is the low byte of the 0xBEEF written above, no longer 0x78 from 0x5678.
    EXPECT_EQ(0xEF, three[2]);
}

TEST_F(FakeI2CBusSetTest, PagesSelectedThroughRegisterZeroHaveTheirOwnMaps)
{
    // With pages enabled, register 0x00 selects the page instead of holding data. The last
    // argument of SetWord below names the page directly, whichever one is selected.
    chip->EnablePages(2);
    chip->SetWord(0x8B, 0x0100, 0);
    chip->SetWord(0x8B, 0x0200, 1);

    BYTE page = 1;
    ASSERT_TRUE(buses.Write(1, 0x20, 0x00, &page, 1));
    EXPECT_EQ(1u, chip->GetPage());

    BYTE data[2] = {};
    ASSERT_TRUE(buses.Read(1, 0x20, 0x8B, data, 2));
    EXPECT_EQ(0x00, data[0]);
    // The high byte tells the pages apart: 0x0200 on page 1 gives 0x02, while 0x0100 on page 0
    // would give 0x01.
    EXPECT_EQ(0x02, data[1]);

    // The start value differs from both page numbers, so a read that stores nothing cannot pass.
    BYTE readPage = 0xFF;
    ASSERT_TRUE(buses.Read(1, 0x20, 0x00, &readPage, 1));
    EXPECT_EQ(1, readPage);

    // A page beyond the count is refused and the selection stays.
    BYTE badPage = 2;
    EXPECT_FALSE(buses.Write(1, 0x20, 0x00, &badPage, 1));
    EXPECT_EQ(1u, chip->GetPage());

    // Writes land in the selected page only.
    BYTE value = 0x77;
    ASSERT_TRUE(buses.Write(1, 0x20, 0x21, &value, 1));
    EXPECT_EQ(0x77, chip->GetRegister(0x21, 1));
    EXPECT_EQ(0x00, chip->GetRegister(0x21, 0));
}

TEST_F(FakeI2CBusSetTest, InjectedFailuresChangeNothingAndAreLogged)
{
    chip->SetRegister(0x30, 0x42);
    // Failures are armed per register and per direction; passing 0 disarms them again, as the end
    // of this test does.
    chip->SetReadFailure(0x30, 1);
    chip->SetWriteFailure(0x31, 1);

    BYTE data = 0x99;
    EXPECT_FALSE(buses.Read(1, 0x20, 0x30, &data, 1));
    EXPECT_EQ(0x99, data);  // caller's buffer untouched

    BYTE value = 0x55;
    EXPECT_FALSE(buses.Write(1, 0x20, 0x31, &value, 1));
    EXPECT_EQ(0x00, chip->GetRegister(0x31));

    // Only the first register of a transfer decides.
    BYTE pair[2] = {};
    // The transfer starts at 0x2F, which is not armed, so it runs on through 0x30 and delivers its
    // 0x42.
    EXPECT_TRUE(buses.Read(1, 0x20, 0x2F, pair, 2));
    EXPECT_EQ(0x42, pair[1]);

    ASSERT_EQ(3u, buses.GetLogCount());
    FAKE_I2C_TRANSFER e = Entry(0);
    EXPECT_EQ(1u, e.dwBus);
    EXPECT_EQ(0x20, e.byAddress);
    EXPECT_EQ(0x30, e.byRegister);
    EXPECT_EQ(FAKE_I2C_READ, e.direction);
    EXPECT_FALSE(e.bSucceeded);
    e = Entry(1);
    EXPECT_EQ(FAKE_I2C_WRITE, e.direction);
    EXPECT_FALSE(e.bSucceeded);
    EXPECT_EQ(1u, e.dwLength);
    // A refused write still logs the bytes it tried to send, although the register kept its 0x00.
    EXPECT_EQ(0x55, e.abyData[0]);

    chip->SetReadFailure(0x30, 0);
    EXPECT_TRUE(buses.Read(1, 0x20, 0x30, &data, 1));
    EXPECT_EQ(0x42, data);
}

TEST_F(FakeI2CBusSetTest, LogRecordsEveryTransferWithItsBytes)
{
    BYTE out[2] = {0x12, 0x34};
    ASSERT_TRUE(buses.Write(1, 0x20, 0x40, out, 2));
    BYTE in[2] = {};
    ASSERT_TRUE(buses.Read(1, 0x20, 0x40, in, 2));
    BYTE probe = 0;
    // Bus 0 is within the count, so the request fails for lack of a chip and still takes a log
    // entry.
    EXPECT_FALSE(buses.Read(0, 0x21, 0x00, &probe, 1));  // nobody at 0x21

    ASSERT_EQ(3u, buses.GetLogCount());
    FAKE_I2C_TRANSFER read = Entry(1);
    EXPECT_EQ(FAKE_I2C_READ, read.direction);
    EXPECT_TRUE(read.bSucceeded);
    EXPECT_EQ(2u, read.dwLength);
    EXPECT_EQ(0x12, read.abyData[0]);
    EXPECT_EQ(0x34, read.abyData[1]);
    FAKE_I2C_TRANSFER missing = Entry(2);
    EXPECT_EQ(0u, missing.dwBus);
    EXPECT_EQ(0x21, missing.byAddress);
    EXPECT_FALSE(missing.bSucceeded);

    EXPECT_EQ(1u, buses.CountTransfers(1, 0x20, 0x40, FAKE_I2C_WRITE));
    EXPECT_EQ(1u, buses.CountTransfers(1, 0x20, 0x40, FAKE_I2C_READ));
    buses.ClearLog();
    EXPECT_EQ(0u, buses.GetLogCount());
    FAKE_I2C_TRANSFER none{};
    EXPECT_FALSE(buses.GetLogEntry(0, &none));
}

TEST_F(FakeI2CBusSetTest, WriteAndReadSendsTheRegisterThenReadsIt)
{
    chip->SetWord(0x8D, 0x0A0B);
    BYTE out[1] = {0x8D};
    BYTE in[2] = {};
    // The single byte sent is the register number and carries no data, so the log shows a write of
    // length 0 followed by a read from 0x8D.
    ASSERT_TRUE(buses.WriteAndRead(1, 0x20, out, 1, in, 2));
    EXPECT_EQ(0x0B, in[0]);
    EXPECT_EQ(0x0A, in[1]);

    ASSERT_EQ(2u, buses.GetLogCount());
    EXPECT_TRUE(Entry(0).bCombined);
    EXPECT_EQ(FAKE_I2C_WRITE, Entry(0).direction);
    EXPECT_EQ(0u, Entry(0).dwLength);
    EXPECT_EQ(FAKE_I2C_READ, Entry(1).direction);
    EXPECT_EQ(0x8D, Entry(1).byRegister);

    // Removed: fails at once and reaches no chip.
    buses.ClearLog();
    buses.SetWriteAndReadSupported(0);
    EXPECT_FALSE(buses.WriteAndRead(1, 0x20, out, 1, in, 2));
    // Unlike a transfer to an absent chip, this refusal leaves no log entry.
    EXPECT_EQ(0u, buses.GetLogCount());
    EXPECT_TRUE(buses.Read(1, 0x20, 0x8D, in, 2));  // plain reads still work
}

// A chip with a protocol of its own: registers are read by sending 0xD1, register, 0.
class IndirectChip : public CFakeI2CChip
{
public:
    int WriteAndRead(const BYTE* pOut, DWORD dwOutLength, BYTE* pIn, DWORD dwInLength) override
    {
        // The length is tested first, so pOut[0] is read only when three bytes were sent. The
        // value of the third byte is not checked.
        if (dwOutLength != 3 || pOut[0] != 0xD1 || dwInLength != 2)
            return 0;
        pIn[0] = GetRegister(pOut[1]);
        pIn[1] = 0;
        return 1;
    }
};

TEST_F(FakeI2CBusSetTest, DerivedChipsModelTheirOwnProtocol)
{
    IndirectChip* pChip = new IndirectChip;
    pChip->SetRegister(0x15, 0x66);
    // The chip is handed to the set and not deleted here.
    ASSERT_TRUE(buses.AddChip(0, 0x30, pChip));
    BYTE out[3] = {0xD1, 0x15, 0x00};
    BYTE in[2] = {};
    ASSERT_TRUE(buses.WriteAndRead(0, 0x30, out, 3, in, 2));
    EXPECT_EQ(0x66, in[0]);

    // Failure injection still applies around a derived chip.
    pChip->SetReadFailure(0xD1, 1);
    EXPECT_FALSE(buses.WriteAndRead(0, 0x30, out, 3, in, 2));
}

TEST_F(FakeI2CBusSetTest, BadRequestsFailWithoutTouchingAnything)
{
    BYTE data[4] = {};
    EXPECT_FALSE(buses.Read(2, 0x20, 0, data, 1));     // beyond the bus count
    EXPECT_FALSE(buses.Read(1, 0x20, 0, nullptr, 1));  // no buffer
    EXPECT_FALSE(buses.Write(1, 0x20, 0, nullptr, 4));
    // An overlong request is refused as a whole rather than cut to the limit.
    EXPECT_FALSE(buses.Read(1, 0x20, 0, data, FAKE_I2C_MAX_TRANSFER + 1));  // too long
    EXPECT_FALSE(buses.Read(1, 0xA0, 0, data, 1));     // not a 7-bit address
    // Seven bits end at 0x7F, so 0x80 is the first address refused.
    EXPECT_EQ(nullptr, buses.AddChip(0, 0x80));
    EXPECT_TRUE(buses.Read(1, 0x20, 0, data, 0));      // an empty read is harmless

    // Adding a chip beyond the count raises it; removing the chip makes it vanish.
    ASSERT_NE(nullptr, buses.AddChip(4, 0x50));
    EXPECT_EQ(5u, buses.GetBusCount());
    buses.RemoveChip(4, 0x50);
    EXPECT_EQ(nullptr, buses.GetChip(4, 0x50));
    EXPECT_FALSE(buses.Read(4, 0x50, 0, data, 1));
}
}  // namespace
