#include "ATIADLWrapper.h"

CATIADLWrapper::CATIADLWrapper()
    : m_pEmulator(NULL)
{
}

CATIADLWrapper::~CATIADLWrapper()
{
}

void CATIADLWrapper::SetEmulator(CATIADLEmulator* pEmulator)
{
    m_pEmulator = pEmulator;
}

CATIADLEmulator* CATIADLWrapper::GetEmulator()
{
    return m_pEmulator;
}

int CATIADLWrapper::Init()
{
    return 0;
}

int CATIADLWrapper::IsInitialized()
{
    return 0;
}

DWORD CATIADLWrapper::GetGpuCount()
{
    return 0;
}
