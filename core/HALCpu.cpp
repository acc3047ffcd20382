// CHAL: processor identification, the CPU start-up of Init and the model lookups.
#include "HAL.h"

#include <float.h>
#include <string.h>

#include "AffinityGuards.h"
#include "PCIBusManager.h"
#include "core/CpuModelTables.h"
#include "core/CpuRegisters.h"

namespace
{
// Folds only the ASCII letters a to z, so the result does not depend on the locale. Both strings
// must be NUL-terminated.
bool EqualsNoCase(const char* a, const char* b)
{
    for (;; a++, b++)
    {
        char ca = *a, cb = *b;
        if (ca >= 'a' && ca <= 'z')
            ca = (char)(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = (char)(cb - 'a' + 'A');
        // Strings of different length end here too, because the terminator of the shorter one
        // differs from the other's character, so neither is read past its end.
        if (ca != cb)
            return false;
        if (!ca)
            return true;
    }
}

// Architectures whose energy unit, CPUID clock leaves and mailbox the Intel set-up reads.
bool IsIntelRaplArchitecture(DWORD dwArchitecture)
{
    // The gap between the two ranges keeps 0x80860013 out, so InitIntelCpu stops after the Tjmax
    // values for that code.
    return IsCpuArchitectureInRange(dwArchitecture, 0x80860005, 0x80860012) ||
           IsCpuArchitectureInRange(dwArchitecture, 0x80860014, 0x80860018);
}

const DWORD MSR_TEMPERATURE_TARGET = 0x1A2;
const DWORD MSR_RAPL_POWER_UNIT = 0x606;
const DWORD MSR_AMD_RAPL_POWER_UNIT = 0xC0010299;

const DWORD AMD_NORTHBRIDGE_FIRST_DEVICE = 0x18;
const DWORD AMD_NORTHBRIDGE_FUNCTION = 3;
const DWORD AMD_MAX_NODES = 8;
}  // namespace

// FLT_MAX marks a float that has no reading yet, while 0 marks an unset counter, clock or device.
// Code elsewhere tests for these exact values, for example a zero m_qwLastPerformanceCounter makes
// CalcTimestampClock take a new baseline.
void CHAL::ResetCpuState()
{
    m_dwCpuCount = 0;
    memset(m_szCpuString, 0, sizeof(m_szCpuString));
    memset(m_szCpuBrandString, 0, sizeof(m_szCpuBrandString));
    m_dwCpuStepping = 0;
    m_dwCpuModel = 0;
    m_dwCpuExtModel = 0;
    m_dwCpuFamily = 0;
    m_dwCpuExtFamily = 0;
    m_dwCpuArchitecture = 0;
    m_qwLastTimestampCounter = 0;
    m_qwLastPerformanceCounter = 0;
    m_qwTimestampClock = 0;
    m_dwCrystalClock = 0;
    m_dwTscRatioNumerator = 0;
    m_dwTscRatioDenominator = 0;
    m_dwBaseClock = 0;
    m_dwMaxClock = 0;
    m_dwBusClock = 0;
    m_dwOCMailboxBusClock = 0;
    m_dwCpuClockPollingDelay = 0;
    m_bAsyncClockCalc = 0;
    m_dwTjmaxOverride = 0;
    m_bPackageTemperatureReporting = 0;
    // InitIntelCpu reads this flag, so a caller that wants the mailbox probe must set it after the
    // reset and before InitCpu.
    m_bUseOCMailbox = 0;
    m_fEnergyUnit = FLT_MAX;
    m_fPackagePower = FLT_MAX;
    m_dwLastPackageEnergy = 0;
    m_dwLastPackageEnergyTime = 0;
    m_pNtQuerySystemInformation = NULL;
    for (DWORD i = 0; i < HAL_MAX_CPUS; i++)
    {
        m_dwTjmax[i] = 0;
        m_fCorePower[i] = FLT_MAX;
        m_dwLastCoreEnergy[i] = 0;
        m_dwLastCoreEnergyTime[i] = 0;
        m_dwAMDNodeDevice[i] = 0;
        m_fCpuClockAsync[i] = FLT_MAX;
        m_fAMDPackageTemperature[i] = FLT_MAX;
        m_dwAMDPackageTemperatureTimestamp[i] = 0;
        m_dwLastCpuUsageTime[i] = 0;
        m_qwLastCpuIdleTime[i] = 0;
        m_fCpuUsage[i] = FLT_MAX;
    }
}

// The order matters: the CPU count comes first because the affinity guards and loops use it, and
// the vendor string must be filled before IsIntelCpu or IsAMDCpu can choose a set-up.
void CHAL::InitCpu()
{
    const CPU_PLATFORM& platform = CpuPlatform();

    SYSTEM_INFO info;
    memset(&info, 0, sizeof(info));
    platform.pfnGetSystemInfo(&info);
    // The per-CPU state holds HAL_MAX_CPUS entries; every loop over the CPUs stays inside.
    m_dwCpuCount = info.dwNumberOfProcessors < HAL_MAX_CPUS ? info.dwNumberOfProcessors
                                                            : HAL_MAX_CPUS;

    m_pNtQuerySystemInformation = (HAL_PFN_NTQUERYSYSTEMINFORMATION)(void*)
        platform.pfnGetLoadedModuleProc("NTDLL", "NtQuerySystemInformation");

    for (DWORD i = 0; i < HAL_MAX_CPUS; i++)
    {
        m_dwLastCpuUsageTime[i] = 0;
        m_qwLastCpuIdleTime[i] = 0;
        m_fCpuUsage[i] = FLT_MAX;
    }

    DWORD regs[4];
    ExecuteCpuid(0, regs);
    memset(m_szCpuString, 0, sizeof(m_szCpuString));
    // The vendor text is spread over EBX, EDX and ECX in that order, hence indexes 1, 3, 2:
    // "Genu", "ineI", "ntel" gives "GenuineIntel".
    memcpy(m_szCpuString, &regs[1], 4);
    memcpy(m_szCpuString + 4, &regs[3], 4);
    memcpy(m_szCpuString + 8, &regs[2], 4);
    memset(m_szCpuBrandString, 0, sizeof(m_szCpuBrandString));

    ExecuteCpuid(1, regs);
    // The raw fields are stored uncombined; GetCpuFamily and GetCpuModel join them by vendor
    // rules. For EAX 0x000906EA this gives stepping 10, model 14, family 6, extended model 9 and
    // extended family 0.
    m_dwCpuStepping = regs[0] & 0xF;
    m_dwCpuModel = (regs[0] >> 4) & 0xF;
    m_dwCpuFamily = (regs[0] >> 8) & 0xF;
    m_dwCpuExtModel = (regs[0] >> 16) & 0xF;
    m_dwCpuExtFamily = (regs[0] >> 20) & 0xFF;

    ExecuteCpuid(0x80000000, regs);
    DWORD dwMaxExtendedLeaf = regs[0];
    for (DWORD dwLeaf = 0x80000002; dwLeaf <= 0x80000004; dwLeaf++)
    {
        // Each leaf supplies 16 characters, at offsets 0, 16 and 32. A processor without these
        // leaves keeps the zeroed string.
        if (dwLeaf > dwMaxExtendedLeaf)
            break;
        ExecuteCpuid(dwLeaf, regs);
        memcpy(m_szCpuBrandString + (dwLeaf - 0x80000002) * 16, regs, 16);
    }

    // On freshly reset state this does not wait a second: the first sample only stores a baseline,
    // and a 10 ms delay then yields the first clock.
    CalcTimestampClock(1000);
    m_cpuTopology.Init();

    if (IsIntelCpu())
        InitIntelCpu();
    if (IsAMDCpu())
        InitAMDCpu();
}

void CHAL::InitIntelCpu()
{
    if (!IsIntelCpu())
        return;

    const CPU_MODEL_TABLE_ENTRY* pRow =
        FindIntelCpuModel(GetCpuFamily(), GetCpuModel(), GetCpuStepping(), m_dwCpuCount);
    if (!pRow)
        return;

    m_dwCpuArchitecture = pRow->dwArchitecture;
    for (DWORD i = 0; i < m_dwCpuCount; i++)
    {
        // A nonzero table value applies to every CPU and saves the register read; zero means the
        // limit must be read from the processor itself.
        if (pRow->dwValue)
        {
            m_dwTjmax[i] = pRow->dwValue;
            continue;
        }
        // An MSR read answers for the processor it runs on, so the thread is pinned to CPU i
        // first.
        CThreadAffinityGuard guard(m_dwCpuCount, i);
        DWORD dwLow;
        // The limit sits in bits 16 to 22, so a low half of 0x00640000 gives 100. A failed read
        // leaves the entry unchanged.
        if (ReadCpuMsr(MSR_TEMPERATURE_TARGET, NULL, &dwLow))
            m_dwTjmax[i] = (dwLow >> 16) & 0x7F;
    }

    if (!IsIntelRaplArchitecture(m_dwCpuArchitecture))
        return;

    DWORD dwLow;
    if (ReadCpuMsr(MSR_RAPL_POWER_UNIT, NULL, &dwLow))
    {
        // The field is an exponent. On most codes 14 means 1/16384, about 0.000061 joule; on the
        // two codes tested below it counts microjoules, so 5 means 0.000032. The 64-bit shift
        // keeps the largest exponent, 31, in range.
        DWORD dwEsu = (dwLow >> 8) & 0x1F;
        double dSteps = (double)((ULONGLONG)1 << dwEsu);
        if (m_dwCpuArchitecture == 0x80860009 || m_dwCpuArchitecture == 0x8086000B)
            m_fEnergyUnit = (float)(dSteps * 0.000001);
        else
            m_fEnergyUnit = (float)(1.0 / dSteps);
    }

    DWORD regs[4];
    ExecuteCpuid(0, regs);
    DWORD dwMaxLeaf = regs[0];
    // Leaving here or at the 0x16 test also skips the mailbox probe, which needs the bus clock
    // from leaf 0x16 for its plausibility check.
    if (dwMaxLeaf < 0x15)
        return;
    ExecuteCpuid(0x15, regs);
    m_dwTscRatioDenominator = regs[0];
    m_dwTscRatioNumerator = regs[1];
    m_dwCrystalClock = regs[2] / 1000;

    if (dwMaxLeaf < 0x16)
        return;
    ExecuteCpuid(0x16, regs);
    m_dwBaseClock = regs[0] * 1000;
    m_dwMaxClock = regs[1] * 1000;
    m_dwBusClock = regs[2] * 1000;
    // Some processors report no crystal clock in leaf 0x15. It then follows from base clock =
    // crystal * numerator / denominator: with 3600000 kHz, numerator 300 and denominator 2 the
    // result is 24000 kHz. The numerator test also prevents a division by zero.
    if (!m_dwCrystalClock && m_dwTscRatioNumerator && m_dwTscRatioDenominator)
        m_dwCrystalClock = GetNearestCrystalClock(m_dwTscRatioDenominator * m_dwBaseClock /
                                                  m_dwTscRatioNumerator);

    if (m_bUseOCMailbox)
    {
        DWORD dwAnswer = 0;
        // A nonzero value stored here is what later makes GetIntelBusClock ask the mailbox instead
        // of deriving the clock from a ratio.
        if (WriteCommandToOCMailbox(OC_MAILBOX_GET_BUS_CLOCK, 0, &dwAnswer) &&
            IsPlausibleMailboxBusClock(dwAnswer, m_dwBusClock))
            m_dwOCMailboxBusClock = dwAnswer;
    }
}

void CHAL::InitAMDCpu()
{
    if (!IsAMDCpu())
        return;

    DWORD dwNorthbridge = 0;
    const CPU_MODEL_TABLE_ENTRY* pRow = FindAMDCpuModel(GetCpuFamily(), GetCpuModel());
    if (pRow)
    {
        m_dwCpuArchitecture = pRow->dwArchitecture;
        dwNorthbridge = pRow->dwValue;
    }

    CPCIBusManager pci;
    // The table value serves as the expected PCI identity; when it is zero the loop only clears
    // the node entries.
    bool bScan = dwNorthbridge && pci.IsAvailable();
    DWORD dwNodes = m_dwCpuCount < AMD_MAX_NODES ? m_dwCpuCount : AMD_MAX_NODES;
    for (DWORD i = 0; i < dwNodes; i++)
    {
        m_dwAMDNodeDevice[i] = 0;
        if (!bScan)
            continue;
        PCI_DEVICE_LOCATION location;
        location.dwBus = 0;
        // Device and function are packed as device * 8 + function, so node 0 is 0x18 * 8 + 3 =
        // 0xC3 and node 1 is 0xCB.
        location.dwDevFn = (AMD_NORTHBRIDGE_FIRST_DEVICE + i) * 8 + AMD_NORTHBRIDGE_FUNCTION;
        DWORD dwIdentity = pci.GetBusDataDWORD(&location, 0);
        if (dwIdentity == dwNorthbridge)
            m_dwAMDNodeDevice[i] = location.dwDevFn;
        // All ones is what a PCI configuration read returns for an absent device, so the scan ends
        // at the first gap.
        if (dwIdentity == 0xFFFFFFFF)
            break;
    }

    // This test reads m_dwCpuArchitecture and therefore has to follow the table lookup above.
    if (IsAMDZenArchitecture())
    {
        DWORD dwLow;
        if (ReadCpuMsr(MSR_AMD_RAPL_POWER_UNIT, NULL, &dwLow))
            m_fEnergyUnit = (float)(1.0 / (double)((ULONGLONG)1 << ((dwLow >> 8) & 0x1F)));
    }
}

DWORD CHAL::GetCpuCount()
{
    return m_dwCpuCount;
}

const char* CHAL::GetCpuString()
{
    return m_szCpuString;
}

const char* CHAL::GetCpuBrandString()
{
    return m_szCpuBrandString;
}

DWORD CHAL::GetCpuStepping()
{
    return m_dwCpuStepping;
}

DWORD CHAL::GetCpuFamily()
{
    if (IsIntelCpu())
        return m_dwCpuFamily == 15 ? m_dwCpuFamily + m_dwCpuExtFamily : m_dwCpuFamily;
    // The base family has only four bits, so 15 signals that the extended part must be added: 15 +
    // 10 gives family 25.
    if (IsAMDCpu())
        return m_dwCpuFamily >= 15 ? m_dwCpuFamily + m_dwCpuExtFamily : m_dwCpuFamily;
    return m_dwCpuFamily;
}

DWORD CHAL::GetCpuModel()
{
    // Outside these families the extended model is ignored. With family 6, extended model 9 and
    // model 14 the result is 9 * 16 + 14 = 158.
    bool bExtended = (IsIntelCpu() && (m_dwCpuFamily == 6 || m_dwCpuFamily == 15)) ||
                     (IsAMDCpu() && m_dwCpuFamily >= 15);
    return bExtended ? m_dwCpuExtModel * 16 + m_dwCpuModel : m_dwCpuModel;
}

int CHAL::IsIntelCpu()
{
    return EqualsNoCase(m_szCpuString, "GenuineIntel") ? 1 : 0;
}

int CHAL::IsAMDCpu()
{
    return EqualsNoCase(m_szCpuString, "AuthenticAMD") ? 1 : 0;
}

int CHAL::IsAMDZenArchitecture()
{
    return IsCpuArchitectureInRange(m_dwCpuArchitecture, 0x1022000A, 0x10220014) ? 1 : 0;
}

int CHAL::IsAMDZen5Architecture()
{
    return m_dwCpuArchitecture == 0x10220014 ? 1 : 0;
}

DWORD CHAL::GetTjmax(DWORD dwCpu)
{
    // The override wins even for an index beyond the CPU count. Without it, 0 means that no limit
    // is known.
    if (m_dwTjmaxOverride)
        return m_dwTjmaxOverride;
    return dwCpu < m_dwCpuCount ? m_dwTjmax[dwCpu] : 0;
}
