// CHALVRMImplementationMP2988: driver of the MP2988 PMBus controller (absolute voltage
// only).
//
// The voltage goes to register 0x41 in 6.25 mV steps, bit 0 of register 0x43 makes the
// chip follow it, register 0x5C is the chip's upper voltage limit. Live output: READ_VOUT
// as one byte in 12.5 mV units.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationPMBus.h"

class GPUHAL_API CHALVRMImplementationMP2988 : public CHALVRMImplementationPMBus
{
public:
    CHALVRMImplementationMP2988();
    ~CHALVRMImplementationMP2988() override;

    // Detection: any address the filter allows; register 0x27 = 0x25 and register 0x28
    // = 0x98. Clears the default-voltage override after a bus scan.
    int Init();

    // The voltage code: 6.25 mV steps rounded upward, at most 511.
    DWORD CalcVID(DWORD dwVoltage);
    // Hands the rail back to the chip's own voltage and the Vmax default.
    void ResetVoltage();

    DWORD GetVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    // No offsets: 0, and nothing is written.
    LONG GetVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
};
