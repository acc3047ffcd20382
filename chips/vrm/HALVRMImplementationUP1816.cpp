/*
 * Finds a regulator at addresses 0x10 to 0x15 by its vendor and device registers and supplies its
 * name.
 */
#include "HALVRMImplementationUP1816.h"

#define UP1816_REG_VENDOR 0x5D
#define UP1816_VENDOR 0x18
#define UP1816_REG_DEVICE 0x5E
#define UP1816_DEVICE 0x16

CHALVRMImplementationUP1816::CHALVRMImplementationUP1816()
{
}

CHALVRMImplementationUP1816::~CHALVRMImplementationUP1816()
{
}

int CHALVRMImplementationUP1816::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x10, 0x15);
    // Two registers are checked because one byte alone could match a different chip.
    detection.ExpectRegister(UP1816_REG_VENDOR, UP1816_VENDOR);
    detection.ExpectRegister(UP1816_REG_DEVICE, UP1816_DEVICE);
    return Detect(detection);
}

CString CHALVRMImplementationUP1816::GetName()
{
    return CString("uP1816");
}
