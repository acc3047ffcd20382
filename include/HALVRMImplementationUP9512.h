// CHALVRMImplementationUP9512: driver of the uP9512 controller (offsets only, 0 to
// 150 mV in 10 mV steps).
//
// The offset goes to registers 0x0A-0x0C after the unlock byte 0x94 in register 0x39
// and bit 6 of register 0x2A; the live output is register 0x2D in 10 mV units.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationOffsetOnly.h"

class GPUHAL_API CHALVRMImplementationUP9512 : public CHALVRMImplementationOffsetOnly
{
public:
    CHALVRMImplementationUP9512();
    ~CHALVRMImplementationUP9512() override;

    // Detection at 0x20-0x27: register 0x27 = 0x00 and register 0x28 = 0x2B. The
    // default-voltage override stays as the host set it.
    int Init();

    // Register 0x0A (bits 3-0) x 10 mV; 0 when the read fails.
    LONG GetVoltageBoost() override;
    // Limited to 0 to 150 mV, truncated to 10 mV steps.
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
    void WriteByte(BYTE bRegister, BYTE bValue);
    // m_fLastCurrentVoltage holds mV on this chip.
};
