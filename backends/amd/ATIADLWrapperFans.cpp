// CATIADLWrapper: fans, temperatures, power and thermal limits, I2C of the selected
// adapter, dispatched on its Overdrive generation. Overdrive 8 GPUs are served from the
// settings table and the sensor log; Overdrive N GPUs from the Overdrive N calls (their
// fans from the extended settings' fan curve where the driver has one); older GPUs from
// the Overdrive 6 and Overdrive 5 calls. With the Overdrive-N-to-Overdrive-5 fan control
// fallback set, Overdrive N fans take the Overdrive 5 road.
#include "ATIADLWrapper.h"

#include <cstring>

#include "ATIADLSettingLists.h"

namespace
{
// All bits set, so it cannot collide with a percentage from 0 to 100. SetFanSpeed takes it as the
// request to return to automatic control, and passes it to itself for the second reset of fallback
// 2.
const DWORD FAN_SPEED_AUTO = 0xFFFFFFFF;

// The thermal controller every Overdrive 5 call addresses.
const int OD5_THERMAL_CONTROLLER = 0;

// Overdrive N temperature type of the GPU core.
const int ODN_TEMPERATURE_CORE = 1;

// Overdrive N fan control modes.
const int ODN_FAN_MODE_AUTO = 2;
const int ODN_FAN_MODE_MANUAL = 3;

// Overdrive 6 fan speed flags and thermal controller capabilities.
const int OD6_FAN_SPEED_TYPE_PERCENT = 0x1;
// Read, not written: IsAutoFanSpeed looks for this bit in the reported speed type, while
// SetFanSpeed sends the percent bit alone.
const int OD6_FAN_SPEED_TYPE_USER_DEFINED = 0x100;
// Decides on its own whether an Overdrive 6 adapter reports a core temperature. The three fan bits
// below count only together, in IsFanControlSupported.
const int OD6_TCCAPS_THERMAL_CONTROLLER = 0x1;
const int OD6_TCCAPS_FANSPEED_CONTROL = 0x2;
const int OD6_TCCAPS_FANSPEED_PERCENT_READ = 0x100;
const int OD6_TCCAPS_FANSPEED_PERCENT_WRITE = 0x200;

// Overdrive 5 fan speed info flags.
const int OD5_FAN_INFO_PERCENT_READ = 0x1;
const int OD5_FAN_INFO_PERCENT_WRITE = 0x2;

// ADL's I2C speed value for every transfer.
const int ADL_I2C_SPEED = 30;

// The Overdrive N range: of the X2 capabilities when they are valid, else of the plain
// capabilities when those are valid, else none.
const ADLODNParameterRange* SelectODNRange(int bX2Valid, const ADLODNParameterRange& x2Range, int bValid,
                                           const ADLODNParameterRange& range)
{
    // The result points into the caller's cached capabilities and is no copy, so it holds only as
    // long as they do. The X2 range wins even when both are valid.
    if (bX2Valid)
        return &x2Range;
    if (bValid)
        return &range;
    return NULL;
}

// A fan speed range that percentages can be taken of: a positive maximum above the minimum.
int IsUsableFanSpeedRange(const ADLODNParameterRange* pRange)
{
    // The null test comes first because callers hand over the result of SelectODNRange unchecked.
    // A range of 0 to 0 fails the comparison, and one of -5 to 0 passes it but fails the test for
    // a positive maximum.
    return pRange && pRange->iMax > pRange->iMin && pRange->iMax > 0;
}

// s * 100 / maximum in percent, upwards or truncated, kept within 0 to 100.
DWORD ScaleToPercent(LONGLONG s, LONGLONG maximum, bool bUpwards)
{
    // Keeps the division below from a zero divisor; a stopped fan and a negative reading both come
    // out as 0 percent.
    if (maximum <= 0 || s <= 0)
        return 0;
    // Rounding upwards undoes the truncation in SetFanSpeed. With a maximum of 3250, 33 percent is
    // stored as 1072 RPM; 107200 / 3250 truncates to 32, while (107200 + 3249) / 3250 gives 33
    // again. The 64-bit operands keep s * 100 from overflowing for a 32-bit speed.
    LONGLONG percent = bUpwards ? (s * 100 + maximum - 1) / maximum : s * 100 / maximum;
    return percent > 100 ? 100 : (DWORD)percent;
}

// The common speed of the five fan curve points of an Overdrive 8 or Overdrive N
// extended settings list (speed k at nFirstSpeed + 2k); 0 when they differ.
template <class TSettings>
int AreFanCurveSpeedsEqual(const TSettings& settings, int nFirstSpeed, int* pSpeed)
{
    int nSpeed = settings.Get(nFirstSpeed);
    // Temperatures and speeds alternate in the settings list, hence the step of 2. Callers check
    // HasFanCurve first, so that the entries compared here are really present.
    for (int k = 1; k < ATIADL_FAN_CURVE_POINTS; k++)
    {
        // One differing point is enough to make it a real curve. *pSpeed is then left alone, so
        // callers must not use it after a 0.
        if (settings.Get(nFirstSpeed + 2 * k) != nSpeed)
            return 0;
    }
    *pSpeed = nSpeed;
    return 1;
}

// The fan and power limit queries, each into a zeroed record (Overdrive 5 records carry
// their size); 1 when the driver answered.
int ReadODNFanControl(CATIADLInterface& adl, ADL_CONTEXT_HANDLE hContext, int iAdapterIndex,
                      ADLODNFanControl* pControl)
{
    // Zeroed first so that fields the driver does not fill read as 0 and not as leftovers from the
    // stack.
    memset(pControl, 0, sizeof(*pControl));
    return adl.ADL2_OverdriveN_FanControl_Get(hContext, iAdapterIndex, pControl) == ADL_OK ? 1 : 0;
}

int ReadODNPowerLimit(CATIADLInterface& adl, ADL_CONTEXT_HANDLE hContext, int iAdapterIndex,
                      ADLODNPowerLimitSetting* pLimit)
{
    // SetPowerControl and SetThermalControl change single fields of the record read here and write
    // it back whole, so the other limits in it keep the driver's values.
    memset(pLimit, 0, sizeof(*pLimit));
    return adl.ADL2_OverdriveN_PowerLimit_Get(hContext, iAdapterIndex, pLimit) == ADL_OK ? 1 : 0;
}

int ReadOD6FanSpeed(CATIADLInterface& adl, int iAdapterIndex, ADLOD6FanSpeedInfo* pInfo)
{
    // One record carries the percent, the RPM and the speed type, so GetFanSpeed, GetFanSpeedRPM
    // and IsAutoFanSpeed share this query on Overdrive 6.
    memset(pInfo, 0, sizeof(*pInfo));
    return adl.ADL_Overdrive6_FanSpeed_Get(iAdapterIndex, pInfo) == ADL_OK ? 1 : 0;
}

// The Overdrive 6 thermal controller capability word; 0 when the query fails.
int ReadOD6ThermalControllerCaps(CATIADLInterface& adl, int iAdapterIndex)
{
    ADLOD6ThermalControllerCaps caps;
    memset(&caps, 0, sizeof(caps));
    // Turning a failure into an empty word lets callers test bits directly: a failed query then
    // looks like a controller without capabilities.
    return adl.ADL_Overdrive6_ThermalController_Caps(iAdapterIndex, &caps) == ADL_OK ? caps.iCapabilities : 0;
}

int ReadOD5FanSpeed(CATIADLInterface& adl, int iAdapterIndex, int nSpeedType, ADLFanSpeedValue* pValue)
{
    memset(pValue, 0, sizeof(*pValue));
    // The size must be set after the memset, which would clear it again. It is the size of the
    // record, not of the pointer.
    pValue->iSize = sizeof(*pValue);
    // Chooses the unit of the answer: iFanSpeed comes back as a percentage or as RPM, depending on
    // the type asked for.
    pValue->iSpeedType = nSpeedType;
    return adl.ADL_Overdrive5_FanSpeed_Get(iAdapterIndex, OD5_THERMAL_CONTROLLER, pValue) == ADL_OK ? 1 : 0;
}

int ReadOD5FanSpeedInfo(CATIADLInterface& adl, int iAdapterIndex, ADLFanSpeedInfo* pInfo)
{
    memset(pInfo, 0, sizeof(*pInfo));
    pInfo->iSize = sizeof(*pInfo);
    return adl.ADL_Overdrive5_FanSpeedInfo_Get(iAdapterIndex, OD5_THERMAL_CONTROLLER, pInfo) == ADL_OK ? 1 : 0;
}

// One I2C transfer of the selected adapter's display: action read or write, address the
// 8-bit form (7-bit address * 2, | 1 for a read).
int TransferI2C(CATIADLInterface& adl, int iAdapterIndex, int nAction, BYTE bus, int nAddress, BYTE reg,
                BYTE* pData, DWORD dwLength)
{
    // A null buffer is accepted only with length 0, which makes a transfer without data bytes.
    if (!pData && dwLength)
        return 0;
    ADLI2C i2c;
    memset(&i2c, 0, sizeof(i2c));
    i2c.iSize = sizeof(i2c);
    i2c.iLine = bus;
    i2c.iAddress = nAddress;
    i2c.iOffset = reg;
    i2c.iAction = nAction;
    i2c.iSpeed = ADL_I2C_SPEED;
    i2c.iDataSize = (int)dwLength;
    // The record only refers to the caller's buffer. A read puts its bytes there, so pData must
    // have room for dwLength bytes and stay valid during the call.
    i2c.pcData = (char*)pData;
    return adl.ADL_Display_WriteAndReadI2C(iAdapterIndex, &i2c) == ADL_OK ? 1 : 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Fans

int CATIADLWrapper::GetFanSpeed(DWORD* pPercent)
{
    // Each generation's branch either leaves a percentage in dwSpeed or returns 0 at once. The
    // output is written only at the end, so a failed call leaves it unchanged, and a null pPercent
    // merely tests whether a speed can be had.
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    int nSpeed = 0;
    DWORD dwSpeed = 0;

    if (nVersion >= 8)
    {
        // The capability word is cached per adapter, so an adapter without a fan curve is turned
        // away before any driver call.
        if (!(m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE))
            return 0;
        CATIADLOD8CurrentSettings current;
        if (!current.Read(m_interface, m_hADL2Context, iAdapterIndex) || !current.HasFanCurve())
            return 0;

        // Equal speeds are a fixed speed, which is returned as set, so a percentage written by
        // SetFanSpeed reads back exactly. Only a real curve needs the sensors: first the
        // percentage sensor, then the RPM sensor below.
        if (AreFanCurveSpeedsEqual(current, ATIADL_OD8_FAN_CURVE_SPEED1, &nSpeed))
            dwSpeed = (DWORD)nSpeed;
        else if (!GetPMLogSensorData(ATIADL_PMLOG_FAN_PERCENTAGE, &dwSpeed))
        {
            // Last resort, a percentage worked out from the RPM. The upper bound of the
            // minimum-speed setting serves as full speed: with a maximum of 3300, a reading of 825
            // RPM gives 25.
            const ADLOD8SingleInitSetting* pMinSpeed =
                FindOD8CachedSetting(m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter], ATIADL_OD8_FAN_MIN_SPEED);
            DWORD dwRPM = 0;
            // The maximum becomes the divisor, so it must be positive. It is tested before the
            // sensor is read.
            if (!pMinSpeed || pMinSpeed->maxValue <= 0 || !GetPMLogSensorData(ATIADL_PMLOG_FAN_RPM, &dwRPM))
                return 0;
            dwSpeed = ScaleToPercent(dwRPM, pMinSpeed->maxValue, true);
        }
    }
    else if (nVersion == 7 && !m_dwODNToOD5FanControlFallback)
    {
        CATIADLODNExtSettings ext;
        // The capability bit is tested first, so the extended settings are read only where the
        // driver has a fan curve. If the read fails or the speeds differ, the fan control record
        // below supplies the speed instead.
        if ((m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE) &&
            ext.Read(m_interface, m_hADL2Context, iAdapterIndex) && ext.HasFanCurve() &&
            AreFanCurveSpeedsEqual(ext, ATIADL_ODN_EXT_FAN_CURVE_SPEED1, &nSpeed))
            dwSpeed = (DWORD)nSpeed;
        else
        {
            // Kept in a variable because it decides two things: which range is used and, further
            // down, whether the percentage is rounded upwards (X2) or truncated (plain
            // capabilities).
            int bX2 = m_bODNCapsX2Valid[dwAdapter];
            const ADLODNParameterRange* pRange = SelectODNRange(
                bX2, m_odnCapsX2[dwAdapter].fanSpeed, m_bODNCapsValid[dwAdapter], m_odnCaps[dwAdapter].fanSpeed);
            ADLODNFanControl fanControl;
            if (!IsUsableFanSpeedRange(pRange) ||
                !ReadODNFanControl(m_interface, m_hADL2Context, iAdapterIndex, &fanControl))
                return 0;

            // Only speeds within the range are scaled, and then against the maximum alone, not the
            // span. With a range of 600 to 3000, 1500 RPM is 50 percent, 600 RPM is 20 and 599 RPM
            // is 0.
            if (fanControl.iCurrentFanSpeed < pRange->iMin)
                dwSpeed = 0;
            else if (fanControl.iCurrentFanSpeed > pRange->iMax)
                dwSpeed = 100;
            else
            {
                // A target equal to the minimum limit is the mark SetFanSpeed leaves on a manual
                // speed. The target is then used in place of the measured speed, so the result is
                // the requested percentage and does not waver with the fan.
                int nRPM = fanControl.iTargetFanSpeed == fanControl.iMinFanLimit ? fanControl.iTargetFanSpeed
                                                                                   : fanControl.iCurrentFanSpeed;
                dwSpeed = ScaleToPercent(nRPM, pRange->iMax, bX2 != 0);
            }
        }
    }
    else if (nVersion == 6)
    {
        ADLOD6FanSpeedInfo info;
        if (!ReadOD6FanSpeed(m_interface, iAdapterIndex, &info))
            return 0;
        dwSpeed = (DWORD)info.iFanSpeedPercent;
    }
    else
    {
        ADLFanSpeedValue value;
        // Taken by adapters below version 6 and by version 7 while the fallback is set. After a
        // successful reset the method starts over, and the dispatch can then choose the Overdrive
        // N branch.
        if (!ReadOD5FanSpeed(m_interface, iAdapterIndex, ADL_DL_FANCTRL_SPEED_TYPE_PERCENT, &value))
        {
            // An Overdrive N adapter whose Overdrive 5 fan calls fail gives up the fallback.
            if (ResetODNToOD5FanControlFallback())
                return GetFanSpeed(pPercent);
            return 0;
        }
        dwSpeed = (DWORD)value.iFanSpeed;
    }

    if (pPercent)
        *pPercent = dwSpeed;
    return 1;
}

int CATIADLWrapper::GetFanSpeedRPM(DWORD* pRPM)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    DWORD dwRPM = 0;

    // An Overdrive 8 adapter with a valid sensor log is finished in this block, whatever the
    // sensor says; without a valid log it goes on to the Overdrive N query.
    if (nVersion >= 8 && m_bPMLogValid[dwAdapter])
    {
        // 1 whether or not the sensor is there; the output then stays as it was.
        RetreivePMLogData();
        // Because the method returns 1 either way, a caller that must notice a missing sensor has
        // to put a known value into *pRPM beforehand.
        if (GetPMLogSensorData(ATIADL_PMLOG_FAN_RPM, &dwRPM) && pRPM)
            *pRPM = dwRPM;
        return 1;
    }

    // Version 8 and above arrives here only when its sensor log is not valid.
    if (nVersion >= 8 || (nVersion == 7 && !m_dwODNToOD5FanControlFallback))
    {
        ADLODNFanControl fanControl;
        if (!ReadODNFanControl(m_interface, m_hADL2Context, iAdapterIndex, &fanControl))
            return 0;
        dwRPM = (DWORD)fanControl.iCurrentFanSpeed;
    }
    else if (nVersion == 6)
    {
        ADLOD6FanSpeedInfo info;
        if (!ReadOD6FanSpeed(m_interface, iAdapterIndex, &info))
            return 0;
        dwRPM = (DWORD)info.iFanSpeedRPM;
    }
    else
    {
        ADLFanSpeedValue value;
        // Unlike in GetFanSpeed, a failure here does not give up the Overdrive N fallback; the
        // method just answers 0.
        if (!ReadOD5FanSpeed(m_interface, iAdapterIndex, ADL_DL_FANCTRL_SPEED_TYPE_RPM, &value))
            return 0;
        dwRPM = (DWORD)value.iFanSpeed;
    }

    if (pRPM)
        *pRPM = dwRPM;
    return 1;
}

int CATIADLWrapper::GetFanSpeedRange(DWORD* pMinPercent, DWORD* pMaxPercent)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int nVersion = GetOverdriveVersion();
    int nMin = 0;
    int nMax = 0;

    // Versions 6 and 7 have no percentage range to offer and answer 0, version 7 even while its
    // fans take the Overdrive 5 road.
    if (nVersion == 8)
    {
        if (!(m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE))
            return 0;
        // The range of the first curve point's speed stands for the whole fan. It comes from the
        // cached settings, so no driver call is made.
        const ADLOD8SingleInitSetting* pSpeed =
            FindOD8CachedSetting(m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter], ATIADL_OD8_FAN_CURVE_SPEED1);
        if (!pSpeed)
            return 0;
        nMin = pSpeed->minValue;
        nMax = pSpeed->maxValue;
    }
    else if (nVersion >= 6)
        return 0;
    else
    {
        ADLFanSpeedInfo info;
        if (!ReadOD5FanSpeedInfo(m_interface, m_adapterInfo[dwAdapter].iAdapterIndex, &info))
            return 0;
        nMin = info.iMinPercent;
        nMax = info.iMaxPercent;
    }

    if (pMinPercent)
        *pMinPercent = (DWORD)nMin;
    if (pMaxPercent)
        *pMaxPercent = (DWORD)nMax;
    return 1;
}

int CATIADLWrapper::IsAutoFanSpeed()
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    int nSpeed = 0;

    // Five equal fan curve speeds are a fixed (manual) speed.
    if (nVersion >= 8 && (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE))
    {
        CATIADLOD8CurrentSettings current;
        // A failed read gives the same 0 as a manual speed, so a 0 from this method does not prove
        // that the fan is fixed.
        if (!current.Read(m_interface, m_hADL2Context, iAdapterIndex) || !current.HasFanCurve())
            return 0;
        return AreFanCurveSpeedsEqual(current, ATIADL_OD8_FAN_CURVE_SPEED1, &nSpeed) ? 0 : 1;
    }

    if (nVersion == 7 && !m_dwODNToOD5FanControlFallback)
    {
        // Where the driver has a fan curve, the curve alone decides. The fan control record below
        // is consulted only without that capability, not as a second try after a failed read.
        if (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE)
        {
            CATIADLODNExtSettings ext;
            if (!ext.Read(m_interface, m_hADL2Context, iAdapterIndex) || !ext.HasFanCurve())
                return 0;
            return AreFanCurveSpeedsEqual(ext, ATIADL_ODN_EXT_FAN_CURVE_SPEED1, &nSpeed) ? 0 : 1;
        }
        ADLODNFanControl fanControl;
        if (!ReadODNFanControl(m_interface, m_hADL2Context, iAdapterIndex, &fanControl))
            return 0;
        // The counterpart of the manual branch in SetFanSpeed, which writes the same RPM to both
        // fields. Any difference between them therefore counts as automatic.
        return fanControl.iMinFanLimit != fanControl.iTargetFanSpeed ? 1 : 0;
    }

    // Version 8 and above gets here only without the fan curve capability and is then asked
    // through the Overdrive 6 call.
    if (nVersion == 6 || nVersion >= 8)
    {
        ADLOD6FanSpeedInfo info;
        if (!ReadOD6FanSpeed(m_interface, iAdapterIndex, &info))
            return 0;
        return (info.iSpeedType & OD6_FAN_SPEED_TYPE_USER_DEFINED) ? 0 : 1;
    }

    // Left for adapters below version 6 and for version 7 with the fallback set.
    ADLFanSpeedValue value;
    if (!ReadOD5FanSpeed(m_interface, iAdapterIndex, ADL_DL_FANCTRL_SPEED_TYPE_PERCENT, &value))
        return 0;
    return (value.iFlags & ADL_DL_FANCTRL_FLAG_USER_DEFINED_SPEED) ? 0 : 1;
}

int CATIADLWrapper::IsFanControlSupported()
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();

    // Here, and for the Overdrive N fan curve below, the cached capability bit is enough and the
    // driver is not asked.
    if (nVersion >= 8 && (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_FAN_CURVE))
        return 1;

    if (nVersion == 7 && !m_dwODNToOD5FanControlFallback)
    {
        if (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE)
            return 1;
        ADLODNFanControl fanControl;
        // Without a fan curve, being able to read the fan control record counts as support; its
        // contents are not looked at.
        return ReadODNFanControl(m_interface, m_hADL2Context, iAdapterIndex, &fanControl);
    }

    if (nVersion == 6 || nVersion >= 8)
    {
        const int nRequired =
            OD6_TCCAPS_FANSPEED_CONTROL | OD6_TCCAPS_FANSPEED_PERCENT_READ | OD6_TCCAPS_FANSPEED_PERCENT_WRITE;
        // All three bits must be set, hence the comparison with the whole mask: a controller that
        // can read but not write a percentage is not supported.
        return (ReadOD6ThermalControllerCaps(m_interface, iAdapterIndex) & nRequired) == nRequired ? 1 : 0;
    }

    const int nRequired = OD5_FAN_INFO_PERCENT_READ | OD5_FAN_INFO_PERCENT_WRITE;
    ADLFanSpeedInfo info;
    if (!ReadOD5FanSpeedInfo(m_interface, iAdapterIndex, &info))
        return 0;
    return (info.iFlags & nRequired) == nRequired ? 1 : 0;
}

int CATIADLWrapper::SetFanSpeed(DWORD dwPercent)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    // In every branch this chooses between a reset and a fixed speed. Any other value is passed on
    // as a percentage without clamping, so callers keep it within 0 to 100.
    int bAuto = dwPercent == FAN_SPEED_AUTO;
    int nResult = 0;

    if (nVersion >= 8)
    {
        DWORD dwCaps = m_dwOD8X2Caps[dwAdapter];
        if (dwCaps & ATIADL_OD8_CAPS_FAN_CURVE)
        {
            // Comes before the current settings are read, so that the curve copied below reflects
            // whatever the override changed.
            if (m_bTuningControlOverride)
                OverrideOD8TuningControl();
            CATIADLOD8CurrentSettings current;
            // The automatic reset needs this read to succeed as well, although it uses none of the
            // values.
            if (current.Read(m_interface, m_hADL2Context, iAdapterIndex) && current.HasFanCurve())
            {
                // Manual: the curve's temperatures as they are, all five speeds the percent
                // and the zero-RPM control (when requested) 0. Automatic: all reset.
                ADLOD8SetSetting set;
                // Prepares the request for both cases. The zero-RPM control takes part only if the
                // override is switched on and the adapter has the capability. The loop below then
                // only replaces values, so it must come after this call.
                RequestOD8FanCurve(&set, m_bZeroRPMOverride && (dwCaps & ATIADL_OD8_CAPS_FAN_ZERO_RPM_CONTROL), bAuto,
                                   m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter]);
                if (!bAuto)
                {
                    // With the same speed at all five points the temperature no longer matters,
                    // which fixes the fan. It is also the pattern by which GetFanSpeed and
                    // IsAutoFanSpeed recognise a manual speed.
                    for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
                    {
                        int nTemperature = ATIADL_OD8_FAN_CURVE_TEMPERATURE1 + 2 * k;
                        set.od8SettingTable[nTemperature].value = current.Get(nTemperature);
                        set.od8SettingTable[ATIADL_OD8_FAN_CURVE_SPEED1 + 2 * k].value = (int)dwPercent;
                    }
                }
                nResult = ApplyOD8SetSetting(m_interface, m_hADL2Context, iAdapterIndex, &set);
            }
        }
    }
    else if (nVersion == 7 && !m_dwODNToOD5FanControlFallback &&
             (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_CURVE))
    {
        CATIADLODNExtSettings ext;
        if (ext.Read(m_interface, m_hADL2Context, iAdapterIndex) && ext.HasFanCurve())
        {
            int values[ATIADL_ODN_EXT_COUNT];
            int valid[ATIADL_ODN_EXT_COUNT];
            // values starts as a full copy of the current settings, and valid marks the entries to
            // be written. Only marked entries are changed below.
            ext.CopyValues(values);
            memset(valid, 0, sizeof(valid));
            // Only the speeds are marked. The curve's temperatures stay unmarked and so keep their
            // current values in both the manual and the automatic case.
            for (int k = 0; k < ATIADL_FAN_CURVE_POINTS; k++)
                valid[ATIADL_ODN_EXT_FAN_CURVE_SPEED1 + 2 * k] = 1;
            if (m_bZeroRPMOverride && (m_dwODNExtCaps[dwAdapter] & ATIADL_ODN_EXT_CAPS_FAN_ZERO_RPM_CONTROL))
                valid[ATIADL_ODN_EXT_FAN_ZERO_RPM_CONTROL] = 1;
            for (int i = 0; i < ATIADL_ODN_EXT_COUNT; i++)
            {
                if (!valid[i])
                    continue;
                // Automatic means the driver's default for each marked entry. In manual mode the
                // zero-RPM control gets 0, while each speed gets the percentage.
                if (bAuto)
                    values[i] = ext.GetDefault(i);
                else
                    values[i] = i == ATIADL_ODN_EXT_FAN_ZERO_RPM_CONTROL ? 0 : (int)dwPercent;
            }
            nResult = m_interface.ADL2_OverdriveN_SettingsExt_Set(m_hADL2Context, iAdapterIndex, ext.GetWriteCount(),
                                                                  valid, values) == ADL_OK
                          ? 1
                          : 0;
        }
    }
    else if (nVersion == 7 && !m_dwODNToOD5FanControlFallback)
    {
        const ADLODNParameterRange* pRange =
            SelectODNRange(m_bODNCapsX2Valid[dwAdapter], m_odnCapsX2[dwAdapter].fanSpeed, m_bODNCapsValid[dwAdapter],
                           m_odnCaps[dwAdapter].fanSpeed);
        ADLODNFanControl fanControl;
        // A range without a positive maximum gives no speed to aim at (0 RPM would stop the fan).
        if (IsUsableFanSpeedRange(pRange) && ReadODNFanControl(m_interface, m_hADL2Context, iAdapterIndex, &fanControl))
        {
            // Only the mode changes for automatic control; the target and the minimum limit go
            // back as they were read.
            if (bAuto)
                fanControl.iMode = ODN_FAN_MODE_AUTO;
            else
            {
                fanControl.iMode = ODN_FAN_MODE_MANUAL;
                // Multiplied in 64 bits so that the product cannot overflow, then truncated: 50
                // percent of 3300 is 1650 RPM, and 33 percent of 3250 is 1072. The percentage is
                // taken of the maximum alone, as GetFanSpeed does when reading back.
                int nRPM = (int)(DWORD)((ULONGLONG)(DWORD)pRange->iMax * dwPercent / 100);
                fanControl.iTargetFanSpeed = nRPM;
                // Must equal the target: GetFanSpeed and IsAutoFanSpeed tell a manual speed by
                // these two fields being the same, not by the mode.
                fanControl.iMinFanLimit = nRPM;
            }
            nResult = m_interface.ADL2_OverdriveN_FanControl_Set(m_hADL2Context, iAdapterIndex, &fanControl) == ADL_OK
                          ? 1
                          : 0;
        }
    }
    else if (nVersion == 6)
    {
        if (bAuto)
            nResult = m_interface.ADL_Overdrive6_FanSpeed_Reset(iAdapterIndex) == ADL_OK ? 1 : 0;
        else
        {
            ADLOD6FanSpeedValue value;
            memset(&value, 0, sizeof(value));
            value.iSpeedType = OD6_FAN_SPEED_TYPE_PERCENT;
            value.iFanSpeed = (int)dwPercent;
            nResult = m_interface.ADL_Overdrive6_FanSpeed_Set(iAdapterIndex, &value) == ADL_OK ? 1 : 0;
        }
    }
    else if (!bAuto)
    {
        ADLFanSpeedValue value;
        memset(&value, 0, sizeof(value));
        value.iSize = sizeof(value);
        value.iSpeedType = ADL_DL_FANCTRL_SPEED_TYPE_PERCENT;
        value.iFanSpeed = (int)dwPercent;
        value.iFlags = 0;
        nResult = m_interface.ADL_Overdrive5_FanSpeed_Set(iAdapterIndex, OD5_THERMAL_CONTROLLER, &value) == ADL_OK ? 1
                                                                                                                  : 0;
    }
    else if (m_interface.ADL_Overdrive5_FanSpeedToDefault_Set(iAdapterIndex, OD5_THERMAL_CONTROLLER) == ADL_OK)
    {
        // Fallback 2: reset through Overdrive 5 and then through Overdrive N as well.
        if (nVersion == 7 && m_dwODNToOD5FanControlFallback == 2)
        {
            // Clearing the flag sends the nested call down an Overdrive N branch; with the flag
            // still at 2 it would come back here and recurse without end. The flag is restored
            // afterwards, so later calls use Overdrive 5 again. The nested call's result becomes
            // the result of the whole reset.
            m_dwODNToOD5FanControlFallback = 0;
            nResult = SetFanSpeed(FAN_SPEED_AUTO);
            m_dwODNToOD5FanControlFallback = 2;
        }
        else
            nResult = 1;
    }

    // Reached on every path, also when the driver refused or no branch applied, so it runs even if
    // nResult is 0. A fallback 2 reset runs it twice, once in the nested call.
    OnSetHwSettings();
    return nResult;
}

// ---------------------------------------------------------------------------------------
// Temperatures

int CATIADLWrapper::GetCoreTemperature(LONG* pTemperature)
{
    // The pointer is required here, unlike in the fan and power getters, which accept null.
    // IsCoreTemperatureReportingSupported is the way to ask without reading.
    if (!pTemperature)
        return 0;
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();

    if (nVersion >= 8)
    {
        if (!m_bPMLogValid[dwAdapter])
            return 0;
        // Fetches the sensor log before the lookups below, so they work on current readings.
        RetreivePMLogData();
        DWORD dwTemperature = 0;
        // The edge sensor is preferred, and the GFX sensor is read only when the edge one gives
        // nothing.
        if (!GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_EDGE, &dwTemperature) &&
            !GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_GFX, &dwTemperature))
            return 0;
        *pTemperature = (LONG)dwTemperature;
        return 1;
    }

    // The three older interfaces report thousandths of a degree, unlike the sensor log above,
    // whose value is used unscaled. The division at the end drops the fraction: 65500 becomes 65.
    int nMillidegrees = 0;
    if (nVersion == 7)
    {
        if (m_interface.ADL2_OverdriveN_Temperature_Get(m_hADL2Context, iAdapterIndex, ODN_TEMPERATURE_CORE,
                                                        &nMillidegrees) != ADL_OK)
            return 0;
    }
    else if (nVersion == 6)
    {
        if (m_interface.ADL_Overdrive6_Temperature_Get(iAdapterIndex, &nMillidegrees) != ADL_OK)
            return 0;
    }
    else
    {
        ADLTemperature temperature;
        memset(&temperature, 0, sizeof(temperature));
        temperature.iSize = sizeof(temperature);
        if (m_interface.ADL_Overdrive5_Temperature_Get(iAdapterIndex, OD5_THERMAL_CONTROLLER, &temperature) != ADL_OK)
            return 0;
        nMillidegrees = temperature.iTemperature;
    }
    *pTemperature = nMillidegrees / 1000;
    return 1;
}

int CATIADLWrapper::IsCoreTemperatureReportingSupported()
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();

    // Asks for the same two sensors as GetCoreTemperature, so support and reading agree. Only the
    // return value matters, hence the null output.
    if (nVersion >= 8)
        return m_bPMLogValid[dwAdapter] && (GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_EDGE, NULL) ||
                                            GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_GFX, NULL))
                   ? 1
                   : 0;
    if (nVersion == 7)
    {
        // There is no capability to look up here, so a trial reading decides and its value is
        // thrown away.
        int nMillidegrees = 0;
        return m_interface.ADL2_OverdriveN_Temperature_Get(m_hADL2Context, iAdapterIndex, ODN_TEMPERATURE_CORE,
                                                           &nMillidegrees) == ADL_OK
                   ? 1
                   : 0;
    }
    if (nVersion == 6)
        return (ReadOD6ThermalControllerCaps(m_interface, iAdapterIndex) & OD6_TCCAPS_THERMAL_CONTROLLER) ? 1 : 0;
    ADLThermalControllerInfo info;
    memset(&info, 0, sizeof(info));
    info.iSize = sizeof(info);
    return m_interface.ADL_Overdrive5_ThermalDevices_Enum(iAdapterIndex, OD5_THERMAL_CONTROLLER, &info) == ADL_OK ? 1
                                                                                                                 : 0;
}

// Sensor log temperatures: the hotspot (GPU index 1), the memory (index 0) and the
// supported regulator sensors in their enumeration order.

LONG CATIADLWrapper::GetGenericGpuTemperature(int nIndex)
{
    // The result 0 stands for a wrong index, an older adapter, an invalid log or a missing sensor,
    // and also for a true 0 degrees. Callers tell these apart with
    // IsGenericGpuTemperatureReportingSupported.
    if (nIndex != 1 || GetOverdriveVersion() < 8 || !m_bPMLogValid[GetSelectedAdapter()])
        return 0;
    RetreivePMLogData();
    DWORD dwTemperature = 0;
    return GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_HOTSPOT, &dwTemperature) ? (LONG)dwTemperature : 0;
}

LONG CATIADLWrapper::GetGenericMemTemperature(int nIndex)
{
    if (nIndex != 0 || GetOverdriveVersion() < 8 || !m_bPMLogValid[GetSelectedAdapter()])
        return 0;
    RetreivePMLogData();
    DWORD dwTemperature = 0;
    return GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_MEM, &dwTemperature) ? (LONG)dwTemperature : 0;
}

LONG CATIADLWrapper::GetGenericVrmTemperature(int nIndex)
{
    // Negative indices are turned away first, because the cast to DWORD below would make huge
    // numbers of them.
    if (nIndex < 0 || GetOverdriveVersion() < 8 || !m_bPMLogValid[GetSelectedAdapter()])
        return 0;
    RetreivePMLogData();
    DWORD dwSensors[5] = {};
    DWORD dwCount = EnumPMLogVRMTemperatureSensors(dwSensors);
    DWORD dwTemperature = 0;
    // The index must lie within both the number of sensors found and the five slots of the array.
    // Both tests stand before the lookup, so dwSensors is not read beyond its filled part.
    if ((DWORD)nIndex >= dwCount || (DWORD)nIndex >= 5 || !GetPMLogSensorData(dwSensors[nIndex], &dwTemperature))
        return 0;
    return (LONG)dwTemperature;
}

LONG CATIADLWrapper::GetGenericPcbTemperature(int)
{
    // No board temperature is read on any generation; the matching support query answers 0 as
    // well.
    return 0;
}

int CATIADLWrapper::IsGenericGpuTemperatureReportingSupported(int nIndex)
{
    return nIndex == 1 && GetOverdriveVersion() >= 8 && m_bPMLogValid[GetSelectedAdapter()] &&
                   GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_HOTSPOT, NULL)
               ? 1
               : 0;
}

int CATIADLWrapper::IsGenericMemTemperatureReportingSupported(int nIndex)
{
    return nIndex == 0 && GetOverdriveVersion() >= 8 && m_bPMLogValid[GetSelectedAdapter()] &&
                   GetPMLogSensorData(ATIADL_PMLOG_TEMPERATURE_MEM, NULL)
               ? 1
               : 0;
}

int CATIADLWrapper::IsGenericVrmTemperatureReportingSupported(int nIndex)
{
    if (nIndex < 0 || GetOverdriveVersion() < 8)
        return 0;
    DWORD dwSensors[5] = {};
    // nIndex counts supported sensors, not sensor numbers: with two regulator sensors found,
    // indices 0 and 1 are supported and 2 is not.
    return (DWORD)nIndex < EnumPMLogVRMTemperatureSensors(dwSensors) ? 1 : 0;
}

int CATIADLWrapper::IsGenericPcbTemperatureReportingSupported(int)
{
    return 0;
}

// ---------------------------------------------------------------------------------------
// Power

LONG CATIADLWrapper::GetCurrentPower()
{
    if (GetOverdriveVersion() < 8 || !m_bPMLogValid[GetSelectedAdapter()])
        return 0;
    RetreivePMLogData();
    DWORD dwPower = 0;
    // The chip's power is preferred, and the board's is taken only if that sensor gives nothing.
    // IsPowerReportingSupported asks for the same pair.
    if (!GetPMLogSensorData(ATIADL_PMLOG_ASIC_POWER, &dwPower) &&
        !GetPMLogSensorData(ATIADL_PMLOG_BOARD_POWER, &dwPower))
        return 0;
    // Scales the reading by 1000, so 150 becomes 150000. The product is formed in 64 bits, but the
    // result is a LONG, which holds readings up to 2147483.
    return (LONG)((LONGLONG)(LONG)dwPower * 1000);
}

int CATIADLWrapper::IsPowerReportingSupported()
{
    return GetOverdriveVersion() >= 8 && m_bPMLogValid[GetSelectedAdapter()] &&
                   (GetPMLogSensorData(ATIADL_PMLOG_ASIC_POWER, NULL) ||
                    GetPMLogSensorData(ATIADL_PMLOG_BOARD_POWER, NULL))
               ? 1
               : 0;
}

int CATIADLWrapper::GetPowerControl(LONG* pPercent)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    int nPercent = 0;

    if (nVersion >= 8)
    {
        if (!(m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_POWER_LIMIT))
            return 0;
        CATIADLOD8CurrentSettings current;
        // The capability bit alone is not enough: the entry must also be present in the settings
        // just read, or there is no value to return.
        if (!current.Read(m_interface, m_hADL2Context, iAdapterIndex) || !current.Has(ATIADL_OD8_POWER_PERCENTAGE))
            return 0;
        nPercent = current.Get(ATIADL_OD8_POWER_PERCENTAGE);
    }
    else if (nVersion == 7)
    {
        ADLODNPowerLimitSetting limit;
        if (!ReadODNPowerLimit(m_interface, m_hADL2Context, iAdapterIndex, &limit))
            return 0;
        nPercent = limit.iTDPLimit;
    }
    else
    {
        int nDefault = 0;
        // Both older interfaces also hand back a default, which is required by the call but not
        // used.
        int nStatus = nVersion == 6 ? m_interface.ADL_Overdrive6_PowerControl_Get(iAdapterIndex, &nPercent, &nDefault)
                                    : m_interface.ADL_Overdrive5_PowerControl_Get(iAdapterIndex, &nPercent, &nDefault);
        if (nStatus != ADL_OK)
            return 0;
    }
    if (pPercent)
        *pPercent = nPercent;
    return 1;
}

int CATIADLWrapper::GetPowerControlRange(LONG* pMin, LONG* pMax)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();
    int nMin = 0;
    int nMax = 0;

    // Version 8 and above without the power limit capability skips this block and is served by the
    // Overdrive 6 query further down.
    if (nVersion >= 8 && (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_POWER_LIMIT))
    {
        const ADLOD8SingleInitSetting* pPower = FindOD8CachedSetting(
            m_od8X2Settings[dwAdapter], m_dwOD8X2Count[dwAdapter], ATIADL_OD8_POWER_PERCENTAGE);
        if (!pPower)
            return 0;
        nMin = pPower->minValue;
        nMax = pPower->maxValue;
    }
    else if (nVersion == 7)
    {
        // The range comes from the cached capabilities, so unlike the older generations below this
        // needs no driver call.
        const ADLODNParameterRange* pRange = SelectODNRange(m_bODNCapsX2Valid[dwAdapter], m_odnCapsX2[dwAdapter].power,
                                                            m_bODNCapsValid[dwAdapter], m_odnCaps[dwAdapter].power);
        if (!pRange)
            return 0;
        nMin = pRange->iMin;
        nMax = pRange->iMax;
    }
    else if (nVersion >= 6)
    {
        ADLOD6PowerControlInfo info;
        memset(&info, 0, sizeof(info));
        if (m_interface.ADL_Overdrive6_PowerControlInfo_Get(iAdapterIndex, &info) != ADL_OK)
            return 0;
        nMin = info.iMinValue;
        nMax = info.iMaxValue;
    }
    else
    {
        ADLPowerControlInfo info;
        memset(&info, 0, sizeof(info));
        if (m_interface.ADL_Overdrive5_PowerControlInfo_Get(iAdapterIndex, &info) != ADL_OK)
            return 0;
        nMin = info.iMinValue;
        nMax = info.iMaxValue;
    }
    if (pMin)
        *pMin = nMin;
    if (pMax)
        *pMax = nMax;
    return 1;
}

void CATIADLWrapper::SetPowerControl(LONG nPercent)
{
    DWORD dwAdapter = GetSelectedAdapter();
    int iAdapterIndex = m_adapterInfo[dwAdapter].iAdapterIndex;
    int nVersion = GetOverdriveVersion();

    if (nVersion >= 8)
    {
        if (m_bTuningControlOverride)
            OverrideOD8TuningControl();
        CATIADLOD8CurrentSettings current;
        if (current.Read(m_interface, m_hADL2Context, iAdapterIndex))
        {
            ADLOD8SetSetting set;
            // The request starts from the current settings, and only the power entry is then
            // replaced and marked as requested.
            current.FillSetSetting(&set);
            if (m_dwOD8X2Caps[dwAdapter] & ATIADL_OD8_CAPS_POWER_LIMIT)
            {
                set.od8SettingTable[ATIADL_OD8_POWER_PERCENTAGE].value = (int)nPercent;
                set.od8SettingTable[ATIADL_OD8_POWER_PERCENTAGE].requested = 1;
            }
            ApplyOD8SetSetting(m_interface, m_hADL2Context, iAdapterIndex, &set);
        }
    }
    else if (nVersion == 7)
    {
        // Read first because the record also holds the temperature limit of SetThermalControl;
        // writing a fresh record would reset that limit to 0.
        ADLODNPowerLimitSetting limit;
        if (ReadODNPowerLimit(m_interface, m_hADL2Context, iAdapterIndex, &limit))
        {
            limit.iTDPLimit = (int)nPercent;
            limit.iMode = ADL_ODN_MODE_MANUAL;
            m_interface.ADL2_OverdriveN_PowerLimit_Set(m_hADL2Context, iAdapterIndex, &limit);
        }
    }
    else if (nVersion == 6)
        m_interface.ADL_Overdrive6_PowerControl_Set(iAdapterIndex, (int)nPercent);
    else
        m_interface.ADL_Overdrive5_PowerControl_Set(iAdapterIndex, (int)nPercent);

    // Runs whether or not the driver accepted the value. As nothing is returned, a caller that
    // needs certainty reads the limit back with GetPowerControl.
    OnSetHwSettings();
}

// ---------------------------------------------------------------------------------------
// Thermal limit (Overdrive N power limit record; Overdrive 8 GPUs answer through it too)

int CATIADLWrapper::GetThermalControl(LONG* pTemperature)
{
    if (GetOverdriveVersion() < 7)
        return 0;
    ADLODNPowerLimitSetting limit;
    if (!ReadODNPowerLimit(m_interface, m_hADL2Context, m_adapterInfo[GetSelectedAdapter()].iAdapterIndex, &limit))
        return 0;
    if (pTemperature)
        *pTemperature = limit.iMaxOperatingTemperature;
    return 1;
}

int CATIADLWrapper::GetThermalControlRange(LONG* pMin, LONG* pMax, LONG* pDefault)
{
    if (GetOverdriveVersion() < 7)
        return 0;
    DWORD dwAdapter = GetSelectedAdapter();
    // Only cached capabilities are used, so the range is available without a driver call. Each of
    // the three outputs may be null.
    const ADLODNParameterRange* pRange =
        SelectODNRange(m_bODNCapsX2Valid[dwAdapter], m_odnCapsX2[dwAdapter].powerTuneTemperature,
                       m_bODNCapsValid[dwAdapter], m_odnCaps[dwAdapter].powerTuneTemperature);
    if (!pRange)
        return 0;
    if (pMin)
        *pMin = pRange->iMin;
    if (pMax)
        *pMax = pRange->iMax;
    if (pDefault)
        *pDefault = pRange->iDefault;
    return 1;
}

void CATIADLWrapper::SetThermalControl(LONG nTemperature)
{
    if (GetOverdriveVersion() < 7)
        return;
    int iAdapterIndex = m_adapterInfo[GetSelectedAdapter()].iAdapterIndex;
    ADLODNPowerLimitSetting limit;
    if (!ReadODNPowerLimit(m_interface, m_hADL2Context, iAdapterIndex, &limit))
        return;
    // Only the temperature and the mode change. The power limit read with them goes back as it
    // was, so this and SetPowerControl do not undo each other.
    limit.iMaxOperatingTemperature = (int)nTemperature;
    limit.iMode = ADL_ODN_MODE_MANUAL;
    m_interface.ADL2_OverdriveN_PowerLimit_Set(m_hADL2Context, iAdapterIndex, &limit);
    // Reached once a write has been attempted, even if it failed. The early returns above skip it,
    // unlike in SetPowerControl, which calls it on every path.
    OnSetHwSettings();
}

// ---------------------------------------------------------------------------------------
// I2C

DWORD CATIADLWrapper::I2CGetBusNum()
{
    // A fixed count, the same for every adapter; the driver is not asked.
    return 8;
}

int CATIADLWrapper::I2CRead(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    // The shift is done in int, so no address bit is lost: 0x48 becomes 0x90, and the read bit
    // makes it 0x91. The repeated start action joins the register select and the read into one
    // transaction.
    return TransferI2C(m_interface, m_adapterInfo[GetSelectedAdapter()].iAdapterIndex,
                       ADL_DL_I2C_ACTIONREAD_REPEATEDSTART, bus, (address << 1) | 1, reg, pData, dwLength);
}

int CATIADLWrapper::I2CWrite(BYTE bus, BYTE address, BYTE reg, BYTE* pData, DWORD dwLength)
{
    // The same address form with the lowest bit left 0 for a write, so 0x48 becomes 0x90.
    return TransferI2C(m_interface, m_adapterInfo[GetSelectedAdapter()].iAdapterIndex, ADL_DL_I2C_ACTIONWRITE, bus,
                       address << 1, reg, pData, dwLength);
}
