// CDisplayAdapterInfo: one display adapter as the display device manager lists it
// (internal to the stand-in).
#pragma once

#include <windows.h>

#include <string>

#include "PCIBusManager.h"

class CDisplayAdapterInfo
{
public:
    CDisplayAdapterInfo();

    int bHasLocation;
    PCI_DEVICE_LOCATION location;
    DWORD dwVendorID;
    DWORD dwDeviceID;
    DWORD dwSubsysID;
    DWORD dwRevision;
    DWORD dwStateFlags;
    std::string strDeviceString;
    std::string strDeviceName;
    std::string strDeviceKey;
    std::string strDriverKey;
    std::string strDriverVersion;
    std::string strDriverFamily;
    std::string strCoreFamily;
    std::string strCoreFamilyAlias;
    DWORD dwTestAdapter;  // the test mode's adapter number, 0xFFFFFFFF for a real one
};
