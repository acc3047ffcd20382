// CHALVRMImplementationCHL8318: driver of the CHL8318 loop-command controller.
//
// Mode 0 (the default) programs absolute voltages with the voltage command (selector
// 0x30, 9-bit code) and remembers the request; mode 1 programs an offset as an absolute
// target (selector 0x38) on top of the VID the chip runs at, and reads it back from the
// programmed target (registers 0x6A/0x69) less that VID. SetVoltage (0) and
// SetVoltageBoost (0) hand the rail back to the chip. Live output: LINEAR11 telemetry of
// register 0x8B.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationLoopCommand.h"

class GPUHAL_API CHALVRMImplementationCHL8318 : public CHALVRMImplementationLoopCommand
{
public:
    CHALVRMImplementationCHL8318();
    ~CHALVRMImplementationCHL8318() override;

    // Detection at 0x42, 0x44, 0x46, 0x70, 0x72, 0x74, 0x76: a read of register 0x78
    // succeeds. Clears the default-voltage override after a bus scan.
    int Init();

    // Host setting: the mode (VRM_LOOP_TYPE_*).
    using CHALVRMImplementationLoopCommand::SetType;
    using CHALVRMImplementationLoopCommand::GetCurrentVID;
    using CHALVRMImplementationLoopCommand::GetCurrentStableVID;
    // The voltage command 0x20, 0x00: back to the chip's own VID.
    void ResetVoltage();

    // Mode 0: the last requested voltage (nothing is read); else 0.
    DWORD GetVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetVoltageBoost() override;
    // Waits for a settled VID (100 to 500 ms). Nothing is written while the VID is 0 or
    // decodes to 0 V, or when the target would be below 0.
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
};
