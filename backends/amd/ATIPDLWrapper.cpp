// CATIPDLWrapper: listing the AMD display devices, finding a GPU and its I2C transfers.
#include "ATIPDLWrapper.h"

#include <cstring>

#include "ATIPDLDisplayDevices.h"

CATIPDLWrapper::CATIPDLWrapper()
    : m_dwDeviceCount(0), m_bInitialized(0)
{
    memset(m_devices, 0, sizeof(m_devices));
}

CATIPDLWrapper::~CATIPDLWrapper()
{
    Uninit();
}

// Rebuilds the device list from nothing and returns 1 when at least one display device was stored.
// Pointers obtained earlier from GetDevice or Find then refer to cleared or rewritten entries.
int CATIPDLWrapper::Init()
{
    Uninit();

    PFN_ATIPDL_ENUM_DISPLAY_DEVICES pfnEnum = NULL;
    if (m_interface.Init())
        pfnEnum = GetATIPDLEnumDisplayDevices();

    if (pfnEnum)
    {
        // dwIndex counts Windows display devices and m_dwDeviceCount only the ones kept, so they
        // drift apart. If index 0 is skipped and index 1 accepted, m_devices[0] holds
        // dwDisplayIndex 1, the number the library calls need.
        for (DWORD dwIndex = 0; m_dwDeviceCount < ATIPDL_MAX_DEVICES; dwIndex++)
        {
            DISPLAY_DEVICEA displayDevice;
            memset(&displayDevice, 0, sizeof(displayDevice));
            // EnumDisplayDevicesA requires the structure size to be set before the call.
            displayDevice.cb = sizeof(displayDevice);
            if (!pfnEnum(NULL, dwIndex, &displayDevice, 0))
                break;

            DWORD dwAdapterId = 0;
            // A device the library does not know, or one with adapter id 0, is passed over without
            // ending the enumeration.
            if (m_interface.ATIDL_GetAdapterID(dwIndex, &dwAdapterId) != ATIDL_STATUS_OK || dwAdapterId == 0)
                continue;

            // The slot is filled in place but counts only after m_dwDeviceCount is raised below.
            ATIPDL_DEVICE& device = m_devices[m_dwDeviceCount];
            memset(&device, 0, sizeof(device));
            device.displayDevice = displayDevice;
            device.dwDisplayIndex = dwIndex;
            device.dwAdapterId = dwAdapterId;

            // The count is also the next adapter number to ask for, so the list has no gaps and
            // ends at the first failed query or when the array is full.
            while (device.dwPhysicalAdapterCount < ATIPDL_MAX_PHYSICAL_ADAPTERS)
            {
                ATIDL_PHYSICAL_ADAPTER adapter;
                memset(&adapter, 0, sizeof(adapter));
                adapter.dwSize = sizeof(adapter);
                if (m_interface.ATIDL_EnumPhysicalAdapters(dwIndex, device.dwPhysicalAdapterCount, &adapter) !=
                    ATIDL_STATUS_OK)
                    break;
                device.aPhysicalAdapters[device.dwPhysicalAdapterCount++] = adapter;
            }

            // A failed status query may leave a partly written record: it counts as no group.
            device.mvpuStatus.dwSize = sizeof(device.mvpuStatus);
            if (m_interface.ATIDL_GetMVPUStatus(dwIndex, &device.mvpuStatus, NULL) != ATIDL_STATUS_OK)
            {
                memset(&device.mvpuStatus, 0, sizeof(device.mvpuStatus));
                device.mvpuStatus.dwSize = sizeof(device.mvpuStatus);
            }

            m_dwDeviceCount++;
            m_bInitialized = 1;
        }
    }

    // With no device found the library is unloaded again, so a failed Init leaves nothing loaded.
    if (!m_dwDeviceCount)
        Uninit();
    return m_bInitialized;
}

void CATIPDLWrapper::Uninit()
{
    m_interface.Uninit();
    memset(m_devices, 0, sizeof(m_devices));
    m_dwDeviceCount = 0;
    m_bInitialized = 0;
}

int CATIPDLWrapper::IsInitialized()
{
    return m_bInitialized;
}

DWORD CATIPDLWrapper::GetDeviceCount()
{
    return m_dwDeviceCount;
}

// The pointer leads into m_devices, so its contents last only until the next Init or Uninit.
const ATIPDL_DEVICE* CATIPDLWrapper::GetDevice(DWORD dwIndex)
{
    return dwIndex < m_dwDeviceCount ? &m_devices[dwIndex] : NULL;
}

// Fills pGpu with what I2CTransfer needs to reach the GPU at this PCI address, and leaves it
// untouched when nothing matches. A group match stores a pointer into m_devices, so pGpu must not
// be used after another Init or Uninit.
int CATIPDLWrapper::Find(BYTE bus, BYTE device, BYTE function, ATIPDL_GPU* pGpu)
{
    if (!pGpu)
        return 0;

    // Members of a multi-GPU group first: the driver's GPU count is bounded by the room
    // the status record has for the other members' locations.
    for (DWORD i = 0; i < m_dwDeviceCount; i++)
    {
        ATIDL_MVPU_STATUS& status = m_devices[i].mvpuStatus;
        if (status.dwNumGpus < 2)
            continue;
        // The count includes the GPU that reported the group, so a count of 2 means one other
        // location to compare.
        DWORD dwOthers = status.dwNumGpus - 1;
        if (dwOthers > ATIDL_MVPU_MAX_OTHER_GPUS)
            dwOthers = ATIDL_MVPU_MAX_OTHER_GPUS;
        for (DWORD j = 0; j < dwOthers; j++)
        {
            ATIDL_PCI_LOCATION& location = status.aOtherGpus[j];
            if (location.dwBus == bus && location.dwDevice == device && location.dwFunction == function)
            {
                pGpu->dwDisplayIndex = m_devices[i].dwDisplayIndex;
                pGpu->pLocation = &location;
                return 1;
            }
        }
    }

    // Next come the adapters listed for each display device. A match here sets pLocation to NULL,
    // so the transfer is addressed by display index alone.
    for (DWORD i = 0; i < m_dwDeviceCount; i++)
    {
        const ATIPDL_DEVICE& entry = m_devices[i];
        for (DWORD j = 0; j < entry.dwPhysicalAdapterCount && j < ATIPDL_MAX_PHYSICAL_ADAPTERS; j++)
        {
            const ATIDL_PHYSICAL_ADAPTER& adapter = entry.aPhysicalAdapters[j];
            if (adapter.dwBus == bus && adapter.dwDevice == device && adapter.dwFunction == function)
            {
                pGpu->dwDisplayIndex = entry.dwDisplayIndex;
                pGpu->pLocation = NULL;
                return 1;
            }
        }
    }
    return 0;
}

// Returns the library's status, not a boolean. Rejected arguments give ATIDL_STATUS_NOT_BOUND, the
// same value as a missing entry point.
int CATIPDLWrapper::I2CTransfer(ATIPDL_GPU* pGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength,
                                 int bRead)
{
    // The address is the 7-bit form, so anything above 0x7F is refused. A null pData is accepted
    // only with length 0.
    if (!pGpu || address > 0x7F || (!pData && dwLength))
        return ATIDL_STATUS_NOT_BOUND;

    ATI_I2C i2c;
    memset(&i2c, 0, sizeof(i2c));
    i2c.dwSize = sizeof(i2c);
    i2c.dwLine = bus;
    // The address moves up one bit and the lowest bit marks a read: 0x4C becomes 0x99 for a read
    // and 0x98 for a write.
    i2c.dwAddress = (DWORD)address * 2 + (bRead ? 1 : 0);
    i2c.dwOffset = reg;
    i2c.dwAction = bRead ? ATI_I2C_ACTION_READ : ATI_I2C_ACTION_WRITE;
    i2c.dwSpeed = ATI_I2C_SPEED_DEFAULT;
    i2c.dwDataSize = dwLength;
    i2c.pData = pData;
    return m_interface.ATIDL_WriteAndReadI2CEx(pGpu->dwDisplayIndex, &i2c, pGpu->pLocation);
}

int CATIPDLWrapper::I2CRead(ATIPDL_GPU* pGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    return I2CTransfer(pGpu, bus, address, reg, pData, dwLength, 1);
}

int CATIPDLWrapper::I2CWrite(ATIPDL_GPU* pGpu, BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    return I2CTransfer(pGpu, bus, address, reg, pData, dwLength, 0);
}
