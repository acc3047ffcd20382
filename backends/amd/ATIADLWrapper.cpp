/*
 * Finds the AMD GPUs that the ADL library reports, caches what each adapter can do, and runs
 * queries and settings against one selected GPU. Init opens the ADL contexts, groups adapters into
 * GPUs by PCI location and fills the per-adapter caches; Uninit closes the contexts and empties
 * the tables. SelectGpu picks a GPU and the adapter that stands for it, and the query methods
 * reach their data through that shared selection, so code that visits other GPUs must restore it.
 * Sensor values come from a cached log that is refreshed once per timestamp. Options that Init
 * reads have to be set before it runs.
 */
#include "ATIADLWrapper.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ATIADLEmulator.h"
#include "ATIADLSettingLists.h"
#include "core/GpuControlLockID.h"
#include "RegValue.h"
#include "VeltraOSVersion.h"
#include "core/CpuPlatform.h"

namespace
{
// Regulator temperatures of the sensor log, in the order they are reported.
const DWORD kVRMTemperatureSensors[] = {
    ATIADL_PMLOG_TEMPERATURE_VRVDDC, ATIADL_PMLOG_TEMPERATURE_VRMVDD, ATIADL_PMLOG_TEMPERATURE_VRSOC,
    ATIADL_PMLOG_TEMPERATURE_VRMVDD0, ATIADL_PMLOG_TEMPERATURE_VRMVDD1};

// Entries the driver is asked for when it returns the Overdrive 8 X2 settings and the
// Overdrive N extended settings.
const int kOD8X2RequestCount = ADL_OD8_COUNT;
// This is only the count sent in. The driver writes its own count back, which is why Init bounds
// the result again before copying.
const int kODNExtRequestCount = ATIADL_ODN_EXT_COUNT;

// The AMD vendor id, or its decimal reading. The GPU grouping compares the low 16 bits
// of the adapter's field, the master adapter search the whole field.
bool IsAmdVendor(int nVendorID)
{
    return nVendorID == ATIADL_VENDOR_ID || nVendorID == ATIADL_VENDOR_ID_DECIMAL;
}

// A driver count as a number of entries to copy: negative counts are none, large ones
// are cut at the capacity.
DWORD BoundCount(int nCount, DWORD dwCapacity)
{
    // This test has to come before the cast, as -1 would turn into 4294967295. With a capacity of
    // 39, a count of -1 gives 0, 12 gives 12 and 77 gives 39.
    if (nCount <= 0)
        return 0;
    return (DWORD)nCount < dwCapacity ? (DWORD)nCount : dwCapacity;
}

CString ReadRegistryString(const CString& strKey, const char* lpValueName)
{
    // Callers see an empty string both for a missing key and for a missing value, and treat both
    // as no answer.
    if (strKey.IsEmpty())
        return CString();
    CRegValue reg;
    reg.SetRegistryKey(HKEY_LOCAL_MACHINE, strKey);
    return CString(reg.GetValue(lpValueName, "").GetText());
}

DWORD PciLocationKey(DWORD dwBus, DWORD dwDevice, DWORD dwFunction)
{
    // Compares as bus first, then device, then function, as long as device and function stay below
    // 256. Bus 3, device 0, function 1 gives 0x30001, which sorts after bus 1, device 31, function
    // 0 with 0x11F00.
    return (dwBus << 16) | (dwDevice << 8) | dwFunction;
}

CString DriverKeyOf(const AdapterInfo& info)
{
    // The length is bounded because the driver's field may fill up without a terminator.
    return CString(info.strDriverPath, (int)strnlen(info.strDriverPath, ADL_MAX_PATH));
}

// Runs set on every GPU that dwMode joins to the selected one (the selected GPU among
// them), or on the selected GPU alone when joining is off or there is only one GPU;
// 1 when some call succeeded. The selection is restored.
template <class F>
int SetOnJoinedGpus(CATIADLWrapper& wrapper, DWORD dwMode, F set)
{
    // Without joining, set runs directly on the current selection and its result is passed on
    // unchanged.
    if (!dwMode || wrapper.GetGpuCount() < 2)
        return set();

    DWORD dwSelected = wrapper.GetSelectedGpu();
    int nResult = 0;
    for (DWORD dwGpu = 0; dwGpu < wrapper.GetGpuCount(); dwGpu++)
    {
        // A GPU that cannot be selected ends the loop with 0, whatever earlier GPUs returned, but
        // the caller's selection is still put back.
        if (!wrapper.SelectGpu(dwGpu))
        {
            wrapper.SelectGpu(dwSelected);
            return 0;
        }
        // IsJoinedGpu selects and re-selects by itself; the loop's GPU is selected again.
        int bJoined = wrapper.IsJoinedGpu(dwSelected, dwMode);
        wrapper.SelectGpu(dwGpu);
        // The join test comes first so that set never runs on an unrelated GPU. A failed set does
        // not stop the loop: if GPU 0 fails and GPU 1 succeeds, the result is 1.
        if (bJoined && set())
            nResult = 1;
    }
    wrapper.SelectGpu(dwSelected);
    return nResult;
}
}  // namespace

// The lock pointers start at the object's own two locks, so locking works before a shared lock is
// supplied through the setters.
CATIADLWrapper::CATIADLWrapper()
    : m_dwAdapterCount(0),
      m_dwGpuCount(0),
      m_bInitialized(0),
      m_bUnofficialOverclockingSupported(1),
      m_bUnofficialOverclockingEnabled(0),
      m_bUnofficialOverclockingPowerPlay(0),
      m_bUnofficialOverclockingDrvReset(0),
      m_bSortGpus(1),
      m_bLegacyVersionDetection(0),
      m_bForceMaxPerf(0),
      m_bEraseStartupSettings(0),
      m_dwODNToOD5FanControlFallback(1),
      m_dwODNClockControl(1),
      m_dwODNX2UnofficialOverclocking(0),
      m_dwAccessibilityCheckPeriod(0),
      m_dwAccessibilityCheckTick(0),
      m_bAccessibility(1),
      m_bUnifiedMemoryUsageMonitoring(0),
      m_bUnifiedActivityMonitoring(0),
      m_bZeroRPMOverride(1),
      m_bTuningControlOverride(1),
      m_dwSelectedGpu(0),
      m_dwSelectedAdapter(0),
      m_dwMultiGpuClockControl(0),
      m_dwMultiGpuFanControl(0),
      m_pFanControlLock(&m_fanControlLock),
      m_pClockControlLock(&m_clockControlLock),
      m_dwActivityMonitoringDelay(0),
      m_dwActivityMonitoringSlidingWindow(0),
      m_dwOverdriveVersionOverride(0),
      m_bADLContextCreated(0),
      m_bADL2ContextCreated(0),
      m_hADL2Context(NULL),
      m_dwTimestamp(0)
{
    // GetSelectedAdapter can answer 0 before any Init, so entry 0 must already read as an absent
    // adapter with empty strings.
    memset(m_adapterInfo, 0, sizeof(m_adapterInfo));
    memset(m_dwGpuBus, 0, sizeof(m_dwGpuBus));
    memset(m_dwGpuDevice, 0, sizeof(m_dwGpuDevice));
    memset(m_dwGpuFunction, 0, sizeof(m_dwGpuFunction));
    memset(m_bOverdriveSupported, 0, sizeof(m_bOverdriveSupported));
    memset(m_bOverdriveEnabled, 0, sizeof(m_bOverdriveEnabled));
    memset(m_nOverdriveVersion, 0, sizeof(m_nOverdriveVersion));
    memset(m_bODNCapsValid, 0, sizeof(m_bODNCapsValid));
    memset(m_odnCaps, 0, sizeof(m_odnCaps));
    memset(m_bODNCapsX2Valid, 0, sizeof(m_bODNCapsX2Valid));
    memset(m_bODNClockControlX2, 0, sizeof(m_bODNClockControlX2));
    memset(m_odnCapsX2, 0, sizeof(m_odnCapsX2));
    memset(m_dwODNExtCaps, 0, sizeof(m_dwODNExtCaps));
    memset(m_dwODNExtCount, 0, sizeof(m_dwODNExtCount));
    memset(m_odnExtSettings, 0, sizeof(m_odnExtSettings));
    memset(m_bOD8InitSettingValid, 0, sizeof(m_bOD8InitSettingValid));
    memset(m_od8InitSetting, 0, sizeof(m_od8InitSetting));
    memset(m_dwOD8X2Caps, 0, sizeof(m_dwOD8X2Caps));
    memset(m_dwOD8X2Count, 0, sizeof(m_dwOD8X2Count));
    memset(m_od8X2Settings, 0, sizeof(m_od8X2Settings));
    memset(m_bPMLogValid, 0, sizeof(m_bPMLogValid));
    memset(m_pmLogData, 0, sizeof(m_pmLogData));
    // m_dwTimestamp also starts at 0, so RetreivePMLogData asks the driver nothing until
    // SetTimestamp supplies another value.
    memset(m_dwPMLogTimestamp, 0, sizeof(m_dwPMLogTimestamp));
}

CATIADLWrapper::~CATIADLWrapper()
{
    // Runs while m_interface still exists, since members are destroyed after this body, so the
    // contexts can still be closed through it.
    Uninit();
}

// -------------------------------------------------------------------------------------
// Life cycle and binding
// -------------------------------------------------------------------------------------

void* __stdcall CATIADLWrapper::ADL_Main_Memory_Alloc(int iSize)
{
    // ADL calls this to allocate the lists it returns, so memory from here must be released with
    // ADL_Main_Memory_Free, which uses the matching free. A zero or negative size gives NULL.
    return iSize > 0 ? malloc((size_t)iSize) : NULL;
}

void CATIADLWrapper::ADL_Main_Memory_Free(void** lppBuffer)
{
    // Takes the address of the pointer so that it can be cleared. A second call, or one for a list
    // the driver never returned, then does nothing.
    if (lppBuffer && *lppBuffer)
    {
        free(*lppBuffer);
        *lppBuffer = NULL;
    }
}

// Rebuilds contexts, tables and caches from nothing. After a failure the later steps still run,
// but with zero counts their loops have nothing to do. The selected GPU index and the options
// survive from before.
int CATIADLWrapper::Init()
{
    Uninit();

    if (m_interface.Init() && m_interface.ADL_Main_Control_Create(ADL_Main_Memory_Alloc, 1) == ADL_OK)
    {
        m_bADLContextCreated = 1;

        // The ADL2 context is optional. If it cannot be created, m_hADL2Context stays NULL and
        // Init goes on. The local handle keeps a value written by a failed call out of the member.
        ADL_CONTEXT_HANDLE hContext = NULL;
        if (m_interface.ADL2_Main_Control_Create(ADL_Main_Memory_Alloc, 1, &hContext) == ADL_OK)
        {
            m_hADL2Context = hContext;
            m_bADL2ContextCreated = 1;
        }

        int nAdapters = 0;
        // A count outside the range fails Init as a whole instead of being cut, and a count equal
        // to ATIADL_MAX_ADAPTERS is already outside. Zero adapters is allowed.
        if (m_interface.ADL_Adapter_NumberOfAdapters_Get(&nAdapters) == ADL_OK && nAdapters >= 0 &&
            nAdapters < ATIADL_MAX_ADAPTERS)
        {
            memset(m_adapterInfo, 0, sizeof(m_adapterInfo));
            if (m_interface.ADL_Adapter_AdapterInfo_Get(m_adapterInfo, nAdapters * (int)sizeof(AdapterInfo)) == ADL_OK)
            {
                m_dwAdapterCount = (DWORD)nAdapters;
                for (DWORD dwAdapter = 0; dwAdapter < m_dwAdapterCount; dwAdapter++)
                {
                    const AdapterInfo& info = m_adapterInfo[dwAdapter];
                    // Adapters of other vendors form no GPU but keep their place in m_adapterInfo,
                    // so the adapter positions used by the caches stay aligned.
                    if (!IsAmdVendor(info.iVendorID & 0xFFFF))
                        continue;
                    DWORD dwBus = (DWORD)info.iBusNumber;
                    DWORD dwDevice = (DWORD)info.iDeviceNumber;
                    DWORD dwFunction = (DWORD)info.iFunctionNumber;
                    bool bKnown = false;
                    // Several adapters can belong to one card, and a shared PCI location marks
                    // them as the same GPU. Adapters at 3/0/0, 3/0/0 and 4/0/0 give two GPUs.
                    for (DWORD dwGpu = 0; dwGpu < m_dwGpuCount && !bKnown; dwGpu++)
                        bKnown = m_dwGpuBus[dwGpu] == dwBus && m_dwGpuDevice[dwGpu] == dwDevice &&
                                 m_dwGpuFunction[dwGpu] == dwFunction;
                    // GPUs beyond the table's capacity are left out, though their adapters remain
                    // in the adapter table.
                    if (bKnown || m_dwGpuCount >= ATIADL_MAX_GPUS)
                        continue;
                    m_dwGpuBus[m_dwGpuCount] = dwBus;
                    m_dwGpuDevice[m_dwGpuCount] = dwDevice;
                    m_dwGpuFunction[m_dwGpuCount] = dwFunction;
                    m_dwGpuCount++;
                }
                // Success means that the adapter table could be read. It is also set when no AMD
                // GPU was found, so callers must check GetGpuCount as well.
                m_bInitialized = 1;
            }
        }
    }

    // Any failure above may have left a context open or the library loaded. Uninit checks its
    // flags and closes only what was opened.
    if (!m_bInitialized)
        Uninit();

    // Sorting changes which card an index stands for, so it must come before the selected adapter
    // is looked up.
    if (m_bSortGpus)
        SortGpus();

    // The GPU table is new: the selected adapter follows it.
    m_dwSelectedAdapter = FindAdapter(m_dwSelectedGpu);

    // Capabilities are cached per adapter, not per GPU, because later methods index these arrays
    // with GetSelectedAdapter.
    for (DWORD dwAdapter = 0; dwAdapter < m_dwAdapterCount; dwAdapter++)
    {
        int nAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;

        // The locals start from the cached values and are stored only on success, so a failed
        // query leaves the cached ones in place.
        int bSupported = m_bOverdriveSupported[dwAdapter];
        int bEnabled = m_bOverdriveEnabled[dwAdapter];
        int nVersion = m_nOverdriveVersion[dwAdapter];
        if (m_interface.ADL_Overdrive_Caps(nAdapterIndex, &bSupported, &bEnabled, &nVersion) == ADL_OK)
        {
            m_bOverdriveSupported[dwAdapter] = bSupported;
            m_bOverdriveEnabled[dwAdapter] = bEnabled;
            m_nOverdriveVersion[dwAdapter] = nVersion;
        }

        // Uninit does not clear these, so without this reset an adapter could keep answers that a
        // previous Init stored at the same position.
        m_bODNCapsValid[dwAdapter] = 0;
        m_bODNCapsX2Valid[dwAdapter] = 0;
        m_bODNClockControlX2[dwAdapter] = 0;
        m_dwODNExtCaps[dwAdapter] = 0;
        m_dwODNExtCount[dwAdapter] = 0;
        m_bOD8InitSettingValid[dwAdapter] = 0;
        m_dwOD8X2Caps[dwAdapter] = 0;
        m_dwOD8X2Count[dwAdapter] = 0;
        m_bPMLogValid[dwAdapter] = 0;

        // Uses the generation the driver reported, not the override. SetOverdriveVersionOverride
        // therefore does not change which of these caches are filled.
        if (m_nOverdriveVersion[dwAdapter] >= 8)
        {
            // The driver fills a buffer of its full record; the cache keeps the 39 entries.
            ADLOD8InitSettingDriverRecord init;
            memset(&init, 0, sizeof(init));
            init.record.count = ADL_OD8_COUNT;
            if (m_interface.ADL2_Overdrive8_Init_Setting_Get(m_hADL2Context, nAdapterIndex, &init.record) == ADL_OK)
                m_bOD8InitSettingValid[dwAdapter] = 1;
            // Stored whether or not the call succeeded; m_bOD8InitSettingValid tells the two cases
            // apart.
            m_od8InitSetting[dwAdapter] = init.record;
            // A driver of the larger record may report its own count: the cache holds 39.
            m_od8InitSetting[dwAdapter].count = (int)BoundCount(init.record.count, ADL_OD8_COUNT);

            int nCaps = 0;
            // Carries the requested number of entries in and the driver's number out.
            int nCount = kOD8X2RequestCount;
            ADLOD8SingleInitSetting* pList = NULL;
            if (m_interface.ADL2_Overdrive8_Init_SettingX2_Get(m_hADL2Context, nAdapterIndex, &nCaps, &nCount, &pList) ==
                ADL_OK)
            {
                m_dwOD8X2Caps[dwAdapter] = (DWORD)nCaps;
                // A missing list counts as zero entries whatever count came with it, which keeps
                // memcpy away from NULL. A longer list is cut to the cache's size.
                m_dwOD8X2Count[dwAdapter] = pList ? BoundCount(nCount, ATIADL_MAX_OD8_X2_SETTINGS) : 0;
                if (m_dwOD8X2Count[dwAdapter])
                    memcpy(m_od8X2Settings[dwAdapter], pList, m_dwOD8X2Count[dwAdapter] * sizeof(ADLOD8SingleInitSetting));
            }
            // Freed whatever the status, because a call that failed may already have allocated the
            // list.
            ADL_Main_Memory_Free(reinterpret_cast<void**>(&pList));

            ADLPMLogDataOutput& log = m_pmLogData[dwAdapter];
            memset(&log, 0, sizeof(log));
            // The log record was just zeroed, so its size has to be written again before the
            // driver sees it.
            log.size = sizeof(log);
            // This one query decides whether the log counts as valid until the next Init. Later
            // refreshes do not touch the flag.
            if (m_interface.ADL2_New_QueryPMLogData_Get(m_hADL2Context, nAdapterIndex, &log) == ADL_OK)
                m_bPMLogValid[dwAdapter] = 1;

            // The flag belongs to the whole object, so a single adapter of generation 8 or later
            // turns unofficial overclocking off for every GPU.
            m_bUnofficialOverclockingSupported = 0;
        }
        else if (m_nOverdriveVersion[dwAdapter] == 7)
        {
            if (m_interface.ADL2_OverdriveN_Capabilities_Get(m_hADL2Context, nAdapterIndex, &m_odnCaps[dwAdapter]) ==
                ADL_OK)
                m_bODNCapsValid[dwAdapter] = 1;

            if (m_interface.ADL2_OverdriveN_CapabilitiesX2_Get(m_hADL2Context, nAdapterIndex,
                                                               &m_odnCapsX2[dwAdapter]) == ADL_OK)
                m_bODNCapsX2Valid[dwAdapter] = 1;
            // This check looks at the functions the library exports, not at the adapter, so each
            // generation 7 adapter gets the same answer.
            if (m_interface.ADL2_OverdriveN_IsClockControlX2Supported())
            {
                m_bODNClockControlX2[dwAdapter] = 1;
                // SetODNX2UnofficialOverclocking has to be called before Init to keep the support
                // flag from being cleared here.
                if (!m_dwODNX2UnofficialOverclocking)
                    m_bUnofficialOverclockingSupported = 0;
            }

            int nCaps = 0;
            int nCount = kODNExtRequestCount;
            ADLODNExtSingleInitSetting* pInitList = NULL;
            int* pCurrentList = NULL;
            if (m_interface.ADL2_OverdriveN_SettingsExt_Get(m_hADL2Context, nAdapterIndex, &nCaps, &nCount, &pInitList,
                                                            &pCurrentList) == ADL_OK)
            {
                m_dwODNExtCaps[dwAdapter] = (DWORD)nCaps;
                // Same rule as for the Overdrive 8 list: no list means no entries, and the
                // driver's count is cut to the cache.
                m_dwODNExtCount[dwAdapter] = pInitList ? BoundCount(nCount, ATIADL_MAX_ODN_EXT_SETTINGS) : 0;
                if (m_dwODNExtCount[dwAdapter])
                    memcpy(m_odnExtSettings[dwAdapter], pInitList,
                           m_dwODNExtCount[dwAdapter] * sizeof(ADLODNExtSingleInitSetting));
            }
            // Only the init list is cached. The current values are not used here, but the driver
            // allocated them too, so both lists are released.
            ADL_Main_Memory_Free(reinterpret_cast<void**>(&pInitList));
            ADL_Main_Memory_Free(reinterpret_cast<void**>(&pCurrentList));
        }
    }

    // A request made before Init is dropped once an adapter has ruled the feature out.
    if (!m_bUnofficialOverclockingSupported)
        m_bUnofficialOverclockingEnabled = 0;

    return m_bInitialized;
}

void CATIADLWrapper::Uninit()
{
    // Order matters: the contexts are closed through functions inside the library, so it can be
    // unloaded only afterwards. The flags make repeated calls harmless, and a failed Init relies
    // on that. The selection, the options and the attached emulator are kept.
    if (m_bADL2ContextCreated)
    {
        m_interface.ADL2_Main_Control_Destroy(m_hADL2Context);
        m_bADL2ContextCreated = 0;
        m_hADL2Context = NULL;
    }
    if (m_bADLContextCreated)
    {
        m_interface.ADL_Main_Control_Destroy();
        m_bADLContextCreated = 0;
    }
    m_interface.Uninit();
    m_dwAdapterCount = 0;
    m_dwGpuCount = 0;
    m_bInitialized = 0;
    // Init only ever clears this flag, so each run has to start from supported.
    m_bUnofficialOverclockingSupported = 1;
}

int CATIADLWrapper::IsInitialized()
{
    return m_bInitialized;
}

void CATIADLWrapper::SetEmulator(CATIADLEmulator* pEmulator)
{
    // Only attaches the emulator. The GPU tables keep their content until Init is run again.
    m_interface.SetEmulator(pEmulator);
}

CATIADLEmulator* CATIADLWrapper::GetEmulator()
{
    return m_interface.GetEmulator();
}

CATIADLInterface* CATIADLWrapper::GetInterface()
{
    // Points at a member, so it is valid only as long as the wrapper. Calls made through it bypass
    // the selection and the caches.
    return &m_interface;
}

// -------------------------------------------------------------------------------------
// Adapters and GPUs
// -------------------------------------------------------------------------------------

DWORD CATIADLWrapper::GetAdapterCount()
{
    return m_dwAdapterCount;
}

DWORD CATIADLWrapper::GetGpuCount()
{
    return m_dwGpuCount;
}

int CATIADLWrapper::SelectGpu(DWORD dwGpu)
{
    // A bad index leaves the old selection untouched, so callers need not restore anything after a
    // 0.
    if (dwGpu >= m_dwGpuCount)
        return 0;
    m_dwSelectedGpu = dwGpu;
    // Resolved once here, so later methods need no search of their own.
    m_dwSelectedAdapter = FindAdapter(dwGpu);
    return 1;
}

DWORD CATIADLWrapper::GetSelectedGpu()
{
    return m_dwSelectedGpu;
}

DWORD CATIADLWrapper::GetSelectedAdapter()
{
    // Falls back to entry 0, so that callers can index the per-adapter arrays without a check of
    // their own.
    return m_dwSelectedAdapter < ATIADL_MAX_ADAPTERS ? m_dwSelectedAdapter : 0;
}

DWORD CATIADLWrapper::FindAdapter(DWORD dwGpu)
{
    // A GPU beyond the table has no location (its entries may be left from an earlier Init).
    if (dwGpu >= m_dwGpuCount || dwGpu >= ATIADL_MAX_GPUS)
        return 0;
    // The first adapter at the GPU's location stands for the whole GPU. A result of 0 can mean
    // adapter 0 or no match at all.
    for (DWORD dwAdapter = 0; dwAdapter < m_dwAdapterCount; dwAdapter++)
    {
        const AdapterInfo& info = m_adapterInfo[dwAdapter];
        if ((DWORD)info.iBusNumber == m_dwGpuBus[dwGpu] && (DWORD)info.iDeviceNumber == m_dwGpuDevice[dwGpu] &&
            (DWORD)info.iFunctionNumber == m_dwGpuFunction[dwGpu])
            return dwAdapter;
    }
    return 0;
}

DWORD CATIADLWrapper::FindMasterAdapter()
{
    // 0xFFFFFFFF means that no adapter qualified, and callers must test for it before using the
    // result as an index.
    DWORD dwMaster = 0xFFFFFFFF;
    for (DWORD dwAdapter = 0; dwAdapter < m_dwAdapterCount; dwAdapter++)
    {
        const AdapterInfo& info = m_adapterInfo[dwAdapter];
        if (!IsAmdVendor(info.iVendorID) || !info.iPresent)
            continue;
        int nActive = 0;
        // Only a clear answer that the adapter is inactive excludes it. If the query fails, the
        // adapter stays a candidate.
        if (m_interface.ADL_Adapter_Active_Get(info.iAdapterIndex, &nActive) == ADL_OK && nActive != 1)
            continue;
        // The lowest OS display index wins, and on a tie the earlier adapter is kept. Candidates
        // with indexes 2, 0 and 0 give the second one.
        if (dwMaster == 0xFFFFFFFF || info.iOSDisplayIndex < m_adapterInfo[dwMaster].iOSDisplayIndex)
            dwMaster = dwAdapter;
    }
    return dwMaster;
}

void CATIADLWrapper::GetGpuLocation(DWORD dwGpu, BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    // A GPU beyond the table has no location; answer 0 rather than read past it.
    bool bValid = dwGpu < ATIADL_MAX_GPUS;
    // Each output pointer may be NULL when the caller does not need that part.
    if (pBus)
        *pBus = bValid ? (BYTE)m_dwGpuBus[dwGpu] : 0;
    if (pDevice)
        *pDevice = bValid ? (BYTE)m_dwGpuDevice[dwGpu] : 0;
    if (pFunction)
        *pFunction = bValid ? (BYTE)m_dwGpuFunction[dwGpu] : 0;
}

DWORD CATIADLWrapper::GetGpuHandle()
{
    // This is ADL's own adapter index, which need not equal the position in m_adapterInfo.
    return (DWORD)m_adapterInfo[GetSelectedAdapter()].iAdapterIndex;
}

const char* CATIADLWrapper::GetAdapterName()
{
    // Points into the adapter table, whose content the next Init replaces, so copy the text if it
    // has to last.
    return m_adapterInfo[GetSelectedAdapter()].strAdapterName;
}

const char* CATIADLWrapper::GetDisplayName()
{
    return m_adapterInfo[GetSelectedAdapter()].strDisplayName;
}

int CATIADLWrapper::GetPCIIdentifiers(DWORD* pId, DWORD* pSubsystem, DWORD* pRevision)
{
    // The PNP string is the driver's; it need not be terminated within its field.
    char szPNP[ADL_MAX_PATH + 1];
    memcpy(szPNP, m_adapterInfo[GetSelectedAdapter()].strPNPString, ADL_MAX_PATH);
    szPNP[ADL_MAX_PATH] = 0;

    unsigned int nVendor = 0, nDevice = 0, nSubsystem = 0, nRevision = 0;
    // All four fields must be read, otherwise the outputs stay untouched. For example,
    // PCI\VEN_1002&DEV_1234&SUBSYS_00010002&REV_0A gives id 0x12341002 with the device in the high
    // half, subsystem 0x00010002 and revision 0x0A.
    if (sscanf(szPNP, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", &nVendor, &nDevice, &nSubsystem, &nRevision) != 4)
        return 0;
    if (pId)
        *pId = ((DWORD)nDevice << 16) | (DWORD)nVendor;
    if (pSubsystem)
        *pSubsystem = nSubsystem;
    if (pRevision)
        *pRevision = nRevision;
    return 1;
}

int CATIADLWrapper::IsSimilarGpu(DWORD dwGpu)
{
    // Similar means the same vendor and device id; subsystem and revision are ignored, so cards
    // from different board makers can match. The other id is read by selecting that GPU for a
    // moment.
    DWORD dwSelected = m_dwSelectedGpu;
    DWORD dwId = 0;
    GetPCIIdentifiers(&dwId, NULL, NULL);
    if (!SelectGpu(dwGpu))
        return 0;
    DWORD dwOtherId = 0;
    GetPCIIdentifiers(&dwOtherId, NULL, NULL);
    // Puts the caller's GPU back before comparing. The early return above needs no such step, as a
    // failed SelectGpu changes nothing.
    SelectGpu(dwSelected);
    return dwId == dwOtherId;
}

int CATIADLWrapper::IsCrossfireSiblingGpu(DWORD /*dwGpu*/)
{
    return 0;
}

int CATIADLWrapper::IsJoinedGpu(DWORD dwGpu, DWORD dwMode)
{
    switch (dwMode)
    {
    case ATIADL_MULTIGPU_CROSSFIRE:
        return IsCrossfireSiblingGpu(dwGpu);
    case ATIADL_MULTIGPU_SIMILAR:
        return IsSimilarGpu(dwGpu);
    // Unknown modes join nothing. Mode 0 does not get here from SetOnJoinedGpus, which handles it
    // first.
    default:
        return 0;
    }
}

void CATIADLWrapper::SortGpus()
{
    DWORD dwCount = m_dwGpuCount < ATIADL_MAX_GPUS ? m_dwGpuCount : ATIADL_MAX_GPUS;
    // Written as i + 1 < dwCount because dwCount - 1 would wrap around for an empty table. This is
    // a selection sort: buses 10, 3, 7 become 3, 10, 7 after the first pass and 3, 7, 10 after the
    // second.
    for (DWORD i = 0; i + 1 < dwCount; i++)
    {
        DWORD dwSmallest = i;
        for (DWORD j = i + 1; j < dwCount; j++)
            if (PciLocationKey(m_dwGpuBus[j], m_dwGpuDevice[j], m_dwGpuFunction[j]) <
                PciLocationKey(m_dwGpuBus[dwSmallest], m_dwGpuDevice[dwSmallest], m_dwGpuFunction[dwSmallest]))
                dwSmallest = j;
        if (dwSmallest == i)
            continue;
        // The three arrays describe one GPU per index, so they must be swapped together.
        DWORD dwBus = m_dwGpuBus[i], dwDevice = m_dwGpuDevice[i], dwFunction = m_dwGpuFunction[i];
        m_dwGpuBus[i] = m_dwGpuBus[dwSmallest];
        m_dwGpuDevice[i] = m_dwGpuDevice[dwSmallest];
        m_dwGpuFunction[i] = m_dwGpuFunction[dwSmallest];
        m_dwGpuBus[dwSmallest] = dwBus;
        m_dwGpuDevice[dwSmallest] = dwDevice;
        m_dwGpuFunction[dwSmallest] = dwFunction;
    }
}

// -------------------------------------------------------------------------------------
// Overdrive generation
// -------------------------------------------------------------------------------------

int CATIADLWrapper::GetOverdriveVersion()
{
    // An override of 0 means none. Any other value replaces the detected generation for every
    // adapter.
    if (m_dwOverdriveVersionOverride)
        return (int)m_dwOverdriveVersionOverride;
    return m_nOverdriveVersion[GetSelectedAdapter()];
}

void CATIADLWrapper::SetOverdriveVersionOverride(DWORD dwVersion)
{
    m_dwOverdriveVersionOverride = dwVersion;
}

// -------------------------------------------------------------------------------------
// Sensor log
// -------------------------------------------------------------------------------------

void CATIADLWrapper::SetTimestamp(DWORD dwTimestamp)
{
    m_dwTimestamp = dwTimestamp;
}

void CATIADLWrapper::RetreivePMLogData()
{
    DWORD dwAdapter = GetSelectedAdapter();
    // Many sensor reads in one round share a single driver query. A caller that wants fresh values
    // must first pass a new timestamp to SetTimestamp. The stamp is kept per adapter, so each GPU
    // gets its own query in a round.
    if (m_dwPMLogTimestamp[dwAdapter] == m_dwTimestamp)
        return;
    // Stamped before the query, so a failing driver is not asked again until the timestamp
    // changes.
    m_dwPMLogTimestamp[dwAdapter] = m_dwTimestamp;
    // The status does not matter: the log counts as valid only when Init's query worked.
    m_interface.ADL2_New_QueryPMLogData_Get(m_hADL2Context, m_adapterInfo[dwAdapter].iAdapterIndex,
                                            &m_pmLogData[dwAdapter]);
}

// Reads only the cached log and does not refresh it, so RetreivePMLogData comes first when current
// values are needed.
int CATIADLWrapper::GetPMLogSensorData(DWORD dwSensor, DWORD* pdwValue)
{
    DWORD dwAdapter = GetSelectedAdapter();
    if (!m_bPMLogValid[dwAdapter] || dwSensor >= ADL_PMLOG_MAX_SENSORS)
        return 0;
    const ADLSingleSensorData& sensor = m_pmLogData[dwAdapter].sensors[dwSensor];
    if (!sensor.supported)
        return 0;
    // With a NULL pointer the call only tests whether the sensor exists, which is how
    // EnumPMLogVRMTemperatureSensors uses it.
    if (pdwValue)
        *pdwValue = (DWORD)sensor.value;
    return 1;
}

DWORD CATIADLWrapper::EnumPMLogVRMTemperatureSensors(DWORD* pdwSensors)
{
    DWORD dwCount = 0;
    for (DWORD dwSensor : kVRMTemperatureSensors)
    {
        if (!GetPMLogSensorData(dwSensor, NULL))
            continue;
        // The array must have room for all five candidates. Supported sensors are packed without
        // gaps, and a NULL array just returns their number.
        if (pdwSensors)
            pdwSensors[dwCount] = dwSensor;
        dwCount++;
    }
    return dwCount;
}

// -------------------------------------------------------------------------------------
// Accessibility
// -------------------------------------------------------------------------------------

void CATIADLWrapper::EnableAccessibilityChecking(DWORD dwPeriod)
{
    m_dwAccessibilityCheckPeriod = dwPeriod;
    // A zero tick makes IsAccessible query the driver as soon as the tick count exceeds the
    // period. Until then the 1 stored below is the answer.
    m_dwAccessibilityCheckTick = 0;
    m_bAccessibility = 1;
}

int CATIADLWrapper::GetAccessibility()
{
    int nAccessibility = 0;
    if (m_interface.ADL_Adapter_Accessibility_Get(m_adapterInfo[GetSelectedAdapter()].iAdapterIndex, &nAccessibility) !=
        ADL_OK)
        return 1;
    // A failed query has already returned 1 above, so a driver without this function does not make
    // the GPU look inaccessible.
    return nAccessibility;
}

int CATIADLWrapper::IsAccessible()
{
    // Period 0 switches the check off, and the GPU always counts as accessible.
    if (!m_dwAccessibilityCheckPeriod)
        return 1;
    DWORD dwNow = CpuPlatform().pfnGetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // the difference is 512. The stored answer is shared by the whole object, so within one period
    // it also serves a GPU selected later.
    if (dwNow - m_dwAccessibilityCheckTick > m_dwAccessibilityCheckPeriod)
    {
        m_bAccessibility = GetAccessibility();
        m_dwAccessibilityCheckTick = dwNow;
    }
    return m_bAccessibility != 0;
}

// -------------------------------------------------------------------------------------
// Registry and driver strings
// -------------------------------------------------------------------------------------

CString CATIADLWrapper::GetRegistryKey()
{
    const AdapterInfo& info = m_adapterInfo[GetSelectedAdapter()];
    // An absent adapter gives an empty key, which OnSetHwSettings takes as a sign to leave the
    // registry alone.
    if (!info.iPresent)
        return CString();
    return DriverKeyOf(info);
}

CString CATIADLWrapper::ResolveDriverKey(const CString& strKey)
{
    // A key given by the caller wins. Otherwise the master adapter's key is used on Vista and
    // later, and the selected adapter's key is the last resort.
    if (!strKey.IsEmpty())
        return strKey;
    if (g_osVersion.IsWindowsVistaOrLater())
    {
        DWORD dwMaster = FindMasterAdapter();
        if (dwMaster != 0xFFFFFFFF)
            return DriverKeyOf(m_adapterInfo[dwMaster]);
    }
    return DriverKeyOf(m_adapterInfo[GetSelectedAdapter()]);
}

CString CATIADLWrapper::GetEdition(CString strKey)
{
    if (m_bLegacyVersionDetection)
        return CString("Catalyst");

    // A value such as "Adrenalin Edition" becomes "Adrenalin": the word is removed first and Trim
    // then takes the space left behind.
    CString strEdition = ReadRegistryString(ResolveDriverKey(strKey), "RadeonSoftwareEdition");
    if (!strEdition.IsEmpty())
    {
        strEdition.Replace("Edition", "");
        strEdition.Trim();
        return strEdition;
    }
    return CString("Catalyst");
}

CString CATIADLWrapper::GetVersionStr(CString strKey)
{
    strKey = ResolveDriverKey(strKey);
    // This older value remains the answer in legacy mode, or when RadeonSoftwareVersion is missing
    // or empty.
    CString strVersion = ReadRegistryString(strKey, "Catalyst_Version");
    if (!m_bLegacyVersionDetection)
    {
        CString strRadeon = ReadRegistryString(strKey, "RadeonSoftwareVersion");
        if (!strRadeon.IsEmpty())
            strVersion = strRadeon;
    }
    return strVersion;
}

DWORD CATIADLWrapper::GetVersion(CString strKey)
{
    CString strVersion = GetVersionStr(strKey);
    int nMajor = 0, nMinor = 0;
    // Only the first two numbers count: "17.12.1" gives 17 * 100 + 12 = 1712. Text without two
    // numbers separated by a dot gives 0.
    if (strVersion.IsEmpty() || sscanf(strVersion, "%d.%d", &nMajor, &nMinor) != 2)
        return 0;
    return (DWORD)(nMajor * 100 + nMinor);
}

int CATIADLWrapper::GetVbiosVersionString(char* szVersion)
{
    ADLBiosInfo info;
    memset(&info, 0, sizeof(info));
    if (m_interface.ADL_Adapter_VideoBiosInfo_Get(m_adapterInfo[GetSelectedAdapter()].iAdapterIndex, &info) != ADL_OK)
        return 0;
    if (szVersion)
    {
        // The caller's buffer must hold as many bytes as info.strVersion: at most one less is
        // copied, and the terminator follows. A NULL buffer only tests whether the query works.
        size_t nLength = strnlen(info.strVersion, sizeof(info.strVersion) - 1);
        memcpy(szVersion, info.strVersion, nLength);
        szVersion[nLength] = 0;
    }
    return 1;
}

void CATIADLWrapper::OnSetHwSettings()
{
    // Nothing is deleted unless SetEraseStartupSettings has turned this on.
    if (!m_bEraseStartupSettings)
        return;
    CString strKey = GetRegistryKey();
    if (strKey.IsEmpty())
        return;
    CRegValue reg;
    reg.SetRegistryKey(HKEY_LOCAL_MACHINE, strKey);
    reg.DeleteValue("PP_EscapeInput");
    reg.DeleteValue("PP_CNEscapeInput");
}

// Switches tuning control to manual if the adapter has that setting and it is not manual yet. A 1
// means the driver accepted the change; 0 also covers the case where it was manual already.
int CATIADLWrapper::OverrideOD8TuningControl()
{
    if (GetOverdriveVersion() < 8)
        return 0;

    DWORD dwAdapter = GetSelectedAdapter();
    int nAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;

    int nCount = ADL_OD8_COUNT;
    int* pCurrent = NULL;
    if (m_interface.ADL2_Overdrive8_Current_SettingX2_Get(m_hADL2Context, nAdapterIndex, &nCount, &pCurrent) != ADL_OK)
    {
        // The driver may have allocated the list before failing, so it is released on this path
        // too.
        ADL_Main_Memory_Free(reinterpret_cast<void**>(&pCurrent));
        return 0;
    }

    // Only the entries the driver returned are read.
    DWORD dwCurrent = pCurrent ? BoundCount(nCount, ADL_OD8_COUNT) : 0;
    // The record carries the current value of every returned setting, but only an entry marked
    // requested asks for a change, so the others are not altered.
    ADLOD8SetSetting set;
    memset(&set, 0, sizeof(set));
    set.count = ADL_OD8_COUNT;
    for (DWORD i = 0; i < dwCurrent; i++)
        set.od8SettingTable[i].value = pCurrent[i];

    int nResult = 0;
    // The bound is tested before the entry is read. It also covers a missing list, where dwCurrent
    // is 0.
    if ((m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_TUNING_CONTROL) && ATIADL_OD8_TUNING_CONTROL < dwCurrent &&
        pCurrent[ATIADL_OD8_TUNING_CONTROL] != ATIADL_OD8_TUNING_CONTROL_MANUAL)
    {
        set.od8SettingTable[ATIADL_OD8_TUNING_CONTROL].value = ATIADL_OD8_TUNING_CONTROL_MANUAL;
        set.od8SettingTable[ATIADL_OD8_TUNING_CONTROL].requested = 1;
        nResult = ApplyOD8SetSetting(m_interface, m_hADL2Context, nAdapterIndex, &set);
    }

    // Written whether or not a change was needed, and its status does not affect the result.
    m_interface.ADL2_Adapter_RegValueInt_Set(m_hADL2Context, nAdapterIndex, 1, NULL, "IsAutoDefault", 0);

    ADL_Main_Memory_Free(reinterpret_cast<void**>(&pCurrent));
    return nResult;
}

// -------------------------------------------------------------------------------------
// Multi-GPU
// -------------------------------------------------------------------------------------

CString CATIADLWrapper::GetGpuControlLockID(int nIndex)
{
    BYTE bBus = 0, bDevice = 0, bFunction = 0;
    // The ID is built from the PCI location, not the GPU index, so it still names the same card
    // when sorting gives that card another index.
    GetGpuLocation(m_dwSelectedGpu, &bBus, &bDevice, &bFunction);
    return FormatGpuControlLockID(bBus, bDevice, bFunction, nIndex);
}

int CATIADLWrapper::IsClockControlLocked(DWORD dwLevel)
{
    // Without a lock object nothing counts as locked. Each clock level has a lock of its own
    // through the index in the ID.
    return m_pClockControlLock ? m_pClockControlLock->IsLocked(GetGpuControlLockID((int)dwLevel)) : 0;
}

int CATIADLWrapper::IsFanControlLocked()
{
    // The fan has no levels, so index 0 is used here and in LockFanControl. Both must use the same
    // index to name the same lock.
    return m_pFanControlLock ? m_pFanControlLock->IsLocked(GetGpuControlLockID(0)) : 0;
}

void CATIADLWrapper::LockClockControl(DWORD dwLevel, int bLock)
{
    if (m_pClockControlLock)
        m_pClockControlLock->Lock(GetGpuControlLockID((int)dwLevel), bLock);
}

void CATIADLWrapper::LockFanControl(int bLock)
{
    if (m_pFanControlLock)
        m_pFanControlLock->Lock(GetGpuControlLockID(0), bLock);
}

void CATIADLWrapper::EnableMultiGpuClockControlLocking(int bEnable)
{
    if (m_pClockControlLock)
        m_pClockControlLock->EnableLocking(bEnable);
}

void CATIADLWrapper::EnableMultiGpuFanControlLocking(int bEnable)
{
    if (m_pFanControlLock)
        m_pFanControlLock->EnableLocking(bEnable);
}

int CATIADLWrapper::IsMultiGpuClockControlLockingEnabled()
{
    return m_pClockControlLock ? m_pClockControlLock->IsLockingEnabled() : 0;
}

int CATIADLWrapper::IsMultiGpuFanControlLockingEnabled()
{
    return m_pFanControlLock ? m_pFanControlLock->IsLockingEnabled() : 0;
}

void CATIADLWrapper::SetMultiGpuClockControlLock(CMultiGpuControlLock* pLock)
{
    // The caller keeps ownership and must keep the lock alive while it is set. NULL turns the
    // locking calls into no-ops.
    m_pClockControlLock = pLock;
}

void CATIADLWrapper::SetMultiGpuFanControlLock(CMultiGpuControlLock* pLock)
{
    m_pFanControlLock = pLock;
}

void CATIADLWrapper::SetMultiGpuClockControl(DWORD dwMode)
{
    // Mode 0 limits SetMultiGpuPerfClocks to the selected GPU.
    m_dwMultiGpuClockControl = dwMode;
}

void CATIADLWrapper::SetMultiGpuFanControl(DWORD dwMode)
{
    m_dwMultiGpuFanControl = dwMode;
}

int CATIADLWrapper::SetMultiGpuPerfClocks(DWORD dwLevel, DWORD dwCoreClock, DWORD dwMemoryClock, DWORD dwVoltage)
{
    // The lambda names no GPU: SetOnJoinedGpus changes the selection before each call, and
    // SetPerfClocks acts on whatever is selected then.
    return SetOnJoinedGpus(*this, m_dwMultiGpuClockControl,
                           [&]() { return SetPerfClocks(dwLevel, dwCoreClock, dwMemoryClock, dwVoltage); });
}

int CATIADLWrapper::SetMultiGpuFanSpeed(DWORD dwSpeed)
{
    // Follows the fan mode, so fans can be joined while clocks are not.
    return SetOnJoinedGpus(*this, m_dwMultiGpuFanControl, [&]() { return SetFanSpeed(dwSpeed); });
}

// -------------------------------------------------------------------------------------
// Options
// -------------------------------------------------------------------------------------

void CATIADLWrapper::EnableUnofficialOverclocking(int bEnable)
{
    m_bUnofficialOverclockingEnabled = bEnable;
}

int CATIADLWrapper::IsUnofficialOverclockingEnabled()
{
    return m_bUnofficialOverclockingEnabled;
}

void CATIADLWrapper::EnableUnofficialOverclockingPowerPlay(int bEnable)
{
    m_bUnofficialOverclockingPowerPlay = bEnable;
}

void CATIADLWrapper::EnableUnofficialOverclockingDrvReset(int bEnable)
{
    m_bUnofficialOverclockingDrvReset = bEnable;
}

int CATIADLWrapper::IsUnofficialOverclockingSupported()
{
    // Settled by Init from the adapters' generations. Before Init and after Uninit it reads 1.
    return m_bUnofficialOverclockingSupported;
}

void CATIADLWrapper::SetLegacyVersionDetection(int bEnable)
{
    // Makes GetEdition answer "Catalyst" without reading the registry, and makes GetVersionStr
    // ignore RadeonSoftwareVersion.
    m_bLegacyVersionDetection = bEnable;
}

int CATIADLWrapper::GetLegacyVersionDetection()
{
    return m_bLegacyVersionDetection;
}

void CATIADLWrapper::ForceMaxPerf(int bForce)
{
    m_bForceMaxPerf = bForce;
}

int CATIADLWrapper::IsMaxPerfForced()
{
    return m_bForceMaxPerf;
}

void CATIADLWrapper::SetEraseStartupSettings(int bErase)
{
    m_bEraseStartupSettings = bErase;
}

int CATIADLWrapper::GetEraseStartupSettings()
{
    return m_bEraseStartupSettings;
}

void CATIADLWrapper::SetODNToOD5FanControlFallback(DWORD dwFallback)
{
    m_dwODNToOD5FanControlFallback = dwFallback;
}

DWORD CATIADLWrapper::GetODNToOD5FanControlFallback()
{
    return m_dwODNToOD5FanControlFallback;
}

int CATIADLWrapper::ResetODNToOD5FanControlFallback()
{
    // Returns 1 only when it really switched the fallback off, so a second call gives 0. Other
    // generations keep their value.
    if (GetOverdriveVersion() == 7 && m_dwODNToOD5FanControlFallback)
    {
        m_dwODNToOD5FanControlFallback = 0;
        return 1;
    }
    return 0;
}

void CATIADLWrapper::SetODNClockControl(DWORD dwControl)
{
    m_dwODNClockControl = dwControl;
}

DWORD CATIADLWrapper::GetODNClockControl()
{
    return m_dwODNClockControl;
}

void CATIADLWrapper::SetODNX2UnofficialOverclocking(DWORD dwEnable)
{
    // Init reads this while it decides on overclocking support, so a later change has no effect on
    // that flag until the next Init.
    m_dwODNX2UnofficialOverclocking = dwEnable;
}

DWORD CATIADLWrapper::GetODNX2UnofficialOverclocking()
{
    return m_dwODNX2UnofficialOverclocking;
}

void CATIADLWrapper::SetUnifiedMemoryUsageMonitoring(int bEnable)
{
    m_bUnifiedMemoryUsageMonitoring = bEnable;
}

int CATIADLWrapper::GetUnifiedMemoryUsageMonitoring()
{
    return m_bUnifiedMemoryUsageMonitoring;
}

void CATIADLWrapper::SetUnifiedActivityMonitoring(int bEnable)
{
    m_bUnifiedActivityMonitoring = bEnable;
}

int CATIADLWrapper::GetUnifiedActivityMonitoring()
{
    return m_bUnifiedActivityMonitoring;
}

void CATIADLWrapper::SetZeroRPMOverride(int bOverride)
{
    // On by default; this only stores the choice and makes no driver call.
    m_bZeroRPMOverride = bOverride;
}

void CATIADLWrapper::SetTuningControlOverride(int bOverride)
{
    m_bTuningControlOverride = bOverride;
}

void CATIADLWrapper::SetActivityMonitoringDelay(DWORD dwDelay)
{
    m_dwActivityMonitoringDelay = dwDelay;
}

void CATIADLWrapper::SetActivityMonitoringSlidingWindow(DWORD dwWindow)
{
    // One value for the whole object, so it does not change with the selected GPU.
    m_dwActivityMonitoringSlidingWindow = dwWindow;
}

DWORD CATIADLWrapper::GetActivityMonitoringSlidingWindow()
{
    return m_dwActivityMonitoringSlidingWindow;
}
