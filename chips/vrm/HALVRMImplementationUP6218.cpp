#include "HALVRMImplementationUP6218.h"

#include "chips/vrm/RegulatorProtocol.h"

namespace
{

const VRM_VID_OFFSET_LAYOUT g_up6218Layout = {
    0x1D, 0x1A, 0x09, {0x09, 0, 0, 0}, 1, 0x17, 0x88, 0.0f,
};

const BYTE g_up6218Addresses[] = {0x45, 0x46, 0x47};

}  // namespace

CHALVRMImplementationUP6218::CHALVRMImplementationUP6218() : CHALVRMImplementationVIDOffset(&g_up6218Layout)
{
}

CHALVRMImplementationUP6218::~CHALVRMImplementationUP6218()
{
}

int CHALVRMImplementationUP6218::Identify(CHALVRMImplementation* pThis, BYTE bBus, BYTE bAddress)
{
    BYTE bValue = 0;
    if (!CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0xB2, bValue) || bValue != 0x0E)
        return 0;
    if (!CRegulatorProtocol::ProbeByte(pThis, bBus, bAddress, 0x1D, bValue))
        return 0;
    BYTE bVIDType = (BYTE)(bValue & 0x3F);
    return bVIDType == 2 || bVIDType == 3;
}

int CHALVRMImplementationUP6218::Init()
{
    return DetectionScan(g_up6218Addresses, sizeof(g_up6218Addresses), &Identify, VRM_CACHE_SIZE);
}

CString CHALVRMImplementationUP6218::GetName()
{
    return CString("uP6218");
}
