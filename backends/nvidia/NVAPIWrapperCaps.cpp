// CNVAPIWrapper: the capability probe of each GPU (one capability word per GPU).
#include "NVAPIWrapper.h"

#include <cstring>

#include "NvApiEntryPoints.h"

// Stores one capability word per GPU. The index is bounded by both the GPU count and the array
// limit, so a GPU beyond the limit is not probed.
void CNVAPIWrapper::InitCaps()
{
    for (DWORD dwIndex = 0; dwIndex < m_state.m_dwGpuCount && dwIndex < NVAPI_WRAPPER_MAX_GPUS; dwIndex++)
        m_state.m_dwCaps[dwIndex] = ProbeCaps(m_state.m_hGpus[dwIndex]);
}

// Every test runs against hGpu; a failing test leaves its bit clear and the later tests
// still run.
DWORD CNVAPIWrapper::ProbeCaps(NvPhysicalGpuHandle__* hGpu)
{
    // The tests take hGpu and not the selected handle, because InitCaps runs them over one GPU
    // after another.
    DWORD dwCaps = 0;

    {
        NV_GPU_PERF_PSTATES20_INFO_V1 info;
        NvApiPrepareRecord(info, NV_GPU_PERF_PSTATES20_INFO_V1_VER);
        if (m_interface.GpuGetPstates20(hGpu, &info) == NVAPI_OK)
        {
            // A successful read alone is not enough: P-state 0 must also have a graphics entry of
            // the range type. Without this bit IsCoreClockControlSupported reports absolute clock
            // control instead.
            NV_GPU_PSTATE20_CLOCK_ENTRY* pEntry = PS20_FindClockEntry(&info, 0, NVAPI_CLOCK_DOMAIN_GRAPHICS);
            if (pEntry && pEntry->typeId == NV_PSTATE20_CLOCK_TYPE_RANGE)
                dwCaps |= NVAPI_CAPS_PSTATES20;
        }
    }

    {
        NV_GPU_CLOCK_FREQUENCIES_V2 freqs;
        NvApiPrepareRecord(freqs, NV_GPU_CLOCK_FREQUENCIES_V2_VER);
        freqs.clockType = NV_CLOCK_TYPE_CURRENT;
        if (m_interface.GpuGetAllClockFrequencies(hGpu, &freqs) == NVAPI_OK)
            dwCaps |= NVAPI_CAPS_ALL_CLOCK_FREQUENCIES;
    }

    {
        NV_GPU_VOLTAGE_DOMAINS_STATUS_V1 status;
        NvApiPrepareRecord(status, NV_GPU_VOLTAGE_DOMAINS_STATUS_V1_VER);
        if (m_interface.GpuGetVoltageDomainsStatus(hGpu, &status) == NVAPI_OK)
            dwCaps |= NVAPI_CAPS_VOLTAGE_DOMAINS_STATUS;
    }

    {
        LONG nGraphicsMax = 0;
        DWORD dwGraphicsLast = 0;
        // The two tests nested below run only when this one passes, so neither of their bits can
        // appear without the curve bit.
        if (VFCurve_GetClockBoostRanges(hGpu, NULL, &nGraphicsMax, NULL, NULL, NULL, &dwGraphicsLast, NULL, NULL) &&
            dwGraphicsLast > 0)
        {
            dwCaps |= NVAPI_CAPS_VF_CURVE;

            LONG nPS20Max = 0;
            // Compares two limits of the same clock: a curve maximum of 2000 against a P-state
            // maximum of 1000 means that curve offsets count double.
            // VFCurve_GetCoreClockMultiplier uses the bit when the host value is 0.
            if (PS20_GetCoreClockBoost(hGpu, NULL, NULL, &nPS20Max, NULL) && nGraphicsMax == 2 * nPS20Max)
                dwCaps |= NVAPI_CAPS_VF_CURVE_DOUBLE_OFFSETS;

            NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO info;
            NvApiPrepareRecord(info, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_INFO_VER);
            if (NvAPI_GPU_ClockClientClkVfPointsGetInfo(hGpu, &info) == NVAPI_OK)
            {
                NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS status;
                NvApiPrepareRecord(status, NV_GPU_CLOCK_CLIENT_CLK_VF_POINTS_STATUS_VER2);
                // The status request carries the domain mask that the info call returned, so the
                // info call has to succeed first.
                memcpy(status.domainMask, info.domainMask, sizeof(status.domainMask));
                if (NvAPI_GPU_ClockClientClkVfPointsGetStatus(hGpu, &status) == NVAPI_OK)
                    dwCaps |= NVAPI_CAPS_VF_CURVE_ADJUSTED;
            }
        }
    }

    {
        // A successful answer that lists no coolers leaves the bit clear.
        DWORD dwCoolers = 0;
        if (ClientFanCoolers_GetInfo(hGpu, &dwCoolers, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                     NULL, NULL) &&
            dwCoolers >= 1)
            dwCaps |= NVAPI_CAPS_CLIENT_FAN_COOLERS;
    }

    {
        DWORD dwVoltage = 0;
        // A reading of 0 counts as no support, even when the call itself succeeds.
        if (ClientVoltageRail_GetStatus(hGpu, &dwVoltage) && dwVoltage)
            dwCaps |= NVAPI_CAPS_CLIENT_VOLTAGE_RAIL;
    }

    {
        NV_GPU_POWER_MONITOR_GET_INFO_V2 info;
        NvApiPrepareRecord(info, NV_GPU_POWER_MONITOR_GET_INFO_V2_VER);
        // Success of the call is not proof of support; the record carries its own flag for that.
        if (m_interface.NvAPI_GPU_PowerMonitorGetInfo(hGpu, &info) == NVAPI_OK && info.supported)
            dwCaps |= NVAPI_CAPS_POWER_MONITOR;
    }

    {
        NV_GPU_FAN_CONTROL_INFO_EX info;
        NvApiPrepareRecord(info, NV_GPU_FAN_CONTROL_INFO_EX_VER);
        if (NvAPI_GPU_FanControlGetInfoEx(hGpu, &info) == NVAPI_OK && info.supported)
        {
            dwCaps |= NVAPI_CAPS_FAN_CONTROL_EX;

            NV_GPU_FAN_CURVE_INFO curveInfo;
            NvApiPrepareRecord(curveInfo, NV_GPU_FAN_CURVE_INFO_VER);
            if (NvAPI_GPU_FanCurveGetInfo(hGpu, &curveInfo) == NVAPI_OK)
            {
                // The probe knows three fans with a curve bit; the record holds four.
                DWORD dwFans = curveInfo.fanCount;
                if (dwFans > 3)
                    dwFans = 3;
                // Each fan is judged by its own flag, so gaps are possible: with fans 0 and 2
                // supported, the first curve bit is set shifted by 0 and by 2, and fan 1 stays
                // clear.
                for (DWORD dwFan = 0; dwFan < dwFans; dwFan++)
                    if (curveInfo.fans[dwFan].flags & NV_FAN_CURVE_FAN_FLAG_SUPPORTED)
                        dwCaps |= NVAPI_CAPS_FAN_CURVE_0 << dwFan;
            }
        }
    }

    return dwCaps;
}
