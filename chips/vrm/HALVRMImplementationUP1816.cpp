#include "HALVRMImplementationUP1816.h"

#include "chips/vrm/RegulatorProtocol.h"

CHALVRMImplementationUP1816::CHALVRMImplementationUP1816()
{
}

CHALVRMImplementationUP1816::~CHALVRMImplementationUP1816()
{
}

int CHALVRMImplementationUP1816::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    BYTE bValue = 0;
    if (!CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0x5D, bValue) || bValue != 0x18)
        return 0;
    return CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0x5E, bValue) && bValue == 0x16;
}

int CHALVRMImplementationUP1816::Init()
{
    static const BYTE s_addresses[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
    return DetectionScan(s_addresses, sizeof(s_addresses), &Identify, VRM_CACHE_SIZE);
}

CString CHALVRMImplementationUP1816::GetName()
{
    return CString("uP1816");
}
