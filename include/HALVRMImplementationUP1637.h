// CHALVRMImplementationUP1637: the uP1637 regulator, found at 0x46 or 0x47 by register
// 0xD0 = 0x1E. Codes of the UP1637 VID table (600 mV + 5 mV x code).
//
// The mode register 0xD3 (bits 7-6) tells where the chip takes its VID from: 0 from
// register 0x8B (nothing is programmed then), 1 from its bank 0xD4..0xDB (the bank index
// the chip is on now in register 0xDD, bits 2-0), 2 or 3 from register 0xD2.
//
// The uP6266 (HALVRMImplementationUP6266.h) is the same chip with a smaller bank whose
// index sits in the mode register itself; it is built on this class.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

class GPUHAL_API CHALVRMImplementationUP1637 : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationUP1637();
    ~CHALVRMImplementationUP1637() override;

    // Detection.
    int Init();
    // Volts of a code (UP1637 VID table).
    float MapVID(BYTE bCode);
    // The bank register the rail uses (0xD4 unless the script names another one).
    DWORD GetPVIDRegister();
    // Default value of that register: the valid register cache, else the script.
    int GetDefaultPVIDRegister(DWORD& dwValue);

    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
    // In bank mode: (the register the chip is on now, its value).
    void CaptureRestoreDefaultsScript() override;

protected:
    // The bank ends at bBankLast; bIndexInMode: the bank index is bits 1-0 of the mode
    // register instead of bits 2-0 of register 0xDD.
    CHALVRMImplementationUP1637(BYTE bBankLast, int bIndexInMode);

    // The chip's mode (bits 7-6 of 0xD3) and the full mode register; 0 on failure.
    int ReadMode(BYTE& bMode, BYTE& bModeRegister);
    // The bank register the chip is on now; 0 on failure.
    int GetActiveBankRegister(BYTE bModeRegister, BYTE& bRegister);
    // Reads the VID the chip takes in bMode (bRegisterInBank for mode 1) and decodes it.
    int ReadModeVID(BYTE bMode, BYTE bRegisterInBank, float& fVolts);

    BYTE m_bBankLast;
    int m_bIndexInMode;
};
