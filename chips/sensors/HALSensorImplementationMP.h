// The temperature readings of the MP regulator controllers (internal), both found at any
// address, in tenths of a degree:
// - CHALSensorImplementationMP2888A ("MP2888A"): register 0x27 = 0x25 and 0x28 one of
//   0x88, 0x84; "Temperature" (register 0x8D).
// - CHALSensorImplementationMP29816A ("MP29816A"): PMBus MFR_ID (register 0x99, 4 bytes)
//   with the byte count 3 and MFR_MODEL (register 0x9A, 7 bytes) with the byte count 6;
//   "TemperatureLocal" (register 0x8E, no page), "TemperatureRemote1" (page 0) and
//   "TemperatureRemote2" (page 1), both register 0x8D.
// The regulator drivers of the same parts are separate classes; both kinds share
// detection cache entries.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationMP2888A
    : public CHALSensorImplementationTable<CHALSensorImplementationMP2888A, 1>
{
public:
    CHALSensorImplementationMP2888A();
    ~CHALSensorImplementationMP2888A() override;

    static const SENSOR_CHIP_DESC& Desc();
};

// The remote readings select their page first (PMBus PAGE, register 0x00) and read under
// "Global\Access_I2C_Sequence", which the regulator driver of the chip takes as well, so
// that no other page change comes between; the page is left as selected.
class CHALSensorImplementationMP29816A
    : public CHALSensorImplementationTable<CHALSensorImplementationMP29816A, 3>
{
public:
    CHALSensorImplementationMP29816A();
    ~CHALSensorImplementationMP29816A() override;

    float GetVariableValue(const char* lpName) override;

    static const SENSOR_CHIP_DESC& Desc();

private:
    // One remote reading of the variable at nIndex (page nIndex - 1), FLT_MAX on failure.
    float ReadRemote(int nIndex);
    // Selects bPage unless the chip already reports it. A page register that cannot be
    // read leaves the active page; 0 when the page write failed.
    int SelectPage(BYTE bPage);
};
