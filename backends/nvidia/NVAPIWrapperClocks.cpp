// CNVAPIWrapper: clocks of the selected GPU - the legacy performance clock table
// (absolute clocks per performance level, with a test mode), the performance-state table,
// P-state 2.0 clock offsets, live clock readings and the performance policies.
#include "NVAPIWrapper.h"

#include <cstring>

namespace
{
// Core setting of the extra write that makes the driver apply a shader-only change.
const DWORD SHADER_ONLY_CORE_STEP = 1000;

// Limits a count read from a driver record to the size of the array it describes, so that loops
// over the array stay in bounds. A count of 12 for 8 slots gives 8.
DWORD BoundedCount(DWORD dwCount, DWORD dwCapacity)
{
    return dwCount < dwCapacity ? dwCount : dwCapacity;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Legacy performance clock table

int CNVAPIWrapper::IsClockDomainIdWorkaroundActive()
{
    // Setting 1 turns the workaround on whatever the driver. In automatic mode the range includes
    // both ends: version 19621 is covered, 19622 is not. Until Init has stored a version,
    // m_dwVersion is 0 and automatic mode stays off.
    if (m_dwClockDomainIdWorkaround == 1)
        return 1;
    if (m_dwClockDomainIdWorkaround == NVAPI_CLOCK_DOMAIN_WORKAROUND_AUTO)
        return (m_dwVersion >= 19600 && m_dwVersion <= 19621) ? 1 : 0;
    return 0;
}

// Rewrites the alternative domain IDs to the usual ones in place, so that FindClockDomainIndex has
// a single ID to look for per domain. It has to run after a table is read and before domains are
// looked up in it. Does nothing for a NULL table or while the workaround is inactive.
void CNVAPIWrapper::ApplyClockDomainIdWorkaround(NV_GPU_PERF_CLOCK_TABLE* pTable)
{
    if (!pTable || !IsClockDomainIdWorkaroundActive())
        return;
    DWORD dwLevels = BoundedCount(pTable->levelCount, NV_PERF_CLOCK_MAX_LEVELS);
    DWORD dwDomains = BoundedCount(pTable->domainCount, NV_PERF_CLOCK_MAX_DOMAINS);
    for (DWORD dwLevel = 0; dwLevel < dwLevels; dwLevel++)
    {
        for (DWORD dwDomain = 0; dwDomain < dwDomains; dwDomain++)
        {
            DWORD& dwId = pTable->entry[dwLevel].domain[dwDomain].domainId;
            if (dwId == NVAPI_CLOCK_DOMAIN_GRAPHICS_ALT)
                dwId = NVAPI_CLOCK_DOMAIN_GRAPHICS;
            else if (dwId == NVAPI_CLOCK_DOMAIN_MEMORY_ALT)
                dwId = NVAPI_CLOCK_DOMAIN_MEMORY;
            else if (dwId == NVAPI_CLOCK_DOMAIN_PROCESSOR_ALT)
                dwId = NVAPI_CLOCK_DOMAIN_PROCESSOR;
        }
    }
}

// Returns the position of a domain within one level record, or 0xFFFFFFFF when the table is NULL,
// the record is out of range or the domain is missing. dwLevelRecord is a position in the table
// and not a performance level: after ReadPerfClockLevel it is 0, whatever level was asked for.
DWORD CNVAPIWrapper::FindClockDomainIndex(NV_GPU_PERF_CLOCK_TABLE* pTable, DWORD dwLevelRecord, DWORD dwDomain)
{
    if (!pTable || dwLevelRecord >= pTable->levelCount || dwLevelRecord >= NV_PERF_CLOCK_MAX_LEVELS)
        return 0xFFFFFFFF;
    DWORD dwDomains = BoundedCount(pTable->domainCount, NV_PERF_CLOCK_MAX_DOMAINS);
    for (DWORD dwIndex = 0; dwIndex < dwDomains; dwIndex++)
        if (pTable->entry[dwLevelRecord].domain[dwIndex].domainId == dwDomain)
            return dwIndex;
    return 0xFFFFFFFF;
}

// Reads the table twice: first for the level count and the current level, then for the wanted
// level. 0xFFFFFFFF means the current level only when bCurrent is set; otherwise it is clamped
// like any large number. pReadLevel receives the level really read. Returns 0 when the automatic
// restore or a read fails, or when the table has no levels.
int CNVAPIWrapper::ReadPerfClockLevel(NV_GPU_PERF_CLOCK_TABLE* pTable, DWORD dwLevel, int bCurrent, DWORD* pReadLevel)
{
    // Runs before the handle in m_state is used, and its failure ends the read.
    // IsPerfClocksTestSupported, GetPstate and SetPstate keep the same order.
    if (m_bAutoRestore && !RestoreDevice())
        return 0;

    // Level 0 first: it gives the level count and the current level.
    NvApiPrepareRecord(*pTable, NV_GPU_PERF_CLOCK_TABLE_VER);
    if (m_interface.GpuGetPerfClocks(m_state.m_hGpu, 0, pTable) != NVAPI_OK)
        return 0;
    ApplyClockDomainIdWorkaround(pTable);
    DWORD dwCount = pTable->levelCount;
    // The clamp below relies on this test: for a count of 0, dwCount - 1 would wrap to 0xFFFFFFFF
    // and let any level through.
    if (dwCount == 0)
        return 0;

    // A level past the end falls back to the last one: with 3 levels, 1 stays 1 and 5 becomes 2.
    DWORD dwReadLevel;
    if (bCurrent && dwLevel == 0xFFFFFFFF)
        dwReadLevel = pTable->currentLevel;
    else
        dwReadLevel = dwLevel < dwCount - 1 ? dwLevel : dwCount - 1;

    // The driver answers the asked level in level record 0.
    NvApiPrepareRecord(*pTable, NV_GPU_PERF_CLOCK_TABLE_VER);
    if (m_interface.GpuGetPerfClocks(m_state.m_hGpu, dwReadLevel, pTable) != NVAPI_OK)
        return 0;
    // The second read refilled the table, so its domain IDs need the same treatment again.
    ApplyClockDomainIdWorkaround(pTable);
    if (pReadLevel)
        *pReadLevel = dwReadLevel;
    return 1;
}

// Reports setting, default and limits of core, memory and shader clocks from one table read.
// Output pointers may be NULL, and dwLevel 0xFFFFFFFF asks for the current level. A domain the
// table lacks is skipped: its outputs keep the caller's values although the result is still 1, so
// callers should preset them.
int CNVAPIWrapper::GetPerfClocks(DWORD dwLevel, DWORD* pCore, DWORD* pMemory, DWORD* pShader, DWORD* pCoreDefault,
                                 DWORD* pMemoryDefault, DWORD* pShaderDefault, DWORD* pCoreMin, DWORD* pCoreMax,
                                 DWORD* pMemoryMin, DWORD* pMemoryMax, DWORD* pShaderMin, DWORD* pShaderMax)
{
    NV_GPU_PERF_CLOCK_TABLE* pTable = new NV_GPU_PERF_CLOCK_TABLE;
    int bResult = ReadPerfClockLevel(pTable, dwLevel, 1, NULL);
    if (bResult)
    {
        struct
        {
            DWORD dwDomain;
            DWORD *pSetting, *pDefault, *pMin, *pMax;
            // Zero skips the row. Only the shader row depends on a setting; core and memory are
            // read regardless.
            int bRead;
        } domains[] = {
            {NVAPI_CLOCK_DOMAIN_GRAPHICS, pCore, pCoreDefault, pCoreMin, pCoreMax, 1},
            {NVAPI_CLOCK_DOMAIN_MEMORY, pMemory, pMemoryDefault, pMemoryMin, pMemoryMax, 1},
            {NVAPI_CLOCK_DOMAIN_PROCESSOR, pShader, pShaderDefault, pShaderMin, pShaderMax, m_bShaderClock},
        };
        for (const auto& d : domains)
        {
            if (!d.bRead)
                continue;
            DWORD dwIndex = FindClockDomainIndex(pTable, 0, d.dwDomain);
            if (dwIndex == 0xFFFFFFFF)
                continue;
            const NV_GPU_PERF_CLOCK_DOMAIN& entry = pTable->entry[0].domain[dwIndex];
            if (d.pSetting)
                *d.pSetting = entry.clock;
            if (d.pDefault)
                *d.pDefault = entry.defaultClock;
            if (d.pMin)
                *d.pMin = entry.minClock;
            if (d.pMax)
                *d.pMax = entry.maxClock;
        }
    }
    delete pTable;
    return bResult;
}

// Reads the level, changes the clocks and apply flags of its domains and sends the same table
// back. A dwShader of 0 leaves the shader clock alone, while core and memory are written whenever
// the table has them. With bTest the driver is asked to judge the clocks, and its answer comes
// back in the level flags.
int CNVAPIWrapper::SetPerfClocks(DWORD dwLevel, DWORD dwCore, DWORD dwMemory, DWORD dwShader, int bTest)
{
    // Another GPU of the group already applied these clocks.
    if (IsMultiGpuClockControlLockingEnabled() && IsClockControlLocked(dwLevel))
        return 1;

    NV_GPU_PERF_CLOCK_TABLE* pTable = new NV_GPU_PERF_CLOCK_TABLE;
    // The write must go to the level that was read, not the one asked for: with 3 levels, a
    // request for 5 reads level 2 and has to write level 2.
    DWORD dwReadLevel = 0;
    if (!ReadPerfClockLevel(pTable, dwLevel, 0, &dwReadLevel))
    {
        delete pTable;
        return 0;
    }

    NV_GPU_PERF_CLOCK_LEVEL& level = pTable->entry[0];
    if (bTest)
        level.flags |= NV_PERF_CLOCK_LEVEL_FLAG_TEST_ONLY;

    DWORD dwCoreIndex = FindClockDomainIndex(pTable, 0, NVAPI_CLOCK_DOMAIN_GRAPHICS);
    DWORD dwMemoryIndex = FindClockDomainIndex(pTable, 0, NVAPI_CLOCK_DOMAIN_MEMORY);
    DWORD dwShaderIndex = FindClockDomainIndex(pTable, 0, NVAPI_CLOCK_DOMAIN_PROCESSOR);

    int bCoreChanged = 0;
    if (dwCoreIndex != 0xFFFFFFFF)
    {
        // Compared before the new value overwrites the old one, because the shader step below
        // needs to know whether the core clock changes.
        bCoreChanged = level.domain[dwCoreIndex].clock != dwCore;
        level.domain[dwCoreIndex].clock = dwCore;
        level.domain[dwCoreIndex].flags |= NV_PERF_CLOCK_DOMAIN_FLAG_APPLY;
    }
    if (dwMemoryIndex != 0xFFFFFFFF)
    {
        level.domain[dwMemoryIndex].clock = dwMemory;
        level.domain[dwMemoryIndex].flags |= NV_PERF_CLOCK_DOMAIN_FLAG_APPLY;
    }

    int bResult = 1;
    if (m_bShaderClock && dwShader && dwShaderIndex != 0xFFFFFFFF)
    {
        int bShaderChanged = level.domain[dwShaderIndex].clock != dwShader;
        level.domain[dwShaderIndex].clock = dwShader;
        level.domain[dwShaderIndex].flags |= NV_PERF_CLOCK_DOMAIN_FLAG_APPLY;
        // Only a real shader change with an unchanged core needs the extra write. For a core of
        // 600000 the extra write carries 599000 and the normal one below 600000, so each comes
        // with a core change and the core ends at the value asked for.
        if (bShaderChanged && !bCoreChanged && !bTest && dwCoreIndex != 0xFFFFFFFF)
        {
            // The driver applies a shader-only change only together with a core change.
            level.domain[dwCoreIndex].clock = dwCore - SHADER_ONLY_CORE_STEP;
            if (m_interface.GpuSetPerfClocks(m_state.m_hGpu, dwReadLevel, pTable) != NVAPI_OK)
                bResult = 0;
            level.domain[dwCoreIndex].clock = dwCore;
        }
    }

    // After a failed extra write the final table is not sent, and the method returns 0.
    if (bResult && m_interface.GpuSetPerfClocks(m_state.m_hGpu, dwReadLevel, pTable) != NVAPI_OK)
        bResult = 0;
    // A test call can succeed and still reject the clocks, so the passed flag in the returned
    // table has the last word.
    if (bResult && bTest && !(level.flags & NV_PERF_CLOCK_LEVEL_FLAG_TEST_PASSED))
        bResult = 0;
    delete pTable;
    if (!bResult)
        return 0;

    if (IsMultiGpuClockControlLockingEnabled())
        LockClockControl(dwLevel, 1);
    return 1;
}

// Applies the clocks to the GPUs joined to the selected one by selecting each in turn. With the
// mode off or fewer than two GPUs it is a plain SetPerfClocks. The original selection is put back
// on the way out, also when a GPU cannot be selected; that case returns 0, and clocks already
// written to earlier GPUs stay.
int CNVAPIWrapper::SetMultiGpuPerfClocks(DWORD dwLevel, DWORD dwCore, DWORD dwMemory, DWORD dwShader, int bTest)
{
    DWORD dwMode = m_dwMultiGpuClockControl;
    if (dwMode == NVAPI_MULTIGPU_OFF || m_state.m_dwGpuCount < 2)
        return SetPerfClocks(dwLevel, dwCore, dwMemory, dwShader, bTest);

    DWORD dwSelected = m_state.m_dwSelectedGpu;
    // Tests and writes combine their results differently. A test starts at 1 and one rejection
    // makes it 0; a write starts at 0 and one success makes it 1. One success and one failure
    // therefore give 0 for a test and 1 for a write.
    int bResult = bTest ? 1 : 0;
    for (DWORD dwGpu = 0; dwGpu < m_state.m_dwGpuCount; dwGpu++)
    {
        if (!SelectGpu(dwGpu))
        {
            SelectGpu(dwSelected);
            return 0;
        }
        // The candidate must already be selected here: only the original index and the mode are
        // passed, so the GPU being judged is the current selection.
        if (!IsJoinedGpu(dwSelected, dwMode))
            continue;
        if (bTest)
        {
            // A GPU without test support is passed over and does not count as a rejection.
            if (IsPerfClocksTestSupported() && !SetPerfClocks(dwLevel, dwCore, dwMemory, dwShader, 1))
                bResult = 0;
        }
        else if (SetPerfClocks(dwLevel, dwCore, dwMemory, dwShader, 0))
            bResult = 1;
    }
    SelectGpu(dwSelected);
    return bResult;
}

// Needs both the wrapper's own switch and the driver's flag. Reading level 0 is enough, because
// the flag belongs to the whole table and not to a level.
int CNVAPIWrapper::IsPerfClocksTestSupported()
{
    if (!m_bPerfClocksTest)
        return 0;
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    NV_GPU_PERF_CLOCK_TABLE* pTable = new NV_GPU_PERF_CLOCK_TABLE;
    NvApiPrepareRecord(*pTable, NV_GPU_PERF_CLOCK_TABLE_VER);
    int bResult = 0;
    if (m_interface.GpuGetPerfClocks(m_state.m_hGpu, 0, pTable) == NVAPI_OK)
    {
        ApplyClockDomainIdWorkaround(pTable);
        bResult = (pTable->flags & NV_PERF_CLOCK_TABLE_FLAG_TEST_SUPPORTED) ? 1 : 0;
    }
    delete pTable;
    return bResult;
}

// P-state 2.0 GPUs are ruled out first, since absolute clocks are not set on them. The processor
// domain is then looked up in the level; dwLevel 0xFFFFFFFF checks the last level, not the current
// one.
int CNVAPIWrapper::IsShaderClockControlSupported(DWORD dwLevel)
{
    if (PS20_IsSupported() || !m_bShaderClock)
        return 0;
    NV_GPU_PERF_CLOCK_TABLE* pTable = new NV_GPU_PERF_CLOCK_TABLE;
    int bResult = 0;
    if (ReadPerfClockLevel(pTable, dwLevel, 0, NULL))
        bResult = FindClockDomainIndex(pTable, 0, NVAPI_CLOCK_DOMAIN_PROCESSOR) != 0xFFFFFFFF;
    delete pTable;
    return bResult;
}

// Divides the default shader clock by the default core clock, so changed settings do not alter the
// ratio: 1500000 over 600000 gives 2.5. Returns 0 when shader clocks are switched off, the read
// fails, a domain is missing or the default core clock is 0.
float CNVAPIWrapper::GetShaderClockRatio(DWORD dwLevel)
{
    if (!m_bShaderClock)
        return 0.0f;
    NV_GPU_PERF_CLOCK_TABLE* pTable = new NV_GPU_PERF_CLOCK_TABLE;
    float fRatio = 0.0f;
    if (ReadPerfClockLevel(pTable, dwLevel, 0, NULL))
    {
        DWORD dwCoreIndex = FindClockDomainIndex(pTable, 0, NVAPI_CLOCK_DOMAIN_GRAPHICS);
        DWORD dwShaderIndex = FindClockDomainIndex(pTable, 0, NVAPI_CLOCK_DOMAIN_PROCESSOR);
        if (dwCoreIndex != 0xFFFFFFFF && dwShaderIndex != 0xFFFFFFFF)
        {
            DWORD dwCoreDefault = pTable->entry[0].domain[dwCoreIndex].defaultClock;
            DWORD dwShaderDefault = pTable->entry[0].domain[dwShaderIndex].defaultClock;
            if (dwCoreDefault)
                fRatio = (float)dwShaderDefault / (float)dwCoreDefault;
        }
    }
    delete pTable;
    return fRatio;
}

// ---------------------------------------------------------------------------------------
// Live clocks

int CNVAPIWrapper::GetClocks(DWORD* pCore, DWORD* pMemory, DWORD* pShader, DWORD dwClockType)
{
    // With PLL monitoring on, the clocks come from a different record, and neither the capability
    // bit nor dwClockType plays a part.
    if (m_bPLLClockMonitoring)
    {
        NV_GPU_CLOCK_INFO_V2* pInfo = new NV_GPU_CLOCK_INFO_V2;
        NvApiPrepareRecord(*pInfo, NV_GPU_CLOCK_INFO_V2_VER);
        int bResult = m_interface.GpuGetAllClocks(m_state.m_hGpu, pInfo) == NVAPI_OK;
        if (bResult)
        {
            if (pCore)
                *pCore = pInfo->graphicsClock;
            if (pMemory)
                *pMemory = pInfo->memoryClock;
            if (pShader)
                *pShader = pInfo->processorClock;
        }
        delete pInfo;
        return bResult;
    }

    if (!(m_state.m_dwSelectedCaps & NVAPI_CAPS_ALL_CLOCK_FREQUENCIES))
        return 0;
    NV_GPU_CLOCK_FREQUENCIES_V2 freqs;
    NvApiPrepareRecord(freqs, NV_GPU_CLOCK_FREQUENCIES_V2_VER);
    // Only the low four bits reach the record: 0x12 asks for type 2.
    freqs.clockType = dwClockType & 15;
    if (m_interface.GpuGetAllClockFrequencies(m_state.m_hGpu, &freqs) != NVAPI_OK)
        return 0;
    // This record is indexed by the domain ID itself, so no search is needed, unlike in the
    // performance clock table.
    if (pCore)
        *pCore = freqs.domain[NVAPI_CLOCK_DOMAIN_GRAPHICS].frequency;
    if (pMemory)
        *pMemory = freqs.domain[NVAPI_CLOCK_DOMAIN_MEMORY].frequency;
    if (pShader)
        *pShader = freqs.domain[NVAPI_CLOCK_DOMAIN_PROCESSOR].frequency;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Performance states

DWORD CNVAPIWrapper::FindPstateIndex(NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwPstate)
{
    // Turns a P-state ID into a position in the record, as the two need not match. The 0xFFFFFFFF
    // for "not found" is also refused by the bounds checks of the two lookups below.
    if (!pInfo)
        return 0xFFFFFFFF;
    DWORD dwCount = BoundedCount(pInfo->numPstates, NV_PSTATES_MAX_PSTATES);
    for (DWORD dwIndex = 0; dwIndex < dwCount; dwIndex++)
        if (pInfo->pstates[dwIndex].pstateId == dwPstate)
            return dwIndex;
    return 0xFFFFFFFF;
}

DWORD CNVAPIWrapper::FindPstateClockIndex(NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwPstateIndex, DWORD dwDomain)
{
    if (!pInfo || dwPstateIndex >= BoundedCount(pInfo->numPstates, NV_PSTATES_MAX_PSTATES))
        return 0xFFFFFFFF;
    // The record has one clock count shared by its P-states, not a count per state.
    DWORD dwCount = BoundedCount(pInfo->numClocks, NV_PSTATES_MAX_CLOCKS);
    for (DWORD dwIndex = 0; dwIndex < dwCount; dwIndex++)
        if (pInfo->pstates[dwPstateIndex].clocks[dwIndex].domainId == dwDomain)
            return dwIndex;
    return 0xFFFFFFFF;
}

DWORD CNVAPIWrapper::FindPstateVoltageIndex(NV_GPU_PERF_PSTATES_INFO_V2* pInfo, DWORD dwPstateIndex,
                                            DWORD dwVoltageDomain)
{
    if (!pInfo || dwPstateIndex >= BoundedCount(pInfo->numPstates, NV_PSTATES_MAX_PSTATES))
        return 0xFFFFFFFF;
    // Voltages follow the same scheme, with one shared count limited to the array size.
    DWORD dwCount = BoundedCount(pInfo->numVoltages, NV_PSTATES_MAX_VOLTAGES);
    for (DWORD dwIndex = 0; dwIndex < dwCount; dwIndex++)
        if (pInfo->pstates[dwPstateIndex].voltages[dwIndex].domainId == dwVoltageDomain)
            return dwIndex;
    return 0xFFFFFFFF;
}

// Reads the clocks and core voltage of one P-state, with bDefaults asking the driver for default
// values. dwPstate 0xFFFFFFFF means the current state, which takes a second driver call. Outputs
// may be NULL, and an entry missing from the record leaves its output unchanged with a result of
// 1. A result of 0 means that the restore or read failed or the state was not found.
int CNVAPIWrapper::GetPstate(DWORD dwPstate, DWORD* pCore, DWORD* pMemory, DWORD* pShader, DWORD* pVoltage,
                             int bDefaults)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    NV_GPU_PERF_PSTATES_INFO_V2* pInfo = new NV_GPU_PERF_PSTATES_INFO_V2;
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES_INFO_V2_VER);
    _NvAPI_Status status = bDefaults
                               ? m_interface.GpuGetPstatesInfoEx(m_state.m_hGpu, pInfo, NV_GPU_PSTATES_INFO_FLAG_DEFAULTS)
                               : m_interface.GpuGetPstatesInfo(m_state.m_hGpu, pInfo);
    int bResult = 0;
    if (status == NVAPI_OK)
    {
        DWORD dwCurrent = dwPstate;
        // On failure dwCurrent is set back to 0xFFFFFFFF, so nothing the call may have written is
        // taken for a P-state.
        if (dwPstate == 0xFFFFFFFF && m_interface.GpuGetCurrentPstate(m_state.m_hGpu, &dwCurrent) != NVAPI_OK)
            dwCurrent = 0xFFFFFFFF;
        DWORD dwIndex = dwCurrent == 0xFFFFFFFF ? 0xFFFFFFFF : FindPstateIndex(pInfo, dwCurrent);
        if (dwIndex != 0xFFFFFFFF)
        {
            const NV_GPU_PSTATE& pstate = pInfo->pstates[dwIndex];
            DWORD dwClock;
            // The NULL test comes first, so the lookup runs only for a wanted value, and
            // 0xFFFFFFFF is caught before it could be used as an index.
            if (pCore && (dwClock = FindPstateClockIndex(pInfo, dwIndex, NVAPI_CLOCK_DOMAIN_GRAPHICS)) != 0xFFFFFFFF)
                *pCore = pstate.clocks[dwClock].freq;
            if (pMemory && (dwClock = FindPstateClockIndex(pInfo, dwIndex, NVAPI_CLOCK_DOMAIN_MEMORY)) != 0xFFFFFFFF)
                *pMemory = pstate.clocks[dwClock].freq;
            if (pShader &&
                (dwClock = FindPstateClockIndex(pInfo, dwIndex, NVAPI_CLOCK_DOMAIN_PROCESSOR)) != 0xFFFFFFFF)
                *pShader = pstate.clocks[dwClock].freq;
            DWORD dwVoltage;
            if (pVoltage &&
                (dwVoltage = FindPstateVoltageIndex(pInfo, dwIndex, NV_VOLTAGE_DOMAIN_CORE)) != 0xFFFFFFFF)
                *pVoltage = pstate.voltages[dwVoltage].mvolt;
            bResult = 1;
        }
    }
    delete pInfo;
    return bResult;
}

// Reads the whole record, changes one P-state and writes everything back, so the other states
// return as they were read. A clock or voltage of 0 leaves that entry alone. An unknown P-state
// gives 0 with nothing written, while a domain missing from a known state is skipped without
// failing the call.
int CNVAPIWrapper::SetPstate(DWORD dwPstate, DWORD dwCore, DWORD dwMemory, DWORD dwShader, DWORD dwVoltage)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    NV_GPU_PERF_PSTATES_INFO_V2* pInfo = new NV_GPU_PERF_PSTATES_INFO_V2;
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES_INFO_V2_VER);
    int bResult = 0;
    if (m_interface.GpuGetPstatesInfo(m_state.m_hGpu, pInfo) == NVAPI_OK)
    {
        // The requested voltage is replaced by the one FindClosestVoltage picks. If that is 0, the
        // test further down treats it as no request and the voltage entry stays as read.
        if (dwVoltage)
            dwVoltage = FindClosestVoltage(dwVoltage, NV_VOLTAGE_DOMAIN_CORE);
        DWORD dwIndex = FindPstateIndex(pInfo, dwPstate);
        if (dwIndex != 0xFFFFFFFF)
        {
            NV_GPU_PSTATE& pstate = pInfo->pstates[dwIndex];
            const struct
            {
                DWORD dwDomain;
                DWORD dwClock;
            } clocks[] = {{NVAPI_CLOCK_DOMAIN_GRAPHICS, dwCore},
                          {NVAPI_CLOCK_DOMAIN_MEMORY, dwMemory},
                          {NVAPI_CLOCK_DOMAIN_PROCESSOR, dwShader}};
            for (const auto& c : clocks)
            {
                if (!c.dwClock)
                    continue;
                DWORD dwClock = FindPstateClockIndex(pInfo, dwIndex, c.dwDomain);
                if (dwClock != 0xFFFFFFFF)
                    pstate.clocks[dwClock].freq = c.dwClock;
            }
            if (dwVoltage)
            {
                DWORD dwEntry = FindPstateVoltageIndex(pInfo, dwIndex, NV_VOLTAGE_DOMAIN_CORE);
                if (dwEntry != 0xFFFFFFFF)
                    pstate.voltages[dwEntry].mvolt = dwVoltage;
            }
            bResult = m_interface.GpuSetPstatesInfo(m_state.m_hGpu, pInfo) == NVAPI_OK;
        }
    }
    delete pInfo;
    return bResult;
}

// ---------------------------------------------------------------------------------------
// P-state 2.0 clock offsets

NV_GPU_PSTATE20_CLOCK_ENTRY* CNVAPIWrapper::PS20_FindClockEntry(NV_GPU_PERF_PSTATES20_INFO_V1* pInfo, DWORD dwPstate,
                                                                DWORD dwDomain)
{
    // The pointer returned from here on leads into pInfo, so it must not be used after that record
    // is deleted.
    if (!pInfo)
        return NULL;
    DWORD dwPstates = BoundedCount(pInfo->numPstates, NV_PSTATES20_MAX_PSTATES);
    DWORD dwClocks = BoundedCount(pInfo->numClocks, NV_PSTATES20_MAX_CLOCKS);
    for (DWORD dwIndex = 0; dwIndex < dwPstates; dwIndex++)
    {
        NV_GPU_PSTATE20& pstate = pInfo->pstates[dwIndex];
        if (pstate.pstateId != dwPstate)
            continue;
        for (DWORD dwClock = 0; dwClock < dwClocks; dwClock++)
            if (pstate.clocks[dwClock].domainId == dwDomain)
                return &pstate.clocks[dwClock];
        // The state was found but lacks the domain; a later entry with the same P-state ID would
        // not be searched.
        return NULL;
    }
    return NULL;
}

// Works on P-state 0 and turns the offsets into absolute clocks by adding them to the base
// frequency. Outputs may be NULL, and they stay untouched when the result is 0.
int CNVAPIWrapper::PS20_GetClock(DWORD dwDomain, DWORD* pCurrent, DWORD* pMinimum, DWORD* pMaximum, DWORD* pBase)
{
    NV_GPU_PERF_PSTATES20_INFO_V1* pInfo = new NV_GPU_PERF_PSTATES20_INFO_V1;
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
    int bResult = 0;
    if (m_interface.GpuGetPstates20(m_state.m_hGpu, pInfo) == NVAPI_OK)
    {
        NV_GPU_PSTATE20_CLOCK_ENTRY* pEntry = PS20_FindClockEntry(pInfo, 0, dwDomain);
        if (pEntry && pEntry->typeId == NV_PSTATE20_CLOCK_TYPE_SINGLE)
        {
            // The sum is made in signed numbers because offsets can be negative: a base of 3000000
            // with an offset of -200000 gives 2800000.
            if (pCurrent)
                *pCurrent = (DWORD)((LONG)pEntry->freq + pEntry->freqDelta);
            if (pMinimum)
                *pMinimum = (DWORD)((LONG)pEntry->freq + pEntry->freqDeltaMin);
            if (pMaximum)
                *pMaximum = (DWORD)((LONG)pEntry->freq + pEntry->freqDeltaMax);
            if (pBase)
                *pBase = pEntry->freq;
            bResult = 1;
        }
    }
    delete pInfo;
    return bResult;
}

int CNVAPIWrapper::PS20_GetCoreClock(DWORD* pCurrent, DWORD* pMinimum, DWORD* pMaximum, DWORD* pBase)
{
    return PS20_GetClock(NVAPI_CLOCK_DOMAIN_GRAPHICS, pCurrent, pMinimum, pMaximum, pBase);
}

int CNVAPIWrapper::PS20_GetMemoryClock(DWORD* pCurrent, DWORD* pMinimum, DWORD* pMaximum, DWORD* pBase)
{
    return PS20_GetClock(NVAPI_CLOCK_DOMAIN_MEMORY, pCurrent, pMinimum, pMaximum, pBase);
}

// Reads the offset and its limits for P-state 0 of the given GPU, which lets ProbeCaps ask about a
// GPU that is not selected. The values are relative to the base frequency and not clocks
// themselves, so the default reported is 0.
int CNVAPIWrapper::PS20_GetClockBoost(NvPhysicalGpuHandle__* hGpu, DWORD dwDomain, LONG* pOffset, LONG* pMinimum,
                                      LONG* pMaximum, LONG* pDefault)
{
    NV_GPU_PERF_PSTATES20_INFO_V1* pInfo = new NV_GPU_PERF_PSTATES20_INFO_V1;
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
    int bResult = 0;
    if (m_interface.GpuGetPstates20(hGpu, pInfo) == NVAPI_OK)
    {
        NV_GPU_PSTATE20_CLOCK_ENTRY* pEntry = PS20_FindClockEntry(pInfo, 0, dwDomain);
        if (pEntry)
        {
            if (pOffset)
                *pOffset = pEntry->freqDelta;
            if (pMinimum)
                *pMinimum = pEntry->freqDeltaMin;
            if (pMaximum)
                *pMaximum = pEntry->freqDeltaMax;
            if (pDefault)
                *pDefault = 0;
            bResult = 1;
        }
    }
    delete pInfo;
    return bResult;
}

// The overloads without a handle differ only in using the selected GPU.
int CNVAPIWrapper::PS20_GetClockBoost(DWORD dwDomain, LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault)
{
    return PS20_GetClockBoost(m_state.m_hGpu, dwDomain, pOffset, pMinimum, pMaximum, pDefault);
}

int CNVAPIWrapper::PS20_GetCoreClockBoost(LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault)
{
    return PS20_GetClockBoost(m_state.m_hGpu, NVAPI_CLOCK_DOMAIN_GRAPHICS, pOffset, pMinimum, pMaximum, pDefault);
}

int CNVAPIWrapper::PS20_GetCoreClockBoost(NvPhysicalGpuHandle__* hGpu, LONG* pOffset, LONG* pMinimum, LONG* pMaximum,
                                          LONG* pDefault)
{
    return PS20_GetClockBoost(hGpu, NVAPI_CLOCK_DOMAIN_GRAPHICS, pOffset, pMinimum, pMaximum, pDefault);
}

int CNVAPIWrapper::PS20_GetMemoryClockBoost(LONG* pOffset, LONG* pMinimum, LONG* pMaximum, LONG* pDefault)
{
    return PS20_GetClockBoost(m_state.m_hGpu, NVAPI_CLOCK_DOMAIN_MEMORY, pOffset, pMinimum, pMaximum, pDefault);
}

int CNVAPIWrapper::PS20_GetMemoryClockBoost(NvPhysicalGpuHandle__* hGpu, LONG* pOffset, LONG* pMinimum,
                                            LONG* pMaximum, LONG* pDefault)
{
    return PS20_GetClockBoost(hGpu, NVAPI_CLOCK_DOMAIN_MEMORY, pOffset, pMinimum, pMaximum, pDefault);
}

// Reaches an absolute clock through an offset: PS20_GetClock supplies the base and
// PS20_SetClockBoost writes the difference. A base that cannot be read or is 0 gives 0 with
// nothing written.
int CNVAPIWrapper::PS20_SetClock(DWORD dwDomain, DWORD dwClock)
{
    DWORD dwBase = 0;
    if (!PS20_GetClock(dwDomain, NULL, NULL, NULL, &dwBase) || dwBase == 0)
        return 0;
    // The unsigned difference wraps for a clock below the base, and the cast turns it back into a
    // negative offset: 800000 - 900000 becomes 0xFFFE7960, which is -100000.
    return PS20_SetClockBoost(dwDomain, (LONG)(dwClock - dwBase));
}

// Fills a small record instead of changing one that was read: one P-state, one clock and no base
// voltages, so only dwDomain in P-state 0 is described. nOffset counts from the base and not from
// the present offset, so 0 asks for the base clock. The limits from PS20_GetClockBoost are not
// applied here; the driver's status decides the result.
int CNVAPIWrapper::PS20_SetClockBoost(DWORD dwDomain, LONG nOffset)
{
    NV_GPU_PERF_PSTATES20_INFO_V1* pInfo = new NV_GPU_PERF_PSTATES20_INFO_V1;
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
    pInfo->numPstates = 1;
    pInfo->numClocks = 1;
    pInfo->numBaseVoltages = 0;
    pInfo->pstates[0].pstateId = 0;
    pInfo->pstates[0].clocks[0].domainId = dwDomain;
    pInfo->pstates[0].clocks[0].freqDelta = nOffset;
    int bResult = m_interface.GpuSetPstates20(m_state.m_hGpu, pInfo) == NVAPI_OK;
    delete pInfo;
    return bResult;
}

int CNVAPIWrapper::PS20_SetCoreClock(DWORD dwClock)
{
    return PS20_SetClock(NVAPI_CLOCK_DOMAIN_GRAPHICS, dwClock);
}

int CNVAPIWrapper::PS20_SetMemoryClock(DWORD dwClock)
{
    return PS20_SetClock(NVAPI_CLOCK_DOMAIN_MEMORY, dwClock);
}

int CNVAPIWrapper::PS20_SetCoreClockBoost(LONG nOffset)
{
    return PS20_SetClockBoost(NVAPI_CLOCK_DOMAIN_GRAPHICS, nOffset);
}

int CNVAPIWrapper::PS20_SetMemoryClockBoost(LONG nOffset)
{
    return PS20_SetClockBoost(NVAPI_CLOCK_DOMAIN_MEMORY, nOffset);
}

// ---------------------------------------------------------------------------------------
// Performance policies

DWORD CNVAPIWrapper::GetSupportedPerfPoliciesMask()
{
    NV_GPU_PERF_POLICIES_INFO_PARAMS_V1 info;
    NvApiPrepareRecord(info, NV_GPU_PERF_POLICIES_INFO_PARAMS_V1_VER);
    // A failed call and a GPU without policies both give 0, so callers cannot tell them apart.
    if (m_interface.GpuPerfPoliciesGetInfo(m_state.m_hGpu, &info) != NVAPI_OK)
        return 0;
    return info.supportedMask;
}

DWORD CNVAPIWrapper::GetActivePerfPoliciesMask()
{
    NV_GPU_PERF_POLICIES_INFO_PARAMS_V1 info;
    NvApiPrepareRecord(info, NV_GPU_PERF_POLICIES_INFO_PARAMS_V1_VER);
    if (m_interface.GpuPerfPoliciesGetInfo(m_state.m_hGpu, &info) != NVAPI_OK)
        return 0;
    NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1 status;
    NvApiPrepareRecord(status, NV_GPU_PERF_POLICIES_STATUS_PARAMS_V1_VER);
    // The status request carries the supported mask from the info call, which fixes the order of
    // the two calls.
    status.supportedMask = info.supportedMask;
    if (m_interface.GpuPerfPoliciesGetStatus(m_state.m_hGpu, &status) != NVAPI_OK)
        return 0;
    return status.activeMask;
}

int CNVAPIWrapper::IsPerfPolicySupported(DWORD dwPolicy)
{
    // The remainder keeps the shift below 32, the width of the mask, because C++ leaves larger
    // shifts undefined. Policy 33 therefore tests bit 1. The mask is read from the driver anew on
    // each call.
    return (GetSupportedPerfPoliciesMask() >> (dwPolicy % 32)) & 1;
}

int CNVAPIWrapper::IsPerfPolicyActive(DWORD dwPolicy)
{
    // Picks the bit by the same rule from the active mask, which takes two driver calls per test.
    return (GetActivePerfPoliciesMask() >> (dwPolicy % 32)) & 1;
}
