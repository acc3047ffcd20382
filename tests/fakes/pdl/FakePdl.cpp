// The fake atipdlxx.dll: the four ATIDL entry points, answered as a test scripts them
// through the exported FakePdl_ control functions (FakePdlControl.h).
#include <windows.h>

#include <cstring>

#include "pdl/FakePdlControl.h"

#ifdef FAKEPDL_DEF_EXPORTS
#define FAKEPDL_EXPORT
#else
// With FAKEPDL_DEF_EXPORTS the macro is empty and the functions must be exported by other means,
// such as a module-definition file.
#define FAKEPDL_EXPORT __declspec(dllexport)
#endif

namespace
{
// Script of one display index. All zeros means nothing scripted: no adapter id and no physical
// adapters.
struct DISPLAY_STATE
{
    // Tells an index that was scripted from an untouched one, whatever status was scripted.
    int bHasAdapterId;
    LONG nAdapterIdStatus;
    DWORD dwAdapterId;
    ATIDL_PHYSICAL_ADAPTER adapters[FAKEPDL_MAX_PHYSICAL_ADAPTERS];
    DWORD dwAdapterCount;
    LONG nMvpuStatus;
    ATIDL_MVPU_STATUS mvpu;
};

// Everything the fake knows, kept as plain data so that FakePdl_Reset can clear it with one
// memset.
struct FAKE_STATE
{
    DISPLAY_STATE displays[FAKEPDL_MAX_DISPLAYS];
    DWORD calls[FAKEPDL_EP_COUNT];
    // Filled only by the two entry points that take a record with a size field; the other slots
    // stay 0.
    DWORD lastRecordSize[FAKEPDL_EP_COUNT];
    void* pLastMvpuLocation;
    LONG nI2CStatus;
    BYTE i2cReadData[FAKEPDL_MAX_I2C_DATA];
    DWORD cbI2CReadData;
    int bHasI2CCall;
    FAKEPDL_I2C_CALL lastI2C;
    PFN_FAKEPDL_ESCAPE_HANDLER pfnEscapeHandler;
    void* pEscapeContext;
};

// Lives in the module's own data, so it is lost when the last reference to the module is freed.
FAKE_STATE g_state;

DISPLAY_STATE* Display(DWORD dwDisplayIndex)
{
    // Indexes 0 to 127 have a slot; 128 and above give null, which the entry points answer with -1
    // and the setters ignore.
    return dwDisplayIndex < FAKEPDL_MAX_DISPLAYS ? &g_state.displays[dwDisplayIndex] : nullptr;
}
}  // namespace

extern "C" {

FAKEPDL_EXPORT LONG __cdecl ATIDL_GetAdapterID(DWORD dwDisplayIndex, DWORD* pAdapterId)
{
    // Counted before the checks, as in the other entry points, so failed calls show up in
    // FakePdl_GetCallCount.
    g_state.calls[FAKEPDL_EP_GET_ADAPTER_ID]++;
    DISPLAY_STATE* pDisplay = Display(dwDisplayIndex);
    if (!pDisplay || !pDisplay->bHasAdapterId)
        return -1;
    // The id is written only on success; with a scripted failure the caller's variable keeps its
    // value.
    if (pDisplay->nAdapterIdStatus == ATIDL_STATUS_OK && pAdapterId)
        *pAdapterId = pDisplay->dwAdapterId;
    return pDisplay->nAdapterIdStatus;
}

FAKEPDL_EXPORT LONG __cdecl ATIDL_EnumPhysicalAdapters(DWORD dwDisplayIndex, DWORD dwAdapter,
                                                       ATIDL_PHYSICAL_ADAPTER* pAdapter)
{
    g_state.calls[FAKEPDL_EP_ENUM_PHYSICAL_ADAPTERS]++;
    // Noted before the record is filled, since the copy below overwrites the caller's dwSize with
    // the scripted one.
    g_state.lastRecordSize[FAKEPDL_EP_ENUM_PHYSICAL_ADAPTERS] = pAdapter ? pAdapter->dwSize : 0;
    DISPLAY_STATE* pDisplay = Display(dwDisplayIndex);
    // With two adapters scripted, dwAdapter 0 and 1 succeed and 2 returns -1, which is how an
    // enumerating caller finds the end.
    if (!pDisplay || !pAdapter || dwAdapter >= pDisplay->dwAdapterCount)
        return -1;
    *pAdapter = pDisplay->adapters[dwAdapter];
    return ATIDL_STATUS_OK;
}

FAKEPDL_EXPORT LONG __cdecl ATIDL_GetMVPUStatus(DWORD dwDisplayIndex, ATIDL_MVPU_STATUS* pStatus,
                                                ATIDL_PCI_LOCATION* pLocation)
{
    g_state.calls[FAKEPDL_EP_GET_MVPU_STATUS]++;
    g_state.lastRecordSize[FAKEPDL_EP_GET_MVPU_STATUS] = pStatus ? pStatus->dwSize : 0;
    // Kept as a bare address for comparison and never read through, so it may be stale by the time
    // a test asks for it.
    g_state.pLastMvpuLocation = pLocation;
    DISPLAY_STATE* pDisplay = Display(dwDisplayIndex);
    if (!pDisplay || !pStatus)
        return -1;
    // Copied whatever the status, as a driver that fails half-way may leave it.
    *pStatus = pDisplay->mvpu;
    return pDisplay->nMvpuStatus;
}

FAKEPDL_EXPORT LONG __cdecl ATIDL_WriteAndReadI2CEx(DWORD dwDisplayIndex, ATI_I2C* pI2C, ATIDL_PCI_LOCATION* pLocation)
{
    g_state.calls[FAKEPDL_EP_WRITE_AND_READ_I2C_EX]++;
    // A null record is counted but leaves the last logged call as it was.
    if (!pI2C)
        return -1;
    FAKEPDL_I2C_CALL& call = g_state.lastI2C;
    memset(&call, 0, sizeof(call));
    call.dwDisplayIndex = dwDisplayIndex;
    // Copies the record but not its buffer: record.pData still points to the caller's memory,
    // which may be gone later. Tests should read the bytes from data.
    call.record = *pI2C;
    call.pLocation = pLocation;
    // Only the logged bytes are cut: for a 100-byte transfer data holds the first 64, while
    // record.dwDataSize still says 100. This copy must come before the read below fills the same
    // buffer.
    DWORD cbCopy = pI2C->dwDataSize < FAKEPDL_MAX_I2C_DATA ? pI2C->dwDataSize : FAKEPDL_MAX_I2C_DATA;
    if (pI2C->pData)
        memcpy(call.data, pI2C->pData, cbCopy);
    g_state.bHasI2CCall = 1;

    if (g_state.nI2CStatus == ATIDL_STATUS_OK && pI2C->dwAction == ATI_I2C_ACTION_READ && pI2C->pData)
    {
        // Writes no more than the caller asked for or the script holds: a 16-byte read with 4
        // scripted bytes changes 4 and leaves the other 12 alone.
        DWORD cbRead = pI2C->dwDataSize < g_state.cbI2CReadData ? pI2C->dwDataSize : g_state.cbI2CReadData;
        memcpy(pI2C->pData, g_state.i2cReadData, cbRead);
    }
    return g_state.nI2CStatus;
}

FAKEPDL_EXPORT int __cdecl Ati_ExtEscapeA(const char* pszDevice, int cbInput, const void* pInput, int cbOutput,
                                          void* pOutput)
{
    g_state.calls[FAKEPDL_EP_EXT_ESCAPE_A]++;
    if (!g_state.pfnEscapeHandler)
        return -1;
    // The null location lets one handler tell this escape from the Ex form, which passes on the
    // caller's pointer.
    return g_state.pfnEscapeHandler(g_state.pEscapeContext, pszDevice, cbInput, pInput, cbOutput, pOutput, nullptr);
}

FAKEPDL_EXPORT int __cdecl Ati_ExtEscapeExA(const char* pszDevice, int cbInput, const void* pInput, int cbOutput,
                                            void* pOutput, ATI_ESCAPE_LOCATION* pLocation)
{
    g_state.calls[FAKEPDL_EP_EXT_ESCAPE_EX_A]++;
    if (!g_state.pfnEscapeHandler)
        return -1;
    return g_state.pfnEscapeHandler(g_state.pEscapeContext, pszDevice, cbInput, pInput, cbOutput, pOutput, pLocation);
}

FAKEPDL_EXPORT void FakePdl_SetEscapeHandler(PFN_FAKEPDL_ESCAPE_HANDLER pfnHandler, void* pContext)
{
    // The module keeps only the two pointers, so the handler and its context must outlive the
    // calls that use them. A null handler makes both escapes return -1 again.
    g_state.pfnEscapeHandler = pfnHandler;
    g_state.pEscapeContext = pContext;
}

FAKEPDL_EXPORT void FakePdl_Reset()
{
    memset(&g_state, 0, sizeof(g_state));
}

FAKEPDL_EXPORT void FakePdl_SetAdapterID(DWORD dwDisplayIndex, LONG nStatus, DWORD dwAdapterId)
{
    DISPLAY_STATE* pDisplay = Display(dwDisplayIndex);
    if (!pDisplay)
        return;
    pDisplay->bHasAdapterId = 1;
    pDisplay->nAdapterIdStatus = nStatus;
    pDisplay->dwAdapterId = dwAdapterId;
}

FAKEPDL_EXPORT void FakePdl_AddPhysicalAdapter(DWORD dwDisplayIndex, DWORD dwBus, DWORD dwDevice, DWORD dwFunction)
{
    DISPLAY_STATE* pDisplay = Display(dwDisplayIndex);
    // Past 24 adapters, or with a bad index, the call is dropped without notice.
    if (!pDisplay || pDisplay->dwAdapterCount >= FAKEPDL_MAX_PHYSICAL_ADAPTERS)
        return;
    ATIDL_PHYSICAL_ADAPTER& adapter = pDisplay->adapters[pDisplay->dwAdapterCount++];
    // Fields other than the size and the location are answered as zeros.
    memset(&adapter, 0, sizeof(adapter));
    adapter.dwSize = sizeof(adapter);
    adapter.dwBus = dwBus;
    adapter.dwDevice = dwDevice;
    adapter.dwFunction = dwFunction;
}

FAKEPDL_EXPORT void FakePdl_SetMVPUStatus(DWORD dwDisplayIndex, LONG nStatus, const ATIDL_MVPU_STATUS* pStatus)
{
    DISPLAY_STATE* pDisplay = Display(dwDisplayIndex);
    if (!pDisplay)
        return;
    pDisplay->nMvpuStatus = nStatus;
    // A null record changes the status alone and keeps the record scripted before.
    if (pStatus)
        pDisplay->mvpu = *pStatus;
}

FAKEPDL_EXPORT void FakePdl_SetI2C(LONG nStatus, const BYTE* pReadData, DWORD cbReadData)
{
    g_state.nI2CStatus = nStatus;
    // Clamped first, so the copy below fits: 100 bytes become 64. Without data the count is 0 and
    // a read succeeds or fails without touching the buffer.
    if (cbReadData > FAKEPDL_MAX_I2C_DATA)
        cbReadData = FAKEPDL_MAX_I2C_DATA;
    g_state.cbI2CReadData = pReadData ? cbReadData : 0;
    if (pReadData)
        memcpy(g_state.i2cReadData, pReadData, g_state.cbI2CReadData);
}

FAKEPDL_EXPORT DWORD FakePdl_GetCallCount(DWORD dwEntryPoint)
{
    return dwEntryPoint < FAKEPDL_EP_COUNT ? g_state.calls[dwEntryPoint] : 0;
}

FAKEPDL_EXPORT int FakePdl_GetLastI2CCall(FAKEPDL_I2C_CALL* pCall)
{
    // Returns 0 and leaves pCall alone until a call with a non-null record arrives after a reset.
    if (!pCall || !g_state.bHasI2CCall)
        return 0;
    *pCall = g_state.lastI2C;
    return 1;
}

FAKEPDL_EXPORT DWORD FakePdl_GetLastRecordSize(DWORD dwEntryPoint)
{
    return dwEntryPoint < FAKEPDL_EP_COUNT ? g_state.lastRecordSize[dwEntryPoint] : 0;
}

FAKEPDL_EXPORT void* FakePdl_GetLastMVPULocation()
{
    return g_state.pLastMvpuLocation;
}

}  // extern "C"
