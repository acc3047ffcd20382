// Display, driver, memory, I2C and driver-settings records of the NVIDIA driver interface.
#pragma once

#include "NvApiRecordVersion.h"
#include "NvApiHandles.h"

// ---------------------------------------------------------------------------------------
// Driver version of a display
struct NV_DISPLAY_DRIVER_VERSION
{
    DWORD version;
    DWORD drvVersion;  // the release number x 100 (45700 = 457.00)
    DWORD reserved;
    char szBuildBranchString[NVAPI_SHORT_STRING_MAX];  // offset 12
    char szAdapterString[NVAPI_SHORT_STRING_MAX];
};
NVAPI_CHECK_SIZE(NV_DISPLAY_DRIVER_VERSION, 140);
NVAPI_CHECK_OFFSET(NV_DISPLAY_DRIVER_VERSION, drvVersion, 4);
NVAPI_CHECK_OFFSET(NV_DISPLAY_DRIVER_VERSION, szBuildBranchString, 12);
#define NV_DISPLAY_DRIVER_VERSION_VER 0x1008Cu
static_assert(NV_DISPLAY_DRIVER_VERSION_VER == NvApiMakeVersion(sizeof(NV_DISPLAY_DRIVER_VERSION), 1), "");

// ---------------------------------------------------------------------------------------
// Video memory, all in KB. Version 1 (20 bytes) ends before the current available
// dedicated memory; it is passed to drivers below 185.00.
struct NV_DISPLAY_DRIVER_MEMORY_INFO_V3
{
    DWORD version;
    DWORD dedicatedVideoMemory;
    DWORD availableDedicatedVideoMemory;
    DWORD systemVideoMemory;
    DWORD sharedSystemMemory;
    DWORD curAvailableDedicatedVideoMemory;  // version 2 only
};
NVAPI_CHECK_SIZE(NV_DISPLAY_DRIVER_MEMORY_INFO_V3, 24);
NVAPI_CHECK_OFFSET(NV_DISPLAY_DRIVER_MEMORY_INFO_V3, sharedSystemMemory, 16);
NVAPI_CHECK_OFFSET(NV_DISPLAY_DRIVER_MEMORY_INFO_V3, curAvailableDedicatedVideoMemory, 20);
#define NV_DISPLAY_DRIVER_MEMORY_INFO_VER_1 0x10014u
#define NV_DISPLAY_DRIVER_MEMORY_INFO_VER_2 0x20018u
static_assert(NV_DISPLAY_DRIVER_MEMORY_INFO_VER_1 == NvApiMakeVersion(offsetof(NV_DISPLAY_DRIVER_MEMORY_INFO_V3, curAvailableDedicatedVideoMemory), 1), "");
static_assert(NV_DISPLAY_DRIVER_MEMORY_INFO_VER_2 == NvApiMakeVersion(sizeof(NV_DISPLAY_DRIVER_MEMORY_INFO_V3), 2), "");

// The EDID call is kept in the interface only; its record stays the driver's.
struct NV_EDID_V3;

// ---------------------------------------------------------------------------------------
// Connected displays and timings
struct NV_GPU_DISPLAYIDS
{
    DWORD version;
    DWORD reserved0;
    DWORD displayId;  // offset 8
    DWORD reserved1;
};
NVAPI_CHECK_SIZE(NV_GPU_DISPLAYIDS, 16);
NVAPI_CHECK_OFFSET(NV_GPU_DISPLAYIDS, displayId, 8);
#define NV_GPU_DISPLAYIDS_VER 0x30010u
static_assert(NV_GPU_DISPLAYIDS_VER == NvApiMakeVersion(sizeof(NV_GPU_DISPLAYIDS), 3), "");

// 100 bytes, 4 more than the public record: every named offset agrees with it, and the
// driver writes no more than the public 96 bytes, so the larger buffer is harmless.
struct NV_TIMING
{
    WORD HVisible;
    WORD reserved0[3];
    WORD HTotal;  // +8
    WORD reserved1;
    WORD VVisible;  // +12
    WORD reserved2[3];
    WORD VTotal;  // +20
    WORD reserved3[3];
    DWORD pclk;  // +28, units of 10 kHz
    DWORD reserved4;
    WORD rr;  // +36, refresh rate in Hz
    WORD reserved5;
    DWORD rrx1k;  // +40, refresh rate x 1000
    BYTE reserved6[56];
};
NVAPI_CHECK_SIZE(NV_TIMING, 100);
NVAPI_CHECK_OFFSET(NV_TIMING, HTotal, 8);
NVAPI_CHECK_OFFSET(NV_TIMING, VVisible, 12);
NVAPI_CHECK_OFFSET(NV_TIMING, VTotal, 20);
NVAPI_CHECK_OFFSET(NV_TIMING, pclk, 28);
NVAPI_CHECK_OFFSET(NV_TIMING, rr, 36);
NVAPI_CHECK_OFFSET(NV_TIMING, rrx1k, 40);

struct NV_VIEWPORTF
{
    float x;
    float y;
    float w;
    float h;
};
NVAPI_CHECK_SIZE(NV_VIEWPORTF, 16);

struct NV_CUSTOM_DISPLAY
{
    DWORD version;
    DWORD width;
    DWORD height;
    DWORD depth;
    DWORD colorFormat;
    NV_VIEWPORTF srcPartition;  // +20
    float xRatio;
    float yRatio;
    NV_TIMING timing;  // +44
};
NVAPI_CHECK_SIZE(NV_CUSTOM_DISPLAY, 144);
NVAPI_CHECK_OFFSET(NV_CUSTOM_DISPLAY, srcPartition, 20);
NVAPI_CHECK_OFFSET(NV_CUSTOM_DISPLAY, timing, 44);
#define NV_CUSTOM_DISPLAY_VER 0x10090u
static_assert(NV_CUSTOM_DISPLAY_VER == NvApiMakeVersion(sizeof(NV_CUSTOM_DISPLAY), 1), "");

struct NV_TIMING_INPUT
{
    DWORD version;
    DWORD width;
    DWORD height;
    float rr;
    BYTE reserved[16];  // zero: the current timing
};
NVAPI_CHECK_SIZE(NV_TIMING_INPUT, 32);
NVAPI_CHECK_OFFSET(NV_TIMING_INPUT, rr, 12);
#define NV_TIMING_INPUT_VER 0x10020u
static_assert(NV_TIMING_INPUT_VER == NvApiMakeVersion(sizeof(NV_TIMING_INPUT), 1), "");

// ---------------------------------------------------------------------------------------
// I2C transfers
// Drivers below 301.00 are handed the 44-byte record under version 1 (0x1002C). The
// public version 1 record is 32 bytes (0x10020); its 32 bytes agree with the first 32
// here, and these older drivers have always taken the word below, so it is kept.
#define NV_I2C_INFO_VER_OLD 0x1002Cu  // drivers below 301.00
#define NV_I2C_INFO_VER 0x3002Cu
#define NV_I2C_SPEED_OLD 40
#define NV_I2C_SPEED_DEPRECATED 0xFFFF
#define NV_I2C_BUS_COUNT 5

struct NV_I2C_INFO_V3
{
    DWORD version;
    DWORD displayMask;  // 1 << bus for buses 0 to 2
    BYTE bIsDDCPort;    // 1 for buses 0 to 2
    BYTE i2cDevAddress; // 7-bit address x 2
    BYTE reserved0[2];
    BYTE* pbI2cRegAddress;  // +12, NULL for write-and-read
    DWORD regAddrSize;      // +16
    BYTE* pbData;           // +20
    DWORD cbSize;           // +24
    DWORD i2cSpeed;         // +28
    DWORD i2cSpeedKhz;      // +32
    BYTE portId;            // +36
    BYTE reserved1[3];
    DWORD bIsPortIdSet;     // +40
};
NVAPI_CHECK_SIZE(NV_I2C_INFO_V3, 44);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, bIsDDCPort, 8);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, i2cDevAddress, 9);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, pbI2cRegAddress, 12);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, pbData, 20);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, i2cSpeed, 28);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, portId, 36);
NVAPI_CHECK_OFFSET(NV_I2C_INFO_V3, bIsPortIdSet, 40);
static_assert(NV_I2C_INFO_VER == NvApiMakeVersion(sizeof(NV_I2C_INFO_V3), 3), "");
static_assert(NV_I2C_INFO_VER_OLD == NvApiMakeVersion(sizeof(NV_I2C_INFO_V3), 1), "");

// The second record of the extended I2C calls: always zero.
struct NV_I2C_INFO_EX
{
    DWORD reserved[2];
};
NVAPI_CHECK_SIZE(NV_I2C_INFO_EX, 8);

// ---------------------------------------------------------------------------------------
// Driver settings
#define NVDRS_DWORD_TYPE 0

struct NVDRS_SETTING
{
    DWORD version;
    BYTE reserved0[4096];
    DWORD settingId;    // +4100
    DWORD settingType;  // +4104
    BYTE reserved1[4112];
    DWORD currentValue;  // +8220, for a 32-bit setting
    BYTE reserved2[4096];
};
NVAPI_CHECK_SIZE(NVDRS_SETTING, 12320);
NVAPI_CHECK_OFFSET(NVDRS_SETTING, settingId, 4100);
NVAPI_CHECK_OFFSET(NVDRS_SETTING, settingType, 4104);
NVAPI_CHECK_OFFSET(NVDRS_SETTING, currentValue, 8220);
#define NVDRS_SETTING_VER 0x13020u
static_assert(NVDRS_SETTING_VER == NvApiMakeVersion(sizeof(NVDRS_SETTING), 1), "");
