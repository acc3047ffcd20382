#include "HALVRMImplementationUP6262.h"

// Output 0's current register: a successful read identifies the chip.
#define UP6262_REG_CURRENT 0x01

CHALVRMImplementationUP6262::CHALVRMImplementationUP6262()
{
}

CHALVRMImplementationUP6262::~CHALVRMImplementationUP6262()
{
}

int CHALVRMImplementationUP6262::Init()
{
    CVRMDetection detection;
    detection.SetAddressRange(0x30, 0x35);
    detection.ExpectReadable(UP6262_REG_CURRENT);
    return Detect(detection);
}

CString CHALVRMImplementationUP6262::GetName()
{
    return CString("uP6262");
}
