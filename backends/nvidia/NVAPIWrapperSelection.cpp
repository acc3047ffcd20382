// CNVAPIWrapper: enumeration of the NVIDIA GPUs, the selection, re-enumeration and the
// ordering of the GPU table.
#include "NVAPIWrapper.h"

#include <cstring>

namespace
{
// Display handles an enumeration visits.
const DWORD NVAPI_WRAPPER_MAX_DISPLAY_INDEX = 128;
}  // namespace

// Clears what one enumeration found, so a handle, ID or location that the next one fails to read
// stays zero rather than keeping an old value. The capability words are kept because RestoreDevice
// selects again without InitCaps, and SelectGpu still copies its word from them.
void CNVAPIWrapper::UnselectDevice()
{
    // The GPU count and the capability words stay.
    memset(m_state.m_szDevice, 0, sizeof(m_state.m_szDevice));
    m_state.m_dwSelectedGpu = 0;
    memset(m_state.m_hGpus, 0, sizeof(m_state.m_hGpus));
    m_state.m_hDisplay = NULL;
    m_state.m_hGpu = NULL;
    m_state.m_hDisplayGpu = NULL;
    memset(m_state.m_dwGpuIDs, 0, sizeof(m_state.m_dwGpuIDs));
    memset(m_state.m_dwBusIDs, 0, sizeof(m_state.m_dwBusIDs));
    memset(m_state.m_dwSlotIDs, 0, sizeof(m_state.m_dwSlotIDs));
    m_state.m_bSelectedBus = 0;
    m_state.m_bSelectedDevice = 0;
    m_state.m_bSelectedFunction = 0;
}

// Rebuilds the GPU table from all physical GPUs and returns the result of SelectGpu. The order is
// fixed: SortGpus compares the IDs that InitGpuIDs reads, and it does not move the capability
// words, so InitCaps has to follow it and precede SelectGpu, which copies one of them.
int CNVAPIWrapper::SelectDevices(DWORD dwGpu, int bCaps)
{
    UnselectDevice();

    DWORD dwCount = 0;
    if (m_interface.GetPhysicalGPUHandles(m_state.m_hGpus, &dwCount) != NVAPI_OK || dwCount == 0)
    {
        // Nothing was enumerated: no GPU of an earlier enumeration may stay counted.
        m_state.m_dwGpuCount = 0;
        return 0;
    }
    // The clamped count keeps later loops inside the fixed-size tables.
    m_state.m_dwGpuCount = dwCount < NVAPI_WRAPPER_MAX_GPUS ? dwCount : NVAPI_WRAPPER_MAX_GPUS;

    InitGpuIDs();
    InitLocations();
    if (m_bSortGpus)
        SortGpus();
    if (bCaps)
        InitCaps();
    return SelectGpu(dwGpu);
}

// Walks the display handles until one has the given name, then fills the table with the GPUs
// driving that display. The table keeps the driver's order here, as SortGpus is not called, so
// dwGpu counts within that display's GPUs.
int CNVAPIWrapper::SelectDevice(const char* lpName, DWORD dwGpu, int bCaps)
{
    UnselectDevice();
    if (!lpName)
    {
        m_state.m_dwGpuCount = 0;
        return 0;
    }

    for (DWORD dwDisplay = 0;; dwDisplay++)
    {
        if (dwDisplay >= NVAPI_WRAPPER_MAX_DISPLAY_INDEX)
        {
            m_state.m_dwGpuCount = 0;
            return 0;
        }

        NvDisplayHandle__* hDisplay = NULL;
        char szName[NVAPI_SHORT_STRING_MAX] = {0};
        // The driver also reports an error past its last display, so an unknown name normally ends
        // here rather than at the index limit.
        if (m_interface.EnumNvidiaDisplayHandle(dwDisplay, &hDisplay) != NVAPI_OK ||
            m_interface.GetAssociatedNvidiaDisplayName(hDisplay, szName) != NVAPI_OK)
        {
            m_state.m_dwGpuCount = 0;
            return 0;
        }
        szName[sizeof(szName) - 1] = '\0';
        // The comparison ignores case, so "\\.\display1" matches "\\.\DISPLAY1".
        if (_stricmp(szName, lpName) != 0)
            continue;

        DWORD dwCount = 0;
        if (m_interface.GetPhysicalGPUFromDisplay(hDisplay, m_state.m_hGpus, &dwCount) != NVAPI_OK)
        {
            m_state.m_dwGpuCount = 0;
            return 0;
        }
        m_state.m_dwGpuCount = dwCount < NVAPI_WRAPPER_MAX_GPUS ? dwCount : NVAPI_WRAPPER_MAX_GPUS;
        m_state.m_hDisplay = hDisplay;
        InitGpuIDs();
        InitLocations();
        if (bCaps)
            InitCaps();
        // A matching display without a usable GPU at dwGpu does not end the search; the loop moves
        // on and returns 0 once the enumeration runs out.
        if (SelectGpu(dwGpu))
            break;
    }

    // The name is stored only after success, and RestoreDevice takes a non-empty name as the sign
    // to come back through SelectDevice. strncpy adds no terminator when the name fills the
    // buffer, hence the next line.
    strncpy(m_state.m_szDevice, lpName, sizeof(m_state.m_szDevice) - 1);
    m_state.m_szDevice[sizeof(m_state.m_szDevice) - 1] = '\0';
    m_state.m_hDisplayGpu = m_state.m_hGpu;
    return 1;
}

// Selects by table index. An index outside the table clears the current handle, so with two GPUs
// index 2 leaves none selected.
int CNVAPIWrapper::SelectGpu(DWORD dwIndex)
{
    if (dwIndex >= m_state.m_dwGpuCount || dwIndex >= NVAPI_WRAPPER_MAX_GPUS)
    {
        m_state.m_hGpu = NULL;
        return 0;
    }
    m_state.m_hGpu = m_state.m_hGpus[dwIndex];
    if (!m_state.m_hGpu)
        return 0;
    m_state.m_dwSelectedGpu = dwIndex;
    // An index selection forgets an earlier location; otherwise RestoreDevice would go back to the
    // GPU at that location.
    m_state.m_bSelectedBus = 0;
    m_state.m_bSelectedDevice = 0;
    m_state.m_bSelectedFunction = 0;
    m_state.m_dwSelectedCaps = m_state.m_dwCaps[dwIndex];
    return 1;
}

// Selects by PCI location, which still identifies the GPU when its table index changes.
int CNVAPIWrapper::SelectGpu(BYTE bBus, BYTE bDevice, BYTE bFunction)
{
    DWORD dwIndex = FindGpu(bBus, bDevice, bFunction);
    if (dwIndex == 0xFFFFFFFF || !SelectGpu(dwIndex))
    {
        m_state.m_hGpu = NULL;
        return 0;
    }
    // Stored after the index overload has run, because that one zeroes these three bytes.
    m_state.m_bSelectedBus = bBus;
    m_state.m_bSelectedDevice = bDevice;
    m_state.m_bSelectedFunction = bFunction;
    m_state.m_hDisplay = NULL;
    return 1;
}

// Returns the index of the first GPU at the location, or 0xFFFFFFFF when none matches.
DWORD CNVAPIWrapper::FindGpu(BYTE bBus, BYTE bDevice, BYTE bFunction)
{
    for (DWORD dwIndex = 0; dwIndex < m_state.m_dwGpuCount && dwIndex < NVAPI_WRAPPER_MAX_GPUS; dwIndex++)
    {
        BYTE b = 0, d = 0, f = 0;
        GetGpuLocation(dwIndex, &b, &d, &f);
        if (b == bBus && d == bDevice && f == bFunction)
            return dwIndex;
    }
    return 0xFFFFFFFF;
}

// Repeats the last selection with fresh driver handles. The snapshot is needed because both select
// methods begin by clearing the name, index and location that are read here.
int CNVAPIWrapper::RestoreDevice()
{
    CNVAPIWrapperState snapshot;
    snapshot.Init(&m_state);

    int bResult;
    if (snapshot.m_szDevice[0])
        bResult = SelectDevice(snapshot.m_szDevice, snapshot.m_dwSelectedGpu, 0);
    else
        bResult = SelectDevices(snapshot.m_dwSelectedGpu, 0);

    if (!bResult)
    {
        // A failed enumeration has already wiped the table, so the former state is put back whole.
        m_state.Init(&snapshot);
        return 0;
    }
    // The index was only provisional if a location had been chosen; the location now decides. All
    // three bytes zero means that no location was recorded.
    if (snapshot.m_bSelectedBus || snapshot.m_bSelectedDevice || snapshot.m_bSelectedFunction)
        SelectGpu(snapshot.m_bSelectedBus, snapshot.m_bSelectedDevice, snapshot.m_bSelectedFunction);
    return 1;
}

// Orders the table by ascending GPU ID, reading from a snapshot while writing the live arrays. IDs
// 0x300, 0x100, 0x200 are taken from indexes 1, 2, 0. Handle, ID, bus and slot move together, so
// one index describes one GPU in each of them.
void CNVAPIWrapper::SortGpus()
{
    CNVAPIWrapperState snapshot;
    snapshot.Init(&m_state);

    DWORD dwCount = m_state.m_dwGpuCount < NVAPI_WRAPPER_MAX_GPUS ? m_state.m_dwGpuCount : NVAPI_WRAPPER_MAX_GPUS;
    for (DWORD dwPosition = 0; dwPosition < dwCount; dwPosition++)
    {
        DWORD dwBest = 0xFFFFFFFF;
        for (DWORD dwIndex = 0; dwIndex < dwCount; dwIndex++)
        {
            if (!snapshot.m_hGpus[dwIndex])
                continue;
            // The strict comparison keeps GPUs with equal IDs in their enumeration order.
            if (dwBest == 0xFFFFFFFF || snapshot.m_dwGpuIDs[dwIndex] < snapshot.m_dwGpuIDs[dwBest])
                dwBest = dwIndex;
        }
        if (dwBest == 0xFFFFFFFF)
            break;
        m_state.m_hGpus[dwPosition] = snapshot.m_hGpus[dwBest];
        m_state.m_dwGpuIDs[dwPosition] = snapshot.m_dwGpuIDs[dwBest];
        m_state.m_dwBusIDs[dwPosition] = snapshot.m_dwBusIDs[dwBest];
        m_state.m_dwSlotIDs[dwPosition] = snapshot.m_dwSlotIDs[dwBest];
        // A cleared handle marks the entry as used, so the next pass skips it.
        snapshot.m_hGpus[dwBest] = NULL;
    }
}

// A failed query leaves the 0 set by UnselectDevice, which sorts ahead of other IDs.
void CNVAPIWrapper::InitGpuIDs()
{
    for (DWORD dwIndex = 0; dwIndex < m_state.m_dwGpuCount && dwIndex < NVAPI_WRAPPER_MAX_GPUS; dwIndex++)
    {
        DWORD dwID = 0;
        if (m_interface.GetGPUIDFromPhysicalGPU(m_state.m_hGpus[dwIndex], &dwID) == NVAPI_OK)
            m_state.m_dwGpuIDs[dwIndex] = dwID;
    }
}

void CNVAPIWrapper::InitLocations()
{
    for (DWORD dwIndex = 0; dwIndex < m_state.m_dwGpuCount && dwIndex < NVAPI_WRAPPER_MAX_GPUS; dwIndex++)
    {
        DWORD dwBus = 0, dwSlot = 0;
        if (m_interface.GpuGetBusId(m_state.m_hGpus[dwIndex], &dwBus) == NVAPI_OK)
            m_state.m_dwBusIDs[dwIndex] = dwBus;
        if (m_interface.GpuGetBusSlotId(m_state.m_hGpus[dwIndex], &dwSlot) == NVAPI_OK)
            m_state.m_dwSlotIDs[dwIndex] = dwSlot;
    }
}

// Finds the first display driven by the selected GPU, by comparing handles. Without a match both
// display fields keep their values.
void CNVAPIWrapper::InitDisplay()
{
    for (DWORD dwDisplay = 0; dwDisplay < NVAPI_WRAPPER_MAX_DISPLAY_INDEX; dwDisplay++)
    {
        NvDisplayHandle__* hDisplay = NULL;
        if (m_interface.EnumNvidiaDisplayHandle(dwDisplay, &hDisplay) != NVAPI_OK)
            return;
        NvPhysicalGpuHandle__* hGpus[NVAPI_MAX_PHYSICAL_GPUS] = {0};
        DWORD dwCount = 0;
        if (m_interface.GetPhysicalGPUFromDisplay(hDisplay, hGpus, &dwCount) != NVAPI_OK)
            return;
        if (dwCount > NVAPI_MAX_PHYSICAL_GPUS)
            dwCount = NVAPI_MAX_PHYSICAL_GPUS;
        for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
        {
            if (hGpus[dwGpu] && hGpus[dwGpu] == m_state.m_hGpu)
            {
                m_state.m_hDisplay = hDisplay;
                m_state.m_hDisplayGpu = hGpus[dwGpu];
                return;
            }
        }
    }
}

DWORD CNVAPIWrapper::GetGpuCount()
{
    return m_state.m_dwGpuCount;
}

NvPhysicalGpuHandle__* CNVAPIWrapper::GetGpuHandle()
{
    return m_state.m_hGpu;
}

DWORD CNVAPIWrapper::GetSelectedGpu()
{
    return m_state.m_dwSelectedGpu;
}

const char* CNVAPIWrapper::GetSelectedDevice()
{
    return m_state.m_szDevice;
}

DWORD CNVAPIWrapper::GetVersion()
{
    return m_dwVersion;
}
