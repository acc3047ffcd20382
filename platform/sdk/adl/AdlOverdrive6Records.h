// Records of the ADL Overdrive 6 calls.
#pragma once

#include <cstddef>

// Status, limits, performance levels and fan speeds as bare ints. Unlike many Overdrive 5 records,
// none of these starts with a size, so code that allocates the variable-length state record has to
// keep track of its extent itself. The iExtValue and iExtMask pair closes the fixed-size records
// that have it; in ADLOD6StateInfo it comes before the level array, which must stay last because
// it grows.
typedef struct ADLOD6CurrentStatus
{
    int iEngineClock;
    int iMemoryClock;
    int iActivityPercent;
    int iCurrentPerformanceLevel;
    int iCurrentBusSpeed;
    int iCurrentBusLanes;
    int iMaximumBusLanes;
    int iExtValue;
    int iExtMask;
} ADLOD6CurrentStatus;

typedef struct ADLOD6ParameterRange
{
    int iMin;
    int iMax;
    int iStep;
} ADLOD6ParameterRange;

typedef struct ADLOD6Capabilities
{
    // Test activity reporting as iCapabilities & 0x4; a comparison with == fails as soon as
    // another bit is set.
    int iCapabilities;  // 0x4 activity reporting
    int iSupportedStates;
    int iNumberOfPerformanceLevels;
    ADLOD6ParameterRange sEngineClockRange;
    ADLOD6ParameterRange sMemoryClockRange;
    int iExtValue;
    int iExtMask;
} ADLOD6Capabilities;

typedef struct ADLOD6PerformanceLevel
{
    int iEngineClock;
    int iMemoryClock;
} ADLOD6PerformanceLevel;

// Variable length: a buffer of (levels - 1) x 8 + 20 bytes.
typedef struct ADLOD6StateInfo
{
    int iNumberOfPerformanceLevels;
    int iExtValue;
    int iExtMask;
    // A level has no voltage here and takes 8 bytes, not the 12 of Overdrive 5, so 2 levels need
    // (2 - 1) x 8 + 20 = 28 bytes.
    ADLOD6PerformanceLevel aLevels[1];
} ADLOD6StateInfo;

static_assert(sizeof(ADLOD6StateInfo) == 20, "");
static_assert(offsetof(ADLOD6StateInfo, aLevels) == 12, "");

typedef struct ADLOD6VoltageControlInfo
{
    int iMinValue;
    int iMaxValue;
    int iStepValue;
    int iExtValue;
    int iExtMask;
} ADLOD6VoltageControlInfo;

typedef struct ADLOD6FanSpeedInfo
{
    int iSpeedType;  // 0x100 user-defined
    // Percent and RPM are reported side by side, while ADLOD6FanSpeedValue carries a single number
    // qualified by its iSpeedType.
    int iFanSpeedPercent;
    int iFanSpeedRPM;
    int iExtValue;
    int iExtMask;
} ADLOD6FanSpeedInfo;

static_assert(sizeof(ADLOD6FanSpeedInfo) == 20, "");

typedef struct ADLOD6FanSpeedValue
{
    int iSpeedType;  // 1 percent
    int iFanSpeed;
    int iExtValue;
    int iExtMask;
} ADLOD6FanSpeedValue;

static_assert(sizeof(ADLOD6FanSpeedValue) == 16, "");

typedef struct ADLOD6ThermalControllerCaps
{
    // The bits combine: 0x303 means temperature, fan speed control, and percent both read and
    // written.
    int iCapabilities;  // 0x1 temperature, 0x2 fan speed control, 0x100 percent read, 0x200 percent write
    int iFanMinPercent;
    int iFanMaxPercent;
    int iFanMinRPM;
    int iFanMaxRPM;
    int iExtValue;
    int iExtMask;
} ADLOD6ThermalControllerCaps;

static_assert(offsetof(ADLOD6ThermalControllerCaps, iCapabilities) == 0, "");

typedef struct ADLOD6PowerControlInfo
{
    int iMinValue;
    int iMaxValue;
    int iStepValue;
    int iExtValue;
    int iExtMask;
} ADLOD6PowerControlInfo;
