// The multi-channel sensors (internal), every channel an unsigned byte in degrees:
// - CHALSensorImplementationICX ("ICX") at 0x4B: "TemperatureRemote1" to
//   "TemperatureRemote9", registers 0x71 to 0x79.
// - CHALSensorImplementationICX2 ("ICX2") at 0x2B: "TemperatureRemote1" to
//   "TemperatureRemote10", registers 0x30 to 0x39.
// Either is taken by any device that acknowledges its first channel register.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationICX : public CHALSensorImplementationTable<CHALSensorImplementationICX, 9>
{
public:
    CHALSensorImplementationICX();
    ~CHALSensorImplementationICX() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationICX2 : public CHALSensorImplementationTable<CHALSensorImplementationICX2, 10>
{
public:
    CHALSensorImplementationICX2();
    ~CHALSensorImplementationICX2() override;

    static const SENSOR_CHIP_DESC& Desc();
};
