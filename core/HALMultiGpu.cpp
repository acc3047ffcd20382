// CHAL: multi-GPU synchronisation settings, the synchronised setters and the brackets
// around the host's loading of stored per-GPU profiles.
#include "HAL.h"

#include "ATIADLWrapper.h"
#include "NVAPIWrapper.h"

// The synchronisation settings: each stores its argument and does nothing else.
void CHAL::SetMultiGpuClockControl(DWORD dwSetting)
{
    m_dwMultiGpuClockControl = dwSetting;
}

void CHAL::SetMultiGpuFanControl(DWORD dwSetting)
{
    m_dwMultiGpuFanControl = dwSetting;
}

void CHAL::SetMultiGpuVoltageControl(DWORD dwSetting)
{
    m_dwMultiGpuVoltageControl = dwSetting;
}

void CHAL::SetMultiGpuMemoryVoltageControl(DWORD dwSetting)
{
    m_dwMultiGpuMemoryVoltageControl = dwSetting;
}

void CHAL::SetMultiGpuAuxVoltageControl(DWORD dwSetting)
{
    m_dwMultiGpuAuxVoltageControl = dwSetting;
}

void CHAL::SetMultiGpuAux2VoltageControl(DWORD dwSetting)
{
    m_dwMultiGpuAux2VoltageControl = dwSetting;
}

void CHAL::SetMultiGpuPowerLimitControl(DWORD dwSetting)
{
    m_dwMultiGpuPowerLimitControl = dwSetting;
}

void CHAL::SetMultiGpuClockBoostControl(DWORD dwSetting)
{
    m_dwMultiGpuClockBoostControl = dwSetting;
}

void CHAL::SetMultiGpuThermalLimitControl(DWORD dwSetting)
{
    m_dwMultiGpuThermalLimitControl = dwSetting;
}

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

void CHAL::SetMultiGpuPowerLimit(LONG nPowerLimit)
{
    RunSynchronised(*this, m_dwMultiGpuPowerLimitControl, [this] { return IsPowerLimitControlSupported(); },
                    [=] { SetPowerLimit(nPowerLimit); });
}

void CHAL::SetMultiGpuThermalLimit(LONG nThermalLimit)
{
    RunSynchronised(*this, m_dwMultiGpuThermalLimitControl, [this] { return IsThermalLimitControlSupported(); },
                    [=] { SetThermalLimit(nThermalLimit); });
}

void CHAL::SetMultiGpuVoltage(DWORD dwVoltage)
{
    RunSynchronised(*this, m_dwMultiGpuVoltageControl, [this] { return IsGpuVoltageControlSupported(); },
                    [=] { SetGpuVoltage(dwVoltage); });
}

void CHAL::SetMultiGpuVoltageBoost(LONG nVoltageBoost)
{
    RunSynchronised(*this, m_dwMultiGpuVoltageControl, [this] { return IsGpuVoltageBoostControlSupported(); },
                    [=] { SetGpuVoltageBoost(nVoltageBoost); });
}

void CHAL::SetMultiGpuMemoryVoltage(DWORD dwVoltage)
{
    RunSynchronised(*this, m_dwMultiGpuMemoryVoltageControl, [this] { return IsMemoryVoltageControlSupported(); },
                    [=] { SetMemoryVoltage(dwVoltage); });
}

void CHAL::SetMultiGpuMemoryVoltageBoost(LONG nVoltageBoost)
{
    RunSynchronised(*this, m_dwMultiGpuMemoryVoltageControl, [this] { return IsMemoryVoltageBoostControlSupported(); },
                    [=] { SetMemoryVoltageBoost(nVoltageBoost); });
}

void CHAL::SetMultiGpuAuxVoltage(DWORD dwVoltage)
{
    RunSynchronised(*this, m_dwMultiGpuAuxVoltageControl, [this] { return IsAuxVoltageControlSupported(); },
                    [=] { SetAuxVoltage(dwVoltage); });
}

void CHAL::SetMultiGpuAuxVoltageBoost(LONG nVoltageBoost)
{
    RunSynchronised(*this, m_dwMultiGpuAuxVoltageControl, [this] { return IsAuxVoltageBoostControlSupported(); },
                    [=] { SetAuxVoltageBoost(nVoltageBoost); });
}

void CHAL::SetMultiGpuAux2Voltage(DWORD dwVoltage)
{
    RunSynchronised(*this, m_dwMultiGpuAux2VoltageControl, [this] { return IsAux2VoltageControlSupported(); },
                    [=] { SetAux2Voltage(dwVoltage); });
}

void CHAL::SetMultiGpuAux2VoltageBoost(LONG nVoltageBoost)
{
    RunSynchronised(*this, m_dwMultiGpuAux2VoltageControl, [this] { return IsAux2VoltageBoostControlSupported(); },
                    [=] { SetAux2VoltageBoost(nVoltageBoost); });
}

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
