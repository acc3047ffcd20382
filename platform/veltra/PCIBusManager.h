// CPCIBusManager: PCI configuration space access, and the PCI location record
// PCI_DEVICE_LOCATION.
//
// Configuration space is reached only through the kernel driver. Without it (always,
// outside the test mode) IsAvailable answers 0, reads answer 0xFFFFFFFF and writes fail;
// no real PCI configuration write is ever performed. In the test mode the configuration
// space comes from the test's per-location tables (VeltraTestMode.h) once the driver is
// loaded (g_driver.Load succeeded).
#pragma once

#include <windows.h>

#include "VeltraApi.h"

// A PCI location: the bus number and the combined device/function number
// (device = dwDevFn >> 3, function = dwDevFn & 7).
typedef struct PCI_DEVICE_LOCATION
{
    DWORD dwBus;
    DWORD dwDevFn;
} PCI_DEVICE_LOCATION;

class VELTRA_API CPCIBusManager
{
public:
    CPCIBusManager();
    virtual ~CPCIBusManager();

    // Nonzero when configuration space can be read and written.
    int IsAvailable();

    // The configuration dword at dwOffset (a multiple of 4 below 0x1000) of the device at
    // pLocation. 0xFFFFFFFF when the device is absent, the location or the offset is
    // invalid, or access is not available.
    DWORD GetBusDataDWORD(PCI_DEVICE_LOCATION* pLocation, DWORD dwOffset);
    // Writes the configuration dword; nonzero = written.
    int SetBusDataDWORD(PCI_DEVICE_LOCATION* pLocation, DWORD dwOffset, DWORD dwValue);
};
