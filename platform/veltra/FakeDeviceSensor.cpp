// CFakeDeviceSensor: a programmable sensor object for tests.
#include "FakeDeviceSensor.h"

#include <cfloat>
#include <cstring>

namespace
{
// These values are the first index into m_readings, so each must stay below KINDS; Set and Find
// use them without a range check.
enum
{
    KIND_TEMPERATURE = 0,
    KIND_TACHOMETER = 1,
    KIND_FAN_DUTY = 2
};
}

CFakeDeviceSensor::CFakeDeviceSensor()
{
    Clear();
}

CFakeDeviceSensor::~CFakeDeviceSensor()
{
}

void CFakeDeviceSensor::Clear()
{
    // Zeroing bSet is what frees a slot; a source number of 0 is still valid, because lookups test
    // bSet first.
    memset(m_readings, 0, sizeof(m_readings));
}

// Updates the slot that already holds the source, else takes the first free one, so a source has
// at most one slot per kind. With source 2 set to 40 and then to 55, the same slot ends at 55.
void CFakeDeviceSensor::Set(int nKind, DWORD dwSource, float fValue)
{
    Reading* pFree = nullptr;
    for (Reading& r : m_readings[nKind])
    {
        if (r.bSet && r.dwSource == dwSource)
        {
            r.fValue = fValue;
            return;
        }
        // Slots fill from the front and only Clear releases them, all at once, so the first free
        // slot lies behind every used one.
        if (!r.bSet && !pFree)
            pFree = &r;
    }
    if (pFree)  // beyond SLOTS sources per kind further ones are not kept
    {
        pFree->bSet = 1;
        pFree->dwSource = dwSource;
        pFree->fValue = fValue;
    }
}

const CFakeDeviceSensor::Reading* CFakeDeviceSensor::Find(int nKind, DWORD dwSource) const
{
    for (const Reading& r : m_readings[nKind])
        if (r.bSet && r.dwSource == dwSource)
            return &r;
    return nullptr;
}

void CFakeDeviceSensor::SetTemperature(DWORD dwSource, float fValue)
{
    Set(KIND_TEMPERATURE, dwSource, fValue);
}

void CFakeDeviceSensor::SetTachometer(DWORD dwSource, float fValue)
{
    Set(KIND_TACHOMETER, dwSource, fValue);
}

void CFakeDeviceSensor::SetFanDuty(DWORD dwSource, float fValue)
{
    Set(KIND_FAN_DUTY, dwSource, fValue);
}

DWORD CFakeDeviceSensor::GetTemperatureCaps(DWORD dwSource)
{
    return Find(KIND_TEMPERATURE, dwSource) ? DEVICE_SENSOR_AVAILABLE : 0;
}

// FLT_MAX marks a source that was not set, which keeps a reading set to 0 distinguishable from a
// missing one.
float CFakeDeviceSensor::GetTemperature(DWORD dwSource)
{
    const Reading* p = Find(KIND_TEMPERATURE, dwSource);
    return p ? p->fValue : FLT_MAX;
}

DWORD CFakeDeviceSensor::GetTachometerCaps(DWORD dwSource)
{
    return Find(KIND_TACHOMETER, dwSource) ? DEVICE_SENSOR_AVAILABLE : 0;
}

float CFakeDeviceSensor::GetTachometer(DWORD dwSource)
{
    const Reading* p = Find(KIND_TACHOMETER, dwSource);
    return p ? p->fValue : FLT_MAX;
}

DWORD CFakeDeviceSensor::GetFanDutyCaps(DWORD dwSource)
{
    return Find(KIND_FAN_DUTY, dwSource) ? DEVICE_SENSOR_AVAILABLE : 0;
}

float CFakeDeviceSensor::GetFanDuty(DWORD dwSource)
{
    const Reading* p = Find(KIND_FAN_DUTY, dwSource);
    return p ? p->fValue : FLT_MAX;
}
