// The temperature readings of the CHL regulator controllers (internal):
// - CHALSensorImplementationCHL8214 ("CHL8214"), any address: register 0x92 = 0x43 and
//   0x8C = 0x16; "Temperature1" (unsigned byte, register 0x93), "Temperature2" (0x94).
// - CHALSensorImplementationCHL8228 ("CHL8228"), any address: register 0x8C one of 0x03,
//   0x04, 0x0E; "Temperature1" (0x63), "Temperature2" (0x64).
// - CHALSensorImplementationCHL8266 ("CHL8266") at 0x46 and CHALSensorImplementationCHL8318
//   ("CHL8318") at 0x42, 0x44, 0x46 and 0x70 to 0x76 (even): any device that acknowledges
//   register 0x78; "Temperature1", PMBus LINEAR11 from register 0x8D, kept only within
//   0 to 200 degrees.
// The regulator drivers of the same parts are separate classes; both kinds share
// detection cache entries.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationCHL8214
    : public CHALSensorImplementationTable<CHALSensorImplementationCHL8214, 2>
{
public:
    CHALSensorImplementationCHL8214();
    ~CHALSensorImplementationCHL8214() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationCHL8228
    : public CHALSensorImplementationTable<CHALSensorImplementationCHL8228, 2>
{
public:
    CHALSensorImplementationCHL8228();
    ~CHALSensorImplementationCHL8228() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationCHL8266
    : public CHALSensorImplementationTable<CHALSensorImplementationCHL8266, 1>
{
public:
    CHALSensorImplementationCHL8266();
    ~CHALSensorImplementationCHL8266() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationCHL8318
    : public CHALSensorImplementationTable<CHALSensorImplementationCHL8318, 1>
{
public:
    CHALSensorImplementationCHL8318();
    ~CHALSensorImplementationCHL8318() override;

    static const SENSOR_CHIP_DESC& Desc();
};
