// CHALVRMImplementationIR3567B: driver of one loop of the two-loop IR3567B controller.
//
// The loop (SetOutput: 0 or 1) picks the offset register (0x8D + loop), the telemetry
// register (0x9A + loop, 1/128 V) and the PMBus address of the voltage commands (the
// chip's PMBus address + loop; the other transfers use the detected address). Mode 0
// (the default) programs absolute voltages with the voltage command and remembers the
// request; mode 1 programs a signed offset in 6.25 mV steps.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationLoopCommand.h"

class GPUHAL_API CHALVRMImplementationIR3567B : public CHALVRMImplementationLoopCommand
{
public:
    CHALVRMImplementationIR3567B();
    ~CHALVRMImplementationIR3567B() override;

    // Detection: any address the filter allows; register 0x92 = 0x43. Clears the
    // default-voltage override after a bus scan.
    int Init();

    // Host settings: the mode (VRM_LOOP_TYPE_*) and the loop.
    using CHALVRMImplementationLoopCommand::SetType;
    using CHALVRMImplementationLoopCommand::SetOutput;
    using CHALVRMImplementationLoopCommand::GetPMBusAddr;
    using CHALVRMImplementationLoopCommand::GetCurrentVID;
    using CHALVRMImplementationLoopCommand::GetCurrentStableVID;
    // The voltage command 0x20, 0x00: back to the chip's own VID.
    void ResetVoltage();

    // Mode 0: the last requested voltage (nothing is read); else 0.
    DWORD GetVoltage() override;
    // A chip found outside 0x28-0x37 has no PMBus address: no voltage command is sent.
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetVoltageBoost() override;
    // The loop's offset register as the host stored it in the register cache.
    LONG GetDefaultVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

protected:
    // The voltage command to the loop's PMBus address, when the chip has one.
    void WriteLoopCommand(BYTE bSelector, DWORD dwCode);
};
