// CDisplayDeviceManager: the machine's display adapters; CDisplayDeviceManagerClient:
// an object bound to one of them (the low-level hardware interface derives from it).
//
// Without the test mode the list is built from SetupAPI (the display class devices with
// their bus numbers, addresses, hardware IDs and descriptions) joined with
// EnumDisplayDevicesA (device name, device string, registry key, state flags). An
// adapter whose PCI location SetupAPI could not give reports none (GetPCILocation NULL).
// Display class devices that EnumDisplayDevicesA does not list follow the listed ones,
// with an empty device name and no state flags. In the test mode the list is the test's
// adapters (VeltraTestMode.h).
//
// Registry keys are key paths below HKEY_LOCAL_MACHINE: the adapter device key is the
// display device's video key, the driver key the driver's key in the display class.
//
// Every text query answers "" and every number 0 for an index beyond the list; the
// returned texts and locations stay valid until the next Init.
#pragma once

#include <windows.h>

#include "PCIBusManager.h"
#include "VeltraApi.h"

class CDisplayAdapterInfo;
class CDisplayDeviceManager;

class VELTRA_API CDisplayDeviceManagerClient
{
public:
    CDisplayDeviceManagerClient();
    virtual ~CDisplayDeviceManagerClient();

    // Nonzero once RegisterClient bound this client to an adapter.
    int DDM_IsRegistered() const;
    // The index the client was registered for, 0xFFFFFFFF when unbound.
    DWORD DDM_GetDevice() const;

    // The bound adapter as it was when it was registered ("" or 0 when unbound).
    DWORD DDM_GetVendorID() const;
    DWORD DDM_GetDeviceID() const;
    DWORD DDM_GetSubsysID() const;
    DWORD DDM_GetRevision() const;
    PCI_DEVICE_LOCATION* DDM_GetPCILocation() const;  // NULL when unbound or unknown
    const char* DDM_GetAdapterDeviceString() const;
    const char* DDM_GetAdapterDeviceName() const;
    const char* DDM_GetDeviceDriverVersionStr() const;
    const char* DDM_GetDeviceDriverFamilyStr() const;
    const char* DDM_GetCoreFamilyStr() const;
    const char* DDM_GetCoreFamilyAliasStr() const;
    const char* DDM_GetAdapterDeviceKey() const;
    const char* DDM_GetDriverKey() const;
    DWORD DDM_GetAdapterStateFlags() const;

protected:
    // The test mode's adapter number behind the binding, 0xFFFFFFFF for a real adapter
    // or when unbound.
    DWORD DDM_GetTestAdapter() const;

private:
    friend class CDisplayDeviceManager;
    CDisplayDeviceManagerClient(const CDisplayDeviceManagerClient&) = delete;
    CDisplayDeviceManagerClient& operator=(const CDisplayDeviceManagerClient&) = delete;

    void DDM_Bind(const CDisplayAdapterInfo& adapter, DWORD dwDevice);

    CDisplayAdapterInfo* m_pAdapter;  // owned copy of the bound adapter
    DWORD m_dwDevice;
};

class VELTRA_API CDisplayDeviceManager
{
public:
    CDisplayDeviceManager();
    virtual ~CDisplayDeviceManager();

    // Rebuilds the adapter list; 0 = success, negative = failure (the list is then empty).
    int Init();
    // Empties the list.
    void Uninit();

    DWORD GetDevicesNum() const;

    PCI_DEVICE_LOCATION* GetPCILocation(DWORD dwDevice) const;  // NULL when unknown
    DWORD GetVendorID(DWORD dwDevice) const;
    DWORD GetDeviceID(DWORD dwDevice) const;
    DWORD GetSubsysID(DWORD dwDevice) const;
    DWORD GetRevision(DWORD dwDevice) const;
    const char* GetAdapterDeviceString(DWORD dwDevice) const;
    const char* GetAdapterDeviceName(DWORD dwDevice) const;  // "\\.\DISPLAY1"
    const char* GetAdapterDeviceKey(DWORD dwDevice) const;
    const char* GetDriverKey(DWORD dwDevice) const;
    DWORD GetAdapterStateFlags(DWORD dwDevice) const;  // DISPLAY_DEVICE_* (0x4 = primary)

    // The first adapter at that location, 0xFFFFFFFF when none.
    DWORD FindDeviceByLocation(DWORD dwBus, DWORD dwDevice, DWORD dwFunction) const;

    // Binds the client to adapter dwDevice (a copy of the adapter's data, so the client
    // outlives any later Init). Nonzero = bound; an index beyond the list leaves the
    // client unbound.
    int RegisterClient(CDisplayDeviceManagerClient* pClient, DWORD dwDevice);

private:
    CDisplayDeviceManager(const CDisplayDeviceManager&) = delete;
    CDisplayDeviceManager& operator=(const CDisplayDeviceManager&) = delete;

    const CDisplayAdapterInfo* GetAdapter(DWORD dwDevice) const;

    class CAdapterList;
    CAdapterList* m_pList;
};
