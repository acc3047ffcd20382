// The temperature readings of the IR regulator controllers (internal), found at any
// address, two unsigned byte temperatures each:
// - CHALSensorImplementationIR3567B ("IR3567B"): register 0x92 = 0x43; "Temperature1"
//   (register 0x9E), "Temperature2" (0x9F).
// - CHALSensorImplementationIR3595A ("IR3595A"): register 0xFC = 0x49, 0xFD = 0x52 and 0xFB
//   one of 0x27 to 0x2A; "Temperature1" (0x9D), "Temperature2" (0x9E).
// The regulator drivers of the same parts are separate classes; both kinds share
// detection cache entries.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationIR3567B
    : public CHALSensorImplementationTable<CHALSensorImplementationIR3567B, 2>
{
public:
    CHALSensorImplementationIR3567B();
    ~CHALSensorImplementationIR3567B() override;

    static const SENSOR_CHIP_DESC& Desc();
};

class CHALSensorImplementationIR3595A
    : public CHALSensorImplementationTable<CHALSensorImplementationIR3595A, 2>
{
public:
    CHALSensorImplementationIR3595A();
    ~CHALSensorImplementationIR3595A() override;

    static const SENSOR_CHIP_DESC& Desc();
};
