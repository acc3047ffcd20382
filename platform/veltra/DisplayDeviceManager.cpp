// The display device manager of the hardware-access library stand-in and its clients.
#include "DisplayDeviceManager.h"

#include <vector>

#include "DisplayAdapterEnumerator.h"
#include "DisplayAdapterInfo.h"
#include "VeltraTestState.h"

// Keeps the list of display adapters and hands single entries to clients. Init fills the list from
// the test state in test mode and from EnumerateDisplayAdapters otherwise; an adapter's position
// in it is the device number that the other calls take. RegisterClient gives a client its own copy
// of an entry, so the client's answers do not change when the manager is initialised again or
// emptied. Unknown devices and unbound clients get neutral answers: 0, an empty string, a null
// location or 0xFFFFFFFF.
class CDisplayDeviceManager::CAdapterList
{
public:
    std::vector<CDisplayAdapterInfo> adapters;
};

// ---------------------------------------------------------------------------------------
// CDisplayDeviceManagerClient

CDisplayDeviceManagerClient::CDisplayDeviceManagerClient()
    : m_pAdapter(nullptr), m_dwDevice(0xFFFFFFFF)
{
}

// The client owns its copy of the adapter entry; deleting null is fine for one that was never
// bound.
CDisplayDeviceManagerClient::~CDisplayDeviceManagerClient()
{
    delete m_pAdapter;
}

// Binds the client to a copy of the entry, replacing an earlier binding. Strings and locations
// obtained from the client before this call point into the old copy and are no longer valid.
void CDisplayDeviceManagerClient::DDM_Bind(const CDisplayAdapterInfo& adapter, DWORD dwDevice)
{
    // Copied before the old entry is deleted, so a failed allocation leaves the earlier binding
    // intact.
    CDisplayAdapterInfo* pCopy = new CDisplayAdapterInfo(adapter);
    delete m_pAdapter;
    m_pAdapter = pCopy;
    m_dwDevice = dwDevice;
}

int CDisplayDeviceManagerClient::DDM_IsRegistered() const
{
    return m_pAdapter ? 1 : 0;
}

DWORD CDisplayDeviceManagerClient::DDM_GetDevice() const
{
    return m_pAdapter ? m_dwDevice : 0xFFFFFFFF;
}

// 0xFFFFFFFF means either an unbound client or a real adapter; DDM_IsRegistered tells the two
// apart.
DWORD CDisplayDeviceManagerClient::DDM_GetTestAdapter() const
{
    return m_pAdapter ? m_pAdapter->dwTestAdapter : 0xFFFFFFFF;
}

DWORD CDisplayDeviceManagerClient::DDM_GetVendorID() const
{
    return m_pAdapter ? m_pAdapter->dwVendorID : 0;
}

DWORD CDisplayDeviceManagerClient::DDM_GetDeviceID() const
{
    return m_pAdapter ? m_pAdapter->dwDeviceID : 0;
}

DWORD CDisplayDeviceManagerClient::DDM_GetSubsysID() const
{
    return m_pAdapter ? m_pAdapter->dwSubsysID : 0;
}

DWORD CDisplayDeviceManagerClient::DDM_GetRevision() const
{
    return m_pAdapter ? m_pAdapter->dwRevision : 0;
}

// Null when unbound or when the adapter has no known PCI location. Otherwise it points into the
// client's own copy, so a write through it does not reach the manager's list.
PCI_DEVICE_LOCATION* CDisplayDeviceManagerClient::DDM_GetPCILocation() const
{
    return m_pAdapter && m_pAdapter->bHasLocation ? &m_pAdapter->location : nullptr;
}

// The text belongs to the bound entry and lasts until the client is bound again or destroyed. The
// other string getters work the same way.
const char* CDisplayDeviceManagerClient::DDM_GetAdapterDeviceString() const
{
    return m_pAdapter ? m_pAdapter->strDeviceString.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetAdapterDeviceName() const
{
    return m_pAdapter ? m_pAdapter->strDeviceName.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetDeviceDriverVersionStr() const
{
    return m_pAdapter ? m_pAdapter->strDriverVersion.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetDeviceDriverFamilyStr() const
{
    return m_pAdapter ? m_pAdapter->strDriverFamily.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetCoreFamilyStr() const
{
    return m_pAdapter ? m_pAdapter->strCoreFamily.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetCoreFamilyAliasStr() const
{
    return m_pAdapter ? m_pAdapter->strCoreFamilyAlias.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetAdapterDeviceKey() const
{
    return m_pAdapter ? m_pAdapter->strDeviceKey.c_str() : "";
}

const char* CDisplayDeviceManagerClient::DDM_GetDriverKey() const
{
    return m_pAdapter ? m_pAdapter->strDriverKey.c_str() : "";
}

DWORD CDisplayDeviceManagerClient::DDM_GetAdapterStateFlags() const
{
    return m_pAdapter ? m_pAdapter->dwStateFlags : 0;
}

// ---------------------------------------------------------------------------------------
// CDisplayDeviceManager

CDisplayDeviceManager::CDisplayDeviceManager() : m_pList(new CAdapterList)
{
}

CDisplayDeviceManager::~CDisplayDeviceManager()
{
    delete m_pList;
}

// Rebuilds the list and returns a negative value on failure. Device numbers and pointers from an
// earlier Init must not be used afterwards.
int CDisplayDeviceManager::Init()
{
    // Emptied first, so a failed Init leaves no adapters behind.
    m_pList->adapters.clear();
    if (VeltraTestModeOn())
    {
        const CVeltraTestState& state = VeltraTestState();
        if (state.nManagerInitResult < 0)
            return state.nManagerInitResult;
        // A copy, so Uninit empties the manager's list and not the test state.
        m_pList->adapters = state.adapters;
        // Passed on as it is; a positive result also counts as success here.
        return state.nManagerInitResult;
    }
    std::vector<CDisplayAdapterInfo> adapters;
    int nResult = EnumerateDisplayAdapters(adapters);
    if (nResult < 0)
        return nResult;
    // Takes over the finished list without copying the entries; it is reached only when the
    // enumeration succeeded.
    m_pList->adapters.swap(adapters);
    return 0;
}

// Drops the list, so each device number becomes unknown; registered clients keep their copies.
void CDisplayDeviceManager::Uninit()
{
    m_pList->adapters.clear();
}

// The bounds check the other getters rely on: null for a number past the end, including 0xFFFFFFFF
// from a failed search. The pointer lasts until Init or Uninit changes the list.
const CDisplayAdapterInfo* CDisplayDeviceManager::GetAdapter(DWORD dwDevice) const
{
    return dwDevice < m_pList->adapters.size() ? &m_pList->adapters[dwDevice] : nullptr;
}

DWORD CDisplayDeviceManager::GetDevicesNum() const
{
    return (DWORD)m_pList->adapters.size();
}

// Points into the manager's list itself, unlike the client's version, so it ends with the next
// Init or Uninit.
PCI_DEVICE_LOCATION* CDisplayDeviceManager::GetPCILocation(DWORD dwDevice) const
{
    if (dwDevice >= m_pList->adapters.size() || !m_pList->adapters[dwDevice].bHasLocation)
        return nullptr;
    return &m_pList->adapters[dwDevice].location;
}

DWORD CDisplayDeviceManager::GetVendorID(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->dwVendorID : 0;
}

DWORD CDisplayDeviceManager::GetDeviceID(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->dwDeviceID : 0;
}

DWORD CDisplayDeviceManager::GetSubsysID(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->dwSubsysID : 0;
}

DWORD CDisplayDeviceManager::GetRevision(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->dwRevision : 0;
}

const char* CDisplayDeviceManager::GetAdapterDeviceString(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->strDeviceString.c_str() : "";
}

const char* CDisplayDeviceManager::GetAdapterDeviceName(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->strDeviceName.c_str() : "";
}

const char* CDisplayDeviceManager::GetAdapterDeviceKey(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->strDeviceKey.c_str() : "";
}

const char* CDisplayDeviceManager::GetDriverKey(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->strDriverKey.c_str() : "";
}

DWORD CDisplayDeviceManager::GetAdapterStateFlags(DWORD dwDevice) const
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    return p ? p->dwStateFlags : 0;
}

// Returns the device number at a PCI location, or 0xFFFFFFFF if none is there. Where several
// display devices share one adapter, the lowest number wins.
DWORD CDisplayDeviceManager::FindDeviceByLocation(DWORD dwBus, DWORD dwDevice,
                                                  DWORD dwFunction) const
{
    for (size_t i = 0; i < m_pList->adapters.size(); i++)
    {
        const CDisplayAdapterInfo& a = m_pList->adapters[i];
        // Entries without a location are passed over, so they cannot match 0, 0, 0 by chance. A
        // dwDevFn of 0x11 splits into device 0x11 >> 3 = 2 and function 0x11 & 7 = 1.
        if (a.bHasLocation && a.location.dwBus == dwBus &&
            (a.location.dwDevFn >> 3) == dwDevice && (a.location.dwDevFn & 7) == dwFunction)
            return (DWORD)i;
    }
    return 0xFFFFFFFF;
}

// Answers 1 when bound and 0 for a null client or an unknown device; in the second case the client
// keeps any earlier binding. The manager stores no pointer to the client, so either may be
// destroyed first.
int CDisplayDeviceManager::RegisterClient(CDisplayDeviceManagerClient* pClient, DWORD dwDevice)
{
    const CDisplayAdapterInfo* p = GetAdapter(dwDevice);
    if (!pClient || !p)
        return 0;
    pClient->DDM_Bind(*p, dwDevice);
    return 1;
}
