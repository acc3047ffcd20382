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

// Policy entries of the curve forms of the power and thermal records.
const size_t POLICY_BASE = 12;
const DWORD CURVE_POLICIES_MAX = 4;

size_t PowerInfoPolicy(DWORD dwPolicy)
{
    return POLICY_BASE + dwPolicy * sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_INFO);
}

size_t PowerInfoPoint(DWORD dwPolicy, DWORD dwPoint)
{
    return PowerInfoPolicy(dwPolicy) + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_INFO, points) +
           dwPoint * sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_INFO);
}

size_t PowerStatusPolicy(DWORD dwPolicy)
{
    return POLICY_BASE + dwPolicy * sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS);
}

size_t PowerStatusPoint(DWORD dwPolicy, DWORD dwPoint)
{
    return PowerStatusPolicy(dwPolicy) + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS, points) +
           dwPoint * sizeof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS);
}

size_t ThermalInfoPoint(DWORD dwPolicy, DWORD dwPoint)
{
    return POLICY_BASE + dwPolicy * sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO) +
           offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO, points) +
           dwPoint * sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT);
}

size_t ThermalStatusPolicy(DWORD dwPolicy)
{
    return POLICY_BASE + dwPolicy * sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS);
}

size_t ThermalStatusPoint(DWORD dwPolicy, DWORD dwPoint)
{
    return ThermalStatusPolicy(dwPolicy) + offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS, points) +
           dwPoint * sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT);
}

DWORD BoundedPolicies(BYTE bCount)
{
    return bCount < CURVE_POLICIES_MAX ? bCount : CURVE_POLICIES_MAX;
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
    if (dwFirst > dwLast)
        return 0;
    BoundRange(dwFirst, dwLast);

    LONG nResult = 0;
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

    // Power tuples from policy 1.
    pDesc->dwPowerTuples = 0;
    {
        NV_GPU_CLIENT_POWER_POLICIES_INFO_V2 info;
        NvApiPrepareRecord(info, NV_GPU_CLIENT_POWER_POLICIES_INFO_V2_VER);
        if (m_interface.GpuClientPowerPoliciesGetInfo(
                m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_INFO_V1*>(&info)) == NVAPI_OK)
        {
            const BYTE* pInfo = reinterpret_cast<const BYTE*>(&info);
            DWORD dwPolicies = BoundedPolicies(info.count);
            for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
            {
                if (LoadDword(pInfo, PowerInfoPolicy(dwPolicy)) != NV_POWER_POLICY_ID_CURVE)
                    continue;
                pDesc->dwPowerTuples = NV_POWER_POLICY_CURVE_POINTS;
                for (DWORD k = 0; k < NV_POWER_POLICY_CURVE_POINTS; k++)
                {
                    size_t cbPoint = PowerInfoPoint(dwPolicy, k);
                    pDesc->powerTuples[k].fFrequency = (float)LoadDword(pInfo, cbPoint) / 1000.0f;
                    pDesc->powerTuples[k].fLimit =
                        (float)LoadDword(pInfo, cbPoint + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_INFO, power)) /
                        1000.0f;
                }
            }
        }
        if (pDesc->dwPowerTuples)
        {
            NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2 status;
            NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2_VER);
            if (m_interface.GpuClientPowerPoliciesGetStatus(
                    m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1*>(&status)) == NVAPI_OK)
            {
                const BYTE* pStatus = reinterpret_cast<const BYTE*>(&status);
                DWORD dwPolicies = BoundedPolicies(status.count);
                for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
                {
                    if (LoadDword(pStatus, PowerStatusPolicy(dwPolicy)) != NV_POWER_POLICY_ID_CURVE)
                        continue;
                    for (DWORD k = 0; k < NV_POWER_POLICY_CURVE_POINTS; k++)
                    {
                        size_t cbPoint = PowerStatusPoint(dwPolicy, k);
                        pDesc->powerTuples[k].fFrequencyWithOffset = (float)LoadDword(pStatus, cbPoint) / 1000.0f;
                        pDesc->powerTuples[k].fLimitWithOffset =
                            (float)LoadDword(pStatus,
                                             cbPoint + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS, power)) /
                            1000.0f;
                    }
                }
            }
        }
    }

    // Thermal tuples from policy 1.
    pDesc->dwThermalTuples = 0;
    {
        _NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3 info;
        NvApiPrepareRecord(info, NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V3_VER);
        if (m_interface.GpuClientThermalPoliciesGetInfo(
                m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_INFO_V2*>(&info)) == NVAPI_OK)
        {
            const BYTE* pInfo = reinterpret_cast<const BYTE*>(&info);
            DWORD dwPolicies = BoundedPolicies(info.count);
            for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
            {
                size_t cbPolicy = POLICY_BASE + dwPolicy * sizeof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_INFO);
                if (LoadDword(pInfo, cbPolicy) != NV_THERMAL_POLICY_ID_LIMIT)
                    continue;
                pDesc->dwThermalTuples = NV_THERMAL_POLICY_CURVE_POINTS;
                for (DWORD k = 0; k < NV_THERMAL_POLICY_CURVE_POINTS; k++)
                {
                    size_t cbPoint = ThermalInfoPoint(dwPolicy, k);
                    pDesc->thermalTuples[k].fFrequency = (float)LoadDword(pInfo, cbPoint) / 1000.0f;
                    pDesc->thermalTuples[k].fLimit =
                        (float)(LONG)LoadDword(pInfo, cbPoint + offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT, temp)) *
                        (1.0f / 256.0f);
                }
            }
        }
        if (pDesc->dwThermalTuples)
        {
            _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3 status;
            NvApiPrepareRecord(status, NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3_VER);
            if (m_interface.GpuClientThermalPoliciesGetStatus(
                    m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2*>(&status)) == NVAPI_OK)
            {
                const BYTE* pStatus = reinterpret_cast<const BYTE*>(&status);
                DWORD dwPolicies = BoundedPolicies(status.count);
                for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
                {
                    if (LoadDword(pStatus, ThermalStatusPolicy(dwPolicy)) != NV_THERMAL_POLICY_ID_LIMIT)
                        continue;
                    for (DWORD k = 0; k < NV_THERMAL_POLICY_CURVE_POINTS; k++)
                    {
                        size_t cbPoint = ThermalStatusPoint(dwPolicy, k);
                        pDesc->thermalTuples[k].fFrequencyWithOffset = (float)LoadDword(pStatus, cbPoint) / 1000.0f;
                        pDesc->thermalTuples[k].fLimitWithOffset =
                            (float)(LONG)LoadDword(pStatus,
                                                   cbPoint + offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT, temp)) *
                            (1.0f / 256.0f);
                    }
                }
            }
        }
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

    // Power tuples into policy 1 (only the tuples the record holds).
    DWORD dwPowerTuples = pDesc->dwPowerTuples < NV_POWER_POLICY_CURVE_POINTS ? pDesc->dwPowerTuples
                                                                              : NV_POWER_POLICY_CURVE_POINTS;
    if (dwPowerTuples)
    {
        NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2 status;
        NvApiPrepareRecord(status, NV_GPU_CLIENT_POWER_POLICIES_STATUS_V2_VER);
        if (m_interface.GpuClientPowerPoliciesGetStatus(
                m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1*>(&status)) == NVAPI_OK)
        {
            BYTE* pStatus = reinterpret_cast<BYTE*>(&status);
            DWORD dwPolicies = BoundedPolicies(status.count);
            for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
            {
                if (LoadDword(pStatus, PowerStatusPolicy(dwPolicy)) != NV_POWER_POLICY_ID_CURVE)
                    continue;
                for (DWORD k = 0; k < dwPowerTuples; k++)
                {
                    size_t cbPoint = PowerStatusPoint(dwPolicy, k);
                    const VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC& tuple = pDesc->powerTuples[k];
                    StoreDword(pStatus, cbPoint, ToUnsigned((double)tuple.fFrequencyWithOffset * 1000.0));
                    size_t cbFlags = cbPoint + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS, flags);
                    StoreDword(pStatus, cbFlags, LoadDword(pStatus, cbFlags) & ~1u);
                    StoreDword(pStatus, cbPoint + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_POINT_STATUS, power),
                               ToUnsigned((double)tuple.fLimitWithOffset * 1000.0));
                }
                pStatus[PowerStatusPolicy(dwPolicy) + offsetof(NV_GPU_CLIENT_POWER_POLICY_CURVE_STATUS, written)] = 1;
                m_interface.GpuClientPowerPoliciesSetStatus(
                    m_state.m_hGpu, reinterpret_cast<NV_GPU_CLIENT_POWER_POLICIES_STATUS_V1*>(&status));
                break;
            }
        }
    }

    // Thermal tuples into policy 1.
    DWORD dwThermalTuples = pDesc->dwThermalTuples < NV_THERMAL_POLICY_CURVE_POINTS ? pDesc->dwThermalTuples
                                                                                    : NV_THERMAL_POLICY_CURVE_POINTS;
    if (dwThermalTuples)
    {
        _NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3 status;
        NvApiPrepareRecord(status, NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V3_VER);
        if (m_interface.GpuClientThermalPoliciesGetStatus(
                m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2*>(&status)) == NVAPI_OK)
        {
            BYTE* pStatus = reinterpret_cast<BYTE*>(&status);
            DWORD dwPolicies = BoundedPolicies(status.count);
            for (DWORD dwPolicy = 0; dwPolicy < dwPolicies; dwPolicy++)
            {
                if (LoadDword(pStatus, ThermalStatusPolicy(dwPolicy)) != NV_THERMAL_POLICY_ID_LIMIT)
                    continue;
                for (DWORD k = 0; k < dwThermalTuples; k++)
                {
                    size_t cbPoint = ThermalStatusPoint(dwPolicy, k);
                    const VOLTAGE_FREQUENCY_CURVE_TUPLE_DESC& tuple = pDesc->thermalTuples[k];
                    StoreDword(pStatus, cbPoint, ToUnsigned((double)tuple.fFrequencyWithOffset * 1000.0));
                    StoreDword(pStatus, cbPoint + offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_POINT, temp),
                               (DWORD)ToSigned((double)tuple.fLimitWithOffset * 256.0));
                }
                pStatus[ThermalStatusPolicy(dwPolicy) + offsetof(NV_GPU_CLIENT_THERMAL_POLICY_CURVE_STATUS, written)] =
                    1;
                m_interface.GpuClientThermalPoliciesSetStatus(
                    m_state.m_hGpu, reinterpret_cast<_NV_GPU_CLIENT_THERMAL_POLICIES_STATUS_V2*>(&status));
                break;
            }
        }
    }

    // Limits only: the curve offsets stay as they are.
    if (pDesc->dwFlags & VOLTAGE_FREQUENCY_CURVE_DESC_FLAG_LIMITS_ONLY)
        return 1;

    NvAPI_Status status = NvAPI_GPU_ClockClientClkVfPointsSetControl(m_state.m_hGpu, &pRecords->control);
    m_bDebugMode = status == NVAPI_DEBUG_MODE ? 1 : 0;
    return status == NVAPI_OK;
}
