#include "HALVRMImplementationUP6262.h"

#include "chips/vrm/RegulatorProtocol.h"

CHALVRMImplementationUP6262::CHALVRMImplementationUP6262()
{
}

CHALVRMImplementationUP6262::~CHALVRMImplementationUP6262()
{
}

int CHALVRMImplementationUP6262::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    BYTE bValue = 0;
    return CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0x01, bValue);
}

int CHALVRMImplementationUP6262::Init()
{
    static const BYTE s_addresses[] = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35};
    return DetectionScan(s_addresses, sizeof(s_addresses), &Identify, VRM_CACHE_SIZE);
}

CString CHALVRMImplementationUP6262::GetName()
{
    return CString("uP6262");
}
