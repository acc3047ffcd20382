// CHAL: the GPU control lock ID and the members of the nine multi-GPU control groups.
// Every member goes through the group's lock pointer; a NULL pointer makes the group
// answer "locking off, nothing locked" and record nothing.
#include "HAL.h"
#include "core/GpuControlLockID.h"

// Builds a text ID for the selected GPU's control and uses it to query or set locks in nine
// control groups. Each group member hands its own lock pointer to one of four static helpers, and
// the helpers hold the NULL check, so the members carry no logic of their own. The query and lock
// members first build the ID from the GPU's bus, device and function plus a control index, then
// pass it to the lock object. The ID is not cached, so it follows whichever GPU GetGpu returns at
// that moment. The enable members take no ID and address the group as a whole.
CString CHAL::GetGpuControlLockID(DWORD dwIndex)
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    // This test has to come before GetLocation, which is called through the pointer.
    if (!pGpu)
        return CString("");

    // A location that cannot be read leaves bus, device and function at 0.
    BYTE bBus = 0;
    BYTE bDevice = 0;
    BYTE bFunction = 0;
    pGpu->GetLocation(&bBus, &bDevice, &bFunction);

    // The index separates several controls on one GPU: fans on the same card share bus, device and
    // function and differ only in this last part.
    return FormatGpuControlLockID(bBus, bDevice, bFunction, (int)dwIndex);
}

static int IsGroupLockingEnabled(CMultiGpuControlLock* pLock)
{
    return pLock ? pLock->IsLockingEnabled() : 0;
}

static void EnableGroupLocking(CMultiGpuControlLock* pLock, int bEnable)
{
    if (pLock)
        pLock->EnableLocking(bEnable);
}

static int IsGroupLocked(CMultiGpuControlLock* pLock, const CString& strID)
{
    // The caller builds strID before this NULL test runs, so a group without a lock object still
    // costs a GPU lookup and a location read.
    return pLock ? pLock->IsLocked(strID) : 0;
}

static void LockGroup(CMultiGpuControlLock* pLock, const CString& strID, int bLock)
{
    // bLock carries both directions, so releasing a lock takes the same path and needs the same ID
    // as setting it.
    if (pLock)
        pLock->Lock(strID, bLock);
}

// The eight groups whose members take no control index (index 0 in the ID).
int CHAL::IsMultiGpuClockControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuClockControlLock);
}

void CHAL::EnableMultiGpuClockControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuClockControlLock, bEnable);
}

int CHAL::IsClockControlLocked()
{
    // This must use the same index as LockClockControl; with a different one the query would ask
    // about an ID that was never locked.
    return IsGroupLocked(m_pMultiGpuClockControlLock, GetGpuControlLockID(0));
}

void CHAL::LockClockControl(int bLock)
{
    LockGroup(m_pMultiGpuClockControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuVoltageControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuVoltageControlLock);
}

void CHAL::EnableMultiGpuVoltageControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuVoltageControlLock, bEnable);
}

int CHAL::IsVoltageControlLocked()
{
    return IsGroupLocked(m_pMultiGpuVoltageControlLock, GetGpuControlLockID(0));
}

void CHAL::LockVoltageControl(int bLock)
{
    LockGroup(m_pMultiGpuVoltageControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuMemoryVoltageControlLockingEnabled()
{
    // The four voltage groups run identical code and differ only in the pointer they pass. A new
    // group copied from one of them must change that pointer in all four members, or it will act
    // on the other group's locks.
    return IsGroupLockingEnabled(m_pMultiGpuMemoryVoltageControlLock);
}

void CHAL::EnableMultiGpuMemoryVoltageControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuMemoryVoltageControlLock, bEnable);
}

int CHAL::IsMemoryVoltageControlLocked()
{
    return IsGroupLocked(m_pMultiGpuMemoryVoltageControlLock, GetGpuControlLockID(0));
}

void CHAL::LockMemoryVoltageControl(int bLock)
{
    LockGroup(m_pMultiGpuMemoryVoltageControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuAuxVoltageControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuAuxVoltageControlLock);
}

void CHAL::EnableMultiGpuAuxVoltageControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuAuxVoltageControlLock, bEnable);
}

int CHAL::IsAuxVoltageControlLocked()
{
    return IsGroupLocked(m_pMultiGpuAuxVoltageControlLock, GetGpuControlLockID(0));
}

void CHAL::LockAuxVoltageControl(int bLock)
{
    LockGroup(m_pMultiGpuAuxVoltageControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuAux2VoltageControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuAux2VoltageControlLock);
}

void CHAL::EnableMultiGpuAux2VoltageControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuAux2VoltageControlLock, bEnable);
}

int CHAL::IsAux2VoltageControlLocked()
{
    return IsGroupLocked(m_pMultiGpuAux2VoltageControlLock, GetGpuControlLockID(0));
}

void CHAL::LockAux2VoltageControl(int bLock)
{
    LockGroup(m_pMultiGpuAux2VoltageControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuPowerLimitControlLockingEnabled()
{
    // A result of 0 has two sources here: the lock object reports locking as off, or the group has
    // no lock object.
    return IsGroupLockingEnabled(m_pMultiGpuPowerLimitControlLock);
}

void CHAL::EnableMultiGpuPowerLimitControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuPowerLimitControlLock, bEnable);
}

int CHAL::IsPowerLimitControlLocked()
{
    return IsGroupLocked(m_pMultiGpuPowerLimitControlLock, GetGpuControlLockID(0));
}

void CHAL::LockPowerLimitControl(int bLock)
{
    LockGroup(m_pMultiGpuPowerLimitControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuClockBoostControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuClockBoostControlLock);
}

void CHAL::EnableMultiGpuClockBoostControlLocking(int bEnable)
{
    // With a NULL pointer this call leaves no trace, so a later
    // IsMultiGpuClockBoostControlLockingEnabled still returns 0 even after enabling with 1.
    EnableGroupLocking(m_pMultiGpuClockBoostControlLock, bEnable);
}

int CHAL::IsClockBoostControlLocked()
{
    return IsGroupLocked(m_pMultiGpuClockBoostControlLock, GetGpuControlLockID(0));
}

void CHAL::LockClockBoostControl(int bLock)
{
    LockGroup(m_pMultiGpuClockBoostControlLock, GetGpuControlLockID(0), bLock);
}

int CHAL::IsMultiGpuThermalLimitControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuThermalLimitControlLock);
}

void CHAL::EnableMultiGpuThermalLimitControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuThermalLimitControlLock, bEnable);
}

int CHAL::IsThermalLimitControlLocked()
{
    return IsGroupLocked(m_pMultiGpuThermalLimitControlLock, GetGpuControlLockID(0));
}

void CHAL::LockThermalLimitControl(int bLock)
{
    LockGroup(m_pMultiGpuThermalLimitControlLock, GetGpuControlLockID(0), bLock);
}

// The fan group: one lock per GPU and fan.
int CHAL::IsMultiGpuFanControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuFanControlLock);
}

void CHAL::EnableMultiGpuFanControlLocking(int bEnable)
{
    // The switch takes no fan number, so enabling is decided for the fan group in one call while
    // the locks themselves are kept per fan.
    EnableGroupLocking(m_pMultiGpuFanControlLock, bEnable);
}

int CHAL::IsFanControlLocked(int nFan)
{
    // The fan number goes through GetFanControlIndex instead of straight into the ID.
    // LockFanControl uses the same mapping, and the two must stay in step for a lock set on a fan
    // to be found again.
    return IsGroupLocked(m_pMultiGpuFanControlLock, GetGpuControlLockID(GetFanControlIndex(nFan)));
}

void CHAL::LockFanControl(int nFan, int bLock)
{
    LockGroup(m_pMultiGpuFanControlLock, GetGpuControlLockID(GetFanControlIndex(nFan)), bLock);
}
