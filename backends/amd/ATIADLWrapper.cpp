#include "ATIADLWrapper.h"

CATIADLWrapper::CATIADLWrapper()
    : m_bUnofficialOverclockingSupported(0),
      m_pFanControlLock(&m_fanControlLock),
      m_pClockControlLock(&m_clockControlLock),
      m_pEmulator(NULL)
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

CATIADLInterface* CATIADLWrapper::GetInterface()
{
    return &m_interface;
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

int CATIADLWrapper::IsUnofficialOverclockingSupported()
{
    return m_bUnofficialOverclockingSupported;
}

void CATIADLWrapper::EnableMultiGpuClockControlLocking(int bEnable)
{
    if (m_pClockControlLock)
        m_pClockControlLock->EnableLocking(bEnable);
}

void CATIADLWrapper::EnableMultiGpuFanControlLocking(int bEnable)
{
    if (m_pFanControlLock)
        m_pFanControlLock->EnableLocking(bEnable);
}

int CATIADLWrapper::IsMultiGpuClockControlLockingEnabled()
{
    return m_pClockControlLock ? m_pClockControlLock->IsLockingEnabled() : 0;
}

int CATIADLWrapper::IsMultiGpuFanControlLockingEnabled()
{
    return m_pFanControlLock ? m_pFanControlLock->IsLockingEnabled() : 0;
}
