#include "HALVRMImplementationUP6204.h"

#define UP6204_ID 0x11

CHALVRMImplementationUP6204::CHALVRMImplementationUP6204()
{
}

CHALVRMImplementationUP6204::~CHALVRMImplementationUP6204()
{
}

int CHALVRMImplementationUP6204::Init()
{
    return InitWithIdentity(UP6204_ID);
}

CString CHALVRMImplementationUP6204::GetName()
{
    return CString("uP6204");
}
