/*
 * Keeps a table of Intel graphics GPUs read through the IGCL library and answers questions about
 * them by position in that table. Init opens the library, keeps the matching devices, finds their
 * PCI bus and device numbers, sorts by that location and takes a first telemetry sample. Later a
 * caller sets a new timestamp and asks for telemetry per GPU; the timestamp decides whether the
 * driver is read again. The per-GPU arrays share one index, so a change to the order of GPUs has
 * to keep them in step.
 */
#include "IGCLWrapper.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "core/D3DKMTWrapper.h"
#include "igcl/IgclApi.h"

namespace
{
const uint32_t kAppVersion = 0x00010000;  // 1.0
const uint32_t kIntelVendorID = 0x8086;
}  // namespace

CIGCLWrapper::CIGCLWrapper()
    : m_hAPIHandle(NULL)
{
    Clear();
}

// Leaves m_hAPIHandle alone, so an open handle must be closed by Uninit first, as Init does. The
// zero bus and device numbers double as the location of a GPU that LocateGpu cannot place.
void CIGCLWrapper::Clear()
{
    m_bInitialized = 0;
    m_dwVersion = 0;
    m_dwGpuCount = 0;
    m_dwTimestamp = 0;
    memset(m_hDevices, 0, sizeof(m_hDevices));
    memset(m_dwBus, 0, sizeof(m_dwBus));
    memset(m_dwDevice, 0, sizeof(m_dwDevice));
    memset(m_dwTelemetryTimestamp, 0, sizeof(m_dwTelemetryTimestamp));
    memset(m_currentTelemetry, 0, sizeof(m_currentTelemetry));
    memset(m_previousTelemetry, 0, sizeof(m_previousTelemetry));
}

CIGCLWrapper::~CIGCLWrapper()
{
    Uninit();
}

int CIGCLWrapper::Init(CD3DKMTWrapper* pD3DKMTWrapper)
{
    // A second Init starts from scratch: the first handle is closed, and no location or
    // sample of the earlier enumeration stays with a GPU position.
    Uninit();
    Clear();

    ctl_init_args_t args;
    memset(&args, 0, sizeof(args));
    args.Size = sizeof(args);
    args.Version = 0;
    args.AppVersion = kAppVersion;
    args.flags = CTL_INIT_FLAG_USE_LEVEL_ZERO;
    ctl_api_handle_t hAPIHandle = NULL;
    if (ctlInit(&args, &hAPIHandle) != CTL_RESULT_SUCCESS)
        return 0;
    // Stored before enumeration, so that Uninit or the destructor still closes the handle when a
    // later step fails.
    m_hAPIHandle = hAPIHandle;

    // The first call, without an array, asks for the count; the second fills the handles.
    uint32_t nDevices = 0;
    if (ctlEnumerateDevices(m_hAPIHandle, &nDevices, NULL) != CTL_RESULT_SUCCESS)
        return 0;
    // Devices beyond the table are left out.
    uint32_t nCapacity = std::min<uint32_t>(nDevices, IGCL_MAX_GPUS);
    ctl_device_adapter_handle_t hDevices[IGCL_MAX_GPUS];
    memset(hDevices, 0, sizeof(hDevices));
    if (ctlEnumerateDevices(m_hAPIHandle, &nCapacity, hDevices) != CTL_RESULT_SUCCESS)
        return 0;
    // The second call may write the count back, so it is capped again before it bounds the loop
    // over the array.
    nCapacity = std::min<uint32_t>(nCapacity, IGCL_MAX_GPUS);

    // Accepted devices are packed: if the second of three is rejected, the first and third get
    // positions 0 and 1. A device whose properties cannot be read is skipped without failing Init.
    for (uint32_t nDevice = 0; nDevice < nCapacity; nDevice++)
    {
        ctl_device_adapter_properties_t properties;
        if (!ReadDeviceProperties(hDevices[nDevice], &properties, NULL))
            continue;
        if (properties.device_type != CTL_DEVICE_TYPE_GRAPHICS || properties.pci_vendor_id != kIntelVendorID)
            continue;
        if (m_dwGpuCount == 0)
            m_dwVersion = properties.driver_version_low;
        m_hDevices[m_dwGpuCount++] = hDevices[nDevice];
    }
    if (m_dwGpuCount == 0)
        return 0;
    m_bInitialized = 1;

    for (DWORD dwGpu = 0; dwGpu < m_dwGpuCount; dwGpu++)
        LocateGpu(dwGpu, pD3DKMTWrapper);
    // Sorting comes before the first sample because it moves handles and locations but not
    // telemetry, which is stored by position.
    SortGpusByLocation();

    // After Clear the common stamp and the per-GPU stamps are all 0, and equal stamps suppress a
    // read, so a new stamp is needed before the first sample.
    SetTimestamp(GetTickCount());
    for (DWORD dwGpu = 0; dwGpu < m_dwGpuCount; dwGpu++)
        RetreivePowerTelemetry(dwGpu);
    return m_bInitialized;
}

void CIGCLWrapper::Uninit()
{
    if (m_hAPIHandle)
    {
        ctlClose(m_hAPIHandle);
        // Cleared so that the destructor, after an explicit Uninit, does not close the handle
        // twice.
        m_hAPIHandle = NULL;
    }
}

int CIGCLWrapper::IsInitialized()
{
    return m_bInitialized;
}

DWORD CIGCLWrapper::GetGpuCount()
{
    return m_dwGpuCount;
}

DWORD CIGCLWrapper::GetVersion()
{
    return m_dwVersion;
}

// With pLuid given, the driver writes the adapter's LUID into the caller's variable through
// pDeviceID. The structure keeps that pointer afterwards, so pDeviceID must not be used once the
// variable is gone.
int CIGCLWrapper::ReadDeviceProperties(ctl_device_adapter_handle_t hDevice,
                                       ctl_device_adapter_properties_t* pProperties, LUID* pLuid)
{
    memset(pProperties, 0, sizeof(*pProperties));
    pProperties->Size = sizeof(*pProperties);
    if (pLuid)
    {
        pProperties->pDeviceID = pLuid;
        pProperties->device_id_size = sizeof(LUID);
    }
    return ctlGetDeviceProperties(hDevice, pProperties) == CTL_RESULT_SUCCESS;
}

// Asks the driver for the PCI address first and, if that fails, looks the GPU up by LUID in the
// D3DKMT device list. When neither works, bus and device stay 0 from Clear.
void CIGCLWrapper::LocateGpu(DWORD dwGpu, CD3DKMTWrapper* pD3DKMTWrapper)
{
    ctl_pci_properties_t pci;
    memset(&pci, 0, sizeof(pci));
    pci.Size = sizeof(pci);
    if (ctlPciGetProperties(m_hDevices[dwGpu], &pci) == CTL_RESULT_SUCCESS)
    {
        m_dwBus[dwGpu] = pci.address.bus;
        m_dwDevice[dwGpu] = pci.address.device;
        return;
    }
    LUID luid = {0, 0};
    if (!pD3DKMTWrapper || !GetLUID(dwGpu, luid))
        return;
    D3DKMTDEVICE_DESC* pDesc = pD3DKMTWrapper->FindDeviceByLuid(luid.LowPart, luid.HighPart);
    // An entry that was never matched to a PCI device has no location to give.
    if (pDesc && pDesc->bLocated)
    {
        m_dwBus[dwGpu] = pDesc->dwBus;
        m_dwDevice[dwGpu] = pDesc->dwDevice;
    }
}

void CIGCLWrapper::SortGpusByLocation()
{
    struct GPU_ENTRY
    {
        ctl_device_adapter_handle_t hDevice;
        DWORD dwBus;
        DWORD dwDevice;
    };
    std::vector<GPU_ENTRY> gpus(m_dwGpuCount);
    for (DWORD dwGpu = 0; dwGpu < m_dwGpuCount; dwGpu++)
        gpus[dwGpu] = GPU_ENTRY{m_hDevices[dwGpu], m_dwBus[dwGpu], m_dwDevice[dwGpu]};
    // The key is the bus number above eight bits of device number: bus 3 device 0 gives 0x300 and
    // bus 0 device 2 gives 0x002, so the latter comes first. Equal keys, such as two GPUs left at
    // 0:0, keep the driver's order.
    std::stable_sort(gpus.begin(), gpus.end(), [](const GPU_ENTRY& a, const GPU_ENTRY& b) {
        return ((a.dwBus << 8 | a.dwDevice) & 0xFFFFFF) < ((b.dwBus << 8 | b.dwDevice) & 0xFFFFFF);
    });
    for (DWORD dwGpu = 0; dwGpu < m_dwGpuCount; dwGpu++)
    {
        m_hDevices[dwGpu] = gpus[dwGpu].hDevice;
        m_dwBus[dwGpu] = gpus[dwGpu].dwBus;
        m_dwDevice[dwGpu] = gpus[dwGpu].dwDevice;
    }
}

int CIGCLWrapper::GetLocation(DWORD dwGpu, DWORD* pdwBus, DWORD* pdwDevice, DWORD* pdwFunction)
{
    if (dwGpu >= m_dwGpuCount)
        return 0;
    if (pdwBus)
        *pdwBus = m_dwBus[dwGpu];
    if (pdwDevice)
        *pdwDevice = m_dwDevice[dwGpu];
    if (pdwFunction)
        *pdwFunction = 0;
    return 1;
}

int CIGCLWrapper::GetName(DWORD dwGpu, CString& strName)
{
    if (dwGpu >= m_dwGpuCount)
        return 0;
    ctl_device_adapter_properties_t properties;
    if (!ReadDeviceProperties(m_hDevices[dwGpu], &properties, NULL))
        return 0;
    // The driver may fill the whole field without a terminator.
    const char* pszName = properties.name;
    const void* pEnd = memchr(pszName, '\0', sizeof(properties.name));
    int nLength = pEnd ? (int)(static_cast<const char*>(pEnd) - pszName) : (int)sizeof(properties.name);
    strName = CString(pszName, nLength);
    return 1;
}

// Reads into a local first, so luid changes only on success.
int CIGCLWrapper::GetLUID(DWORD dwGpu, LUID& luid)
{
    if (dwGpu >= m_dwGpuCount)
        return 0;
    ctl_device_adapter_properties_t properties;
    LUID found = {0, 0};
    if (!ReadDeviceProperties(m_hDevices[dwGpu], &properties, &found))
        return 0;
    luid = found;
    return 1;
}

int CIGCLWrapper::GetTotalVideomemory(DWORD /*dwGpu*/, DWORD& /*dwTotal*/)
{
    return 0;
}

void CIGCLWrapper::SetTimestamp(DWORD dwTimestamp)
{
    m_dwTimestamp = dwTimestamp;
}

// Returns 1 only when a new sample was read. An unchanged timestamp gives 0 and leaves both
// samples as they are.
int CIGCLWrapper::RetreivePowerTelemetry(DWORD dwGpu)
{
    if (dwGpu >= m_dwGpuCount || m_dwTelemetryTimestamp[dwGpu] == m_dwTimestamp)
        return 0;
    // Stamped before the read, so a failed read is not tried again until the timestamp changes.
    m_dwTelemetryTimestamp[dwGpu] = m_dwTimestamp;
    ctl_power_telemetry_t& current = m_currentTelemetry[dwGpu];
    // Saved before current is cleared. After a failed read the zeroed sample moves here in the
    // next round, so a previous sample can be all zeros.
    m_previousTelemetry[dwGpu] = current;
    memset(&current, 0, sizeof(current));
    current.Size = sizeof(current);
    if (ctlPowerTelemetryGet(m_hDevices[dwGpu], &current) != CTL_RESULT_SUCCESS)
    {
        // Whatever a failed read left behind is not a reading.
        memset(&current, 0, sizeof(current));
        return 0;
    }
    return 1;
}

// The pointer leads into the member array, so its contents change with the next successful or
// failed read; copy the structure to keep a sample.
ctl_power_telemetry_t* CIGCLWrapper::GetCurrentPowerTelemetry(DWORD dwGpu)
{
    return dwGpu < m_dwGpuCount ? &m_currentTelemetry[dwGpu] : NULL;
}

ctl_power_telemetry_t* CIGCLWrapper::GetPreviousPowerTelemetry(DWORD dwGpu)
{
    return dwGpu < m_dwGpuCount ? &m_previousTelemetry[dwGpu] : NULL;
}
