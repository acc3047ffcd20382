/*
 * Describes three temperature monitors by constant tables, which the shared table class reaches
 * through Desc() to detect the chip and read its channels. Two of the chips use the same
 * identification table and differ only in candidate addresses and variables, so the order in which
 * they are tried matters where their addresses overlap. Local temperatures are single signed
 * bytes; the other channels join a high and a low register.
 */
#include "HALSensorImplementationNCT.h"

namespace
{

const BYTE g_nct7718wAddresses[] = {0x4C};
const BYTE g_nct7511yAddresses[] = {0x2E};
// 0x2E is also the sole candidate of the NCT7511Y, and the register tests cannot separate the two
// there.
const BYTE g_nct7802yAddresses[] = {0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F};

// The mask is applied to the byte read, not to the listed value: 0x93 AND 0xF0 is 0x90 and passes,
// 0xA3 gives 0xA0 and fails. A listed value with a nonzero low nibble could not match under this
// mask.
const SENSOR_ID_TEST g_nct7718wId[] = {
    {0xFE, 1, 0xFF, 1, {0x50}},  // vendor
    {0xFF, 1, 0xF0, 1, {0x90}},  // chip, any revision
};

// Shared by the NCT7511Y and the NCT7802Y.
const SENSOR_ID_TEST g_nct7511yId[] = {
    {0xFD, 1, 0xFF, 1, {0x50}},  // vendor
    {0xFE, 1, 0xFF, 1, {0xC3}},  // chip
    {0xFF, 1, 0xF0, 1, {0x20}},  // device, any revision
};

const SENSOR_VARIABLE_DESC g_nct7718wVariables[] = {
    {"TemperatureLocal", SENSOR_READING_S8, 0x00, 0},
    {"TemperatureRemote", SENSOR_READING_S16_256, 0x01, 0x10},
};

// Both remote rows name 0x05 as their low register, and each reading fetches it anew right after
// its own high register.
const SENSOR_VARIABLE_DESC g_nct7511yVariables[] = {
    {"TemperatureLocal", SENSOR_READING_S8, 0x04, 0},
    {"TemperatureRemote1", SENSOR_READING_S16_256, 0x01, 0x05},
    {"TemperatureRemote2", SENSOR_READING_S16_256, 0x02, 0x05},
};

// The first three rows equal those of the NCT7511Y. The remote channels take their fraction from
// 0x05, the two PECI channels from 0x08.
const SENSOR_VARIABLE_DESC g_nct7802yVariables[] = {
    {"TemperatureLocal", SENSOR_READING_S8, 0x04, 0},
    {"TemperatureRemote1", SENSOR_READING_S16_256, 0x01, 0x05},
    {"TemperatureRemote2", SENSOR_READING_S16_256, 0x02, 0x05},
    {"TemperatureRemote3", SENSOR_READING_S16_256, 0x03, 0x05},
    {"TemperaturePECI0", SENSOR_READING_S16_256, 0x06, 0x08},
    {"TemperaturePECI1", SENSOR_READING_S16_256, 0x07, 0x08},
};

const SENSOR_CHIP_DESC g_nct7718w = {"NCT7718W", g_nct7718wAddresses, SensorTableSize(g_nct7718wAddresses),
                                     g_nct7718wId, SensorTableSize(g_nct7718wId), g_nct7718wVariables,
                                     SensorTableSize(g_nct7718wVariables)};
const SENSOR_CHIP_DESC g_nct7511y = {"NCT7511Y", g_nct7511yAddresses, SensorTableSize(g_nct7511yAddresses),
                                     g_nct7511yId, SensorTableSize(g_nct7511yId), g_nct7511yVariables,
                                     SensorTableSize(g_nct7511yVariables)};
// The identification table is the NCT7511Y's on purpose of sharing, so a change to those tests
// alters the detection of both chips.
const SENSOR_CHIP_DESC g_nct7802y = {"NCT7802Y", g_nct7802yAddresses, SensorTableSize(g_nct7802yAddresses),
                                     g_nct7511yId, SensorTableSize(g_nct7511yId), g_nct7802yVariables,
                                     SensorTableSize(g_nct7802yVariables)};

// Each template argument in the header must equal its table's row count, because it sizes
// m_afValues and limits the name lookup.
static_assert(SensorTableSize(g_nct7718wVariables) == CHALSensorImplementationNCT7718W::VARIABLE_COUNT &&
                  SensorTableSize(g_nct7511yVariables) == CHALSensorImplementationNCT7511Y::VARIABLE_COUNT &&
                  SensorTableSize(g_nct7802yVariables) == CHALSensorImplementationNCT7802Y::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationNCT7718W::CHALSensorImplementationNCT7718W()
{
}

CHALSensorImplementationNCT7718W::~CHALSensorImplementationNCT7718W()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationNCT7718W::Desc()
{
    return g_nct7718w;
}

CHALSensorImplementationNCT7511Y::CHALSensorImplementationNCT7511Y()
{
}

CHALSensorImplementationNCT7511Y::~CHALSensorImplementationNCT7511Y()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationNCT7511Y::Desc()
{
    return g_nct7511y;
}

CHALSensorImplementationNCT7802Y::CHALSensorImplementationNCT7802Y()
{
}

CHALSensorImplementationNCT7802Y::~CHALSensorImplementationNCT7802Y()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationNCT7802Y::Desc()
{
    // The table has static storage, so the returned reference stays valid for every object of the
    // class.
    return g_nct7802y;
}
