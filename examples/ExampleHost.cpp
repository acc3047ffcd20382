// The example host: a console program that derives its host class from CHAL, turns
// emulation on with the description files found next to it, starts the library and
// prints what it offers: the CPU, then each GPU with its curves and the regulator chip
// found on its I2C bus.
//
//   gpuhal_example                    emulated GPUs of the description files next to it
//   gpuhal_example --record <folder>  records description files of the GPUs of the vendor
//                                     libraries present into the folder (emulation off)
//
// Exit code: 0 when the library started (also when it found no GPU or nothing to
// record), 1 on a real failure of the start-up or of the recording, 2 on bad arguments.
#include <windows.h>

#include <float.h>
#include <stdio.h>
#include <string.h>

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "ExampleNVAPIWrapper.h"
#include "ExampleProgramFolder.h"
#include "HAL.h"
#include "HALImplementation.h"
#include "HALVRMImplementation.h"
#include "IGCLWrapper.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"
#include "VoltageFrequencyCurve.h"

namespace
{

bool FileExists(const char* lpPath)
{
    DWORD dwAttributes = GetFileAttributesA(lpPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where this host knows a board's core voltage regulator: the start of the board's
// hardware string and the detection filter. A real host keeps such a list in its
// settings or a database of boards; this one knows GPU0 of examples/NVAPIEmulator.ini,
// whose I2C bus 3 holds the register dump of a uP6208 at address 0x46.
struct BOARD_REGULATOR
{
    const char* lpHardware;
    const char* lpFilter;
};
const BOARD_REGULATOR g_boardRegulators[] = {
    {"VEN_10DE&DEV_1B80&SUBSYS_85AA1043", "3:0x46"},
};

class CExampleHost : public CHAL
{
public:
    // Emulation with the description files in the program's folder; or, with a record
    // folder, the real vendor libraries and description files to be recorded there.
    explicit CExampleHost(const char* lpRecordFolder = NULL)
        : m_bRecording(lpRecordFolder != NULL), m_bRealFailure(false)
    {
        CString strFolder = lpRecordFolder ? CString(lpRecordFolder) : ExampleProgramFolder();
        if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] != '\\' &&
            strFolder[strFolder.GetLength() - 1] != '/')
            strFolder += "\\";
        m_strNVAPIEmulatorPath = strFolder + "NVAPIEmulator.ini";
        m_strATIADLEmulatorPath = strFolder + "ATIADLEmulator.ini";
        m_bEmulator = !m_bRecording && (FileExists(m_strNVAPIEmulatorPath) || FileExists(m_strATIADLEmulatorPath));
        // Display adapters that no vendor driver claims are shown too.
        m_bEnableUnifiedImplementations = 1;
    }

    ~CExampleHost() override { Uninit(); }

    bool IsEmulating() const { return m_bEmulator != 0; }
    bool HadRealFailure() const { return m_bRealFailure; }
    CString GetNVAPIEmulatorFile() const { return m_strNVAPIEmulatorPath; }
    CString GetATIADLEmulatorFile() const { return m_strATIADLEmulatorPath; }
    // Whether a vendor library answered (after Init): the wrapper started without an
    // emulator standing in for it.
    bool HasNVIDIALibrary() { return m_pNVAPIWrapper && m_pNVAPIWrapper->IsInitialized() && !m_bEmulator; }
    bool HasAMDLibrary() { return m_pATIADLWrapper && m_pATIADLWrapper->IsInitialized() && !m_bEmulator; }

    // BuildEmulator records through every emulator the host created: only the emulators
    // of the vendor libraries that answered are kept for it, so that it asks no absent
    // driver (such a recording would fail and leave its file as it was).
    int RecordPresentLibraries()
    {
        if (!HasNVIDIALibrary() && m_pNVAPIEmulator)
        {
            m_pNVAPIWrapper->SetEmulator(NULL);
            delete m_pNVAPIEmulator;
            m_pNVAPIEmulator = NULL;
        }
        if (!HasAMDLibrary() && m_pATIADLEmulator)
        {
            m_pATIADLWrapper->SetEmulator(NULL);
            delete m_pATIADLEmulator;
            m_pATIADLEmulator = NULL;
        }
        return BuildEmulator();
    }

    void PreInitCpu() override {}
    void PreInitGpus() override {}
    void PreInitHwInterface(CLowLevelHwInterface* /*pHwInterface*/) override {}
    int OnSelectGpu(DWORD /*dwGpu*/) override { return 1; }

    // Child chip detection. A regulator or sensor driver looks only where its detection
    // filter ("bus:addresses", or addresses alone) lets it; without one it does not look
    // at all. The generic driver, tried last on each rail, reads the filter's leading
    // number as its level, so a filter is set only for the boards the host knows.
    void PreInitVRM(CHALVRMImplementation* pVRM) override
    {
        CHALImplementation* pGpu = pVRM->GetHALImplementation();
        if (!pGpu || pVRM->GetTarget() != VRM_TARGET_VDDC)
            return;
        CString strHardware = pGpu->GetCachedHardwareString(0);
        for (const BOARD_REGULATOR& board : g_boardRegulators)
        {
            if (strncmp(strHardware, board.lpHardware, strlen(board.lpHardware)) == 0)
                pVRM->SetDetectionFilter(board.lpFilter);
        }
    }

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
        // Recording needs the emulators too: BuildEmulator records through them.
        if (m_bRecording || FileExists(m_strNVAPIEmulatorPath))
            m_pNVAPIEmulator = new CNVAPIEmulator();
        if (m_bRecording || FileExists(m_strATIADLEmulatorPath))
            m_pATIADLEmulator = new CATIADLEmulator();
    }

private:
    CString m_strNVAPIEmulatorPath;
    CString m_strATIADLEmulatorPath;
    bool m_bRecording;
    bool m_bRealFailure;
};

void PrintReading(const char* lpName, DWORD dwValue, const char* lpUnit)
{
    if (dwValue == 0xFFFFFFFF)
        printf("    %-22s n/a\n", lpName);
    else
        printf("    %-22s %lu %s\n", lpName, (unsigned long)dwValue, lpUnit);
}

// The regulator of the core rail as its chip driver reads it: name, output voltage and
// voltage offset (mV).
void PrintRegulator(CHALImplementation* pGpu)
{
    CHALVRMImplementation* pVRM = pGpu->GetVRMImplementationVDDC();
    if (!pVRM)
    {
        printf("    %-22s none found\n", "core regulator");
        return;
    }
    printf("    %-22s %s on I2C bus %u, address 0x%02X\n", "core regulator", (const char*)pVRM->GetName(),
           pVRM->GetBus(), pVRM->GetDev());
    PrintReading("core voltage", pVRM->IsVoltageReportingSupported() ? pVRM->GetCurrentVoltage() : 0xFFFFFFFF, "mV");
    if (pVRM->IsVoltageBoostControlSupported())
        printf("    %-22s %+ld mV\n", "voltage offset", (long)pVRM->GetVoltageBoost());
}

// The firmware fan curve of fan 0 and the voltage/frequency curve, where the GPU has them.
void PrintCurves(CHALImplementation* pGpu)
{
    CFanSpeedCurve fanCurve;
    if (pGpu->IsFirmwareFanSpeedCurveSupported(0) && pGpu->GetFirmwareFanSpeedCurve(0, &fanCurve, 0) &&
        fanCurve.IsInitialized())
    {
        printf("    %-22s", "fan curve (C: %)");
        float fTemperature = 0.0f, fSpeed = 0.0f;
        for (int i = 0; fanCurve.GetNode(i, fTemperature, fSpeed); i++)
            printf(" %.0f: %.0f", fTemperature, fSpeed);
        printf("\n");
    }
    else
        printf("    %-22s none\n", "fan curve");

    VOLTAGE_FREQUENCY_CURVE_DESC desc;
    memset(&desc, 0, sizeof(desc));
    if (pGpu->GetVoltageFrequencyCurve(&desc) && desc.dwPoints)
    {
        DWORD dwPoints = desc.dwPoints < VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS ? desc.dwPoints
                                                                                : VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS;
        printf("    %-22s %lu points\n", "V/F curve", (unsigned long)dwPoints);
        for (DWORD i = 0; i < dwPoints; i++)
            printf("      %7.1f mV  %7.1f MHz  %+6.1f MHz\n", desc.points[i].fVoltage, desc.points[i].fFrequency,
                   desc.points[i].fFrequencyOffset);
    }
    else
        printf("    %-22s none\n", "V/F curve");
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
    PrintCurves(pGpu);
    PrintRegulator(pGpu);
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

// --record <folder>: start with emulation off, then record a description file for
// each vendor library that answered.
int Record(const char* lpFolder)
{
    CExampleHost host(lpFolder);
    host.Init(0, 1, 0);
    bool bNVIDIA = host.HasNVIDIALibrary();
    bool bAMD = host.HasAMDLibrary();
    if (!bNVIDIA && !bAMD)
    {
        printf("No NVIDIA or AMD driver library is present: there is nothing to record.\n");
        return 0;
    }
    if (!host.RecordPresentLibraries())
    {
        fprintf(stderr, "gpuhal: recording failed\n");
        return 1;
    }
    if (bNVIDIA)
        printf("Recorded %s\n", (const char*)host.GetNVAPIEmulatorFile());
    if (bAMD)
        printf("Recorded %s\n", (const char*)host.GetATIADLEmulatorFile());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--record") == 0)
        return Record(argv[2]);
    if (argc != 1)
    {
        fprintf(stderr, "usage: gpuhal_example [--record <folder>]\n");
        return 2;
    }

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
