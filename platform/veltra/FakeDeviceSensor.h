// CFakeDeviceSensor: a programmable sensor object for tests. A reading set for a source
// is available (bit 0) with that value; every other source is unavailable and answers
// FLT_MAX.
#pragma once

#include <windows.h>

#include "AbstractDeviceSensor.h"
#include "VeltraApi.h"

class VELTRA_API CFakeDeviceSensor : public CAbstractDeviceSensor
{
public:
    CFakeDeviceSensor();
    ~CFakeDeviceSensor() override;

    void SetTemperature(DWORD dwSource, float fValue);
    void SetTachometer(DWORD dwSource, float fValue);
    void SetFanDuty(DWORD dwSource, float fValue);
    // Makes every reading unavailable.
    void Clear();

    DWORD GetTemperatureCaps(DWORD dwSource) override;
    float GetTemperature(DWORD dwSource) override;
    DWORD GetTachometerCaps(DWORD dwSource) override;
    float GetTachometer(DWORD dwSource) override;
    DWORD GetFanDutyCaps(DWORD dwSource) override;
    float GetFanDuty(DWORD dwSource) override;

private:
    enum { KINDS = 3, SLOTS = 8 };
    struct Reading
    {
        int bSet;
        DWORD dwSource;
        float fValue;
    };
    void Set(int nKind, DWORD dwSource, float fValue);
    const Reading* Find(int nKind, DWORD dwSource) const;

    Reading m_readings[KINDS][SLOTS];
};
