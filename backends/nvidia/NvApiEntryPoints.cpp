// Entry points of the NVIDIA driver interface, resolved through nvapi.dll's
// nvapi_QueryInterface on every call.
#include "NvApiEntryPoints.h"

#include "SystemFilePath.h"

namespace
{
// The query function takes a numeric interface id and returns an untyped address, so nothing but
// the wrappers below ties an id to its signature. The calling convention must match the DLL's,
// because a mismatch corrupts the stack on 32-bit x86.
typedef void*(__cdecl* PFN_NVAPI_QUERYINTERFACE)(unsigned int);

// The nvapi.dll this stand-in loaded (NvAPI_Initialize) and releases (NvAPI_Unload).
HMODULE g_hNvApiModule = nullptr;

// Yields null in three cases: the library is not loaded, it lacks the query export, or the query
// function returns null for the id. The address is not cached, so none can go stale when
// NvAPI_Unload releases the library and a later NvAPI_Initialize loads it again.
void* ResolveInterface(DWORD dwId)
{
    if (!g_hNvApiModule)
        return nullptr;
    // This is the one export looked up by name; the driver functions themselves are reached by id
    // through it.
    FARPROC pfn = GetProcAddress(g_hNvApiModule, "nvapi_QueryInterface");
    if (!pfn)
        return nullptr;
    // Going through void* avoids a direct cast between unrelated function pointer types, which
    // some compilers warn about.
    PFN_NVAPI_QUERYINTERFACE pfnQuery = reinterpret_cast<PFN_NVAPI_QUERYINTERFACE>(reinterpret_cast<void*>(pfn));
    return pfnQuery(dwId);
}

// Common path of the wrappers below: resolve the id, rebuild the function's type from the
// arguments, call it. TArgs is deduced from what the wrapper passes, so a wrapper's parameter
// types are the binary signature. Changing a DWORD to a 64-bit type there still compiles but calls
// the driver with the wrong layout.
template <class... TArgs>
NvAPI_Status NvApiCall(DWORD dwId, TArgs... args)
{
    // Tested here although ResolveInterface tests it too, so that a null address further down
    // means a missing function and not a missing library. The two cases give callers different
    // status codes.
    if (!g_hNvApiModule)
        return NVAPI_API_NOT_INITIALIZED;
    void* pFunction = ResolveInterface(dwId);
    // An id the loaded driver does not offer ends here as an ordinary status, so a caller can
    // probe for a function by calling it.
    if (!pFunction)
        return NVAPI_NO_IMPLEMENTATION;
    // For NvAPI_GPU_GetTachReading, TArgs is (NvPhysicalGpuHandle, DWORD*), which gives
    // int(__cdecl*)(NvPhysicalGpuHandle, DWORD*). With no arguments, as in NvAPI_Initialize, it
    // becomes int(__cdecl*)().
    typedef int(__cdecl * PFN)(TArgs...);
    // The driver's own result is passed on as it is, so a caller cannot tell from
    // NVAPI_NO_IMPLEMENTATION alone whether it was produced here or by the driver.
    return (NvAPI_Status) reinterpret_cast<PFN>(pFunction)(args...);
}
}  // namespace

// Loads the library if needed, then runs the driver's own initialisation. It has to succeed before
// the other wrappers can reach the driver; until then they return NVAPI_API_NOT_INITIALIZED.
NvAPI_Status NvAPI_Initialize()
{
    // A repeated call skips the load, so the module holds one library reference however often this
    // runs. A single NvAPI_Unload therefore releases it, even after several calls here.
    if (!g_hNvApiModule)
    {
        CStringLite strPath = GetSystemFilePath("nvapi.dll");
        // An empty path is reported the same way as a failed load, so callers see one status for
        // both.
        if (strPath.IsEmpty())
            return NVAPI_LIBRARY_NOT_FOUND;
        g_hNvApiModule = LoadLibraryA(strPath.GetText());
        if (!g_hNvApiModule)
            return NVAPI_LIBRARY_NOT_FOUND;
    }
    // Must come after the handle is stored, because NvApiCall refuses to run without it. A library
    // that loads but does not know this id gives NVAPI_NO_IMPLEMENTATION and is released below
    // like any other failure.
    NvAPI_Status status = NvApiCall(NVAPI_ID_Initialize);
    if (status != NVAPI_OK)
    {
        // Not initialised: release the library so that nothing looks loaded.
        FreeLibrary(g_hNvApiModule);
        // Clearing the handle makes later wrapper calls return NVAPI_API_NOT_INITIALIZED instead
        // of using a freed module, and lets the next NvAPI_Initialize load afresh. This also
        // applies when an earlier call had succeeded and a repeated one fails.
        g_hNvApiModule = nullptr;
    }
    return status;
}

// Ends the session for the whole process, since the wrappers share one module handle. A second
// call in a row finds the handle null and returns NVAPI_API_NOT_INITIALIZED without freeing twice.
NvAPI_Status NvAPI_Unload()
{
    if (!g_hNvApiModule)
        return NVAPI_API_NOT_INITIALIZED;
    // The driver's unload routine lives in the DLL, so it has to run before FreeLibrary. Its
    // status is kept for the caller, but the library is released whatever it says.
    NvAPI_Status status = NvApiCall(NVAPI_ID_Unload);
    FreeLibrary(g_hNvApiModule);
    g_hNvApiModule = nullptr;
    return status;
}

// The status to describe is plain input; the return value tells whether the lookup itself worked.
// After a failed NvAPI_Initialize the library is already gone, so this returns
// NVAPI_API_NOT_INITIALIZED and leaves szDesc unwritten. Callers should check the result before
// printing the text.
NvAPI_Status NvAPI_GetErrorString(NvAPI_Status status, char* szDesc)
{
    return NvApiCall(NVAPI_ID_GetErrorString, status, szDesc);
}

// No buffer length is passed, here or in the other wrappers that fill a char buffer, so the caller
// must provide as much room as the driver writes.
NvAPI_Status NvAPI_GetInterfaceVersionString(char* szDesc)
{
    return NvApiCall(NVAPI_ID_GetInterfaceVersionString, szDesc);
}

NvAPI_Status NvAPI_SYS_GetDriverAndBranchVersion(DWORD* pDriverVersion, char* szBuildBranchString)
{
    return NvApiCall(NVAPI_ID_SYS_GetDriverAndBranchVersion, pDriverVersion, szBuildBranchString);
}

// The array's capacity is not checked here. When NvApiCall fails before reaching the driver,
// neither the array nor the count is touched, so callers should set the count to zero first or
// test the status.
NvAPI_Status NvAPI_EnumPhysicalGPUs(NvPhysicalGpuHandle* phGpus, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_EnumPhysicalGPUs, phGpus, pCount);
}

// Same signature as NvAPI_EnumPhysicalGPUs under another id. GPUs in TCC mode are listed
// separately, so a caller that wants every GPU has to call both.
NvAPI_Status NvAPI_EnumTCCPhysicalGPUs(NvPhysicalGpuHandle* phGpus, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_EnumTCCPhysicalGPUs, phGpus, pCount);
}

NvAPI_Status NvAPI_EnumLogicalGPUs(NvLogicalGpuHandle* phGpus, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_EnumLogicalGPUs, phGpus, pCount);
}

// Returns one display per call. Callers count dwIndex up from 0 until the status is no longer
// NVAPI_OK: with two displays, 0 and 1 succeed and 2 ends the loop.
NvAPI_Status NvAPI_EnumNvidiaDisplayHandle(DWORD dwIndex, NvDisplayHandle* phDisplay)
{
    return NvApiCall(NVAPI_ID_EnumNvidiaDisplayHandle, dwIndex, phDisplay);
}

NvAPI_Status NvAPI_EnumNvidiaUnAttachedDisplayHandle(DWORD dwIndex, NvUnAttachedDisplayHandle* phDisplay)
{
    return NvApiCall(NVAPI_ID_EnumNvidiaUnAttachedDisplayHandle, dwIndex, phDisplay);
}

// Turns a handle from NvAPI_EnumNvidiaUnAttachedDisplayHandle into the NvDisplayHandle type that
// the driver version and memory queries below take.
NvAPI_Status NvAPI_CreateDisplayFromUnAttachedDisplay(NvUnAttachedDisplayHandle hUnAttached, NvDisplayHandle* phDisplay)
{
    return NvApiCall(NVAPI_ID_CreateDisplayFromUnAttachedDisplay, hUnAttached, phDisplay);
}

NvAPI_Status NvAPI_GetAssociatedNvidiaDisplayName(NvDisplayHandle hDisplay, char* szName)
{
    return NvApiCall(NVAPI_ID_GetAssociatedNvidiaDisplayName, hDisplay, szName);
}

NvAPI_Status NvAPI_GetUnAttachedAssociatedNvidiaDisplayName(NvUnAttachedDisplayHandle hDisplay, char* szName)
{
    return NvApiCall(NVAPI_ID_GetUnAttachedAssociatedNvidiaDisplayName, hDisplay, szName);
}

// The struct goes to the driver untouched. NVAPI structs carry a version field that the caller
// must set beforehand, or the driver rejects the call; this holds for the other versioned structs
// below too.
NvAPI_Status NvAPI_GetDisplayDriverVersion(NvDisplayHandle hDisplay, NV_DISPLAY_DRIVER_VERSION* pVersion)
{
    return NvApiCall(NVAPI_ID_GetDisplayDriverVersion, hDisplay, pVersion);
}

NvAPI_Status NvAPI_GetDisplayDriverMemoryInfo(NvDisplayHandle hDisplay, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo)
{
    return NvApiCall(NVAPI_ID_GetDisplayDriverMemoryInfo, hDisplay, pInfo);
}

// Can write several handles, as one display may be driven by more than one GPU. The unattached
// variant below has no count and writes a single handle.
NvAPI_Status NvAPI_GetPhysicalGPUsFromDisplay(NvDisplayHandle hDisplay, NvPhysicalGpuHandle* phGpus, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_GetPhysicalGPUsFromDisplay, hDisplay, phGpus, pCount);
}

NvAPI_Status NvAPI_GetPhysicalGPUFromUnAttachedDisplay(NvUnAttachedDisplayHandle hDisplay, NvPhysicalGpuHandle* phGpu)
{
    return NvApiCall(NVAPI_ID_GetPhysicalGPUFromUnAttachedDisplay, hDisplay, phGpu);
}

// Inverse of NvAPI_GetPhysicalGPUFromGPUID.
NvAPI_Status NvAPI_GetGPUIDfromPhysicalGPU(NvPhysicalGpuHandle hGpu, DWORD* pGpuId)
{
    return NvApiCall(NVAPI_ID_GetGPUIDfromPhysicalGPU, hGpu, pGpuId);
}

NvAPI_Status NvAPI_GetPhysicalGPUFromGPUID(DWORD dwGpuId, NvPhysicalGpuHandle* phGpu)
{
    return NvApiCall(NVAPI_ID_GetPhysicalGPUFromGPUID, dwGpuId, phGpu);
}

NvAPI_Status NvAPI_GPU_GetFullName(NvPhysicalGpuHandle hGpu, char* szName)
{
    return NvApiCall(NVAPI_ID_GPU_GetFullName, hGpu, szName);
}

NvAPI_Status NvAPI_GPU_GetShortName(NvPhysicalGpuHandle hGpu, char* szName)
{
    return NvApiCall(NVAPI_ID_GPU_GetShortName, hGpu, szName);
}

NvAPI_Status NvAPI_GPU_GetSerialNumber(NvPhysicalGpuHandle hGpu, char* szSerial)
{
    return NvApiCall(NVAPI_ID_GPU_GetSerialNumber, hGpu, szSerial);
}

// The four outputs share the type DWORD*, so the compiler cannot catch swapped arguments; the
// order must stay device, subsystem, revision, extended device.
NvAPI_Status NvAPI_GPU_GetPCIIdentifiers(NvPhysicalGpuHandle hGpu, DWORD* pDeviceId, DWORD* pSubSystemId, DWORD* pRevisionId, DWORD* pExtDeviceId)
{
    return NvApiCall(NVAPI_ID_GPU_GetPCIIdentifiers, hGpu, pDeviceId, pSubSystemId, pRevisionId, pExtDeviceId);
}

NvAPI_Status NvAPI_GPU_GetBusId(NvPhysicalGpuHandle hGpu, DWORD* pBusId)
{
    return NvApiCall(NVAPI_ID_GPU_GetBusId, hGpu, pBusId);
}

NvAPI_Status NvAPI_GPU_GetBusSlotId(NvPhysicalGpuHandle hGpu, DWORD* pSlotId)
{
    return NvApiCall(NVAPI_ID_GPU_GetBusSlotId, hGpu, pSlotId);
}

NvAPI_Status NvAPI_GPU_GetSystemType(NvPhysicalGpuHandle hGpu, DWORD* pType)
{
    return NvApiCall(NVAPI_ID_GPU_GetSystemType, hGpu, pType);
}

NvAPI_Status NvAPI_GPU_GetVbiosVersionString(NvPhysicalGpuHandle hGpu, char* szVersion)
{
    return NvApiCall(NVAPI_ID_GPU_GetVbiosVersionString, hGpu, szVersion);
}

NvAPI_Status NvAPI_GPU_GetPartitionCount(NvPhysicalGpuHandle hGpu, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_GPU_GetPartitionCount, hGpu, pCount);
}

NvAPI_Status NvAPI_GPU_GetShaderPipeCount(NvPhysicalGpuHandle hGpu, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_GPU_GetShaderPipeCount, hGpu, pCount);
}

NvAPI_Status NvAPI_GPU_GetVPECount(NvPhysicalGpuHandle hGpu, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_GPU_GetVPECount, hGpu, pCount);
}

NvAPI_Status NvAPI_GPU_GetEDID(NvPhysicalGpuHandle hGpu, DWORD dwOutputId, NV_EDID_V3* pEdid)
{
    return NvApiCall(NVAPI_ID_GPU_GetEDID, hGpu, dwOutputId, pEdid);
}

NvAPI_Status NvAPI_GPU_GetPerfClocks(NvPhysicalGpuHandle hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    return NvApiCall(NVAPI_ID_GPU_GetPerfClocks, hGpu, dwLevel, pTable);
}

// Differs from NvAPI_GPU_GetPerfClocks only in the id. Mixing up the two ids would compile and
// turn a read into a write.
NvAPI_Status NvAPI_GPU_SetPerfClocks(NvPhysicalGpuHandle hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    return NvApiCall(NVAPI_ID_GPU_SetPerfClocks, hGpu, dwLevel, pTable);
}

NvAPI_Status NvAPI_GPU_GetAllClocks(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_INFO_V2* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_GetAllClocks, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_GetAllClockFrequencies(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_FREQUENCIES_V2* pFreqs)
{
    return NvApiCall(NVAPI_ID_GPU_GetAllClockFrequencies, hGpu, pFreqs);
}

NvAPI_Status NvAPI_GPU_GetCurrentPstate(NvPhysicalGpuHandle hGpu, DWORD* pPstate)
{
    return NvApiCall(NVAPI_ID_GPU_GetCurrentPstate, hGpu, pPstate);
}

NvAPI_Status NvAPI_GPU_GetPstatesInfo(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_GetPstatesInfo, hGpu, pInfo);
}

// Same struct as NvAPI_GPU_GetPstatesInfo, with the flags passed as an extra argument. The ids are
// not interchangeable, because the argument counts differ.
NvAPI_Status NvAPI_GPU_GetPstatesInfoEx(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwFlags)
{
    return NvApiCall(NVAPI_ID_GPU_GetPstatesInfoEx, hGpu, pInfo, dwFlags);
}

NvAPI_Status NvAPI_GPU_SetPstatesInfo(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_SetPstatesInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_GetPstates20(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_GetPstates20, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_SetPstates20(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_SetPstates20, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_EnableOverclockedPstates(NvPhysicalGpuHandle hGpu, int bEnable)
{
    return NvApiCall(NVAPI_ID_GPU_EnableOverclockedPstates, hGpu, bEnable);
}

NvAPI_Status NvAPI_GPU_GetPerfHybridMode(NvPhysicalGpuHandle hGpu, DWORD* pMode)
{
    return NvApiCall(NVAPI_ID_GPU_GetPerfHybridMode, hGpu, pMode);
}

// The mode is passed by pointer here too, so the caller needs a variable to point at, not a
// literal.
NvAPI_Status NvAPI_GPU_SetPerfHybridMode(NvPhysicalGpuHandle hGpu, DWORD* pMode)
{
    return NvApiCall(NVAPI_ID_GPU_SetPerfHybridMode, hGpu, pMode);
}

NvAPI_Status NvAPI_GPU_PerfPoliciesGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_POLICIES_INFO_PARAMS_V1* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_PerfPoliciesGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_PerfPoliciesGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_PerfPoliciesGetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_GetDynamicPstatesInfoEx(NvPhysicalGpuHandle hGpu, NV_GPU_DYNAMIC_PSTATES_INFO_EX* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_GetDynamicPstatesInfoEx, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_PerfClientLimitsGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_CLIENT_LIMITS* pLimits)
{
    return NvApiCall(NVAPI_ID_GPU_PerfClientLimitsGetStatus, hGpu, pLimits);
}

// Takes the same struct that NvAPI_GPU_PerfClientLimitsGetStatus fills, so a caller can read it,
// change an entry and write it back.
NvAPI_Status NvAPI_GPU_PerfClientLimitsSetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_CLIENT_LIMITS* pLimits)
{
    return NvApiCall(NVAPI_ID_GPU_PerfClientLimitsSetStatus, hGpu, pLimits);
}

NvAPI_Status NvAPI_GPU_ClockClientClkDomainsGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_ClockClientClkDomainsGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_ClockClientClkVfPointsGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClockClientClkVfPointsGetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL* pControl)
{
    return NvApiCall(NVAPI_ID_GPU_ClockClientClkVfPointsGetControl, hGpu, pControl);
}

// Of the three VF point structs, only the control one can be written; the info and status ones
// have getters alone.
NvAPI_Status NvAPI_GPU_ClockClientClkVfPointsSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL* pControl)
{
    return NvApiCall(NVAPI_ID_GPU_ClockClientClkVfPointsSetControl, hGpu, pControl);
}

NvAPI_Status NvAPI_GPU_GetVoltageDomainsStatus(NvPhysicalGpuHandle hGpu, NV_GPU_VOLTAGE_DOMAINS_STATUS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_GetVoltageDomainsStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_GetVoltages(NvPhysicalGpuHandle hGpu, NV_GPU_PERF_VOLTAGES* pVoltages)
{
    return NvApiCall(NVAPI_ID_GPU_GetVoltages, hGpu, pVoltages);
}

NvAPI_Status NvAPI_GPU_ClientVoltageRailsGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_VOLTAGE_RAILS_STATUS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientVoltageRailsGetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_ClientVoltageRailsGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1* pControl)
{
    return NvApiCall(NVAPI_ID_GPU_ClientVoltageRailsGetControl, hGpu, pControl);
}

NvAPI_Status NvAPI_GPU_ClientVoltageRailsSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1* pControl)
{
    return NvApiCall(NVAPI_ID_GPU_ClientVoltageRailsSetControl, hGpu, pControl);
}

NvAPI_Status NvAPI_GPU_ClientPowerPoliciesGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_POLICIES_INFO_V1* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_ClientPowerPoliciesGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_ClientPowerPoliciesGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientPowerPoliciesGetStatus, hGpu, pStatus);
}

// The status struct doubles as the input for setting, so there is no separate control type as
// there is for the voltage rails above.
NvAPI_Status NvAPI_GPU_ClientPowerPoliciesSetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientPowerPoliciesSetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_ClientPowerTopologyGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_INFO_V1* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_ClientPowerTopologyGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_ClientPowerTopologyGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientPowerTopologyGetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_ClientThermalPoliciesGetInfo(NvPhysicalGpuHandle hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_ClientThermalPoliciesGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_ClientThermalPoliciesGetStatus(NvPhysicalGpuHandle hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientThermalPoliciesGetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_ClientThermalPoliciesSetStatus(NvPhysicalGpuHandle hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientThermalPoliciesSetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_GetThermalSettings(NvPhysicalGpuHandle hGpu, DWORD dwSensorIndex, NV_GPU_THERMAL_SETTINGS_V2* pSettings)
{
    return NvApiCall(NVAPI_ID_GPU_GetThermalSettings, hGpu, dwSensorIndex, pSettings);
}

NvAPI_Status NvAPI_GPU_GetCoolerSettings(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_GETCOOLER_SETTINGS_V4* pSettings)
{
    return NvApiCall(NVAPI_ID_GPU_GetCoolerSettings, hGpu, dwCoolerIndex, pSettings);
}

NvAPI_Status NvAPI_GPU_SetCoolerLevels(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_SETCOOLER_LEVEL_V2* pLevels)
{
    return NvApiCall(NVAPI_ID_GPU_SetCoolerLevels, hGpu, dwCoolerIndex, pLevels);
}

// Takes an array of cooler indexes and its length, unlike the single index by value in
// NvAPI_GPU_SetCoolerLevels.
NvAPI_Status NvAPI_GPU_RestoreCoolerSettings(NvPhysicalGpuHandle hGpu, DWORD* pCoolerIndex, DWORD dwCoolerCount)
{
    return NvApiCall(NVAPI_ID_GPU_RestoreCoolerSettings, hGpu, pCoolerIndex, dwCoolerCount);
}

NvAPI_Status NvAPI_GPU_GetCoolerPolicyTable(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_GPU_GetCoolerPolicyTable, hGpu, dwCoolerIndex, pTable, pCount);
}

// The count is passed by value here but by pointer in NvAPI_GPU_GetCoolerPolicyTable, so the
// variable filled there must be handed over as its value.
NvAPI_Status NvAPI_GPU_SetCoolerPolicyTable(NvPhysicalGpuHandle hGpu, DWORD dwCoolerIndex, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD dwCount)
{
    return NvApiCall(NVAPI_ID_GPU_SetCoolerPolicyTable, hGpu, dwCoolerIndex, pTable, dwCount);
}

NvAPI_Status NvAPI_GPU_RestoreCoolerPolicyTable(NvPhysicalGpuHandle hGpu, DWORD* pCoolerIndex, DWORD dwCoolerCount, DWORD dwPolicy)
{
    return NvApiCall(NVAPI_ID_GPU_RestoreCoolerPolicyTable, hGpu, pCoolerIndex, dwCoolerCount, dwPolicy);
}

NvAPI_Status NvAPI_GPU_GetTachReading(NvPhysicalGpuHandle hGpu, DWORD* pRpm)
{
    return NvApiCall(NVAPI_ID_GPU_GetTachReading, hGpu, pRpm);
}

NvAPI_Status NvAPI_GPU_ClientFanCoolersGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_INFO_V1* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_ClientFanCoolersGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_ClientFanCoolersGetStatus(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1* pStatus)
{
    return NvApiCall(NVAPI_ID_GPU_ClientFanCoolersGetStatus, hGpu, pStatus);
}

NvAPI_Status NvAPI_GPU_ClientFanCoolersGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1* pControl)
{
    return NvApiCall(NVAPI_ID_GPU_ClientFanCoolersGetControl, hGpu, pControl);
}

// Does not take the mutex that CNVI2CMutex provides for fan controls, so a caller that needs
// exclusion against other programs must hold one around the call.
NvAPI_Status NvAPI_GPU_ClientFanCoolersSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1* pControl)
{
    return NvApiCall(NVAPI_ID_GPU_ClientFanCoolersSetControl, hGpu, pControl);
}

NvAPI_Status NvAPI_GPU_FanControlGetInfoEx(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CONTROL_INFO_EX* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_FanControlGetInfoEx, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_FanCurveGetInfo(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CURVE_INFO* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_FanCurveGetInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_FanCurveGetControl(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CURVE* pCurve)
{
    return NvApiCall(NVAPI_ID_GPU_FanCurveGetControl, hGpu, pCurve);
}

NvAPI_Status NvAPI_GPU_FanCurveSetControl(NvPhysicalGpuHandle hGpu, NV_GPU_FAN_CURVE* pCurve)
{
    return NvApiCall(NVAPI_ID_GPU_FanCurveSetControl, hGpu, pCurve);
}

// No locking happens in the I2C wrappers. A caller should hold a CNVI2CMutex across a whole
// sequence, since another program could otherwise use the bus between two calls.
NvAPI_Status NvAPI_I2CRead(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo)
{
    return NvApiCall(NVAPI_ID_I2CRead, hGpu, pInfo);
}

NvAPI_Status NvAPI_I2CWrite(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo)
{
    return NvApiCall(NVAPI_ID_I2CWrite, hGpu, pInfo);
}

NvAPI_Status NvAPI_I2CReadEx(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx)
{
    return NvApiCall(NVAPI_ID_I2CReadEx, hGpu, pInfo, pEx);
}

NvAPI_Status NvAPI_I2CWriteEx(NvPhysicalGpuHandle hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx)
{
    return NvApiCall(NVAPI_ID_I2CWriteEx, hGpu, pInfo, pEx);
}

// Fills the same struct as NvAPI_GetDisplayDriverMemoryInfo but starts from a physical GPU, so it
// needs no display handle.
NvAPI_Status NvAPI_GPU_GetMemoryInfo(NvPhysicalGpuHandle hGpu, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo)
{
    return NvApiCall(NVAPI_ID_GPU_GetMemoryInfo, hGpu, pInfo);
}

NvAPI_Status NvAPI_GPU_GetConnectedDisplayIds(NvPhysicalGpuHandle hGpu, NV_GPU_DISPLAYIDS* pIds, DWORD* pCount, DWORD dwFlags)
{
    return NvApiCall(NVAPI_ID_GPU_GetConnectedDisplayIds, hGpu, pIds, pCount, dwFlags);
}

// Keyed by a numeric display id, not by an NvDisplayHandle; NvAPI_GPU_GetConnectedDisplayIds is a
// source of such ids.
NvAPI_Status NvAPI_DISP_GetTiming(DWORD dwDisplayId, NV_TIMING_INPUT* pInput, NV_TIMING* pTiming)
{
    return NvApiCall(NVAPI_ID_DISP_GetTiming, dwDisplayId, pInput, pTiming);
}

// The usual order for driver settings is create, load, get the base profile, read or change
// settings, save, destroy. The caller owns the session and must pass it to
// NvAPI_DRS_DestroySession, before NvAPI_Unload makes that call impossible.
NvAPI_Status NvAPI_DRS_CreateSession(NvDRSSessionHandle* phSession)
{
    return NvApiCall(NVAPI_ID_DRS_CreateSession, phSession);
}

NvAPI_Status NvAPI_DRS_DestroySession(NvDRSSessionHandle hSession)
{
    return NvApiCall(NVAPI_ID_DRS_DestroySession, hSession);
}

NvAPI_Status NvAPI_DRS_LoadSettings(NvDRSSessionHandle hSession)
{
    return NvApiCall(NVAPI_ID_DRS_LoadSettings, hSession);
}

// Changes made through the set and delete calls stay in the session until this runs; destroying
// the session without it drops them.
NvAPI_Status NvAPI_DRS_SaveSettings(NvDRSSessionHandle hSession)
{
    return NvApiCall(NVAPI_ID_DRS_SaveSettings, hSession);
}

NvAPI_Status NvAPI_DRS_GetBaseProfile(NvDRSSessionHandle hSession, NvDRSProfileHandle* phProfile)
{
    return NvApiCall(NVAPI_ID_DRS_GetBaseProfile, hSession, phProfile);
}

NvAPI_Status NvAPI_DRS_GetSetting(NvDRSSessionHandle hSession, NvDRSProfileHandle hProfile, DWORD dwSettingId, NVDRS_SETTING* pSetting)
{
    return NvApiCall(NVAPI_ID_DRS_GetSetting, hSession, hProfile, dwSettingId, pSetting);
}

NvAPI_Status NvAPI_DRS_SetSetting(NvDRSSessionHandle hSession, NvDRSProfileHandle hProfile, NVDRS_SETTING* pSetting)
{
    return NvApiCall(NVAPI_ID_DRS_SetSetting, hSession, hProfile, pSetting);
}

NvAPI_Status NvAPI_DRS_DeleteProfileSetting(NvDRSSessionHandle hSession, NvDRSProfileHandle hProfile, DWORD dwSettingId)
{
    return NvApiCall(NVAPI_ID_DRS_DeleteProfileSetting, hSession, hProfile, dwSettingId);
}

// Needs no session handle, only a loaded library. The count goes in as the capacity of the array
// and comes back as the number of ids, so it must be set before the call.
NvAPI_Status NvAPI_DRS_EnumAvailableSettingIds(DWORD* pSettingIds, DWORD* pCount)
{
    return NvApiCall(NVAPI_ID_DRS_EnumAvailableSettingIds, pSettingIds, pCount);
}
