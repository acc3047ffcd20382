// CD3DKMTInterface: the kernel graphics statistics entry points of GDI32.DLL, bound by
// name at run time. Every call answers D3DKMT_STATUS_NOT_IMPLEMENTED while its entry
// point is not bound.
#pragma once

#include <windows.h>

#include "core/D3DKMTRecords.h"

// How the interface reaches the module and its exports. The default entries are the
// kernel32 functions; tests replace the table to hand out their own entry points.
struct D3DKMT_MODULE_LOADER
{
    HMODULE(WINAPI* pfnLoadLibraryA)(LPCSTR name);
    FARPROC(WINAPI* pfnGetProcAddress)(HMODULE module, LPCSTR name);
    BOOL(WINAPI* pfnFreeLibrary)(HMODULE module);
};

extern D3DKMT_MODULE_LOADER g_d3dkmtModuleLoader;
extern const D3DKMT_MODULE_LOADER g_d3dkmtSystemModuleLoader;

class CD3DKMTInterface
{
public:
    typedef NTSTATUS(APIENTRY* PFN_OPENADAPTERFROMDEVICENAME)(D3DKMT_OPENADAPTERFROMDEVICENAME*);
    typedef NTSTATUS(APIENTRY* PFN_OPENADAPTERFROMGDIDISPLAYNAME)(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME*);
    typedef NTSTATUS(APIENTRY* PFN_CLOSEADAPTER)(const D3DKMT_CLOSEADAPTER*);
    // The statistics request differs by Windows version (D3DKMT_QUERYSTATISTICS or
    // D3DKMT_QUERYSTATISTICS_VISTA), hence the untyped record.
    typedef NTSTATUS(APIENTRY* PFN_QUERYSTATISTICS)(void*);
    typedef NTSTATUS(APIENTRY* PFN_QUERYADAPTERINFO)(const D3DKMT_QUERYADAPTERINFO*);

    CD3DKMTInterface();
    virtual ~CD3DKMTInterface();

    // Binds GDI32.DLL; 1 when the open, close and statistics entry points exist (the
    // adapter information entry point may be missing).
    int Init();
    void Uninit();

    NTSTATUS D3DKMTOpenAdapterFromDeviceName(D3DKMT_OPENADAPTERFROMDEVICENAME* pRecord);
    NTSTATUS D3DKMTOpenAdapterFromGdiDisplayName(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME* pRecord);
    NTSTATUS D3DKMTCloseAdapter(const D3DKMT_CLOSEADAPTER* pRecord);
    NTSTATUS D3DKMTQueryStatistics(D3DKMT_QUERYSTATISTICS* pRecord);
    NTSTATUS D3DKMTQueryStatistics(D3DKMT_QUERYSTATISTICS_VISTA* pRecord);
    NTSTATUS D3DKMTQueryAdapterInfo(const D3DKMT_QUERYADAPTERINFO* pRecord);

protected:
    HMODULE m_hGdi32;
    PFN_OPENADAPTERFROMDEVICENAME m_pfnOpenAdapterFromDeviceName;
    PFN_OPENADAPTERFROMGDIDISPLAYNAME m_pfnOpenAdapterFromGdiDisplayName;
    PFN_CLOSEADAPTER m_pfnCloseAdapter;
    PFN_QUERYSTATISTICS m_pfnQueryStatistics;
    PFN_QUERYADAPTERINFO m_pfnQueryAdapterInfo;

private:
    CD3DKMTInterface(const CD3DKMTInterface&) = delete;
    CD3DKMTInterface& operator=(const CD3DKMTInterface&) = delete;
};
