// CD3DKMTWrapper: the kernel graphics statistics of the display adapters. Binds the
// D3DKMT entry points and lists the adapters once, in Init; every query then opens the
// adapter (by device interface path when the adapter's PCI location is listed, else by
// GDI display name), reads the statistics in the layout of the running Windows version
// (6.0, 6.1, 6.2 and later) and closes it again.
#pragma once

#include <windows.h>

#include "core/D3DKMTDeviceList.h"
#include "core/D3DKMTInterface.h"
#include "core/D3DKMTRecords.h"

class CD3DKMTWrapper
{
public:
    // The statistics request layouts, by Windows version.
    enum Layout
    {
        LAYOUT_NONE = 0,     // no kernel graphics statistics (before Vista, not NT)
        LAYOUT_VISTA = 1,    // 6.0: one buffer of tagged records
        LAYOUT_WIN7 = 2,     // 6.1: typed queries, 32-bit segment figures
        LAYOUT_WIN8 = 3,     // 6.2 and later: typed queries, 64-bit segment figures
    };

    // Takes the Windows version from the shared version object, which reports the real
    // version (a compatibility shim cannot lower it to a layout the kernel would
    // overrun).
    CD3DKMTWrapper();
    virtual ~CD3DKMTWrapper();

    // Binds the entry points (0 when GDI32.DLL or one of them is missing) and builds
    // the device list; 1 on success.
    int Init();

    // First listed adapter at this PCI location; NULL when none.
    D3DKMTDEVICE_DESC* FindDevice(DWORD dwBus, DWORD dwDevice, DWORD dwFunction);
    // First listed adapter whose adapter LUID is (lowPart, highPart); NULL when none.
    D3DKMTDEVICE_DESC* FindDeviceByLuid(DWORD dwLowPart, LONG lHighPart);

    NTSTATUS GetAdapterLuid(D3DKMTDEVICE_DESC* pDesc, LUID* pLuid);
    NTSTATUS GetAdapterLuidByGdiName(const char* pszGdiName, LUID* pLuid);

    // Running time (100 ns units) of every engine node. *pdwCount is the capacity of
    // pTimes on entry and, on success, the node count capped at that capacity; on
    // failure it is left unchanged, and so is every entry of pTimes whose query failed.
    NTSTATUS GetNodeRunningTime(const char* pszGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                                ULONGLONG* pTimes, DWORD* pdwCount);
    NTSTATUS GetNodeRunningTimeByDevice(D3DKMTDEVICE_DESC* pDesc, ULONGLONG* pTimes, DWORD* pdwCount);
    NTSTATUS GetNodeRunningTimeByGdiName(const char* pszGdiName, ULONGLONG* pTimes, DWORD* pdwCount);

    // Resident memory (KB) of the local (dedicated) and aperture (shared) segments. Each
    // non-NULL output is 0xFFFFFFFF unless some segment of its kind answered.
    NTSTATUS GetSegmentUsage(const char* pszGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                             DWORD* pdwDedicated, DWORD* pdwShared);
    NTSTATUS GetSegmentUsageByDevice(D3DKMTDEVICE_DESC* pDesc, DWORD* pdwDedicated, DWORD* pdwShared);
    NTSTATUS GetSegmentUsageByGdiName(const char* pszGdiName, DWORD* pdwDedicated, DWORD* pdwShared);

    // Dedicated video memory and shared system memory sizes (KB); outputs preset to
    // 0xFFFFFFFF.
    NTSTATUS GetSegmentSizeInfo(const char* pszGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                                DWORD* pdwDedicated, DWORD* pdwShared);

    // Size of the Vista statistics record at dwOffset of a reply of dwLimit bytes: 0
    // when its tag is not 1 or when the record does not lie wholly inside the reply.
    static DWORD GetVistaRecordSize(const BYTE* pBlock, DWORD dwOffset, DWORD dwLimit);

    Layout GetLayout() const;
    CD3DKMTDeviceList& GetDeviceList() { return m_deviceList; }
    CD3DKMTInterface& GetInterface() { return m_interface; }

protected:
    CD3DKMTInterface m_interface;
    CD3DKMTDeviceList m_deviceList;
    OSVERSIONINFOA m_osVersionInfo;

private:
    struct VistaBlock;

    typedef NTSTATUS (CD3DKMTWrapper::*OpenFunction)(const char* pszName, D3DKMT_HANDLE* phAdapter, LUID* pLuid);

    NTSTATUS OpenByDevicePath(const char* pszPath, D3DKMT_HANDLE* phAdapter, LUID* pLuid);
    NTSTATUS OpenByGdiName(const char* pszGdiName, D3DKMT_HANDLE* phAdapter, LUID* pLuid);
    void CloseAdapter(D3DKMT_HANDLE hAdapter);
    // Opens the adapter named by pszName with pfnOpen, runs pfnQuery on it and closes it
    // again; a failed open ends the call with its status.
    template <class... TArgs>
    NTSTATUS QueryAdapter(OpenFunction pfnOpen, const char* pszName,
                          NTSTATUS (CD3DKMTWrapper::*pfnQuery)(D3DKMT_HANDLE, const LUID&, TArgs...), TArgs... args);

    NTSTATUS QueryNodeRunningTime(D3DKMT_HANDLE hAdapter, const LUID& luid, ULONGLONG* pTimes, DWORD* pdwCount);
    NTSTATUS QuerySegmentUsage(D3DKMT_HANDLE hAdapter, const LUID& luid, DWORD* pdwDedicated, DWORD* pdwShared);
    NTSTATUS QuerySegmentSizes(D3DKMT_HANDLE hAdapter, const LUID& luid, DWORD* pdwDedicated, DWORD* pdwShared);
    NTSTATUS QueryVistaBlock(D3DKMT_HANDLE hAdapter, VistaBlock* pBlock);
    template <class TVisit>
    static DWORD WalkVistaSegments(const VistaBlock& block, TVisit visit);
    NTSTATUS QueryStatistics(UINT type, const LUID& luid, UINT id, D3DKMT_QUERYSTATISTICS* pQuery);

    CD3DKMTWrapper(const CD3DKMTWrapper&) = delete;
    CD3DKMTWrapper& operator=(const CD3DKMTWrapper&) = delete;
};
