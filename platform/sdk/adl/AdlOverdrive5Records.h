// Records of the ADL Overdrive 5 calls. Clocks are in 10 kHz units, voltages in mV and
// temperatures in millidegrees Celsius.
#pragma once

#include <cstddef>

// These records carry clocks, voltages, temperatures and fan speeds as bare ints, so the scale of
// a number follows from its field and not from its type. An engine clock of 100000 means 1000 MHz,
// and a temperature of 65000 means 65 degrees. Records that begin with iSize carry their own byte
// count; the range, performance level and power control records have none. The performance levels
// travel in one variable-length record, and the static_asserts pin the sizes and offsets that its
// arithmetic depends on.
typedef struct ADLPMActivity
{
    int iSize;
    int iEngineClock;
    int iMemoryClock;
    int iVddc;
    int iActivityPercent;
    int iCurrentPerformanceLevel;
    int iCurrentBusSpeed;
    int iCurrentBusLanes;
    int iMaximumBusLanes;
    int iReserved;
} ADLPMActivity;

static_assert(sizeof(ADLPMActivity) == 40, "");
static_assert(offsetof(ADLPMActivity, iEngineClock) == 4, "");
static_assert(offsetof(ADLPMActivity, iActivityPercent) == 16, "");

typedef struct ADLODParameterRange
{
    int iMin;
    int iMax;
    int iStep;
} ADLODParameterRange;

typedef struct ADLODParameters
{
    int iSize;
    int iNumberOfPerformanceLevels;
    int iActivityReportingSupported;
    int iDiscretePerformanceLevels;
    int iReserved;
    // Five ints come first, so the three 12-byte ranges start at 20, 32 and 44.
    // ADLODParameterRange has no size check of its own, but a change to it shows up in the checks
    // on these offsets.
    ADLODParameterRange sEngineClock;
    ADLODParameterRange sMemoryClock;
    ADLODParameterRange sVddc;
} ADLODParameters;

static_assert(sizeof(ADLODParameters) == 56, "");
static_assert(offsetof(ADLODParameters, iNumberOfPerformanceLevels) == 4, "");
static_assert(offsetof(ADLODParameters, iDiscretePerformanceLevels) == 12, "");
static_assert(offsetof(ADLODParameters, sEngineClock) == 20, "");
static_assert(offsetof(ADLODParameters, sMemoryClock) == 32, "");
static_assert(offsetof(ADLODParameters, sVddc) == 44, "");

typedef struct ADLODPerformanceLevel
{
    int iEngineClock;
    int iMemoryClock;
    int iVddc;
} ADLODPerformanceLevel;

// Variable length: iSize = (levels - 1) x 12 + 20.
typedef struct ADLODPerformanceLevels
{
    int iSize;
    int iReserved;
    // Declared with one element but used as the start of a longer array, so allocate for the real
    // level count: 3 levels need (3 - 1) x 12 + 20 = 44 bytes. Both sizeof and a plain struct copy
    // cover the first level alone.
    ADLODPerformanceLevel aLevels[1];
} ADLODPerformanceLevels;

static_assert(sizeof(ADLODPerformanceLevel) == 12, "");
static_assert(sizeof(ADLODPerformanceLevels) == 20, "");
static_assert(offsetof(ADLODPerformanceLevels, aLevels) == 8, "");

typedef struct ADLThermalControllerInfo
{
    int iSize;
    int iThermalDomain;
    int iDomainIndex;
    int iFlags;
} ADLThermalControllerInfo;

static_assert(sizeof(ADLThermalControllerInfo) == 16, "");

typedef struct ADLTemperature
{
    int iSize;
    int iTemperature;
} ADLTemperature;

static_assert(sizeof(ADLTemperature) == 8, "");
static_assert(offsetof(ADLTemperature, iTemperature) == 4, "");

typedef struct ADLFanSpeedInfo
{
    int iSize;
    // The values are bits to be tested with &: 0x3 means that the percentage can be both read and
    // written.
    int iFlags;  // 0x1 percent read, 0x2 percent write
    int iMinPercent;
    int iMaxPercent;
    int iMinRPM;
    int iMaxRPM;
} ADLFanSpeedInfo;

static_assert(sizeof(ADLFanSpeedInfo) == 24, "");
static_assert(offsetof(ADLFanSpeedInfo, iFlags) == 4, "");
static_assert(offsetof(ADLFanSpeedInfo, iMinPercent) == 8, "");
static_assert(offsetof(ADLFanSpeedInfo, iMaxPercent) == 12, "");
static_assert(offsetof(ADLFanSpeedInfo, iMinRPM) == 16, "");
static_assert(offsetof(ADLFanSpeedInfo, iMaxRPM) == 20, "");

typedef struct ADLFanSpeedValue
{
    int iSize;
    // Selects the unit of iFanSpeed: with 1 a speed of 45 is 45 percent, with 2 a speed of 1500 is
    // 1500 RPM.
    int iSpeedType;  // 1 percent, 2 RPM
    int iFanSpeed;
    int iFlags;      // 0x1 user-defined speed
} ADLFanSpeedValue;

static_assert(sizeof(ADLFanSpeedValue) == 16, "");
static_assert(offsetof(ADLFanSpeedValue, iSpeedType) == 4, "");
static_assert(offsetof(ADLFanSpeedValue, iFanSpeed) == 8, "");
static_assert(offsetof(ADLFanSpeedValue, iFlags) == 12, "");

typedef struct ADLPowerControlInfo
{
    int iMinValue;
    int iMaxValue;
    int iStepValue;
} ADLPowerControlInfo;
