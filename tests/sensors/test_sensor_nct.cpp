// The NCT temperature monitors: NCT7718W, NCT7511Y and NCT7802Y.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationNCT.h"
#include "sensors/SensorChipTests.h"

namespace
{

// The cases below that change 0xFE or 0xFF treat them as the vendor and the device ID.
const SENSOR_TEST_REGISTERS g_nct7718wId = {{0xFE, 0x50}, {0xFF, 0x93}};
// Both the NCT7511Y and the NCT7802Y cases expect these same three values to be accepted, so only
// the address tells the two parts apart, and 0x2E is accepted by both.
const SENSOR_TEST_REGISTERS g_nctId = {{0xFD, 0x50}, {0xFE, 0xC3}, {0xFF, 0x21}};

// A row holds a label, the chip's address, its registers, a register whose read fails (-1 for
// none) and the expected result, 1 when the part is detected.
TEST(SensorNCT7718W, Identification)
{
    // 0x9F differs from 0x93 only in its low four bits and still matches, while 0x83 differs in
    // the high four and must not.
    CheckIdCases<CHALSensorImplementationNCT7718W>("NCT7718W", {
        {"IDs at 0x4C", 0x4C, g_nct7718wId, -1, 1},
        {"other revision", 0x4C, {{0xFE, 0x50}, {0xFF, 0x9F}}, -1, 1},
        {"other device", 0x4C, {{0xFE, 0x50}, {0xFF, 0x83}}, -1, 0},
        {"other vendor", 0x4C, {{0xFE, 0x01}, {0xFF, 0x93}}, -1, 0},
        {"IDs elsewhere", 0x4E, g_nct7718wId, -1, 0},
        {"vendor unreadable", 0x4C, g_nct7718wId, 0xFE, 0},
    });
}

TEST(SensorNCT7718W, Variables)
{
    // The main register is a signed byte of whole degrees, so 0x80 is -128. Where a second
    // register is given (-1 for none), its value adds 256ths: 0x41 with 0x40 is 65 + 64/256 =
    // 65.25.
    CheckValueCases<CHALSensorImplementationNCT7718W>(0x4C, g_nct7718wId,
                                                      {
                                                          {"TemperatureLocal", 0x00, 0, 0x80, -1, 0, -128.0f},
                                                          {"TemperatureRemote", 0x01, 0, 0x41, 0x10, 0x40, 65.25f},
                                                      });
    CheckUnknownNames<CHALSensorImplementationNCT7718W>({"TemperatureRemote2"});
}

TEST(SensorNCT7511Y, Identification)
{
    // One wrong or unreadable ID register out of the three has to be enough to refuse the chip.
    CheckIdCases<CHALSensorImplementationNCT7511Y>("NCT7511Y", {
        {"IDs at 0x2E", 0x2E, g_nctId, -1, 1},
        {"IDs at 0x2D", 0x2D, g_nctId, -1, 0},
        {"other vendor", 0x2E, {{0xFD, 0x5C}, {0xFE, 0xC3}, {0xFF, 0x21}}, -1, 0},
        {"other chip", 0x2E, {{0xFD, 0x50}, {0xFE, 0xC1}, {0xFF, 0x21}}, -1, 0},
        {"other device", 0x2E, {{0xFD, 0x50}, {0xFE, 0xC3}, {0xFF, 0x31}}, -1, 0},
        {"device unreadable", 0x2E, g_nctId, 0xFF, 0},
    });
}

TEST(SensorNCT7511Y, Variables)
{
    // Both remote channels take their fraction from register 0x05: 0x32 with 0x20 is 50 + 32/256 =
    // 50.125.
    CheckValueCases<CHALSensorImplementationNCT7511Y>(0x2E, g_nctId,
                                                      {
                                                          {"TemperatureLocal", 0x04, 0, 0x1F, -1, 0, 31.0f},
                                                          {"TemperatureRemote1", 0x01, 0, 0x32, 0x05, 0x20, 50.125f},
                                                          {"TemperatureRemote2", 0x02, 0, 0xFE, 0x05, 0x00, -2.0f},
                                                      });
    CheckUnknownNames<CHALSensorImplementationNCT7511Y>({"TemperatureRemote", "TemperatureRemote3"});
}

TEST(SensorNCT7802Y, Identification)
{
    std::vector<SENSOR_ID_CASE> cases;
    // Every address of the range is tried; the two rows after the loop sit directly outside it and
    // pin both limits.
    for (BYTE bAddress = 0x28; bAddress <= 0x2F; bAddress++)
        cases.push_back({"IDs in 0x28 to 0x2F", bAddress, g_nctId, -1, 1});
    cases.push_back({"IDs at 0x27", 0x27, g_nctId, -1, 0});
    cases.push_back({"IDs at 0x30", 0x30, g_nctId, -1, 0});
    cases.push_back({"other chip", 0x29, {{0xFD, 0x50}, {0xFE, 0x00}, {0xFF, 0x21}}, -1, 0});
    CheckIdCases<CHALSensorImplementationNCT7802Y>("NCT7802Y", cases);
}

TEST(SensorNCT7802Y, Variables)
{
    // The fraction is added to the signed byte even below zero: 0xFF with 0x80 is -1 + 0.5 = -0.5.
    // The remote channels read it from 0x05, the PECI channels from 0x08.
    CheckValueCases<CHALSensorImplementationNCT7802Y>(0x29, g_nctId,
                                                      {
                                                          {"TemperatureLocal", 0x04, 0, 0x28, -1, 0, 40.0f},
                                                          {"TemperatureRemote1", 0x01, 0, 0x46, 0x05, 0x80, 70.5f},
                                                          {"TemperatureRemote2", 0x02, 0, 0xFF, 0x05, 0x80, -0.5f},
                                                          {"TemperatureRemote3", 0x03, 0, 0x7F, 0x05, 0xC0, 127.75f},
                                                          {"TemperaturePECI0", 0x06, 0, 0x50, 0x08, 0x40, 80.25f},
                                                          {"TemperaturePECI1", 0x07, 0, 0x51, 0x08, 0x00, 81.0f},
                                                      });
    CheckUnknownNames<CHALSensorImplementationNCT7802Y>({"TemperatureRemote4", "TemperaturePECI2"});
}

}  // namespace
