// CHALVRMImplementationVT1165: the VT1165 regulator, found at 0x70 or 0x71 by register
// 0x1A = 0x0A. It programs 7-bit SVID codes ((code AND 0x7F) x 12.5 mV + 450 mV) into
// one register of its bank 0x15..0x18 (0x15 unless the restore-defaults script names
// another one).
//
// The chip's configuration lives in eight 5-bit RADC fields packed into registers
// 0x02..0x06 (a 40-bit little-endian word, field n = bits 5n to 5n + 4); field 3 shifted
// right by 2 is the VID mode, which, with bit 0 of register 0x19, selects how the live
// voltage is read (register 0x1C holds the present VID or bank index). The fields are
// read once per object.
//
// Every transfer sequence runs under "Global\Access_I2C_Sequence".
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

#define VT1165_RADC_FIELDS 8
// A RADC field or the VID mode not read yet.
#define VT1165_NOT_READ 0xFF

class GPUHAL_API CHALVRMImplementationVT1165 : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationVT1165();
    ~CHALVRMImplementationVT1165() override;

    // Detection.
    int Init();
    // RADC field n (0 to 7), read from the chip the first time; VT1165_NOT_READ while it
    // could not be read, and for n outside 0 to 7.
    BYTE GetRADC(int n);
    // RADC field 3 shifted right by 2; VT1165_NOT_READ while unknown.
    BYTE GetVIDMode();
    // The SVID register the rail uses.
    DWORD GetSVIDRegister();
    // Its default value: the valid register cache, else the script.
    int GetDefaultSVIDRegister(DWORD& dwValue);
    // Volts of a VID code by the VID mode: 0 VRD10, 1 5-bit, 2 5-bit high VID table;
    // FLT_MAX in any other mode.
    float MapVID(BYTE bCode);

    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;
    // In VID mode 3 with bank selection: (the bank register in use, its value).
    void CaptureRestoreDefaultsScript() override;

    // Volts of an SVID byte.
    static float DecodeSVID(BYTE bValue);

private:
    // The bank register the chip is on now (from register 0x1C); 0 on failure.
    int GetActiveSVIDRegister(BYTE& bRegister);

    BYTE m_RADC[VT1165_RADC_FIELDS];
    BYTE m_nVIDMode;
};
