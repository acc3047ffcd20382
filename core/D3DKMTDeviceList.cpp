/*
 * Builds the list of present display adapters by joining two SetupAPI enumerations. Init empties
 * the list, adds an entry for each device interface path that fits, then goes through the display
 * class devices and writes PCI location, description and IDs into the entry whose path contains
 * the device's instance ID. The join compares text, so both sides are first brought to upper case
 * with '\' as separator. Entries without a match stay in the list with bLocated zero. The list
 * owns its entries and deletes them in Destroy.
 */
#include "core/D3DKMTDeviceList.h"

#include <setupapi.h>

#include <stdio.h>
#include <string.h>

#include <vector>

namespace
{
// Device interface class under which display adapters announce themselves.
const GUID kDisplayDeviceArrivalInterface = {
    0x1CA05180, 0xA699, 0x450A, {0x9A, 0x0C, 0xDE, 0x4F, 0xBE, 0x3D, 0xDD, 0x89}};
// Device setup class of display adapters.
const GUID kDisplayDeviceClass = {
    0x4D36E968, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

const DWORD kInstanceIDChars = 512;

void UpperCase(char* psz)
{
    for (; *psz; ++psz)
        if (*psz >= 'a' && *psz <= 'z')
            *psz = (char)(*psz - 'a' + 'A');
}

// Reads a string registry property of a device into a 260-byte field; the field stays
// empty when the property cannot be read.
void ReadStringProperty(HDEVINFO hDevInfo, SP_DEVINFO_DATA* pDevInfo, DWORD dwProperty, char* pszOut,
                        DWORD cbOut)
{
    memset(pszOut, 0, cbOut);
    // One byte less than the field is offered, which leaves room for the terminator. A value too
    // long for that fails the call and reads as empty, not cut short.
    if (!SetupDiGetDeviceRegistryPropertyA(hDevInfo, pDevInfo, dwProperty, NULL, (BYTE*)pszOut,
                                           cbOut - 1, NULL))
        memset(pszOut, 0, cbOut);
    pszOut[cbOut - 1] = 0;
}
}  // namespace

CD3DKMTDeviceList::CD3DKMTDeviceList() : CList<D3DKMTDEVICE_DESC*, D3DKMTDEVICE_DESC*>(10)
{
}

CD3DKMTDeviceList::~CD3DKMTDeviceList()
{
    Destroy();
}

void CD3DKMTDeviceList::Destroy()
{
    // GetNext moves pos on before the entry is deleted; RemoveAll then drops the nodes, which by
    // now hold dangling pointers.
    POSITION pos = GetHeadPosition();
    while (pos)
        delete GetNext(pos);
    RemoveAll();
}

void CD3DKMTDeviceList::Init()
{
    Destroy();
    AddDeviceInterfaces();
    // Only fills in entries that already exist, so it has to come after AddDeviceInterfaces.
    LocateDevices();
}

D3DKMTDEVICE_DESC* CD3DKMTDeviceList::AddDevicePath(const char* pszPath)
{
    if (!pszPath)
        return NULL;
    // A longer path could neither be stored nor handed to the kernel to open the
    // adapter, so such an interface is left out of the list.
    size_t len = strlen(pszPath);
    if (len >= sizeof(((D3DKMTDEVICE_DESC*)0)->szDevicePath))
        return NULL;

    D3DKMTDEVICE_DESC* pDesc = new D3DKMTDEVICE_DESC;
    // Zeroing leaves bLocated FALSE and the strings empty until LocateDevices finds the device.
    memset(pDesc, 0, sizeof(*pDesc));
    memcpy(pDesc->szDevicePath, pszPath, len + 1);
    AddTail(pDesc);
    return pDesc;
}

// For example the path \\?\pci#ven_1234&dev_5678#3&1a#{...} becomes
// \\?\PCI\VEN_1234&DEV_5678\3&1A\{...} and so contains the ID PCI\VEN_1234&DEV_5678\3&1A. Only the
// path is converted; the ID must arrive in upper case. An empty ID is refused because strstr would
// find it in any path.
int CD3DKMTDeviceList::PathContainsInstanceID(const char* pszPath, const char* pszInstanceID)
{
    if (!pszPath || !pszInstanceID || !*pszInstanceID)
        return 0;
    char szPath[sizeof(((D3DKMTDEVICE_DESC*)0)->szDevicePath)];
    strncpy(szPath, pszPath, sizeof(szPath) - 1);
    szPath[sizeof(szPath) - 1] = 0;
    UpperCase(szPath);
    for (char* p = szPath; *p; ++p)
        if (*p == '#')
            *p = '\\';
    return strstr(szPath, pszInstanceID) != NULL;
}

D3DKMTDEVICE_DESC* CD3DKMTDeviceList::FindByInstanceID(const char* pszInstanceID) const
{
    POSITION pos = GetHeadPosition();
    while (pos)
    {
        D3DKMTDEVICE_DESC* pDesc = GetNext(pos);
        if (PathContainsInstanceID(pDesc->szDevicePath, pszInstanceID))
            return pDesc;
    }
    return NULL;
}

// For example 0x00020001 gives device 2, function 1, and so does 0x11: 17 >> 3 is 2 and 17 & 7 is
// 1.
void CD3DKMTDeviceList::DecodeAddress(DWORD dwAddress, DWORD* pdwDevice, DWORD* pdwFunction)
{
    // PCI addresses come either as (device << 16) | function or as a device/function
    // number (device << 3) | function.
    if (pdwDevice)
        *pdwDevice = dwAddress >= 0x10000 ? dwAddress >> 16 : dwAddress >> 3;
    if (pdwFunction)
        *pdwFunction = dwAddress & 7;
}

void CD3DKMTDeviceList::ParseHardwareID(const char* pszHardwareID, D3DKMTDEVICE_DESC* pDesc)
{
    if (!pszHardwareID || !pDesc)
        return;
    unsigned int ids[4] = {0, 0, 0, 0};
    // sscanf stops at the first part that does not match, so n tells how many leading IDs were
    // read. PCI\VEN_1234&DEV_5678&REV_01 gives 2: the missing SUBSYS ends the scan and the
    // revision is not read either.
    int n = sscanf(pszHardwareID, "PCI\\VEN_%04x&DEV_%04x&SUBSYS_%08x&REV_%02x", &ids[0], &ids[1],
                   &ids[2], &ids[3]);
    if (n >= 1)
        pDesc->dwVendorID = ids[0];
    if (n >= 2)
        pDesc->dwDeviceID = ids[1];
    if (n >= 3)
        pDesc->dwSubsysID = ids[2];
    if (n >= 4)
        pDesc->dwRevision = ids[3];
}

void CD3DKMTDeviceList::AddDeviceInterfaces()
{
    HDEVINFO hDevInfo = SetupDiGetClassDevsA(&kDisplayDeviceArrivalInterface, NULL, NULL,
                                             DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (hDevInfo == INVALID_HANDLE_VALUE)
        return;

    for (DWORD index = 0;; ++index)
    {
        SP_DEVICE_INTERFACE_DATA ifData;
        memset(&ifData, 0, sizeof(ifData));
        ifData.cbSize = sizeof(ifData);
        if (!SetupDiEnumDeviceInterfaces(hDevInfo, NULL, &kDisplayDeviceArrivalInterface, index, &ifData))
            break;

        DWORD cbRequired = 0;
        // Without a buffer this call fails as expected and only reports the size needed.
        SetupDiGetDeviceInterfaceDetailA(hDevInfo, &ifData, NULL, 0, &cbRequired, NULL);
        if (cbRequired < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
            continue;

        // The vector is zero-filled and one byte longer than requested, so the path ends in a
        // terminator.
        std::vector<BYTE> buffer(cbRequired + sizeof(char));
        SP_DEVICE_INTERFACE_DETAIL_DATA_A* pDetail = (SP_DEVICE_INTERFACE_DETAIL_DATA_A*)buffer.data();
        // SetupAPI wants the size of the fixed structure here, not that of the buffer, or it
        // rejects the call.
        pDetail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (SetupDiGetDeviceInterfaceDetailA(hDevInfo, &ifData, pDetail, cbRequired, NULL, NULL))
            AddDevicePath(pDetail->DevicePath);
    }

    SetupDiDestroyDeviceInfoList(hDevInfo);
}

void CD3DKMTDeviceList::LocateDevices()
{
    HDEVINFO hDevInfo = SetupDiGetClassDevsA(&kDisplayDeviceClass, NULL, NULL, DIGCF_PRESENT);
    if (hDevInfo == INVALID_HANDLE_VALUE)
        return;

    for (DWORD index = 0;; ++index)
    {
        SP_DEVINFO_DATA devInfo;
        memset(&devInfo, 0, sizeof(devInfo));
        devInfo.cbSize = sizeof(devInfo);
        if (!SetupDiEnumDeviceInfo(hDevInfo, index, &devInfo))
            break;

        DWORD dwBus = 0;
        DWORD dwAddress = 0;
        // Without a bus number or an address there is no PCI location to store, so the matching
        // entry stays unlocated.
        if (!SetupDiGetDeviceRegistryPropertyA(hDevInfo, &devInfo, SPDRP_BUSNUMBER, NULL, (BYTE*)&dwBus,
                                               sizeof(dwBus), NULL))
            continue;
        if (!SetupDiGetDeviceRegistryPropertyA(hDevInfo, &devInfo, SPDRP_ADDRESS, NULL, (BYTE*)&dwAddress,
                                               sizeof(dwAddress), NULL))
            continue;

        char szInstanceID[kInstanceIDChars];
        memset(szInstanceID, 0, sizeof(szInstanceID));
        if (!SetupDiGetDeviceInstanceIdA(hDevInfo, &devInfo, szInstanceID, sizeof(szInstanceID) - 1, NULL))
            continue;
        UpperCase(szInstanceID);

        D3DKMTDEVICE_DESC* pDesc = FindByInstanceID(szInstanceID);
        if (!pDesc)
            continue;

        pDesc->dwBus = dwBus;
        DecodeAddress(dwAddress, &pDesc->dwDevice, &pDesc->dwFunction);
        pDesc->bLocated = TRUE;
        ReadStringProperty(hDevInfo, &devInfo, SPDRP_DEVICEDESC, pDesc->szDeviceDesc, sizeof(pDesc->szDeviceDesc));
        ReadStringProperty(hDevInfo, &devInfo, SPDRP_HARDWAREID, pDesc->szHardwareID, sizeof(pDesc->szHardwareID));
        ParseHardwareID(pDesc->szHardwareID, pDesc);
    }

    SetupDiDestroyDeviceInfoList(hDevInfo);
}
