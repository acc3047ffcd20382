// The VT1556 temperature reading at 0x70 to 0x73: every transfer under the sequence mutex.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationVT1556.h"
#include "sensors/SensorChipTests.h"
#include "sensors/SensorLockProbeChip.h"

namespace
{

const SENSOR_TEST_REGISTERS g_vt1556Id = {{0x1A, 0x02}};

TEST(SensorVT1556, Identification)
{
    std::vector<SENSOR_ID_CASE> cases;
    // The range is inclusive at both ends, so 0x6F and 0x74 below are the nearest addresses that
    // must be refused.
    for (BYTE bAddress = 0x70; bAddress <= 0x73; bAddress++)
        cases.push_back({"ID in 0x70 to 0x73", bAddress, g_vt1556Id, -1, 1});
    cases.push_back({"ID at 0x6F", 0x6F, g_vt1556Id, -1, 0});
    cases.push_back({"ID at 0x74", 0x74, g_vt1556Id, -1, 0});
    cases.push_back({"other ID", 0x71, {{0x1A, 0x03}}, -1, 0});
    cases.push_back({"ID unreadable", 0x71, g_vt1556Id, 0x1A, 0});
    CheckIdCases<CHALSensorImplementationVT1556>("VT1556", cases);
}

TEST(SensorVT1556, Variables)
{
    // The expected value is (raw + 1) / 1.792: 0x7F gives 128 / 1.792, about 71.43. A raw 0 is
    // still a reading, about 0.56, and not a missing value.
    CheckValueCases<CHALSensorImplementationVT1556>(0x72, g_vt1556Id,
                                                    {
                                                        {"MaxTemperature", 0x32, 1, 0x007F, -1, 0, 128.0f / 1.792f},
                                                        {"MaxTemperature", 0x32, 1, 0x0000, -1, 0, 1.0f / 1.792f},
                                                    });
    CheckUnknownNames<CHALSensorImplementationVT1556>({"Temperature1", "MaxTemperature2"});
}

// Detection and reading are both followed here, because each makes its own transfer: 0x1A for the
// ID and 0x32 for the temperature.
TEST(SensorVT1556, TransfersRunUnderTheSequenceMutex)
{
    CFakeGpu gpu;
    CSensorLockProbeChip* pChip = new CSensorLockProbeChip;
    gpu.Buses().AddChip(0, 0x71, pChip);
    SetTestRegisters(pChip, g_vt1556Id);
    // The two bytes form the word 0x007F, low byte first, the same raw value as in the first row
    // of the Variables test.
    pChip->SetRegister(0x32, 0x7F);
    pChip->SetRegister(0x33, 0x00);

    CHALSensorImplementationVT1556 sensor;
    sensor.SetHALImplementation(&gpu);
    sensor.SetDetectionFilter("0x70-0x73");
    // Stops the test on failure, since the checks below need a detected device.
    ASSERT_EQ(1, sensor.Init());
    EXPECT_EQ(0x71, sensor.GetDev());
    EXPECT_NEAR(71.43f, sensor.GetVariableValue("MaxTemperature"), 0.01);
    EXPECT_TRUE(pChip->WasLockedAt(0x1A, 1));
    EXPECT_TRUE(pChip->WasLockedAt(0x32, 1));

    // Released afterwards.
    HANDLE hMutex = OpenMutexA(SYNCHRONIZE, FALSE, "Global\\Access_I2C_Sequence");
    // OpenMutexA finds a named mutex only while some handle to it is open, so NULL shows that the
    // driver has closed its handle and not merely given up ownership.
    EXPECT_TRUE(hMutex == NULL);
    if (hMutex)
        CloseHandle(hMutex);
}

}  // namespace
