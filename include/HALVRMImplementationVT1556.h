// CHALVRMImplementationVT1556: the VT1556 regulator, found at 0x70 to 0x73 by register
// 0x1A = 0x02. It programs 9-bit GBus codes (250 mV + 5 mV x code) held in bits 15-7 of
// a 16-bit register pair, high byte at the even register: 0x94/0x95 (the default),
// 0x96/0x97, 0x98/0x99 or 0x9A/0x9B. Every data byte written must be preceded by the
// unlock value 0x55 in register 0x1D. Register 0x1C (two bytes, low first) holds the
// live value in the same encoding.
//
// Every transfer sequence runs under "Global\Access_I2C_Sequence".
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "HALVRMImplementationVIDRegister.h"

class GPUHAL_API CHALVRMImplementationVT1556 : public CHALVRMImplementationVIDRegister
{
public:
    CHALVRMImplementationVT1556();
    ~CHALVRMImplementationVT1556() override;

    // Detection.
    int Init();
    // The even (high byte) register of the pair the rail uses.
    DWORD GetGBusRegister();
    // The pair's default 16-bit value: the valid register cache, else the script pairs
    // naming its two registers (a byte no pair names counts as 0); 0 when neither does.
    int GetDefaultGBusRegister(DWORD& dwValue);

    DWORD GetVoltage() override;
    DWORD GetDefaultVoltage() override;
    void SetVoltage(DWORD dwVoltage) override;
    DWORD GetCurrentVoltage() override;
    CString GetName() override;

    // Volts of a pair's 16-bit value.
    static float DecodeGBus(WORD wValue);

private:
    // Writes one data byte behind the unlock value.
    void WriteUnlocked(BYTE bRegister, BYTE bValue);
    // Writes a pair: unlock, high byte, unlock, low byte.
    void WritePair(BYTE bRegister, WORD wValue);
};
