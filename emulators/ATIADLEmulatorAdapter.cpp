// CATIADLEmulatorAdapter: reading and recording an emulated adapter's section.
#include "ATIADLEmulatorAdapter.h"

#include <cstring>

#include "ATIADLInterface.h"
#include "emulators/EmulatorDescriptionFile.h"

namespace
{
// Copies a string into an ADL record's 256-byte field, always terminated.
void CopyField(char* pField, const char* pszValue)
{
    // A null source is treated as an empty string. strncpy writes no terminator when the source
    // fills the limit, hence the explicit one below: of 300 characters, the first 255 are kept.
    // Shorter strings are padded with zeros.
    strncpy(pField, pszValue ? pszValue : "", ADL_MAX_PATH - 1);
    pField[ADL_MAX_PATH - 1] = '\0';
}

// A string field of a driver record, which need not be terminated.
CString RecordString(const char* pField)
{
    // One byte longer than the field, so a field filled to its last byte keeps all its characters
    // and still ends in a terminator. Building the CString straight from the field could read on
    // into the next one.
    char szValue[ADL_MAX_PATH + 1];
    memcpy(szValue, pField, ADL_MAX_PATH);
    szValue[ADL_MAX_PATH] = '\0';
    return CString(szValue);
}
}  // namespace

// Accessibility, activity and ID start at 1, the same values Build falls back on, while the
// numbers that describe the location and state start at 0.
CATIADLEmulatorAdapter::CATIADLEmulatorAdapter()
    : m_dwAdapterIndex(0), m_dwBusNumber(0), m_dwDeviceNumber(0), m_dwFunctionNumber(0), m_dwVendorID(0),
      m_dwPresent(0), m_dwExist(0), m_dwOSDisplayIndex(0), m_dwAccessibility(1), m_dwActive(1), m_dwID(1)
{
}

CATIADLEmulatorAdapter::~CATIADLEmulatorAdapter()
{
}

// Opens the file for a single section. Code that reads several sections can open it once and use
// the other overload.
int CATIADLEmulatorAdapter::Init(const char* lpFilePath, int nSection)
{
    return Init(CEmulatorDescriptionFile(lpFilePath), nSection);
}

int CATIADLEmulatorAdapter::Init(const CEmulatorDescriptionFile& file, int nSection)
{
    // Section 2 is named "ADAPTER2". Build forms the name the same way, and the key names must
    // match in both methods or a recorded value is not found again.
    CString strSection = CEmulatorDescriptionFile::Name("ADAPTER%d", nSection);

    file.ReadDec(strSection, "AdapterIndex", m_dwAdapterIndex);
    m_strUDID = file.ReadString(strSection, "UDID");
    file.ReadDec(strSection, "BusNumber", m_dwBusNumber);
    file.ReadDec(strSection, "DeviceNumber", m_dwDeviceNumber);
    file.ReadDec(strSection, "FunctionNumber", m_dwFunctionNumber);
    // VendorID and ID are hexadecimal, as Build writes them: 26 is stored as 0000001A, which a
    // decimal read would not restore.
    file.ReadHex(strSection, "VendorID", m_dwVendorID);
    m_strAdapterName = file.ReadString(strSection, "AdapterName");
    m_strDisplayName = file.ReadString(strSection, "DisplayName");
    file.ReadDec(strSection, "Present", m_dwPresent);
    file.ReadDec(strSection, "Exist", m_dwExist);
    m_strDriverPath = file.ReadString(strSection, "DriverPath");
    m_strDriverPathExt = file.ReadString(strSection, "DriverPathExt");
    m_strPNPString = file.ReadString(strSection, "PNPString");
    file.ReadDec(strSection, "OSDisplayIndex", m_dwOSDisplayIndex);
    file.ReadDec(strSection, "Accessibility", m_dwAccessibility);
    file.ReadDec(strSection, "Active", m_dwActive);
    file.ReadHex(strSection, "ID", m_dwID);

    // The UDID decides whether the section counts as an adapter. A section without one is reported
    // as absent even if its other keys were read.
    return !m_strUDID.IsEmpty();
}

void CATIADLEmulatorAdapter::GetAdapterInfo(AdapterInfo* pInfo) const
{
    // Clears the whole record, size word included, so nothing from the caller's buffer remains in
    // fields or string tails that are not set below.
    memset(pInfo, 0, sizeof(AdapterInfo));
    pInfo->iSize = sizeof(AdapterInfo);
    pInfo->iAdapterIndex = (int)m_dwAdapterIndex;
    CopyField(pInfo->strUDID, m_strUDID);
    pInfo->iBusNumber = (int)m_dwBusNumber;
    pInfo->iDeviceNumber = (int)m_dwDeviceNumber;
    pInfo->iFunctionNumber = (int)m_dwFunctionNumber;
    pInfo->iVendorID = (int)m_dwVendorID;
    CopyField(pInfo->strAdapterName, m_strAdapterName);
    CopyField(pInfo->strDisplayName, m_strDisplayName);
    pInfo->iPresent = (int)m_dwPresent;
    pInfo->iExist = (int)m_dwExist;
    CopyField(pInfo->strDriverPath, m_strDriverPath);
    CopyField(pInfo->strDriverPathExt, m_strDriverPathExt);
    CopyField(pInfo->strPNPString, m_strPNPString);
    pInfo->iOSDisplayIndex = (int)m_dwOSDisplayIndex;
}

// The driver is queried with its own adapter index, while the section is numbered by list
// position. Adapter index 5 at position 1 is recorded as AdapterIndex=5 in ADAPTER1.
int CATIADLEmulatorAdapter::Build(CATIADLInterface* pAdl, const char* lpFilePath, int nSection,
                                  const AdapterInfo& info)
{
    if (!pAdl)
        return 0;
    // Results of the three queries are not checked. A query that fails without writing its output
    // leaves the 1 set here, and recording goes on.
    int nAccessibility = 1;
    int nActive = 1;
    int nID = 1;
    pAdl->ADL_Adapter_Accessibility_Get(info.iAdapterIndex, &nAccessibility);
    pAdl->ADL_Adapter_Active_Get(info.iAdapterIndex, &nActive);
    pAdl->ADL_Adapter_ID_Get(info.iAdapterIndex, &nID);

    CEmulatorDescriptionFile file(lpFilePath);
    CString strSection = CEmulatorDescriptionFile::Name("ADAPTER%d", nSection);
    file.WriteDec(strSection, "AdapterIndex", (DWORD)info.iAdapterIndex);
    // Driver strings pass through RecordString because they may fill their field without a
    // terminator.
    file.WriteString(strSection, "UDID", RecordString(info.strUDID));
    file.WriteDec(strSection, "BusNumber", (DWORD)info.iBusNumber);
    file.WriteDec(strSection, "DeviceNumber", (DWORD)info.iDeviceNumber);
    file.WriteDec(strSection, "FunctionNumber", (DWORD)info.iFunctionNumber);
    file.WriteNumber(strSection, "VendorID", "%08X", (DWORD)info.iVendorID);
    file.WriteString(strSection, "AdapterName", RecordString(info.strAdapterName));
    file.WriteString(strSection, "DisplayName", RecordString(info.strDisplayName));
    file.WriteDec(strSection, "Present", (DWORD)info.iPresent);
    file.WriteDec(strSection, "Exist", (DWORD)info.iExist);
    file.WriteString(strSection, "DriverPath", RecordString(info.strDriverPath));
    file.WriteString(strSection, "DriverPathExt", RecordString(info.strDriverPathExt));
    file.WriteString(strSection, "PNPString", RecordString(info.strPNPString));
    file.WriteDec(strSection, "OSDisplayIndex", (DWORD)info.iOSDisplayIndex);
    // Reduced to 0 or 1, matching how the emulator answers these two calls.
    file.WriteDec(strSection, "Accessibility", nAccessibility ? 1 : 0);
    file.WriteDec(strSection, "Active", nActive ? 1 : 0);
    file.WriteNumber(strSection, "ID", "%08X", (DWORD)nID);
    return 1;
}
