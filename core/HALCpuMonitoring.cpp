// CHAL: processor temperatures, power from the energy counters, usage, and the system's
// memory figures.
#include "HAL.h"

#include <float.h>
#include <string.h>

#include "AffinityGuards.h"
#include "PCIBusManager.h"
#include "VeltraOSVersion.h"
#include "core/CpuModelTables.h"
#include "core/CpuRegisters.h"

namespace
{
// Measures processor temperature, power and usage and the system's memory figures. The temperature
// and power entry points take the Intel or AMD path by vendor and answer FLT_MAX where no reading
// exists, while their support queries also require an open driver. Power and usage are rates, so
// each needs an earlier sample kept in members: the first call lays a baseline, and calls that
// come too soon get the stored value back. Per-core registers are read under an affinity guard for
// that core; AMD temperatures come through PCI configuration space.
const DWORD MSR_THERM_STATUS = 0x19C;
const DWORD MSR_PACKAGE_THERM_STATUS = 0x1B1;
const DWORD MSR_PKG_ENERGY_STATUS = 0x611;
const DWORD MSR_AMD_CORE_ENERGY_STATUS = 0xC001029A;
const DWORD MSR_AMD_PKG_ENERGY_STATUS = 0xC001029B;

const DWORD AMD_SMN_THM_TCON_CUR_TMP = 0x59800;
const DWORD AMD_SMN_INDEX_REGISTER = 0x60;
const DWORD AMD_SMN_DATA_REGISTER = 0x64;
const DWORD AMD_NORTHBRIDGE_THERMTRIP_STATUS = 0xA4;

// Energy samples closer than this (ms) give no new average.
const DWORD ENERGY_MINIMUM_INTERVAL_MS = 100;
// Usage samples closer than this (ms) are not taken.
const DWORD USAGE_MINIMUM_INTERVAL_MS = 100;

// The per-processor idle information of NtQuerySystemInformation: 48-byte records
// whose first field is the idle time in 100 ns units.
const ULONG SYSTEM_PROCESSOR_IDLE_INFORMATION = 42;
const DWORD IDLE_RECORD_SIZE = 48;
const DWORD IDLE_BUFFER_SIZE = IDLE_RECORD_SIZE * HAL_MAX_CPUS;

// Brand strings whose temperature readout carries an offset, and the offset in °C.
struct AMD_TEMPERATURE_OFFSET
{
    // Searched for as a substring of the brand string, so an entry that ends in the middle of a
    // model number covers the models that continue it.
    const char* lpBrand;
    float fOffset;
};
const AMD_TEMPERATURE_OFFSET g_amdTemperatureOffsets[] = {
    {"AMD Ryzen 7 2700X", 10.0f},
    {"AMD Ryzen 7 1800X", 20.0f},
    {"AMD Ryzen 7 1700X", 20.0f},
    {"AMD Ryzen 5 1600X", 20.0f},
    {"AMD Ryzen Threadripper 19", 27.0f},
    {"AMD Ryzen Threadripper 29", 27.0f},
};

// Power from one energy counter register, read on the processor the caller runs on:
// the delta since the last sample over the time between them. The first sample answers
// 0 W; without an energy unit or a reading the stored power stays.
float SampleEnergyPower(DWORD dwRegister, float fEnergyUnit, float& fPower, DWORD& dwLastCounter,
                        DWORD& dwLastTime)
{
    DWORD dwCounter;
    if (fEnergyUnit == FLT_MAX || !ReadCpuMsr(dwRegister, NULL, &dwCounter))
        return fPower;
    DWORD dwNow = CpuPlatform().pfnGetTickCount();
    // A last time of 0 marks a counter that was never sampled; this pass then only stores the
    // baseline.
    if (!dwLastTime)
    {
        fPower = 0.0f;
    }
    else
    {
        DWORD dwElapsed = dwNow - dwLastTime;
        // Returns without moving the baseline, so frequent callers still let the interval grow
        // until it exceeds 100 ms. This also keeps a zero interval out of the division below.
        if (dwElapsed <= ENERGY_MINIMUM_INTERVAL_MS)
            return fPower;
        // The unsigned 32-bit difference stays right when the counter wraps once: from 0xFFFFFF00
        // to 0x100 is 512 counts. The factor 1000 turns milliseconds into seconds; with a unit of
        // 1/16384 J, 163840 counts are 10 J, which over 500 ms gives 20 W.
        fPower = (float)(DWORD)(dwCounter - dwLastCounter) * fEnergyUnit * 1000.0f /
                 (float)dwElapsed;
    }
    dwLastTime = dwNow;
    dwLastCounter = dwCounter;
    return fPower;
}

// The system's memory status; false when the system does not tell.
bool QueryMemoryStatus(MEMORYSTATUSEX& status)
{
    memset(&status, 0, sizeof(status));
    status.dwLength = sizeof(status);
    return CpuPlatform().pfnGlobalMemoryStatusEx(&status) ? true : false;
}

ULONGLONG ReadQword(const BYTE* p)
{
    ULONGLONG v;
    memcpy(&v, p, sizeof(v));
    return v;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Temperature
// ---------------------------------------------------------------------------------------

float CHAL::GetCpuTemperature(DWORD dwCpu)
{
    if (IsIntelCpu())
        return GetIntelCpuTemperature(dwCpu);
    if (IsAMDCpu())
    {
        // An AMD package is read at most once per polling stamp.
        DWORD dwPckg = m_cpuTopology.GetPckg(dwCpu);
        if (m_dwAMDPackageTemperatureTimestamp[dwPckg] == m_dwTimestamp)
            return m_fAMDPackageTemperature[dwPckg];
        // The stamp is set whatever the read answers, so a failed reading (FLT_MAX) is also kept
        // until SetTimestamp brings a different stamp.
        m_dwAMDPackageTemperatureTimestamp[dwPckg] = m_dwTimestamp;
        m_fAMDPackageTemperature[dwPckg] = GetAMDCpuTemperature(dwPckg);
        return m_fAMDPackageTemperature[dwPckg];
    }
    return FLT_MAX;
}

float CHAL::GetIntelCpuTemperature(DWORD dwCpu)
{
    // A processor beyond the count has no reading, whatever Tjmax override is set.
    if (!IsIntelCpu() || (dwCpu != HAL_CPU_PACKAGE && dwCpu >= m_dwCpuCount))
        return FLT_MAX;
    // The package has no Tjmax of its own here and borrows that of processor 0. A Tjmax of 0 means
    // unknown, and without it the relative readout below can't become a temperature.
    DWORD dwTjmax = GetTjmax(dwCpu == HAL_CPU_PACKAGE ? 0 : dwCpu);
    if (!dwTjmax)
        return FLT_MAX;

    DWORD dwLow;
    int bRead;
    if (dwCpu == HAL_CPU_PACKAGE)
    {
        bRead = ReadCpuMsr(MSR_PACKAGE_THERM_STATUS, NULL, &dwLow);
    }
    else
    {
        // This status register belongs to a core, so the read must run on dwCpu; the package
        // register above needs no such move within its package.
        CProcessAffinityGuard guard(m_dwCpuCount, dwCpu);
        bRead = ReadCpuMsr(MSR_THERM_STATUS, NULL, &dwLow);
    }
    // Kept deliberately: a failed read is no temperature (FLT_MAX, the library's "no
    // reading"), not a readout of 0, which would report Tjmax itself. A made-up Tjmax
    // looks like a processor at its throttling point: hosts would alarm or drive fans
    // to full speed on a value that was never measured.
    if (!bRead)
        return FLT_MAX;

    // Bits 16 to 22 count degrees below Tjmax, not a temperature: with Tjmax 100 and a readout of
    // 35 the result is 65 °C. The subtraction is signed, so a readout above Tjmax gives a negative
    // number instead of wrapping.
    int nReadout = (int)((dwLow >> 16) & 0x7F);
    return (float)((int)dwTjmax - nReadout);
}

DWORD CHAL::GetAMDSMNRegister(DWORD dwAddress)
{
    // Writing the index register and reading the data register are two separate accesses. The
    // named global mutex keeps other programs that honour it from changing the index in between,
    // which would return the value of a different address.
    HANDLE hMutex = CpuPlatform().pfnCreateMutexA(NULL, FALSE, "Global\\Access_PCI");
    if (hMutex)
        WaitForSingleObject(hMutex, INFINITE);

    CPCIBusManager pci;
    PCI_DEVICE_LOCATION location;
    location.dwBus = 0;
    location.dwDevFn = 0;
    pci.SetBusDataDWORD(&location, AMD_SMN_INDEX_REGISTER, dwAddress);
    DWORD dwValue = pci.GetBusDataDWORD(&location, AMD_SMN_DATA_REGISTER);

    if (hMutex)
    {
        ReleaseMutex(hMutex);
        CloseHandle(hMutex);
    }
    return dwValue;
}

float CHAL::GetAMDCpuTemperature(DWORD dwNode)
{
    if (!IsAMDCpu() || dwNode == HAL_CPU_PACKAGE)
        return FLT_MAX;

    if (IsAMDZenArchitecture())
    {
        // Only node 0 is read in this branch, matching IsAMDCpuTemperatureReportingSupported,
        // which reports support for node 0 alone.
        if (dwNode != 0)
            return FLT_MAX;
        DWORD v = GetAMDSMNRegister(AMD_SMN_THM_TCON_CUR_TMP);
        // All ones is what an unreachable configuration space answers.
        if (v == 0xFFFFFFFF)
            return FLT_MAX;
        // The top 11 bits hold the temperature in steps of 0.125 °C, and bit 19 selects a range
        // that starts at -49. A field of 800 is 100.0, or 51.0 with bit 19 set; a brand offset of
        // 10 then leaves 41.0.
        float t = (float)(v >> 21) * 0.125f;
        if (v & (1 << 19))
            t -= 49.0f;
        for (const AMD_TEMPERATURE_OFFSET& offset : g_amdTemperatureOffsets)
            if (strstr(m_szCpuBrandString, offset.lpBrand))
                t -= offset.fOffset;
        return t;
    }

    // A stored device of 0 means that no northbridge was recorded for the node. Otherwise the
    // value is used directly as the device and function number on bus 0.
    if (dwNode >= HAL_MAX_CPUS || !m_dwAMDNodeDevice[dwNode])
        return FLT_MAX;

    CPCIBusManager pci;
    PCI_DEVICE_LOCATION location;
    location.dwBus = 0;
    location.dwDevFn = m_dwAMDNodeDevice[dwNode];
    DWORD v = pci.GetBusDataDWORD(&location, AMD_NORTHBRIDGE_THERMTRIP_STATUS);
    if (v == 0xFFFFFFFF)
        return FLT_MAX;

    // Both bits 16 and 17 must be set; either one alone leaves the normal range in force.
    bool bRangeSelect = (v & 0x30000) == 0x30000;
    switch (GetCpuFamily())
    {
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x14:
        return (float)(v >> 21) * 0.125f;
    case 0x15:
        // In the shifted range the mask drops the two lowest bits of the field, so the steps are
        // 0.5 °C: a field of 803 becomes 800, which gives 100.0 - 49.0 = 51.0.
        if (bRangeSelect)
            return (float)((v >> 21) & 0x7FC) * 0.125f - 49.0f;
        return (float)(v >> 21) * 0.125f;
    case 0x16:
    {
        float t = (float)(v >> 21) * 0.125f;
        // For this family either bit 19 or the range selection shifts the scale, and the 49 is
        // taken off once even when both are set.
        if ((v & (1 << 19)) || bRangeSelect)
            t -= 49.0f;
        return t;
    }
    default:
        return FLT_MAX;
    }
}

int CHAL::IsIntelCpuTemperatureReportingSupported(DWORD dwCpu)
{
    if (!IsIntelCpu() || (dwCpu != HAL_CPU_PACKAGE && dwCpu >= m_dwCpuCount))
        return 0;
    DWORD regs[4];
    if (dwCpu == HAL_CPU_PACKAGE)
    {
        // CPUID leaf 6 reports thermal features in EAX: bit 6 is package thermal management, and
        // bit 0, tested below for a single processor, is the digital sensor.
        ExecuteCpuid(6, regs);
        return (regs[0] & (1 << 6)) ? 1 : 0;
    }
    CProcessAffinityGuard guard(m_dwCpuCount, dwCpu);
    ExecuteCpuid(6, regs);
    return (regs[0] & 1) ? 1 : 0;
}

int CHAL::IsAMDCpuTemperatureReportingSupported(DWORD dwCpu)
{
    if (!IsAMDCpu())
        return 0;
    DWORD dwNode = m_cpuTopology.GetPckg(dwCpu);
    if (IsAMDZenArchitecture())
        return dwNode == 0 ? 1 : 0;
    return m_dwAMDNodeDevice[dwNode] ? 1 : 0;
}

int CHAL::IsCpuTemperatureReportingSupported(DWORD dwCpu)
{
    if (!IsCpuDriverOpen())
        return 0;
    if (dwCpu == HAL_CPU_PACKAGE && !m_bPackageTemperatureReporting)
        return 0;
    if (IsIntelCpu())
        return IsIntelCpuTemperatureReportingSupported(dwCpu);
    if (IsAMDCpu())
        return IsAMDCpuTemperatureReportingSupported(dwCpu);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Power
// ---------------------------------------------------------------------------------------

float CHAL::GetIntelCpuPower(DWORD dwCpu)
{
    // Power is offered for the package only on this path; a single processor gets FLT_MAX, as
    // IsIntelCpuPowerReportingSupported announces.
    if (!IsIntelCpu() || dwCpu != HAL_CPU_PACKAGE)
        return FLT_MAX;
    return SampleEnergyPower(MSR_PKG_ENERGY_STATUS, m_fEnergyUnit, m_fPackagePower,
                             m_dwLastPackageEnergy, m_dwLastPackageEnergyTime);
}

float CHAL::GetAMDCpuPower(DWORD dwCpu)
{
    if (!IsAMDCpu())
        return FLT_MAX;

    if (dwCpu == HAL_CPU_PACKAGE)
        return SampleEnergyPower(MSR_AMD_PKG_ENERGY_STATUS, m_fEnergyUnit, m_fPackagePower,
                                 m_dwLastPackageEnergy, m_dwLastPackageEnergyTime);

    // Each core keeps its own sample; an index beyond the processors has none.
    if (dwCpu >= m_dwCpuCount)
        return FLT_MAX;
    // Checked ahead of the guard so that the thread isn't moved to another processor when no
    // energy unit would let the sample succeed.
    if (m_fEnergyUnit == FLT_MAX)
        return m_fCorePower[dwCpu];
    CProcessAffinityGuard guard(m_dwCpuCount, dwCpu);
    return SampleEnergyPower(MSR_AMD_CORE_ENERGY_STATUS, m_fEnergyUnit, m_fCorePower[dwCpu],
                             m_dwLastCoreEnergy[dwCpu], m_dwLastCoreEnergyTime[dwCpu]);
}

float CHAL::GetCpuPower(DWORD dwCpu)
{
    if (IsIntelCpu())
        return GetIntelCpuPower(dwCpu);
    if (IsAMDCpu())
        return GetAMDCpuPower(dwCpu);
    return FLT_MAX;
}

int CHAL::IsIntelCpuPowerReportingSupported(DWORD dwCpu)
{
    return IsIntelCpu() && dwCpu == HAL_CPU_PACKAGE && m_fEnergyUnit != FLT_MAX ? 1 : 0;
}

int CHAL::IsAMDCpuPowerReportingSupported(DWORD /*dwCpu*/)
{
    return IsAMDCpu() && m_fEnergyUnit != FLT_MAX ? 1 : 0;
}

int CHAL::IsCpuPowerReportingSupported(DWORD dwCpu)
{
    if (!IsCpuDriverOpen())
        return 0;
    if (IsIntelCpu())
        return IsIntelCpuPowerReportingSupported(dwCpu);
    if (IsAMDCpu())
        return IsAMDCpuPowerReportingSupported(dwCpu);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Usage
// ---------------------------------------------------------------------------------------

float CHAL::GetCpuUsage(DWORD dwCpu)
{
    if (!m_pNtQuerySystemInformation || dwCpu >= m_dwCpuCount)
        return FLT_MAX;

    DWORD dwNow = CpuPlatform().pfnGetTickCount();
    // The unsigned difference survives the wrap of the tick count. The loop below refreshes the
    // processors together, so asking for them one after another in a polling pass costs one system
    // query.
    if (dwNow - m_dwLastCpuUsageTime[dwCpu] < USAGE_MINIMUM_INTERVAL_MS)
        return m_fCpuUsage[dwCpu];

    BYTE buffer[IDLE_BUFFER_SIZE];
    memset(buffer, 0, sizeof(buffer));
    ULONG ulReturned = 0;
    // A negative status is a failure; the old usage and baselines stay, so the next call tries
    // again.
    if (m_pNtQuerySystemInformation(SYSTEM_PROCESSOR_IDLE_INFORMATION, buffer, sizeof(buffer),
                                    &ulReturned) < 0)
        return m_fCpuUsage[dwCpu];

    // Only the records the system filled in are read.
    DWORD dwRecords = (ulReturned <= sizeof(buffer) ? ulReturned : sizeof(buffer)) /
                      IDLE_RECORD_SIZE;
    // Keeps the loop within the processors counted at m_dwCpuCount, even if the system returns
    // more records.
    if (dwRecords > m_dwCpuCount)
        dwRecords = m_dwCpuCount;

    for (DWORD i = 0; i < dwRecords; i++)
    {
        ULONGLONG qwIdle = ReadQword(buffer + i * IDLE_RECORD_SIZE);
        DWORD dwElapsed = dwNow - m_dwLastCpuUsageTime[i];
        // A stored idle time of 0 means there is no baseline yet, so this pass only records one
        // and leaves the usage as it was.
        if (m_qwLastCpuIdleTime[i] && dwElapsed)
        {
            // A millisecond is 10000 idle units, so multiplying by 0.01 and dividing by the
            // elapsed milliseconds gives the idle percentage. An idle growth of 7500000 over 1000
            // ms is 75 % idle, hence 25 % usage.
            float fUsage =
                100.0f - (float)(qwIdle - m_qwLastCpuIdleTime[i]) * 0.01f / (float)dwElapsed;
            // The tick count is coarser than the idle time, so the idle growth can seem longer
            // than the interval and push the result below 0.
            if (fUsage < 0.0f)
                fUsage = 0.0f;
            if (fUsage > 100.0f)
                fUsage = 100.0f;
            m_fCpuUsage[i] = fUsage;
        }
        m_qwLastCpuIdleTime[i] = qwIdle;
        m_dwLastCpuUsageTime[i] = dwNow;
    }
    return m_fCpuUsage[dwCpu];
}

// ---------------------------------------------------------------------------------------
// System memory
// ---------------------------------------------------------------------------------------

DWORD CHAL::GetPhyicalMemoryUsage()
{
    MEMORYSTATUSEX status;
    if (!QueryMemoryStatus(status))
        return 0xFFFFFFFF;
    // In MiB, rounded down; 0xFFFFFFFF stands for no answer.
    return (DWORD)((status.ullTotalPhys - status.ullAvailPhys) / 1048576);
}

DWORD CHAL::GetPageFileUsage()
{
    MEMORYSTATUSEX status;
    if (!QueryMemoryStatus(status))
        return 0xFFFFFFFF;
    // Windows counts committed memory against the commit limit in these fields, so the result in
    // MiB includes memory backed by RAM, not just the page file.
    return (DWORD)((status.ullTotalPageFile - status.ullAvailPageFile) / 1048576);
}

ULONGLONG CHAL::GetTotalRAM()
{
    typedef BOOL(WINAPI * PFN_GETPHYSICALLYINSTALLEDSYSTEMMEMORY)(PULONGLONG);

    if (g_osVersion.IsWindowsVistaOrLater())
    {
        // Looked up at run time because older systems lack this export, and a static import would
        // stop the module from loading there.
        PFN_GETPHYSICALLYINSTALLEDSYSTEMMEMORY pfn =
            (PFN_GETPHYSICALLYINSTALLEDSYSTEMMEMORY)(void*)CpuPlatform().pfnGetLoadedModuleProc(
                "KERNEL32", "GetPhysicallyInstalledSystemMemory");
        ULONGLONG qwKB = 0;
        if (pfn && pfn(&qwKB))
            return qwKB;
    }

    MEMORYSTATUSEX status;
    if (!QueryMemoryStatus(status))
        return 0xFFFFFFFF;
    // Converted to KB to match the branch above. This figure can be smaller than the installed
    // amount, since it leaves out memory reserved by the firmware.
    return status.ullTotalPhys / 1024;
}
