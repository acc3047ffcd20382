// The control library's loader functions: ControlLib32.dll is loaded from the system
// folder by the first ctlInit and kept while any API handle it gave is open; every call
// goes to the library's function of the same name.
#include <windows.h>

#include "SystemFilePath.h"
#include "igcl/IgclApi.h"

namespace
{
const char kControlLibrary[] = "ControlLib32.dll";

HMODULE g_hControlLibrary = NULL;
DWORD g_dwOpenHandles = 0;  // successful ctlInit calls not yet closed

// The address is looked up on every call and never cached, so no function pointer can outlive an
// unload of the library.
template <class PFN>
PFN Resolve(const char* pszName)
{
    if (!g_hControlLibrary)
        return NULL;
    return reinterpret_cast<PFN>(reinterpret_cast<void*>(GetProcAddress(g_hControlLibrary, pszName)));
}

void ReleaseWhenUnused()
{
    if (g_hControlLibrary && g_dwOpenHandles == 0)
    {
        FreeLibrary(g_hControlLibrary);
        g_hControlLibrary = NULL;
    }
}

// The same error covers two cases: the library is not loaded, or it does not export the function.
template <class PFN, class... TArgs>
ctl_result_t Forward(const char* pszName, TArgs... args)
{
    PFN pfn = Resolve<PFN>(pszName);
    if (!pfn)
        return CTL_RESULT_ERROR_NOT_INITIALIZED;
    return pfn(args...);
}
}  // namespace

extern "C" {

ctl_result_t CTL_APICALL ctlInit(ctl_init_args_t* pInitDesc, ctl_api_handle_t* phAPIHandle)
{
    // A later ctlInit reuses the loaded module, so there is one LoadLibrary reference for
    // FreeLibrary to undo, however many handles are open.
    if (!g_hControlLibrary)
    {
        CStringLite strPath = GetSystemFilePath(kControlLibrary);
        if (strPath.IsEmpty())
            return CTL_RESULT_ERROR_LOAD;
        g_hControlLibrary = LoadLibraryA(strPath.GetText());
        if (!g_hControlLibrary)
            return CTL_RESULT_ERROR_LOAD;
    }
    ctl_result_t result = Forward<PFN_ctlInit>("ctlInit", pInitDesc, phAPIHandle);
    // A failed first init unloads the library again, while a failure with other handles open
    // leaves it in place.
    if (result == CTL_RESULT_SUCCESS)
        g_dwOpenHandles++;
    else
        ReleaseWhenUnused();
    return result;
}

ctl_result_t CTL_APICALL ctlClose(ctl_api_handle_t hAPIHandle)
{
    // The library's own close must run before the module can be freed. The count drops whatever it
    // returns: after two inits, the first close leaves 1 and the second unloads.
    ctl_result_t result = Forward<PFN_ctlClose>("ctlClose", hAPIHandle);
    // The test keeps the unsigned count from wrapping to 0xFFFFFFFF on a surplus close.
    if (g_dwOpenHandles > 0)
        g_dwOpenHandles--;
    ReleaseWhenUnused();
    return result;
}

// Like the calls below, this does not load the library; before a successful ctlInit it returns the
// not-initialized error.
ctl_result_t CTL_APICALL ctlEnumerateDevices(ctl_api_handle_t hAPIHandle, uint32_t* pCount,
                                             ctl_device_adapter_handle_t* phDevices)
{
    return Forward<PFN_ctlEnumerateDevices>("ctlEnumerateDevices", hAPIHandle, pCount, phDevices);
}

ctl_result_t CTL_APICALL ctlGetDeviceProperties(ctl_device_adapter_handle_t hDAhandle,
                                                ctl_device_adapter_properties_t* pProperties)
{
    return Forward<PFN_ctlGetDeviceProperties>("ctlGetDeviceProperties", hDAhandle, pProperties);
}

ctl_result_t CTL_APICALL ctlPciGetProperties(ctl_device_adapter_handle_t hDAhandle, ctl_pci_properties_t* pProperties)
{
    return Forward<PFN_ctlPciGetProperties>("ctlPciGetProperties", hDAhandle, pProperties);
}

ctl_result_t CTL_APICALL ctlPowerTelemetryGet(ctl_device_adapter_handle_t hDeviceHandle,
                                              ctl_power_telemetry_t* pTelemetryInfo)
{
    return Forward<PFN_ctlPowerTelemetryGet>("ctlPowerTelemetryGet", hDeviceHandle, pTelemetryInfo);
}

}  // extern "C"
