#include "NVAPIWrapper.h"

CNVAPIWrapper::CNVAPIWrapper()
    : m_pEmulator(NULL)
{
}

CNVAPIWrapper::~CNVAPIWrapper()
{
}

void CNVAPIWrapper::SetEmulator(CNVAPIEmulator* pEmulator)
{
    m_pEmulator = pEmulator;
}

CNVAPIEmulator* CNVAPIWrapper::GetEmulator()
{
    return m_pEmulator;
}

int CNVAPIWrapper::Init()
{
    return 0;
}

int CNVAPIWrapper::IsInitialized()
{
    // The interface counts as up once nvapi.dll is in the process; it never loads it here.
    return GetModuleHandleA("nvapi.dll") != NULL;
}

int CNVAPIWrapper::SelectDevices(DWORD /*dwGpu*/, int /*bCaps*/)
{
    return 0;
}

DWORD CNVAPIWrapper::GetGpuCount()
{
    return 0;
}
