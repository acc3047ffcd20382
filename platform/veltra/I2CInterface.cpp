// CI2CInterface: the bus-less base of low-level I2C access.
#include "I2CInterface.h"

CI2CInterface::CI2CInterface()
{
}

CI2CInterface::~CI2CInterface()
{
}

DWORD CI2CInterface::I2CGetReadSpeed()
{
    return 100;
}

DWORD CI2CInterface::I2CGetBusNum()
{
    return 0;
}

int CI2CInterface::I2CRead(BYTE, BYTE, BYTE*, DWORD, DWORD, DWORD)
{
    return 0;
}

int CI2CInterface::I2CWrite(BYTE, BYTE, BYTE*, DWORD, DWORD, DWORD)
{
    return 0;
}
