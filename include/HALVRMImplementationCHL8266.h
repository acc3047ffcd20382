// CHALVRMImplementationCHL8266: driver of the CHL8266 loop-command controller (absolute
// voltage only, no automatic mode).
//
// SetVoltage sends the voltage command with selector 0x38 and an 8-bit code; GetVoltage
// reads back the programmed target (registers 0x6A/0x69) or, while none is programmed,
// the VID the chip runs at with its fine trim (registers 0x40 and 0x08). Live output:
// LINEAR11 telemetry of register 0x8B.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationLoopCommand.h"

class GPUHAL_API CHALVRMImplementationCHL8266 : public CHALVRMImplementationLoopCommand
{
public:
    CHALVRMImplementationCHL8266();
    ~CHALVRMImplementationCHL8266() override;

    // Detection at address 0x46: a read of register 0x78 succeeds. The default-voltage
    // override stays as the host set it.
    int Init();

    int IsAutoVoltageControlSupported() override;
    DWORD GetVoltage() override;
    // The default-voltage override when set, else GetVoltage ().
    DWORD GetDefaultVoltage() override;
    // Codes up to 255 (1600 mV); requests of 6 mV and less give the lowest code.
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
};
