// Display adapters of the hardware-access stand-in for the CHAL start-up tests.
#pragma once

#include <windows.h>

#include <string.h>

#include "VeltraTestMode.h"

// An adapter at (bus, devfn); bHasLocation 0 gives one without a PCI location.
inline VELTRA_TEST_ADAPTER HalTestAdapter(int bHasLocation, DWORD dwBus, DWORD dwDevFn, DWORD dwVendorID = 0x1234)
{
    VELTRA_TEST_ADAPTER adapter;
    memset(&adapter, 0, sizeof(adapter));
    adapter.bHasLocation = bHasLocation;
    adapter.dwBus = dwBus;
    adapter.dwDevFn = dwDevFn;
    adapter.dwVendorID = dwVendorID;
    adapter.dwDeviceID = 0x5678;
    adapter.pszDeviceString = "Test Adapter";
    adapter.pszDeviceName = "\\\\.\\DISPLAY1";
    return adapter;
}

// A low-level hardware interface for that adapter whose Init answers nInitResult.
inline void HalTestHwInterface(DWORD dwAdapter, int nInitResult = 0)
{
    VELTRA_TEST_HW_INTERFACE hw;
    memset(&hw, 0, sizeof(hw));
    hw.nInitResult = nInitResult;
    CVeltraTestMode::SetHwInterface(dwAdapter, hw);
}

// An adapter with a PCI location on that bus and a working hardware interface.
inline DWORD HalTestAddWorkingAdapter(DWORD dwBus)
{
    DWORD dwAdapter = CVeltraTestMode::AddAdapter(HalTestAdapter(1, dwBus, 0));
    HalTestHwInterface(dwAdapter);
    return dwAdapter;
}
