// Handle types of the NVIDIA driver interface. Handles are opaque 32-bit values that
// the driver (or the emulator) hands out; they are never dereferenced.
#pragma once

struct NvPhysicalGpuHandle__ { int unused; };
struct NvLogicalGpuHandle__ { int unused; };
struct NvDisplayHandle__ { int unused; };
struct NvUnAttachedDisplayHandle__ { int unused; };
struct NvDRSSessionHandle__ { int unused; };
struct NvDRSProfileHandle__ { int unused; };

typedef NvPhysicalGpuHandle__* NvPhysicalGpuHandle;
typedef NvLogicalGpuHandle__* NvLogicalGpuHandle;
typedef NvDisplayHandle__* NvDisplayHandle;
typedef NvUnAttachedDisplayHandle__* NvUnAttachedDisplayHandle;
typedef NvDRSSessionHandle__* NvDRSSessionHandle;
typedef NvDRSProfileHandle__* NvDRSProfileHandle;

// Sizes of the arrays the interface fills.
#define NVAPI_MAX_PHYSICAL_GPUS 64       // one enumeration (ordinary or compute-only)
#define NVAPI_MAX_LOGICAL_GPUS 64
#define NVAPI_SHORT_STRING_MAX 64        // names and version strings, terminator included
#define NVAPI_MAX_DISPLAYS 128
#define NVAPI_MAX_SETTING_IDS 4096
