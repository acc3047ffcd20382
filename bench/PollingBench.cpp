// The polling and start-up benchmark: for 1, 2, 4 and 8 emulated NVIDIA and AMD GPUs it
// writes a description file (copies of the first GPU of the example files next to the
// program), starts the library on it and prints one table:
//
//   - CHAL::Init per GPU, the first Init of a new host and the repeated ones;
//   - one polling pass per GPU: SetTimestamp, then core and memory clock, GPU and board
//     temperature, fan speed, usage, power and voltage, read through CHAL (selecting
//     each GPU) and through each GPU object, and the emulator's own answers to the
//     driver calls behind those readings, read directly on the emulator objects;
//   - the ratios of the library's passes to the direct one, the driver calls handed to
//     the emulator and the named-mutex cycles per pass and GPU, and for scale the time
//     of one bare named-mutex cycle.
//
// Every time is the median of several repetitions. Machines differ and are noisy: read
// the ratios and the counts, not the absolute figures. Exit code 1 when a description
// file cannot be written or the library does not start on it.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ATIADLEmulator.h"
#include "BenchHost.h"
#include "DescriptionFileTemplate.h"
#include "HALImplementation.h"
#include "NVAPIEmulator.h"
#include "core/CallCounters.h"
#include "core/ScopedNamedMutex.h"
#include "nvapi/NvApiRecordVersion.h"

namespace
{
const int GPU_COUNTS[] = {1, 2, 4, 8};
const int INIT_REPETITIONS = 5;     // new hosts per row, each with a first and a repeated Init
const int PASS_REPETITIONS = 9;     // timed batches of each way of polling per row
const int PASSES_PER_BATCH = 20;
const int WARM_UP_PASSES = 5;       // of each way on each row, before the first batch

// ---------------------------------------------------------------------------------------
// Time and statistics
// ---------------------------------------------------------------------------------------
double NowUs()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart * 1e6 / (double)frequency.QuadPart;
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    size_t nMiddle = samples.size() / 2;
    return samples.size() % 2 ? samples[nMiddle] : (samples[nMiddle - 1] + samples[nMiddle]) / 2.0;
}

// ---------------------------------------------------------------------------------------
// The polling passes. Each reads every GPU once and answers how many emulator calls it
// made itself (the library's own calls are counted inside the library).
// ---------------------------------------------------------------------------------------
// The host's readings of one GPU; the results are summed so that no call is optimised away.
template <class TSource>
DWORD ReadGpu(TSource& source)
{
    DWORD dwFan = 0;
    source.GetFanSpeed(0, &dwFan);
    return source.GetCurrentCoreClock(0) + source.GetCurrentMemoryClock() + (DWORD)source.GetGpuTemperature(0) +
           (DWORD)source.GetPcbTemperature(0) + dwFan + source.GetGpuUsage() + (DWORD)source.GetCurrentRelPower() +
           source.GetCurrentGpuVoltage();
}

volatile DWORD g_dwSink = 0;

unsigned long PassThroughHAL(CBenchHost& host, DWORD dwStamp)
{
    host.SetTimestamp(dwStamp);
    DWORD dwSum = 0;
    for (DWORD dwGpu = 0; dwGpu < host.GetGpuCount(); dwGpu++)
    {
        host.SelectGpuFast(dwGpu);
        dwSum += ReadGpu(host);
    }
    g_dwSink = g_dwSink + dwSum;
    return 0;
}

unsigned long PassThroughGpus(CBenchHost& host, DWORD dwStamp)
{
    host.SetTimestamp(dwStamp);
    DWORD dwSum = 0;
    for (DWORD dwGpu = 0; dwGpu < host.GetGpuCount(); dwGpu++)
        dwSum += ReadGpu(*host.GetGpu(dwGpu));
    g_dwSink = g_dwSink + dwSum;
    return 0;
}

// The NVIDIA driver calls behind the readings: the performance clocks of level 0 (level
// count and current level) and of the current level, the thermal settings of all sensors
// and the cooler settings of all coolers.
unsigned long PassOnNVAPIEmulator(CBenchHost& host, DWORD /*dwStamp*/)
{
    CNVAPIEmulator* pEmulator = host.GetNVAPIEmulator();
    unsigned long ulCalls = 0;
    DWORD dwSum = 0;
    for (DWORD dwGpu = 0; dwGpu < pEmulator->GetGpuCount(); dwGpu++)
    {
        NvPhysicalGpuHandle__* hGpu =
            reinterpret_cast<NvPhysicalGpuHandle__*>((UINT_PTR)(NVAPI_EMULATOR_GPU_HANDLE_BASE + dwGpu));
        NV_GPU_PERF_CLOCK_TABLE clocks;
        NvApiPrepareRecord(clocks, NV_GPU_PERF_CLOCK_TABLE_VER);
        pEmulator->GpuGetPerfClocks(hGpu, 0, &clocks);
        DWORD dwLevel = clocks.currentLevel;
        NvApiPrepareRecord(clocks, NV_GPU_PERF_CLOCK_TABLE_VER);
        pEmulator->GpuGetPerfClocks(hGpu, dwLevel, &clocks);
        NV_GPU_THERMAL_SETTINGS_V2 thermal;
        NvApiPrepareRecord(thermal, NV_GPU_THERMAL_SETTINGS_V2_VER);
        pEmulator->GpuGetThermalSettings(hGpu, NV_THERMAL_ALL_SENSORS, &thermal);
        NV_GPU_GETCOOLER_SETTINGS_V4 cooler;
        NvApiPrepareRecord(cooler, NV_GPU_GETCOOLER_SETTINGS_VER);
        pEmulator->GpuGetCoolerSettings(hGpu, NV_COOLER_TARGET_ALL, &cooler);
        dwSum += clocks.entry[0].domain[0].clock + (DWORD)thermal.sensor[0].currentTemp + cooler.cooler[0].currentLevel;
        ulCalls += 4;
    }
    g_dwSink = g_dwSink + dwSum;
    return ulCalls;
}

// The AMD driver calls behind the readings: the current activity (clocks, usage,
// voltage), the temperature and the fan speed of thermal controller 0.
unsigned long PassOnATIADLEmulator(CBenchHost& host, DWORD /*dwStamp*/)
{
    CATIADLEmulator* pEmulator = host.GetATIADLEmulator();
    unsigned long ulCalls = 0;
    DWORD dwSum = 0;
    // One adapter per GPU: the first one at each GPU's location.
    CATIADLEmulatorAdapter* pPrevious = NULL;
    for (int nAdapter = 0; CATIADLEmulatorAdapter* pAdapter = pEmulator->GetAdapter(nAdapter); nAdapter++)
    {
        bool bSameGpu = pPrevious && pPrevious->GetBusNumber() == pAdapter->GetBusNumber();
        pPrevious = pAdapter;
        if (bSameGpu)
            continue;
        ADLPMActivity activity;
        memset(&activity, 0, sizeof(activity));
        activity.iSize = sizeof(activity);
        pEmulator->ADL_Overdrive5_CurrentActivity_Get(nAdapter, &activity);
        ADLTemperature temperature;
        memset(&temperature, 0, sizeof(temperature));
        temperature.iSize = sizeof(temperature);
        pEmulator->ADL_Overdrive5_Temperature_Get(nAdapter, 0, &temperature);
        ADLFanSpeedValue fan;
        memset(&fan, 0, sizeof(fan));
        fan.iSize = sizeof(fan);
        fan.iSpeedType = ADL_DL_FANCTRL_SPEED_TYPE_PERCENT;
        pEmulator->ADL_Overdrive5_FanSpeed_Get(nAdapter, 0, &fan);
        dwSum += (DWORD)(activity.iEngineClock + activity.iMemoryClock + activity.iVddc + activity.iActivityPercent +
                         temperature.iTemperature + fan.iFanSpeed);
        ulCalls += 3;
    }
    g_dwSink = g_dwSink + dwSum;
    return ulCalls;
}

// For scale: one bare cycle of a named mutex per GPU, on a name of the benchmark's own
// (the library's mutexes stay free for other programs).
unsigned long PassOfMutexCycles(CBenchHost& host, DWORD /*dwStamp*/)
{
    for (DWORD dwGpu = 0; dwGpu < host.GetGpuCount(); dwGpu++)
        CScopedNamedMutex mutex("Local\\gpuhal_bench");
    return 0;
}

typedef unsigned long (*PFN_PASS)(CBenchHost& host, DWORD dwStamp);

// The ways of polling measured for each row.
enum
{
    POLL_HAL = 0,
    POLL_GPUS,
    POLL_DIRECT,
    POLL_MUTEX,
    POLL_WAYS
};

// One way of polling measured: the median time of a pass per GPU, and the emulator
// calls and named-mutex cycles of a pass per GPU.
struct PASS_FIGURES
{
    double dUsPerGpu;
    double dEmulatorCallsPerGpu;
    double dMutexCyclesPerGpu;
};

// ---------------------------------------------------------------------------------------
// The rows: one vendor and GPU count each. Every measurement runs over all rows in turns
// (and over all ways of polling in turns), so that a slow spell of a shared machine
// weighs on every figure alike instead of spoiling one row.
// ---------------------------------------------------------------------------------------
struct ROW
{
    BENCH_VENDOR vendor;
    const char* lpVendor;
    int nGpus;
    std::string path;  // its description file
    double dFirstInitMsPerGpu;
    double dRepeatedInitMsPerGpu;
    PASS_FIGURES passes[POLL_WAYS];
};

// Starts the library on the row's description file; on failure prints why and answers
// false. *pdMs: how long Init took.
bool StartUp(CBenchHost& host, const ROW& row, double* pdMs)
{
    double dStart = NowUs();
    int bStarted = host.StartUp();
    if (pdMs)
        *pdMs = (NowUs() - dStart) / 1000.0;
    if (bStarted && host.GetGpuCount() == (DWORD)row.nGpus)
        return true;
    fprintf(stderr, "bench: the library did not start on %d emulated %s GPU(s) of %s: Init answered %d, %lu GPU(s)\n",
            row.nGpus, row.lpVendor, row.path.c_str(), bStarted, (unsigned long)host.GetGpuCount());
    if (!host.GetMessages().empty())
        fprintf(stderr, "bench: its messages:\n%s\n", host.GetMessages().c_str());
    return false;
}

// Each repetition makes a new host per row and times its first and its second Init.
bool MeasureInits(std::vector<ROW>& rows)
{
    std::vector<std::vector<double>> first(rows.size()), repeated(rows.size());
    for (int nRepetition = 0; nRepetition < INIT_REPETITIONS; nRepetition++)
    {
        for (size_t nRow = 0; nRow < rows.size(); nRow++)
        {
            const ROW& row = rows[nRow];
            CBenchHost host(row.vendor, row.path.c_str());
            double dFirstMs = 0.0, dRepeatedMs = 0.0;
            if (!StartUp(host, row, &dFirstMs) || !StartUp(host, row, &dRepeatedMs))
                return false;
            first[nRow].push_back(dFirstMs / row.nGpus);
            repeated[nRow].push_back(dRepeatedMs / row.nGpus);
        }
    }
    for (size_t nRow = 0; nRow < rows.size(); nRow++)
    {
        rows[nRow].dFirstInitMsPerGpu = Median(first[nRow]);
        rows[nRow].dRepeatedInitMsPerGpu = Median(repeated[nRow]);
    }
    return true;
}

// What one way of polling of one row added up to over the kept batches.
struct PASS_SAMPLES
{
    std::vector<double> usPerGpu;  // one per batch
    unsigned long ulEmulatorCalls;
    unsigned long ulMutexCycles;
};

void RunBatch(CBenchHost& host, PFN_PASS pfnPass, int nGpus, int nPasses, DWORD& dwStamp, PASS_SAMPLES* pSamples)
{
    unsigned long ulOwnCalls = 0;
    CALL_COUNTS before = GetCallCounts();
    double dStart = NowUs();
    for (int nPass = 0; nPass < nPasses; nPass++)
        ulOwnCalls += pfnPass(host, ++dwStamp);
    double dUs = NowUs() - dStart;
    CALL_COUNTS after = GetCallCounts();
    if (!pSamples)
        return;
    pSamples->usPerGpu.push_back(dUs / nPasses / nGpus);
    pSamples->ulEmulatorCalls += after.ulEmulatorCalls - before.ulEmulatorCalls + ulOwnCalls;
    pSamples->ulMutexCycles += after.ulNamedMutexCycles - before.ulNamedMutexCycles;
}

// One started host per row; each repetition runs one batch of every way on every row.
bool MeasurePolling(std::vector<ROW>& rows)
{
    std::vector<std::unique_ptr<CBenchHost>> hosts;
    for (const ROW& row : rows)
    {
        hosts.emplace_back(new CBenchHost(row.vendor, row.path.c_str()));
        if (!StartUp(*hosts.back(), row, NULL))
            return false;
    }
    std::vector<PASS_SAMPLES> samples(rows.size() * POLL_WAYS, PASS_SAMPLES());
    DWORD dwStamp = GetTickCount();
    // Repetition -1 warms up: nothing of it is kept.
    for (int nRepetition = -1; nRepetition < PASS_REPETITIONS; nRepetition++)
    {
        for (size_t nRow = 0; nRow < rows.size(); nRow++)
        {
            const PFN_PASS pfnPasses[POLL_WAYS] = {
                PassThroughHAL, PassThroughGpus,
                rows[nRow].vendor == BENCH_NVIDIA ? PassOnNVAPIEmulator : PassOnATIADLEmulator, PassOfMutexCycles};
            for (int nWay = 0; nWay < POLL_WAYS; nWay++)
                RunBatch(*hosts[nRow], pfnPasses[nWay], rows[nRow].nGpus,
                         nRepetition < 0 ? WARM_UP_PASSES : PASSES_PER_BATCH, dwStamp,
                         nRepetition < 0 ? NULL : &samples[nRow * POLL_WAYS + nWay]);
        }
    }
    for (size_t nRow = 0; nRow < rows.size(); nRow++)
    {
        double dPassGpus = (double)PASS_REPETITIONS * PASSES_PER_BATCH * rows[nRow].nGpus;
        for (int nWay = 0; nWay < POLL_WAYS; nWay++)
        {
            const PASS_SAMPLES& way = samples[nRow * POLL_WAYS + nWay];
            PASS_FIGURES& figures = rows[nRow].passes[nWay];
            figures.dUsPerGpu = Median(way.usPerGpu);
            figures.dEmulatorCallsPerGpu = (double)way.ulEmulatorCalls / dPassGpus;
            figures.dMutexCyclesPerGpu = (double)way.ulMutexCycles / dPassGpus;
        }
    }
    return true;
}

double Ratio(double dValue, double dBase)
{
    return dBase > 0.0 ? dValue / dBase : 0.0;
}

void PrintTable(const std::vector<ROW>& rows)
{
    printf("%-11s | %-17s | %-27s | %-15s | %-23s | %-15s | %6s\n", "", "Init, ms/GPU", "polling pass, us/GPU",
           "ratio to direct", "emulator calls/pass/GPU", "mutex/pass/GPU", "mutex");
    printf("%-6s %4s | %8s %8s | %8s %8s %9s | %7s %7s | %7s %7s %7s | %7s %7s | %6s\n", "vendor", "GPUs", "first",
           "repeated", "CHAL", "per-GPU", "direct", "CHAL", "per-GPU", "CHAL", "per-GPU", "direct", "CHAL",
           "per-GPU", "us");
    for (const ROW& row : rows)
    {
        const PASS_FIGURES& hal = row.passes[POLL_HAL];
        const PASS_FIGURES& gpus = row.passes[POLL_GPUS];
        const PASS_FIGURES& direct = row.passes[POLL_DIRECT];
        printf("%-6s %4d | %8.2f %8.2f | %8.1f %8.1f %9.2f | %7.0f %7.0f | %7.1f %7.1f %7.1f | %7.1f %7.1f | %6.1f\n",
               row.lpVendor, row.nGpus, row.dFirstInitMsPerGpu, row.dRepeatedInitMsPerGpu, hal.dUsPerGpu,
               gpus.dUsPerGpu, direct.dUsPerGpu, Ratio(hal.dUsPerGpu, direct.dUsPerGpu),
               Ratio(gpus.dUsPerGpu, direct.dUsPerGpu), hal.dEmulatorCallsPerGpu, gpus.dEmulatorCallsPerGpu,
               direct.dEmulatorCallsPerGpu, hal.dMutexCyclesPerGpu, gpus.dMutexCyclesPerGpu,
               row.passes[POLL_MUTEX].dUsPerGpu);
    }
}

// The folder of this program, with a trailing backslash: the description files are
// found by full path (the profile functions look for a bare name in the Windows folder).
std::string ProgramFolder()
{
    char szPath[MAX_PATH] = {0};
    DWORD dwLength = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string path(szPath, dwLength < MAX_PATH ? dwLength : 0);
    return path.substr(0, path.find_last_of('\\') + 1);
}

struct VENDOR_RUN
{
    BENCH_VENDOR vendor;
    const char* lpName;
    const char* lpExampleFile;
    bool (CDescriptionFileTemplate::*pfnWrite)(const char* lpPath, int nGpus) const;
};

const VENDOR_RUN VENDOR_RUNS[] = {
    {BENCH_NVIDIA, "NVIDIA", "NVAPIEmulator.ini", &CDescriptionFileTemplate::WriteNVIDIA},
    {BENCH_AMD, "AMD", "ATIADLEmulator.ini", &CDescriptionFileTemplate::WriteAMD},
};
}  // namespace

int main()
{
    std::string folder = ProgramFolder();
    std::vector<ROW> rows;
    for (const VENDOR_RUN& run : VENDOR_RUNS)
    {
        std::string pattern = folder + run.lpExampleFile;
        CDescriptionFileTemplate description;
        if (!description.Load(pattern.c_str()))
        {
            fprintf(stderr, "bench: cannot read the example description file %s, or it has no [GPU0] section\n",
                    pattern.c_str());
            return 1;
        }
        for (int nGpus : GPU_COUNTS)
        {
            char szName[64];
            snprintf(szName, sizeof(szName), "bench-%s-%d.ini", run.lpName, nGpus);
            ROW row = {};
            row.vendor = run.vendor;
            row.lpVendor = run.lpName;
            row.nGpus = nGpus;
            row.path = folder + szName;
            if (!(description.*run.pfnWrite)(row.path.c_str(), nGpus))
            {
                fprintf(stderr, "bench: cannot write %s\n", row.path.c_str());
                return 1;
            }
            rows.push_back(row);
        }
    }
    // Progress on stderr: stdout carries the table only.
    fprintf(stderr, "measuring Init...\n");
    if (!MeasureInits(rows))
        return 1;
    fprintf(stderr, "measuring the polling passes...\n");
    if (!MeasurePolling(rows))
        return 1;
    PrintTable(rows);
    return 0;
}
