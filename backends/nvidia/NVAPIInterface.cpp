// CNVAPIInterface: hand-over to the emulator, the entry-point path and the own lookups.
#include "NVAPIInterface.h"

#include <cstring>

#include "NVAPIEmulator.h"
#include "backends/nvidia/NVAPIInterfaceRetryWait.h"
#include "backends/nvidia/NvApiEntryPoints.h"
#include "core/CallCounters.h"

namespace
{
// Calls the function an own lookup found, once.
template <class... TArgs>
_NvAPI_Status CallOwn(void* pFunction, TArgs... args)
{
    // QueryInterface returns null when the DLL is not loaded or the function cannot be found, so
    // callers pass its result on unchecked and get this status.
    if (!pFunction)
        return NVAPI_NO_IMPLEMENTATION;
    // The signature is built from the argument types at the call site: a GPU handle and a DWORD*
    // give int(handle, DWORD*). The compiler cannot compare it with the driver's real function, so
    // a changed argument type or width compiles and then breaks the call.
    typedef int(__cdecl * PFN)(TArgs...);
    return (_NvAPI_Status) reinterpret_cast<PFN>(pFunction)(args...);
}

// Calls the function an own lookup found, retrying a GPU that is not ready yet: after
// each NVAPI_NVIDIA_DEVICE_NOT_FOUND (the last one included) the thread pauses.
template <class... TArgs>
_NvAPI_Status CallOwnRetried(void* pFunction, TArgs... args)
{
    // Checked before the loop, so a missing function fails at once instead of after all the
    // pauses.
    if (!pFunction)
        return NVAPI_NO_IMPLEMENTATION;
    typedef int(__cdecl * PFN)(TArgs...);
    PFN pfn = reinterpret_cast<PFN>(pFunction);
    // If the GPU stays unready, the calling thread is held for NVAPI_RETRY_ATTEMPTS pauses of
    // NVAPI_RETRY_WAIT_MS each, plus the calls themselves. Every attempt passes the same
    // arguments, so output pointers must stay valid throughout.
    for (int nAttempt = 0; nAttempt < NVAPI_RETRY_ATTEMPTS; nAttempt++)
    {
        _NvAPI_Status status = (_NvAPI_Status)pfn(args...);
        // Any other status ends the loop, errors as well as success; only a device that was not
        // found is worth another attempt.
        if (status != NVAPI_NVIDIA_DEVICE_NOT_FOUND)
            return status;
        NVAPIRetryWait()(NVAPI_RETRY_WAIT_MS);
    }
    return NVAPI_NVIDIA_DEVICE_NOT_FOUND;
}

// Signature of the DLL's lookup export: a numeric function id goes in, and an untyped function
// address or null comes out.
typedef void*(__cdecl* PFN_NVAPI_QUERYINTERFACE)(unsigned int);

// The emulator that answers a call in place of NVAPI (the caller checked IsEmulated);
// every hand-over is counted for the benchmark.
CNVAPIEmulator* HandOver(CNVAPIEmulator* pEmulator)
{
    // Counted before the emulator runs, so a call that then fails is counted too.
    CountEmulatorCall();
    return pEmulator;
}
}  // namespace

// Without an emulator every method goes to NVAPI, until SetEmulator is called.
CNVAPIInterface::CNVAPIInterface()
    : m_pEmulator(nullptr)
{
}

// The emulator is not deleted and NVAPI is not unloaded here: the emulator belongs to whoever
// passed it in, and unloading takes a call to Uninit.
CNVAPIInterface::~CNVAPIInterface()
{
}

// Evaluated anew on each call. An emulator that is attached but not yet initialized does not
// count, so calls still reach the driver until its initialization is done. Methods must check this
// before using HandOver, which does not test the pointer.
int CNVAPIInterface::IsEmulated()
{
    return m_pEmulator && m_pEmulator->IsInitialized();
}

_NvAPI_Status CNVAPIInterface::Init()
{
    // With an active emulator NvAPI_Initialize is skipped, so this method does not bring in the
    // real library.
    if (IsEmulated())
        return NVAPI_OK;
    return NvAPI_Initialize();
}

int CNVAPIInterface::IsInitialized()
{
    if (IsEmulated())
        return 1;
    // The test is whether nvapi.dll is loaded in the process, not a flag remembered from Init.
    return GetModuleHandleA("nvapi.dll") ? 1 : 0;
}

void CNVAPIInterface::Uninit()
{
    NvAPI_Unload();
}

// Only the pointer is kept, so the emulator must outlive its use here. Passing null detaches it
// and sends later calls to the driver.
void CNVAPIInterface::SetEmulator(CNVAPIEmulator* pEmulator)
{
    m_pEmulator = pEmulator;
}

CNVAPIEmulator* CNVAPIInterface::GetEmulator()
{
    return m_pEmulator;
}

void* CNVAPIInterface::QueryInterface(DWORD dwId)
{
    // GetModuleHandleA neither loads the DLL nor adds a reference to it. The lookup therefore
    // works only once something else, normally Init, has loaded the library, and the address found
    // is good only while it stays loaded.
    HMODULE hModule = GetModuleHandleA("nvapi.dll");
    if (!hModule)
        return nullptr;
    // NVAPI functions are reached by id through this one export, not by exported names of their
    // own.
    FARPROC pfn = GetProcAddress(hModule, "nvapi_QueryInterface");
    if (!pfn)
        return nullptr;
    // FARPROC does not carry the real signature. The cast supplies the parameter and the calling
    // convention that the call below relies on.
    PFN_NVAPI_QUERYINTERFACE pfnQuery = reinterpret_cast<PFN_NVAPI_QUERYINTERFACE>(reinterpret_cast<void*>(pfn));
    // The lookup is repeated for every call and nothing is cached, so no old address is left
    // behind when the library is unloaded and loaded again.
    return pfnQuery(dwId);
}

// Builds one list from two driver enumerations: the regular GPUs first, then those in TCC mode.
// The caller's array must have room for both, up to 64 + 64 = 128 handles.
_NvAPI_Status CNVAPIInterface::GetPhysicalGPUHandles(NvPhysicalGpuHandle__** phGpus, DWORD* pCount)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GetPhysicalGPUHandles(phGpus, pCount);

    // Every count comes from the driver, and one enumeration lists at most 64 GPUs: a
    // larger count, handed on, would make the caller take entries the driver never
    // wrote for GPUs (the wrapper bounds it by its 256-entry table only).
    _NvAPI_Status status = NvAPI_EnumPhysicalGPUs(phGpus, pCount);
    // Without a regular list, for example when all GPUs run in TCC mode, the TCC list is written
    // straight into the caller's array and its status becomes the result.
    if (status != NVAPI_OK)
    {
        status = NvAPI_EnumTCCPhysicalGPUs(phGpus, pCount);
        // The count is looked at only after success, since a failed call may not have set it.
        if (status == NVAPI_OK && *pCount > NVAPI_MAX_PHYSICAL_GPUS)
            *pCount = NVAPI_MAX_PHYSICAL_GPUS;
        return status;
    }
    // Must come before the merge, where this count becomes the write offset into the caller's
    // array.
    if (*pCount > NVAPI_MAX_PHYSICAL_GPUS)
        *pCount = NVAPI_MAX_PHYSICAL_GPUS;

    // The enumeration fills an array from index 0 and may write up to 64 entries. Passing the
    // caller's array would overwrite the regular handles, so the TCC handles are collected here
    // first.
    NvPhysicalGpuHandle__* hTcc[NVAPI_MAX_PHYSICAL_GPUS];
    memset(hTcc, 0, sizeof(hTcc));
    DWORD dwTccCount = 0;
    // The regular list is already complete at this point, so a failed or empty TCC enumeration
    // still counts as success.
    if (NvAPI_EnumTCCPhysicalGPUs(hTcc, &dwTccCount) != NVAPI_OK || dwTccCount == 0)
        return NVAPI_OK;

    DWORD dwCount = *pCount;
    // Keeps the loop below inside hTcc, which has 64 entries.
    if (dwTccCount > NVAPI_MAX_PHYSICAL_GPUS)
        dwTccCount = NVAPI_MAX_PHYSICAL_GPUS;
    // Appends behind the regular handles. With 2 regular and 1 TCC GPU, the TCC handle goes to
    // index 2 and the count becomes 3.
    for (DWORD i = 0; i < dwTccCount; i++)
        phGpus[dwCount + i] = hTcc[i];
    *pCount = dwCount + dwTccCount;
    return NVAPI_OK;
}

_NvAPI_Status CNVAPIInterface::CreateDisplayFromUnAttachedDisplay(NvUnAttachedDisplayHandle__* hUnAttached, NvDisplayHandle__** phDisplay)
{
    // There is no emulator branch here, nor in the other methods that lack the IsEmulated check:
    // they reach the driver even while an emulator is active.
    return NvAPI_CreateDisplayFromUnAttachedDisplay(hUnAttached, phDisplay);
}

_NvAPI_Status CNVAPIInterface::EnableOverclockedPstates(NvPhysicalGpuHandle__* hGpu, int bEnable)
{
    return NvAPI_GPU_EnableOverclockedPstates(hGpu, bEnable);
}

// Callers count dwIndex up from 0 until the status is no longer NVAPI_OK; NVAPI marks the end of
// the list with NVAPI_END_ENUMERATION.
_NvAPI_Status CNVAPIInterface::EnumNvidiaDisplayHandle(DWORD dwIndex, NvDisplayHandle__** phDisplay)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->EnumNvidiaDisplayHandle(dwIndex, phDisplay);
    return NvAPI_EnumNvidiaDisplayHandle(dwIndex, phDisplay);
}

_NvAPI_Status CNVAPIInterface::EnumNvidiaUnAttachedDisplayHandle(DWORD dwIndex, NvUnAttachedDisplayHandle__** phDisplay)
{
    return NvAPI_EnumNvidiaUnAttachedDisplayHandle(dwIndex, phDisplay);
}

// No buffer size is passed. NVAPI writes an NvAPI_ShortString, so szName must hold 64 characters.
_NvAPI_Status CNVAPIInterface::GetAssociatedNvidiaDisplayName(NvDisplayHandle__* hDisplay, char* szName)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GetAssociatedNvidiaDisplayName(hDisplay, szName);
    return NvAPI_GetAssociatedNvidiaDisplayName(hDisplay, szName);
}

// As with other versioned NVAPI structures, the caller must fill in the version field before the
// call, or the driver rejects the structure.
_NvAPI_Status CNVAPIInterface::GetDisplayDriverMemoryInfo(NvDisplayHandle__* hDisplay, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo)
{
    return NvAPI_GetDisplayDriverMemoryInfo(hDisplay, pInfo);
}

_NvAPI_Status CNVAPIInterface::GetDisplayDriverVersion(NvDisplayHandle__* hDisplay, NV_DISPLAY_DRIVER_VERSION* pVersion)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GetDisplayDriverVersion(hDisplay, pVersion);
    return NvAPI_GetDisplayDriverVersion(hDisplay, pVersion);
}

// Translates a status code into text; szDesc must hold an NvAPI_ShortString, 64 characters.
_NvAPI_Status CNVAPIInterface::GetErrorString(_NvAPI_Status status, char* szDesc)
{
    return NvAPI_GetErrorString(status, szDesc);
}

_NvAPI_Status CNVAPIInterface::GetGPUIDFromPhysicalGPU(NvPhysicalGpuHandle__* hGpu, DWORD* pGpuId)
{
    // While emulated, handles come from the emulator's own enumeration, so the emulator has to
    // answer for them and the driver is not asked.
    if (IsEmulated())
        return HandOver(m_pEmulator)->GetGPUIDFromPhysicalGPU(hGpu, pGpuId);
    // Reached by id, so two extra outcomes are possible: NVAPI_NO_IMPLEMENTATION if the lookup
    // fails, and a blocking wait while the device is not found.
    return CallOwnRetried(QueryInterface(NVAPI_ID_GetGPUIDfromPhysicalGPU), hGpu, pGpuId);
}

_NvAPI_Status CNVAPIInterface::GetLogicalGPUHandles(NvLogicalGpuHandle__** phGpus, DWORD* pCount)
{
    return NvAPI_EnumLogicalGPUs(phGpus, pCount);
}

// pCount receives the number of handles written to phGpus. The array has to be large enough for
// every GPU that drives the display, as its size is not passed.
_NvAPI_Status CNVAPIInterface::GetPhysicalGPUFromDisplay(NvDisplayHandle__* hDisplay, NvPhysicalGpuHandle__** phGpus, DWORD* pCount)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GetPhysicalGPUFromDisplay(hDisplay, phGpus, pCount);
    return CallOwnRetried(QueryInterface(NVAPI_ID_GetPhysicalGPUsFromDisplay), hDisplay, phGpus, pCount);
}

// The reverse of GetGPUIDFromPhysicalGPU, but without an emulator branch. If an emulator is active
// and nvapi.dll is not loaded, the lookup gives null and the result is NVAPI_NO_IMPLEMENTATION.
_NvAPI_Status CNVAPIInterface::GetPhysicalGPUFromGPUID(DWORD dwGpuId, NvPhysicalGpuHandle__** phGpu)
{
    // The driver takes the id itself: a pointer would be read as the id.
    return CallOwnRetried(QueryInterface(NVAPI_ID_GetPhysicalGPUFromGPUID), dwGpuId, phGpu);
}

_NvAPI_Status CNVAPIInterface::GetPhysicalGPUFromUnAttachedDisplay(NvUnAttachedDisplayHandle__* hDisplay, NvPhysicalGpuHandle__** phGpu)
{
    return CallOwnRetried(QueryInterface(NVAPI_ID_GetPhysicalGPUFromUnAttachedDisplay), hDisplay, phGpu);
}

_NvAPI_Status CNVAPIInterface::GetUnAttachedAssociatedNvidiaDisplayName(NvUnAttachedDisplayHandle__* hDisplay, char* szName)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GetUnAttachedAssociatedNvidiaDisplayName(hDisplay, szName);
    return NvAPI_GetUnAttachedAssociatedNvidiaDisplayName(hDisplay, szName);
}

_NvAPI_Status CNVAPIInterface::GetVersionString(char* szDesc)
{
    return NvAPI_GetInterfaceVersionString(szDesc);
}

_NvAPI_Status CNVAPIInterface::GpuClientPowerPoliciesGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_POLICIES_INFO_V1* pInfo)
{
    return NvAPI_GPU_ClientPowerPoliciesGetInfo(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuClientPowerPoliciesGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus)
{
    return NvAPI_GPU_ClientPowerPoliciesGetStatus(hGpu, pStatus);
}

// Takes the same structure that GpuClientPowerPoliciesGetStatus fills, so a caller can read the
// status, change an entry and write it back.
_NvAPI_Status CNVAPIInterface::GpuClientPowerPoliciesSetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1* pStatus)
{
    return NvAPI_GPU_ClientPowerPoliciesSetStatus(hGpu, pStatus);
}

_NvAPI_Status CNVAPIInterface::GpuClientPowerTopologyGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_INFO_V1* pInfo)
{
    return NvAPI_GPU_ClientPowerTopologyGetInfo(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuClientPowerTopologyGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1* pStatus)
{
    return NvAPI_GPU_ClientPowerTopologyGetStatus(hGpu, pStatus);
}

_NvAPI_Status CNVAPIInterface::GpuClientThermalPoliciesGetInfo(NvPhysicalGpuHandle__* hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2* pInfo)
{
    return NvAPI_GPU_ClientThermalPoliciesGetInfo(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuClientThermalPoliciesGetStatus(NvPhysicalGpuHandle__* hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus)
{
    return NvAPI_GPU_ClientThermalPoliciesGetStatus(hGpu, pStatus);
}

// Pairs with GpuClientThermalPoliciesGetStatus in the same way: both use one structure type, which
// suits read, change and write back.
_NvAPI_Status CNVAPIInterface::GpuClientThermalPoliciesSetStatus(NvPhysicalGpuHandle__* hGpu, _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2* pStatus)
{
    return NvAPI_GPU_ClientThermalPoliciesSetStatus(hGpu, pStatus);
}

_NvAPI_Status CNVAPIInterface::GpuGetAllClockFrequencies(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLOCK_FREQUENCIES_V2* pFreqs)
{
    return NvAPI_GPU_GetAllClockFrequencies(hGpu, pFreqs);
}

// Goes through the own lookup and uses a different structure from GpuGetAllClockFrequencies, so
// the two results cannot be swapped for each other.
_NvAPI_Status CNVAPIInterface::GpuGetAllClocks(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLOCK_INFO_V2* pInfo)
{
    return CallOwnRetried(QueryInterface(NVAPI_ID_GPU_GetAllClocks), hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuGetBusId(NvPhysicalGpuHandle__* hGpu, DWORD* pBusId)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetBusId(hGpu, pBusId);
    return NvAPI_GPU_GetBusId(hGpu, pBusId);
}

_NvAPI_Status CNVAPIInterface::GpuGetBusSlotId(NvPhysicalGpuHandle__* hGpu, DWORD* pSlotId)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetBusSlotId(hGpu, pSlotId);
    return NvAPI_GPU_GetBusSlotId(hGpu, pSlotId);
}

_NvAPI_Status CNVAPIInterface::GpuGetCoolerPolicyTable(NvPhysicalGpuHandle__* hGpu, DWORD dwCooler, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD* pCount)
{
    return NvAPI_GPU_GetCoolerPolicyTable(hGpu, dwCooler, pTable, pCount);
}

// Has an emulator branch like GpuSetCoolerLevels, so levels set while emulated are read back from
// the same place.
_NvAPI_Status CNVAPIInterface::GpuGetCoolerSettings(NvPhysicalGpuHandle__* hGpu, DWORD dwTarget, NV_GPU_GETCOOLER_SETTINGS_V4* pSettings)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetCoolerSettings(hGpu, dwTarget, pSettings);
    return NvAPI_GPU_GetCoolerSettings(hGpu, dwTarget, pSettings);
}

_NvAPI_Status CNVAPIInterface::GpuGetCurrentPstate(NvPhysicalGpuHandle__* hGpu, DWORD* pPstate)
{
    return NvAPI_GPU_GetCurrentPstate(hGpu, pPstate);
}

_NvAPI_Status CNVAPIInterface::GpuGetDynamicPstatesInfoEx(NvPhysicalGpuHandle__* hGpu, NV_GPU_DYNAMIC_PSTATES_INFO_EX* pInfo)
{
    return NvAPI_GPU_GetDynamicPstatesInfoEx(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuGetEDID(NvPhysicalGpuHandle__* hGpu, DWORD dwOutput, NV_EDID_V3* pEdid)
{
    return NvAPI_GPU_GetEDID(hGpu, dwOutput, pEdid);
}

_NvAPI_Status CNVAPIInterface::GpuGetFullName(NvPhysicalGpuHandle__* hGpu, char* szName)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetFullName(hGpu, szName);
    return NvAPI_GPU_GetFullName(hGpu, szName);
}

_NvAPI_Status CNVAPIInterface::GpuGetMemoryInfo(NvPhysicalGpuHandle__* hGpu, NV_DISPLAY_DRIVER_MEMORY_INFO_V3* pInfo)
{
    return NvAPI_GPU_GetMemoryInfo(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuGetPCIIdentifiers(NvPhysicalGpuHandle__* hGpu, DWORD* pDevice, DWORD* pSubsystem, DWORD* pRevision, DWORD* pExtDevice)
{
    // All four outputs come from one source, either the emulator or the driver, so the identifiers
    // are not mixed between the two.
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetPCIIdentifiers(hGpu, pDevice, pSubsystem, pRevision, pExtDevice);
    return NvAPI_GPU_GetPCIIdentifiers(hGpu, pDevice, pSubsystem, pRevision, pExtDevice);
}

_NvAPI_Status CNVAPIInterface::GpuGetPartitionCount(NvPhysicalGpuHandle__* hGpu, DWORD* pCount)
{
    return NvAPI_GPU_GetPartitionCount(hGpu, pCount);
}

_NvAPI_Status CNVAPIInterface::GpuGetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    // Reading and writing the clock table switch to the emulator on the same condition, so a read,
    // change and write sequence stays on one side as long as that condition does not change in
    // between.
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetPerfClocks(hGpu, dwLevel, pTable);
    return NvAPI_GPU_GetPerfClocks(hGpu, dwLevel, pTable);
}

_NvAPI_Status CNVAPIInterface::GpuGetPerfHybridMode(NvPhysicalGpuHandle__* hGpu, DWORD* pMode)
{
    return CallOwnRetried(QueryInterface(NVAPI_ID_GPU_GetPerfHybridMode), hGpu, pMode);
}

_NvAPI_Status CNVAPIInterface::GpuGetPstates20(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo)
{
    return NvAPI_GPU_GetPstates20(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuGetPstatesInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo)
{
    return NvAPI_GPU_GetPstatesInfo(hGpu, pInfo);
}

// Same structure as GpuGetPstatesInfo, plus flags that are passed to the driver unchanged.
_NvAPI_Status CNVAPIInterface::GpuGetPstatesInfoEx(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwFlags)
{
    return NvAPI_GPU_GetPstatesInfoEx(hGpu, pInfo, dwFlags);
}

_NvAPI_Status CNVAPIInterface::GpuGetSerialNumber(NvPhysicalGpuHandle__* hGpu, char* szSerial)
{
    // Neither the lookup nor the call knows the size of szSerial; the caller must provide a buffer
    // large enough for the driver's string.
    return CallOwnRetried(QueryInterface(NVAPI_ID_GPU_GetSerialNumber), hGpu, szSerial);
}

_NvAPI_Status CNVAPIInterface::GpuGetShaderPipeCount(NvPhysicalGpuHandle__* hGpu, DWORD* pCount)
{
    return NvAPI_GPU_GetShaderPipeCount(hGpu, pCount);
}

_NvAPI_Status CNVAPIInterface::GpuGetShortName(NvPhysicalGpuHandle__* hGpu, char* szName)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetShortName(hGpu, szName);
    // Unlike the full name, the short name comes through the own lookup, so it can also fail with
    // NVAPI_NO_IMPLEMENTATION or wait for the GPU.
    return CallOwnRetried(QueryInterface(NVAPI_ID_GPU_GetShortName), hGpu, szName);
}

_NvAPI_Status CNVAPIInterface::GpuGetSystemType(NvPhysicalGpuHandle__* hGpu, DWORD* pType)
{
    return NvAPI_GPU_GetSystemType(hGpu, pType);
}

_NvAPI_Status CNVAPIInterface::GpuGetTachReading(NvPhysicalGpuHandle__* hGpu, DWORD* pRpm)
{
    return NvAPI_GPU_GetTachReading(hGpu, pRpm);
}

_NvAPI_Status CNVAPIInterface::GpuGetThermalSettings(NvPhysicalGpuHandle__* hGpu, DWORD dwSensor, NV_GPU_THERMAL_SETTINGS_V2* pSettings)
{
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuGetThermalSettings(hGpu, dwSensor, pSettings);
    return NvAPI_GPU_GetThermalSettings(hGpu, dwSensor, pSettings);
}

_NvAPI_Status CNVAPIInterface::GpuGetVPECount(NvPhysicalGpuHandle__* hGpu, DWORD* pCount)
{
    return CallOwnRetried(QueryInterface(NVAPI_ID_GPU_GetVPECount), hGpu, pCount);
}

_NvAPI_Status CNVAPIInterface::GpuGetVbiosVersionString(NvPhysicalGpuHandle__* hGpu, char* szVersion)
{
    return NvAPI_GPU_GetVbiosVersionString(hGpu, szVersion);
}

_NvAPI_Status CNVAPIInterface::GpuGetVoltageDomainsStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_VOLTAGE_DOMAINS_STATUS_V1* pStatus)
{
    return NvAPI_GPU_GetVoltageDomainsStatus(hGpu, pStatus);
}

_NvAPI_Status CNVAPIInterface::GpuGetVoltages(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_VOLTAGES* pVoltages)
{
    return NvAPI_GPU_GetVoltages(hGpu, pVoltages);
}

_NvAPI_Status CNVAPIInterface::GpuPerfPoliciesGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_POLICIES_INFO_PARAMS_V1* pInfo)
{
    return NvAPI_GPU_PerfPoliciesGetInfo(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuPerfPoliciesGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1* pStatus)
{
    return NvAPI_GPU_PerfPoliciesGetStatus(hGpu, pStatus);
}

// dwCount is the number of entries in pCoolers; the driver cannot check it against the array, so
// the two must match.
_NvAPI_Status CNVAPIInterface::GpuRestoreCoolerPolicyTable(NvPhysicalGpuHandle__* hGpu, DWORD* pCoolers, DWORD dwCount, DWORD dwPolicy)
{
    return NvAPI_GPU_RestoreCoolerPolicyTable(hGpu, pCoolers, dwCount, dwPolicy);
}

_NvAPI_Status CNVAPIInterface::GpuRestoreCoolerSettings(NvPhysicalGpuHandle__* hGpu, DWORD* pCoolers, DWORD dwCount)
{
    return NvAPI_GPU_RestoreCoolerSettings(hGpu, pCoolers, dwCount);
}

_NvAPI_Status CNVAPIInterface::GpuSetCoolerLevels(NvPhysicalGpuHandle__* hGpu, DWORD dwTarget, NV_GPU_SETCOOLER_LEVEL_V2* pLevels)
{
    // While emulated the levels go to the emulator only, and the real fans are not touched.
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuSetCoolerLevels(hGpu, dwTarget, pLevels);
    return NvAPI_GPU_SetCoolerLevels(hGpu, dwTarget, pLevels);
}

_NvAPI_Status CNVAPIInterface::GpuSetCoolerPolicyTable(NvPhysicalGpuHandle__* hGpu, DWORD dwCooler, NV_GPU_COOLER_POLICY_TABLE* pTable, DWORD dwCount)
{
    return NvAPI_GPU_SetCoolerPolicyTable(hGpu, dwCooler, pTable, dwCount);
}

_NvAPI_Status CNVAPIInterface::GpuSetPerfClocks(NvPhysicalGpuHandle__* hGpu, DWORD dwLevel, NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    // The emulator takes the write instead of the driver, so the real GPU's clocks stay as they
    // are.
    if (IsEmulated())
        return HandOver(m_pEmulator)->GpuSetPerfClocks(hGpu, dwLevel, pTable);
    return NvAPI_GPU_SetPerfClocks(hGpu, dwLevel, pTable);
}

// The mode is passed by pointer here too, as in GpuGetPerfHybridMode, so the caller must store the
// wanted value before the call.
_NvAPI_Status CNVAPIInterface::GpuSetPerfHybridMode(NvPhysicalGpuHandle__* hGpu, DWORD* pMode)
{
    return CallOwnRetried(QueryInterface(NVAPI_ID_GPU_SetPerfHybridMode), hGpu, pMode);
}

_NvAPI_Status CNVAPIInterface::GpuSetPstates20(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES20_INFO_V1* pInfo)
{
    return NvAPI_GPU_SetPstates20(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::GpuSetPstatesInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_PERF_PSTATES_INFO_V2* pInfo)
{
    return NvAPI_GPU_SetPstatesInfo(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::I2CRead(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo)
{
    return NvAPI_I2CRead(hGpu, pInfo);
}

// Takes the same NV_I2C_INFO_V3 as I2CRead, plus a second structure that is handed to the driver
// unchanged.
_NvAPI_Status CNVAPIInterface::I2CReadEx(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx)
{
    return NvAPI_I2CReadEx(hGpu, pInfo, pEx);
}

_NvAPI_Status CNVAPIInterface::I2CWrite(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo)
{
    return NvAPI_I2CWrite(hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::I2CWriteEx(NvPhysicalGpuHandle__* hGpu, NV_I2C_INFO_V3* pInfo, NV_I2C_INFO_EX* pEx)
{
    return NvAPI_I2CWriteEx(hGpu, pInfo, pEx);
}

_NvAPI_Status CNVAPIInterface::NvAPI_GPU_PowerMonitorGetInfo(NvPhysicalGpuHandle__* hGpu, NV_GPU_POWER_MONITOR_GET_INFO_V2* pInfo)
{
    // Uses CallOwn, not the retrying variant: a device that is not found is reported at once,
    // without a pause.
    return CallOwn(QueryInterface(NVAPI_ID_GPU_PowerMonitorGetInfo), hGpu, pInfo);
}

_NvAPI_Status CNVAPIInterface::NvAPI_GPU_PowerMonitorGetStatus(NvPhysicalGpuHandle__* hGpu, NV_GPU_POWER_MONITOR_GET_STATUS_V2* pStatus)
{
    // Also a single attempt, so reading the status does not hold up the calling thread with retry
    // pauses.
    return CallOwn(QueryInterface(NVAPI_ID_GPU_PowerMonitorGetStatus), hGpu, pStatus);
}

// Returns two results in one call: the driver version as a number and the branch name as an
// NvAPI_ShortString, for which szBranch needs 64 characters.
_NvAPI_Status CNVAPIInterface::SysGetDriverAndBranchVersion(DWORD* pVersion, char* szBranch)
{
    return NvAPI_SYS_GetDriverAndBranchVersion(pVersion, szBranch);
}
