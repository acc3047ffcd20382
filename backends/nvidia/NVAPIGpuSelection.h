// CNVAPIGpuSelection: selects one GPU in the shared NVIDIA wrapper for the lifetime of the
// object and restores the wrapper's previous selection afterwards (on every path).
#pragma once

#include <windows.h>

#include "NVAPIWrapper.h"

class CNVAPIGpuSelection
{
public:
    CNVAPIGpuSelection(CNVAPIWrapper* pWrapper, DWORD dwGpu)
        : m_pWrapper(pWrapper), m_dwPrevious(0)
    {
        if (m_pWrapper)
        {
            m_dwPrevious = m_pWrapper->GetSelectedGpu();
            // A failed selection leaves no GPU selected; the call then fails in the driver.
            m_pWrapper->SelectGpu(dwGpu);
        }
    }
    ~CNVAPIGpuSelection()
    {
        if (m_pWrapper)
            m_pWrapper->SelectGpu(m_dwPrevious);
    }

private:
    CNVAPIGpuSelection(const CNVAPIGpuSelection&) = delete;
    CNVAPIGpuSelection& operator=(const CNVAPIGpuSelection&) = delete;

    CNVAPIWrapper* m_pWrapper;
    DWORD m_dwPrevious;
};
