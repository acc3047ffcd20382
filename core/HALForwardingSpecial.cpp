// CHAL: the members on the selected GPU that do more than forward.
#include "HAL.h"

#include "ATIADLWrapper.h"
#include "HALVRMImplementation.h"
#include "HALVRMImplementationGeneric.h"

// Answers requests on the selected GPU that need a check, a combined result or a look at its
// voltage regulator before or instead of a plain forward. Without a selected GPU they answer 0,
// except that the fan query can scan the whole list and the unofficial overclocking query asks the
// ADL wrapper.
int CHAL::SetDefaultClocks()
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    if (!pGpu || !pGpu->IsSetDefaultClocksSupported())
        return 0;
    return pGpu->SetDefaultClocks();
}

int CHAL::IsAutoFanControlEnabled(int nFan)
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    if (!pGpu)
        return 0;
    // Software control is asked first and suffices alone; the GPU's own automatic mode matters
    // only when it is off.
    if (pGpu->IsSwAutoFanControlEnabled(nFan))
        return 1;
    return pGpu->IsAutoFanControlEnabled(nFan);
}

int CHAL::IsFanControlSupported(int nFan, int bAnyGpu)
{
    if (!bAnyGpu)
    {
        CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
        return pGpu ? pGpu->IsFanControlSupported(nFan) : 0;
    }

    POSITION pos = GetHeadPosition();
    while (pos)
    {
        CHALImplementation* pGpu = GetNext(pos);
        // Empty list entries are skipped, and the first match ends the scan.
        if (pGpu && pGpu->IsFanControlSupported(nFan))
            return 1;
    }
    return 0;
}

// The level of the selected GPU's core-rail regulator when that is the generic driver;
// 0 otherwise.
static DWORD GetGenericGpuVoltageControlLevel(CHALImplementation* pGpu)
{
    CHALVRMImplementation* pVRM = pGpu ? pGpu->GetVRMImplementationVDDC() : NULL;
    if (!pVRM || pVRM->GetName().CompareNoCase("Generic") != 0)
        return 0;
    // A regulator may carry the name without being this class; the cast then yields NULL and the
    // level 0, so neither level query below matches.
    CHALVRMImplementationGeneric* pGeneric = dynamic_cast<CHALVRMImplementationGeneric*>(pVRM);
    return pGeneric ? pGeneric->GetLevel() : 0;
}

int CHAL::IsGenericDriverLevelGpuVoltageControl()
{
    return GetGenericGpuVoltageControlLevel(GetGpu(HAL_SELECTED_GPU)) == 1;
}

int CHAL::IsGenericLowLevelGpuVoltageControl()
{
    return GetGenericGpuVoltageControlLevel(GetGpu(HAL_SELECTED_GPU)) == 2;
}

int CHAL::IsUnofficialOverclockingSupported()
{
    return m_pATIADLWrapper ? m_pATIADLWrapper->IsUnofficialOverclockingSupported() : 0;
}
