// CNVAPIWrapper: fans and firmware fan curves. GPUs with client fan coolers (capability
// 0x40, up to four fans) are served through the driver's client cooler records; older
// GPUs through the legacy cooler settings (one fan, fan 0). Speeds are percent and RPM; a
// requested speed of 0xFFFFFFFF hands the fan back to automatic control.
#include "NVAPIWrapper.h"

#include <memory>

#include "FanSpeedCurve.h"
#include "NvApiEntryPoints.h"

namespace
{
// Reads and sets fan levels, speeds and firmware fan curves, choosing between two driver
// interfaces. The public fan methods first ask ClientFanCoolers_IsSupported: if it holds, they go
// through the ClientFanCoolers_ methods, otherwise through the legacy cooler record of the GPU in
// m_state. Client writes are read-modify-write, so settings that are not addressed go back as they
// were read. SetMultiGpuFanSpeed repeats SetFanSpeed by changing the selected GPU, which it must
// put back afterwards. The curve methods convert between the driver's fixed-point points and
// degrees and percent, using each fan's full-scale RPM.
const DWORD FAN_SPEED_AUTO = 0xFFFFFFFF;

// The coolers of a record the library serves: below the driver's count and below four.
DWORD UsedCoolers(DWORD dwCount)
{
    // Bounds the loops over coolers, because the caller pointers are gathered in arrays of
    // NV_CLIENT_FAN_COOLERS_USED entries.
    return dwCount < NV_CLIENT_FAN_COOLERS_USED ? dwCount : NV_CLIENT_FAN_COOLERS_USED;
}

// Float to an unsigned driver word, NaN and negative values giving 0.
DWORD ToUnsigned(float fValue)
{
    // Written as a negated comparison so that NaN, which fails every ordering test, also ends
    // here.
    if (!(fValue > 0.0f))
        return 0;
    // This is the largest float below 2^32. Converting a float outside the target's range is
    // undefined, so large values saturate before the cast.
    if (fValue >= 4294967040.0f)
        return 0xFFFFFFFF;
    return (DWORD)fValue;
}

LONG ToSigned(float fValue)
{
    // Only NaN differs from itself.
    if (fValue != fValue)
        return 0;
    // The largest float below 2^31; the lower limit further down is exactly representable as a
    // float.
    if (fValue >= 2147483520.0f)
        return 0x7FFFFFFF;
    if (fValue <= -2147483648.0f)
        return (LONG)0x80000000;
    return (LONG)fValue;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cooler records (both have two version words: NvApiCoolerRecords.h)

int CNVAPIWrapper::ReadLegacyCoolerSettings(DWORD dwVersionWord, NV_GPU_GETCOOLER_SETTINGS_V4& settings)
{
    NvPhysicalGpuHandle__* hGpu = m_state.m_hGpu;
    // The lambda prepares the record with the word Send hands it, so the version in the record
    // matches the word being sent. It captures settings by reference, which leaves the driver's
    // answer in the caller's record.
    return m_recordVersions.Send(hGpu, m_dwVersion, dwVersionWord, [&](DWORD dwSent) {
        NvApiPrepareRecord(settings, dwSent);
        return m_interface.GpuGetCoolerSettings(hGpu, NV_COOLER_TARGET_ALL, &settings);
    }) == NVAPI_OK;
}

int CNVAPIWrapper::ReadClientCoolerControl(NvPhysicalGpuHandle__* hGpu, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1& control,
                                           DWORD* pCount)
{
    // The write that may follow sends the record back under the word it was read with.
    if (m_recordVersions.Send(hGpu, m_dwVersion, NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER, [&](DWORD dwSent) {
            NvApiPrepareRecord(control, dwSent);
            return NvAPI_GPU_ClientFanCoolersGetControl(hGpu, &control);
        }) != NVAPI_OK)
        return 0;
    // This is the driver's full count and may exceed four; callers that index by it must bound it
    // with UsedCoolers first.
    if (pCount)
        *pCount = control.count;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Client fan coolers

int CNVAPIWrapper::ClientFanCoolers_GetInfo(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, int* pFlag0, DWORD* pValue0,
                                            DWORD* pFullScale0, int* pFlag1, DWORD* pValue1, DWORD* pFullScale1,
                                            int* pFlag2, DWORD* pValue2, DWORD* pFullScale2, int* pFlag3,
                                            DWORD* pValue3, DWORD* pFullScale3)
{
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_INFO_V1> pInfo(new NV_GPU_CLIENT_FAN_COOLERS_INFO_V1);
    NvApiPrepareRecord(*pInfo, NV_GPU_CLIENT_FAN_COOLERS_INFO_V1_VER);
    // Bit 0 of supported must be set as well: a successful call alone does not make the record
    // usable.
    if (NvAPI_GPU_ClientFanCoolersGetInfo(hGpu, pInfo.get()) != NVAPI_OK || !(pInfo->supported & 1))
        return 0;

    if (pCount)
        *pCount = pInfo->count;
    // The separate parameters are gathered into arrays so that one loop serves all four fans. A
    // null entry means the caller does not want that value.
    int* pFlags[NV_CLIENT_FAN_COOLERS_USED] = {pFlag0, pFlag1, pFlag2, pFlag3};
    DWORD* pValues[NV_CLIENT_FAN_COOLERS_USED] = {pValue0, pValue1, pValue2, pValue3};
    DWORD* pFullScales[NV_CLIENT_FAN_COOLERS_USED] = {pFullScale0, pFullScale1, pFullScale2, pFullScale3};
    // Outputs of coolers beyond the reported count are not written, so callers should initialise
    // them.
    DWORD dwCoolers = UsedCoolers(pInfo->count);
    for (DWORD dwCooler = 0; dwCooler < dwCoolers; dwCooler++)
    {
        const NV_GPU_CLIENT_FAN_COOLER_INFO& cooler = pInfo->coolers[dwCooler];
        if (pFlags[dwCooler])
            *pFlags[dwCooler] = (cooler.flags & 1) ? 1 : 0;
        if (pValues[dwCooler])
            *pValues[dwCooler] = cooler.value;
        if (pFullScales[dwCooler])
            *pFullScales[dwCooler] = cooler.fullScaleRpm;
    }
    return 1;
}

// Reads speed, range and level per cooler, with null for values that are not wanted. pCount
// receives the driver's own count, while the loops handle at most four coolers.
int CNVAPIWrapper::ClientFanCoolers_GetStatus(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, DWORD* pRpm0, DWORD* pMin0,
                                              DWORD* pMax0, DWORD* pLevel0, DWORD* pRpm1, DWORD* pMin1, DWORD* pMax1,
                                              DWORD* pLevel1, DWORD* pRpm2, DWORD* pMin2, DWORD* pMax2,
                                              DWORD* pLevel2, DWORD* pRpm3, DWORD* pMin3, DWORD* pMax3,
                                              DWORD* pLevel3)
{
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1> pStatus(new NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1);
    NvApiPrepareRecord(*pStatus, NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1_VER);
    if (NvAPI_GPU_ClientFanCoolersGetStatus(hGpu, pStatus.get()) != NVAPI_OK)
        return 0;
    DWORD dwCoolers = UsedCoolers(pStatus->count);

    // Older drivers with extended fan control report the levels of the control record
    // and a fixed range.
    const int bCorrect = m_dwVersion < 45700 && (m_state.m_dwSelectedCaps & NVAPI_CAPS_FAN_CONTROL_EX);
    if (bCorrect)
    {
        std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1> pControl(new NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1);
        // If the control record cannot be read, the status levels stay as reported, but the fixed
        // range below still applies and the call succeeds.
        if (ReadClientCoolerControl(hGpu, *pControl, NULL))
        {
            for (DWORD dwCooler = 0; dwCooler < dwCoolers; dwCooler++)
            {
                NV_GPU_CLIENT_FAN_COOLER_STATUS& cooler = pStatus->coolers[dwCooler];
                const NV_GPU_CLIENT_FAN_COOLER_CONTROL& control = pControl->coolers[dwCooler];
                // A manual cooler shows the level that was set. An automatic one keeps its
                // reported level unless the fan stands still, in which case it shows 0: 30 percent
                // at 0 RPM becomes 0.
                if (control.flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL)
                    cooler.level = control.level;
                else if (cooler.rpm == 0)
                    cooler.level = 0;
            }
        }
    }

    if (pCount)
        *pCount = pStatus->count;
    DWORD* pRpms[NV_CLIENT_FAN_COOLERS_USED] = {pRpm0, pRpm1, pRpm2, pRpm3};
    DWORD* pMins[NV_CLIENT_FAN_COOLERS_USED] = {pMin0, pMin1, pMin2, pMin3};
    DWORD* pMaxs[NV_CLIENT_FAN_COOLERS_USED] = {pMax0, pMax1, pMax2, pMax3};
    DWORD* pLevels[NV_CLIENT_FAN_COOLERS_USED] = {pLevel0, pLevel1, pLevel2, pLevel3};
    for (DWORD dwCooler = 0; dwCooler < dwCoolers; dwCooler++)
    {
        const NV_GPU_CLIENT_FAN_COOLER_STATUS& cooler = pStatus->coolers[dwCooler];
        if (pRpms[dwCooler])
            *pRpms[dwCooler] = cooler.rpm;
        // With the correction active the range is 0 to 100, whatever the status record says.
        if (pMins[dwCooler])
            *pMins[dwCooler] = bCorrect ? 0 : cooler.minLevel;
        if (pMaxs[dwCooler])
            *pMaxs[dwCooler] = bCorrect ? 100 : cooler.maxLevel;
        if (pLevels[dwCooler])
            *pLevels[dwCooler] = cooler.level;
    }
    return 1;
}

// Reports the level and mode held in the control record, which is the setting and not the measured
// state that ClientFanCoolers_GetStatus reads.
int CNVAPIWrapper::ClientFanCoolers_GetControl(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, DWORD* pLevel0,
                                               int* pAuto0, DWORD* pLevel1, int* pAuto1, DWORD* pLevel2, int* pAuto2,
                                               DWORD* pLevel3, int* pAuto3)
{
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1> pControl(new NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1);
    if (!ReadClientCoolerControl(hGpu, *pControl, pCount))
        return 0;
    DWORD* pLevels[NV_CLIENT_FAN_COOLERS_USED] = {pLevel0, pLevel1, pLevel2, pLevel3};
    int* pAutos[NV_CLIENT_FAN_COOLERS_USED] = {pAuto0, pAuto1, pAuto2, pAuto3};
    DWORD dwCoolers = UsedCoolers(pControl->count);
    for (DWORD dwCooler = 0; dwCooler < dwCoolers; dwCooler++)
    {
        const NV_GPU_CLIENT_FAN_COOLER_CONTROL& cooler = pControl->coolers[dwCooler];
        if (pLevels[dwCooler])
            *pLevels[dwCooler] = cooler.level;
        // The driver stores a manual bit, so the automatic flag handed out is its inverse.
        if (pAutos[dwCooler])
            *pAutos[dwCooler] = (cooler.flags & NV_CLIENT_FAN_COOLER_CONTROL_MANUAL) ? 0 : 1;
    }
    return 1;
}

// The levels and modes are inputs here, although they are passed by pointer; only pCount is
// written. A null pointer marks a cooler to leave alone.
int CNVAPIWrapper::ClientFanCoolers_SetControl(NvPhysicalGpuHandle__* hGpu, DWORD* pCount, DWORD* pLevel0,
                                               int* pAuto0, DWORD* pLevel1, int* pAuto1, DWORD* pLevel2, int* pAuto2,
                                               DWORD* pLevel3, int* pAuto3)
{
    std::unique_ptr<NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1> pControl(new NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1);
    // The whole record is read first because the driver takes it back as a whole: skipped coolers
    // and the remaining fields must carry their current values.
    if (!ReadClientCoolerControl(hGpu, *pControl, pCount))
        return 0;
    DWORD* pLevels[NV_CLIENT_FAN_COOLERS_USED] = {pLevel0, pLevel1, pLevel2, pLevel3};
    int* pAutos[NV_CLIENT_FAN_COOLERS_USED] = {pAuto0, pAuto1, pAuto2, pAuto3};
    DWORD dwCoolers = UsedCoolers(pControl->count);
    for (DWORD dwCooler = 0; dwCooler < dwCoolers; dwCooler++)
    {
        // Level and mode are changed only as a pair, so a cooler with just one of the two pointers
        // is left as read.
        if (!pLevels[dwCooler] || !pAutos[dwCooler])
            continue;
        NV_GPU_CLIENT_FAN_COOLER_CONTROL& cooler = pControl->coolers[dwCooler];
        cooler.level = *pLevels[dwCooler];
        // Only the manual bit is touched; the other flag bits go back unchanged.
        if (*pAutos[dwCooler])
            cooler.flags &= ~(DWORD)NV_CLIENT_FAN_COOLER_CONTROL_MANUAL;
        else
            cooler.flags |= NV_CLIENT_FAN_COOLER_CONTROL_MANUAL;
    }
    // The write reports its own status.
    return NvAPI_GPU_ClientFanCoolersSetControl(hGpu, pControl.get()) == NVAPI_OK;
}

// ---------------------------------------------------------------------------------------
// Fans of the selected GPU

namespace
{
// The legacy cooler settings in the form the driver version selects.
DWORD LegacyCoolerSettingsVersion(DWORD dwDriverVersion)
{
    // Drivers below version 180.00 get the old version word.
    return dwDriverVersion < 18000 ? NV_GPU_GETCOOLER_SETTINGS_VER_OLD : NV_GPU_GETCOOLER_SETTINGS_VER;
}

// The full-scale RPM of each client cooler into four entries (entries of coolers the
// driver does not report stay as they are).
int ReadFullScaleRpms(CNVAPIWrapper& wrapper, NvPhysicalGpuHandle__* hGpu, DWORD* pdwFullScale)
{
    // Only the full-scale slot of each fan is passed. Callers zero the table first, so 0 marks a
    // fan whose full scale is unknown.
    return wrapper.ClientFanCoolers_GetInfo(hGpu, NULL, NULL, NULL, &pdwFullScale[0], NULL, NULL, &pdwFullScale[1],
                                            NULL, NULL, &pdwFullScale[2], NULL, NULL, &pdwFullScale[3]);
}
}  // namespace

// Legacy GPUs count as one fan, and so does a client GPU whose status cannot be read. A successful
// read may still return 0, when the driver reports no coolers.
DWORD CNVAPIWrapper::GetFanCount()
{
    if (!ClientFanCoolers_IsSupported())
        return 1;
    DWORD dwCount = 0;
    if (!ClientFanCoolers_GetStatus(m_state.m_hGpu, &dwCount, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                    NULL, NULL, NULL, NULL, NULL, NULL))
        return 1;
    return UsedCoolers(dwCount);
}

// Legacy GPUs fill only the outputs of fan 0; those of the other fans stay as the caller left
// them.
int CNVAPIWrapper::GetFanSpeed(DWORD* pPercent0, DWORD* pRpm0, DWORD* pPercent1, DWORD* pRpm1, DWORD* pPercent2,
                               DWORD* pRpm2, DWORD* pPercent3, DWORD* pRpm3)
{
    if (ClientFanCoolers_IsSupported())
        return ClientFanCoolers_GetStatus(m_state.m_hGpu, NULL, pRpm0, NULL, NULL, pPercent0, pRpm1, NULL, NULL,
                                          pPercent1, pRpm2, NULL, NULL, pPercent2, pRpm3, NULL, NULL, pPercent3);

    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    std::unique_ptr<NV_GPU_GETCOOLER_SETTINGS_V4> pSettings(new NV_GPU_GETCOOLER_SETTINGS_V4);
    // Drivers below 295.00 take the level from the cooler record and the RPM from the separate
    // tachometer call, while later ones get both from one record.
    if (m_dwVersion < 29500 && pPercent0)
    {
        if (!ReadLegacyCoolerSettings(LegacyCoolerSettingsVersion(m_dwVersion), *pSettings) ||
            pSettings->count == 0)
            return 0;
        *pPercent0 = pSettings->cooler[0].currentLevel;
        // The level is already known, so a failed tachometer read gives 0 RPM and does not fail
        // the call.
        if (pRpm0 && !GetFanSpeedRPM(pRpm0))
            *pRpm0 = 0;
        return 1;
    }
    // A record without coolers counts as a failure, because entry 0 would hold no reading.
    if (!ReadLegacyCoolerSettings(NV_GPU_GETCOOLER_SETTINGS_VER_TACH, *pSettings) || pSettings->count == 0)
        return 0;
    if (pPercent0)
        *pPercent0 = pSettings->cooler[0].currentLevel;
    // An RPM of 0 may also mean that the cooler has no tachometer.
    if (pRpm0)
        *pRpm0 = pSettings->cooler[0].tachometerPresent ? pSettings->cooler[0].tachometerRpm : 0;
    return 1;
}

// Covers fan 0 only. Unlike GetFanSpeed, a failed tachometer read fails the call and leaves pRpm0
// unwritten.
int CNVAPIWrapper::GetFanSpeedRPM(DWORD* pRpm0)
{
    if (ClientFanCoolers_IsSupported())
        return ClientFanCoolers_GetStatus(m_state.m_hGpu, NULL, pRpm0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                          NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    DWORD dwRpm = 0;
    if (m_interface.GpuGetTachReading(m_state.m_hGpu, &dwRpm) != NVAPI_OK)
        return 0;
    if (pRpm0)
        *pRpm0 = dwRpm;
    return 1;
}

// On the client path the range comes from ClientFanCoolers_GetStatus, including its fixed 0 to 100
// for older drivers; on the legacy path it is the current range of cooler 0.
int CNVAPIWrapper::GetFanSpeedRange(DWORD* pMin0, DWORD* pMax0, DWORD* pMin1, DWORD* pMax1, DWORD* pMin2,
                                    DWORD* pMax2, DWORD* pMin3, DWORD* pMax3)
{
    if (ClientFanCoolers_IsSupported())
        return ClientFanCoolers_GetStatus(m_state.m_hGpu, NULL, NULL, pMin0, pMax0, NULL, NULL, pMin1, pMax1, NULL,
                                          NULL, pMin2, pMax2, NULL, NULL, pMin3, pMax3, NULL);
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    std::unique_ptr<NV_GPU_GETCOOLER_SETTINGS_V4> pSettings(new NV_GPU_GETCOOLER_SETTINGS_V4);
    if (!ReadLegacyCoolerSettings(LegacyCoolerSettingsVersion(m_dwVersion), *pSettings))
        return 0;
    if (pMin0)
        *pMin0 = pSettings->cooler[0].currentMinLevel;
    if (pMax0)
        *pMax0 = pSettings->cooler[0].currentMaxLevel;
    return 1;
}

// A return of 0 means manual control, but also a failed read or a fan number out of range. On
// legacy GPUs nFan is ignored and the answer is that of cooler 0.
int CNVAPIWrapper::IsAutoFanSpeed(int nFan)
{
    if (ClientFanCoolers_IsSupported())
    {
        // Starts at 0, so a fan the driver does not report counts as not automatic.
        int bAuto[NV_CLIENT_FAN_COOLERS_USED] = {0, 0, 0, 0};
        if (!ClientFanCoolers_GetControl(m_state.m_hGpu, NULL, NULL, &bAuto[0], NULL, &bAuto[1], NULL, &bAuto[2], NULL,
                                         &bAuto[3]))
            return 0;
        if (nFan < 0 || nFan >= (int)NV_CLIENT_FAN_COOLERS_USED)
            return 0;
        return bAuto[nFan];
    }
    if (m_bAutoRestore && !RestoreDevice())
        return 0;
    std::unique_ptr<NV_GPU_GETCOOLER_SETTINGS_V4> pSettings(new NV_GPU_GETCOOLER_SETTINGS_V4);
    if (!ReadLegacyCoolerSettings(LegacyCoolerSettingsVersion(m_dwVersion), *pSettings))
        return 0;
    // Every policy other than manual counts as automatic.
    return pSettings->cooler[0].currentPolicy != NV_COOLER_POLICY_MANUAL;
}

// On client GPUs nFan is 0 to 3, or -1 for all fans. Returns 1 once the driver has accepted the
// request, or when the fan lock makes the call a no-op.
int CNVAPIWrapper::SetFanSpeed(int nFan, DWORD dwSpeed)
{
    // A locked fan is left as it is and reported as success, so the caller cannot tell this case
    // from a real write.
    if (IsMultiGpuFanControlLockingEnabled() && IsFanControlLocked())
        return 1;

    if (ClientFanCoolers_IsSupported())
    {
        // Fans outside the driver's range are refused.
        DWORD dwCount = 0;
        if (!ClientFanCoolers_GetControl(m_state.m_hGpu, &dwCount, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL))
            return 0;
        // With two fans reported, -1, 0 and 1 pass and 2 is refused.
        if (nFan < -1 || nFan >= (int)UsedCoolers(dwCount))
            return 0;
        // The automatic marker must not reach the driver as a level, so it becomes level 0 with
        // the automatic flag set.
        DWORD dwLevel = dwSpeed == FAN_SPEED_AUTO ? 0 : dwSpeed;
        int bAuto = dwSpeed == FAN_SPEED_AUTO ? 1 : 0;
        DWORD dwLevels[NV_CLIENT_FAN_COOLERS_USED] = {dwLevel, dwLevel, dwLevel, dwLevel};
        int bAutos[NV_CLIENT_FAN_COOLERS_USED] = {bAuto, bAuto, bAuto, bAuto};
        // Coolers that stay null are skipped by ClientFanCoolers_SetControl. For nFan 1 only entry
        // 1 gets pointers; for -1 all four do, and those beyond the driver's count are ignored
        // there.
        DWORD* pLevels[NV_CLIENT_FAN_COOLERS_USED] = {NULL, NULL, NULL, NULL};
        int* pAutos[NV_CLIENT_FAN_COOLERS_USED] = {NULL, NULL, NULL, NULL};
        for (int nCooler = 0; nCooler < (int)NV_CLIENT_FAN_COOLERS_USED; nCooler++)
        {
            if (nFan == -1 || nFan == nCooler)
            {
                pLevels[nCooler] = &dwLevels[nCooler];
                pAutos[nCooler] = &bAutos[nCooler];
            }
        }
        if (!ClientFanCoolers_SetControl(m_state.m_hGpu, NULL, pLevels[0], pAutos[0], pLevels[1], pAutos[1],
                                         pLevels[2], pAutos[2], pLevels[3], pAutos[3]))
            return 0;
    }
    else
    {
        // The legacy path drives a single fan, so -1 and 0 both mean cooler 0.
        if (nFan > 0)
            return 0;
        if (m_bAutoRestore && !RestoreDevice())
            return 0;
        std::unique_ptr<NV_GPU_GETCOOLER_SETTINGS_V4> pSettings(new NV_GPU_GETCOOLER_SETTINGS_V4);
        if (!ReadLegacyCoolerSettings(LegacyCoolerSettingsVersion(m_dwVersion), *pSettings))
            return 0;
        // Refers to the settings read before any write: its policy decides whether a takeover is
        // needed, and its default policy serves the fallback for automatic control.
        const NV_GPU_COOLER_SETTINGS_ENTRY& cooler = pSettings->cooler[0];

        NV_GPU_SETCOOLER_LEVEL_V2 levels;
        if (dwSpeed != FAN_SPEED_AUTO)
        {
            // Going manual takes two writes: a fan under automatic control at 40 percent is first
            // made manual at 40 and then set to the requested speed. An already manual fan gets
            // only the second write.
            if (cooler.currentPolicy != NV_COOLER_POLICY_MANUAL)
            {
                // Take the fan over at its current level first.
                NvApiPrepareRecord(levels, NV_GPU_SETCOOLER_LEVEL_V2_VER);
                levels.cooler[0].currentLevel = cooler.currentLevel;
                levels.cooler[0].currentPolicy = NV_COOLER_POLICY_MANUAL;
                if (m_interface.GpuSetCoolerLevels(m_state.m_hGpu, NV_COOLER_TARGET_ALL, &levels) != NVAPI_OK)
                    return 0;
            }
            // Prepared anew, as the record is either still uninitialised or holds the takeover
            // values.
            NvApiPrepareRecord(levels, NV_GPU_SETCOOLER_LEVEL_V2_VER);
            levels.cooler[0].currentLevel = dwSpeed;
            levels.cooler[0].currentPolicy = NV_COOLER_POLICY_MANUAL;
            if (m_interface.GpuSetCoolerLevels(m_state.m_hGpu, NV_COOLER_TARGET_ALL, &levels) != NVAPI_OK)
                return 0;
        }
        else if (m_interface.GpuRestoreCoolerSettings(m_state.m_hGpu, NULL, 0) != NVAPI_OK)
        {
            // Reached only when the driver refuses to restore its cooler settings. Automatic
            // control is then requested by writing the default policy back with level 0.
            NvApiPrepareRecord(levels, NV_GPU_SETCOOLER_LEVEL_V2_VER);
            levels.cooler[0].currentLevel = 0;
            levels.cooler[0].currentPolicy = cooler.defaultPolicy;
            if (m_interface.GpuSetCoolerLevels(m_state.m_hGpu, NV_COOLER_TARGET_ALL, &levels) != NVAPI_OK)
                return 0;
        }
    }

    // Taken only after a successful write, since every failure above has already returned.
    if (IsMultiGpuFanControlLockingEnabled())
        LockFanControl(1);
    return 1;
}

// Applies the speed to each GPU the mode joins with the selected one. Returns 1 if at least one
// accepted it, so success does not mean that all did.
int CNVAPIWrapper::SetMultiGpuFanSpeed(int nFan, DWORD dwSpeed)
{
    DWORD dwMode = m_dwMultiGpuFanControl;
    if (dwMode == NVAPI_MULTIGPU_OFF || m_state.m_dwGpuCount < 2)
        return SetFanSpeed(nFan, dwSpeed);

    // SelectGpu changes the selection during the loop, so the original index is saved both for the
    // join test and for restoring the selection.
    DWORD dwSelected = m_state.m_dwSelectedGpu;
    int bResult = 0;
    for (DWORD dwGpu = 0; dwGpu < m_state.m_dwGpuCount; dwGpu++)
    {
        // A GPU that cannot be selected ends the whole run with 0, even if earlier GPUs have
        // already taken the new speed.
        if (!SelectGpu(dwGpu))
        {
            SelectGpu(dwSelected);
            return 0;
        }
        // The join test comes first, so GPUs outside the group are never written.
        if (IsJoinedGpu(dwSelected, dwMode) && SetFanSpeed(nFan, dwSpeed))
            bResult = 1;
    }
    SelectGpu(dwSelected);
    return bResult;
}

// ---------------------------------------------------------------------------------------
// Firmware fan curves (three points per fan)

int CNVAPIWrapper::FanCurve_GetCurve(int nFan, CFanSpeedCurve* pCurve, int bDefaults)
{
    // The null and range checks run first, so the support query and the array accesses below see
    // only a valid fan number.
    if (!pCurve || nFan < 0 || nFan >= NV_FAN_CURVE_MAX_FANS || !FanCurve_IsSupported(nFan))
        return 0;
    DWORD dwFullScale[NV_CLIENT_FAN_COOLERS_USED] = {0, 0, 0, 0};
    if (!ReadFullScaleRpms(*this, m_state.m_hGpu, dwFullScale))
        return 0;
    // Done before the curve is read from the firmware, so a refused read returns 0 with the
    // caller's curve already uninitialised.
    pCurve->Uninit();

    NV_GPU_FAN_CURVE record;
    NvApiPrepareRecord(record, NV_GPU_FAN_CURVE_VER);
    if (bDefaults & 1)
        record.flags |= NV_FAN_CURVE_FLAG_DEFAULT;
    if (NvAPI_GPU_FanCurveGetControl(m_state.m_hGpu, &record) != NVAPI_OK)
        return 0;

    const float fFullScale = (float)dwFullScale[nFan];
    for (DWORD dwPoint = 0; dwPoint < NV_FAN_CURVE_POINTS; dwPoint++)
    {
        const NV_GPU_FAN_CURVE_POINT& point = record.fans[nFan].points[dwPoint];
        // Temperatures carry 8 fractional bits: 15360 / 256 is 60 degrees.
        float fTemperature = (float)point.temp * (1.0f / 256.0f);
        // With a known full scale the percent comes from the RPM: 1500 of 3000 gives 50. Otherwise
        // it comes from the level, where 65536 stands for 100 percent, so 32768 also gives 50. The
        // test also avoids a division by zero.
        float fPercent = dwFullScale[nFan] ? (float)point.speed * 100.0f / fFullScale
                                           : (float)point.level * 100.0f * (1.0f / 65536.0f);
        pCurve->AddNode(fTemperature, fPercent);
    }
    return 1;
}

// A null pCurve selects the firmware's default curve. Otherwise three nodes of pCurve replace the
// points of nFan, and further nodes are not used.
int CNVAPIWrapper::FanCurve_SetCurve(int nFan, CFanSpeedCurve* pCurve, int bAutomaticAfter)
{
    if (nFan < 0 || nFan >= NV_FAN_CURVE_MAX_FANS || !FanCurve_IsSupported(nFan))
        return 0;
    DWORD dwFullScale[NV_CLIENT_FAN_COOLERS_USED] = {0, 0, 0, 0};
    if (!ReadFullScaleRpms(*this, m_state.m_hGpu, dwFullScale))
        return 0;

    NV_GPU_FAN_CURVE record;
    NvApiPrepareRecord(record, NV_GPU_FAN_CURVE_VER);
    if (pCurve)
    {
        // The current record is read first so that the other fans in it keep their points when it
        // is written back.
        if (NvAPI_GPU_FanCurveGetControl(m_state.m_hGpu, &record) != NVAPI_OK)
            return 0;
        const float fFullScale = (float)dwFullScale[nFan];
        // Declared outside the loop because values must carry over from one node to the next. If
        // even node 0 is missing, the points start from 0 degrees and 0 percent.
        float fTemperature = 0.0f, fPercent = 0.0f, fPrevious = 0.0f;
        for (int nNode = 0; nNode < (int)NV_FAN_CURVE_POINTS; nNode++)
        {
            // A missing node leaves the previous node's values in place.
            pCurve->GetNode(nNode, fTemperature, fPercent);
            // The firmware wants rising temperatures.
            if (nNode > 0 && fTemperature == fPrevious)
                fTemperature += 1.0f;
            // Remembers the raised temperature, which fTemperature keeps too. A curve with one
            // node at 60 degrees therefore becomes points at 60, 61 and 62, all with the same
            // percent.
            fPrevious = fTemperature;
            NV_GPU_FAN_CURVE_POINT& point = record.fans[nFan].points[nNode];
            // The reverse of the conversion in FanCurve_GetCurve: 60.5 degrees is stored as 15488.
            point.temp = ToSigned(fTemperature * 256.0f);
            // Level and speed describe the same point and are written together: 50 percent gives
            // level 32768 and, at a full scale of 3000, a speed of 1500. With an unknown full
            // scale the speed is 0 and only the level carries the percent.
            point.level = ToUnsigned(fPercent * 65536.0f / 100.0f);
            point.speed = ToUnsigned(fFullScale * fPercent / 100.0f);
        }
    }
    else
    {
        // The firmware's default curve, written back as it is.
        record.flags |= NV_FAN_CURVE_FLAG_DEFAULT;
        if (NvAPI_GPU_FanCurveGetControl(m_state.m_hGpu, &record) != NVAPI_OK)
            return 0;
    }
    if (NvAPI_GPU_FanCurveSetControl(m_state.m_hGpu, &record) != NVAPI_OK)
        return 0;
    // Runs only after the curve was accepted. Its result is not checked, so the method returns 1
    // even if the fan could not be handed back to automatic control.
    if (bAutomaticAfter)
        SetFanSpeed(nFan, FAN_SPEED_AUTO);
    return 1;
}
