// CHAL: the guarded setters. While a control group's locking is on, the first request
// per GPU (and fan) reaches the GPU and marks the GPU's lock whatever its result, so
// that a profile load applies each control at most once per GPU; later requests are
// skipped and report success where the setter has a result.
#include "HAL.h"
#include "core/GpuControlLockID.h"

// One guarded request on the selected GPU for a group whose locks use control index
// dwIndex. forward(pGpu) makes the GPU call and gives the result; nSkipped is the
// answer of a request skipped by the lock.
// With locking off the request is a plain forward: the lock ID (and with it the GPU's
// location) is not asked for.
template <class Forward>
static int RunGuarded(CHAL& hal, CMultiGpuControlLock* pLock, DWORD dwIndex, int nSkipped, Forward forward)
{
    const int bLocking = pLock && pLock->IsLockingEnabled();
    CString strID;
    if (bLocking)
    {
        strID = hal.GetGpuControlLockID(dwIndex);
        if (pLock->IsLocked(strID))
            return nSkipped;
    }

    CHALImplementation* pGpu = hal.GetGpu(HAL_SELECTED_GPU);
    int nResult = pGpu ? forward(pGpu) : 0;

    // Also a failed call (or one without a GPU) marks the lock: the control is not
    // retried for this GPU during the load.
    if (bLocking)
        pLock->Lock(strID, 1);
    return nResult;
}

// A guarded setter without a result, whose group's locks use control index 0: a
// request skipped by the lock does nothing.
template <class Call>
static void RunGuardedSetter(CHAL& hal, CMultiGpuControlLock* pLock, Call call)
{
    RunGuarded(hal, pLock, 0, 1, [=](CHALImplementation* pGpu) {
        call(pGpu);
        return 0;
    });
}

int CHAL::SetClocks(DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwShaderClock, int bUseDefaults)
{
    return RunGuarded(*this, m_pMultiGpuClockControlLock, 0, 1, [=](CHALImplementation* pGpu) {
        if (bUseDefaults && pGpu->IsSetDefaultClocksSupported())
            return pGpu->SetDefaultClocks();
        return pGpu->SetClocks(dwCoreClock, dwMemoryClock, dwShaderClock);
    });
}

void CHAL::SetClockBoost(LONG nCoreClockBoost, LONG nMemoryClockBoost)
{
    RunGuardedSetter(*this, m_pMultiGpuClockBoostControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetClockBoost(nCoreClockBoost, nMemoryClockBoost); });
}

void CHAL::SetPowerLimit(LONG nPowerLimit)
{
    RunGuardedSetter(*this, m_pMultiGpuPowerLimitControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetPowerLimit(nPowerLimit); });
}

void CHAL::SetThermalLimit(LONG nThermalLimit)
{
    RunGuardedSetter(*this, m_pMultiGpuThermalLimitControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetThermalLimit(nThermalLimit); });
}

void CHAL::SetGpuVoltage(DWORD dwVoltage)
{
    RunGuardedSetter(*this, m_pMultiGpuVoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetGpuVoltage(dwVoltage); });
}

void CHAL::SetGpuVoltageBoost(LONG nVoltageBoost)
{
    RunGuardedSetter(*this, m_pMultiGpuVoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetGpuVoltageBoost(nVoltageBoost); });
}

void CHAL::SetMemoryVoltage(DWORD dwVoltage)
{
    RunGuardedSetter(*this, m_pMultiGpuMemoryVoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetMemoryVoltage(dwVoltage); });
}

void CHAL::SetMemoryVoltageBoost(LONG nVoltageBoost)
{
    RunGuardedSetter(*this, m_pMultiGpuMemoryVoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetMemoryVoltageBoost(nVoltageBoost); });
}

void CHAL::SetAuxVoltage(DWORD dwVoltage)
{
    RunGuardedSetter(*this, m_pMultiGpuAuxVoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetAuxVoltage(dwVoltage); });
}

void CHAL::SetAuxVoltageBoost(LONG nVoltageBoost)
{
    RunGuardedSetter(*this, m_pMultiGpuAuxVoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetAuxVoltageBoost(nVoltageBoost); });
}

void CHAL::SetAux2Voltage(DWORD dwVoltage)
{
    RunGuardedSetter(*this, m_pMultiGpuAux2VoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetAux2Voltage(dwVoltage); });
}

void CHAL::SetAux2VoltageBoost(LONG nVoltageBoost)
{
    RunGuardedSetter(*this, m_pMultiGpuAux2VoltageControlLock,
                     [=](CHALImplementation* pGpu) { pGpu->SetAux2VoltageBoost(nVoltageBoost); });
}

int CHAL::SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed)
{
    return RunGuarded(*this, m_pMultiGpuFanControlLock, GetFanControlIndex(nFan), 1, [=](CHALImplementation* pGpu) {
        // A fan with a software curve is switched to or from software control; handing
        // it to automatic then means the software curve, not the firmware.
        if (pGpu->IsSwAutoFanControlSupported(nFan))
        {
            EnableSwAutoFanControl(nFan, bAuto);
            if (bAuto)
                return 1;
        }
        // The host's requests carry 0 as the software fan control's flag.
        return pGpu->SetFanSpeed(nFan, bAuto, dwSpeed, 0);
    });
}
