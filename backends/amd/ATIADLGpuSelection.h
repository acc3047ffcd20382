// CATIADLGpuSelection: selects one GPU in the shared AMD wrapper for the lifetime of the
// object and restores the wrapper's previous selection afterwards (on every path).
#pragma once

#include <windows.h>

#include "ATIADLWrapper.h"

class CATIADLGpuSelection
{
public:
    CATIADLGpuSelection(CATIADLWrapper* pWrapper, DWORD dwGpu)
        : m_pWrapper(pWrapper), m_dwPrevious(0)
    {
        if (m_pWrapper)
        {
            m_dwPrevious = m_pWrapper->GetSelectedGpu();
            m_pWrapper->SelectGpu(dwGpu);
        }
    }
    ~CATIADLGpuSelection()
    {
        if (m_pWrapper)
            m_pWrapper->SelectGpu(m_dwPrevious);
    }

private:
    CATIADLGpuSelection(const CATIADLGpuSelection&) = delete;
    CATIADLGpuSelection& operator=(const CATIADLGpuSelection&) = delete;

    CATIADLWrapper* m_pWrapper;
    DWORD m_dwPrevious;
};
