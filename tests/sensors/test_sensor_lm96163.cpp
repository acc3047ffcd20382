// The LM96163 temperature monitor: identification at 0x4C and its two channels.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationLM96163.h"
#include "sensors/SensorChipTests.h"

namespace
{

const SENSOR_TEST_REGISTERS g_lm96163Id = {{0xFE, 0x01}, {0xFF, 0x49}};

TEST(SensorLM96163, Identification)
{
    // The address is part of the identification: the filter also admits 0x4D, yet the right IDs
    // there are refused.
    CheckIdCases<CHALSensorImplementationLM96163>("LM96163", {
        {"IDs at 0x4C", 0x4C, g_lm96163Id, -1, 1},
        {"IDs elsewhere", 0x4D, g_lm96163Id, -1, 0},
        {"other revision", 0x4C, {{0xFE, 0x01}, {0xFF, 0x48}}, -1, 0},
        {"other vendor", 0x4C, {{0xFE, 0x50}, {0xFF, 0x49}}, -1, 0},
        {"revision unreadable", 0x4C, g_lm96163Id, 0xFF, 0},
    });
}

TEST(SensorLM96163, AddressFilterLimitsTheProbe)
{
    CFakeGpu gpu;
    SetTestRegisters(gpu.AddChip(0, 0x4C), g_lm96163Id);
    CHALSensorImplementationLM96163 sensor;
    sensor.SetHALImplementation(&gpu);
    // Leaves out 0x4C, the only address this class takes, so detection must fail without a single
    // transfer even though a matching chip is present.
    sensor.SetDetectionFilter("0x48-0x4B");
    EXPECT_EQ(0, sensor.Init());
    EXPECT_EQ(0u, gpu.GetTransferCount());
}

TEST(SensorLM96163, Variables)
{
    // Whole degrees are a signed byte: 0xF6 is 246 - 256 = -10. The remote channel adds its low
    // register in 1/256 degrees: 0x3C with 0xE0 is 60 + 224 / 256 = 60.875, and 0xFF with 0x80 is
    // -1 + 0.5 = -0.5.
    CheckValueCases<CHALSensorImplementationLM96163>(
        0x4C, g_lm96163Id,
        {
            {"TemperatureLocal", 0x00, 0, 0x2D, -1, 0, 45.0f},
            {"TemperatureLocal", 0x00, 0, 0xF6, -1, 0, -10.0f},
            {"TemperatureRemote", 0x01, 0, 0x3C, 0x10, 0xE0, 60.875f},
            {"TemperatureRemote", 0x01, 0, 0xFF, 0x10, 0x80, -0.5f},
        });
    CheckUnknownNames<CHALSensorImplementationLM96163>({"TemperatureRemote1", "Temperature1", ""});
}

}  // namespace
