#include "ATIADLEmulator.h"

CATIADLEmulator::CATIADLEmulator()
    : m_bInitialized(0)
{
}

CATIADLEmulator::~CATIADLEmulator()
{
}

int CATIADLEmulator::Init(const char* /*lpFilePath*/)
{
    m_bInitialized = 0;
    return m_bInitialized;
}

int CATIADLEmulator::IsInitialized()
{
    return m_bInitialized;
}
