#include "HALVRMImplementationUP6208.h"

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const VRM_VID_OFFSET_LAYOUT g_up6208Layout = {
    0x0C, 0x0B, 0x04, {0x04, 0x05, 0x06, 0x07}, 4, 0x0D, 0x80, 0.0125f,
};

const BYTE g_up6208Addresses[] = {0x45, 0x46, 0x47};

}  // namespace

CHALVRMImplementationUP6208::CHALVRMImplementationUP6208() : CHALVRMImplementationVIDOffset(&g_up6208Layout)
{
}

CHALVRMImplementationUP6208::~CHALVRMImplementationUP6208()
{
}

int CHALVRMImplementationUP6208::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    BYTE bValue = 0;
    if (!CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0xB2, bValue) || bValue != 0x01)
        return 0;
    return CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0x0F, bValue) && bValue == 0x11;
}

int CHALVRMImplementationUP6208::Init()
{
    return DetectionScan(g_up6208Addresses, sizeof(g_up6208Addresses), &Identify, VRM_CACHE_SIZE);
}

CString CHALVRMImplementationUP6208::GetName()
{
    return CString("uP6208");
}
