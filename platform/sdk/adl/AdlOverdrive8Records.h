// Records of the ADL Overdrive 8 calls and of the driver's sensor log.
#pragma once

#include <cstddef>

#include "adl/AdlDefines.h"

typedef struct ADLOD8SingleInitSetting
{
    int featureID;
    int minValue;
    int maxValue;
    int defaultValue;
} ADLOD8SingleInitSetting;

typedef struct ADLOD8InitSetting
{
    int count;
    int overdrive8Capabilities;
    ADLOD8SingleInitSetting od8SettingTable[ADL_OD8_COUNT];
} ADLOD8InitSetting;

static_assert(sizeof(ADLOD8SingleInitSetting) == 16, "");
static_assert(offsetof(ADLOD8InitSetting, od8SettingTable) == 8, "");
static_assert(sizeof(ADLOD8InitSetting) == 8 + ADL_OD8_COUNT * 16, "");

typedef struct ADLOD8CurrentSetting
{
    int count;
    int Od8SettingTable[ADL_OD8_COUNT];
} ADLOD8CurrentSetting;

static_assert(sizeof(ADLOD8CurrentSetting) == 4 + ADL_OD8_COUNT * 4, "");

typedef struct ADLOD8SingleSetSetting
{
    int value;
    int requested;
    int reset;
} ADLOD8SingleSetSetting;

typedef struct ADLOD8SetSetting
{
    int count;
    ADLOD8SingleSetSetting od8SettingTable[ADL_OD8_COUNT];
} ADLOD8SetSetting;

static_assert(sizeof(ADLOD8SingleSetSetting) == 12, "");
static_assert(sizeof(ADLOD8SetSetting) == 4 + ADL_OD8_COUNT * 12, "");

typedef struct ADLSingleSensorData
{
    int supported;
    int value;
} ADLSingleSensorData;

typedef struct ADLPMLogDataOutput
{
    int size;
    ADLSingleSensorData sensors[ADL_PMLOG_MAX_SENSORS];
} ADLPMLogDataOutput;

static_assert(sizeof(ADLPMLogDataOutput) == 4 + ADL_PMLOG_MAX_SENSORS * 8, "");
