// CD3DKMTDeviceList: the display adapter device interfaces that SetupAPI lists, each with
// the PCI location and IDs of the display device it belongs to.
#pragma once

#include <windows.h>

#include "Mfc.h"

struct D3DKMTDEVICE_DESC
{
    char szDevicePath[260];  // device interface path
    char szDeviceDesc[260];  // device description
    char szHardwareID[260];  // first hardware ID
    DWORD dwBus;
    DWORD dwDevice;
    DWORD dwFunction;
    DWORD dwVendorID;
    DWORD dwDeviceID;
    DWORD dwSubsysID;
    DWORD dwRevision;
    // Nonzero once a display device with a PCI location was matched to the interface;
    // an unlocated entry keeps a zero location that must not be taken for 0:0.0.
    BOOL bLocated;
};

class CD3DKMTDeviceList : public CList<D3DKMTDEVICE_DESC*, D3DKMTDEVICE_DESC*>
{
public:
    CD3DKMTDeviceList();
    ~CD3DKMTDeviceList() override;

    // Rebuilds the list from SetupAPI.
    void Init();
    // Deletes every entry and empties the list.
    void Destroy();

    // Appends a zeroed entry for a device interface path; NULL (nothing appended) when
    // the path does not fit szDevicePath.
    D3DKMTDEVICE_DESC* AddDevicePath(const char* pszPath);
    // First entry whose path, upper-cased with every '#' turned into '\', contains the
    // (upper-case) device instance ID; NULL when none.
    D3DKMTDEVICE_DESC* FindByInstanceID(const char* pszInstanceID) const;

    // PCI device and function from a SetupAPI address property.
    static void DecodeAddress(DWORD dwAddress, DWORD* pdwDevice, DWORD* pdwFunction);
    // Vendor, device, subsystem and revision IDs from a "PCI\VEN_...&DEV_...&SUBSYS_...&REV_.."
    // hardware ID; IDs that are absent stay as they are.
    static void ParseHardwareID(const char* pszHardwareID, D3DKMTDEVICE_DESC* pDesc);
    // Whether the device instance ID occurs in the interface path (see FindByInstanceID).
    static int PathContainsInstanceID(const char* pszPath, const char* pszInstanceID);

private:
    void AddDeviceInterfaces();
    void LocateDevices();

    CD3DKMTDeviceList(const CD3DKMTDeviceList&) = delete;
    CD3DKMTDeviceList& operator=(const CD3DKMTDeviceList&) = delete;
};
