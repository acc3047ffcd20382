#include "HALSensorImplementationMP.h"

#include <float.h>

#include "HALImplementation.h"
#include "chips/I2CSequenceLock.h"

namespace
{

#define MP29816A_PAGE_REGISTER 0x00

const SENSOR_ID_TEST g_mp2888aId[] = {
    {0x27, 1, 0xFF, 1, {0x25}},
    {0x28, 1, 0xFF, 2, {0x88, 0x84}},
};

// Block reads: the first byte is the block's byte count; the rest is not examined.
const SENSOR_ID_TEST g_mp29816aId[] = {
    {0x99, 4, 0xFF, 1, {3}},  // MFR_ID
    {0x9A, 7, 0xFF, 1, {6}},  // MFR_MODEL
};

const SENSOR_VARIABLE_DESC g_mp2888aVariables[] = {
    {"Temperature", SENSOR_READING_U16_DIV10, 0x8D, 0},
};

// The remote entries are read on page (index - 1).
const SENSOR_VARIABLE_DESC g_mp29816aVariables[] = {
    {"TemperatureLocal", SENSOR_READING_U16_DIV10, 0x8E, 0},
    {"TemperatureRemote1", SENSOR_READING_U16_DIV10, 0x8D, 0},
    {"TemperatureRemote2", SENSOR_READING_U16_DIV10, 0x8D, 0},
};

}  // namespace

CHALSensorImplementationMP2888A::CHALSensorImplementationMP2888A()
{
    static_assert(TableSize(g_mp2888aVariables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_mp2888aVariables));
}

CHALSensorImplementationMP2888A::~CHALSensorImplementationMP2888A()
{
}

float CHALSensorImplementationMP2888A::GetVariableValue(const char* lpName)
{
    return AnswerVariable(g_mp2888aVariables, TableSize(g_mp2888aVariables), m_afValues, lpName);
}

CString CHALSensorImplementationMP2888A::GetName()
{
    return CString("MP2888A");
}

int CHALSensorImplementationMP2888A::Init()
{
    return DetectionScan(NULL, 0, &Identify);
}

int CHALSensorImplementationMP2888A::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    return MatchIdTests(pThis, bBus, bAddress, g_mp2888aId, TableSize(g_mp2888aId));
}

CHALSensorImplementationMP29816A::CHALSensorImplementationMP29816A()
{
    static_assert(TableSize(g_mp29816aVariables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_mp29816aVariables));
}

CHALSensorImplementationMP29816A::~CHALSensorImplementationMP29816A()
{
}

float CHALSensorImplementationMP29816A::GetVariableValue(const char* lpName)
{
    int nIndex = FindVariable(g_mp29816aVariables, TableSize(g_mp29816aVariables), lpName);
    if (nIndex < 0)
        return FLT_MAX;

    float fValue = nIndex == 0 ? ReadVariable(g_mp29816aVariables[0]) : ReadRemote(nIndex);
    return StoreValue(m_afValues[nIndex], fValue);
}

CString CHALSensorImplementationMP29816A::GetName()
{
    return CString("MP29816A");
}

int CHALSensorImplementationMP29816A::Init()
{
    return DetectionScan(NULL, 0, &Identify);
}

int CHALSensorImplementationMP29816A::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    return MatchIdTests(pThis, bBus, bAddress, g_mp29816aId, TableSize(g_mp29816aId));
}

float CHALSensorImplementationMP29816A::ReadRemote(int nIndex)
{
    CI2CSequenceLock lock;
    // A page that could not be selected would give the other rail's temperature.
    if (!SelectPage((BYTE)(nIndex - 1)))
        return FLT_MAX;
    return ReadVariable(g_mp29816aVariables[nIndex]);
}

int CHALSensorImplementationMP29816A::SelectPage(BYTE bPage)
{
    BYTE bActive = 0;
    if (!ReadChip(MP29816A_PAGE_REGISTER, &bActive, 1))
        return 1;
    if (bActive == bPage)
        return 1;
    if (!m_pHALImplementation)
        return 0;
    return m_pHALImplementation->I2CWrite(m_nBus, m_nAddress, MP29816A_PAGE_REGISTER, &bPage, 1);
}
