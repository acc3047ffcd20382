// Status codes of the NVIDIA driver interface. Every call answers one of these; the
// library passes all of them through unchanged and produces or tests only the few
// named here. Any other negative value is the driver's own failure code.
#pragma once

enum _NvAPI_Status
{
    NVAPI_OK = 0,
    NVAPI_ERROR = -1,
    NVAPI_LIBRARY_NOT_FOUND = -2,        // nvapi.dll could not be loaded
    NVAPI_NO_IMPLEMENTATION = -3,        // the interface id resolves to no function
    NVAPI_API_NOT_INITIALIZED = -4,      // the interface has not been initialised
    NVAPI_INVALID_ARGUMENT = -5,         // also the emulator's answer for unknown handles
    NVAPI_NVIDIA_DEVICE_NOT_FOUND = -6,  // the GPU is not ready (yet)
    NVAPI_INCOMPATIBLE_STRUCT_VERSION = -9,  // the driver does not know the record's version word
    NVAPI_DEBUG_MODE = -217              // a curve write refused while the driver debugs
};

typedef _NvAPI_Status NvAPI_Status;
