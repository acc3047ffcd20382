// CHALVRMImplementationNCP81022: driver of the NCP81022 PMBus controller (offsets only).
//
// The offset is register 0xE6 as a signed byte in 5 mV steps; the live output is the
// LINEAR11 word of register 0xD4, kept within 0.5 V to 2.0 V.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationOffsetOnly.h"

class GPUHAL_API CHALVRMImplementationNCP81022 : public CHALVRMImplementationOffsetOnly
{
public:
    CHALVRMImplementationNCP81022();
    ~CHALVRMImplementationNCP81022() override;

    // Detection at 0x20-0x27: MFR_ID (0x99) reads the word 0x001A and MFR_MODEL (0x9A)
    // the word 0x1022. Clears the default-voltage override after a bus scan.
    int Init();
    // NCP81022 VID table.
    float MapVID(BYTE bVID);

    // No automatic mode: 0.
    int IsAutoVoltageControlSupported() override;
    LONG GetVoltageBoost() override;
    // Steps of 5 mV to the nearest with halves away from zero, -128 to 127.
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
    // The chip keeps no defaults to record: nothing.
    void CaptureRestoreDefaultsScript() override;

protected:
    static int Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress);
};
