// CHALVRMImplementationNCP4206: the NCP4206 regulator, found at 0x20 by register 0x99 =
// 0x41. Codes of the VR11 VID table.
//
// The chip follows its own VID until bit 3 of the control register 0xD2 puts the
// override VID of register 0x21 in force; register 0xD3 gets a copy of every value
// written to 0xD2, and 0x8B holds the live VID. SetVoltage (0) hands the rail back to the
// chip (ResetVoltage), which then needs 100 ms to settle.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

class GPUHAL_API CHALVRMImplementationNCP4206 : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationNCP4206();
    ~CHALVRMImplementationNCP4206() override;

    // Detection. A chip found by the scan (not in the detection cache) clears the
    // default-voltage override: the chip's default is its own VID.
    int Init();
    // Volts of a code (VR11 VID table).
    float MapVID(BYTE bCode);
    // Takes the override out of force and waits for the rail to settle.
    void ResetVoltage();

    // 1: SetVoltage (0) hands the rail back to the chip.
    int IsAutoVoltageControlSupported() override;
    // The override VID in force, or 0 while the chip follows its own VID.
    DWORD GetVoltage() override;
    // 0: the default is the chip's own VID.
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

private:
    // Writes the control register and its copy.
    void WriteControl(BYTE bControl);
};
