/*
 * Finds a regulator by its identity register at one fixed bus address and supplies its name.
 */
#include "HALVRMImplementationUP6204.h"

#define UP6204_ADDRESS 0x40
#define UP6204_REG_ID 0xD0
#define UP6204_ID 0x11

CHALVRMImplementationUP6204::CHALVRMImplementationUP6204()
{
}

CHALVRMImplementationUP6204::~CHALVRMImplementationUP6204()
{
}

int CHALVRMImplementationUP6204::Init()
{
    CVRMDetection detection;
    // Equal ends reduce the range to a single address.
    detection.SetAddressRange(UP6204_ADDRESS, UP6204_ADDRESS);
    detection.ExpectRegister(UP6204_REG_ID, UP6204_ID);
    return Detect(detection);
}

CString CHALVRMImplementationUP6204::GetName()
{
    return CString("uP6204");
}
