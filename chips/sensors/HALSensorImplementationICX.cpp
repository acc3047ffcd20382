/*
 * Supplies the constant tables from which the shared table class detects and reads two
 * multi-channel sensors. Each chip has one candidate address and one identification test on the
 * register that also holds its first channel, so the address does most of the telling apart.
 * Desc() hands the tables to the base, which does the transfers.
 */
#include "HALSensorImplementationICX.h"

namespace
{

const BYTE g_icxAddresses[] = {0x4B};
const BYTE g_icx2Addresses[] = {0x2B};

// The first channel answers: any byte will do.
const SENSOR_ID_TEST g_icxId[] = {{0x71, 1, 0xFF, 0, {0}}};
// With a value count of 0 the mask and the value list are not consulted; only a failed read
// rejects the device.
const SENSOR_ID_TEST g_icx2Id[] = {{0x30, 1, 0xFF, 0, {0}}};

// Channel n sits at register 0x70 + n, so channel 9 is at 0x79. The row order also fixes the slot
// in m_afValues.
const SENSOR_VARIABLE_DESC g_icxVariables[] = {
    {"TemperatureRemote1", SENSOR_READING_U8, 0x71, 0}, {"TemperatureRemote2", SENSOR_READING_U8, 0x72, 0},
    {"TemperatureRemote3", SENSOR_READING_U8, 0x73, 0}, {"TemperatureRemote4", SENSOR_READING_U8, 0x74, 0},
    {"TemperatureRemote5", SENSOR_READING_U8, 0x75, 0}, {"TemperatureRemote6", SENSOR_READING_U8, 0x76, 0},
    {"TemperatureRemote7", SENSOR_READING_U8, 0x77, 0}, {"TemperatureRemote8", SENSOR_READING_U8, 0x78, 0},
    {"TemperatureRemote9", SENSOR_READING_U8, 0x79, 0},
};

// Channel n sits at register 0x2F + n, so channel 10 is at 0x39.
const SENSOR_VARIABLE_DESC g_icx2Variables[] = {
    {"TemperatureRemote1", SENSOR_READING_U8, 0x30, 0}, {"TemperatureRemote2", SENSOR_READING_U8, 0x31, 0},
    {"TemperatureRemote3", SENSOR_READING_U8, 0x32, 0}, {"TemperatureRemote4", SENSOR_READING_U8, 0x33, 0},
    {"TemperatureRemote5", SENSOR_READING_U8, 0x34, 0}, {"TemperatureRemote6", SENSOR_READING_U8, 0x35, 0},
    {"TemperatureRemote7", SENSOR_READING_U8, 0x36, 0}, {"TemperatureRemote8", SENSOR_READING_U8, 0x37, 0},
    {"TemperatureRemote9", SENSOR_READING_U8, 0x38, 0}, {"TemperatureRemote10", SENSOR_READING_U8, 0x39, 0},
};

const SENSOR_CHIP_DESC g_icx = {"ICX", g_icxAddresses, SensorTableSize(g_icxAddresses), g_icxId,
                                SensorTableSize(g_icxId), g_icxVariables, SensorTableSize(g_icxVariables)};
const SENSOR_CHIP_DESC g_icx2 = {"ICX2", g_icx2Addresses, SensorTableSize(g_icx2Addresses), g_icx2Id,
                                 SensorTableSize(g_icx2Id), g_icx2Variables, SensorTableSize(g_icx2Variables)};

// The row count and the template argument are written in separate places. Without this check an
// added row would lie beyond N, and GetVariableValue would answer FLT_MAX for its name.
static_assert(SensorTableSize(g_icxVariables) == CHALSensorImplementationICX::VARIABLE_COUNT &&
                  SensorTableSize(g_icx2Variables) == CHALSensorImplementationICX2::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationICX::CHALSensorImplementationICX()
{
}

CHALSensorImplementationICX::~CHALSensorImplementationICX()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationICX::Desc()
{
    return g_icx;
}

CHALSensorImplementationICX2::CHALSensorImplementationICX2()
{
}

CHALSensorImplementationICX2::~CHALSensorImplementationICX2()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationICX2::Desc()
{
    return g_icx2;
}
