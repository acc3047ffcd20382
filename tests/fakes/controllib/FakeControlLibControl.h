// Control interface of the fake ControlLib32.dll. A test loads the fake by its full path
// for the duration of the test (so that its state survives the library under test loading
// and releasing it), resets it and describes the devices.
//
// Device handles are the device's index + FAKEIGCL_HANDLE_BASE. Every record the fake
// receives is checked: a wrong Size, or a telemetry record that is not zeroed past its
// Size, is counted as a bad record (and answered all the same).
#pragma once

#include <windows.h>

#include "igcl/IgclRecords.h"

#define FAKEIGCL_MAX_DEVICES 300
#define FAKEIGCL_MAX_SAMPLES 8
#define FAKEIGCL_HANDLE_BASE 0x1000

typedef struct FAKEIGCL_DEVICE
{
    ctl_result_t propertiesResult;
    uint32_t deviceType;  // CTL_DEVICE_TYPE_*
    uint32_t vendorId;
    uint32_t driverVersionLow;
    uint32_t driverVersionHigh;
    char name[100];  // copied as is (need not be terminated)
    LUID luid;
    ctl_result_t pciResult;
    uint32_t bus;
    uint32_t device;
    ctl_result_t telemetryResult;
} FAKEIGCL_DEVICE;

// Call counters (FakeIgcl_GetCallCount).
enum FAKEIGCL_FUNCTION
{
    FAKEIGCL_INIT,
    FAKEIGCL_CLOSE,
    FAKEIGCL_ENUMERATE,
    FAKEIGCL_PROPERTIES,
    FAKEIGCL_PCI,
    FAKEIGCL_TELEMETRY,
    FAKEIGCL_FUNCTION_COUNT
};

typedef void (*PFN_FAKEIGCL_RESET)();
typedef void (*PFN_FAKEIGCL_SET_INIT_RESULT)(ctl_result_t result);
// Results of the counting and of the filling enumeration call; nExtra is added to the
// count the filling call reports back.
typedef void (*PFN_FAKEIGCL_SET_ENUMERATE)(ctl_result_t countResult, ctl_result_t fillResult, uint32_t nExtra);
typedef DWORD (*PFN_FAKEIGCL_ADD_DEVICE)(const FAKEIGCL_DEVICE* pDevice);
// Replaces the description of an added device (its samples stay).
typedef void (*PFN_FAKEIGCL_SET_DEVICE)(DWORD dwDevice, const FAKEIGCL_DEVICE* pDevice);
// Appends a sample to the device's queue; each telemetry call takes the next one and
// the last one is repeated.
typedef void (*PFN_FAKEIGCL_PUSH_TELEMETRY)(DWORD dwDevice, const ctl_power_telemetry_t* pSample);
typedef DWORD (*PFN_FAKEIGCL_GET_CALL_COUNT)(DWORD dwFunction);
typedef void (*PFN_FAKEIGCL_GET_INIT_ARGS)(ctl_init_args_t* pArgs);
typedef LONG (*PFN_FAKEIGCL_GET_OPEN_HANDLES)();
typedef DWORD (*PFN_FAKEIGCL_GET_BAD_RECORDS)();
// The device index of the telemetry call dwIndex (in call order), 0xFFFFFFFF when none.
typedef DWORD (*PFN_FAKEIGCL_GET_TELEMETRY_DEVICE)(DWORD dwIndex);
