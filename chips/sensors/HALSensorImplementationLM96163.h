// CHALSensorImplementationLM96163: the remote diode temperature monitor "LM96163" at
// 0x4C (register 0xFE = 0x01, register 0xFF = 0x49), with the variables
// "TemperatureLocal" (signed byte, register 0x00) and "TemperatureRemote" (registers 0x01
// and 0x10, 1/256 degree) (internal).
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationLM96163
    : public CHALSensorImplementationTable<CHALSensorImplementationLM96163, 2>
{
public:
    CHALSensorImplementationLM96163();
    ~CHALSensorImplementationLM96163() override;

    static const SENSOR_CHIP_DESC& Desc();
};
