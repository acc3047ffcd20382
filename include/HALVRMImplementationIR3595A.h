// CHALVRMImplementationIR3595A: driver of one loop of the two-loop IR3595A controller
// (absolute voltage only).
//
// The voltage goes to the loop's VID register (0x7A for loop 0, 0x7C for loop 1) as
// half the voltage code; 0 hands the loop back to the chip's own VID. Live output: loop
// 0 from registers 0x9A/0x9B (1/2048 V), loop 1 from register 0x9C (1/64 V).
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationLoopCommand.h"

class GPUHAL_API CHALVRMImplementationIR3595A : public CHALVRMImplementationLoopCommand
{
public:
    CHALVRMImplementationIR3595A();
    ~CHALVRMImplementationIR3595A() override;

    // Detection: any address the filter allows; registers 0xFC = 0x49, 0xFD = 0x52 and
    // 0xFB one of 0x27-0x2A. Clears the default-voltage override after a bus scan.
    int Init();

    // The chip has no offset mode: the mode stays 0 whatever the host sets.
    void SetType(DWORD dwType);
    using CHALVRMImplementationLoopCommand::SetOutput;
    using CHALVRMImplementationLoopCommand::GetPMBusAddr;
    using CHALVRMImplementationLoopCommand::GetCurrentVID;
    using CHALVRMImplementationLoopCommand::GetCurrentStableVID;
    // Writes 0 to the VID register: back to the chip's own VID.
    void ResetVoltage();

    DWORD GetVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    LONG GetVoltageBoost() override;
    // The loop's offset register (0x8D + loop) as the host stored it in the register
    // cache.
    LONG GetDefaultVoltageBoost() override;
    void SetVoltageBoost(LONG nVoltageBoost) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

protected:
    BYTE GetVIDRegister();
};
