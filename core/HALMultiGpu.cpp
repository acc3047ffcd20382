// CHAL: multi-GPU synchronisation settings, the synchronised setters and the brackets
// around the host's loading of stored per-GPU profiles.
#include "HAL.h"

#include "ATIADLWrapper.h"
#include "NVAPIWrapper.h"

// The synchronisation settings: each stores its argument and does nothing else.
#define HAL_MULTI_GPU_SETTING(Kind) \
    void CHAL::SetMultiGpu##Kind##Control(DWORD dwSetting) \
    { \
        m_dwMultiGpu##Kind##Control = dwSetting; \
    }

HAL_MULTI_GPU_SETTING(Clock)
HAL_MULTI_GPU_SETTING(Fan)
HAL_MULTI_GPU_SETTING(Voltage)
HAL_MULTI_GPU_SETTING(MemoryVoltage)
HAL_MULTI_GPU_SETTING(AuxVoltage)
HAL_MULTI_GPU_SETTING(Aux2Voltage)
HAL_MULTI_GPU_SETTING(PowerLimit)
HAL_MULTI_GPU_SETTING(ClockBoost)
HAL_MULTI_GPU_SETTING(ThermalLimit)

void CHAL::EnableMultiGpuControl(int bEnable)
{
    DWORD dwSetting = bEnable ? 2 : 0;
    SetMultiGpuClockControl(dwSetting);
    SetMultiGpuFanControl(dwSetting);
    SetMultiGpuVoltageControl(dwSetting);
    SetMultiGpuMemoryVoltageControl(dwSetting);
    SetMultiGpuAuxVoltageControl(dwSetting);
    SetMultiGpuAux2VoltageControl(dwSetting);
    SetMultiGpuPowerLimitControl(dwSetting);
    SetMultiGpuClockBoostControl(dwSetting);
    SetMultiGpuThermalLimitControl(dwSetting);
}

// One synchronised request. With the setting on, at least two GPUs and a selected GPU
// object, every GPU i is selected in turn; where isSupported() holds for it and it is
// similar to the GPU s selected before, apply() runs the guarded setter on it; at the
// end s is selected again. Otherwise apply() runs once on the selected GPU (or on no
// GPU), without any selection change.
//
// A stored index that names no GPU (the list shrank at a re-Init) has no GPU to be
// similar to: nothing would be applied, and the final selection of s would fail and
// leave the last GPU of the loop selected. Such a request takes the single-GPU road.
template <class Supported, class Apply>
static void RunSynchronised(CHAL& hal, DWORD dwSetting, Supported isSupported, Apply apply)
{
    DWORD dwCount = hal.GetGpuCount();
    DWORD dwSelected = hal.GetSelectedGpu();

    if (!dwSetting || dwCount < 2 || dwSelected >= dwCount)
    {
        apply();
        return;
    }

    for (DWORD dwGpu = 0; dwGpu < dwCount; dwGpu++)
    {
        if (!hal.SelectGpu(dwGpu))
            break;
        if (!isSupported())
            continue;
        if (hal.IsSimilarGpu(dwSelected))
            apply();
    }
    hal.SelectGpu(dwSelected);
}

static int AlwaysSupported()
{
    return 1;
}

void CHAL::SetMultiGpuClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, int bUseDefaults)
{
    RunSynchronised(*this, m_dwMultiGpuClockControl, AlwaysSupported,
                    [=] { SetClocks(dwCoreClock, dwMemoryClock, dwShaderClock, bUseDefaults); });
}

void CHAL::SetMultiGpuClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost)
{
    RunSynchronised(
        *this, m_dwMultiGpuClockBoostControl,
        [this] { return IsCoreClockBoostControlSupported() || IsMemoryClockBoostControlSupported(); },
        [=] { SetClockBoost(nCoreClockBoost, nMemoryClockBoost); });
}

void CHAL::SetMultiGpuFanSpeed(int nFan, int bAuto, DWORD dwSpeed)
{
    RunSynchronised(*this, m_dwMultiGpuFanControl, AlwaysSupported,
                    [=] { SetFanSpeed(nFan, bAuto, dwSpeed); });
}

// The synchronised setters with one argument: the member's name after SetMultiGpu, the
// guarded setter it applies, the argument type, the group and the support test on each
// GPU.
#define HAL_MULTI_GPU_SETTER(Name, Setter, Type, Kind, Supported) \
    void CHAL::SetMultiGpu##Name(Type value) \
    { \
        RunSynchronised(*this, m_dwMultiGpu##Kind##Control, [this] { return Supported(); }, \
                        [=] { Setter(value); }); \
    }

HAL_MULTI_GPU_SETTER(PowerLimit, SetPowerLimit, LONG, PowerLimit, IsPowerLimitControlSupported)
HAL_MULTI_GPU_SETTER(ThermalLimit, SetThermalLimit, LONG, ThermalLimit, IsThermalLimitControlSupported)
HAL_MULTI_GPU_SETTER(Voltage, SetGpuVoltage, DWORD, Voltage, IsGpuVoltageControlSupported)
HAL_MULTI_GPU_SETTER(VoltageBoost, SetGpuVoltageBoost, LONG, Voltage, IsGpuVoltageBoostControlSupported)
HAL_MULTI_GPU_SETTER(MemoryVoltage, SetMemoryVoltage, DWORD, MemoryVoltage, IsMemoryVoltageControlSupported)
HAL_MULTI_GPU_SETTER(MemoryVoltageBoost, SetMemoryVoltageBoost, LONG, MemoryVoltage,
                     IsMemoryVoltageBoostControlSupported)
HAL_MULTI_GPU_SETTER(AuxVoltage, SetAuxVoltage, DWORD, AuxVoltage, IsAuxVoltageControlSupported)
HAL_MULTI_GPU_SETTER(AuxVoltageBoost, SetAuxVoltageBoost, LONG, AuxVoltage, IsAuxVoltageBoostControlSupported)
HAL_MULTI_GPU_SETTER(Aux2Voltage, SetAux2Voltage, DWORD, Aux2Voltage, IsAux2VoltageControlSupported)
HAL_MULTI_GPU_SETTER(Aux2VoltageBoost, SetAux2VoltageBoost, LONG, Aux2Voltage,
                     IsAux2VoltageBoostControlSupported)

// Switches locking in the nine groups, in the bracket's order.
static void EnableAllGroupLocking(CHAL& hal, int bEnable)
{
    hal.EnableMultiGpuClockControlLocking(bEnable);
    hal.EnableMultiGpuFanControlLocking(bEnable);
    hal.EnableMultiGpuVoltageControlLocking(bEnable);
    hal.EnableMultiGpuAuxVoltageControlLocking(bEnable);
    hal.EnableMultiGpuAux2VoltageControlLocking(bEnable);
    hal.EnableMultiGpuMemoryVoltageControlLocking(bEnable);
    hal.EnableMultiGpuPowerLimitControlLocking(bEnable);
    hal.EnableMultiGpuClockBoostControlLocking(bEnable);
    hal.EnableMultiGpuThermalLimitControlLocking(bEnable);
}

void CHAL::PreLoadMultiGpuProfiles()
{
    EnableAllGroupLocking(*this, 1);
}

void CHAL::PostLoadMultiGpuProfiles()
{
    if (m_pNVAPIWrapper)
    {
        m_pNVAPIWrapper->EnableMultiGpuFanControlLocking(0);
        m_pNVAPIWrapper->EnableMultiGpuClockControlLocking(0);
    }
    if (m_pATIADLWrapper)
    {
        m_pATIADLWrapper->EnableMultiGpuFanControlLocking(0);
        m_pATIADLWrapper->EnableMultiGpuClockControlLocking(0);
    }
    EnableAllGroupLocking(*this, 0);
}
