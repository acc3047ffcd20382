// The MP2888A and MP29816A temperature readings, found at any address; the MP29816A's
// remote readings select their page under the sequence mutex.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationMP.h"
#include "sensors/SensorChipTests.h"
#include "sensors/SensorLockProbeChip.h"

namespace
{

const SENSOR_TEST_REGISTERS g_mp2888aId = {{0x27, 0x25}, {0x28, 0x88}};
// The first byte of a block read is its length, so these are the lengths of the two ID strings and
// not their text.
const SENSOR_TEST_REGISTERS g_mp29816aId = {{0x99, 3}, {0x9A, 6}};

TEST(SensorMP2888A, Identification)
{
    // Two device values, 0x88 and 0x84, are accepted; 0x86 between them is not.
    CheckIdCases<CHALSensorImplementationMP2888A>("MP2888A", {
        {"IDs, device 0x88", 0x20, g_mp2888aId, -1, 1},
        {"IDs, device 0x84", 0x5F, {{0x27, 0x25}, {0x28, 0x84}}, -1, 1},
        {"other device", 0x20, {{0x27, 0x25}, {0x28, 0x86}}, -1, 0},
        {"other vendor", 0x20, {{0x27, 0x26}, {0x28, 0x88}}, -1, 0},
        {"device unreadable", 0x20, g_mp2888aId, 0x28, 0},
    });
}

TEST(SensorMP2888A, Variables)
{
    // The word counts tenths of a degree: 653 is 65.3.
    CheckValueCases<CHALSensorImplementationMP2888A>(0x20, g_mp2888aId,
                                                     {{"Temperature", 0x8D, 1, 653, -1, 0, 65.3f}});
    CheckUnknownNames<CHALSensorImplementationMP2888A>({"Temperature1", "TemperatureLocal"});
}

TEST(SensorMP29816A, Identification)
{
    CheckIdCases<CHALSensorImplementationMP29816A>("MP29816A", {
        {"block counts 3 and 6", 0x60, g_mp29816aId, -1, 1},
        {"MFR_ID of another length", 0x60, {{0x99, 2}, {0x9A, 6}}, -1, 0},
        {"MFR_MODEL of another length", 0x60, {{0x99, 3}, {0x9A, 7}}, -1, 0},
        {"MFR_ID unreadable", 0x60, g_mp29816aId, 0x99, 0},
        {"MFR_MODEL unreadable", 0x60, g_mp29816aId, 0x9A, 0},
    });

    // Both are block reads of their full length.
    CFakeGpu gpu;
    SetTestRegisters(gpu.AddChip(0, 0x60), g_mp29816aId);
    CHALSensorImplementationMP29816A sensor;
    sensor.SetHALImplementation(&gpu);
    // A single address, so that the first two log entries are the two ID reads and not probes of
    // other addresses.
    sensor.SetDetectionFilter("0x60");
    ASSERT_EQ(1, sensor.Init());
    FAKE_I2C_TRANSFER entry;
    ASSERT_TRUE(gpu.Buses().GetLogEntry(0, &entry));
    EXPECT_EQ(0x99, entry.byRegister);
    // The length byte and 3 bytes of data; the model read below is 1 + 6 = 7 bytes.
    EXPECT_EQ(4u, entry.dwLength);
    ASSERT_TRUE(gpu.Buses().GetLogEntry(1, &entry));
    EXPECT_EQ(0x9A, entry.byRegister);
    EXPECT_EQ(7u, entry.dwLength);
}

// An MP29816A with two pages on a chip that records whether the mutex existed at each read.
// Register 0x00 selects the page, and 0x8D holds a different temperature on each. The constructor
// only prepares the sensor: the tests call Init themselves and clear the log afterwards where they
// count transfers.
class SensorMP29816APages : public ::testing::Test
{
protected:
    SensorMP29816APages()
    {
        // Handed to the fake buses on the next line; the fixture keeps the pointer to change the
        // chip and does not delete it.
        m_pChip = new CSensorLockProbeChip;
        m_gpu.Buses().AddChip(0, 0x60, m_pChip);
        SetTestRegisters(m_pChip, g_mp29816aId);
        m_pChip->EnablePages(2);
        m_pChip->SetWord(0x8E, 388);
        // 41.5 degrees on page 0 and 52.3 on page 1, far enough apart that a reading from the
        // wrong page shows.
        m_pChip->SetWord(0x8D, 415, 0);
        m_pChip->SetWord(0x8D, 523, 1);
        m_sensor.SetHALImplementation(&m_gpu);
        m_sensor.SetDetectionFilter("0x60");
    }

    DWORD PageWrites() { return m_gpu.Buses().CountTransfers(0, 0x60, 0x00, FAKE_I2C_WRITE); }
    DWORD ValueReads() { return m_gpu.Buses().CountTransfers(0, 0x60, 0x8D, FAKE_I2C_READ); }

    CFakeGpu m_gpu;
    CSensorLockProbeChip* m_pChip;
    CHALSensorImplementationMP29816A m_sensor;
};

TEST_F(SensorMP29816APages, LocalNeedsNoPageNorMutex)
{
    ASSERT_EQ(1, m_sensor.Init());
    m_gpu.ClearLog();
    EXPECT_NEAR(38.8f, m_sensor.GetVariableValue("TemperatureLocal"), 1e-3);
    EXPECT_EQ(1u, m_gpu.GetTransferCount());
    // Passes only if 0x8E was read at least once and never while the mutex existed.
    EXPECT_TRUE(m_pChip->WasLockedAt(0x8E, 0));

    m_pChip->SetReadFailure(0x8E, 1);
    // New contents behind a failing read: 40.0 would show up if the failure were ignored.
    m_pChip->SetWord(0x8E, 400);
    EXPECT_NEAR(38.8f, m_sensor.GetVariableValue("temperaturelocal"), 1e-3);
}

TEST_F(SensorMP29816APages, RemoteSelectsItsPageUnderTheMutex)
{
    ASSERT_EQ(1, m_sensor.Init());
    m_gpu.ClearLog();

    // Remote 2 is on page 1 and the chip starts on page 0, so exactly one page write is needed.
    EXPECT_NEAR(52.3f, m_sensor.GetVariableValue("TemperatureRemote2"), 1e-3);
    EXPECT_EQ(1u, PageWrites());
    EXPECT_EQ(1u, m_pChip->GetPage());  // left as selected

    // Already on page 1: no write, the value read follows at once.
    m_gpu.ClearLog();
    EXPECT_NEAR(52.3f, m_sensor.GetVariableValue("TemperatureRemote2"), 1e-3);
    EXPECT_EQ(0u, PageWrites());
    // The read of the page register and the read of the value.
    EXPECT_EQ(2u, m_gpu.GetTransferCount());

    EXPECT_NEAR(41.5f, m_sensor.GetVariableValue("TEMPERATUREREMOTE1"), 1e-3);
    EXPECT_EQ(1u, PageWrites());
    EXPECT_EQ(0u, m_pChip->GetPage());

    // The chip notes reads only, so this covers the page check and the value read, not the page
    // write. Its notes go back to detection, as clearing the bus log does not touch them.
    EXPECT_TRUE(m_pChip->WasLockedAt(0x00, 1));
    EXPECT_TRUE(m_pChip->WasLockedAt(0x8D, 1));
}

TEST_F(SensorMP29816APages, UnreadablePageRegisterReadsTheActivePage)
{
    ASSERT_EQ(1, m_sensor.Init());
    // Leaves the chip on page 1. With the page register unreadable, remote 1 then returns that
    // page's 52.3 instead of its own 41.5, without trying a page write.
    EXPECT_NEAR(52.3f, m_sensor.GetVariableValue("TemperatureRemote2"), 1e-3);
    m_gpu.ClearLog();
    m_pChip->SetReadFailure(0x00, 1);
    EXPECT_NEAR(52.3f, m_sensor.GetVariableValue("TemperatureRemote1"), 1e-3);
    EXPECT_EQ(0u, PageWrites());
    EXPECT_EQ(1u, ValueReads());
}

TEST_F(SensorMP29816APages, RefusedPageWriteKeepsTheLastGoodValue)
{
    ASSERT_EQ(1, m_sensor.Init());
    m_pChip->SetWriteFailure(0x00, 1);

    // The other rail's temperature is never taken for this one.
    EXPECT_EQ(FLT_MAX, m_sensor.GetVariableValue("TemperatureRemote2"));
    // After a refused page write the value register is not read at all.
    EXPECT_EQ(0u, ValueReads());

    m_pChip->SetWriteFailure(0x00, 0);
    EXPECT_NEAR(52.3f, m_sensor.GetVariableValue("TemperatureRemote2"), 1e-3);
    // Reading remote 1 last puts the chip back on page 0, so the next remote 2 reading needs a
    // page write again. That write is refused, and the 52.3 from before is returned.
    EXPECT_NEAR(41.5f, m_sensor.GetVariableValue("TemperatureRemote1"), 1e-3);
    m_pChip->SetWriteFailure(0x00, 1);
    EXPECT_NEAR(52.3f, m_sensor.GetVariableValue("TemperatureRemote2"), 1e-3);
}

TEST_F(SensorMP29816APages, FailedValueReadKeepsTheLastGoodValue)
{
    ASSERT_EQ(1, m_sensor.Init());
    m_pChip->SetReadFailure(0x8D, 1);
    EXPECT_EQ(FLT_MAX, m_sensor.GetVariableValue("TemperatureRemote1"));
    m_pChip->SetReadFailure(0x8D, 0);
    EXPECT_NEAR(41.5f, m_sensor.GetVariableValue("TemperatureRemote1"), 1e-3);
    // 99.9 degrees behind the failing read, so the 41.5 below can only be the kept value.
    m_pChip->SetWord(0x8D, 999, 0);
    m_pChip->SetReadFailure(0x8D, 1);
    EXPECT_NEAR(41.5f, m_sensor.GetVariableValue("TemperatureRemote1"), 1e-3);

    CheckUnknownNames<CHALSensorImplementationMP29816A>({"TemperatureRemote3", "TemperatureRemote0", "Temperature"});
}

}  // namespace
