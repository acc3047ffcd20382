// CGpuSelection: selects one GPU in a vendor wrapper that all GPU objects of the vendor
// share, for the lifetime of the object, and restores the wrapper's previous selection
// afterwards (on every path). TWrapper offers GetSelectedGpu and SelectGpu; a NULL
// wrapper is left alone.
#pragma once

#include <windows.h>

template <class TWrapper>
class CGpuSelection
{
public:
    CGpuSelection(TWrapper* pWrapper, DWORD dwGpu) : m_pWrapper(pWrapper), m_dwPrevious(0)
    {
        if (m_pWrapper)
        {
            m_dwPrevious = m_pWrapper->GetSelectedGpu();
            m_pWrapper->SelectGpu(dwGpu);
        }
    }
    ~CGpuSelection()
    {
        if (m_pWrapper)
            m_pWrapper->SelectGpu(m_dwPrevious);
    }

private:
    CGpuSelection(const CGpuSelection&) = delete;
    CGpuSelection& operator=(const CGpuSelection&) = delete;

    TWrapper* m_pWrapper;
    DWORD m_dwPrevious;
};
