/*
 * Adapts the uP1637 logic to a regulator with a shorter bank, and detects it by its own address
 * range and identity value.
 */
#include "HALVRMImplementationUP6266.h"

#define UP6266_REG_ID 0xD0
#define UP6266_ID 0x12
#define UP6266_REG_BANK_LAST 0xD7

// Registers 0xD4 to 0xD7 match the two index bits taken from the mode register.
CHALVRMImplementationUP6266::CHALVRMImplementationUP6266() : CHALVRMImplementationUP1637(UP6266_REG_BANK_LAST, 1)
{
}

CHALVRMImplementationUP6266::~CHALVRMImplementationUP6266()
{
}

int CHALVRMImplementationUP6266::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x51, 0x53);
    detection.ExpectRegister(UP6266_REG_ID, UP6266_ID);
    return Detect(detection);
}

CString CHALVRMImplementationUP6266::GetName()
{
    return CString("uP6266");
}
