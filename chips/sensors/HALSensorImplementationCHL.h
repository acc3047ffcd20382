// The temperature readings of the CHL regulator controllers (internal):
// CHALSensorImplementationCHL8214 ("CHL8214") and CHALSensorImplementationCHL8228
// ("CHL8228"), two byte temperatures each, found at any address, and
// CHALSensorImplementationCHL8266 ("CHL8266", at 0x46) and CHALSensorImplementationCHL8318
// ("CHL8318", at 0x42 to 0x46 and 0x70 to 0x76, even addresses), one PMBus LINEAR11
// temperature each that is kept only within 0 to 200 degrees. The regulator drivers of
// the same parts are separate classes; both kinds share detection cache entries.
#pragma once

#include <windows.h>

#include "HALSensorImplementationChip.h"

class CHALSensorImplementationCHL8214 : public CHALSensorImplementationChip
{
public:
    CHALSensorImplementationCHL8214();
    ~CHALSensorImplementationCHL8214() override;

    // "Temperature1" (register 0x93), "Temperature2" (0x94).
    float GetVariableValue(const char* lpName) override;
    CString GetName() override;
    // Register 0x92 = 0x43 and register 0x8C = 0x16. 1 = found.
    int Init();

private:
    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress);

    float m_afValues[2];  // last good values, in variable order
};

class CHALSensorImplementationCHL8228 : public CHALSensorImplementationChip
{
public:
    CHALSensorImplementationCHL8228();
    ~CHALSensorImplementationCHL8228() override;

    // "Temperature1" (register 0x63), "Temperature2" (0x64).
    float GetVariableValue(const char* lpName) override;
    CString GetName() override;
    // Register 0x8C one of 0x03, 0x04, 0x0E. 1 = found.
    int Init();

private:
    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress);

    float m_afValues[2];  // last good values, in variable order
};

class CHALSensorImplementationCHL8266 : public CHALSensorImplementationChip
{
public:
    CHALSensorImplementationCHL8266();
    ~CHALSensorImplementationCHL8266() override;

    // "Temperature1" (LINEAR11, register 0x8D).
    float GetVariableValue(const char* lpName) override;
    CString GetName() override;
    // A read of register 0x78 at 0x46 succeeds. 1 = found.
    int Init();

    // The identification shared with the CHL8318.
    static int Identify(CHALSensorImplementation* pThis, BYTE bBus, BYTE bAddress);

private:
    float m_afValues[1];  // last good value
};

class CHALSensorImplementationCHL8318 : public CHALSensorImplementationChip
{
public:
    CHALSensorImplementationCHL8318();
    ~CHALSensorImplementationCHL8318() override;

    // "Temperature1" (LINEAR11, register 0x8D).
    float GetVariableValue(const char* lpName) override;
    CString GetName() override;
    // The CHL8266's identification at its own addresses. 1 = found.
    int Init();

private:
    float m_afValues[1];  // last good value
};
