// The hardware string of a GPU object, "VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X" with the
// optional location "&BUS_%d&DEV_%d&FN_%d", and the parts of a PCI location.
#pragma once

#include <windows.h>

#include "Mfc.h"
#include "PCIBusManager.h"

// The identification part of the hardware string.
CString FormatPCIHardwareIDs(DWORD dwVendorID, DWORD dwDeviceID, DWORD dwSubsysID, DWORD dwRevision);

// Appends the location part; 0 (nothing appended) when there is no location.
int AppendPCILocation(CString& str, const PCI_DEVICE_LOCATION* pLocation);
// Appends "&BUS_%d&DEV_%d&FN_%d".
void AppendPCIBusLocation(CString& str, DWORD dwBus, DWORD dwDevice, DWORD dwFunction);

// Bus, device and function of the location into each non-NULL output; 0 when there is
// no location.
int UnpackPCILocation(const PCI_DEVICE_LOCATION* pLocation, BYTE* pBus, BYTE* pDevice, BYTE* pFunction);
