// CAbstractDeviceSensor: the sensor part of a low-level hardware interface, without
// sensors.
#include "AbstractDeviceSensor.h"

#include <cfloat>

// Gives the answers of a device without sensors: each availability query returns 0 for any source,
// so bit 0 stays clear, and each reading is FLT_MAX, a marker rather than a measurement.
CAbstractDeviceSensor::CAbstractDeviceSensor()
{
}

CAbstractDeviceSensor::~CAbstractDeviceSensor()
{
}

DWORD CAbstractDeviceSensor::GetTemperatureCaps(DWORD)
{
    return 0;
}

float CAbstractDeviceSensor::GetTemperature(DWORD)
{
    return FLT_MAX;
}

DWORD CAbstractDeviceSensor::GetTachometerCaps(DWORD)
{
    return 0;
}

float CAbstractDeviceSensor::GetTachometer(DWORD)
{
    return FLT_MAX;
}

DWORD CAbstractDeviceSensor::GetFanDutyCaps(DWORD)
{
    return 0;
}

float CAbstractDeviceSensor::GetFanDuty(DWORD)
{
    return FLT_MAX;
}
