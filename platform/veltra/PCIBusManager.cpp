// PCI configuration space access of the hardware-access library stand-in.
#include "PCIBusManager.h"

#include "VeltraDriver.h"
#include "VeltraTestState.h"

namespace
{
// Answers PCI configuration reads and writes from per-device tables in the test state. Both
// directions need IsAvailable, which calls for a loaded driver, and an access that passes
// ValidAccess: bus and dwDevFn up to 0xFF and a dword-aligned offset below 0x1000. A failed read
// yields 0xFFFFFFFF, while a write reports through its return value and the write log.
bool ValidAccess(const PCI_DEVICE_LOCATION* pLocation, DWORD dwOffset)
{
    return pLocation && pLocation->dwBus <= 0xFF && pLocation->dwDevFn <= 0xFF &&
           dwOffset < 0x1000 && (dwOffset & 3) == 0;
}
}  // namespace

CPCIBusManager::CPCIBusManager()
{
}

CPCIBusManager::~CPCIBusManager()
{
}

int CPCIBusManager::IsAvailable()
{
    // Configuration space is reached through the driver only.
    return g_driver.GetHandle() != INVALID_HANDLE_VALUE && VeltraTestModeOn() &&
                   VeltraTestState().bPciAvailable
               ? 1
               : 0;
}

DWORD CPCIBusManager::GetBusDataDWORD(PCI_DEVICE_LOCATION* pLocation, DWORD dwOffset)
{
    if (!IsAvailable() || !ValidAccess(pLocation, dwOffset))
        return 0xFFFFFFFF;
    CVeltraTestState& state = VeltraTestState();
    auto it = state.pciDevices.find(std::make_pair(pLocation->dwBus, pLocation->dwDevFn));
    // Tables are indexed by dword, so offset 0x10 is entry 4.
    if (it == state.pciDevices.end() || dwOffset / 4 >= it->second.size())
        return 0xFFFFFFFF;
    return it->second[dwOffset / 4];
}

int CPCIBusManager::SetBusDataDWORD(PCI_DEVICE_LOCATION* pLocation, DWORD dwOffset, DWORD dwValue)
{
    if (!IsAvailable() || !pLocation)
        return 0;
    CVeltraTestState& state = VeltraTestState();
    // The record starts as failed and is marked successful after the store, so a bad offset or an
    // absent device is still logged.
    VELTRA_TEST_PCI_WRITE write = {pLocation->dwBus, pLocation->dwDevFn, dwOffset, dwValue, 0};
    if (ValidAccess(pLocation, dwOffset))
    {
        auto it = state.pciDevices.find(std::make_pair(pLocation->dwBus, pLocation->dwDevFn));
        if (it != state.pciDevices.end() && dwOffset / 4 < it->second.size())
        {
            it->second[dwOffset / 4] = dwValue;
            write.bSucceeded = 1;
        }
    }
    state.pciWrites.push_back(write);
    return write.bSucceeded;
}
