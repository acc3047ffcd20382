// CNVAPIWrapper: the voltage/frequency curve of curve GPUs (capability 0x8): the clock
// client domains that give the curve's point ranges and offset limits, the point records
// (information, status, control), the voltage and maximum-frequency locks kept in the
// performance client limits, and the power and thermal policy curves carried in the
// record's tuple sections.
//
// Units: the driver records hold kHz, uV, 1/1000 percent and degrees C x 256; the flat
// record holds MHz, mV, percent and degrees C. Graphics offsets in the driver records
// are the curve multiplier times the offsets the library reports.
#include "NVAPIWrapper.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "NvApiEntryPoints.h"
#include "VoltageFrequencyCurve.h"

namespace
{
// The last index of the driver's point arrays.
const DWORD VF_LAST_POINT_INDEX = NV_VF_CURVE_MAX_POINTS - 1;

// A 32-bit field of a driver record by byte offset (the policy curve records end inside
// their last entry, so their entries are reached by offset).
DWORD LoadDword(const BYTE* pRecord, size_t cbOffset)
{
    DWORD dwValue = 0;
    memcpy(&dwValue, pRecord + cbOffset, sizeof(dwValue));
    return dwValue;
}

void StoreDword(BYTE* pRecord, size_t cbOffset, DWORD dwValue)
{
    memcpy(pRecord + cbOffset, &dwValue, sizeof(dwValue));
}

// Float to unsigned driver word, NaN and negative values giving 0.
DWORD ToUnsigned(double dValue)
{
    if (!(dValue > 0.0))
        return 0;
    if (dValue >= 4294967295.0)
        return 0xFFFFFFFF;
    return (DWORD)dValue;
}

// Float to signed driver word (truncated toward zero), NaN giving 0.
LONG ToSigned(double dValue)
{
    if (dValue != dValue)
        return 0;
    if (dValue >= 2147483647.0)
        return 0x7FFFFFFF;
    if (dValue <= -2147483648.0)
        return (LONG)0x80000000;
    return (LONG)dValue;
}

// The policy curves of the power and thermal records: entries of policies from offset 12
// (the records end inside their last entry, so entries are reached by offset), each with
// three points of a frequency (kHz) and a limit (power in 1/1000 percent, or temperature
// in degrees C x 256).
const size_t POLICY_BASE = 12;
const DWORD CURVE_POLICIES_MAX = 4;
const DWORD POLICY_CURVE_POINTS = 3;
const size_t NO_FIELD = (size_t)-1;

static_assert(NV_POWER_POLICY_CURVE_POINTS == POLICY_CURVE_POINTS &&
                  NV_THERMAL_POLICY_CURVE_POINTS == POLICY_CURVE_POINTS &&
                  VOLTAGE_FREQUENCY_CURVE_DESC_MAX_TUPLES >= POLICY_CURVE_POINTS,
              "three points per policy curve");

// Where one record form keeps its policies and their points.
struct POLICY_CURVE_LAYOUT
{
    size_t cbCount;       // the policy count byte of the record
    DWORD dwPolicyId;     // the policy that carries the curve
    size_t cbPolicy;      // size of a policy entry
    size_t cbPoints;      // first point within the entry
    size_t cbPoint;       // size of a point
    size_t cbLimit;       // the limit within a point (the frequency is at +0)
    size_t cbPointFlags;  // point flags cleared in bit 0 when written, or NO_FIELD
    size_t cbWritten;     // marker byte set to 1 when written, or NO_FIELD
    int bTemperature;     // the limit is a signed temperature (x 256), else power (x 1000)
};

const POLICY_CURVE_LAYOUT POWER_INFO_LAYOUT = {
    offsetof(NV_GPU_CLIENT_POWER_POLICIES_INFO_V2, count),
    NV_POWER_POLICY_ID_CURVE,
    sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_INFO),
    offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_INFO, points),
    sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_INFO),
    offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_INFO, power),
    NO_FIELD,
    NO_FIELD,
    0};
const POLICY_CURVE_LAYOUT POWER_STATUS_LAYOUT = {
    offsetof(NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2, count),
    NV_POWER_POLICY_ID_CURVE,
    sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS),
    offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS, points),
    sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS),
    offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS, power),
    offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS, flags),
    offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS, written),
    0};
const POLICY_CURVE_LAYOUT THERMAL_INFO_LAYOUT = {
    offsetof(_NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3, count),
    NV_THERMAL_POLICY_ID_LIMIT,
    sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO),
    offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO, points),
    sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT),
    offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT, temp),
    NO_FIELD,
    NO_FIELD,
    1};
const POLICY_CURVE_LAYOUT THERMAL_STATUS_LAYOUT = {
    offsetof(_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3, count),
    NV_THERMAL_POLICY_ID_LIMIT,
    sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS),
    offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS, points),
    sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT),
    offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT, temp),
    NO_FIELD,
    offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS, written),
    1};

size_t PolicyOffset(const POLICY_CURVE_LAYOUT& layout, DWORD dwPolicy)
{
    return POLICY_BASE + dwPolicy * layout.cbPolicy;
}

size_t PointOffset(const POLICY_CURVE_LAYOUT& layout, DWORD dwPolicy, DWORD dwPoint)
{
    return PolicyOffset(layout, dwPolicy) + layout.cbPoints + dwPoint * layout.cbPoint;
}

// The policies of a record the library reads: its count, bounded by the entries it holds.
DWORD RecordPolicies(const BYTE* pRecord, const POLICY_CURVE_LAYOUT& layout)
{
    BYTE bCount = pRecord[layout.cbCount];
    return bCount < CURVE_POLICIES_MAX ? bCount : CURVE_POLICIES_MAX;
}

// Copies the points of every curve policy of the record (a later one overwrites an earlier)
// into the tuples' plain or with-offset values; 1 when the record has a curve policy.
int LoadPolicyCurve(const BYTE* pRecord, const POLICY_CURVE_LAYOUT& layout, int bWithOffset,
                    VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC* pTuples)
{
    int bFound = 0;
    DWORD dwPolicies = RecordPolicies(pRecord, layout);
    for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
    {
        if (LoadDword(pRecord, PolicyOffset(layout, dwPolicy)) != layout.dwPolicyId)
            continue;
        bFound = 1;
        for (DWORD k = 0; k < POLICY_CURVE_POINTS; k++)
        {
            size_t cbPoint = PointOffset(layout, dwPolicy, k);
            float fFrequency = (float)LoadDword(pRecord, cbPoint) / 1000.0f;
            DWORD dwLimit = LoadDword(pRecord, cbPoint + layout.cbLimit);
            float fLimit = layout.bTemperature ? (float)(LONG)dwLimit * (1.0f / 256.0f) : (float)dwLimit / 1000.0f;
            VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC& tuple = pTuples[k];
            (bWithOffset ? tuple.fFrequencyWithOffset : tuple.fFrequency) = fFrequency;
            (bWithOffset ? tuple.fLimitWithOffset : tuple.fLimit) = fLimit;
        }
    }
    return bFound;
}

// Writes the tuples' with-offset values into the three points of the first curve policy
// of a status record and marks it written; 0 when the record has no curve policy.
int StorePolicyCurve(BYTE* pRecord, const POLICY_CURVE_LAYOUT& layout,
                     const VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC* pTuples)
{
    DWORD dwPolicies = RecordPolicies(pRecord, layout);
    for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
    {
        if (LoadDword(pRecord, PolicyOffset(layout, dwPolicy)) != layout.dwPolicyId)
            continue;
        for (DWORD k = 0; k < POLICY_CURVE_POINTS; k++)
        {
            size_t cbPoint = PointOffset(layout, dwPolicy, k);
            StoreDword(pRecord, cbPoint, ToUnsigned((double)pTuples[k].fFrequencyWithOffset * 1000.0));
            if (layout.cbPointFlags != NO_FIELD)
            {
                size_t cbFlags = cbPoint + layout.cbPointFlags;
                StoreDword(pRecord, cbFlags, LoadDword(pRecord, cbFlags) & ~1u);
            }
            DWORD dwLimit = layout.bTemperature ? (DWORD)ToSigned((double)pTuples[k].fLimitWithOffset * 256.0)
                                                : ToUnsigned((double)pTuples[k].fLimitWithOffset * 1000.0);
            StoreDword(pRecord, cbPoint + layout.cbLimit, dwLimit);
        }
        if (layout.cbWritten != NO_FIELD)
            pRecord[PolicyOffset(layout, dwPolicy) + layout.cbWritten] = 1;
        return 1;
    }
    return 0;
}

// The point records of one read.
struct VF_POINT_RECORDS
{
    NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO info;
    NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS status;
    NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL control;
};

// Reads the information record and, with the information's mask, the control record and
// (when asked) the status record, in the version the adjusted-record capability selects.
int ReadPointRecords(NvPhysicalGpuHandle__* hGpu, int bAdjusted, int bStatus, VF_POINT_RECORDS& records)
{
    NvApiPrepareRecord(records.info, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO_VER);
    if (NvAPI_GPU_ClockClientClkVfPointsGetInfo(hGpu, &records.info) != NVAPI_OK)
        return 0;
    NvApiPrepareRecord(records.status, bAdjusted ? NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS_VER2
                                                 : NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS_VER);
    NvApiPrepareRecord(records.control, bAdjusted ? NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL_VER2
                                                  : NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_CONTROL_VER);
    memcpy(records.status.domainMask, records.info.domainMask, sizeof(records.status.domainMask));
    memcpy(records.control.domainMask, records.info.domainMask, sizeof(records.control.domainMask));
    if (bStatus && NvAPI_GPU_ClockClientClkVfPointsGetStatus(hGpu, &records.status) != NVAPI_OK)
        return 0;
    if (NvAPI_GPU_ClockClientClkVfPointsGetControl(hGpu, &records.control) != NVAPI_OK)
        return 0;
    return 1;
}

// A point range kept inside the driver's arrays.
void BoundRange(DWORD& dwFirst, DWORD& dwLast)
{
    if (dwLast > VF_LAST_POINT_INDEX)
        dwLast = VF_LAST_POINT_INDEX;
    if (dwFirst > VF_LAST_POINT_INDEX)
        dwFirst = VF_LAST_POINT_INDEX + 1;  // an empty range
}

void PrepareLimits(NV_GPU_PERF_CLIENT_LIMITS& limits, DWORD dwLimitId)
{
    NvApiPrepareRecord(limits, NV_GPU_PERF_CLIENT_LIMITS_VER);
    limits.numLimits = 1;
    limits.limits[0].limitId = dwLimitId;
    limits.limits[0].type = NV_PERF_CLIENT_LIMIT_TYPE_NONE;
}

// The offset limits and point range of one clock client domain (any output may be NULL).
void CopyDomainRange(const NV_GPU_CLOCK_CLIENT_DOMAIN& domain, LONG* pMin, LONG* pMax, DWORD* pFirst, DWORD* pLast)
{
    if (pMin)
        *pMin = domain.offsetMin;
    if (pMax)
        *pMax = domain.offsetMax;
    if (pFirst)
        *pFirst = domain.firstPoint;
    if (pLast)
        *pLast = domain.lastPoint;
}
}  // namespace

int CNVAPIWrapper::VFCurve_GetClockBoostRanges(NvPhysicalGpuHandle__* hGpu, LONG* pGraphicsMin, LONG* pGraphicsMax,
                                               LONG* pMemoryMin, LONG* pMemoryMax, DWORD* pGraphicsFirst,
                                               DWORD* pGraphicsLast, DWORD* pMemoryFirst, DWORD* pMemoryLast)
{
    NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO info;
    NvApiPrepareRecord(info, NV_GPU_CLOCK_CLIENT_CLK_DOMAINS_INFO_VER);
    if (NvAPI_GPU_ClockClientClkDomainsGetInfo(hGpu, &info) != NVAPI_OK)
        return 0;

    for (DWORD dwEntry = 0; dwEntry < NV_CLOCK_CLIENT_MAX_DOMAINS; dwEntry++)
    {
        if (!(info.presentMask & (1u << dwEntry)))
            continue;
        const NV_GPU_CLOCK_CLIENT_DOMAIN& domain = info.domain[dwEntry];
        if (domain.domainType == NVAPI_CLOCK_DOMAIN_GRAPHICS)
            CopyDomainRange(domain, pGraphicsMin, pGraphicsMax, pGraphicsFirst, pGraphicsLast);
        else if (domain.domainType == NVAPI_CLOCK_DOMAIN_MEMORY)
            CopyDomainRange(domain, pMemoryMin, pMemoryMax, pMemoryFirst, pMemoryLast);
    }
    return 1;
}

int CNVAPIWrapper::VFCurve_GetClockBoostRanges(LONG* pGraphicsMin, LONG* pGraphicsMax, LONG* pMemoryMin,
                                               LONG* pMemoryMax, DWORD* pGraphicsFirst, DWORD* pGraphicsLast,
                                               DWORD* pMemoryFirst, DWORD* pMemoryLast)
{
    return VFCurve_GetClockBoostRanges(m_state.m_hGpu, pGraphicsMin, pGraphicsMax, pMemoryMin, pMemoryMax,
                                       pGraphicsFirst, pGraphicsLast, pMemoryFirst, pMemoryLast);
}

int CNVAPIWrapper::VFCurve_GetClockBoost(LONG* pOffset, DWORD dwFirst, DWORD dwLast)
{
    std::unique_ptr<VF_POINT_RECORDS> pRecords(new VF_POINT_RECORDS);
    if (!ReadPointRecords(m_state.m_hGpu, VFCurve_IsAdjustedClock(), 0, *pRecords))
        return 0;

    // An empty range (first above last) reports the offset 0.
    LONG nResult = 0;
    BoundRange(dwFirst, dwLast);
    for (DWORD dwPoint = dwFirst; dwPoint <= dwLast; dwPoint++)
    {
        const NV_GPU_CLOCK_CLIENT_VF_POINT_CONTROL& point = pRecords->control.points[dwPoint];
        if (point.pointClass != NV_VF_POINT_CLASS_OFFSET)
            continue;
        if (std::fabs((double)point.freqDelta) > std::fabs((double)nResult))
            nResult = point.freqDelta;
    }
    if (pOffset)
        *pOffset = nResult;
    return 1;
}

int CNVAPIWrapper::VFCurve_SetClockBoost(LONG nOffset, DWORD dwFirst, DWORD dwLast)
{
    std::unique_ptr<VF_POINT_RECORDS> pRecords(new VF_POINT_RECORDS);
    if (!ReadPointRecords(m_state.m_hGpu, VFCurve_IsAdjustedClock(), 0, *pRecords))
        return 0;
    if (dwFirst <= dwLast)
    {
        BoundRange(dwFirst, dwLast);
        for (DWORD dwPoint = dwFirst; dwPoint <= dwLast; dwPoint++)
        {
            NV_GPU_CLOCK_CLIENT_VF_POINT_CONTROL& point = pRecords->control.points[dwPoint];
            if (point.pointClass == NV_VF_POINT_CLASS_OFFSET)
                point.freqDelta = nOffset;
        }
    }
    NvAPI_Status status = NvAPI_GPU_ClockClientClkVfPointsSetControl(m_state.m_hGpu, &pRecords->control);
    m_bDebugMode = status == NVAPI_DEBUG_MODE ? 1 : 0;
    return status == NVAPI_OK;
}

LONG CNVAPIWrapper::VFCurve_FindPoint(NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS* pStatus, DWORD dwFirst, DWORD dwLast,
                                      float fVoltage)
{
    if (!pStatus || dwFirst > dwLast)
        return (LONG)0xFFFFFFFF;
    BoundRange(dwFirst, dwLast);
    if (!(fVoltage >= 0.0f && fVoltage < 4294967296.0f))
        return (LONG)0xFFFFFFFF;
    DWORD dwVoltage = (DWORD)fVoltage;
    for (DWORD dwPoint = dwFirst; dwPoint <= dwLast; dwPoint++)
        if (pStatus->points[dwPoint].volt / 1000 == dwVoltage)
            return (LONG)dwPoint;
    return (LONG)0xFFFFFFFF;
}

int CNVAPIWrapper::VFCurve_GetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!pDesc)
        return 0;
    DWORD dwFirst = 0, dwLast = 0;
    if (!VFCurve_GetClockBoostRanges(NULL, NULL, NULL, NULL, &dwFirst, &dwLast, NULL, NULL))
        return 0;
    std::unique_ptr<VF_POINT_RECORDS> pRecords(new VF_POINT_RECORDS);
    if (!ReadPointRecords(m_state.m_hGpu, VFCurve_IsAdjustedClock(), 1, *pRecords))
        return 0;

    const LONG nMultiplier = VFCurve_GetCoreClockMultiplier();
    const float fScale = (float)nMultiplier * 1000.0f;

    // The points (a range the record cannot hold leaves them as the caller left them).
    BoundRange(dwFirst, dwLast);
    DWORD dwCount = dwFirst <= dwLast ? dwLast - dwFirst + 1 : 0xFFFFFFFF;
    if (dwCount <= VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS)
    {
        LONG nTemperature = (LONG)0x80000000;
        GetThermalSettings(&nTemperature, NULL, NULL);
        if (nTemperature != (LONG)0x80000000)
            pDesc->nTemperature = nTemperature;
        pDesc->dwVersion = VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2_1;
        pDesc->dwFlags = 0;
        pDesc->dwPoints = dwCount;
        for (DWORD dwPoint = dwFirst; dwPoint <= dwLast; dwPoint++)
        {
            const NV_GPU_CLOCK_CLIENT_VF_POINT_STATUS& status = pRecords->status.points[dwPoint];
            LONG nOffset = pRecords->control.points[dwPoint].freqDelta;
            VOLTAGE_FREQUENCY_CURVE_POINT_DESC& point = pDesc->points[dwPoint - dwFirst];
            point.fVoltage = (float)status.volt / 1000.0f;
            point.fFrequency = (float)(LONG)(status.freq - (DWORD)nOffset) / fScale;
            point.fFrequencyOffset = (float)nOffset / fScale;
        }
    }

    // The lock: a voltage lock on a curve point, else a maximum-frequency lock.
    DWORD dwLock = 0;
    NV_GPU_PERF_CLIENT_LIMITS limits;
    PrepareLimits(limits, NV_PERF_CLIENT_LIMIT_ID_VOLTAGE);
    LONG nLockPoint = (LONG)0xFFFFFFFF;
    if (NvAPI_GPU_PerfClientLimitsGetStatus(m_state.m_hGpu, &limits) == NVAPI_OK &&
        limits.limits[0].type == NV_PERF_CLIENT_LIMIT_TYPE_VOLTAGE)
        nLockPoint = VFCurve_FindPoint(&pRecords->status, dwFirst, dwLast, (float)(limits.limits[0].value / 1000));
    if (nLockPoint != (LONG)0xFFFFFFFF)
        dwLock = (DWORD)nLockPoint - dwFirst + 1;
    else
    {
        PrepareLimits(limits, NV_PERF_CLIENT_LIMIT_ID_GRAPHICS_CLOCK);
        if (NvAPI_GPU_PerfClientLimitsGetStatus(m_state.m_hGpu, &limits) == NVAPI_OK &&
            limits.limits[0].type == NV_PERF_CLIENT_LIMIT_TYPE_FREQUENCY)
            dwLock = MAX_FREQUENCY_LOCK_FLAG | ((limits.limits[0].value / 1000) & MAX_FREQUENCY_LOCK_FREQUENCY_MASK);
    }
    pDesc->dwLock = dwLock;

    // Power tuples from policy 1, their with-offset values from the status.
    pDesc->dwPowerTuples = 0;
    {
        NV_GPU_CLIENT_POWER_POLICIES_INFO_V2 info;
        NvApiPrepareRecord(info, NV_GPU_CLIENT_POWER_POLICIES_INFO_V2_VER);
        if (m_interface.GpuClientPowerPoliciesGetInfo(
                m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_INFO_V1*>(&info)) == NVAPI_OK &&
            LoadPolicyCurve(reinterpret_cast<const BYTE*>(&info), POWER_INFO_LAYOUT, 0, pDesc->powerTuples))
            pDesc->dwPowerTuples = POLICY_CURVE_POINTS;
    }
    if (pDesc->dwPowerTuples)
    {
        NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2 status;
        NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2_VER);
        if (m_interface.GpuClientPowerPoliciesGetStatus(
                m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1*>(&status)) == NVAPI_OK)
            LoadPolicyCurve(reinterpret_cast<const BYTE*>(&status), POWER_STATUS_LAYOUT, 1, pDesc->powerTuples);
    }

    // Thermal tuples from policy 1, the same way.
    pDesc->dwThermalTuples = 0;
    {
        _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3 info;
        NvApiPrepareRecord(info, NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3_VER);
        if (m_interface.GpuClientThermalPoliciesGetInfo(
                m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2*>(&info)) == NVAPI_OK &&
            LoadPolicyCurve(reinterpret_cast<const BYTE*>(&info), THERMAL_INFO_LAYOUT, 0, pDesc->thermalTuples))
            pDesc->dwThermalTuples = POLICY_CURVE_POINTS;
    }
    if (pDesc->dwThermalTuples)
    {
        _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3 status;
        NvApiPrepareRecord(status, NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3_VER);
        if (m_interface.GpuClientThermalPoliciesGetStatus(
                m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2*>(&status)) == NVAPI_OK)
            LoadPolicyCurve(reinterpret_cast<const BYTE*>(&status), THERMAL_STATUS_LAYOUT, 1, pDesc->thermalTuples);
    }
    return 1;
}

int CNVAPIWrapper::VFCurve_SetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!pDesc)
        return 0;
    DWORD dwFirst = 0, dwLast = 0;
    if (!VFCurve_GetClockBoostRanges(NULL, NULL, NULL, NULL, &dwFirst, &dwLast, NULL, NULL))
        return 0;
    std::unique_ptr<VF_POINT_RECORDS> pRecords(new VF_POINT_RECORDS);
    if (!ReadPointRecords(m_state.m_hGpu, VFCurve_IsAdjustedClock(), 1, *pRecords))
        return 0;

    const LONG nMultiplier = VFCurve_GetCoreClockMultiplier();
    // A host's count is bounded by what the record holds.
    const DWORD dwPoints = pDesc->dwPoints < VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS
                               ? pDesc->dwPoints
                               : VOLTAGE_FREQUENCY_CURVE_DESC_MAX_POINTS;

    // The offsets, point by point (a voltage that matches no curve point is skipped).
    for (DWORD dwPoint = 0; dwPoint < dwPoints; dwPoint++)
    {
        const VOLTAGE_FREQUENCY_CURVE_POINT_DESC& point = pDesc->points[dwPoint];
        LONG nIndex = VFCurve_FindPoint(&pRecords->status, dwFirst, dwLast, point.fVoltage);
        if (nIndex == (LONG)0xFFFFFFFF)
            continue;
        pRecords->control.points[nIndex].freqDelta =
            ToSigned((double)nMultiplier * ((double)point.fFrequencyOffset * 1000.0));
    }

    // The voltage lock; a record without one (or with one on no curve point) releases it.
    NV_GPU_PERF_CLIENT_LIMITS limits;
    PrepareLimits(limits, NV_PERF_CLIENT_LIMIT_ID_VOLTAGE);
    DWORD dwLock = pDesc->dwLock;
    if ((dwLock & MAX_FREQUENCY_LOCK_MASK) == 0 && dwLock != 0 && dwLock - 1 < dwPoints)
    {
        LONG nIndex = VFCurve_FindPoint(&pRecords->status, dwFirst, dwLast, pDesc->points[dwLock - 1].fVoltage);
        if (nIndex != (LONG)0xFFFFFFFF)
        {
            limits.limits[0].type = NV_PERF_CLIENT_LIMIT_TYPE_VOLTAGE;
            limits.limits[0].value = pRecords->status.points[nIndex].volt;
        }
    }
    NvAPI_GPU_PerfClientLimitsSetStatus(m_state.m_hGpu, &limits);

    // The maximum-frequency lock.
    PrepareLimits(limits, NV_PERF_CLIENT_LIMIT_ID_GRAPHICS_CLOCK);
    if ((dwLock & MAX_FREQUENCY_LOCK_MASK) == MAX_FREQUENCY_LOCK_FLAG && (dwLock & MAX_FREQUENCY_LOCK_FREQUENCY_MASK))
    {
        limits.limits[0].type = NV_PERF_CLIENT_LIMIT_TYPE_FREQUENCY;
        limits.limits[0].value = (dwLock & MAX_FREQUENCY_LOCK_FREQUENCY_MASK) * 1000;
    }
    NvAPI_GPU_PerfClientLimitsSetStatus(m_state.m_hGpu, &limits);

    // Power tuples into policy 1: the policy's three points, whatever the record's count
    // (the results of the writes are not tested).
    if (pDesc->dwPowerTuples)
    {
        NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2 status;
        NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2_VER);
        if (m_interface.GpuClientPowerPoliciesGetStatus(
                m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1*>(&status)) == NVAPI_OK &&
            StorePolicyCurve(reinterpret_cast<BYTE*>(&status), POWER_STATUS_LAYOUT, pDesc->powerTuples))
            m_interface.GpuClientPowerPoliciesSetStatus(
                m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1*>(&status));
    }

    // Thermal tuples into policy 1, the same way.
    if (pDesc->dwThermalTuples)
    {
        _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3 status;
        NvApiPrepareRecord(status, NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3_VER);
        if (m_interface.GpuClientThermalPoliciesGetStatus(
                m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2*>(&status)) == NVAPI_OK &&
            StorePolicyCurve(reinterpret_cast<BYTE*>(&status), THERMAL_STATUS_LAYOUT, pDesc->thermalTuples))
            m_interface.GpuClientThermalPoliciesSetStatus(
                m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2*>(&status));
    }

    // Limits only: the curve offsets stay as they are.
    if (pDesc->dwFlags & VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_LIMITS_ONLY)
        return 1;

    NvAPI_Status status = NvAPI_GPU_ClockClientClkVfPointsSetControl(m_state.m_hGpu, &pRecords->control);
    m_bDebugMode = status == NVAPI_DEBUG_MODE ? 1 : 0;
    return status == NVAPI_OK;
}
