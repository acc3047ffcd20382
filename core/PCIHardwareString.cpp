#include "core/PCIHardwareString.h"

CString FormatPCIHardwareIDs(DWORD dwVendorID, DWORD dwDeviceID, DWORD dwSubsysID, DWORD dwRevision)
{
    CString str;
    str.Format("VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", (unsigned)dwVendorID, (unsigned)dwDeviceID,
               (unsigned)dwSubsysID, (unsigned)dwRevision);
    return str;
}

int AppendPCILocation(CString& str, const PCI_DEVICE_LOCATION* pLocation)
{
    if (!pLocation)
        return 0;
    str.AppendFormat("&BUS_%d&DEV_%d&FN_%d", (int)pLocation->dwBus, (int)(pLocation->dwDevFn >> 3),
                     (int)(pLocation->dwDevFn & 7));
    return 1;
}

int UnpackPCILocation(const PCI_DEVICE_LOCATION* pLocation, BYTE* pBus, BYTE* pDevice, BYTE* pFunction)
{
    if (!pLocation)
        return 0;
    if (pBus)
        *pBus = (BYTE)pLocation->dwBus;
    if (pDevice)
        *pDevice = (BYTE)(pLocation->dwDevFn >> 3);
    if (pFunction)
        *pFunction = (BYTE)(pLocation->dwDevFn & 7);
    return 1;
}
