// Emulated hosts for the description file fuzzers (see FuzzFacade.h).
#include "FuzzFacade.h"

#include "ATIADLEmulator.h"
#include "ATIADLWrapper.h"
#include "FanSpeedCurve.h"
#include "FuzzDriver.h"
#include "HALImplementation.h"
#include "NVAPIEmulator.h"
#include "NVAPIWrapper.h"
#include "VeltraOSVersion.h"
#include "VeltraTestMode.h"
#include "VoltageFrequencyCurve.h"

namespace
{
// The readings a host makes of one GPU: none may crash, and the counted ones stay within
// what a driver record can hold.
int ReadGpu(CHALImplementation* pGpu, DWORD dwGpu)
{
    // Results up to the fan count are dropped on purpose: these calls are made for the crash or
    // hang they might cause, and no bound is checked on them.
    LONG nGpu = 0, nPcb = 0, nMemory = 0;
    pGpu->GetTemperatures(&nGpu, &nPcb, &nMemory);
    pGpu->GetTemperaturesCaps();
    DWORD dwCore = 0, dwMemory = 0;
    pGpu->GetClockLimits(&dwCore, &dwMemory);
    pGpu->GetCoreClock();
    pGpu->GetMemoryClock();
    pGpu->GetShaderClock();
    pGpu->GetDefaultCoreClock();
    pGpu->GetDefaultMemoryClock();
    pGpu->GetCurrentCoreClock(0);
    pGpu->GetCurrentMemoryClock();
    pGpu->GetCurrentShaderClock();
    pGpu->GetCoreClockMin();
    pGpu->GetCoreClockMax();
    pGpu->GetMemoryClockMin();
    pGpu->GetMemoryClockMax();
    pGpu->GetShaderClockRatio();
    pGpu->GetGpuUsage();
    pGpu->GetFbUsage();
    pGpu->GetVidUsage();
    pGpu->GetBusUsage();
    pGpu->GetVideomemoryUsage();
    pGpu->GetActivePerfLimitsMask();
    pGpu->VDDC_GetVoltage();
    pGpu->VDDC_GetDefaultVoltage();
    pGpu->VDDC_GetCurrentVoltage();
    pGpu->VDDC_GetVoltageMin();
    pGpu->VDDC_GetVoltageMax();
    pGpu->VDDC_GetVoltageBoost();
    pGpu->VDDC_GetVoltageBoostMin();
    pGpu->VDDC_GetVoltageBoostMax();
    pGpu->GetThermalLimit();
    pGpu->GetThermalLimitMin();
    pGpu->GetThermalLimitMax();
    pGpu->GetPowerLimit();
    pGpu->GetPowerLimitMin();
    pGpu->GetPowerLimitMax();
    pGpu->GetCoreClockBoost();
    pGpu->GetMemoryClockBoost();
    pGpu->GetCurrentRelPower();
    pGpu->GetCurrentAbsPower();
    pGpu->GetDeviceStr();
    pGpu->GetDriverStr(0);
    pGpu->GetCoreFamilyStr();
    pGpu->GetVBIOSVersionStr();
    pGpu->GetHardwareString(1);
    pGpu->GetOnboardMemory();
    pGpu->GetMultiGpuModeStr();
    // The indexes are fixed, whatever number of sensors the input describes.
    for (int i = 0; i < 4; i++)
    {
        pGpu->GetGenericGpuTemperature(i);
        pGpu->GetGenericPcbTemperature(i);
        pGpu->GetGenericMemTemperature(i);
    }

    // Fans: a driver record lists at most 32 coolers (a 32-entry table of either vendor).
    DWORD dwFans = pGpu->GetFanCount();
    // This check also keeps the loop below short and its cast to int in range: a count of
    // 0x7FFFFFFF would otherwise never let the loop end.
    if (dwFans > 32)
        return FuzzFail("GPU %lu reports %lu fans", (unsigned long)dwGpu, (unsigned long)dwFans);
    // With 2 fans this asks for 0, 1 and 2; with none it still asks for fan 0.
    for (int nFan = 0; nFan <= (int)dwFans; nFan++)  // and one past the last
    {
        DWORD dwValue = 0;
        pGpu->GetFanSpeed(nFan, &dwValue);
        pGpu->GetFanSpeedRPM(nFan, &dwValue);
        pGpu->GetFanSpeedMin(nFan);
        pGpu->GetFanSpeedMax(nFan);
        // A new curve for each fan, so that nodes read for one fan can't be counted for the next.
        CFanSpeedCurve curve;
        if (pGpu->GetFirmwareFanSpeedCurve(nFan, &curve, 0) && curve.GetCount() > CFanSpeedCurve::MAX_NODES)
            return FuzzFail("GPU %lu fan %d: a firmware curve of %d nodes", (unsigned long)dwGpu, nFan,
                            (int)curve.GetCount());
    }

    VOLTAGE_FREQUENCY_CURVE_DESC desc;
    memset(&desc, 0, sizeof(desc));
    // The point count is judged only when the call answers exactly 1.
    if (pGpu->GetVoltageFrequencyCurve(&desc) == 1 && desc.dwPoints > VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS)
        return FuzzFail("GPU %lu: a curve of %lu points", (unsigned long)dwGpu, (unsigned long)desc.dwPoints);
    return 1;
}
}  // namespace

// Stops at the first GPU that fails. A host that lists no GPUs passes, even with a maximum of 0.
int FuzzReadHostGpus(CTestHost& host, DWORD dwMaxGpus, const char* lpWhat)
{
    DWORD dwGpus = host.GetGpuCount();
    // An upper bound only: with a maximum of 3, 2 GPUs pass and 4 fail.
    if (dwGpus > dwMaxGpus)
        return FuzzFail("%lu GPUs from %lu %s", (unsigned long)dwGpus, (unsigned long)dwMaxGpus, lpWhat);
    for (DWORD i = 0; i < dwGpus; i++)
    {
        CHALImplementation* pGpu = host.GetGpu(i);
        // Every index below the reported count must give a GPU, and ReadGpu uses the pointer
        // unchecked.
        if (!pGpu)
            return FuzzFail("GPU %lu of %lu is missing", (unsigned long)i, (unsigned long)dwGpus);
        // ReadGpu has already printed the reason.
        if (!ReadGpu(pGpu, i))
            return 0;
    }
    return 1;
}

int FuzzEmulatedHost(const std::string& input, FUZZ_VENDOR vendor)
{
    // Declared outside the host's scope, so the file is removed only after the host is destroyed.
    CFuzzInputFile file(input);
    CVeltraTestMode::Reset();
    CVeltraTestMode::Enable(1);
    // A fixed Windows version keeps a seed's result from depending on the machine it runs on. Like
    // test mode it is global state, set before the host starts.
    g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
    int nResult = 1;
    {
        CTestHost host;
        host.m_bEmulator = 1;
        // Any vendor other than FUZZ_NVIDIA takes the AMD branch.
        if (vendor == FUZZ_NVIDIA)
        {
            host.m_strNVAPIEmulatorPath = file.Path();
            host.m_initWrappers = [](CTestHost& h) {
                h.m_pNVAPIWrapper = new CTestHostNVAPIWrapper();
                h.m_pNVAPIEmulator = new CNVAPIEmulator();
            };
        }
        else
        {
            host.m_strATIADLEmulatorPath = file.Path();
            host.m_initWrappers = [](CTestHost& h) {
                h.m_pATIADLWrapper = new CTestHostATIADLWrapper();
                h.m_pATIADLEmulator = new CATIADLEmulator();
            };
        }
        // The emulator path and the wrapper function have to be set by now.
        host.Init(0, 0, 0);

        // The maximum is counted from the raw text, apart from the emulator's own reading of it.
        // Lines are counted, not distinct numbers: "[GPU0]" twice allows 2 GPUs. The result is
        // kept rather than returned, so a failure also reaches Uninit and the resets below.
        nResult = FuzzReadHostGpus(host, FuzzCountNumberedSections(input, "GPU"), "GPU sections");
        host.Uninit();
    }
    // The host is gone by here, so it never sees the global settings change.
    CVeltraTestMode::Reset();
    g_osVersion.ClearOverride();
    return nResult;
}
