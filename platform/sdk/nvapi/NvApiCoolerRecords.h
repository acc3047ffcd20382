// Fan records of the NVIDIA driver interface: legacy cooler settings and levels, client
// fan coolers, the extended fan control information and the firmware fan curves.
#pragma once

#include "NvApiRecordVersion.h"

// ---------------------------------------------------------------------------------------
// Legacy coolers
#define NV_COOLER_TARGET_ALL 7
#define NV_COOLER_POLICY_MANUAL 1
#define NV_MAX_COOLERS 20

// One cooler of the cooler settings. The three forms of the record share the first
// 48 bytes of cooler 0; only the 0x30508 form has the tachometer fields and 64-byte
// entries, so only cooler 0 is read in every form.
struct NV_GPU_COOLER_SETTINGS_ENTRY
{
    DWORD type;
    DWORD controller;
    DWORD defaultMinLevel;
    DWORD defaultMaxLevel;
    DWORD currentMinLevel;  // record offset 24
    DWORD currentMaxLevel;  // 28
    DWORD currentLevel;     // 32, percent
    DWORD defaultPolicy;    // 36
    DWORD currentPolicy;    // 40, NV_COOLER_POLICY_MANUAL = manual
    DWORD reserved[3];
    DWORD tachometerRpm;      // 56, 0x30508 form only
    DWORD tachometerPresent;  // 60, 0x30508 form only
    DWORD reserved1[2];
};
NVAPI_CHECK_SIZE(NV_GPU_COOLER_SETTINGS_ENTRY, 64);

struct NV_GPU_GETCOOLER_SETTINGS_V4
{
    DWORD version;
    DWORD count;
    NV_GPU_COOLER_SETTINGS_ENTRY cooler[NV_MAX_COOLERS];
};
NVAPI_CHECK_SIZE(NV_GPU_GETCOOLER_SETTINGS_V4, 1288);
NVAPI_CHECK_OFFSET(NV_GPU_GETCOOLER_SETTINGS_V4, count, 4);
static_assert(offsetof(NV_GPU_GETCOOLER_SETTINGS_V4, cooler) + offsetof(NV_GPU_COOLER_SETTINGS_ENTRY, currentMinLevel) == 24, "");
static_assert(offsetof(NV_GPU_GETCOOLER_SETTINGS_V4, cooler) + offsetof(NV_GPU_COOLER_SETTINGS_ENTRY, currentPolicy) == 40, "");
static_assert(offsetof(NV_GPU_GETCOOLER_SETTINGS_V4, cooler) + offsetof(NV_GPU_COOLER_SETTINGS_ENTRY, tachometerRpm) == 56, "");
static_assert(offsetof(NV_GPU_GETCOOLER_SETTINGS_V4, cooler) + offsetof(NV_GPU_COOLER_SETTINGS_ENTRY, tachometerPresent) == 60, "");
#define NV_GPU_GETCOOLER_SETTINGS_VER_OLD 0x10098u  // drivers below 180.00, 152 bytes
// The 968-byte form (20 coolers of 48 bytes after an 8-byte header) is known under two
// version words: 0x103C8 as version 1, and 0x203C8 as version 2 in every other
// description of the record, while no other description has a 968-byte version 1.
// Nothing tells which one a given driver takes, so the library sends 0x103C8 first and,
// when the driver answers NVAPI_INCOMPATIBLE_STRUCT_VERSION, the same record as 0x203C8;
// the word accepted is remembered per GPU (CNVAPIRecordVersions).
#define NV_GPU_GETCOOLER_SETTINGS_VER 0x103C8u      // 968 bytes
#define NV_GPU_GETCOOLER_SETTINGS_VER_ALT 0x203C8u  // the same 968 bytes as version 2
#define NV_GPU_GETCOOLER_SETTINGS_VER_TACH 0x30508u // 1288 bytes, with the tachometer
static_assert(NV_GPU_GETCOOLER_SETTINGS_VER_TACH == NvApiMakeVersion(sizeof(NV_GPU_GETCOOLER_SETTINGS_V4), 3), "");
static_assert(NvApiVersionSize(NV_GPU_GETCOOLER_SETTINGS_VER_OLD) == 152, "");
static_assert(NvApiVersionSize(NV_GPU_GETCOOLER_SETTINGS_VER) == 968, "");
static_assert(NV_GPU_GETCOOLER_SETTINGS_VER_ALT == NvApiMakeVersion(968, 2), "");
// Every form holds cooler 0's fields up to its current policy.
static_assert(offsetof(NV_GPU_GETCOOLER_SETTINGS_V4, cooler) + offsetof(NV_GPU_COOLER_SETTINGS_ENTRY, reserved) <=
                  NvApiVersionSize(NV_GPU_GETCOOLER_SETTINGS_VER_OLD),
              "");

struct NV_GPU_SETCOOLER_LEVEL_ENTRY
{
    DWORD currentLevel;   // percent
    DWORD currentPolicy;  // NV_COOLER_POLICY_MANUAL = manual
};
NVAPI_CHECK_SIZE(NV_GPU_SETCOOLER_LEVEL_ENTRY, 8);

struct NV_GPU_SETCOOLER_LEVEL_V2
{
    DWORD version;
    NV_GPU_SETCOOLER_LEVEL_ENTRY cooler[NV_MAX_COOLERS];
};
NVAPI_CHECK_SIZE(NV_GPU_SETCOOLER_LEVEL_V2, 164);
NVAPI_CHECK_OFFSET(NV_GPU_SETCOOLER_LEVEL_V2, cooler, 4);
#define NV_GPU_SETCOOLER_LEVEL_V2_VER 0x100A4u
static_assert(NV_GPU_SETCOOLER_LEVEL_V2_VER == NvApiMakeVersion(sizeof(NV_GPU_SETCOOLER_LEVEL_V2), 1), "");

// The cooler policy table calls are kept in the interface only; the library never
// builds the record, so its layout stays the driver's.
struct NV_GPU_COOLER_POLICY_TABLE;

// ---------------------------------------------------------------------------------------
// Client fan coolers (up to four fans)
#define NV_CLIENT_FAN_COOLERS_MAX 32
#define NV_CLIENT_FAN_COOLERS_USED 4

struct NV_GPU_CLIENT_FAN_COOLER_INFO
{
    DWORD coolerId;
    DWORD flags;         // bit 0 = the per-cooler flag
    DWORD value;         // the per-cooler value
    DWORD fullScaleRpm;  // full-scale speed
    BYTE reserved[32];
};
NVAPI_CHECK_SIZE(NV_GPU_CLIENT_FAN_COOLER_INFO, 48);

struct NV_GPU_CLIENT_FAN_COOLERS_INFO_V1
{
    DWORD version;
    DWORD supported;  // bit 0
    DWORD count;
    BYTE reserved[32];
    NV_GPU_CLIENT_FAN_COOLER_INFO coolers[NV_CLIENT_FAN_COOLERS_MAX];
};
NVAPI_CHECK_SIZE(NV_GPU_CLIENT_FAN_COOLERS_INFO_V1, 1580);
NVAPI_CHECK_OFFSET(NV_GPU_CLIENT_FAN_COOLERS_INFO_V1, count, 8);
static_assert(offsetof(NV_GPU_CLIENT_FAN_COOLERS_INFO_V1, coolers) + offsetof(NV_GPU_CLIENT_FAN_COOLER_INFO, flags) == 48, "");
static_assert(offsetof(NV_GPU_CLIENT_FAN_COOLERS_INFO_V1, coolers) + offsetof(NV_GPU_CLIENT_FAN_COOLER_INFO, fullScaleRpm) == 56, "");
#define NV_GPU_CLIENT_FAN_COOLERS_INFO_V1_VER 0x1062Cu
static_assert(NV_GPU_CLIENT_FAN_COOLERS_INFO_V1_VER == NvApiMakeVersion(sizeof(NV_GPU_CLIENT_FAN_COOLERS_INFO_V1), 1), "");

struct NV_GPU_CLIENT_FAN_COOLER_STATUS
{
    DWORD coolerId;
    DWORD rpm;
    DWORD minLevel;
    DWORD maxLevel;
    DWORD level;  // percent
    BYTE reserved[32];
};
NVAPI_CHECK_SIZE(NV_GPU_CLIENT_FAN_COOLER_STATUS, 52);

struct NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1
{
    DWORD version;
    BYTE count;
    BYTE reserved[35];
    NV_GPU_CLIENT_FAN_COOLER_STATUS coolers[NV_CLIENT_FAN_COOLERS_MAX];
};
NVAPI_CHECK_SIZE(NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1, 1704);
NVAPI_CHECK_OFFSET(NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1, count, 4);
static_assert(offsetof(NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1, coolers) + offsetof(NV_GPU_CLIENT_FAN_COOLER_STATUS, rpm) == 44, "");
static_assert(offsetof(NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1, coolers) + offsetof(NV_GPU_CLIENT_FAN_COOLER_STATUS, level) == 56, "");
#define NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1_VER 0x106A8u
static_assert(NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1_VER == NvApiMakeVersion(sizeof(NV_GPU_CLIENT_FAN_COOLERS_STATUS_V1), 1), "");

#define NV_CLIENT_FAN_COOLER_CONTROL_MANUAL 0x1

struct NV_GPU_CLIENT_FAN_COOLER_CONTROL
{
    DWORD coolerId;
    DWORD reserved0;
    DWORD level;  // percent
    DWORD flags;  // bit 0 = manual control
    BYTE reserved1[28];
};
NVAPI_CHECK_SIZE(NV_GPU_CLIENT_FAN_COOLER_CONTROL, 44);

// The control record is known in two sizes with the same field offsets: 1448 bytes
// (0x105A8) and 1452 bytes (0x105AC, a 44-byte header and 32 entries of 44 bytes, the
// form every other description of the record has; 1448 bytes cut its last entry short).
// Nothing tells which one a given driver takes, so the library sends 0x105A8 first and,
// when the driver answers NVAPI_INCOMPATIBLE_STRUCT_VERSION, 0x105AC; the word accepted
// is remembered per GPU (CNVAPIRecordVersions). The buffer holds the larger form.
struct NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1
{
    DWORD version;
    DWORD reserved0;
    DWORD count;
    BYTE reserved1[28];
    NV_GPU_CLIENT_FAN_COOLER_CONTROL coolers[NV_CLIENT_FAN_COOLERS_MAX];
    BYTE reserved2[4];  // the end of the 1452-byte form
};
NVAPI_CHECK_SIZE(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1, 1452);
NVAPI_CHECK_OFFSET(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1, count, 8);
NVAPI_CHECK_OFFSET(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1, reserved2, 1448);
static_assert(offsetof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1, coolers) + offsetof(NV_GPU_CLIENT_FAN_COOLER_CONTROL, level) == 48, "");
static_assert(offsetof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1, coolers) + offsetof(NV_GPU_CLIENT_FAN_COOLER_CONTROL, flags) == 52, "");
#define NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER 0x105A8u      // 1448 bytes
#define NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER_ALT 0x105ACu  // 1452 bytes
static_assert(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER == NvApiMakeVersion(offsetof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1, reserved2), 1), "");
static_assert(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1_VER_ALT == NvApiMakeVersion(sizeof(NV_GPU_CLIENT_FAN_COOLERS_CONTROL_V1), 1), "");

// ---------------------------------------------------------------------------------------
// Extended fan control and firmware fan curves
struct NV_GPU_FAN_CONTROL_INFO_EX
{
    DWORD version;
    BYTE supported;  // nonzero = extended fan control
    BYTE reserved[1311];
};
NVAPI_CHECK_SIZE(NV_GPU_FAN_CONTROL_INFO_EX, 1316);
NVAPI_CHECK_OFFSET(NV_GPU_FAN_CONTROL_INFO_EX, supported, 4);
#define NV_GPU_FAN_CONTROL_INFO_EX_VER 0x10524u
static_assert(NV_GPU_FAN_CONTROL_INFO_EX_VER == NvApiMakeVersion(sizeof(NV_GPU_FAN_CONTROL_INFO_EX), 1), "");

#define NV_FAN_CURVE_MAX_FANS 4
#define NV_FAN_CURVE_POINTS 3
#define NV_FAN_CURVE_FAN_FLAG_SUPPORTED 0x4

struct NV_GPU_FAN_CURVE_FAN_INFO
{
    DWORD reserved0[2];
    DWORD flags;  // bit 2 = the fan has a firmware curve
    DWORD reserved1;
};
NVAPI_CHECK_SIZE(NV_GPU_FAN_CURVE_FAN_INFO, 16);

struct NV_GPU_FAN_CURVE_INFO
{
    DWORD version;
    DWORD reserved0;
    BYTE fanCount;  // offset 8
    BYTE reserved1[3];
    NV_GPU_FAN_CURVE_FAN_INFO fans[NV_FAN_CURVE_MAX_FANS];
};
NVAPI_CHECK_SIZE(NV_GPU_FAN_CURVE_INFO, 76);
NVAPI_CHECK_OFFSET(NV_GPU_FAN_CURVE_INFO, fanCount, 8);
static_assert(offsetof(NV_GPU_FAN_CURVE_INFO, fans) + offsetof(NV_GPU_FAN_CURVE_FAN_INFO, flags) == 0x14, "");
#define NV_GPU_FAN_CURVE_INFO_VER 0x2004Cu
static_assert(NV_GPU_FAN_CURVE_INFO_VER == NvApiMakeVersion(sizeof(NV_GPU_FAN_CURVE_INFO), 2), "");

struct NV_GPU_FAN_CURVE_POINT
{
    LONG temp;    // °C x 256, signed
    DWORD level;  // fraction of full speed x 65536
    DWORD speed;  // RPM
};
NVAPI_CHECK_SIZE(NV_GPU_FAN_CURVE_POINT, 12);

struct NV_GPU_FAN_CURVE_FAN
{
    BYTE reserved[16];
    NV_GPU_FAN_CURVE_POINT points[NV_FAN_CURVE_POINTS];
};
NVAPI_CHECK_SIZE(NV_GPU_FAN_CURVE_FAN, 52);
NVAPI_CHECK_OFFSET(NV_GPU_FAN_CURVE_FAN, points, 16);

#define NV_FAN_CURVE_FLAG_DEFAULT 0x1

struct NV_GPU_FAN_CURVE
{
    DWORD version;
    DWORD reserved;
    NV_GPU_FAN_CURVE_FAN fans[NV_FAN_CURVE_MAX_FANS];
    DWORD flags;  // bit 0 = the firmware's default curve (set before a read)
};
NVAPI_CHECK_SIZE(NV_GPU_FAN_CURVE, 220);
NVAPI_CHECK_OFFSET(NV_GPU_FAN_CURVE, fans, 8);
NVAPI_CHECK_OFFSET(NV_GPU_FAN_CURVE, flags, 216);
#define NV_GPU_FAN_CURVE_VER 0x200DCu
static_assert(NV_GPU_FAN_CURVE_VER == NvApiMakeVersion(sizeof(NV_GPU_FAN_CURVE), 2), "");
