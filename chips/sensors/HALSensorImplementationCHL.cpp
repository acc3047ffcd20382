/*
 * Describes four sensor chips as constant tables: the addresses to try, the register tests that
 * identify the chip, and the named variables with their register and decoding. Each class
 * contributes a Desc that returns its own table, and the code that uses the tables is common to
 * them. The tables have static storage, so the returned reference stays valid for every instance.
 */
#include "HALSensorImplementationCHL.h"

namespace
{

const BYTE g_chl8266Addresses[] = {0x46};
const BYTE g_chl8318Addresses[] = {0x42, 0x44, 0x46, 0x70, 0x72, 0x74, 0x76};

// Register 0x8C is also tested for the CHL8228. The accepted values, 0x16 here and 0x03, 0x04 or
// 0x0E there, do not overlap, which keeps the two chips apart.
const SENSOR_ID_TEST g_chl8214Id[] = {
    {0x92, 1, 0xFF, 1, {0x43}},
    {0x8C, 1, 0xFF, 1, {0x16}},
};

// The number before the inner braces counts the accepted values, three here; it must change along
// with the list.
const SENSOR_ID_TEST g_chl8228Id[] = {{0x8C, 1, 0xFF, 3, {0x03, 0x04, 0x0E}}};

// STATUS_CML answers: any byte will do. Shared by the CHL8266 and the CHL8318.
const SENSOR_ID_TEST g_chlPMBusId[] = {{0x78, 1, 0xFF, 0, {0}}};

const SENSOR_VARIABLE_DESC g_chl8214Variables[] = {
    {"Temperature1", SENSOR_READING_U8, 0x93, 0},
    {"Temperature2", SENSOR_READING_U8, 0x94, 0},
};

const SENSOR_VARIABLE_DESC g_chl8228Variables[] = {
    {"Temperature1", SENSOR_READING_U8, 0x63, 0},
    {"Temperature2", SENSOR_READING_U8, 0x64, 0},
};

// READ_TEMPERATURE_2, shared by the CHL8266 and the CHL8318.
const SENSOR_VARIABLE_DESC g_chlPMBusVariables[] = {
    {"Temperature1", SENSOR_READING_LINEAR11_0_200, 0x8D, 0},
};

// There is no address list for this chip; for DetectionScan a null list means the full range 0x00
// to 0x7F.
const SENSOR_CHIP_DESC g_chl8214 = {"CHL8214", NULL, 0, g_chl8214Id, SensorTableSize(g_chl8214Id), g_chl8214Variables,
                                    SensorTableSize(g_chl8214Variables)};
const SENSOR_CHIP_DESC g_chl8228 = {"CHL8228", NULL, 0, g_chl8228Id, SensorTableSize(g_chl8228Id), g_chl8228Variables,
                                    SensorTableSize(g_chl8228Variables)};
const SENSOR_CHIP_DESC g_chl8266 = {"CHL8266", g_chl8266Addresses, SensorTableSize(g_chl8266Addresses),
                                    g_chlPMBusId, SensorTableSize(g_chlPMBusId), g_chlPMBusVariables,
                                    SensorTableSize(g_chlPMBusVariables)};
// Differs from the CHL8266 only in name and addresses. Both lists contain 0x46, where the shared
// test answers alike for both, so the order of the sensor candidates, CHL8266 first, matters
// there.
const SENSOR_CHIP_DESC g_chl8318 = {"CHL8318", g_chl8318Addresses, SensorTableSize(g_chl8318Addresses),
                                    g_chlPMBusId, SensorTableSize(g_chlPMBusId), g_chlPMBusVariables,
                                    SensorTableSize(g_chlPMBusVariables)};

// Adding a variable to a table without raising the class's VARIABLE_COUNT stops the build. The
// PMBus table serves two classes, so both of their counts must follow it.
static_assert(SensorTableSize(g_chl8214Variables) == CHALSensorImplementationCHL8214::VARIABLE_COUNT &&
                  SensorTableSize(g_chl8228Variables) == CHALSensorImplementationCHL8228::VARIABLE_COUNT &&
                  SensorTableSize(g_chlPMBusVariables) == CHALSensorImplementationCHL8266::VARIABLE_COUNT &&
                  SensorTableSize(g_chlPMBusVariables) == CHALSensorImplementationCHL8318::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationCHL8214::CHALSensorImplementationCHL8214()
{
}

CHALSensorImplementationCHL8214::~CHALSensorImplementationCHL8214()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationCHL8214::Desc()
{
    return g_chl8214;
}

CHALSensorImplementationCHL8228::CHALSensorImplementationCHL8228()
{
}

CHALSensorImplementationCHL8228::~CHALSensorImplementationCHL8228()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationCHL8228::Desc()
{
    return g_chl8228;
}

CHALSensorImplementationCHL8266::CHALSensorImplementationCHL8266()
{
}

CHALSensorImplementationCHL8266::~CHALSensorImplementationCHL8266()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationCHL8266::Desc()
{
    return g_chl8266;
}

CHALSensorImplementationCHL8318::CHALSensorImplementationCHL8318()
{
}

CHALSensorImplementationCHL8318::~CHALSensorImplementationCHL8318()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationCHL8318::Desc()
{
    return g_chl8318;
}
