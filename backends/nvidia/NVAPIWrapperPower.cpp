// CNVAPIWrapper: core voltage, voltage offsets, power and thermal limits, power readings
// and temperatures of the selected GPU. Voltages in mV (driver records in uV), power
// limits and relative power in whole percent (driver records in 1/1000 percent),
// temperatures in whole degrees C (thermal policy records in degrees C x 256); divisions
// truncate toward zero.
#include "NVAPIWrapper.h"

#include <memory>

#include "NvApiEntryPoints.h"

namespace
{
// Holds an entry count reported by the driver to the size of the array it describes, so that the
// loops below can't run past the record.
DWORD Bounded(DWORD dwCount, DWORD dwMax)
{
    return dwCount < dwMax ? dwCount : dwMax;
}

// mV to uV, kept inside the 32-bit range of the driver's offset words.
LONG MilliToMicro(LONG nMilli)
{
    // The limit is 2147483 mV. A request of 3000000 mV is cut to it and becomes 2147483000 uV,
    // where the plain product would overflow a 32-bit LONG. The check has to come before the
    // multiplication.
    const LONG nLimit = 0x7FFFFFFF / 1000;
    if (nMilli > nLimit)
        nMilli = nLimit;
    if (nMilli < -nLimit)
        nMilli = -nLimit;
    return nMilli * 1000;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Core voltage

DWORD CNVAPIWrapper::GetCurrentVoltage()
{
    // Three sources are tried in turn. The client voltage rail comes first, on GPUs with a V/F
    // curve, and a reading of 0 there counts as no answer and moves on to the next source.
    if (VFCurve_IsSupported())
    {
        DWORD dwVoltage = 0;
        if (ClientVoltageRail_GetStatus(&dwVoltage) && dwVoltage)
            return dwVoltage;
    }
    if (m_state.m_dwSelectedCaps & NVAPI_CAPS_VOLTAGE_DOMAINS_STATUS)
    {
        NV_GPU_VOLTAGE_DOMAINS_STATUS_V1 status;
        NvApiPrepareRecord(status, NV_GPU_VOLTAGE_DOMAINS_STATUS_V1_VER);
        if (m_interface.GpuGetVoltageDomainsStatus(m_state.m_hGpu, &status) == NVAPI_OK)
        {
            DWORD dwCount = Bounded(status.count, NV_VOLTAGE_DOMAINS_MAX);
            // The first core entry decides and its value is returned even when it is 0. Only a
            // failed call or a record without a core entry leads on to the P-state reading.
            for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
                if (status.entries[dwEntry].domainId == NV_VOLTAGE_DOMAIN_CORE)
                    return status.entries[dwEntry].volt / 1000;
        }
    }
    // Last source: the voltage GetPstate reports. A result of 0 from this method means that no
    // source gave a voltage.
    DWORD dwVoltage = 0;
    if (!GetPstate(0xFFFFFFFF, NULL, NULL, NULL, &dwVoltage, 0))
        return 0;
    return dwVoltage;
}

// Finds the lowest and highest voltage, in mV, in the driver's table for one domain. The outputs
// are written only on success and either may be NULL.
int CNVAPIWrapper::GetVoltageRange(DWORD dwDomain, DWORD* pMin, DWORD* pMax)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    std::unique_ptr<NV_GPU_PERF_VOLTAGES> pVoltages(new NV_GPU_PERF_VOLTAGES);
    NvApiPrepareRecord(*pVoltages, NV_GPU_PERF_VOLTAGES_VER);
    if (m_interface.GpuGetVoltages(m_state.m_hGpu, pVoltages.get()) != NVAPI_OK)
        return 0;
    DWORD dwDomains = Bounded(pVoltages->numDomains, NV_PERF_VOLTAGES_MAX_DOMAINS);
    for (DWORD dwEntry = 0; dwEntry < dwDomains; dwEntry++)
    {
        const NV_GPU_PERF_VOLTAGE_DOMAIN& domain = pVoltages->domains[dwEntry];
        DWORD dwValues = Bounded(domain.numValues, NV_PERF_VOLTAGES_MAX_VALUES);
        // Entries of other domains and empty ones are passed over; the second test also guarantees
        // that values[0] below exists.
        if (domain.domainId != dwDomain || dwValues == 0)
            continue;
        // Both bounds start from the first value, so the table needn't be sorted: 850, 1050, 900
        // gives 850 to 1050.
        DWORD dwMin = domain.values[0].mvolt, dwMax = domain.values[0].mvolt;
        for (DWORD dwValue = 1; dwValue < dwValues; dwValue++)
        {
            DWORD dwCandidate = domain.values[dwValue].mvolt;
            if (dwCandidate < dwMin)
                dwMin = dwCandidate;
            if (dwCandidate > dwMax)
                dwMax = dwCandidate;
        }
        // A maximum of 0 means that the entry holds nothing but zeros. The search goes on, as a
        // later entry of the same domain may have real values.
        if (dwMax == 0)
            continue;
        if (pMin)
            *pMin = dwMin;
        if (pMax)
            *pMax = dwMax;
        return 1;
    }
    return 0;
}

// Returns the table voltage of the domain nearest to dwVoltage, both in mV. A result of 0 stands
// for a failed read, an unknown domain or an entry without values, so callers must check for it.
DWORD CNVAPIWrapper::FindClosestVoltage(DWORD dwVoltage, DWORD dwDomain)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    std::unique_ptr<NV_GPU_PERF_VOLTAGES> pVoltages(new NV_GPU_PERF_VOLTAGES);
    NvApiPrepareRecord(*pVoltages, NV_GPU_PERF_VOLTAGES_VER);
    if (m_interface.GpuGetVoltages(m_state.m_hGpu, pVoltages.get()) != NVAPI_OK)
        return 0;
    DWORD dwDomains = Bounded(pVoltages->numDomains, NV_PERF_VOLTAGES_MAX_DOMAINS);
    for (DWORD dwEntry = 0; dwEntry < dwDomains; dwEntry++)
    {
        const NV_GPU_PERF_VOLTAGE_DOMAIN& domain = pVoltages->domains[dwEntry];
        if (domain.domainId != dwDomain)
            continue;
        // The first entry of the domain decides; on equal distances the earlier value wins.
        DWORD dwValues = Bounded(domain.numValues, NV_PERF_VOLTAGES_MAX_VALUES);
        DWORD dwResult = 0, dwBestDistance = 0;
        for (DWORD dwValue = 0; dwValue < dwValues; dwValue++)
        {
            DWORD dwCandidate = domain.values[dwValue].mvolt;
            // The smaller value is subtracted from the larger because the type is unsigned; a
            // negative difference would wrap to a huge distance.
            DWORD dwDistance = dwCandidate > dwVoltage ? dwCandidate - dwVoltage : dwVoltage - dwCandidate;
            // The first value is taken unconditionally, since the starting distance of 0 could not
            // be beaten. For a request of 925 with values 900 and 950, both distances are 25 and
            // the strict comparison keeps 900.
            if (dwValue == 0 || dwDistance < dwBestDistance)
            {
                dwBestDistance = dwDistance;
                dwResult = dwCandidate;
            }
        }
        return dwResult;
    }
    return 0;
}

// Shorthand for the overload below, with the selected GPU's handle.
int CNVAPIWrapper::ClientVoltageRail_GetStatus(DWORD* pVoltage)
{
    return ClientVoltageRail_GetStatus(m_state.m_hGpu, pVoltage);
}

// Takes the handle as a parameter, so a GPU other than the selected one can be read without
// changing the selection.
int CNVAPIWrapper::ClientVoltageRail_GetStatus(NvPhysicalGpuHandle__* hGpu, DWORD* pVoltage)
{
    NV_GPU_CLIENT_VOLTAGE_RAILS_STATUS_V1 status;
    NvApiPrepareRecord(status, NV_GPU_CLIENT_VOLTAGE_RAILS_STATUS_V1_VER);
    if (NvAPI_GPU_ClientVoltageRailsGetStatus(hGpu, &status) != NVAPI_OK)
        return 0;
    // Only the first rail is looked at; if it isn't the core rail the call fails rather than
    // report another rail's voltage.
    if (status.rails[0].railId != NV_VOLTAGE_DOMAIN_CORE)
        return 0;
    // uV to mV, cut to whole millivolts: 1043750 uV is reported as 1043.
    if (pVoltage)
        *pVoltage = status.rails[0].volt / 1000;
    return 1;
}

// Reads back the percentage that ClientVoltageRail_SetControl writes. This is a percent setting,
// unlike the P-state 2.0 offsets below, which are in mV.
int CNVAPIWrapper::ClientVoltageRail_GetControl(LONG* pPercent)
{
    NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1 control;
    NvApiPrepareRecord(control, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1_VER);
    if (NvAPI_GPU_ClientVoltageRailsGetControl(m_state.m_hGpu, &control) != NVAPI_OK)
        return 0;
    if (pPercent)
        *pPercent = control.percent;
    return 1;
}

void CNVAPIWrapper::ClientVoltageRail_SetControl(LONG nPercent)
{
    NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1 control;
    NvApiPrepareRecord(control, NV_GPU_CLIENT_VOLTAGE_RAILS_CONTROL_V1_VER);
    // Only the low byte of the request reaches the record, so the caller must pass a percentage
    // that fits in one byte.
    control.percent = (BYTE)(nPercent & 0xFF);
    // The driver's status is not passed on. A caller that needs to know whether the setting took
    // effect has to read it back with ClientVoltageRail_GetControl.
    NvAPI_GPU_ClientVoltageRailsSetControl(m_state.m_hGpu, &control);
}

// ---------------------------------------------------------------------------------------
// P-state 2.0 voltage offsets (P-state 0)

namespace
{
// The offset, its range (uV to mV) and the default offset (0) of a voltage entry.
int CopyVoltageBoost(const NV_GPU_PSTATE20_VOLTAGE_ENTRY* pEntry, LONG* pOffset, LONG* pMin, LONG* pMax,
                     LONG* pDefault)
{
    // Accepts the finders' NULL directly, so a missing entry becomes a result of 0 and the getters
    // needn't test for it themselves.
    if (!pEntry)
        return 0;
    // Division truncates toward zero for either sign: 12500 uV gives 12 mV and -12500 uV gives -12
    // mV.
    if (pOffset)
        *pOffset = pEntry->voltDelta / 1000;
    if (pMin)
        *pMin = pEntry->voltDeltaMin / 1000;
    if (pMax)
        *pMax = pEntry->voltDeltaMax / 1000;
    if (pDefault)
        *pDefault = 0;
    return 1;
}
}  // namespace

// The result points into the caller's record and is valid only as long as that record lives and
// isn't filled again. NULL means that the P-state or the domain isn't there.
NV_GPU_PSTATE20_VOLTAGE_ENTRY* CNVAPIWrapper::PS20_FindVoltageEntry(NV_GPU_PERF_PSTATES20_INFO_V1* pInfo,
                                                                    DWORD dwPstate, DWORD dwDomain)
{
    if (!pInfo)
        return NULL;
    // The number of base voltages is stored once for the whole record and applies to every P-state
    // in it.
    DWORD dwPstates = Bounded(pInfo->numPstates, NV_PSTATES20_MAX_PSTATES);
    DWORD dwVoltages = Bounded(pInfo->numBaseVoltages, NV_PSTATES20_MAX_BASE_VOLTAGES);
    for (DWORD dwIndex = 0; dwIndex < dwPstates; dwIndex++)
    {
        NV_GPU_PSTATE20& pstate = pInfo->pstates[dwIndex];
        if (pstate.pstateId != dwPstate)
            continue;
        for (DWORD dwVoltage = 0; dwVoltage < dwVoltages; dwVoltage++)
            if (pstate.baseVoltages[dwVoltage].domainId == dwDomain)
                return &pstate.baseVoltages[dwVoltage];
        // The first entry with the wanted P-state decides; later ones are not searched even if it
        // lacks the domain.
        return NULL;
    }
    return NULL;
}

// Counterpart of PS20_FindVoltageEntry for the over-voltage list of the V2 record. That list
// belongs to the record as a whole, so no P-state is asked for. The result again points into
// pInfo.
NV_GPU_PSTATE20_VOLTAGE_ENTRY* CNVAPIWrapper::PS20_FindRelVoltageEntry(_NV_GPU_PERF_PSTATES20_INFO_V2* pInfo,
                                                                       DWORD dwDomain)
{
    if (!pInfo)
        return NULL;
    DWORD dwEntries = Bounded(pInfo->numOverVoltages, NV_PSTATES20_MAX_OVER_VOLTAGES);
    for (DWORD dwEntry = 0; dwEntry < dwEntries; dwEntry++)
        if (pInfo->overVoltages[dwEntry].domainId == dwDomain)
            return &pInfo->overVoltages[dwEntry];
    return NULL;
}

// Reads the offset and its range from P-state 0 of a V1 record. The found entry lies inside pInfo,
// so it is copied out before the record is freed on return.
int CNVAPIWrapper::PS20_GetVoltageBoost(DWORD dwDomain, LONG* pOffset, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    std::unique_ptr<NV_GPU_PERF_PSTATES20_INFO_V1> pInfo(new NV_GPU_PERF_PSTATES20_INFO_V1);
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
    if (m_interface.GpuGetPstates20(m_state.m_hGpu, pInfo.get()) != NVAPI_OK)
        return 0;
    return CopyVoltageBoost(PS20_FindVoltageEntry(pInfo.get(), 0, dwDomain), pOffset, pMin, pMax, pDefault);
}

int CNVAPIWrapper::PS20_GetRelVoltageBoost(DWORD dwDomain, LONG* pOffset, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    std::unique_ptr<_NV_GPU_PERF_PSTATES20_INFO_V2> pInfo(new _NV_GPU_PERF_PSTATES20_INFO_V2);
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V2_VER);
    // The interface takes a V1 pointer for both layouts. The version set by NvApiPrepareRecord
    // tells the driver that a V2 record lies behind it, so the version and the allocated type must
    // always be changed together.
    if (m_interface.GpuGetPstates20(m_state.m_hGpu, reinterpret_cast<NV_GPU_PERF_PSTATES20_INFO_V1*>(pInfo.get())) !=
        NVAPI_OK)
        return 0;
    return CopyVoltageBoost(PS20_FindRelVoltageEntry(pInfo.get(), dwDomain), pOffset, pMin, pMax, pDefault);
}

int CNVAPIWrapper::PS20_IsRelVoltageSupported()
{
    // With the flag off the driver isn't asked at all, and the core voltage methods below use the
    // P-state 0 entry.
    if (!m_bPS20RelVoltageControl)
        return 0;
    LONG nMax = 0;
    // An entry alone isn't enough: a maximum of 0 counts as unsupported, and so does a failed
    // read.
    return PS20_GetRelVoltageBoost(NV_VOLTAGE_DOMAIN_CORE, NULL, NULL, &nMax, NULL) && nMax != 0;
}

// Writes the offset of one domain in P-state 0. Unlike PS20_SetRelVoltageBoost it doesn't read the
// driver's range first; the value is only kept inside 32 bits, and the driver's status decides the
// result.
int CNVAPIWrapper::PS20_SetVoltageBoost(DWORD dwDomain, LONG nVoltage)
{
    std::unique_ptr<NV_GPU_PERF_PSTATES20_INFO_V1> pInfo(new NV_GPU_PERF_PSTATES20_INFO_V1);
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
    // The counts tell the driver which parts of the record are filled in: one P-state with one
    // voltage entry and no clocks, so this request carries no clock offsets.
    pInfo->numPstates = 1;
    pInfo->numClocks = 0;
    pInfo->numBaseVoltages = 1;
    pInfo->pstates[0].pstateId = 0;
    pInfo->pstates[0].baseVoltages[0].domainId = dwDomain;
    pInfo->pstates[0].baseVoltages[0].voltDelta = MilliToMicro(nVoltage);
    return m_interface.GpuSetPstates20(m_state.m_hGpu, pInfo.get()) == NVAPI_OK;
}

int CNVAPIWrapper::PS20_SetRelVoltageBoost(DWORD dwDomain, LONG nVoltage)
{
    std::unique_ptr<_NV_GPU_PERF_PSTATES20_INFO_V2> pInfo(new _NV_GPU_PERF_PSTATES20_INFO_V2);
    // These stay 0 when the read fails or the domain has no entry, which switches off the clamping
    // below; the request is then sent as it came.
    LONG nMin = 0, nMax = 0;
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V2_VER);
    if (m_interface.GpuGetPstates20(m_state.m_hGpu, reinterpret_cast<NV_GPU_PERF_PSTATES20_INFO_V1*>(pInfo.get())) ==
        NVAPI_OK)
    {
        NV_GPU_PSTATE20_VOLTAGE_ENTRY* pEntry = PS20_FindRelVoltageEntry(pInfo.get(), dwDomain);
        if (pEntry)
        {
            // The limits are copied out in uV because pEntry points into the record that is
            // prepared again for the write.
            nMin = pEntry->voltDeltaMin;
            nMax = pEntry->voltDeltaMax;
        }
    }

    LONG nValue = MilliToMicro(nVoltage);
    // The getter truncates to whole mV, so a maximum of 87500 uV is shown as 87. A request for 87
    // becomes 87000, which is 500 short of the maximum and is raised to 87500. Without that last
    // step the top of the range could not be reached.
    if (nMax != 0)
    {
        if (nValue < nMin)
            nValue = nMin;
        if (nValue > nMax)
            nValue = nMax;
        // A request within the last millivolt below the maximum takes the maximum.
        if (nMax - nValue < 1000)
            nValue = nMax;
    }

    // The same buffer now becomes the request, with a single over-voltage entry. It must be
    // prepared after the limits are taken from it and before the new fields are set.
    NvApiPrepareRecord(*pInfo, NV_GPU_PERF_PSTATES20_INFO_V2_VER);
    pInfo->numOverVoltages = 1;
    pInfo->overVoltages[0].domainId = dwDomain;
    pInfo->overVoltages[0].voltDelta = nValue;
    return m_interface.GpuSetPstates20(m_state.m_hGpu, reinterpret_cast<NV_GPU_PERF_PSTATES20_INFO_V1*>(pInfo.get())) ==
           NVAPI_OK;
}

// Uses the same test as PS20_SetCoreVoltageBoost, so that the offset read is the one that gets
// written. When the relative control is enabled, the test itself costs one extra driver read.
int CNVAPIWrapper::PS20_GetCoreVoltageBoost(LONG* pOffset, LONG* pMin, LONG* pMax, LONG* pDefault)
{
    if (PS20_IsRelVoltageSupported())
        return PS20_GetRelVoltageBoost(NV_VOLTAGE_DOMAIN_CORE, pOffset, pMin, pMax, pDefault);
    return PS20_GetVoltageBoost(NV_VOLTAGE_DOMAIN_CORE, pOffset, pMin, pMax, pDefault);
}

// Takes mV, as PS20_GetCoreVoltageBoost reports them. Only the relative road clamps to the
// driver's range.
int CNVAPIWrapper::PS20_SetCoreVoltageBoost(LONG nVoltage)
{
    if (PS20_IsRelVoltageSupported())
        return PS20_SetRelVoltageBoost(NV_VOLTAGE_DOMAIN_CORE, nVoltage);
    return PS20_SetVoltageBoost(NV_VOLTAGE_DOMAIN_CORE, nVoltage);
}

// ---------------------------------------------------------------------------------------
// Power

namespace
{
// Reads the driver's power policy information into info: its power-limit policy, or NULL.
const NV_GPU_CLIENT_POWER_POLICY_INFO* ReadPowerLimitPolicy(CNVAPIInterface& nvapi, NvPhysicalGpuHandle__* hGpu,
                                                            NV_GPU_CLIENT_POWER_POLICIES_INFO_V1& info)
{
    NvApiPrepareRecord(info, NV_GPU_CLIENT_POWER_POLICIES_INFO_V1_VER);
    // A successful call isn't enough; the record must also be marked valid before its entries are
    // used.
    if (nvapi.GpuClientPowerPoliciesGetInfo(hGpu, &info) != NVAPI_OK || !info.valid)
        return NULL;
    // The returned pointer refers to an entry of the caller's info, which therefore has to outlive
    // it. This is why the callers below declare the record themselves.
    DWORD dwCount = Bounded(info.count, NV_POWER_POLICIES_MAX);
    for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
        if (info.entries[dwEntry].policyId == NV_POWER_POLICY_ID_LIMIT)
            return &info.entries[dwEntry];
    return NULL;
}
}  // namespace

// The limits are cut to whole percent, so a maximum of 120500 is reported as 120. SetPowerControl
// makes up for the lost fraction at the top of the range.
int CNVAPIWrapper::GetPowerControlRange(LONG* pMin, LONG* pMax, LONG* pDefault)
{
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V1 info;
    const NV_GPU_CLIENT_POWER_POLICY_INFO* pPolicy = ReadPowerLimitPolicy(m_interface, m_state.m_hGpu, info);
    if (!pPolicy)
        return 0;
    if (pMin)
        *pMin = (LONG)(pPolicy->minPower / 1000);
    if (pMax)
        *pMax = (LONG)(pPolicy->maxPower / 1000);
    if (pDefault)
        *pDefault = (LONG)(pPolicy->defaultPower / 1000);
    return 1;
}

int CNVAPIWrapper::GetPowerControl(LONG* pPercent)
{
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V1 info;
    NvApiPrepareRecord(info, NV_GPU_CLIENT_POWER_POLICIES_INFO_V1_VER);
    // Nothing is taken from the information record except its valid mark, which decides whether
    // the status is worth asking for.
    if (m_interface.GpuClientPowerPoliciesGetInfo(m_state.m_hGpu, &info) != NVAPI_OK || !info.valid)
        return 0;
    NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1 status;
    NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1_VER);
    if (m_interface.GpuClientPowerPoliciesGetStatus(m_state.m_hGpu, &status) != NVAPI_OK)
        return 0;
    DWORD dwCount = Bounded(status.count, NV_POWER_POLICIES_MAX);
    for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
    {
        // The limit policy is found by ID because its position in the list isn't assumed. If it is
        // missing the method fails and leaves pPercent untouched.
        if (status.entries[dwEntry].policyId != NV_POWER_POLICY_ID_LIMIT)
            continue;
        if (pPercent)
            *pPercent = (LONG)(status.entries[dwEntry].power / 1000);
        return 1;
    }
    return 0;
}

void CNVAPIWrapper::SetPowerControl(LONG nPercent)
{
    NV_GPU_CLIENT_POWER_POLICIES_INFO_V1 info;
    const NV_GPU_CLIENT_POWER_POLICY_INFO* pPolicy = ReadPowerLimitPolicy(m_interface, m_state.m_hGpu, info);
    if (!pPolicy)
        return;
    // Unsigned comparisons: a negative request ends as the maximum.
    DWORD dwValue = (DWORD)nPercent * 1000u;
    // Raises a request below the minimum to the exact driver value, including a fraction of a
    // percent that the whole-percent range can't show.
    if (dwValue < pPolicy->minPower)
        dwValue = pPolicy->minPower;
    // A request less than one percent below the maximum takes the maximum. With maxPower 120500, a
    // request of 120 gives 120000, which is above 119500, so 120500 is sent. A request of 119
    // gives 119000 and stays.
    if (dwValue > pPolicy->maxPower - 1000u)
        dwValue = pPolicy->maxPower;

    NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1 status;
    NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1_VER);
    // The status record doubles as the request: one entry, for the limit policy alone. The
    // driver's answer is dropped, so a caller confirms the change through GetPowerControl.
    status.count = 1;
    status.entries[0].policyId = NV_POWER_POLICY_ID_LIMIT;
    status.entries[0].flags = 0;
    status.entries[0].power = dwValue;
    m_interface.GpuClientPowerPoliciesSetStatus(m_state.m_hGpu, &status);
}

int CNVAPIWrapper::GetRelPower(LONG* pPercent)
{
    NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1 status;
    NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_TOPOLOGY_STATUS_V1_VER);
    if (m_interface.GpuClientPowerTopologyGetStatus(m_state.m_hGpu, &status) != NVAPI_OK)
        return 0;
    DWORD dwCount = Bounded(status.count, 4);
    // In order of preference: the normalized total, then the plain total.
    const DWORD dwChannels[] = {NV_POWER_TOPOLOGY_CHANNEL_NORMALIZED_TOTAL, NV_POWER_TOPOLOGY_CHANNEL_TOTAL};
    // Starting at 1 skips the normalized channel when its monitoring is switched off. When it is
    // on but the driver lists no such channel, the second pass falls back to the plain total.
    for (DWORD dwTry = m_bNormalizedTotalPowerMonitoring ? 0 : 1; dwTry < 2; dwTry++)
    {
        for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
        {
            if (status.entries[dwEntry].channelId != dwChannels[dwTry])
                continue;
            if (pPercent)
                *pPercent = (LONG)(status.entries[dwEntry].power / 1000);
            return 1;
        }
    }
    return 0;
}

// Needs the power monitor capability of the selected GPU; without it the driver isn't called. The
// reading is handed on in the driver's own unit, without the division by 1000 that GetRelPower
// applies.
int CNVAPIWrapper::GetAbsPower(LONG* pValue)
{
    if (!(m_state.m_dwSelectedCaps & NVAPI_CAPS_POWER_MONITOR))
        return 0;
    std::unique_ptr<NV_GPU_POWER_MONITOR_GET_STATUS_V2> pStatus(new NV_GPU_POWER_MONITOR_GET_STATUS_V2);
    NvApiPrepareRecord(*pStatus, NV_GPU_POWER_MONITOR_GET_STATUS_V2_VER);
    if (m_interface.NvAPI_GPU_PowerMonitorGetStatus(m_state.m_hGpu, pStatus.get()) != NVAPI_OK)
        return 0;
    if (pValue)
        *pValue = (LONG)pStatus->power;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Thermal

namespace
{
// Thermal limits travel as one LONG: whole degrees in the low 16 bits, priority flags above them.
// A default of 83 degrees with priority support is 0x10053, and a current limit of 83 with
// priority on is 0x20053.
const LONG THERMAL_PRIORITY_SUPPORTED = 0x10000;
const LONG THERMAL_PRIORITY_ON = 0x20000;

// The thermal-limit policy of an information record that was read, or NULL.
const NV_GPU_CLIENT_THERMAL_POLICY_INFO* FindThermalLimitPolicy(const _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2& info)
{
    // Bit 0 of the flags must be set before the entries are used, as GetThermalControl also
    // demands.
    if (!(info.flags & 1))
        return NULL;
    DWORD dwCount = Bounded(info.count, NV_THERMAL_POLICIES_MAX);
    for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
        if (info.entries[dwEntry].policyId == NV_THERMAL_POLICY_ID_LIMIT)
            return &info.entries[dwEntry];
    return NULL;
}

// Reads the driver's thermal policy information into info: its thermal-limit policy, or
// NULL.
const NV_GPU_CLIENT_THERMAL_POLICY_INFO* ReadThermalLimitPolicy(CNVAPIInterface& nvapi, NvPhysicalGpuHandle__* hGpu,
                                                                _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2& info)
{
    NvApiPrepareRecord(info, NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2_VER);
    // The policy returned below lies inside the caller's info, so that record must stay alive and
    // unchanged while the pointer is in use.
    if (nvapi.GpuClientThermalPoliciesGetInfo(hGpu, &info) != NVAPI_OK)
        return NULL;
    return FindThermalLimitPolicy(info);
}
}  // namespace

int CNVAPIWrapper::GetThermalControlRange(LONG* pMin, LONG* pMax, LONG* pDefault)
{
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2 info;
    const NV_GPU_CLIENT_THERMAL_POLICY_INFO* pPolicy = ReadThermalLimitPolicy(m_interface, m_state.m_hGpu, info);
    if (!pPolicy)
        return 0;
    // Degrees x 256 to whole degrees: 22784 gives 89.
    if (pMin)
        *pMin = pPolicy->minTemp / 256;
    if (pMax)
        *pMax = pPolicy->maxTemp / 256;
    if (pDefault)
    {
        *pDefault = pPolicy->defaultTemp / 256;
        // Only the default carries the support flag; the minimum and maximum are plain
        // temperatures. Callers must mask the default with 0xFFFF before treating it as degrees.
        if (pPolicy->flags & NV_THERMAL_POLICY_FLAG_PRIORITY)
            *pDefault |= THERMAL_PRIORITY_SUPPORTED;
    }
    return 1;
}

// Reads the current limit in two steps: the information record tells which policies exist, and the
// status record, filled with their IDs, brings back their limits.
int CNVAPIWrapper::GetThermalControl(LONG* pLimit)
{
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2 info;
    NvApiPrepareRecord(info, NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2_VER);
    if (m_interface.GpuClientThermalPoliciesGetInfo(m_state.m_hGpu, &info) != NVAPI_OK || !(info.flags & 1))
        return 0;
    const NV_GPU_CLIENT_THERMAL_POLICY_INFO* pPolicy = FindThermalLimitPolicy(info);
    // A missing limit policy isn't an error here. It only means that the priority flag won't be
    // reported.
    int bPriority = pPolicy && (pPolicy->flags & NV_THERMAL_POLICY_FLAG_PRIORITY);

    _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2 status;
    NvApiPrepareRecord(status, NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2_VER);
    DWORD dwInfoCount = Bounded(info.count, NV_THERMAL_POLICIES_MAX);
    // The status record goes in as a question as well: it names the policies whose state is
    // wanted, so count and IDs must be set after the record is prepared and before the call.
    status.count = dwInfoCount;
    for (DWORD dwEntry = 0; dwEntry < dwInfoCount; dwEntry++)
        status.entries[dwEntry].policyId = info.entries[dwEntry].policyId;
    if (m_interface.GpuClientThermalPoliciesGetStatus(m_state.m_hGpu, &status) != NVAPI_OK || status.count == 0)
        return 0;
    // The driver may have changed the count, so it is bounded afresh instead of reusing
    // dwInfoCount.
    DWORD dwCount = Bounded(status.count, NV_THERMAL_POLICIES_MAX);
    for (DWORD dwEntry = 0; dwEntry < dwCount; dwEntry++)
    {
        const NV_GPU_CLIENT_THERMAL_POLICY_STATUS& entry = status.entries[dwEntry];
        if (entry.policyId != NV_THERMAL_POLICY_ID_LIMIT)
            continue;
        if (pLimit)
        {
            *pLimit = entry.limit / 256;
            // The flag is reported only if the policy supports priority and the status has it on,
            // so a stray status bit on other GPUs isn't shown as a setting.
            if (bPriority && (entry.flags & 1))
                *pLimit |= THERMAL_PRIORITY_ON;
        }
        return 1;
    }
    return 0;
}

// Accepts the packed form that GetThermalControl returns, so a value read there can be written
// back unchanged. Without a thermal-limit policy nothing is sent.
void CNVAPIWrapper::SetThermalControl(LONG nLimit)
{
    // Drops the priority flags, which would otherwise be multiplied into the temperature: 0x20053
    // leaves 83.
    LONG nTemperature = nLimit & 0xFFFF;
    _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2 info;
    const NV_GPU_CLIENT_THERMAL_POLICY_INFO* pPolicy = ReadThermalLimitPolicy(m_interface, m_state.m_hGpu, info);
    if (!pPolicy)
        return;
    // Now in the driver's unit, 83 becoming 21248, so it can be compared directly with the
    // policy's limits. Clamping here keeps any fraction of a degree those limits have.
    LONG nValue = nTemperature * 256;
    if (nValue < pPolicy->minTemp)
        nValue = pPolicy->minTemp;
    if (nValue > pPolicy->maxTemp)
        nValue = pPolicy->maxTemp;

    _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2 status;
    NvApiPrepareRecord(status, NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2_VER);
    status.count = 1;
    status.entries[0].policyId = NV_THERMAL_POLICY_ID_LIMIT;
    status.entries[0].limit = nValue;
    // The priority state is written together with the limit on each call. A plain temperature
    // without the flag therefore turns priority off.
    status.entries[0].flags = (nLimit & THERMAL_PRIORITY_ON) ? 1 : 0;
    // No result is reported; GetThermalControl shows what the driver accepted.
    m_interface.GpuClientThermalPoliciesSetStatus(m_state.m_hGpu, &status);
}

// One driver call serves all three readings. An output whose sensor the driver doesn't list is
// left as it was while the method still returns 1, so callers should set their variables
// beforehand.
int CNVAPIWrapper::GetThermalSettings(LONG* pGpu, LONG* pBoard, LONG* pMemory)
{
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    NV_GPU_THERMAL_SETTINGS_V2 settings;
    NvApiPrepareRecord(settings, NV_GPU_THERMAL_SETTINGS_V2_VER);
    if (m_interface.GpuGetThermalSettings(m_state.m_hGpu, NV_THERMAL_ALL_SENSORS, &settings) != NVAPI_OK)
        return 0;
    DWORD dwSensors = Bounded(settings.count, NV_THERMAL_MAX_SENSORS);
    for (DWORD dwSensor = 0; dwSensor < dwSensors; dwSensor++)
    {
        const NV_GPU_THERMAL_SENSOR& sensor = settings.sensor[dwSensor];
        LONG* pOutput = NULL;
        // Sensors are assigned by target, not by position. When two report the same target, the
        // later one overwrites the earlier.
        switch (sensor.target)
        {
        case NV_THERMAL_TARGET_GPU:
            pOutput = pGpu;
            break;
        case NV_THERMAL_TARGET_BOARD:
            pOutput = pBoard;
            break;
        case NV_THERMAL_TARGET_MEMORY:
            pOutput = pMemory;
            break;
        default:
            break;
        }
        // pOutput is NULL for other targets and also where the caller passed NULL for a reading it
        // doesn't want.
        if (pOutput)
            *pOutput = sensor.currentTemp;
    }
    return 1;
}
