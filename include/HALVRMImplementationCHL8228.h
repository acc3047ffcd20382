// CHALVRMImplementationCHL8228: the CHL8228 dual-loop regulator, found at any address by
// register 0x8C = 0x03, 0x04 or 0x0E. Codes of the CHL VID table, programmed straight
// into the DVID register in use (0xC9 unless the restore-defaults script names another
// register of 0xC6..0xCD); loop 1 is 0xC6..0xC9, loop 2 0xCA..0xCD.
//
// The live voltage comes from the loop's output word in PMBus LINEAR11 (loop 1 at
// 0x5B/0x5C, loop 2 at 0x5D/0x5E, low byte first), or with SetVIDReadback (1) from the
// VID readback registers (ninth code bits in 0x75, low bits in 0x76 and 0x77; (code + 1)
// x 6.25 mV). Live readings outside 0.5 V to 2.0 V are taken as implausible and dropped.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

class GPUHAL_API CHALVRMImplementationCHL8228 : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationCHL8228();
    ~CHALVRMImplementationCHL8228() override;

    // Detection.
    int Init();
    // Host setting: nonzero reads the live voltage from the VID readback registers.
    void SetVIDReadback(DWORD dwVIDReadback);
    // Volts of a code (CHL VID table).
    float MapVID(BYTE bCode);
    // The DVID register the rail uses.
    DWORD GetDVIDRegister();
    // Its default value: the valid register cache, else a nonzero script value, else a
    // read of the register; 0 when none of them gives one.
    int GetDefaultDVIDRegister(DWORD& dwValue);

    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    // The register in use, or all four registers of its loop for a constant voltage.
    void SetVoltage(DWORD dwVoltage) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

private:
    static int Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress);

    int IsLoop2();
    // The live voltage by the configured source; 0 when a read failed.
    int ReadLiveVoltage(float& fVolts);

    DWORD m_dwVIDReadback;
};
