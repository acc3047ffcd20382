// CHAL: the guarded setters. While a control group's locking is on, the first request
// per GPU (and fan) reaches the GPU and marks the GPU's lock whatever its result, so
// that a profile load applies each control at most once per GPU; later requests are
// skipped and report success where the setter has a result.
#include "HAL.h"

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
    RunGuarded(*this, m_pMultiGpuClockBoostControlLock, 0, 1, [=](CHALImplementation* pGpu) {
        pGpu->SetClockBoost(nCoreClockBoost, nMemoryClockBoost);
        return 0;
    });
}

// The guarded setters with one argument and no result: setter, argument type, group.
#define HAL_GUARDED_SETTER(Setter, Type, Kind) \
    void CHAL::Setter(Type value) \
    { \
        RunGuarded(*this, m_pMultiGpu##Kind##ControlLock, 0, 1, [=](CHALImplementation* pGpu) { \
            pGpu->Setter(value); \
            return 0; \
        }); \
    }

HAL_GUARDED_SETTER(SetPowerLimit, LONG, PowerLimit)
HAL_GUARDED_SETTER(SetThermalLimit, LONG, ThermalLimit)
HAL_GUARDED_SETTER(SetGpuVoltage, DWORD, Voltage)
HAL_GUARDED_SETTER(SetGpuVoltageBoost, LONG, Voltage)
HAL_GUARDED_SETTER(SetMemoryVoltage, DWORD, MemoryVoltage)
HAL_GUARDED_SETTER(SetMemoryVoltageBoost, LONG, MemoryVoltage)
HAL_GUARDED_SETTER(SetAuxVoltage, DWORD, AuxVoltage)
HAL_GUARDED_SETTER(SetAuxVoltageBoost, LONG, AuxVoltage)
HAL_GUARDED_SETTER(SetAux2Voltage, DWORD, Aux2Voltage)
HAL_GUARDED_SETTER(SetAux2VoltageBoost, LONG, Aux2Voltage)

int CHAL::SetFanSpeed(int nFan, int bAuto, DWORD dwSpeed)
{
    // All fans (0xFFFFFFFF) share fan 0's lock.
    DWORD dwIndex = (DWORD)nFan == 0xFFFFFFFF ? 0 : (DWORD)nFan;
    return RunGuarded(*this, m_pMultiGpuFanControlLock, dwIndex, 1, [=](CHALImplementation* pGpu) {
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
