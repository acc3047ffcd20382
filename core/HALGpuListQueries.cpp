// CHAL: the members that look at the whole GPU list; none of them changes the selection.
#include "HAL.h"

// The number of GPU objects for which pfnTest answers nonzero, counting stops at
// dwLimit.
static DWORD CountGpus(CHAL& hal, int (CHALImplementation::*pfnTest)(), DWORD dwLimit)
{
    DWORD dwCount = 0;
    POSITION pos = hal.GetHeadPosition();
    while (pos && dwCount < dwLimit)
    {
        CHALImplementation* pGpu = hal.GetNext(pos);
        if (pGpu && (pGpu->*pfnTest)())
            dwCount++;
    }
    return dwCount;
}

DWORD CHAL::GetATICount()
{
    return CountGpus(*this, &CHALImplementation::IsATI, 0xFFFFFFFF);
}

DWORD CHAL::GetNVIDIACount()
{
    return CountGpus(*this, &CHALImplementation::IsNVIDIA, 0xFFFFFFFF);
}

int CHAL::IsAtLeastOneATI()
{
    return CountGpus(*this, &CHALImplementation::IsATI, 1) ? 1 : 0;
}

int CHAL::IsAtLeastOneNVIDIA()
{
    return CountGpus(*this, &CHALImplementation::IsNVIDIA, 1) ? 1 : 0;
}

int CHAL::IsSimilarGpu(DWORD dwGpu)
{
    CHALImplementation* pSelected = GetGpu(HAL_SELECTED_GPU);
    if (!pSelected)
        return 0;
    // An index beyond the list hands NULL over, which the GPU object answers with 0.
    return pSelected->IsSimilarGpu(GetGpu(dwGpu));
}

int CHAL::HasSimilarGpus()
{
    DWORD dwSelected = GetSelectedGpu();
    DWORD dwCount = GetGpuCount();
    for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
    {
        if (dwGpu != dwSelected && IsSimilarGpu(dwGpu))
            return 1;
    }
    return 0;
}
