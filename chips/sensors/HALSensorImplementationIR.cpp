/*
 * Describes two regulator controllers by constant tables only; lookup, transfer and conversion
 * come from the shared table class through Desc(). Neither chip has an address list, so the
 * register tests alone decide whether a device is taken.
 */
#include "HALSensorImplementationIR.h"

namespace
{

const SENSOR_ID_TEST g_ir3567bId[] = {{0x92, 1, 0xFF, 1, {0x43}}};

// All three rows must pass, in this order. The last one fills abValues completely, so a fifth
// value needs a larger SENSOR_ID_MAX_VALUES.
const SENSOR_ID_TEST g_ir3595aId[] = {
    {0xFC, 1, 0xFF, 1, {0x49}},
    {0xFD, 1, 0xFF, 1, {0x52}},
    {0xFB, 1, 0xFF, 4, {0x27, 0x28, 0x29, 0x2A}},
};

const SENSOR_VARIABLE_DESC g_ir3567bVariables[] = {
    {"Temperature1", SENSOR_READING_U8, 0x9E, 0},
    {"Temperature2", SENSOR_READING_U8, 0x9F, 0},
};

// The registers lie one below those of the other chip: 0x9E is "Temperature2" here but
// "Temperature1" there, so the tables cannot be shared.
const SENSOR_VARIABLE_DESC g_ir3595aVariables[] = {
    {"Temperature1", SENSOR_READING_U8, 0x9D, 0},
    {"Temperature2", SENSOR_READING_U8, 0x9E, 0},
};

const SENSOR_CHIP_DESC g_ir3567b = {"IR3567B", NULL, 0, g_ir3567bId, SensorTableSize(g_ir3567bId), g_ir3567bVariables,
                                    SensorTableSize(g_ir3567bVariables)};
const SENSOR_CHIP_DESC g_ir3595a = {"IR3595A", NULL, 0, g_ir3595aId, SensorTableSize(g_ir3595aId), g_ir3595aVariables,
                                    SensorTableSize(g_ir3595aVariables)};

static_assert(SensorTableSize(g_ir3567bVariables) == CHALSensorImplementationIR3567B::VARIABLE_COUNT &&
                  SensorTableSize(g_ir3595aVariables) == CHALSensorImplementationIR3595A::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationIR3567B::CHALSensorImplementationIR3567B()
{
}

CHALSensorImplementationIR3567B::~CHALSensorImplementationIR3567B()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationIR3567B::Desc()
{
    return g_ir3567b;
}

CHALSensorImplementationIR3595A::CHALSensorImplementationIR3595A()
{
}

CHALSensorImplementationIR3595A::~CHALSensorImplementationIR3595A()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationIR3595A::Desc()
{
    return g_ir3595a;
}
