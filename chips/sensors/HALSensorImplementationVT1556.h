// CHALSensorImplementationVT1556: the temperature reading of the VT1556 regulator
// controller ("VT1556") at 0x70 to 0x73 (register 0x1A = 0x02), with the variable
// "MaxTemperature" (register 0x32, 2 bytes low first: (value + 1) / 1.792 degrees)
// (internal). Every transfer, the identification of each candidate address included,
// runs under "Global\Access_I2C_Sequence", which the regulator driver of the chip takes
// as well. The regulator driver is a separate class; both share detection cache entries.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationVT1556
    : public CHALSensorImplementationTable<CHALSensorImplementationVT1556, 1>
{
public:
    CHALSensorImplementationVT1556();
    ~CHALSensorImplementationVT1556() override;

    float GetVariableValue(const char* lpName) override;

    static const SENSOR_CHIP_DESC& Desc();
    // The register test of one candidate address, under the sequence mutex.
    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress);
};
