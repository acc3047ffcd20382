// Records, handles and codes of the Intel Graphics Control Library, as this library uses
// them. Every record starts with its size in bytes; the caller zeroes the record and sets
// the size before handing it over. Only the fields the library reads or sets are named;
// the rest of each record is kept as reserved bytes so that the sizes and offsets match
// the driver's 32-bit layout exactly.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Status of every call: 0 is success.
typedef uint32_t ctl_result_t;
#define CTL_RESULT_SUCCESS 0x00000000u
#define CTL_RESULT_ERROR_NOT_INITIALIZED 0x40000001u
#define CTL_RESULT_ERROR_LOAD 0x40000026u

typedef struct _ctl_api_handle_t* ctl_api_handle_t;
typedef struct _ctl_device_adapter_handle_t* ctl_device_adapter_handle_t;

// ctl_init_args_t::flags
#define CTL_INIT_FLAG_USE_LEVEL_ZERO 0x1u
// ctl_device_adapter_properties_t::device_type
#define CTL_DEVICE_TYPE_GRAPHICS 1u

// ctl_oc_telemetry_item_t::type
typedef enum _ctl_data_type_t
{
    CTL_DATA_TYPE_INT8 = 0,
    CTL_DATA_TYPE_UINT8 = 1,
    CTL_DATA_TYPE_INT16 = 2,
    CTL_DATA_TYPE_UINT16 = 3,
    CTL_DATA_TYPE_INT32 = 4,
    CTL_DATA_TYPE_UINT32 = 5,
    CTL_DATA_TYPE_INT64 = 6,
    CTL_DATA_TYPE_UINT64 = 7,
    CTL_DATA_TYPE_FLOAT = 8,
    CTL_DATA_TYPE_DOUBLE = 9
} ctl_data_type_t;

// Arguments of ctlInit.
typedef struct _ctl_init_args_t
{
    uint32_t Size;  // 36
    uint8_t Version;
    uint8_t reserved0[3];
    uint32_t AppVersion;  // (major << 16) | minor
    uint32_t flags;       // CTL_INIT_FLAG_*
    uint32_t SupportedVersion;
    uint8_t ApplicationUID[16];
} ctl_init_args_t;

// Properties of one device adapter (ctlGetDeviceProperties).
typedef struct _ctl_device_adapter_properties_t
{
    uint32_t Size;  // 312
    uint8_t Version;
    uint8_t reserved0[3];
    void* pDeviceID;          // in: where the adapter's LUID goes (NULL: not asked for)
    uint32_t device_id_size;  // in: size of *pDeviceID
    uint32_t device_type;     // CTL_DEVICE_TYPE_*
    uint32_t supported_subfunction_flags;
    uint32_t driver_version_low;  // 64-bit driver version, low and high words
    uint32_t driver_version_high;
    uint8_t reserved1[24];
    uint32_t pci_vendor_id;
    uint32_t pci_device_id;
    uint32_t rev_id;
    uint8_t reserved2[12];
    char name[100];  // adapter name; not terminated when it fills the field
    uint8_t reserved3[132];
} ctl_device_adapter_properties_t;

// PCI address of an adapter.
typedef struct _ctl_pci_address_t
{
    uint32_t Size;
    uint8_t Version;
    uint8_t reserved0[3];
    uint32_t domain;
    uint32_t bus;
    uint32_t device;
    uint32_t function;
} ctl_pci_address_t;

// PCI properties of one device adapter (ctlPciGetProperties).
typedef struct _ctl_pci_properties_t
{
    uint32_t Size;  // 64
    uint8_t Version;
    uint8_t reserved0[3];
    ctl_pci_address_t address;
    uint8_t reserved1[32];
} ctl_pci_properties_t;

// One telemetry reading: whether the driver supports it, its data type and its value.
typedef struct _ctl_oc_telemetry_item_t
{
    uint8_t bSupported;
    uint8_t reserved0[3];
    uint32_t units;
    uint32_t type;  // ctl_data_type_t
    uint8_t reserved1[4];
    uint8_t value[8];  // interpreted by type, little-endian
} ctl_oc_telemetry_item_t;

#define CTL_FAN_COUNT 5

// Power telemetry of one device adapter (ctlPowerTelemetryGet), sent as version 0 with
// its 808 bytes. The public record continues past fanSpeed with fields of later versions;
// a version 0 request is answered within these 808 bytes, so the tail is not declared.
typedef struct _ctl_power_telemetry_t
{
    uint32_t Size;  // 808
    uint8_t Version;
    uint8_t reserved0[3];
    ctl_oc_telemetry_item_t timeStamp;                 // s
    ctl_oc_telemetry_item_t gpuEnergyCounter;          // J
    ctl_oc_telemetry_item_t gpuVoltage;                // V
    ctl_oc_telemetry_item_t gpuCurrentClockFrequency;  // MHz
    ctl_oc_telemetry_item_t gpuCurrentTemperature;     // degrees C
    ctl_oc_telemetry_item_t globalActivityCounter;     // s
    uint8_t reserved1[24];
    ctl_oc_telemetry_item_t mediaActivityCounter;  // s
    uint8_t reserved2[56];
    ctl_oc_telemetry_item_t vramCurrentClockFrequency;  // MHz
    uint8_t reserved3[72];
    ctl_oc_telemetry_item_t vramCurrentTemperature;  // degrees C
    uint8_t reserved4[312];
    ctl_oc_telemetry_item_t fanSpeed[CTL_FAN_COUNT];  // RPM
} ctl_power_telemetry_t;

#ifdef __cplusplus
static_assert(sizeof(void*) == 4, "the control library records are laid out for 32-bit code");
static_assert(sizeof(ctl_init_args_t) == 36, "ctl_init_args_t");
static_assert(sizeof(ctl_device_adapter_properties_t) == 312, "ctl_device_adapter_properties_t");
static_assert(offsetof(ctl_device_adapter_properties_t, pDeviceID) == 8, "pDeviceID");
static_assert(offsetof(ctl_device_adapter_properties_t, device_id_size) == 12, "device_id_size");
static_assert(offsetof(ctl_device_adapter_properties_t, device_type) == 16, "device_type");
static_assert(offsetof(ctl_device_adapter_properties_t, driver_version_low) == 24, "driver_version");
static_assert(offsetof(ctl_device_adapter_properties_t, pci_vendor_id) == 56, "pci_vendor_id");
static_assert(offsetof(ctl_device_adapter_properties_t, name) == 80, "name");
static_assert(sizeof(ctl_pci_properties_t) == 64, "ctl_pci_properties_t");
static_assert(offsetof(ctl_pci_properties_t, address) + offsetof(ctl_pci_address_t, bus) == 20, "bus");
static_assert(offsetof(ctl_pci_properties_t, address) + offsetof(ctl_pci_address_t, device) == 24, "device");
static_assert(sizeof(ctl_oc_telemetry_item_t) == 24, "ctl_oc_telemetry_item_t");
static_assert(offsetof(ctl_oc_telemetry_item_t, type) == 8, "type");
static_assert(offsetof(ctl_oc_telemetry_item_t, value) == 16, "value");
static_assert(sizeof(ctl_power_telemetry_t) == 808, "ctl_power_telemetry_t");
static_assert(offsetof(ctl_power_telemetry_t, timeStamp) == 8, "timeStamp");
static_assert(offsetof(ctl_power_telemetry_t, gpuEnergyCounter) == 32, "gpuEnergyCounter");
static_assert(offsetof(ctl_power_telemetry_t, gpuVoltage) == 56, "gpuVoltage");
static_assert(offsetof(ctl_power_telemetry_t, gpuCurrentClockFrequency) == 80, "gpuCurrentClockFrequency");
static_assert(offsetof(ctl_power_telemetry_t, gpuCurrentTemperature) == 104, "gpuCurrentTemperature");
static_assert(offsetof(ctl_power_telemetry_t, globalActivityCounter) == 128, "globalActivityCounter");
static_assert(offsetof(ctl_power_telemetry_t, mediaActivityCounter) == 176, "mediaActivityCounter");
static_assert(offsetof(ctl_power_telemetry_t, vramCurrentClockFrequency) == 256, "vramCurrentClockFrequency");
static_assert(offsetof(ctl_power_telemetry_t, vramCurrentTemperature) == 352, "vramCurrentTemperature");
static_assert(offsetof(ctl_power_telemetry_t, fanSpeed) == 688, "fanSpeed");
#endif
