// CHALSensorImplementationVT1556: the temperature reading of the VT1556 regulator
// controller ("VT1556") at 0x70 to 0x73 (internal). Every transfer, the identification of
// each candidate address included, runs under "Global\Access_I2C_Sequence", which the
// regulator driver of the chip takes as well. The regulator driver is a separate class;
// both share detection cache entries.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationVT1556 : public CHALSensorImplementationChip
{
public:
    CHALSensorImplementationVT1556();
    ~CHALSensorImplementationVT1556() override;

    // "MaxTemperature" (register 0x32, 2 bytes: (value + 1) / 1.792).
    float GetVariableValue(const char* lpName) override;
    CString GetName() override;
    // Register 0x1A = 0x02. 1 = found.
    int Init();

private:
    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress);

    float m_afValues[1];  // last good value
};
