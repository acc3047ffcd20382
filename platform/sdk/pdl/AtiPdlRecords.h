// Records, status values and entry point types of AMD's older display library
// (atipdlxx.dll), written for this library. Only the fields the library reads or fills
// are named; the rest of each record is kept as reserved space of the right size.
// All records are flat little-endian structures of 32-bit fields (32-bit build).
#pragma once

#include <windows.h>

#include <cstddef>

// Answered by our binding for an entry point that is not bound.
#define ATIDL_STATUS_NOT_BOUND ((LONG)0xA000000AL)
#define ATIDL_STATUS_OK 0L

// ATI_I2C actions and the transfer speed the library uses.
#define ATI_I2C_ACTION_READ 1
#define ATI_I2C_ACTION_WRITE 2
#define ATI_I2C_SPEED_DEFAULT 30

// A PCI location as {bus, device, function}.
typedef struct ATIDL_PCI_LOCATION
{
    DWORD dwBus;
    DWORD dwDevice;
    DWORD dwFunction;
} ATIDL_PCI_LOCATION;

// One physical adapter behind a display device.
typedef struct ATIDL_PHYSICAL_ADAPTER
{
    DWORD dwSize;  // sizeof(ATIDL_PHYSICAL_ADAPTER) on input
    DWORD dwBus;
    DWORD dwDevice;
    DWORD dwFunction;
    BYTE reserved[64];
} ATIDL_PHYSICAL_ADAPTER;

// Room for the locations of the other members of a multi-GPU group.
#define ATIDL_MVPU_MAX_OTHER_GPUS 4

// The multi-GPU status of a display device. aOtherGpus lists the PCI locations of the
// other GPUs of the group: dwNumGpus - 1 of them, at most ATIDL_MVPU_MAX_OTHER_GPUS.
typedef struct ATIDL_MVPU_STATUS
{
    DWORD dwSize;  // sizeof(ATIDL_MVPU_STATUS) on input
    DWORD dwNumGpus;
    DWORD dwReserved;
    ATIDL_PCI_LOCATION aOtherGpus[ATIDL_MVPU_MAX_OTHER_GPUS];
} ATIDL_MVPU_STATUS;

// One I2C transfer.
typedef struct ATI_I2C
{
    DWORD dwSize;     // sizeof(ATI_I2C)
    DWORD dwLine;     // I2C bus
    DWORD dwAddress;  // 7-bit address * 2, | 1 for a read
    DWORD dwOffset;   // register
    DWORD dwAction;   // ATI_I2C_ACTION_*
    DWORD dwSpeed;    // ATI_I2C_SPEED_DEFAULT
    DWORD dwDataSize;
    BYTE* pData;
} ATI_I2C;

static_assert(sizeof(ATIDL_PCI_LOCATION) == 12, "PCI location triple");
static_assert(sizeof(ATIDL_PHYSICAL_ADAPTER) == 80, "physical adapter record");
static_assert(offsetof(ATIDL_PHYSICAL_ADAPTER, dwSize) == 0, "physical adapter size");
static_assert(offsetof(ATIDL_PHYSICAL_ADAPTER, dwBus) == 4, "physical adapter bus");
static_assert(offsetof(ATIDL_PHYSICAL_ADAPTER, dwDevice) == 8, "physical adapter device");
static_assert(offsetof(ATIDL_PHYSICAL_ADAPTER, dwFunction) == 12, "physical adapter function");
static_assert(sizeof(ATIDL_MVPU_STATUS) == 60, "multi-GPU status record");
static_assert(offsetof(ATIDL_MVPU_STATUS, dwSize) == 0, "multi-GPU status size");
static_assert(offsetof(ATIDL_MVPU_STATUS, dwNumGpus) == 4, "multi-GPU status GPU count");
static_assert(offsetof(ATIDL_MVPU_STATUS, aOtherGpus) == 12, "multi-GPU status locations");
static_assert(sizeof(ATI_I2C) == 32, "I2C record");
static_assert(offsetof(ATI_I2C, dwSize) == 0, "I2C size");
static_assert(offsetof(ATI_I2C, dwLine) == 4, "I2C line");
static_assert(offsetof(ATI_I2C, dwAddress) == 8, "I2C address");
static_assert(offsetof(ATI_I2C, dwOffset) == 12, "I2C offset");
static_assert(offsetof(ATI_I2C, dwAction) == 16, "I2C action");
static_assert(offsetof(ATI_I2C, dwSpeed) == 20, "I2C speed");
static_assert(offsetof(ATI_I2C, dwDataSize) == 24, "I2C data size");
static_assert(offsetof(ATI_I2C, pData) == 28, "I2C data pointer");

// Entry points, bound by name.
typedef LONG(__cdecl* PFN_ATIDL_GET_ADAPTER_ID)(DWORD dwDisplayIndex, DWORD* pAdapterId);
typedef LONG(__cdecl* PFN_ATIDL_ENUM_PHYSICAL_ADAPTERS)(DWORD dwDisplayIndex, DWORD dwAdapter,
                                                        ATIDL_PHYSICAL_ADAPTER* pAdapter);
typedef LONG(__cdecl* PFN_ATIDL_GET_MVPU_STATUS)(DWORD dwDisplayIndex, ATIDL_MVPU_STATUS* pStatus,
                                                 ATIDL_PCI_LOCATION* pLocation);
typedef LONG(__cdecl* PFN_ATIDL_WRITE_AND_READ_I2C_EX)(DWORD dwDisplayIndex, ATI_I2C* pI2C,
                                                       ATIDL_PCI_LOCATION* pLocation);

// The location record of "Ati_ExtEscapeExA": names the GPU that a private driver escape
// addresses.
typedef struct ATI_ESCAPE_LOCATION
{
    DWORD dwSize;     // sizeof(ATI_ESCAPE_LOCATION)
    DWORD dwVersion;  // 1
    ATIDL_PCI_LOCATION* pLocation;
    BYTE reserved[16];
} ATI_ESCAPE_LOCATION;

static_assert(sizeof(ATI_ESCAPE_LOCATION) == 28, "escape location record");

// Private driver escapes: the raw driver result (0 = success for most escapes).
typedef int(__cdecl* PFN_ATI_EXT_ESCAPE_A)(const char* pszDevice, int cbInput, const void* pInput, int cbOutput,
                                           void* pOutput);
typedef int(__cdecl* PFN_ATI_EXT_ESCAPE_EX_A)(const char* pszDevice, int cbInput, const void* pInput, int cbOutput,
                                              void* pOutput, ATI_ESCAPE_LOCATION* pLocation);
