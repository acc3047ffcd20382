/*
 * Reads two regulator controllers, one purely from its tables and one with a page selected before
 * its remote temperatures. The paged chip replaces GetVariableValue: the local reading goes
 * straight to ReadVariable, while a remote one goes through ReadRemote, which takes the sequence
 * lock, selects the page and then reads. Both ways end in StoreValue, as in the table class.
 * Detection uses the register tests alone, since neither chip lists addresses.
 */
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

// The register word counts tenths of a degree: 453 gives 45.3.
const SENSOR_VARIABLE_DESC g_mp2888aVariables[] = {
    {"Temperature", SENSOR_READING_U16_DIV10, 0x8D, 0},
};

// The remote entries are read on page (index - 1).
const SENSOR_VARIABLE_DESC g_mp29816aVariables[] = {
    {"TemperatureLocal", SENSOR_READING_U16_DIV10, 0x8E, 0},
    {"TemperatureRemote1", SENSOR_READING_U16_DIV10, 0x8D, 0},
    {"TemperatureRemote2", SENSOR_READING_U16_DIV10, 0x8D, 0},
};

const SENSOR_CHIP_DESC g_mp2888a = {"MP2888A", NULL, 0, g_mp2888aId, SensorTableSize(g_mp2888aId), g_mp2888aVariables,
                                    SensorTableSize(g_mp2888aVariables)};
const SENSOR_CHIP_DESC g_mp29816a = {"MP29816A", NULL, 0, g_mp29816aId, SensorTableSize(g_mp29816aId),
                                     g_mp29816aVariables, SensorTableSize(g_mp29816aVariables)};

static_assert(SensorTableSize(g_mp2888aVariables) == CHALSensorImplementationMP2888A::VARIABLE_COUNT &&
                  SensorTableSize(g_mp29816aVariables) == CHALSensorImplementationMP29816A::VARIABLE_COUNT,
              "one stored value per variable");

}  // namespace

CHALSensorImplementationMP2888A::CHALSensorImplementationMP2888A()
{
}

CHALSensorImplementationMP2888A::~CHALSensorImplementationMP2888A()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationMP2888A::Desc()
{
    return g_mp2888a;
}

CHALSensorImplementationMP29816A::CHALSensorImplementationMP29816A()
{
}

CHALSensorImplementationMP29816A::~CHALSensorImplementationMP29816A()
{
}

const SENSOR_CHIP_DESC& CHALSensorImplementationMP29816A::Desc()
{
    return g_mp29816a;
}

float CHALSensorImplementationMP29816A::GetVariableValue(const char* lpName)
{
    // The index found here serves three purposes: the table row, the slot in m_afValues and, for
    // the remote rows, the page.
    int nIndex = FindVariable(g_mp29816aVariables, VARIABLE_COUNT, lpName);
    if (nIndex < 0)
        return FLT_MAX;

    // Row 0 must stay the local temperature, because it alone is read without lock and page; a row
    // put before it would shift the pages as well.
    float fValue = nIndex == 0 ? ReadVariable(g_mp29816aVariables[0]) : ReadRemote(nIndex);
    return StoreValue(m_afValues[nIndex], fValue);
}

float CHALSensorImplementationMP29816A::ReadRemote(int nIndex)
{
    // The lock is a local object declared before the page selection, so its scope spans both the
    // selection and the read that depends on it.
    CI2CSequenceLock lock;
    // A page that could not be selected would give the other rail's temperature.
    if (!SelectPage((BYTE)(nIndex - 1)))
        return FLT_MAX;
    // Both remote rows name register 0x8D, so the page alone separates them: index 1 reads page 0,
    // index 2 reads page 1.
    return ReadVariable(g_mp29816aVariables[nIndex]);
}

int CHALSensorImplementationMP29816A::SelectPage(BYTE bPage)
{
    BYTE bActive = 0;
    if (!ReadChip(MP29816A_PAGE_REGISTER, &bActive, 1))
        return 1;
    // The page stays selected after a reading, so repeated readings of one remote channel need no
    // further write.
    if (bActive == bPage)
        return 1;
    if (!m_pHALImplementation)
        return 0;
    // The write's result goes back to ReadRemote, which gives up the reading when it is 0.
    return m_pHALImplementation->I2CWrite(m_nBus, m_nAddress, MP29816A_PAGE_REGISTER, &bPage, 1);
}
