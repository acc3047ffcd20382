// CHALImplementationNVAPI: usage, video memory and temperature readings (one-shot caches).
#include "HALImplementationNVAPI.h"

#include "NVAPIGpuSelection.h"
#include "NVAPIWrapper.h"
#include "NVI2CMutex.h"

// ---------------------------------------------------------------------------------------
// Usage

CString CHALImplementationNVAPI::GetUsageAdapterName(BYTE bBus)
{
    // Display 0's name goes with bus 0 only; for another bus the wrapper is not asked.
    if (bBus != 0)
        return "";
    return m_pWrapper->GetDisplayName(0);
}

// One driver query fills all four usage entries, so reading the four usages in a row can be served
// by a single call. On failure nothing is stored and the entries keep what they held.
void CHALImplementationNVAPI::RefreshUsages()
{
    // Preset so that a usage the query leaves unwritten is stored as empty, not as a stray number.
    DWORD dwGpu = EMPTY_READING, dwFb = EMPTY_READING, dwVid = EMPTY_READING, dwBus = EMPTY_READING;
    if (!m_pWrapper->GetUtilizations(&dwGpu, &dwFb, &dwVid, &dwBus))
        return;
    m_dwGpuUsage = dwGpu;
    m_dwFbUsage = dwFb;
    m_dwVidUsage = dwVid;
    m_dwBusUsage = dwBus;
}

// dwEntry must be the member itself, not a copy: RefreshUsages writes the member, and the
// reference is how the new value shows up here.
DWORD CHALImplementationNVAPI::TakeUsage(DWORD& dwEntry)
{
    if (dwEntry == EMPTY_READING)
        RefreshUsages();
    return TakeReading(dwEntry, EMPTY_READING);
}

DWORD CHALImplementationNVAPI::GetGpuUsage()
{
    if (!m_pWrapper)
        return 0xFFFFFFFF;
    // GetUtilizations takes no GPU argument, so the selection has to live until the reading is
    // done.
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_pWrapper->GetUnifiedActivityMonitoring())
    {
        // The unified path bypasses the cache: m_dwGpuUsage is neither read nor filled here.
        BYTE bBus = 0, bDevice = 0, bFunction = 0;
        m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
        CString strName = GetUsageAdapterName(bBus);
        return CHALImplementation::GetGpuUsage(strName, bBus, bDevice, bFunction, 1);
    }
    return TakeUsage(m_dwGpuUsage);
}

DWORD CHALImplementationNVAPI::GetFbUsage()
{
    if (!m_pWrapper)
        return 0xFFFFFFFF;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return TakeUsage(m_dwFbUsage);
}

DWORD CHALImplementationNVAPI::GetVidUsage()
{
    if (!m_pWrapper)
        return 0xFFFFFFFF;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return TakeUsage(m_dwVidUsage);
}

DWORD CHALImplementationNVAPI::GetBusUsage()
{
    if (!m_pWrapper)
        return 0xFFFFFFFF;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    return TakeUsage(m_dwBusUsage);
}

int CHALImplementationNVAPI::IsGpuUsageReportingSupported()
{
    // The support test takes a real reading, so it can trigger a query and use up the cached
    // entry.
    return GetGpuUsage() != 0xFFFFFFFF;
}

int CHALImplementationNVAPI::IsFbUsageReportingSupported()
{
    return GetFbUsage() != 0xFFFFFFFF;
}

int CHALImplementationNVAPI::IsVidUsageReportingSupported()
{
    return GetVidUsage() != 0xFFFFFFFF;
}

int CHALImplementationNVAPI::IsBusUsageReportingSupported()
{
    return GetBusUsage() != 0xFFFFFFFF;
}

int CHALImplementationNVAPI::IsUnifiedActivityMonitoring()
{
    return m_pWrapper ? m_pWrapper->GetUnifiedActivityMonitoring() : 0;
}

// ---------------------------------------------------------------------------------------
// Video memory

DWORD CHALImplementationNVAPI::GetVideomemoryUsage()
{
    if (!m_pWrapper)
        return 0xFFFFFFFF;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    if (m_bGenericMemoryUsageWorks && m_pWrapper->GetGenericMemoryUsageMonitoring())
    {
        // The presets make the check below fail if the call succeeds without writing the available
        // amount.
        DWORD dwDedicated = 0, dwCurrentAvailable = 0xFFFFFFFF;
        // Available must not exceed dedicated, or the unsigned subtraction would wrap. With 8000
        // dedicated and 6000 available the usage is 2000; with 8000 and 8001 it would become
        // 0xFFFFFFFF.
        if (m_pWrapper->GetDisplayDriverMemoryInfo(&dwDedicated, NULL, NULL, NULL, &dwCurrentAvailable) &&
            dwCurrentAvailable != 0xFFFFFFFF && dwCurrentAvailable <= dwDedicated)
        {
            DWORD dwUsage = dwDedicated - dwCurrentAvailable;
            if (dwUsage != 0xFFFFFFFF)
                return dwUsage;
        }
        // The driver gives no usage: ask the operating system from now on.
        m_bGenericMemoryUsageWorks = 0;
    }
    // Reached when the generic reading is switched off, has just failed or failed earlier.
    if (m_pWrapper->GetUnifiedMemoryUsageMonitoring())
    {
        BYTE bBus = 0, bDevice = 0, bFunction = 0;
        m_pWrapper->GetGpuLocation(m_dwGpu, &bBus, &bDevice, &bFunction);
        CString strName = GetUsageAdapterName(bBus);
        return CHALImplementation::GetVideomemoryUsage(strName, bBus, bDevice, bFunction, 1, 0);
    }
    return 0xFFFFFFFF;
}

int CHALImplementationNVAPI::IsVideomemoryUsageReportingSupported()
{
    return GetVideomemoryUsage() != 0xFFFFFFFF;
}

// ---------------------------------------------------------------------------------------
// Temperatures

DWORD CHALImplementationNVAPI::GetTemperaturesCaps()
{
    return 7;  // GPU, PCB, memory
}

// A null pointer means that sensor is not wanted. A wanted sensor without a reading leaves its
// output unwritten.
int CHALImplementationNVAPI::GetTemperatures(LONG* pGpuTemperature, LONG* pPcbTemperature, LONG* pMemoryTemperature)
{
    if (!m_pWrapper)
        return 0;
    CNVAPIGpuSelection selection(m_pWrapper, m_dwGpu);
    // Declared after the selection, so it is destroyed first: the mutex is released before the
    // previous GPU is restored.
    CNVI2CMutex mutex;

    int bResult = 0;
    // One wanted but empty entry is enough to fetch all three. If a GPU-only call fetches 60, 45
    // and 70, it returns 60 and empties that entry; a later PCB call gets 45 without a query.
    if ((pGpuTemperature && m_nGpuTemperature == EMPTY_TEMPERATURE) ||
        (pPcbTemperature && m_nPcbTemperature == EMPTY_TEMPERATURE) ||
        (pMemoryTemperature && m_nMemoryTemperature == EMPTY_TEMPERATURE))
    {
        bResult = m_pWrapper->GetThermalSettings(&m_nGpuTemperature, &m_nPcbTemperature, &m_nMemoryTemperature);
    }

    LONG* pOutputs[] = {pGpuTemperature, pPcbTemperature, pMemoryTemperature};
    LONG* pEntries[] = {&m_nGpuTemperature, &m_nPcbTemperature, &m_nMemoryTemperature};
    // Only wanted entries are emptied. A cached value sets the result to 1 even if the fetch for
    // another sensor failed.
    for (int i = 0; i < 3; i++)
    {
        if (!pOutputs[i])
            continue;
        if (*pEntries[i] != EMPTY_TEMPERATURE)
        {
            *pOutputs[i] = *pEntries[i];
            bResult = 1;
        }
        *pEntries[i] = EMPTY_TEMPERATURE;
    }
    return bResult;
}
