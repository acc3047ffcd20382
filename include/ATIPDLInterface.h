// CATIPDLInterface: the binding of AMD's older display library "atipdlxx.dll". It loads
// the library from the Windows system folder, else from "Redist\atipdlxx.dll" beside the
// host program, and binds four entry points by name. Each member returns the library's
// status unchanged (0 = success); a member whose entry point is not bound answers
// ATIDL_STATUS_NOT_BOUND. Records pass through untouched.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"
#include "pdl/AtiPdlRecords.h"

class GPUHAL_API CATIPDLInterface
{
public:
    CATIPDLInterface();
    virtual ~CATIPDLInterface();

    // Loads and binds the library; 1 when "ATIDL_GetAdapterID" was found. Otherwise
    // nothing stays loaded and 0 is returned.
    int Init();
    // Frees the library and forgets every entry point.
    void Uninit();
    // 1 while a library is loaded.
    int IsInitialized();

    LONG ATIDL_GetAdapterID(DWORD dwDisplayIndex, DWORD* pAdapterId);
    LONG ATIDL_EnumPhysicalAdapters(DWORD dwDisplayIndex, DWORD dwAdapter, ATIDL_PHYSICAL_ADAPTER* pAdapter);
    LONG ATIDL_GetMVPUStatus(DWORD dwDisplayIndex, ATIDL_MVPU_STATUS* pStatus, ATIDL_PCI_LOCATION* pLocation);
    LONG ATIDL_WriteAndReadI2CEx(DWORD dwDisplayIndex, ATI_I2C* pI2C, ATIDL_PCI_LOCATION* pLocation);

private:
    CATIPDLInterface(const CATIPDLInterface&) = delete;
    CATIPDLInterface& operator=(const CATIPDLInterface&) = delete;

    HMODULE m_hModule;
    PFN_ATIDL_GET_ADAPTER_ID m_pfnGetAdapterID;
    PFN_ATIDL_ENUM_PHYSICAL_ADAPTERS m_pfnEnumPhysicalAdapters;
    PFN_ATIDL_GET_MVPU_STATUS m_pfnGetMVPUStatus;
    PFN_ATIDL_WRITE_AND_READ_I2C_EX m_pfnWriteAndReadI2CEx;
};
