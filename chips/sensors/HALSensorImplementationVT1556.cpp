#include "HALSensorImplementationVT1556.h"

#include <float.h>

#include "chips/I2CSequenceLock.h"

namespace
{

const BYTE g_vt1556Addresses[] = {0x70, 0x71, 0x72, 0x73};

const SENSOR_ID_TEST g_vt1556Id[] = {{0x1A, 1, 0xFF, 1, {0x02}}};

const SENSOR_VARIABLE_DESC g_vt1556Variables[] = {
    {"MaxTemperature", SENSOR_READING_U16_PLUS1_1792, 0x32, 0},
};

}  // namespace

CHALSensorImplementationVT1556::CHALSensorImplementationVT1556()
{
    static_assert(TableSize(g_vt1556Variables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_vt1556Variables));
}

CHALSensorImplementationVT1556::~CHALSensorImplementationVT1556()
{
}

float CHALSensorImplementationVT1556::GetVariableValue(const char* lpName)
{
    int nIndex = FindVariable(g_vt1556Variables, TableSize(g_vt1556Variables), lpName);
    if (nIndex < 0)
        return FLT_MAX;

    float fValue = FLT_MAX;
    {
        CI2CSequenceLock lock;
        fValue = ReadVariable(g_vt1556Variables[nIndex]);
    }
    return StoreValue(m_afValues[nIndex], fValue);
}

CString CHALSensorImplementationVT1556::GetName()
{
    return CString("VT1556");
}

int CHALSensorImplementationVT1556::Init()
{
    return DetectionScan(g_vt1556Addresses, TableSize(g_vt1556Addresses), &Identify);
}

int CHALSensorImplementationVT1556::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    CI2CSequenceLock lock;
    return MatchIdTests(pThis, bBus, bAddress, g_vt1556Id, TableSize(g_vt1556Id));
}
