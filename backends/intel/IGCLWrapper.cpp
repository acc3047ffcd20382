#include "IGCLWrapper.h"

CIGCLWrapper::CIGCLWrapper()
    : m_pD3DKMTWrapper(NULL)
{
}

CIGCLWrapper::~CIGCLWrapper()
{
}

int CIGCLWrapper::Init(CD3DKMTWrapper* pD3DKMTWrapper)
{
    m_pD3DKMTWrapper = pD3DKMTWrapper;
    return 0;
}

int CIGCLWrapper::IsInitialized()
{
    return 0;
}

DWORD CIGCLWrapper::GetGpuCount()
{
    return 0;
}
