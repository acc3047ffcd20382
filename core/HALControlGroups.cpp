// CHAL: the GPU control lock ID and the members of the nine multi-GPU control groups.
// Every member goes through the group's lock pointer; a NULL pointer makes the group
// answer "locking off, nothing locked" and record nothing.
#include "HAL.h"
#include "core/GpuControlLockID.h"

CString CHAL::GetGpuControlLockID(DWORD dwIndex)
{
    CHALImplementation* pGpu = GetGpu(HAL_SELECTED_GPU);
    if (!pGpu)
        return CString("");

    // A location that cannot be read leaves bus, device and function at 0.
    BYTE bBus = 0;
    BYTE bDevice = 0;
    BYTE bFunction = 0;
    pGpu->GetLocation(&bBus, &bDevice, &bFunction);

    return FormatGpuControlLockID(bBus, bDevice, bFunction, (int)dwIndex);
}

// The lock's control index of a fan: all fans (0xFFFFFFFF) share fan 0's lock.
static DWORD GetFanControlIndex(int nFan)
{
    return (DWORD)nFan == 0xFFFFFFFF ? 0 : (DWORD)nFan;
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
    return pLock ? pLock->IsLocked(strID) : 0;
}

static void LockGroup(CMultiGpuControlLock* pLock, const CString& strID, int bLock)
{
    if (pLock)
        pLock->Lock(strID, bLock);
}

// The eight groups whose members take no control index (index 0 in the ID).
#define HAL_CONTROL_GROUP(Kind) \
    int CHAL::IsMultiGpu##Kind##ControlLockingEnabled() \
    { \
        return IsGroupLockingEnabled(m_pMultiGpu##Kind##ControlLock); \
    } \
    void CHAL::EnableMultiGpu##Kind##ControlLocking(int bEnable) \
    { \
        EnableGroupLocking(m_pMultiGpu##Kind##ControlLock, bEnable); \
    } \
    int CHAL::Is##Kind##ControlLocked() \
    { \
        return IsGroupLocked(m_pMultiGpu##Kind##ControlLock, GetGpuControlLockID(0)); \
    } \
    void CHAL::Lock##Kind##Control(int bLock) \
    { \
        LockGroup(m_pMultiGpu##Kind##ControlLock, GetGpuControlLockID(0), bLock); \
    }

HAL_CONTROL_GROUP(Clock)
HAL_CONTROL_GROUP(Voltage)
HAL_CONTROL_GROUP(MemoryVoltage)
HAL_CONTROL_GROUP(AuxVoltage)
HAL_CONTROL_GROUP(Aux2Voltage)
HAL_CONTROL_GROUP(PowerLimit)
HAL_CONTROL_GROUP(ClockBoost)
HAL_CONTROL_GROUP(ThermalLimit)

// The fan group: one lock per GPU and fan.
int CHAL::IsMultiGpuFanControlLockingEnabled()
{
    return IsGroupLockingEnabled(m_pMultiGpuFanControlLock);
}

void CHAL::EnableMultiGpuFanControlLocking(int bEnable)
{
    EnableGroupLocking(m_pMultiGpuFanControlLock, bEnable);
}

int CHAL::IsFanControlLocked(int nFan)
{
    return IsGroupLocked(m_pMultiGpuFanControlLock, GetGpuControlLockID(GetFanControlIndex(nFan)));
}

void CHAL::LockFanControl(int nFan, int bLock)
{
    LockGroup(m_pMultiGpuFanControlLock, GetGpuControlLockID(GetFanControlIndex(nFan)), bLock);
}
