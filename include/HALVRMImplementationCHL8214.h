// CHALVRMImplementationCHL8214: the CHL8214 dual-loop regulator, found at any address by
// register 0x92 = 0x43 and register 0x8C = 0x16. Codes of the CHL VID table.
//
// The rail runs on one DVID register of the bank 0x43..0x4E (0x46 unless the restore-
// defaults script names another one); 0x4B..0x4E belong to loop 2, the others to loop 1.
// Each loop has an override register (loop 1 0x62, loop 2 0x64; 0 = the loop follows its
// DVID register), which is what SetVoltage programs, and an output readout register
// (loop 1 0x8D, loop 2 0x8E) in steps of 1/128 V.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

class GPUHAL_API CHALVRMImplementationCHL8214 : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationCHL8214();
    ~CHALVRMImplementationCHL8214() override;

    // Detection.
    int Init();
    // Volts of a code (CHL VID table).
    float MapVID(BYTE bCode);
    // The DVID register the rail uses.
    DWORD GetDVIDRegister();
    // Its default value: the valid register cache, else a nonzero script value, else a
    // read of the register; 0 when none of them gives one.
    int GetDefaultDVIDRegister(DWORD& dwValue);

    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    // Programs the loop's override register; the default code hands the loop back to its
    // DVID register (0) unless the host asks for a constant voltage.
    void SetVoltage(DWORD dwVoltage) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

private:
    // The loop's override and readout registers.
    BYTE GetOverrideRegister();
    BYTE GetReadoutRegister();
};
