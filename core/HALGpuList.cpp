// CHAL: the GPU list, the selection and the polling-pass stamp.
#include "HAL.h"

// Resolves GPU indices against the list, keeps the selection and hands the polling stamp to the
// GPU objects. An index beyond the list gives NULL here and leaves the selection unchanged in the
// select calls.
CHALImplementation* CHAL::GetGpu(DWORD dwGpu)
{
    if (dwGpu == HAL_SELECTED_GPU)
        dwGpu = m_dwSelectedGpu;
    if (dwGpu >= GetGpuCount())
        return NULL;
    POSITION pos = FindIndex((INT_PTR)dwGpu);
    return pos ? GetAt(pos) : NULL;
}

DWORD CHAL::GetGpuCount()
{
    return (DWORD)GetCount();
}

DWORD CHAL::GetSelectedGpu()
{
    return m_dwSelectedGpu;
}

int CHAL::SelectGpu(DWORD dwGpu)
{
    if (dwGpu >= GetGpuCount())
        return 0;
    m_dwSelectedGpu = dwGpu;
    OnSelectGpu(dwGpu);
    return 1;
}

// Unlike SelectGpu, changes the index without calling OnSelectGpu.
int CHAL::SelectGpuFast(DWORD dwGpu)
{
    if (dwGpu >= GetGpuCount())
        return 0;
    m_dwSelectedGpu = dwGpu;
    return 1;
}

void CHAL::SetTimestamp(DWORD dwTimestamp)
{
    // The CPU temperature cache compares against this copy.
    m_dwTimestamp = dwTimestamp;

    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pImplementation = GetNext(pos);
        if (pImplementation)
            pImplementation->SetTimestamp(dwTimestamp);
    }
}

DWORD CHAL::GetTimestamp()
{
    return m_dwTimestamp;
}
