/*
 * Describes a one-address temperature monitor by constant tables, which the shared table class
 * uses for detection and for reading a local and a remote temperature.
 */
#include "HALSensorImplementationLM96163.h"

namespace
{

const BYTE g_lm96163Addresses[] = {0x4C};

const SENSOR_ID_TEST g_lm96163Id[] = {
    {0xFE, 1, 0xFF, 1, {0x01}},  // manufacturer
    {0xFF, 1, 0xFF, 1, {0x49}},  // revision
};

// The remote row joins whole degrees from 0x01 with the fraction from 0x10: 0x2D and 0x20 give 45
// + 32 / 256 = 45.125.
const SENSOR_VARIABLE_DESC g_lm96163Variables[] = {
    {"TemperatureLocal", SENSOR_READING_S8, 0x00, 0},
    {"TemperatureRemote", SENSOR_READING_S16_256, 0x01, 0x10},
};

const SENSOR_CHIP_DESC g_lm96163 = {"LM96163", g_lm96163Addresses, SensorTableSize(g_lm96163Addresses),
                                    g_lm96163Id, SensorTableSize(g_lm96163Id), g_lm96163Variables,
                                    SensorTableSize(g_lm96163Variables)};

static_assert(SensorTableSize(g_lm96163Variables) == CHALSensorImplementationLM96163::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationLM96163::CHALSensorImplementationLM96163()
{
}

CHALSensorImplementationLM96163::~CHALSensorImplementationLM96163()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationLM96163::Desc()
{
    return g_lm96163;
}
