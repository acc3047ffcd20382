// CNVAPIWrapper: identity and location of the selected GPU, and which GPUs belong
// together (SLI siblings, similar GPUs).
#include "NVAPIWrapper.h"

#include <cstring>

namespace
{
// Upper bound of the display walks below. A walk normally ends earlier, at the first index the
// driver refuses, so this only stops a loop whose enumeration keeps succeeding.
const DWORD NVAPI_WRAPPER_MAX_DISPLAY_INDEX = 128;
}  // namespace

// Works from the tables in m_state alone, with no driver call and no RestoreDevice. An index past
// the tables yields 0 for bus, device and function, and each output pointer may be NULL.
void CNVAPIWrapper::GetGpuLocation(DWORD dwIndex, BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    if (dwIndex < NVAPI_WRAPPER_MAX_GPUS)
    {
        DWORD dwBusID = m_state.m_dwBusIDs[dwIndex];
        DWORD dwSlotID = m_state.m_dwSlotIDs[dwIndex];
        // One nonzero ID is enough, so bus 0 with slot 2 is still taken as a location. The
        // function stays 0 on this branch, since the tables hold none.
        if (dwBusID || dwSlotID)
        {
            bBus = (BYTE)dwBusID;
            bDevice = (BYTE)dwSlotID;
        }
        else
        {
            // Without bus and slot IDs the location is decoded from the GPU ID.
            DWORD g = m_state.m_dwGpuIDs[dwIndex];
            // Two layouts are told apart by bits 12 to 19. 0x3120 has 3 there and gives bus 3,
            // device 1, function 2. 0x0310 has 0 there, so every field is read four bits lower,
            // giving bus 3, device 1, function 0.
            if ((g >> 12) & 0xFF)
            {
                bBus = (BYTE)((g >> 12) & 0xFF);
                bDevice = (BYTE)((g >> 8) & 0xF);
                bFunction = (BYTE)((g >> 4) & 0xF);
            }
            else
            {
                bBus = (BYTE)((g >> 8) & 0xFF);
                bDevice = (BYTE)((g >> 4) & 0xF);
                bFunction = (BYTE)(g & 0xF);
            }
        }
    }
    if (pBus)
        *pBus = bBus;
    if (pDevice)
        *pDevice = bDevice;
    if (pFunction)
        *pFunction = bFunction;
}

int CNVAPIWrapper::GetPCIIdentifiers(DWORD* pDevice, DWORD* pSubsystem, DWORD* pRevision, DWORD* pExtDevice)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    // The driver fills locals first, so on failure the caller's variables keep their values, and a
    // caller that needs one identifier can pass NULL for the others.
    DWORD dwDevice = 0, dwSubsystem = 0, dwRevision = 0, dwExtDevice = 0;
    if (m_interface.GpuGetPCIIdentifiers(m_state.m_hGpu, &dwDevice, &dwSubsystem, &dwRevision, &dwExtDevice) !=
        NVAPI_OK)
        return 0;
    if (pDevice)
        *pDevice = dwDevice;
    if (pSubsystem)
        *pSubsystem = dwSubsystem;
    if (pRevision)
        *pRevision = dwRevision;
    if (pExtDevice)
        *pExtDevice = dwExtDevice;
    return 1;
}

int CNVAPIWrapper::GetFullName(CString& strName)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    char szName[NVAPI_SHORT_STRING_MAX] = {0};
    if (m_interface.GpuGetFullName(m_state.m_hGpu, szName) != NVAPI_OK)
        return 0;
    // The last character is forced to zero so that the string assignment below stops inside the
    // buffer even if the driver filled all of it.
    szName[sizeof(szName) - 1] = '\0';
    strName = szName;
    return 1;
}

int CNVAPIWrapper::GetShortName(CString& strName)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    char szName[NVAPI_SHORT_STRING_MAX] = {0};
    if (m_interface.GpuGetShortName(m_state.m_hGpu, szName) != NVAPI_OK)
        return 0;
    szName[sizeof(szName) - 1] = '\0';
    strName = szName;
    return 1;
}

// The driver writes straight into the caller's buffer, which must hold at least
// NVAPI_SHORT_STRING_MAX characters, because the terminator goes to the last of them however short
// the version is.
int CNVAPIWrapper::GetVbiosVersionString(char* szVersion)
{
    if (!szVersion)
        return 0;
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    if (m_interface.GpuGetVbiosVersionString(m_state.m_hGpu, szVersion) != NVAPI_OK)
        return 0;
    szVersion[NVAPI_SHORT_STRING_MAX - 1] = '\0';
    return 1;
}

int CNVAPIWrapper::GetSystemType(DWORD* pType)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    DWORD dwType = 0;
    if (m_interface.GpuGetSystemType(m_state.m_hGpu, &dwType) != NVAPI_OK)
        return 0;
    if (pType)
        *pType = dwType;
    return 1;
}

// Walks the displays until one is driven by two or more GPUs including the selected one, and
// returns how many GPUs drive it. With one GPU on display 0 and two on display 1, the selected one
// among them, the result is 2. No such display, or a failed driver call, gives 0.
DWORD CNVAPIWrapper::GetMultiGpuMode()
{
    for (DWORD dwDisplay = 0; dwDisplay < NVAPI_WRAPPER_MAX_DISPLAY_INDEX; dwDisplay++)
    {
        NvDisplayHandle__* hDisplay = NULL;
        if (m_interface.EnumNvidiaDisplayHandle(dwDisplay, &hDisplay) != NVAPI_OK)
            return 0;
        NvPhysicalGpuHandle__* hGpus[NVAPI_MAX_PHYSICAL_GPUS] = {0};
        DWORD dwCount = 0;
        if (m_interface.GetPhysicalGPUFromDisplay(hDisplay, hGpus, &dwCount) != NVAPI_OK)
            return 0;
        // The count comes from the driver and bounds the loop over hGpus, so it is held to the
        // array's size.
        if (dwCount > NVAPI_MAX_PHYSICAL_GPUS)
            dwCount = NVAPI_MAX_PHYSICAL_GPUS;
        if (dwCount < 2)
            continue;
        for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
            if (hGpus[dwGpu] && hGpus[dwGpu] == m_state.m_hGpu)
                return dwCount;
    }
    return 0;
}

int CNVAPIWrapper::IsSLISiblingGpu(DWORD dwIndex)
{
    // A table of one display device holds SLI siblings only.
    if (m_state.m_szDevice[0])
        return 1;
    if (dwIndex >= m_state.m_dwGpuCount || dwIndex >= NVAPI_WRAPPER_MAX_GPUS)
        return 0;

    // Siblings are matched by GPU ID rather than by handle, so both IDs must be readable before
    // the displays are searched.
    DWORD dwSelectedID = 0, dwOtherID = 0;
    if (m_interface.GetGPUIDFromPhysicalGPU(m_state.m_hGpu, &dwSelectedID) != NVAPI_OK ||
        m_interface.GetGPUIDFromPhysicalGPU(m_state.m_hGpus[dwIndex], &dwOtherID) != NVAPI_OK)
        return 0;

    for (DWORD dwDisplay = 0; dwDisplay < NVAPI_WRAPPER_MAX_DISPLAY_INDEX; dwDisplay++)
    {
        NvDisplayHandle__* hDisplay = NULL;
        // A refused index ends the search, while a display whose GPUs can't be read is only
        // skipped.
        if (m_interface.EnumNvidiaDisplayHandle(dwDisplay, &hDisplay) != NVAPI_OK)
            break;
        NvPhysicalGpuHandle__* hGpus[NVAPI_MAX_PHYSICAL_GPUS] = {0};
        DWORD dwCount = 0;
        if (m_interface.GetPhysicalGPUFromDisplay(hDisplay, hGpus, &dwCount) != NVAPI_OK)
            continue;
        if (dwCount > NVAPI_MAX_PHYSICAL_GPUS)
            dwCount = NVAPI_MAX_PHYSICAL_GPUS;
        // Both marks start again for each display, because the two GPUs count as siblings only
        // when the same display lists them both.
        int bSelected = 0, bOther = 0;
        for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
        {
            DWORD dwID = 0;
            if (m_interface.GetGPUIDFromPhysicalGPU(hGpus[dwGpu], &dwID) != NVAPI_OK)
                continue;
            if (dwID == dwSelectedID)
                bSelected = 1;
            if (dwID == dwOtherID)
                bOther = 1;
        }
        if (bSelected && bOther)
            return 1;
    }
    return 0;
}

// Compares PCI device identifiers by selecting the other GPU for a moment. The selection in
// m_state therefore changes during the call, and code that depends on it must not run in between.
int CNVAPIWrapper::IsSimilarGpu(DWORD dwIndex)
{
    DWORD dwSelectedDevice = 0;
    if (!GetPCIIdentifiers(&dwSelectedDevice, NULL, NULL, NULL))
        dwSelectedDevice = 0;
    // Must be read before SelectGpu, which moves the selection away from the GPU to return to.
    DWORD dwPrevious = m_state.m_dwSelectedGpu;
    int bSelected = SelectGpu(dwIndex);
    DWORD dwOtherDevice = 0;
    if (bSelected && !GetPCIIdentifiers(&dwOtherDevice, NULL, NULL, NULL))
        dwOtherDevice = 0;
    // Runs whether or not the other GPU could be selected, so the caller gets its own selection
    // back on both paths.
    SelectGpu(dwPrevious);
    return (bSelected && dwSelectedDevice == dwOtherDevice) ? 1 : 0;
}

// Chooses the grouping test by mode; a mode other than these two joins no GPUs. The similar-GPU
// test switches the selection while it runs, the SLI test does not.
int CNVAPIWrapper::IsJoinedGpu(DWORD dwIndex, DWORD dwMode)
{
    switch (dwMode)
    {
    case NVAPI_MULTIGPU_SLI:
        return IsSLISiblingGpu(dwIndex);
    case NVAPI_MULTIGPU_SIMILAR:
        return IsSimilarGpu(dwIndex);
    default:
        return 0;
    }
}
