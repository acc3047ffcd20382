// CHALVRMImplementationL6788A: the L6788A regulator, found at 0x40 by register 0xD0 =
// 0x53. Codes are 6 bits of the 6-bit PVI table.
//
// Register 0xD3 is the override register: with bit 7 set the chip runs on the code in
// its bits 5-0, else on its bank 0xD4..0xD7. Writes to 0xD3 keep bits 7-6. The chip has
// no live voltage readout.
//
// The uP6204 (HALVRMImplementationUP6204.h) is the same chip under another name and
// identification value; it is built on this class.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

class GPUHAL_API CHALVRMImplementationL6788A : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationL6788A();
    ~CHALVRMImplementationL6788A() override;

    // Detection.
    int Init();
    // Volts of a code (6-bit PVI table, the code's low 6 bits).
    float MapVID(BYTE bCode);
    // The bank register the rail uses (0xD4 unless the script names another one).
    DWORD GetPVIDRegister();
    // Default value of that register: the valid register cache, else the script.
    int GetDefaultPVIDRegister(DWORD& dwValue);

    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    // 0: the chip has no readout.
    int IsVoltageReportingSupported() override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
    // Without an override in force: (register in use, its value).
    void CaptureRestoreDefaultsScript() override;
};
