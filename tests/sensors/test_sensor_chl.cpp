// The CHL8214, CHL8228, CHL8266 and CHL8318 temperature readings.
#include <gtest/gtest.h>

#include "chips/sensors/HALSensorImplementationCHL.h"
#include "sensors/SensorChipTests.h"

namespace
{

// Both registers have to match; the cases below change one at a time.
const SENSOR_TEST_REGISTERS g_chl8214Id = {{0x92, 0x43}, {0x8C, 0x16}};

TEST(SensorCHL8214, Identification)
{
    // The last case leaves the right contents in place and only makes the read of 0x8C fail, so a
    // failed read must count as a mismatch.
    CheckIdCases<CHALSensorImplementationCHL8214>("CHL8214", {
        {"IDs at 0x30", 0x30, g_chl8214Id, -1, 1},
        {"other device", 0x30, {{0x92, 0x43}, {0x8C, 0x17}}, -1, 0},
        {"other vendor", 0x30, {{0x92, 0x44}, {0x8C, 0x16}}, -1, 0},
        {"device unreadable", 0x30, g_chl8214Id, 0x8C, 0},
    });
}

TEST(SensorCHL8214, Variables)
{
    // The raw byte is the temperature in whole degrees, with no second register for a fraction.
    CheckValueCases<CHALSensorImplementationCHL8214>(0x30, g_chl8214Id,
                                                     {
                                                         {"Temperature1", 0x93, 0, 48, -1, 0, 48.0f},
                                                         {"Temperature2", 0x94, 0, 49, -1, 0, 49.0f},
                                                     });
    CheckUnknownNames<CHALSensorImplementationCHL8214>({"Temperature3"});
}

TEST(SensorCHL8228, Identification)
{
    std::vector<SENSOR_ID_CASE> cases;
    // The device register alone decides for this chip. Note that 0x16, the CHL8214's device value,
    // is among the refused ones below.
    for (BYTE bDevice : {0x03, 0x04, 0x0E})
        cases.push_back({"known device", 0x38, {{0x8C, bDevice}}, -1, 1});
    for (BYTE bDevice : {0x00, 0x05, 0x16})
        cases.push_back({"other device", 0x38, {{0x8C, bDevice}}, -1, 0});
    cases.push_back({"device unreadable", 0x38, {{0x8C, 0x03}}, 0x8C, 0});
    CheckIdCases<CHALSensorImplementationCHL8228>("CHL8228", cases);
}

TEST(SensorCHL8228, Variables)
{
    CheckValueCases<CHALSensorImplementationCHL8228>(0x38, {{0x8C, 0x04}},
                                                     {
                                                         {"Temperature1", 0x63, 0, 66, -1, 0, 66.0f},
                                                         {"Temperature2", 0x64, 0, 67, -1, 0, 67.0f},
                                                     });
}

// Covers the CHL8318 as well. Neither class compares an ID value: a chip is taken when its address
// is a candidate and register 0x78 can be read. The CHL8266 accepts 0x46 but not 0x44, while the
// CHL8318 accepts both.
TEST(SensorCHL8266, Identification)
{
    CheckIdCases<CHALSensorImplementationCHL8266>("CHL8266", {
        {"any device at 0x46", 0x46, {{0x78, 0x00}}, -1, 1},
        {"register 0x78 not acknowledged", 0x46, {}, 0x78, 0},
        {"device at 0x44", 0x44, {}, -1, 0},
    });
    std::vector<SENSOR_ID_CASE> cases;
    for (BYTE bAddress : {0x42, 0x44, 0x46, 0x70, 0x72, 0x74, 0x76})
        cases.push_back({"candidate address", bAddress, {}, -1, 1});
    // Addresses next to or between the candidates, which shows that they are a list and not a
    // range.
    for (BYTE bAddress : {0x43, 0x48, 0x71, 0x78})
        cases.push_back({"other address", bAddress, {}, -1, 0});
    cases.push_back({"register 0x78 not acknowledged", 0x72, {}, 0x78, 0});
    CheckIdCases<CHALSensorImplementationCHL8318>("CHL8318", cases);
}

// LINEAR11 temperatures are kept only within 0 to 200 degrees.
template <class T>
void CheckLinearTemperature(BYTE bAddress)
{
    // The upper 5 bits are a signed exponent and the lower 11 a signed mantissa. 0xF12C splits
    // into 11110 (-2) and 0x12C (300), which gives 300 / 4 = 75. The rows with 0 and 200 show that
    // both limits are still accepted.
    CheckValueCases<T>(bAddress, {},
                       {
                           {"Temperature1", 0x8D, 1, 0xE8C8, -1, 0, 25.0f},   // 200 * 2^-3
                           {"Temperature1", 0x8D, 1, 0xF12C, -1, 0, 75.0f},   // 300 * 2^-2
                           {"Temperature1", 0x8D, 1, 0x0032, -1, 0, 50.0f},   // 50 * 2^0
                           {"Temperature1", 0x8D, 1, 0x0864, -1, 0, 200.0f},  // 100 * 2^1
                           {"Temperature1", 0x8D, 1, 0x0000, -1, 0, 0.0f},
                       });

    // A new sensor without any reading so far, because a rejected value has to be seen both before
    // and after the first good one.
    CFakeGpu gpu;
    CFakeI2CChip* pChip = gpu.AddChip(0, bAddress);
    T sensor;
    sensor.SetHALImplementation(&gpu);
    sensor.SetDetectionFilter("0x00-0x7F");
    ASSERT_EQ(1, sensor.Init());
    // 250, -1 and 250 degrees: one value below the range, and two above it with exponents of
    // different sign.
    const WORD outOfRange[] = {0x087D /* 125 * 2^1 */, 0x07FF /* -1 */, 0xF3E8 /* 1000 * 2^-2 */};
    for (WORD w : outOfRange)
    {
        pChip->SetWord(0x8D, w);
        // The transfer succeeds here, so it is the range check that keeps the value from being
        // reported.
        EXPECT_EQ(FLT_MAX, sensor.GetVariableValue("Temperature1")) << w;
    }
    // A good reading in between gives the sensor a value to fall back on; the same three words
    // must now leave 25 in place.
    pChip->SetWord(0x8D, 0xE8C8);
    EXPECT_FLOAT_EQ(25.0f, sensor.GetVariableValue("Temperature1"));
    for (WORD w : outOfRange)
    {
        pChip->SetWord(0x8D, w);
        EXPECT_FLOAT_EQ(25.0f, sensor.GetVariableValue("Temperature1")) << w;
    }
    CheckUnknownNames<T>({"Temperature2"});
}

TEST(SensorCHL8266, Variables)
{
    CheckLinearTemperature<CHALSensorImplementationCHL8266>(0x46);
}

TEST(SensorCHL8318, Variables)
{
    // Outside the CHL8266's address, although the decoding checked is the same.
    CheckLinearTemperature<CHALSensorImplementationCHL8318>(0x74);
}

}  // namespace
