#include "HALVRMImplementationUP6262.h"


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
    // The output 0 current register answers.
    detection.ExpectReadable(0x01);
    return Detect(detection);
}

CString CHALVRMImplementationUP6262::GetName()
{
    return CString("uP6262");
}
