// The setting lists that the Overdrive 8 and Overdrive N extended calls return, read
// for one adapter and freed when the reader goes, and the numbers of the fan, power and
// curve settings within them. A reader answers only entries below the count the driver
// gave (and within the buffer it returned). Also the Overdrive N performance level
// records that the level calls fill.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "ATIADLWrapper.h"

// Overdrive 8 settings (index into the 39-entry tables and the cached X2 list).
#define ATIADL_OD8_GFXCLK_FMAX 0
#define ATIADL_OD8_GFXCLK_FMIN 1
#define ATIADL_OD8_GFXCLK_FREQ1 2  // curve point k (0..2): frequency 2 + 2k, voltage 3 + 2k
#define ATIADL_OD8_GFXCLK_VOLTAGE1 3
#define ATIADL_OD8_POWER_PERCENTAGE 9
#define ATIADL_OD8_FAN_MIN_SPEED 10
#define ATIADL_OD8_FAN_ZERO_RPM_CONTROL 15
#define ATIADL_OD8_FAN_CURVE_TEMPERATURE1 19  // fan curve point k (0..4): temperature 19 + 2k, speed 20 + 2k
#define ATIADL_OD8_FAN_CURVE_SPEED1 20
#define ATIADL_OD8_VOLTAGE_OFFSET 37

// Overdrive 8 X2 capability bits.
#define ATIADL_OD8_CAPS_GFXCLK_LIMITS 0x1
#define ATIADL_OD8_CAPS_GFXCLK_CURVE 0x2
#define ATIADL_OD8_CAPS_POWER_LIMIT 0x8
#define ATIADL_OD8_CAPS_FAN_ZERO_RPM_CONTROL 0x200
#define ATIADL_OD8_CAPS_FAN_CURVE 0x2000
#define ATIADL_OD8_CAPS_VOLTAGE_OFFSET 0x20000

// Overdrive N extended settings (16 values).
#define ATIADL_ODN_EXT_COUNT 16
#define ATIADL_ODN_EXT_FAN_ZERO_RPM_CONTROL 1
#define ATIADL_ODN_EXT_FAN_CURVE_TEMPERATURE1 5  // fan curve point k (0..4): temperature 5 + 2k, speed 6 + 2k
#define ATIADL_ODN_EXT_FAN_CURVE_SPEED1 6
#define ATIADL_ODN_EXT_CAPS_FAN_ZERO_RPM_CONTROL 0x2
#define ATIADL_ODN_EXT_CAPS_FAN_CURVE 0x20

// Both fan curves have five (temperature, speed) points.
#define ATIADL_FAN_CURVE_POINTS 5

// The current Overdrive 8 settings of one adapter ("ADL2_Overdrive8_Current_SettingX2_Get").
class CATIADLOD8CurrentSettings
{
public:
    CATIADLOD8CurrentSettings()
        : m_nCount(0),
          m_pList(NULL)
    {
    }
    ~CATIADLOD8CurrentSettings() { Free(); }

    // 1 when the driver answered with a list.
    int Read(CATIADLInterface& adl, ADL_CONTEXT_HANDLE hContext, int iAdapterIndex)
    {
        Free();
        int nCount = ADL_OD8_COUNT;
        int* pList = NULL;
        int nStatus = adl.ADL2_Overdrive8_Current_SettingX2_Get(hContext, iAdapterIndex, &nCount, &pList);
        m_pList = pList;
        if (nStatus != ADL_OK || !pList)
            return 0;
        m_nCount = nCount > 0 ? nCount : 0;
        return 1;
    }
    void Free()
    {
        CATIADLWrapper::ADL_Main_Memory_Free((void**)&m_pList);
        m_nCount = 0;
    }
    int Has(int nSetting) const { return nSetting >= 0 && nSetting < m_nCount; }
    // 1 when all settings from nFirst to nLast are in the list.
    int HasRange(int nFirst, int nLast) const { return Has(nFirst) && Has(nLast); }
    int Get(int nSetting) const { return Has(nSetting) ? m_pList[nSetting] : 0; }
    // 1 when all ten fan curve settings are in the list.
    int HasFanCurve() const
    {
        return HasRange(ATIADL_OD8_FAN_CURVE_TEMPERATURE1,
                        ATIADL_OD8_FAN_CURVE_SPEED1 + 2 * (ATIADL_FAN_CURVE_POINTS - 1));
    }

    // A set record (count 39) holding every current value, nothing requested or reset.
    void FillSetSetting(ADLOD8SetSetting* pSet) const
    {
        memset(pSet, 0, sizeof(*pSet));
        pSet->count = ADL_OD8_COUNT;
        for (int i = 0; i < ADL_OD8_COUNT && i < m_nCount; i++)
            pSet->od8SettingTable[i].value = m_pList[i];
    }

private:
    CATIADLOD8CurrentSettings(const CATIADLOD8CurrentSettings&) = delete;
    CATIADLOD8CurrentSettings& operator=(const CATIADLOD8CurrentSettings&) = delete;

    int m_nCount;
    int* m_pList;
};

// The Overdrive N extended settings of one adapter ("ADL2_OverdriveN_SettingsExt_Get"):
// the init list (ranges and defaults) and the current values.
class CATIADLODNExtSettings
{
public:
    CATIADLODNExtSettings()
        : m_nCaps(0),
          m_nCount(0),
          m_pInit(NULL),
          m_pCurrent(NULL)
    {
    }
    ~CATIADLODNExtSettings() { Free(); }

    // 1 when the driver answered with both lists.
    int Read(CATIADLInterface& adl, ADL_CONTEXT_HANDLE hContext, int iAdapterIndex)
    {
        Free();
        int nCaps = 0;
        int nCount = ATIADL_ODN_EXT_COUNT;
        ADLODNExtSingleInitSetting* pInit = NULL;
        int* pCurrent = NULL;
        int nStatus = adl.ADL2_OverdriveN_SettingsExt_Get(hContext, iAdapterIndex, &nCaps, &nCount, &pInit, &pCurrent);
        m_pInit = pInit;
        m_pCurrent = pCurrent;
        if (nStatus != ADL_OK || !pInit || !pCurrent)
            return 0;
        m_nCaps = nCaps;
        m_nCount = nCount > 0 ? nCount : 0;
        return 1;
    }
    void Free()
    {
        CATIADLWrapper::ADL_Main_Memory_Free((void**)&m_pInit);
        CATIADLWrapper::ADL_Main_Memory_Free((void**)&m_pCurrent);
        m_nCaps = 0;
        m_nCount = 0;
    }
    int GetCaps() const { return m_nCaps; }
    // The driver's count.
    int GetCount() const { return m_nCount; }
    // The count that fits the 16-entry value and valid-flag arrays of a write.
    int GetWriteCount() const { return m_nCount < ATIADL_ODN_EXT_COUNT ? m_nCount : ATIADL_ODN_EXT_COUNT; }
    int Has(int nSetting) const { return nSetting >= 0 && nSetting < m_nCount; }
    int Get(int nSetting) const { return Has(nSetting) ? m_pCurrent[nSetting] : 0; }
    int GetDefault(int nSetting) const { return Has(nSetting) ? m_pInit[nSetting].defaultValue : 0; }
    // 1 when all ten fan curve settings are in the lists.
    int HasFanCurve() const { return Has(ATIADL_ODN_EXT_FAN_CURVE_SPEED1 + 2 * (ATIADL_FAN_CURVE_POINTS - 1)); }

    // The current values (at most 16) into a 16-entry array, the rest 0.
    void CopyValues(int* pValues) const
    {
        memset(pValues, 0, ATIADL_ODN_EXT_COUNT * sizeof(int));
        for (int i = 0; i < GetWriteCount(); i++)
            pValues[i] = m_pCurrent[i];
    }

private:
    CATIADLODNExtSettings(const CATIADLODNExtSettings&) = delete;
    CATIADLODNExtSettings& operator=(const CATIADLODNExtSettings&) = delete;

    int m_nCaps;
    int m_nCount;
    ADLODNExtSingleInitSetting* m_pInit;
    int* m_pCurrent;
};

// A zeroed Overdrive N level record (ADLODNPerformanceLevels or ADLODNPerformanceLevelsX2)
// of dwLevels levels in the given mode, its size field set.
template <class Levels>
class CATIADLODNLevels
{
public:
    CATIADLODNLevels(DWORD dwLevels, int nMode)
        : m_words((Size(dwLevels) + sizeof(int) - 1) / sizeof(int), 0)
    {
        Get()->iSize = (int)Size(dwLevels);
        Get()->iMode = nMode;
        Get()->iNumberOfPerformanceLevels = (int)dwLevels;
    }
    Levels* Get() { return reinterpret_cast<Levels*>(m_words.data()); }

    // The header and dwLevels levels.
    static size_t Size(DWORD dwLevels) { return offsetof(Levels, aLevels) + dwLevels * sizeof(Levels::aLevels[0]); }

private:
    std::vector<int> m_words;
};

// The cached X2 entry of an Overdrive 8 setting; NULL when the driver's list ended before it.
inline const ADLOD8SingleInitSetting* FindOD8CachedSetting(const ADLOD8SingleInitSetting* pList, DWORD dwCount,
                                                           int nSetting)
{
    if (nSetting < 0 || (DWORD)nSetting >= dwCount || (DWORD)nSetting >= ATIADL_MAX_OD8_X2_SETTINGS)
        return NULL;
    return &pList[nSetting];
}

// "ADL2_Overdrive8_Setting_Set" with pSet's 39 settings and a zeroed output record of 39
// settings; 1 on success. Both go to the driver in buffers of the full driver record
// (ADLOD8DriverRecord): a driver that reads or writes all 77 entries stays inside them
// and finds the entries beyond the count zero, nothing requested or reset.
inline int ApplyOD8SetSetting(CATIADLInterface& adl, ADL_CONTEXT_HANDLE hContext, int iAdapterIndex,
                              const ADLOD8SetSetting* pSet)
{
    ADLOD8SetSettingDriverRecord set;
    memset(&set, 0, sizeof(set));
    set.record = *pSet;
    ADLOD8CurrentSettingDriverRecord output;
    memset(&output, 0, sizeof(output));
    output.record.count = ADL_OD8_COUNT;
    return adl.ADL2_Overdrive8_Setting_Set(hContext, iAdapterIndex, &set.record, &output.record) == ADL_OK ? 1 : 0;
}

// A set record (count 39, every other entry zero) requesting the ten fan curve settings
// and, with bZeroRPM, the zero-RPM control, all of value 0; with bDefaults each of them is
// marked reset and takes its cached default (pCached: the adapter's X2 list).
inline void RequestOD8FanCurve(ADLOD8SetSetting* pSet, int bZeroRPM, int bDefaults,
                               const ADLOD8SingleInitSetting* pCached, DWORD dwCached)
{
    memset(pSet, 0, sizeof(*pSet));
    pSet->count = ADL_OD8_COUNT;
    for (int nSetting = 0; nSetting < ADL_OD8_COUNT; nSetting++)
    {
        bool bFanCurve = nSetting >= ATIADL_OD8_FAN_CURVE_TEMPERATURE1 &&
                         nSetting < ATIADL_OD8_FAN_CURVE_TEMPERATURE1 + 2 * ATIADL_FAN_CURVE_POINTS;
        if (!bFanCurve && !(bZeroRPM && nSetting == ATIADL_OD8_FAN_ZERO_RPM_CONTROL))
            continue;
        ADLOD8SingleSetSetting& entry = pSet->od8SettingTable[nSetting];
        entry.requested = 1;
        if (bDefaults)
        {
            const ADLOD8SingleInitSetting* pSetting = FindOD8CachedSetting(pCached, dwCached, nSetting);
            entry.reset = 1;
            entry.value = pSetting ? pSetting->defaultValue : 0;
        }
    }
}
