// The machine's display adapters from SetupAPI and EnumDisplayDevicesA (internal to the
// stand-in).
#pragma once

#include <vector>

#include "DisplayAdapterInfo.h"

// Lists the display adapters: the display devices EnumDisplayDevicesA reports, each
// joined with its SetupAPI display class device, then the display class devices no
// display device matched. Answers 0; a machine without display adapters (or where
// SetupAPI cannot be asked) gives a short or empty list, not a failure.
int EnumerateDisplayAdapters(std::vector<CDisplayAdapterInfo>& adapters);

// Reads "VEN_xxxx", "DEV_xxxx", "SUBSYS_xxxxxxxx" and "REV_xx" wherever they stand in a
// hardware ID or device path (any case); a missing part leaves its output unchanged.
void ParseHardwareID(const char* pszID, DWORD* pVendor, DWORD* pDevice, DWORD* pSubsys,
                     DWORD* pRevision);
