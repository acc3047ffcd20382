// The GPU control lock ID shared by the facade and the vendor wrappers: "%d&%d&%d&%d" with
// the PCI bus, device and function of a GPU and the control index.
#pragma once

#include <windows.h>

#include "Mfc.h"

CString FormatGpuControlLockID(BYTE bBus, BYTE bDevice, BYTE bFunction, int nIndex);

// The control index of a fan's lock: all fans (0xFFFFFFFF) share fan 0's lock.
inline DWORD GetFanControlIndex(int nFan)
{
    return (DWORD)nFan == 0xFFFFFFFF ? 0 : (DWORD)nFan;
}
