/*
 * Resets the wrapper's selection state to empty and copies it whole, which lets callers take a
 * snapshot before changing a selection and put it back afterwards.
 */
#include "NVAPIWrapperState.h"

#include <cstring>

CNVAPIWrapperState::CNVAPIWrapperState()
{
    Reset();
}

CNVAPIWrapperState::~CNVAPIWrapperState()
{
}

void CNVAPIWrapperState::Reset()
{
    m_hDisplay = NULL;
    memset(m_hGpus, 0, sizeof(m_hGpus));
    m_hGpu = NULL;
    m_hDisplayGpu = NULL;
    m_dwGpuCount = 0;
    memset(m_szDevice, 0, sizeof(m_szDevice));
    m_dwSelectedGpu = 0;
    memset(m_dwGpuIDs, 0, sizeof(m_dwGpuIDs));
    memset(m_dwBusIDs, 0, sizeof(m_dwBusIDs));
    memset(m_dwSlotIDs, 0, sizeof(m_dwSlotIDs));
    m_bSelectedBus = 0;
    m_bSelectedDevice = 0;
    m_bSelectedFunction = 0;
    memset(m_dwCaps, 0, sizeof(m_dwCaps));
    m_dwSelectedCaps = 0;
}

// A null source means reset; the destructor releases nothing, so copied handles need no cleanup.
void CNVAPIWrapperState::Init(CNVAPIWrapperState* pOther)
{
    if (pOther)
        *this = *pOther;
    else
        Reset();
}
