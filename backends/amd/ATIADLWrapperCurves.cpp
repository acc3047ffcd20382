// CATIADLWrapper: the voltage/frequency curve and the firmware fan curve of the selected
// adapter. On Overdrive 8 the voltage/frequency curve is the three graphics curve points
// of the settings table (or the clock limits with the voltage offset) and the fan curve
// its five fan curve points; on Overdrive N the voltage/frequency curve is the table of
// core performance levels and the fan curve lives in the extended settings.
#include "ATIADLWrapper.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "ATIADLSettingLists.h"
#include "FanSpeedCurve.h"
#include "VoltageFrequencyCurve.h"
#include "curves/TruncateFloat.h"

namespace
{
// Curve points of the record's P-state form.
const DWORD MAX_PSTATE_POINTS = VOLTAGE_FREQUENCY_CURVE_DESC_MAX_PSTATE_POINTS;

// A record or curve value to a driver integer, truncated towards zero (NaN 0, values
// beyond the integer range its ends).
int ToInt(float fValue)
{
    return (int)TruncateFloatToLong(fValue);
}

// The record's header for n core P-state points.
void SetPstateHeader(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc, DWORD dwPoints)
{
    // The count is stored twice, in dwPoints and in the second byte of the flags, so 3 points give
    // 0x300. The mask loses nothing, because GetCurve passes 2, 3 or a level count it has already
    // limited to MAX_PSTATE_POINTS.
    pDesc->dwVersion = VOLTAGE_FREQUENCY_CURVE_DESC_VERSION_2;
    pDesc->dwPoints = dwPoints;
    pDesc->dwFlags = (dwPoints & 0xFF) << 8;
}

// Point i of the record: its voltage and frequency, and its default (base) values.
void SetPstatePoint(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc, DWORD i, float fVoltage, float fFrequency,
                    float fDefaultVoltage, float fDefaultFrequency)
{
    // The points array has two halves: current values from index 0 and defaults from
    // MAX_PSTATE_POINTS. With room for 128 points, point 2 keeps its current pair at index 2 and
    // its defaults at 130. An index of 128 or more would overwrite the defaults of earlier points.
    pDesc->points[i].fVoltage = fVoltage;
    pDesc->points[i].fFrequency = fFrequency;
    pDesc->points[MAX_PSTATE_POINTS + i].fVoltage = fDefaultVoltage;
    pDesc->points[MAX_PSTATE_POINTS + i].fFrequency = fDefaultFrequency;
}

// Driver table of core levels, built for a level count and a mode. Get() hands out the structure
// that the driver calls fill and that the loops below index through aLevels.
typedef CATIADLODNLevels<ADLODNPerformanceLevels> CODNLevels;
}  // namespace

// ---------------------------------------------------------------------------------------
// Voltage/frequency curve

int CATIADLWrapper::VFCurve_IsSupported()
{
    // Tests the Overdrive version only. VFCurve_GetCurve can still return 0 on such an adapter,
    // for instance when its Overdrive 8 capabilities offer no graphics clock limits.
    return GetOverdriveVersion() >= 7 ? 1 : 0;
}

// Fills the record from live driver values and puts the defaults beside them. Each check and
// driver read that can fail comes before the first write, so a return of 0 leaves the caller's
// record untouched. On success only the entries of the reported points are written; the rest of
// the array keeps its old content.
int CATIADLWrapper::VFCurve_GetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    if (!pDesc)
        return 0;
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();

    if (nVersion >= 8)
    {
        // A signed voltage offset is not a curve.
        if (OD8_IsVoltageBoostControlSupported())
            return 0;
        // Current values come from a fresh driver read, while the defaults and the offset's
        // minimum come from the settings cached for this adapter.
        CATIADLOD8CurrentSettings current;
        if (!current.Read(m_interface, m_hADL2Context, iAdapterIndex))
            return 0;
        const ADLOD8SingleInitSetting* pCached = m_od8X2Settings[dwAdapter];
        DWORD dwCached = m_dwOD8X2Count[dwAdapter];
        DWORD dwCaps = m_dwOD8X2Caps[dwAdapter];
        // A setting absent from the cache yields a default of 0 and does not fail the call, so a
        // zero default in the record can also mean that none is known.
        auto cachedDefault = [&](int nSetting) {
            const ADLOD8SingleInitSetting* pSetting = FindOD8CachedSetting(pCached, dwCached, nSetting);
            return pSetting ? (float)pSetting->defaultValue : 0.0f;
        };

        if ((dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS) && (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE))
        {
            // Frequency and voltage settings alternate, which is why the loop steps by 2. The
            // third point (k = 2) reads VOLTAGE1 + 4, so the range check has to reach that far.
            if (!current.HasRange(ATIADL_OD8_GFXCLK_FREQ1, ATIADL_OD8_GFXCLK_VOLTAGE1 + 4))
                return 0;
            SetPstateHeader(pDesc, 3);
            for (int k = 0; k < 3; k++)
            {
                int nFrequency = ATIADL_OD8_GFXCLK_FREQ1 + 2 * k;
                int nVoltage = ATIADL_OD8_GFXCLK_VOLTAGE1 + 2 * k;
                SetPstatePoint(pDesc, (DWORD)k, (float)current.Get(nVoltage), (float)current.Get(nFrequency),
                               cachedDefault(nVoltage), cachedDefault(nFrequency));
            }
            return 1;
        }
        // Without curve points, the two clock limits stand in as a two-point curve: point 0 is the
        // minimum clock and point 1 the maximum. VFCurve_SetCurve relies on the same order.
        if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS)
        {
            if (!current.HasRange(ATIADL_OD8_GFXCLK_FMAX, ATIADL_OD8_GFXCLK_FMIN))
                return 0;
            float fLowVoltage = 0.0f;
            float fLowDefaultVoltage = 0.0f;
            float fHighVoltage = 0.0f;
            float fHighDefaultVoltage = 0.0f;
            // The one voltage setting belongs to the upper point; the lower point shows the bottom
            // of its range as both current and default. With a minimum of 700, a current value of
            // 1000 and a default of 1050, the points carry 700 and 1000, with defaults 700 and
            // 1050. Without this capability all four voltages stay 0.
            if (dwCaps & ATIADL_OD8_CAPS_VOLTAGE_OFFSET)
            {
                const ADLOD8SingleInitSetting* pOffset =
                    FindOD8CachedSetting(pCached, dwCached, ATIADL_OD8_VOLTAGE_OFFSET);
                fLowVoltage = pOffset ? (float)pOffset->minValue : 0.0f;
                fLowDefaultVoltage = fLowVoltage;
                fHighVoltage = (float)current.Get(ATIADL_OD8_VOLTAGE_OFFSET);
                fHighDefaultVoltage = cachedDefault(ATIADL_OD8_VOLTAGE_OFFSET);
            }
            SetPstateHeader(pDesc, 2);
            SetPstatePoint(pDesc, 0, fLowVoltage, (float)current.Get(ATIADL_OD8_GFXCLK_FMIN), fLowDefaultVoltage,
                           cachedDefault(ATIADL_OD8_GFXCLK_FMIN));
            SetPstatePoint(pDesc, 1, fHighVoltage, (float)current.Get(ATIADL_OD8_GFXCLK_FMAX), fHighDefaultVoltage,
                           cachedDefault(ATIADL_OD8_GFXCLK_FMAX));
            return 1;
        }
        return 0;
    }

    if (nVersion == 7)
    {
        DWORD dwLevels = GetPerfLevelsNum();
        // The record holds at most 128 P-state points.
        if (!dwLevels || dwLevels > MAX_PSTATE_POINTS)
            return 0;
        // The same driver call runs twice, and the mode given to each table is what separates
        // current levels from defaults. Both must succeed before the record is touched.
        CODNLevels current(dwLevels, ADL_ODN_MODE_CURRENT);
        CODNLevels defaults(dwLevels, ADL_ODN_MODE_DEFAULT);
        if (m_interface.ADL2_OverdriveN_SystemClocks_Get(m_hADL2Context, iAdapterIndex, current.Get()) != ADL_OK ||
            m_interface.ADL2_OverdriveN_SystemClocks_Get(m_hADL2Context, iAdapterIndex, defaults.Get()) != ADL_OK)
            return 0;
        SetPstateHeader(pDesc, dwLevels);
        for (DWORD i = 0; i < dwLevels; i++)
        {
            // The driver's clocks are in units of 10 kHz and the record's in MHz. The integer
            // division drops the remainder, so 150050 becomes 1500.
            const ADLODNPerformanceLevel& level = current.Get()->aLevels[i];
            const ADLODNPerformanceLevel& base = defaults.Get()->aLevels[i];
            SetPstatePoint(pDesc, i, (float)level.iVddc, (float)(level.iClock / 100), (float)base.iVddc,
                           (float)(base.iClock / 100));
        }
        return 1;
    }
    return 0;
}

// Writes the current half of the record to the driver; the defaults half is ignored. A null record
// writes no curve and the result stays 0. Values outside the known ranges are pulled to the
// nearest limit and do not make the call fail.
int CATIADLWrapper::VFCurve_SetCurve(VOLTAGE_FREQUENCY_CURVE_DESC* pDesc)
{
    int nVersion = GetOverdriveVersion();
    if (nVersion < 7)
        return 0;
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nResult = 0;

    if (nVersion == 7)
    {
        // Limits come from the X2 capabilities when those are valid, otherwise from the older
        // ones. If neither is valid, all four stay 0, and a maximum of 0 switches off the matching
        // clamp below. Clock limits are divided by 100 to compare with the record's MHz.
        int nCoreMin = 0, nCoreMax = 0, nVoltageMin = 0, nVoltageMax = 0;
        if (m_bODNCapsX2Valid[dwAdapter])
        {
            nCoreMin = m_odnCapsX2[dwAdapter].sEngineClockRange.iMin / 100;
            nCoreMax = m_odnCapsX2[dwAdapter].sEngineClockRange.iMax / 100;
            nVoltageMin = m_odnCapsX2[dwAdapter].svddcRange.iMin;
            nVoltageMax = m_odnCapsX2[dwAdapter].svddcRange.iMax;
        }
        else if (m_bODNCapsValid[dwAdapter])
        {
            nCoreMin = m_odnCaps[dwAdapter].sEngineClockRange.iMin / 100;
            nCoreMax = m_odnCaps[dwAdapter].sEngineClockRange.iMax / 100;
            nVoltageMin = m_odnCaps[dwAdapter].svddcRange.iMin;
            nVoltageMax = m_odnCaps[dwAdapter].svddcRange.iMax;
        }
        DWORD dwLevels = GetPerfLevelsNum();
        if (!dwLevels)
            return 0;
        // The record holds at most 128 P-state points.
        if (pDesc && dwLevels <= MAX_PSTATE_POINTS)
        {
            // The current table is read first and then edited, so whatever it holds besides the
            // mode and each level's voltage and clock goes back to the driver as it was read.
            CODNLevels levels(dwLevels, ADL_ODN_MODE_CURRENT);
            if (m_interface.ADL2_OverdriveN_SystemClocks_Get(m_hADL2Context, iAdapterIndex, levels.Get()) == ADL_OK)
            {
                ADLODNPerformanceLevels* pLevels = levels.Get();
                pLevels->iMode = ADL_ODN_MODE_MANUAL;
                for (DWORD i = 0; i < dwLevels; i++)
                {
                    int nFrequency = ToInt(pDesc->points[i].fFrequency);
                    int nVoltage = ToInt(pDesc->points[i].fVoltage);
                    // Into the ranges (the minimum wins should a driver give them reversed).
                    if (nCoreMax)
                        nFrequency = nFrequency < nCoreMin ? nCoreMin : std::min(nFrequency, nCoreMax);
                    if (nVoltageMax)
                        nVoltage = nVoltage < nVoltageMin ? nVoltageMin : std::min(nVoltage, nVoltageMax);
                    pLevels->aLevels[i].iVddc = nVoltage;
                    // Back to units of 10 kHz. The clamp matters when no clock range is known: a
                    // request of 30000000 would overflow when multiplied, so it is cut to 21474836
                    // and becomes 2147483600, which still fits an int.
                    pLevels->aLevels[i].iClock = std::clamp(nFrequency, INT_MIN / 100, INT_MAX / 100) * 100;
                }
                nResult = m_interface.ADL2_OverdriveN_SystemClocks_Set(m_hADL2Context, iAdapterIndex, pLevels) == ADL_OK
                              ? 1
                              : 0;
            }
        }
    }
    else
    {
        // Comes before the read below, so that the settings picked up there are those in force
        // after the override.
        if (m_bTuningControlOverride)
            OverrideOD8TuningControl();
        CATIADLOD8CurrentSettings current;
        if (pDesc && current.Read(m_interface, m_hADL2Context, iAdapterIndex))
        {
            DWORD dwCaps = m_dwOD8X2Caps[dwAdapter];
            // The set starts from the settings just read, and request() then marks the ones to
            // change. The value has to be stored before ClipOD8SetSetting, which is given just the
            // set and the index and works on what the table holds.
            ADLOD8SetSetting set;
            current.FillSetSetting(&set);
            auto request = [&](int nSetting, float fValue) {
                set.od8SettingTable[nSetting].value = ToInt(fValue);
                set.od8SettingTable[nSetting].requested = 1;
                ClipOD8SetSetting(&set, nSetting);
            };
            if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_CURVE)
            {
                for (int k = 0; k < 3; k++)
                {
                    request(ATIADL_OD8_GFXCLK_FREQ1 + 2 * k, pDesc->points[k].fFrequency);
                    request(ATIADL_OD8_GFXCLK_VOLTAGE1 + 2 * k, pDesc->points[k].fVoltage);
                }
                // The clock limits follow the ends of the curve. Points at 800, 1400 and 2000 also
                // request a minimum of 800 and a maximum of 2000, so that old limits do not cut
                // off part of the new curve.
                if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS)
                {
                    request(ATIADL_OD8_GFXCLK_FMIN, pDesc->points[0].fFrequency);
                    request(ATIADL_OD8_GFXCLK_FMAX, pDesc->points[2].fFrequency);
                }
            }
            else if (dwCaps & ATIADL_OD8_CAPS_GFXCLK_LIMITS)
            {
                // Takes the two-point form that VFCurve_GetCurve produces. The voltage of point 0
                // is not written, since on reading it was merely the lower end of the offset's
                // range.
                request(ATIADL_OD8_GFXCLK_FMIN, pDesc->points[0].fFrequency);
                request(ATIADL_OD8_GFXCLK_FMAX, pDesc->points[1].fFrequency);
                if (dwCaps & ATIADL_OD8_CAPS_VOLTAGE_OFFSET)
                    request(ATIADL_OD8_VOLTAGE_OFFSET, pDesc->points[1].fVoltage);
            }
            nResult = ApplyOD8SetSetting(m_interface, m_hADL2Context, iAdapterIndex, &set);
        }
    }

    // Reached after a failed write or a null record too. Only the early returns, for a version
    // below 7 or an adapter without performance levels, skip it.
    OnSetHwSettings();
    return nResult;
}

// ---------------------------------------------------------------------------------------
// Firmware fan curve

int CATIADLWrapper::FanCurve_IsSupported()
{
    // Each Overdrive generation has its own capability word, and versions below 7 have no firmware
    // curve. FanCurve_GetCurve and FanCurve_SetCurve repeat these tests, so calling them without
    // asking here first is allowed.
    DWORD dwAdapter = GetSelectedAdapter();
    int nVersion = GetOverdriveVersion();
    if (nVersion >= 8)
        return (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE) ? 1 : 0;
    if (nVersion == 7)
        return (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE) ? 1 : 0;
    return 0;
}

// Replaces the nodes of the caller's curve with the five firmware points, either the current ones
// or the defaults. On a supported adapter Uninit comes before the steps that can fail, so after a
// return of 0 the caller must not count on its earlier nodes. On an unsupported adapter the curve
// is not touched.
int CATIADLWrapper::FanCurve_GetCurve(CFanSpeedCurve* pCurve, int bDefaults)
{
    if (!pCurve)
        return 0;
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();

    if (nVersion >= 8 && (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE))
    {
        pCurve->Uninit();
        int temperatures[ATIADL_FAN_CURVE_POINTS];
        int speeds[ATIADL_FAN_CURVE_POINTS];
        // Defaults come from the cached settings without a driver read. Here a missing entry fails
        // the call, unlike the voltage/frequency curve, where it counts as 0.
        if (bDefaults)
        {
            for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
            {
                const ADLOD8SingleInitSetting* pTemperature = FindOD8CachedSetting(
                    m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter], ATIADL_OD8_FAN_CURVE_TEMPERATURE1 + 2 * k);
                const ADLOD8SingleInitSetting* pSpeed = FindOD8CachedSetting(
                    m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter], ATIADL_OD8_FAN_CURVE_SPEED1 + 2 * k);
                if (!pTemperature || !pSpeed)
                    return 0;
                temperatures[k] = pTemperature->defaultValue;
                speeds[k] = pSpeed->defaultValue;
            }
        }
        else
        {
            CATIADLOD8CurrentSettings current;
            if (!current.Read(m_interface, m_hADL2Context, iAdapterIndex) || !current.HasFanCurve())
                return 0;
            for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
            {
                temperatures[k] = current.Get(ATIADL_OD8_FAN_CURVE_TEMPERATURE1 + 2 * k);
                speeds[k] = current.Get(ATIADL_OD8_FAN_CURVE_SPEED1 + 2 * k);
            }
        }
        // Nodes are added only once all five pairs are known, so a failure halfway through the
        // lookup cannot leave a partial curve.
        for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
            pCurve->AddNode((float)temperatures[k], (float)speeds[k]);
        return 1;
    }

    if (nVersion == 7 && (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE))
    {
        pCurve->Uninit();
        // One read supplies both current and default values, so here bDefaults merely selects the
        // getter, and even the defaults need a successful driver read.
        CATIADLODNExtSettings ext;
        if (!ext.Read(m_interface, m_hADL2Context, iAdapterIndex) || !ext.HasFanCurve())
            return 0;
        for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
        {
            int nTemperature = ATIADL_ODN_EXT_FAN_CURVE_TEMPERATURE1 + 2 * k;
            int nSpeed = ATIADL_ODN_EXT_FAN_CURVE_SPEED1 + 2 * k;
            if (bDefaults)
                pCurve->AddNode((float)ext.GetDefault(nTemperature), (float)ext.GetDefault(nSpeed));
            else
                pCurve->AddNode((float)ext.Get(nTemperature), (float)ext.Get(nSpeed));
        }
        return 1;
    }
    return 0;
}

// Writes the five points to the firmware, or restores the default curve when pCurve is null. With
// bEnable 0 it returns 0 at once and changes nothing; it does not switch an active curve off.
int CATIADLWrapper::FanCurve_SetCurve(CFanSpeedCurve* pCurve, int bEnable)
{
    if (!bEnable)
        return 0;
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    int nResult = 0;

    // The five (temperature, speed) pairs of the curve; a missing node repeats the
    // previous one (0, 0 before the first).
    int temperatures[ATIADL_FAN_CURVE_POINTS] = {};
    int speeds[ATIADL_FAN_CURVE_POINTS] = {};
    if (pCurve)
    {
        // These live outside the loop because a missing node leaves them as they were. A curve of
        // three nodes ending in (80, 90) therefore sends (80, 90) for the fourth and fifth points
        // as well.
        float fTemperature = 0.0f;
        float fSpeed = 0.0f;
        for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
        {
            pCurve->GetNode(k, fTemperature, fSpeed);
            temperatures[k] = ToInt(fTemperature);
            speeds[k] = ToInt(fSpeed);
        }
    }

    if (nVersion >= 8 && (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE))
    {
        DWORD dwCaps = m_dwOD8X2Caps[dwAdapter];
        if (m_bTuningControlOverride)
            OverrideOD8TuningControl();
        CATIADLOD8CurrentSettings current;
        if (current.Read(m_interface, m_hADL2Context, iAdapterIndex))
        {
            // A curve of our own leaves the zero-RPM control (when requested) at 0: the fan
            // follows the curve down to its lowest speed instead of stopping. No curve
            // resets all to the driver's defaults.
            ADLOD8SetSetting set;
            // This has to run before anything else touches the set, which is not initialised here.
            // The loop below stores only values and relies on this call for the requested marks of
            // the curve points.
            RequestOD8FanCurve(&set, m_bZeroRPMOverride && (dwCaps & ATIADL_OD8_CAPS_FAN_ZERO_RPM_CONTROL), !pCurve,
                               m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter]);
            // The switch to manual tuning travels in the same set as the curve. It is added only
            // if the override is on, the adapter has the control and the values just read show
            // another mode.
            if (m_bTuningControlOverride && (dwCaps & ATIADL_OD8_CAPS_TUNING_CONTROL) &&
                current.Get(ATIADL_OD8_TUNING_CONTROL) != ATIADL_OD8_TUNING_CONTROL_MANUAL)
            {
                set.od8SettingTable[ATIADL_OD8_TUNING_CONTROL].value = ATIADL_OD8_TUNING_CONTROL_MANUAL;
                set.od8SettingTable[ATIADL_OD8_TUNING_CONTROL].requested = 1;
            }
            if (pCurve)
            {
                for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
                {
                    int nTemperature = ATIADL_OD8_FAN_CURVE_TEMPERATURE1 + 2 * k;
                    int nSpeed = ATIADL_OD8_FAN_CURVE_SPEED1 + 2 * k;
                    // Both values of the pair are stored first and then clipped one by one. For a
                    // null curve the loop is skipped, leaving what RequestOD8FanCurve prepared.
                    set.od8SettingTable[nTemperature].value = temperatures[k];
                    set.od8SettingTable[nSpeed].value = speeds[k];
                    ClipOD8SetSetting(&set, nSpeed);
                    ClipOD8SetSetting(&set, nTemperature);
                }
            }
            nResult = ApplyOD8SetSetting(m_interface, m_hADL2Context, iAdapterIndex, &set);
        }
    }
    else if (nVersion == 7 && (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE))
    {
        CATIADLODNExtSettings ext;
        if (ext.Read(m_interface, m_hADL2Context, iAdapterIndex) && ext.HasFanCurve())
        {
            // The two arrays run in parallel: values starts as a copy of the current settings, and
            // valid marks the entries to apply. Only the ten curve entries are marked, so the
            // other extended settings are not requested to change.
            int values[ATIADL_ODN_EXT_COUNT];
            int valid[ATIADL_ODN_EXT_COUNT];
            ext.CopyValues(values);
            memset(valid, 0, sizeof(valid));
            for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
            {
                int nTemperature = ATIADL_ODN_EXT_FAN_CURVE_TEMPERATURE1 + 2 * k;
                int nSpeed = ATIADL_ODN_EXT_FAN_CURVE_SPEED1 + 2 * k;
                valid[nTemperature] = 1;
                valid[nSpeed] = 1;
                // A null curve writes the driver's own defaults point by point, since this
                // interface is given plain values and no reset flag.
                values[nTemperature] = pCurve ? temperatures[k] : ext.GetDefault(nTemperature);
                values[nSpeed] = pCurve ? speeds[k] : ext.GetDefault(nSpeed);
            }
            nResult = m_interface.ADL2_OverdriveN_SettingsExt_Set(m_hADL2Context, iAdapterIndex, ext.GetWriteCount(),
                                                                  valid, values) == ADL_OK
                          ? 1
                          : 0;
        }
    }

    // Runs whether or not the write succeeded, and also when the adapter has no firmware curve;
    // only the bEnable exit at the top bypasses it.
    OnSetHwSettings();
    return nResult;
}
