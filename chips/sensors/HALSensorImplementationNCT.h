// The NCT temperature monitors (internal), with 1/256-degree remote channels:
// - CHALSensorImplementationNCT7718W ("NCT7718W") at 0x4C: register 0xFE = 0x50 and the
//   high nibble of 0xFF = 0x9; "TemperatureLocal", "TemperatureRemote".
// - CHALSensorImplementationNCT7511Y ("NCT7511Y") at 0x2E: register 0xFD = 0x50, 0xFE =
//   0xC3 and the high nibble of 0xFF = 0x2; "TemperatureLocal", "TemperatureRemote1",
//   "TemperatureRemote2".
// - CHALSensorImplementationNCT7802Y ("NCT7802Y") at 0x28 to 0x2F with the NCT7511Y's
//   identification; "TemperatureLocal", "TemperatureRemote1" to "TemperatureRemote3",
//   "TemperaturePECI0", "TemperaturePECI1". A chip at 0x2E is taken by the NCT7511Y,
//   which the detection tries first.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationNCT7718W
    : public CHALSensorImplementationTable<CHALSensorImplementationNCT7718W, 2>
{
public:
    CHALSensorImplementationNCT7718W();
    ~CHALSensorImplementationNCT7718W() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationNCT7511Y
    : public CHALSensorImplementationTable<CHALSensorImplementationNCT7511Y, 3>
{
public:
    CHALSensorImplementationNCT7511Y();
    ~CHALSensorImplementationNCT7511Y() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationNCT7802Y
    : public CHALSensorImplementationTable<CHALSensorImplementationNCT7802Y, 6>
{
public:
    CHALSensorImplementationNCT7802Y();
    ~CHALSensorImplementationNCT7802Y() override;

    static const SENSOR_CHIP_DESC& Desc();
};
