// Records of the ADL adapter and display calls.
#pragma once

#include <cstddef>

#include "adl/AdlDefines.h"

// Plain records whose byte layout is shared with the driver library, so field order and width are
// the contract and there is no behaviour here. Adapter and BIOS strings sit inside their records
// as fixed ADL_MAX_PATH arrays, while the two I2C records hold a pointer to data kept elsewhere.
// The static_asserts stop the build when an edit moves a checked field.
typedef struct AdapterInfo
{
    int iSize;
    int iAdapterIndex;
    char strUDID[ADL_MAX_PATH];
    int iBusNumber;
    int iDeviceNumber;
    int iFunctionNumber;
    int iVendorID;
    char strAdapterName[ADL_MAX_PATH];
    char strDisplayName[ADL_MAX_PATH];
    int iPresent;
    int iExist;
    char strDriverPath[ADL_MAX_PATH];
    char strDriverPathExt[ADL_MAX_PATH];
    char strPNPString[ADL_MAX_PATH];
    int iOSDisplayIndex;
} AdapterInfo, *LPAdapterInfo;

// Two ints, the 256-byte UDID and four more ints put strAdapterName at 8 + 256 + 16 = 280; an int
// inserted ahead of it would shift the later fields by 4.
static_assert(sizeof(AdapterInfo) == 1572, "");
static_assert(offsetof(AdapterInfo, strUDID) == 8, "");
static_assert(offsetof(AdapterInfo, iBusNumber) == 264, "");
static_assert(offsetof(AdapterInfo, iVendorID) == 276, "");
static_assert(offsetof(AdapterInfo, strAdapterName) == 280, "");
static_assert(offsetof(AdapterInfo, iPresent) == 792, "");
static_assert(offsetof(AdapterInfo, strDriverPath) == 800, "");
static_assert(offsetof(AdapterInfo, strPNPString) == 1312, "");
static_assert(offsetof(AdapterInfo, iOSDisplayIndex) == 1568, "");

typedef struct ADLBiosInfo
{
    char strPartNumber[ADL_MAX_PATH];
    char strVersion[ADL_MAX_PATH];
    char strDate[ADL_MAX_PATH];
} ADLBiosInfo;

static_assert(sizeof(ADLBiosInfo) == 768, "");

typedef struct ADLI2C
{
    int iSize;
    int iLine;
    // Address 0x48 becomes 0x90 for a write and 0x91 for a read.
    int iAddress;  // 7-bit address << 1, | 1 for a read
    int iOffset;
    int iAction;
    int iSpeed;
    int iDataSize;
    char* pcData;
} ADLI2C;

// The size and pcData checks bind only with 4-byte pointers: seven ints take 28 bytes and the
// pointer ends the record at 32. Elsewhere the second operand lets them pass.
static_assert(sizeof(ADLI2C) == 32 || sizeof(void*) != 4, "");
static_assert(offsetof(ADLI2C, iLine) == 4, "");
static_assert(offsetof(ADLI2C, iAddress) == 8, "");
static_assert(offsetof(ADLI2C, iOffset) == 12, "");
static_assert(offsetof(ADLI2C, iAction) == 16, "");
static_assert(offsetof(ADLI2C, iSpeed) == 20, "");
static_assert(offsetof(ADLI2C, iDataSize) == 24, "");
static_assert(offsetof(ADLI2C, pcData) == 28 || sizeof(void*) != 4, "");

typedef struct ADLI2CLargePayload
{
    int iSize;
    int iLine;
    int iAddress;
    int iOffset;
    int iAction;
    int iSpeed;
    // This extra int moves iDataSize to 28, where the 32-bit ADLI2C keeps pcData, so the two
    // records are not interchangeable.
    int iFlags;
    int iDataSize;
    char* pcData;
} ADLI2CLargePayload;

typedef struct ADLAdapterLocation
{
    int iBus;
    int iDevice;
    int iFunction;
} ADLAdapterLocation;

typedef struct ADLMVPUCaps
{
    int iSize;
    int iAdapterCount;
    int iPossibleMVPUMasters;
    int iPossibleMVPUSlaves;
    char cAdapterPath[ADL_MAX_MVPU_ADAPTERS][ADL_MAX_PATH];
} ADLMVPUCaps;

typedef struct ADLMVPUStatus
{
    int iSize;
    int iActiveAdapterCount;
    int iStatus;
    ADLAdapterLocation aAdapterLocation[ADL_MAX_MVPU_ADAPTERS];
} ADLMVPUStatus;
