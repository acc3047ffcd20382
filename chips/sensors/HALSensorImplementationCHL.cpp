#include "HALSensorImplementationCHL.h"

namespace
{

const BYTE g_chl8266Addresses[] = {0x46};
const BYTE g_chl8318Addresses[] = {0x42, 0x44, 0x46, 0x70, 0x72, 0x74, 0x76};

const SENSOR_ID_TEST g_chl8214Id[] = {
    {0x92, 1, 0xFF, 1, {0x43}},
    {0x8C, 1, 0xFF, 1, {0x16}},
};

const SENSOR_ID_TEST g_chl8228Id[] = {{0x8C, 1, 0xFF, 3, {0x03, 0x04, 0x0E}}};

// STATUS_CML answers: any byte will do.
const SENSOR_ID_TEST g_chl8266Id[] = {{0x78, 1, 0xFF, 0, {0}}};

const SENSOR_VARIABLE_DESC g_chl8214Variables[] = {
    {"Temperature1", SENSOR_READING_U8, 0x93, 0},
    {"Temperature2", SENSOR_READING_U8, 0x94, 0},
};

const SENSOR_VARIABLE_DESC g_chl8228Variables[] = {
    {"Temperature1", SENSOR_READING_U8, 0x63, 0},
    {"Temperature2", SENSOR_READING_U8, 0x64, 0},
};

// READ_TEMPERATURE_2, shared by the CHL8266 and the CHL8318.
const SENSOR_VARIABLE_DESC g_chlLinearVariables[] = {
    {"Temperature1", SENSOR_READING_LINEAR11_0_200, 0x8D, 0},
};

}  // namespace

CHALSensorImplementationCHL8214::CHALSensorImplementationCHL8214()
{
    static_assert(TableSize(g_chl8214Variables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_chl8214Variables));
}

CHALSensorImplementationCHL8214::~CHALSensorImplementationCHL8214()
{
}

float CHALSensorImplementationCHL8214::GetVariableValue(const char* lpName)
{
    return AnswerVariable(g_chl8214Variables, TableSize(g_chl8214Variables), m_afValues, lpName);
}

CString CHALSensorImplementationCHL8214::GetName()
{
    return CString("CHL8214");
}

int CHALSensorImplementationCHL8214::Init()
{
    return DetectionScan(NULL, 0, &Identify);
}

int CHALSensorImplementationCHL8214::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    return MatchIdTests(pThis, bBus, bAddress, g_chl8214Id, TableSize(g_chl8214Id));
}

CHALSensorImplementationCHL8228::CHALSensorImplementationCHL8228()
{
    static_assert(TableSize(g_chl8228Variables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_chl8228Variables));
}

CHALSensorImplementationCHL8228::~CHALSensorImplementationCHL8228()
{
}

float CHALSensorImplementationCHL8228::GetVariableValue(const char* lpName)
{
    return AnswerVariable(g_chl8228Variables, TableSize(g_chl8228Variables), m_afValues, lpName);
}

CString CHALSensorImplementationCHL8228::GetName()
{
    return CString("CHL8228");
}

int CHALSensorImplementationCHL8228::Init()
{
    return DetectionScan(NULL, 0, &Identify);
}

int CHALSensorImplementationCHL8228::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    return MatchIdTests(pThis, bBus, bAddress, g_chl8228Id, TableSize(g_chl8228Id));
}

CHALSensorImplementationCHL8266::CHALSensorImplementationCHL8266()
{
    static_assert(TableSize(g_chlLinearVariables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_chlLinearVariables));
}

CHALSensorImplementationCHL8266::~CHALSensorImplementationCHL8266()
{
}

float CHALSensorImplementationCHL8266::GetVariableValue(const char* lpName)
{
    return AnswerVariable(g_chlLinearVariables, TableSize(g_chlLinearVariables), m_afValues, lpName);
}

CString CHALSensorImplementationCHL8266::GetName()
{
    return CString("CHL8266");
}

int CHALSensorImplementationCHL8266::Init()
{
    return DetectionScan(g_chl8266Addresses, TableSize(g_chl8266Addresses), &Identify);
}

int CHALSensorImplementationCHL8266::Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    return MatchIdTests(pThis, bBus, bAddress, g_chl8266Id, TableSize(g_chl8266Id));
}

CHALSensorImplementationCHL8318::CHALSensorImplementationCHL8318()
{
    static_assert(TableSize(g_chlLinearVariables) == sizeof(m_afValues) / sizeof(m_afValues[0]),
                  "one stored value per variable");
    ClearValues(m_afValues, TableSize(g_chlLinearVariables));
}

CHALSensorImplementationCHL8318::~CHALSensorImplementationCHL8318()
{
}

float CHALSensorImplementationCHL8318::GetVariableValue(const char* lpName)
{
    return AnswerVariable(g_chlLinearVariables, TableSize(g_chlLinearVariables), m_afValues, lpName);
}

CString CHALSensorImplementationCHL8318::GetName()
{
    return CString("CHL8318");
}

int CHALSensorImplementationCHL8318::Init()
{
    return DetectionScan(g_chl8318Addresses, TableSize(g_chl8318Addresses), &CHALSensorImplementationCHL8266::Identify);
}
