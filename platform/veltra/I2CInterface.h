// CI2CInterface: low-level I2C access of the hardware-access library. The base class has
// no bus at all: no bus (I2CGetBusNum 0) and every transfer fails. CLowLevelHwInterface
// derives from it and reaches the buses of its GPU.
#pragma once

#include <windows.h>

#include "VeltraApi.h"

class VELTRA_API CI2CInterface
{
public:
    CI2CInterface();
    virtual ~CI2CInterface();

    // The bus speed (kHz) to pass to I2CRead and I2CWrite.
    virtual DWORD I2CGetReadSpeed();
    // The number of buses; they are numbered 0 .. count - 1.
    virtual DWORD I2CGetBusNum();

    // Reads (writes) dwLength bytes of register byReg of the device at the 7-bit address
    // byAddress on bus dwBus. Nonzero = success.
    virtual int I2CRead(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength,
                        DWORD dwSpeed, DWORD dwBus);
    virtual int I2CWrite(BYTE byAddress, BYTE byReg, BYTE* pBuffer, DWORD dwLength,
                         DWORD dwSpeed, DWORD dwBus);

private:
    CI2CInterface(const CI2CInterface&) = delete;
    CI2CInterface& operator=(const CI2CInterface&) = delete;
};
