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

// The room a driver gets. Drivers built against the current public records hold 77
// entries in each of the three records above (1240, 312 and 928 bytes: the same header
// and entry fields, so the first 39 entries sit at the same offsets), and such a driver
// may read or write the whole record whatever its count says. The 39-entry records stay
// where a host or the emulator sees them; every buffer the library hands the driver is
// one of these, the 39-entry record first and the spare entries zeroed, so that a write
// of the full record stays inside it and a read finds nothing requested beyond entry 38.
#define ADL_OD8_DRIVER_COUNT 77

template <class Record, class Entry>
struct ADLOD8DriverRecord
{
    Record record;  // count ADL_OD8_COUNT
    Entry spare[ADL_OD8_DRIVER_COUNT - ADL_OD8_COUNT];
};

typedef ADLOD8DriverRecord<ADLOD8InitSetting, ADLOD8SingleInitSetting> ADLOD8InitSettingDriverRecord;
typedef ADLOD8DriverRecord<ADLOD8CurrentSetting, int> ADLOD8CurrentSettingDriverRecord;
typedef ADLOD8DriverRecord<ADLOD8SetSetting, ADLOD8SingleSetSetting> ADLOD8SetSettingDriverRecord;

static_assert(offsetof(ADLOD8InitSettingDriverRecord, spare) == sizeof(ADLOD8InitSetting), "");
static_assert(sizeof(ADLOD8InitSettingDriverRecord) == 1240, "");
static_assert(offsetof(ADLOD8CurrentSettingDriverRecord, spare) == sizeof(ADLOD8CurrentSetting), "");
static_assert(sizeof(ADLOD8CurrentSettingDriverRecord) == 312, "");
static_assert(offsetof(ADLOD8SetSettingDriverRecord, spare) == sizeof(ADLOD8SetSetting), "");
static_assert(sizeof(ADLOD8SetSettingDriverRecord) == 928, "");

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
