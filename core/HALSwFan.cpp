// CHAL: the software automatic fan control over all GPU objects.
#include "HAL.h"

#include "core/HALSwFanPlatform.h"

// Acts on the selected GPU alone, unlike the curve setter and the control pass below, which visit
// each GPU object; without a selected object the request is dropped.
void CHAL::EnableSwAutoFanControl(int nFan, int bEnable)
{
    CHALImplementation* pImplementation = GetGpu(HAL_SELECTED_GPU);
    if (pImplementation)
        pImplementation->EnableSwAutoFanControl(nFan, bEnable);
}

// Hands the same curve pointer to each GPU object in list order, whichever GPU is selected.
void CHAL::SetSwAutoFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, DWORD dwFlags, int bKeep)
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pImplementation = GetNext(pos);
        if (pImplementation)
            pImplementation->SetSwAutoFanSpeedCurve(nFan, pCurve, dwFlags, bKeep);
    }
}

void CHAL::OnSwAutoFanSpeedControl(DWORD dwFlags, int bSync)
{
    const SW_FAN_PLATFORM& platform = SwFanPlatform();

    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    // Zeroed beforehand, so a counter call that fails leaves 0, and a zero frequency is caught
    // before the division.
    frequency.QuadPart = 0;
    start.QuadPart = 0;
    platform.pfnQueryPerformanceFrequency(&frequency);
    platform.pfnQueryPerformanceCounter(&start);

    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pImplementation = GetNext(pos);
        if (pImplementation)
            pImplementation->OnSwAutoFanSpeedControl(dwFlags, bSync);
    }

    // The second reading closes the interval over all GPU objects: 25000 ticks at a frequency of
    // 10000000 make 2.5 ms.
    LARGE_INTEGER end;
    end.QuadPart = 0;
    platform.pfnQueryPerformanceCounter(&end);

    // Without a counter frequency there is nothing to scale by: the pass counts as 0 ms.
    if (frequency.QuadPart > 0)
        m_fLastSwFanSpeedUpdateTime =
            (float)((double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    else
        m_fLastSwFanSpeedUpdateTime = 0.0f;
}

float CHAL::GetLastSwFanSpeedUpdateTime()
{
    return m_fLastSwFanSpeedUpdateTime;
}
