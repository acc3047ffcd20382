// The example host: a console program that derives its host class from CHAL, turns
// emulation on with the description files found next to it, starts the library and
// prints what it offers: the CPU, then each GPU.
//
// Exit code: 0 when the library started (also when it found no GPU), 1 on a real
// failure of the start-up.
#include <windows.h>

#include <float.h>
#include <stdio.h>
#include <string.h>

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "ExampleNVAPIWrapper.h"
#include "HAL.h"
#include "HALImplementation.h"
#include "IGCLWrapper.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"

namespace
{

// The folder of this program, with a trailing backslash.
CString ProgramFolder()
{
    char szPath[MAX_PATH] = {0};
    DWORD dwLength = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    if (dwLength == 0 || dwLength >= MAX_PATH)
        return "";
    char* pSlash = strrchr(szPath, '\\');
    if (pSlash)
        pSlash[1] = '\0';
    return szPath;
}

bool FileExists(const char* lpPath)
{
    DWORD dwAttributes = GetFileAttributesA(lpPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

class CExampleHost : public CHAL
{
public:
    CExampleHost()
        : m_bRealFailure(false)
    {
        CString strFolder = ProgramFolder();
        m_strNVAPIEmulatorPath = strFolder + "NVAPIEmulator.ini";
        m_strATIADLEmulatorPath = strFolder + "ATIADLEmulator.ini";
        m_bEmulator = FileExists(m_strNVAPIEmulatorPath) || FileExists(m_strATIADLEmulatorPath);
        // Display adapters that no vendor driver claims are shown too.
        m_bEnableUnifiedImplementations = 1;
    }

    ~CExampleHost() override { Uninit(); }

    bool IsEmulating() const { return m_bEmulator != 0; }
    bool HadRealFailure() const { return m_bRealFailure; }

    void PreInitCpu() override {}
    void PreInitGpus() override {}
    void PreInitHwInterface(CLowLevelHwInterface* /*pHwInterface*/) override {}
    int OnSelectGpu(DWORD /*dwGpu*/) override { return 1; }

    int ShowMessage(const char* lpText, UINT /*uFlags*/) override
    {
        fprintf(stderr, "gpuhal: %s\n", lpText ? lpText : "");
        // Not finding a vendor driver only means that there is no GPU to show.
        if (lpText && strcmp(lpText, "Failed to initialize display driver wrapper!") != 0 &&
            strcmp(lpText, "No supported hardware detected!") != 0)
            m_bRealFailure = true;
        return 1;
    }

    int IsHardwareSupported() override { return 1; }

    CString GetNVAPIEmulatorPath() override { return m_strNVAPIEmulatorPath; }
    CString GetATIADLEmulatorPath() override { return m_strATIADLEmulatorPath; }

    void InitWrappers() override
    {
        m_pNVAPIWrapper = new CExampleNVAPIWrapper();
        m_pATIADLWrapper = new CATIADLWrapper();
        m_pIGCLWrapper = new CIGCLWrapper();
        if (FileExists(m_strNVAPIEmulatorPath))
            m_pNVAPIEmulator = new CNVAPIEmulator();
        if (FileExists(m_strATIADLEmulatorPath))
            m_pATIADLEmulator = new CATIADLEmulator();
    }

private:
    CString m_strNVAPIEmulatorPath;
    CString m_strATIADLEmulatorPath;
    bool m_bRealFailure;
};

void PrintReading(const char* lpName, DWORD dwValue, const char* lpUnit)
{
    if (dwValue == 0xFFFFFFFF)
        printf("    %-22s n/a\n", lpName);
    else
        printf("    %-22s %lu %s\n", lpName, (unsigned long)dwValue, lpUnit);
}

void PrintGpu(DWORD dwIndex, CHALImplementation* pGpu)
{
    printf("GPU %lu: %s\n", (unsigned long)dwIndex, (const char*)pGpu->GetDeviceStr());
    printf("    %-22s %s\n", "hardware", (const char*)pGpu->GetCachedHardwareString(0));
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    if (pGpu->GetLocation(&bBus, &bDevice, &bFunction))
        printf("    %-22s bus %u, device %u, function %u\n", "location", bBus, bDevice, bFunction);
    else
        printf("    %-22s unknown\n", "location");
    printf("    %-22s %s\n", "driver", (const char*)pGpu->GetDriverStr(0));
    printf("    %-22s %s\n", "emulated", pGpu->IsEmulated() ? "yes" : "no");
    PrintReading("core clock", pGpu->GetCurrentCoreClock(0), "kHz");
    PrintReading("memory clock", pGpu->GetCurrentMemoryClock(), "kHz");
    PrintReading("GPU usage", pGpu->GetGpuUsage(), "%");
    PrintReading("video memory in use", pGpu->GetVideomemoryUsage(), "KB");
    PrintReading("3D core clock", pGpu->GetCoreClock(), "kHz");
    PrintReading("3D memory clock", pGpu->GetMemoryClock(), "kHz");
    // A sensor the GPU does not have leaves its output untouched.
    const LONG NO_TEMPERATURE = 0x7FFFFFFF;
    LONG nTemperature = 0, nPcbTemperature = NO_TEMPERATURE;
    if (pGpu->GetTemperatures(&nTemperature, &nPcbTemperature, NULL))
    {
        if (nPcbTemperature != NO_TEMPERATURE)
            printf("    %-22s %ld C (board %ld C)\n", "temperature", (long)nTemperature, (long)nPcbTemperature);
        else
            printf("    %-22s %ld C\n", "temperature", (long)nTemperature);
    }
    else
        printf("    %-22s n/a\n", "temperature");
    DWORD dwFans = pGpu->GetFanCount();
    for (DWORD dwFan = 0; dwFan < dwFans && dwFan < 4; dwFan++)
    {
        DWORD dwSpeed = 0;
        if (pGpu->GetFanSpeed((int)dwFan, &dwSpeed))
            printf("    fan %lu speed            %lu %%\n", (unsigned long)dwFan, (unsigned long)dwSpeed);
    }
}

void PrintFloat(const char* lpName, float fValue, const char* lpUnit)
{
    if (fValue == FLT_MAX)
        printf("    %-22s n/a\n", lpName);
    else
        printf("    %-22s %.1f %s\n", lpName, fValue, lpUnit);
}

void PrintCpu(CExampleHost& host)
{
    printf("CPU: %s (%s, family %lu, model %lu, stepping %lu)\n", host.GetCpuBrandString(), host.GetCpuString(),
           (unsigned long)host.GetCpuFamily(), (unsigned long)host.GetCpuModel(),
           (unsigned long)host.GetCpuStepping());
    DWORD dwCount = host.GetCpuCount();
    printf("    %-22s %lu\n", "logical processors", (unsigned long)dwCount);
    for (DWORD dwCpu = 0; dwCpu < dwCount; dwCpu++)
    {
        float fClock = host.IsCpuClockReportingSupported(dwCpu) ? host.GetCpuClock(dwCpu) : FLT_MAX;
        float fUsage = host.GetCpuUsage(dwCpu);
        char szClock[32] = "n/a", szUsage[32] = "n/a";
        if (fClock != FLT_MAX)
            snprintf(szClock, sizeof(szClock), "%.0f MHz", fClock);
        if (fUsage != FLT_MAX)
            snprintf(szUsage, sizeof(szUsage), "%.0f %%", fUsage);
        printf("    CPU %-3lu clock %-12s usage %s\n", (unsigned long)dwCpu, szClock, szUsage);
    }
    PrintFloat("package temperature",
               host.IsCpuTemperatureReportingSupported(HAL_CPU_PACKAGE) ? host.GetCpuTemperature(HAL_CPU_PACKAGE)
                                                                         : FLT_MAX,
               "C");
    PrintFloat("package power",
               host.IsCpuPowerReportingSupported(HAL_CPU_PACKAGE) ? host.GetCpuPower(HAL_CPU_PACKAGE) : FLT_MAX, "W");
    PrintReading("memory in use", host.GetPhyicalMemoryUsage(), "MB");
    printf("    %-22s %llu KB\n", "installed memory", (unsigned long long)host.GetTotalRAM());
}

}  // namespace

int main()
{
    CExampleHost host;
    if (host.IsEmulating())
        printf("Emulation: on (description files next to the program)\n");
    else
        printf("Emulation: off (no description file next to the program)\n");

    int bStarted = host.Init(0, 1, 0);
    if (host.HadRealFailure())
    {
        fprintf(stderr, "gpuhal: start-up failed\n");
        return 1;
    }

    PrintCpu(host);

    DWORD dwCount = host.GetGpuCount();
    if (dwCount == 0)
    {
        printf("No GPU found.\n");
        return 0;
    }
    if (!bStarted)
        printf("No vendor driver answered; showing the display adapters only.\n");

    printf("%lu GPU(s):\n", (unsigned long)dwCount);
    for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
    {
        CHALImplementation* pGpu = host.GetGpu(dwGpu);
        if (pGpu)
            PrintGpu(dwGpu, pGpu);
    }

    // Raise the 3D core clock of the first emulated NVIDIA GPU by 10 MHz and read it
    // back. A real GPU is only read: an example never changes the hardware's settings.
    for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
    {
        CHALImplementation* pGpu = host.GetGpu(dwGpu);
        if (!pGpu || !pGpu->IsEmulated() || !pGpu->IsNVIDIA() || !pGpu->IsCoreClockControlSupported() ||
            !host.SelectGpu(dwGpu))
            continue;
        DWORD dwCore = pGpu->GetCoreClock();
        DWORD dwMemory = pGpu->GetMemoryClock();
        int bSet = host.SetClocks(dwCore + 10000, dwMemory, 0, 0);
        printf("GPU %lu: SetClocks core %lu -> %lu kHz: %s, reads back %lu kHz\n", (unsigned long)dwGpu,
               (unsigned long)dwCore, (unsigned long)(dwCore + 10000), bSet ? "applied" : "failed",
               (unsigned long)pGpu->GetCoreClock());
        break;
    }
    return 0;
}
