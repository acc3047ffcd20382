// The fake ControlLib32.dll: the six control library functions and the FakeIgcl_
// control functions.
#include <windows.h>

#include <string.h>

// Defined ahead of IgclApi.h so that the header sees this definition.
#define CTL_APIEXPORT __declspec(dllexport)
#include "igcl/IgclApi.h"

#include "controllib/FakeControlLibControl.h"

#define FAKE_EXPORT extern "C" __declspec(dllexport)

namespace
{
// The answer to a null pointer argument as well as to a handle the fake did not hand out.
const ctl_result_t kInvalidHandle = 0x40000005u;
// Telemetry calls past this number are still counted and answered, but no longer logged.
const DWORD kMaxTelemetryLog = 4096;

// One device as the test describes it, with its queue of samples. dwSampleNext is the sample the
// next telemetry call returns and stays below dwSampleCount once there is a sample.
struct DEVICE_STATE
{
    FAKEIGCL_DEVICE desc;
    ctl_power_telemetry_t samples[FAKEIGCL_MAX_SAMPLES];
    DWORD dwSampleCount;
    DWORD dwSampleNext;
};

struct FAKE_STATE
{
    ctl_result_t initResult;
    ctl_result_t countResult;
    ctl_result_t fillResult;
    uint32_t nExtra;
    DEVICE_STATE devices[FAKEIGCL_MAX_DEVICES];
    DWORD dwDeviceCount;
    DWORD calls[FAKEIGCL_FUNCTION_COUNT];
    ctl_init_args_t initArgs;
    LONG nOpenHandles;
    DWORD dwBadRecords;
    DWORD telemetryLog[kMaxTelemetryLog];
    DWORD dwTelemetryLogCount;
};

// An ordinary global, so it lasts only as long as the library stays loaded. It starts out zeroed,
// the same state FakeIgcl_Reset restores.
FAKE_STATE g_state;

// A fixed token that is compared but not dereferenced. Each successful ctlInit hands out the same
// value, so open handles are told apart only by their number.
ctl_api_handle_t ApiHandle()
{
    return reinterpret_cast<ctl_api_handle_t>(static_cast<UINT_PTR>(0xA91));
}

DEVICE_STATE* FindDevice(ctl_device_adapter_handle_t hDevice)
{
    UINT_PTR value = reinterpret_cast<UINT_PTR>(hDevice);
    // With two devices 0x1000 and 0x1001 are found, while 0x1002 and a null handle are not.
    if (value < FAKEIGCL_HANDLE_BASE || value - FAKEIGCL_HANDLE_BASE >= g_state.dwDeviceCount)
        return NULL;
    return &g_state.devices[value - FAKEIGCL_HANDLE_BASE];
}

// Only counts the mismatch; the call goes on and is answered normally.
void CheckSize(uint32_t nSize, uint32_t nExpected)
{
    if (nSize != nExpected)
        g_state.dwBadRecords++;
}

// Counts the call and checks the record of a per-device call; NULL for a bad handle or
// record.
template <class T>
DEVICE_STATE* Enter(DWORD dwFunction, ctl_device_adapter_handle_t hDevice, T* pRecord)
{
    // Counted before the checks, so calls with a bad handle or a null record show up in the call
    // count too. Those calls do not add to the bad records, since no record is looked at.
    g_state.calls[dwFunction]++;
    DEVICE_STATE* pDevice = FindDevice(hDevice);
    if (!pDevice || !pRecord)
        return NULL;
    CheckSize(pRecord->Size, sizeof(T));
    return pDevice;
}

// Compares raw bytes, padding included, so a record passes only if its whole memory was cleared
// and not just its named fields.
bool ZeroFrom(const void* pRecord, size_t nFrom, size_t nSize)
{
    const BYTE* p = static_cast<const BYTE*>(pRecord);
    for (size_t i = nFrom; i < nSize; i++)
        if (p[i])
            return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Control library functions

extern "C" {

ctl_result_t CTL_APICALL ctlInit(ctl_init_args_t* pInitDesc, ctl_api_handle_t* phAPIHandle)
{
    g_state.calls[FAKEIGCL_INIT]++;
    if (!pInitDesc || !phAPIHandle)
        return kInvalidHandle;
    CheckSize(pInitDesc->Size, sizeof(ctl_init_args_t));
    // Kept before the scripted result is applied, so a test can also look at the arguments of an
    // initialisation that was made to fail.
    g_state.initArgs = *pInitDesc;
    if (g_state.initResult != CTL_RESULT_SUCCESS)
        return g_state.initResult;
    *phAPIHandle = ApiHandle();
    // Only a successful call opens a handle; a failed one leaves *phAPIHandle untouched and needs
    // no ctlClose.
    g_state.nOpenHandles++;
    return CTL_RESULT_SUCCESS;
}

ctl_result_t CTL_APICALL ctlClose(ctl_api_handle_t hAPIHandle)
{
    g_state.calls[FAKEIGCL_CLOSE]++;
    if (hAPIHandle != ApiHandle())
        return kInvalidHandle;
    g_state.nOpenHandles--;
    return CTL_RESULT_SUCCESS;
}

ctl_result_t CTL_APICALL ctlEnumerateDevices(ctl_api_handle_t hAPIHandle, uint32_t* pCount,
                                             ctl_device_adapter_handle_t* phDevices)
{
    g_state.calls[FAKEIGCL_ENUMERATE]++;
    if (hAPIHandle != ApiHandle() || !pCount)
        return kInvalidHandle;
    // A null array asks for the number of devices; an array asks for their handles. The two calls
    // have separate scripted results, so a test can let the counting succeed and the filling fail.
    if (!phDevices)
    {
        if (g_state.countResult != CTL_RESULT_SUCCESS)
            return g_state.countResult;
        *pCount = g_state.dwDeviceCount;
        return CTL_RESULT_SUCCESS;
    }
    if (g_state.fillResult != CTL_RESULT_SUCCESS)
        return g_state.fillResult;
    // Never writes more handles than the caller has room for, but the count reported back has
    // nExtra added. With room for 2, 3 devices and nExtra 5, two handles are written and 7 is
    // reported, so a caller must limit that count to its own array.
    uint32_t nFill = *pCount < g_state.dwDeviceCount ? *pCount : g_state.dwDeviceCount;
    for (uint32_t i = 0; i < nFill; i++)
        phDevices[i] = reinterpret_cast<ctl_device_adapter_handle_t>(static_cast<UINT_PTR>(FAKEIGCL_HANDLE_BASE + i));
    *pCount = nFill + g_state.nExtra;
    return CTL_RESULT_SUCCESS;
}

ctl_result_t CTL_APICALL ctlGetDeviceProperties(ctl_device_adapter_handle_t hDAhandle,
                                                ctl_device_adapter_properties_t* pProperties)
{
    DEVICE_STATE* pDevice = Enter(FAKEIGCL_PROPERTIES, hDAhandle, pProperties);
    if (!pDevice)
        return kInvalidHandle;
    // A scripted failure leaves the record as the caller passed it, though its Size has already
    // been checked.
    if (pDevice->desc.propertiesResult != CTL_RESULT_SUCCESS)
        return pDevice->desc.propertiesResult;
    // The LUID goes to a buffer of the caller's and is optional. A buffer of any other size is
    // counted as a bad record and left alone, while the remaining fields are still filled in.
    if (pProperties->pDeviceID)
    {
        if (pProperties->device_id_size != sizeof(LUID))
            g_state.dwBadRecords++;
        else
            memcpy(pProperties->pDeviceID, &pDevice->desc.luid, sizeof(LUID));
    }
    pProperties->device_type = pDevice->desc.deviceType;
    pProperties->pci_vendor_id = pDevice->desc.vendorId;
    pProperties->driver_version_low = pDevice->desc.driverVersionLow;
    pProperties->driver_version_high = pDevice->desc.driverVersionHigh;
    // The length is that of the destination, so the name in FAKEIGCL_DEVICE must not be made
    // shorter than the one in the record.
    memcpy(pProperties->name, pDevice->desc.name, sizeof(pProperties->name));
    return CTL_RESULT_SUCCESS;
}

ctl_result_t CTL_APICALL ctlPciGetProperties(ctl_device_adapter_handle_t hDAhandle, ctl_pci_properties_t* pProperties)
{
    DEVICE_STATE* pDevice = Enter(FAKEIGCL_PCI, hDAhandle, pProperties);
    if (!pDevice)
        return kInvalidHandle;
    if (pDevice->desc.pciResult != CTL_RESULT_SUCCESS)
        return pDevice->desc.pciResult;
    // Only these two fields are written; the rest of the record stays as the caller set it.
    pProperties->address.bus = pDevice->desc.bus;
    pProperties->address.device = pDevice->desc.device;
    return CTL_RESULT_SUCCESS;
}

ctl_result_t CTL_APICALL ctlPowerTelemetryGet(ctl_device_adapter_handle_t hDeviceHandle,
                                              ctl_power_telemetry_t* pTelemetryInfo)
{
    DEVICE_STATE* pDevice = Enter(FAKEIGCL_TELEMETRY, hDeviceHandle, pTelemetryInfo);
    if (!pDevice)
        return kInvalidHandle;
    // The distance from the start of the array is the device index. Calls with a scripted failure
    // are logged as well, since this comes before the result is looked at.
    if (g_state.dwTelemetryLogCount < kMaxTelemetryLog)
        g_state.telemetryLog[g_state.dwTelemetryLogCount++] = (DWORD)(pDevice - g_state.devices);
    // Has to run before anything is written into the record. It starts behind the leading Size,
    // the one field that may be nonzero.
    if (!ZeroFrom(pTelemetryInfo, sizeof(uint32_t), sizeof(ctl_power_telemetry_t)))
        g_state.dwBadRecords++;
    if (pDevice->desc.telemetryResult != CTL_RESULT_SUCCESS)
    {
        // A failing driver may still have written into the record.
        memset(pTelemetryInfo->timeStamp.value, 0xEE, sizeof(pTelemetryInfo->timeStamp.value));
        // Marks the temperature as supported, so a caller that reads the record without checking
        // the result picks up a reading that was not given.
        pTelemetryInfo->gpuCurrentTemperature.bSupported = 1;
        return pDevice->desc.telemetryResult;
    }
    // Without samples the call succeeds and the record stays as it came in; if it was zeroed, no
    // reading is marked as supported.
    if (pDevice->dwSampleCount == 0)
        return CTL_RESULT_SUCCESS;
    *pTelemetryInfo = pDevice->samples[pDevice->dwSampleNext];
    // The copy above replaced Size with the sample's own, so it is set again and a test need not
    // fill it in.
    pTelemetryInfo->Size = sizeof(ctl_power_telemetry_t);
    // Samples A and B are returned as A, B, B. If C is pushed after that, the next call still
    // returns B and the one after it C.
    if (pDevice->dwSampleNext + 1 < pDevice->dwSampleCount)
        pDevice->dwSampleNext++;
    return CTL_RESULT_SUCCESS;
}

}  // extern "C"

// ---------------------------------------------------------------------------------------
// Control functions

FAKE_EXPORT void FakeIgcl_Reset()
{
    memset(&g_state, 0, sizeof(g_state));
}

FAKE_EXPORT void FakeIgcl_SetInitResult(ctl_result_t result)
{
    g_state.initResult = result;
}

FAKE_EXPORT void FakeIgcl_SetEnumerate(ctl_result_t countResult, ctl_result_t fillResult, uint32_t nExtra)
{
    g_state.countResult = countResult;
    g_state.fillResult = fillResult;
    g_state.nExtra = nExtra;
}

// Returns the index the other control functions take, 0xFFFFFFFF for a null description or a full
// table. Index 0 belongs to handle 0x1000, and enumeration lists the devices in the order they
// were added.
FAKE_EXPORT DWORD FakeIgcl_AddDevice(const FAKEIGCL_DEVICE* pDevice)
{
    if (!pDevice || g_state.dwDeviceCount >= FAKEIGCL_MAX_DEVICES)
        return 0xFFFFFFFF;
    DEVICE_STATE& device = g_state.devices[g_state.dwDeviceCount];
    memset(&device, 0, sizeof(device));
    device.desc = *pDevice;
    return g_state.dwDeviceCount++;
}

// The handle stays the same, so a test can change a device's results while the library under test
// is using it. An unknown index is ignored.
FAKE_EXPORT void FakeIgcl_SetDevice(DWORD dwDevice, const FAKEIGCL_DEVICE* pDevice)
{
    if (dwDevice < g_state.dwDeviceCount && pDevice)
        g_state.devices[dwDevice].desc = *pDevice;
}

FAKE_EXPORT void FakeIgcl_PushTelemetry(DWORD dwDevice, const ctl_power_telemetry_t* pSample)
{
    if (dwDevice >= g_state.dwDeviceCount || !pSample)
        return;
    DEVICE_STATE& device = g_state.devices[dwDevice];
    // Samples beyond FAKEIGCL_MAX_SAMPLES are dropped without notice.
    if (device.dwSampleCount < FAKEIGCL_MAX_SAMPLES)
        device.samples[device.dwSampleCount++] = *pSample;
}

FAKE_EXPORT DWORD FakeIgcl_GetCallCount(DWORD dwFunction)
{
    return dwFunction < FAKEIGCL_FUNCTION_COUNT ? g_state.calls[dwFunction] : 0;
}

FAKE_EXPORT void FakeIgcl_GetInitArgs(ctl_init_args_t* pArgs)
{
    if (pArgs)
        *pArgs = g_state.initArgs;
}

// 0 when each successful ctlInit was matched by a ctlClose, negative when there were more closes.
FAKE_EXPORT LONG FakeIgcl_GetOpenHandles()
{
    return g_state.nOpenHandles;
}

// One call can add two, for example a telemetry record with a wrong Size and leftover bytes behind
// it.
FAKE_EXPORT DWORD FakeIgcl_GetBadRecords()
{
    return g_state.dwBadRecords;
}

FAKE_EXPORT DWORD FakeIgcl_GetTelemetryDevice(DWORD dwIndex)
{
    return dwIndex < g_state.dwTelemetryLogCount ? g_state.telemetryLog[dwIndex] : 0xFFFFFFFF;
}
