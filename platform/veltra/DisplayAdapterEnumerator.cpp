// The machine's display adapters from SetupAPI and EnumDisplayDevicesA.
#include "DisplayAdapterEnumerator.h"

#include <windows.h>
#include <setupapi.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The display device setup class {4D36E968-E325-11CE-BFC1-08002BE10318}.
const GUID kDisplayClass = {0x4D36E968, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// Largest property or instance ID the readers accept, in bytes; a longer one is read as an empty
// string instead of being allocated.
const DWORD kMaxPropertyBytes = 4096;
// Bounds the display device loop, which otherwise ends at the first index Windows refuses.
const DWORD kMaxDisplayDevices = 256;

// Relative to HKEY_LOCAL_MACHINE, the same form that strDeviceKey has once kMachinePrefix is cut
// off.
const char kDriverClassRoot[] = "System\\CurrentControlSet\\Control\\Class\\";
const char kMachinePrefix[] = "\\Registry\\Machine\\";

// One display class device as SetupAPI reports it. Texts that could not be read stay empty, and
// dwBus and dwAddress mean something only while bHasLocation is 1.
struct SetupDevice
{
    std::string strInstanceID;  // upper case
    std::string strHardwareID;  // the first hardware ID, upper case
    std::string strDescription;
    std::string strDriverKey;
    std::string strDriverVersion;
    int bHasLocation = 0;
    DWORD dwBus = 0;
    DWORD dwAddress = 0;
    // Set once a display device has been joined with this one; devices still false at the end are
    // appended to the list on their own.
    bool bMatched = false;
};

// Changes ASCII letters only, so the result does not depend on the locale. IDs are compared after
// passing through here.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

bool StartsWithNoCase(const std::string& s, const char* pszPrefix)
{
    size_t n = strlen(pszPrefix);
    return s.size() >= n && Upper(s.substr(0, n)) == Upper(pszPrefix);
}

// A text of at most cch characters that need not be terminated.
std::string BoundedText(const char* psz, size_t cch)
{
    size_t n = 0;
    while (n < cch && psz[n])
        n++;
    return std::string(psz, n);
}

// Writes the output only on success, so the caller's initial value survives a property that is
// absent.
bool ReadDword(HDEVINFO hInfo, SP_DEVINFO_DATA* pData, DWORD dwProperty, DWORD* pValue)
{
    DWORD dwType = 0, dwValue = 0, dwNeeded = 0;
    if (!SetupDiGetDeviceRegistryPropertyA(hInfo, pData, dwProperty, &dwType, (BYTE*)&dwValue,
                                           sizeof(dwValue), &dwNeeded))
        return false;
    *pValue = dwValue;
    return true;
}

// A text property; of a multi-string the first string.
std::string ReadText(HDEVINFO hInfo, SP_DEVINFO_DATA* pData, DWORD dwProperty)
{
    DWORD dwType = 0, dwNeeded = 0;
    // Called without a buffer just to learn the size; the failure it returns is expected, and a
    // property that does not exist leaves dwNeeded at 0.
    SetupDiGetDeviceRegistryPropertyA(hInfo, pData, dwProperty, &dwType, nullptr, 0, &dwNeeded);
    if (dwNeeded == 0 || dwNeeded > kMaxPropertyBytes)
        return std::string();
    // The two spare zero bytes keep the text terminated even if the stored value is not.
    std::vector<char> buffer(dwNeeded + 2, '\0');
    if (!SetupDiGetDeviceRegistryPropertyA(hInfo, pData, dwProperty, &dwType, (BYTE*)buffer.data(),
                                           dwNeeded, nullptr))
        return std::string();
    // The type is known only after the read; a value that is not text is dropped rather than
    // passed on as characters.
    if (dwType != REG_SZ && dwType != REG_MULTI_SZ && dwType != REG_EXPAND_SZ)
        return std::string();
    // Stopping at the first zero is what picks the first entry of a multi-string.
    return BoundedText(buffer.data(), dwNeeded);
}

std::string ReadInstanceID(HDEVINFO hInfo, SP_DEVINFO_DATA* pData)
{
    DWORD dwNeeded = 0;
    SetupDiGetDeviceInstanceIdA(hInfo, pData, nullptr, 0, &dwNeeded);
    if (dwNeeded == 0 || dwNeeded > kMaxPropertyBytes)
        return std::string();
    std::vector<char> buffer(dwNeeded + 1, '\0');
    if (!SetupDiGetDeviceInstanceIdA(hInfo, pData, buffer.data(), dwNeeded, nullptr))
        return std::string();
    return BoundedText(buffer.data(), dwNeeded);
}

// Reads the version from the device's driver key, not its hardware key; a device without an
// installed driver gives an empty string.
std::string ReadDriverVersion(HDEVINFO hInfo, SP_DEVINFO_DATA* pData)
{
    HKEY hKey = SetupDiOpenDevRegKey(hInfo, pData, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
    // SetupDiOpenDevRegKey reports failure as INVALID_HANDLE_VALUE, not as a null key.
    if (hKey == INVALID_HANDLE_VALUE || !hKey)
        return std::string();
    char szValue[256] = {};
    // One byte less than the buffer, so the zeroed last byte remains as terminator.
    DWORD dwType = 0, dwSize = sizeof(szValue) - 1;
    std::string strVersion;
    if (RegQueryValueExA(hKey, "DriverVersion", nullptr, &dwType, (BYTE*)szValue, &dwSize) ==
            ERROR_SUCCESS &&
        dwType == REG_SZ)
        strVersion = BoundedText(szValue, dwSize < sizeof(szValue) ? dwSize : sizeof(szValue) - 1);
    RegCloseKey(hKey);
    return strVersion;
}

// Appends one entry for each device in the set, even where some properties could not be read; the
// matching and parsing steps cope with empty texts.
void ListSetupDevices(HDEVINFO hInfo, std::vector<SetupDevice>& devices)
{
    SP_DEVINFO_DATA data;
    for (DWORD i = 0;; i++)
    {
        memset(&data, 0, sizeof(data));
        // SetupAPI rejects the record unless cbSize is set before the call.
        data.cbSize = sizeof(data);
        if (!SetupDiEnumDeviceInfo(hInfo, i, &data))
            break;
        SetupDevice device;
        device.strInstanceID = Upper(ReadInstanceID(hInfo, &data));
        device.strHardwareID = Upper(ReadText(hInfo, &data, SPDRP_HARDWAREID));
        device.strDescription = ReadText(hInfo, &data, SPDRP_DEVICEDESC);
        std::string strDriver = ReadText(hInfo, &data, SPDRP_DRIVER);
        if (!strDriver.empty())
            device.strDriverKey = kDriverClassRoot + strDriver;
        device.strDriverVersion = ReadDriverVersion(hInfo, &data);
        // Bus numbers and addresses are PCI locations only for devices on the PCI bus.
        DWORD dwBus = 0, dwAddress = 0;
        // All conditions must hold before a location is stored, so a device never carries a bus
        // without an address. PCI bus numbers fit in 8 bits, which rules out larger placeholder
        // values.
        if (StartsWithNoCase(device.strInstanceID, "PCI\\") &&
            ReadDword(hInfo, &data, SPDRP_BUSNUMBER, &dwBus) &&
            ReadDword(hInfo, &data, SPDRP_ADDRESS, &dwAddress) && dwBus <= 0xFF)
        {
            device.bHasLocation = 1;
            device.dwBus = dwBus;
            device.dwAddress = dwAddress;
        }
        devices.push_back(device);
    }
}

// Copies what SetupAPI knows into an adapter entry. It serves both display devices with a match
// and devices that have no display device, so it must not overwrite a name that is already there.
void FillFromSetupDevice(CDisplayAdapterInfo& info, const SetupDevice& device)
{
    ParseHardwareID(device.strHardwareID.c_str(), &info.dwVendorID, &info.dwDeviceID,
                    &info.dwSubsysID, &info.dwRevision);
    if (device.bHasLocation)
    {
        // SPDRP_ADDRESS of a PCI device: device number in the high word, function in the low.
        info.bHasLocation = 1;
        info.location.dwBus = device.dwBus;
        // Packs device and function as PCI does, five bits above three: address 0x00020001 is
        // device 2, function 1, and gives (2 << 3) | 1 = 0x11. FindDeviceByLocation takes it apart
        // the same way.
        info.location.dwDevFn = (((device.dwAddress >> 16) & 0x1F) << 3) | (device.dwAddress & 7);
    }
    // The name from EnumDisplayDevicesA wins; the SetupAPI description only fills a gap.
    if (info.strDeviceString.empty())
        info.strDeviceString = device.strDescription;
    info.strDriverKey = device.strDriverKey;
    info.strDriverVersion = device.strDriverVersion;
}

// The SetupAPI device behind a display device: by its instance ID inside the device
// interface path, else by hardware ID (preferring a device not matched yet).
SetupDevice* MatchSetupDevice(std::vector<SetupDevice>& devices, const std::string& strDeviceID)
{
    std::string strPath = Upper(strDeviceID);
    // An interface path writes the instance ID with '#' where the ID itself has '\\', so the
    // separators are made equal before searching.
    for (char& c : strPath)
        if (c == '#')
            c = '\\';
    // The instance ID names one particular device, so it is tried on the whole list first; two
    // identical cards share a hardware ID but not this. Empty IDs are skipped because an empty
    // text is found in any string.
    for (SetupDevice& device : devices)
        if (!device.strInstanceID.empty() && strPath.find(device.strInstanceID) != std::string::npos)
            return &device;
    // An empty path would count as a prefix of each hardware ID below and match the first device.
    if (strPath.empty())
        return nullptr;
    SetupDevice* pAny = nullptr;
    for (SetupDevice& device : devices)
    {
        // Either text may be the longer one, so equality or a prefix in either direction counts as
        // a match.
        if (device.strHardwareID.empty() ||
            (strPath != device.strHardwareID && strPath.find(device.strHardwareID) != 0 &&
             device.strHardwareID.find(strPath) != 0))
            continue;
        if (!device.bMatched)
            return &device;
        // Remembered in case all candidates are taken: several display devices can belong to one
        // adapter, and the later ones then share its entry.
        if (!pAny)
            pAny = &device;
    }
    return pAny;
}
}  // namespace

void ParseHardwareID(const char* pszID, DWORD* pVendor, DWORD* pDevice, DWORD* pSubsys,
                     DWORD* pRevision)
{
    if (!pszID)
        return;
    std::string strID = Upper(pszID);
    // Pairs each tag with its output; a null output simply skips that field.
    struct Field
    {
        const char* pszTag;
        DWORD* pOut;
    } fields[] = {{"VEN_", pVendor}, {"DEV_", pDevice}, {"SUBSYS_", pSubsys}, {"REV_", pRevision}};
    for (const Field& field : fields)
    {
        size_t pos = strID.find(field.pszTag);
        if (pos == std::string::npos || !field.pOut)
            continue;
        unsigned int nValue = 0;
        const char* p = strID.c_str() + pos + strlen(field.pszTag);
        int nDigits = 0;
        // Eight hex digits are the most a DWORD holds, so the value cannot overflow. For "REV_A1"
        // the loop computes 10, then 10 * 16 + 1 = 161 = 0xA1, and stops at the first character
        // that is no hex digit.
        while (nDigits < 8 && ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F')))
        {
            nValue = nValue * 16 + (unsigned int)(*p <= '9' ? *p - '0' : *p - 'A' + 10);
            p++;
            nDigits++;
        }
        // A tag without digits after it counts as missing and leaves the output as it was.
        if (nDigits > 0)
            *field.pOut = nValue;
    }
}

int EnumerateDisplayAdapters(std::vector<CDisplayAdapterInfo>& adapters)
{
    adapters.clear();

    std::vector<SetupDevice> devices;
    HDEVINFO hInfo = SetupDiGetClassDevsA(&kDisplayClass, nullptr, nullptr, DIGCF_PRESENT);
    // Without a device set the list stays empty, and the display devices below are still reported
    // with the IDs parsed from their own device ID.
    if (hInfo != INVALID_HANDLE_VALUE)
    {
        ListSetupDevices(hInfo, devices);
        SetupDiDestroyDeviceInfoList(hInfo);
    }

    for (DWORD i = 0; i < kMaxDisplayDevices; i++)
    {
        DISPLAY_DEVICEA dd;
        memset(&dd, 0, sizeof(dd));
        dd.cb = sizeof(dd);
        // With this flag DeviceID receives the device interface path, which contains the instance
        // ID that MatchSetupDevice looks for first.
        if (!EnumDisplayDevicesA(nullptr, i, &dd, EDD_GET_DEVICE_INTERFACE_NAME))
            break;
        CDisplayAdapterInfo info;
        info.strDeviceName = BoundedText(dd.DeviceName, sizeof(dd.DeviceName));
        info.strDeviceString = BoundedText(dd.DeviceString, sizeof(dd.DeviceString));
        info.dwStateFlags = dd.StateFlags;
        std::string strKey = BoundedText(dd.DeviceKey, sizeof(dd.DeviceKey));
        // Turns "\\Registry\\Machine\\System\\..." into "System\\...", a path that can be opened
        // below HKEY_LOCAL_MACHINE.
        if (StartsWithNoCase(strKey, kMachinePrefix))
            strKey.erase(0, strlen(kMachinePrefix));
        info.strDeviceKey = strKey;
        std::string strDeviceID = BoundedText(dd.DeviceID, sizeof(dd.DeviceID));
        if (strDeviceID.empty())
        {
            // Without a device interface path, the hardware ID is the best handle left.
            DISPLAY_DEVICEA plain;
            memset(&plain, 0, sizeof(plain));
            plain.cb = sizeof(plain);
            if (EnumDisplayDevicesA(nullptr, i, &plain, 0))
                strDeviceID = BoundedText(plain.DeviceID, sizeof(plain.DeviceID));
        }
        // The pointer leads into devices, which must not grow from here on.
        SetupDevice* pDevice = MatchSetupDevice(devices, strDeviceID);
        if (pDevice)
        {
            // Steers the next hardware ID match to another identical card and keeps this device
            // out of the closing loop.
            pDevice->bMatched = true;
            FillFromSetupDevice(info, *pDevice);
        }
        else
        {
            ParseHardwareID(strDeviceID.c_str(), &info.dwVendorID, &info.dwDeviceID,
                            &info.dwSubsysID, &info.dwRevision);
        }
        adapters.push_back(info);
    }

    // Display class devices without a display device (no desktop, say) follow.
    for (const SetupDevice& device : devices)
    {
        if (device.bMatched)
            continue;
        // Such an entry has no device name, as only EnumDisplayDevicesA supplies one.
        CDisplayAdapterInfo info;
        FillFromSetupDevice(info, device);
        adapters.push_back(info);
    }
    return 0;
}
