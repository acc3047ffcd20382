// CAbstractDeviceSensor: the sensor part of a GPU's low-level hardware interface
// (reached through CLowLevelHwInterface::GetVendorDependentInterface). Each reading has
// an availability query (bit 0 of the result set = available) and a value query, both
// taking a source selector. The base class has no sensor: nothing is available and
// every value is FLT_MAX.
#pragma once

#include <windows.h>

#include "VeltraApi.h"

// Source selectors.
const DWORD DEVICE_SENSOR_SOURCE_GPU = 0x10000;     // the GPU itself (its core temperature, fan 0)
const DWORD DEVICE_SENSOR_SOURCE_MEMORY = 0x40000;  // the memory

// Bit 0 of an availability query's result.
const DWORD DEVICE_SENSOR_AVAILABLE = 0x1;

class VELTRA_API CAbstractDeviceSensor
{
public:
    CAbstractDeviceSensor();
    virtual ~CAbstractDeviceSensor();

    virtual DWORD GetTemperatureCaps(DWORD dwSource);
    virtual float GetTemperature(DWORD dwSource);  // degrees C

    virtual DWORD GetTachometerCaps(DWORD dwSource);
    virtual float GetTachometer(DWORD dwSource);  // RPM

    virtual DWORD GetFanDutyCaps(DWORD dwSource);
    virtual float GetFanDuty(DWORD dwSource);  // percent
};
