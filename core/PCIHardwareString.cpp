/*
 * Builds PCI hardware strings and splits dwDevFn, which holds the function in its low three bits
 * and the device above them, so 0x0A is device 1, function 2.
 */
#include "core/PCIHardwareString.h"

CString FormatPCIHardwareIDs(DWORD dwVendorID, DWORD dwDeviceID, DWORD dwSubsysID, DWORD dwRevision)
{
    CString str;
    // The hex fields are padded to a minimum width, so vendor 0x10 reads VEN_0010.
    str.Format("VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", (unsigned)dwVendorID, (unsigned)dwDeviceID,
               (unsigned)dwSubsysID, (unsigned)dwRevision);
    return str;
}

int AppendPCILocation(CString& str, const PCI_DEVICE_LOCATION* pLocation)
{
    if (!pLocation)
        return 0;
    AppendPCIBusLocation(str, pLocation->dwBus, pLocation->dwDevFn >> 3, pLocation->dwDevFn & 7);
    return 1;
}

void AppendPCIBusLocation(CString& str, DWORD dwBus, DWORD dwDevice, DWORD dwFunction)
{
    str.AppendFormat("&BUS_%d&DEV_%d&FN_%d", (int)dwBus, (int)dwDevice, (int)dwFunction);
}

int UnpackPCILocation(const PCI_DEVICE_LOCATION* pLocation, BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    if (!pLocation)
        return 0;
    // Each output is optional; the casts keep the low eight bits.
    if (pBus)
        *pBus = (BYTE)pLocation->dwBus;
    if (pDevice)
        *pDevice = (BYTE)(pLocation->dwDevFn >> 3);
    if (pFunction)
        *pFunction = (BYTE)(pLocation->dwDevFn & 7);
    return 1;
}
