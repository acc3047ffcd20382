// Records of the ADL Overdrive N calls. Clocks are in 10 kHz units, voltages in mV.
#pragma once

#include <cstddef>

// Limits, performance levels, fan and power settings and live status for Overdrive N, again as
// plain ints in a fixed order. Capabilities and performance levels exist in a first form and an X2
// form whose layouts differ, so a buffer must be sized and walked with the type that matches the
// call it is meant for. The level records end in a growing array and carry their total size in
// iSize. The static_asserts guard the sizes and offsets of the level, fan, power, status and
// extended setting records, but not those of the two capabilities records.
typedef struct ADLODNParameterRange
{
    int iMode;
    int iMin;
    int iMax;
    int iStep;
    int iDefault;
} ADLODNParameterRange;

typedef struct ADLODNCapabilities
{
    int iMaximumNumberOfPerformanceLevels;
    ADLODNParameterRange sEngineClockRange;
    ADLODNParameterRange sMemoryClockRange;
    ADLODNParameterRange svddcRange;
    ADLODNParameterRange power;
    ADLODNParameterRange powerTuneTemperature;
    ADLODNParameterRange fanTemperature;
    ADLODNParameterRange fanSpeed;
    ADLODNParameterRange minimumPerformanceClock;
} ADLODNCapabilities;

typedef struct ADLODNCapabilitiesX2
{
    int iMaximumNumberOfPerformanceLevels;
    // This extra int moves the ranges from offset 4 to 8, so the two capabilities records cannot
    // be read through each other although their first eight ranges match in name and order. The
    // sizes are 4 + 8 x 20 = 164 bytes for the first form and 8 + 10 x 20 = 208 for this one.
    int iFlags;
    ADLODNParameterRange sEngineClockRange;
    ADLODNParameterRange sMemoryClockRange;
    ADLODNParameterRange svddcRange;
    ADLODNParameterRange power;
    ADLODNParameterRange powerTuneTemperature;
    ADLODNParameterRange fanTemperature;
    ADLODNParameterRange fanSpeed;
    ADLODNParameterRange minimumPerformanceClock;
    ADLODNParameterRange throttleNotificaion;
    ADLODNParameterRange autoSystemClock;
} ADLODNCapabilitiesX2;

typedef struct ADLODNPerformanceLevel
{
    int iClock;
    int iVddc;
    int iEnabled;
} ADLODNPerformanceLevel;

// Variable length: iSize = (levels + 1) x 12.
typedef struct ADLODNPerformanceLevels
{
    int iSize;
    // The ADL_ODN_MODE_ constants skip 2, so a mode cannot index a table of three entries.
    int iMode;  // 0 current, 1 default, 3 manual
    int iNumberOfPerformanceLevels;
    // The three header ints take 12 bytes, as much as one level, which is why the size is (levels
    // + 1) x 12: 8 levels need 108 bytes.
    ADLODNPerformanceLevel aLevels[1];
} ADLODNPerformanceLevels;

static_assert(sizeof(ADLODNPerformanceLevel) == 12, "");
static_assert(sizeof(ADLODNPerformanceLevels) == 24, "");
static_assert(offsetof(ADLODNPerformanceLevels, iMode) == 4, "");
static_assert(offsetof(ADLODNPerformanceLevels, iNumberOfPerformanceLevels) == 8, "");
static_assert(offsetof(ADLODNPerformanceLevels, aLevels) == 12, "");

typedef struct ADLODNPerformanceLevelX2
{
    int iClock;
    int iVddc;
    int iEnabled;
    int iControl;
} ADLODNPerformanceLevelX2;

// Variable length: iSize = (levels - 1) x 16 + 28.
typedef struct ADLODNPerformanceLevelsX2
{
    int iSize;
    int iMode;
    int iNumberOfPerformanceLevels;
    // The header is still 12 bytes, but iControl widens a level to 16, so 8 levels need 7 x 16 +
    // 28 = 140 bytes. Walking this array with the 12-byte level type would misread it from the
    // second entry on.
    ADLODNPerformanceLevelX2 aLevels[1];
} ADLODNPerformanceLevelsX2;

static_assert(sizeof(ADLODNPerformanceLevelX2) == 16, "");
static_assert(sizeof(ADLODNPerformanceLevelsX2) == 28, "");
static_assert(offsetof(ADLODNPerformanceLevelsX2, iNumberOfPerformanceLevels) == 8, "");
static_assert(offsetof(ADLODNPerformanceLevelsX2, aLevels) == 12, "");

typedef struct ADLODNFanControl
{
    int iMode;
    int iFanControlMode;
    int iCurrentFanSpeedMode;
    int iCurrentFanSpeed;
    int iTargetFanSpeed;
    int iTargetTemperature;
    int iMinPerformanceClock;
    int iMinFanLimit;
} ADLODNFanControl;

// A swap of two fields not named in these checks, such as iMode and iFanControlMode, would keep
// the size at 32 and still compile.
static_assert(sizeof(ADLODNFanControl) == 32, "");
static_assert(offsetof(ADLODNFanControl, iCurrentFanSpeed) == 12, "");
static_assert(offsetof(ADLODNFanControl, iTargetTemperature) == 20, "");
static_assert(offsetof(ADLODNFanControl, iMinFanLimit) == 28, "");

typedef struct ADLODNPowerLimitSetting
{
    int iMode;
    int iTDPLimit;
    int iMaxOperatingTemperature;
} ADLODNPowerLimitSetting;

static_assert(sizeof(ADLODNPowerLimitSetting) == 12, "");
static_assert(offsetof(ADLODNPowerLimitSetting, iTDPLimit) == 4, "");
static_assert(offsetof(ADLODNPowerLimitSetting, iMaxOperatingTemperature) == 8, "");

typedef struct ADLODNPerformanceStatus
{
    int iCoreClock;
    int iMemoryClock;
    int iDCEFClock;
    int iGFXClock;
    int iUVDClock;
    int iVCEClock;
    int iGPUActivityPercent;
    int iCurrentCorePerformanceLevel;
    int iCurrentMemoryPerformanceLevel;
    int iCurrentDCEFPerformanceLevel;
    int iCurrentGFXPerformanceLevel;
    int iUVDPerformanceLevel;
    int iVCEPerformanceLevel;
    int iCurrentBusSpeed;
    int iCurrentBusLanes;
    int iMaximumBusLanes;
    int iVDDC;
    int iVDDCI;
} ADLODNPerformanceStatus;

// Only the total of 18 x 4 = 72 bytes is checked, so reordering fields in this record would
// compile and silently exchange readings.
static_assert(sizeof(ADLODNPerformanceStatus) == 72, "");

// One entry of the extended settings' init list; the current list holds plain ints.
typedef struct ADLODNExtSingleInitSetting
{
    int mode;
    int minValue;
    int maxValue;
    int step;
    int defaultValue;
} ADLODNExtSingleInitSetting;

// The stride decides where an entry lies: entry 3 of the init list starts at 60 and has its
// defaultValue at 76, while entry 3 of the current list, made of ints, lies at 12.
static_assert(sizeof(ADLODNExtSingleInitSetting) == 20, "");
static_assert(offsetof(ADLODNExtSingleInitSetting, defaultValue) == 16, "");
