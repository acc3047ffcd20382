/*
 * Describes the chip in constant tables and puts both operations of the table-driven base class
 * that it overrides under one bus lock. Identify and GetVariableValue each take a CI2CSequenceLock
 * and then call the base version, which finds addresses, identity test and variable through Desc.
 */
#include "HALSensorImplementationVT1556.h"

#include "chips/I2CSequenceLock.h"

namespace
{

const BYTE g_vt1556Addresses[] = {0x70, 0x71, 0x72, 0x73};

const SENSOR_ID_TEST g_vt1556Id[] = {{0x1A, 1, 0xFF, 1, {0x02}}};

const SENSOR_VARIABLE_DESC g_vt1556Variables[] = {
    {"MaxTemperature", SENSOR_READING_U16_PLUS1_1792, 0x32, 0},
};

const SENSOR_CHIP_DESC g_vt1556 = {"VT1556", g_vt1556Addresses, SensorTableSize(g_vt1556Addresses),
                                   g_vt1556Id, SensorTableSize(g_vt1556Id), g_vt1556Variables,
                                   SensorTableSize(g_vt1556Variables)};

// A row added to the variable table needs a matching VARIABLE_COUNT, or the build stops here.
static_assert(SensorTableSize(g_vt1556Variables) == CHALSensorImplementationVT1556::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationVT1556::CHALSensorImplementationVT1556()
{
}

CHALSensorImplementationVT1556::~CHALSensorImplementationVT1556()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationVT1556::Desc()
{
    return g_vt1556;
}

float CHALSensorImplementationVT1556::GetVariableValue(const char* lpName)
{
    CI2CSequenceLock lock;
    return CHALSensorImplementationTable<CHALSensorImplementationVT1556, 1>::GetVariableValue(lpName);
}

int CHALSensorImplementationVT1556::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    // Held as a local, the lock lasts until the base call has returned its result.
    CI2CSequenceLock lock;
    return CHALSensorImplementationTable<CHALSensorImplementationVT1556, 1>::Identify(pThis, bBus, bAddress);
}
