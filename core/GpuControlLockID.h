// The GPU control lock ID shared by the facade and the vendor wrappers: "%d&%d&%d&%d" with
// the PCI bus, device and function of a GPU and the control index.
#pragma once

#include <windows.h>

#include "Mfc.h"

CString FormatGpuControlLockID(BYTE bBus, BYTE bDevice, BYTE bFunction, int nIndex);
