// CATIADLEmulatorAdapter: one emulated ADL adapter, section "ADAPTER%d" of the AMD
// emulator description file. It exists when its UDID is not empty.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "Mfc.h"
#include "adl/Adl.h"

class CATIADLInterface;
class CEmulatorDescriptionFile;

class GPUHAL_API CATIADLEmulatorAdapter
{
public:
    CATIADLEmulatorAdapter();
    virtual ~CATIADLEmulatorAdapter();

    // Reads section "ADAPTER<nSection>"; nonzero when the adapter exists.
    int Init(const char* lpFilePath, int nSection);
    // The same from a description file already read (the emulator reads it once).
    int Init(const CEmulatorDescriptionFile& file, int nSection);

    // Records the adapter described by info into section "ADAPTER<nSection>", asking the
    // driver for its accessibility, active state and ID (1 when a query fails).
    static int Build(CATIADLInterface* pAdl, const char* lpFilePath, int nSection, const AdapterInfo& info);

    // The ADL adapter record of this adapter (strings cut to ADL's 256 bytes).
    void GetAdapterInfo(AdapterInfo* pInfo) const;

    DWORD GetAdapterIndex() const { return m_dwAdapterIndex; }
    const char* GetUDID() const { return m_strUDID; }
    DWORD GetBusNumber() const { return m_dwBusNumber; }
    DWORD GetDeviceNumber() const { return m_dwDeviceNumber; }
    DWORD GetFunctionNumber() const { return m_dwFunctionNumber; }
    DWORD GetVendorID() const { return m_dwVendorID; }
    const char* GetAdapterName() const { return m_strAdapterName; }
    const char* GetDisplayName() const { return m_strDisplayName; }
    DWORD IsPresent() const { return m_dwPresent; }
    DWORD IsExist() const { return m_dwExist; }
    const char* GetDriverPath() const { return m_strDriverPath; }
    const char* GetDriverPathExt() const { return m_strDriverPathExt; }
    const char* GetPNPString() const { return m_strPNPString; }
    DWORD GetOSDisplayIndex() const { return m_dwOSDisplayIndex; }
    DWORD GetAccessibility() const { return m_dwAccessibility; }
    DWORD GetActive() const { return m_dwActive; }
    DWORD GetID() const { return m_dwID; }

protected:
    DWORD m_dwAdapterIndex;
    CString m_strUDID;
    DWORD m_dwBusNumber;
    DWORD m_dwDeviceNumber;
    DWORD m_dwFunctionNumber;
    DWORD m_dwVendorID;
    CString m_strAdapterName;
    CString m_strDisplayName;
    DWORD m_dwPresent;
    DWORD m_dwExist;
    CString m_strDriverPath;
    CString m_strDriverPathExt;
    CString m_strPNPString;
    DWORD m_dwOSDisplayIndex;
    DWORD m_dwAccessibility;
    DWORD m_dwActive;
    DWORD m_dwID;
};
