// The multi-channel sensors ICX (0x4B) and ICX2 (0x2B): any device that acknowledges the
// first channel register is taken; every channel is an unsigned byte.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationICX.h"
#include "sensors/SensorChipTests.h"

namespace
{

TEST(SensorICX, Identification)
{
    // 0x00 here and 0xFF for the ICX2 show that the byte read does not matter, only that the read
    // succeeds.
    CheckIdCases<CHALSensorImplementationICX>("ICX", {
        {"any byte at 0x4B", 0x4B, {{0x71, 0x00}}, -1, 1},
        {"register 0x71 not acknowledged", 0x4B, {}, 0x71, 0},
        {"device elsewhere", 0x4A, {}, -1, 0},
    });
    CheckIdCases<CHALSensorImplementationICX2>("ICX2", {
        {"any byte at 0x2B", 0x2B, {{0x30, 0xFF}}, -1, 1},
        {"register 0x30 not acknowledged", 0x2B, {}, 0x30, 0},
        {"device elsewhere", 0x2C, {}, -1, 0},
    });
}

TEST(SensorICX, Variables)
{
    // Shared by both chips; the cases store these pointers, not copies.
    static const char* const names[] = {"TemperatureRemote1", "TemperatureRemote2", "TemperatureRemote3",
                                        "TemperatureRemote4", "TemperatureRemote5", "TemperatureRemote6",
                                        "TemperatureRemote7", "TemperatureRemote8", "TemperatureRemote9",
                                        "TemperatureRemote10"};
    std::vector<SENSOR_VALUE_CASE> icxCases;
    std::vector<SENSOR_VALUE_CASE> icx2Cases;
    for (int i = 0; i < 10; i++)
    {
        // The ICX has nine channels, 0x71 to 0x79, and the ICX2 ten, 0x30 to 0x39. For i = 8 the
        // ICX row is register 0x79 with 0xD0, expected as 208. Values above 127 would come out
        // negative if the byte were taken as signed.
        if (i < 9)
            icxCases.push_back({names[i], (BYTE)(0x71 + i), 0, (WORD)(0xC8 + i), -1, 0, 200.0f + i});
        icx2Cases.push_back({names[i], (BYTE)(0x30 + i), 0, (WORD)(30 + i), -1, 0, 30.0f + i});
    }
    CheckValueCases<CHALSensorImplementationICX>(0x4B, {}, icxCases);
    CheckValueCases<CHALSensorImplementationICX2>(0x2B, {}, icx2Cases);
    // The tenth name is valid for the ICX2 only, so the two name sets must stay separate.
    CheckUnknownNames<CHALSensorImplementationICX>({"TemperatureRemote10", "TemperatureRemote0"});
    CheckUnknownNames<CHALSensorImplementationICX2>({"TemperatureRemote11", "Temperature1"});
}

}  // namespace
