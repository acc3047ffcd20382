// The fake nvapi.dll: nvapi_QueryInterface and the scripted driver functions.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "nvapi/NvApiInterfaceIds.h"
#include "FakeNvApiControl.h"
#include "FakeScript.h"

namespace
{
// State of one interface id, held at the same index as its entry in g_entries. It sits in
// zero-filled shared memory and no constructor runs on it, so all zeros must stay a usable
// default: that is why the flag is bUnresolvable and not its opposite.
struct ID_STATE
{
    int bUnresolvable;
    FAKE_SCRIPT script;
    PFN_FAKENVAPI_HANDLER pfnHandler;
    void* pContext;
    DWORD dwCalls;
    DWORD dwQueries;
    int bCapture;
    DWORD dwCaptureArg;
    DWORD cbCapture;
    // Size of the last capture; a later captured call overwrites both it and the bytes.
    DWORD cbCaptured;
    BYTE capture[FAKENVAPI_MAX_CAPTURE];
    int bVersionChecked;  // only records of dwAcceptedVersion in argument dwVersionArg
    DWORD dwVersionArg;
    DWORD dwAcceptedVersion;
};

// A driver answers a record whose version word it does not know with this status.
const int FAKE_INCOMPATIBLE_STRUCT_VERSION = -9;

bool RefusesVersion(const ID_STATE& id, const UINT_PTR* args, DWORD dwArgCount)
{
    // A missing or null record argument is not refused here; the call goes on to the handler or
    // the script.
    if (!id.bVersionChecked || id.dwVersionArg >= dwArgCount || !args[id.dwVersionArg])
        return false;
    // The version word is taken from the first four bytes of the record.
    return *reinterpret_cast<const DWORD*>(args[id.dwVersionArg]) != id.dwAcceptedVersion;
}

struct FAKE_ENTRY_INFO
{
    DWORD dwId;
    DWORD dwArgCount;
    void* pFunction;
};

int Dispatch(DWORD dwId, const UINT_PTR* args, DWORD dwArgCount);

// A caller gets a bare function pointer, which cannot say which id it stands for. Instantiating
// the functions per id gives each one its id at compile time, and all of them end in Dispatch.
template <DWORD ID>
struct Thunk
{
    // The array has one element because C++ has no empty arrays; the count of 0 keeps it from
    // being read.
    static int __cdecl F0() { UINT_PTR a[1] = {0}; return Dispatch(ID, a, 0); }
    static int __cdecl F1(UINT_PTR a0) { UINT_PTR a[] = {a0}; return Dispatch(ID, a, 1); }
    static int __cdecl F2(UINT_PTR a0, UINT_PTR a1) { UINT_PTR a[] = {a0, a1}; return Dispatch(ID, a, 2); }
    static int __cdecl F3(UINT_PTR a0, UINT_PTR a1, UINT_PTR a2)
    {
        UINT_PTR a[] = {a0, a1, a2};
        return Dispatch(ID, a, 3);
    }
    static int __cdecl F4(UINT_PTR a0, UINT_PTR a1, UINT_PTR a2, UINT_PTR a3)
    {
        UINT_PTR a[] = {a0, a1, a2, a3};
        return Dispatch(ID, a, 4);
    }
    static int __cdecl F5(UINT_PTR a0, UINT_PTR a1, UINT_PTR a2, UINT_PTR a3, UINT_PTR a4)
    {
        UINT_PTR a[] = {a0, a1, a2, a3, a4};
        return Dispatch(ID, a, 5);
    }
};

// Picks the thunk by argument count: FAKE_ENTRY(X, 2) becomes {NVAPI_ID_X, 2,
// &Thunk<NVAPI_ID_X>::F2}. With __cdecl the caller clears the stack, but n must still match the
// arguments really passed, or Dispatch sees the wrong ones.
#define FAKE_ENTRY(name, n) {NVAPI_ID_##name, n, reinterpret_cast<void*>(&Thunk<NVAPI_ID_##name>::F##n)}

const FAKE_ENTRY_INFO g_entries[] = {
#include "FakeNvApiTable.inc"
};
const DWORD g_dwEntryCount = sizeof(g_entries) / sizeof(g_entries[0]);

struct FAKE_STATE
{
    DWORD dwEntryCount;
    DWORD dwTotalCalls;
    DWORD dwLogCount;
    FAKENVAPI_CALL log[FAKENVAPI_MAX_LOG];
    // One pool shared by the scripts of all ids, so it is passed to each AddAnswer and Answer
    // call.
    FAKE_POOL pool;
    ID_STATE ids[sizeof(g_entries) / sizeof(g_entries[0])];
};

// View of the mapping for the current load of the module; DllMain drops it and State maps it again
// after the next load.
FAKE_STATE* g_pState = nullptr;

// The state lives in a named mapping of this process whose handle is never closed, so
// that it survives the fake being unloaded between the calls of a test.
FAKE_STATE* State()
{
    if (g_pState)
        return g_pState;
    char szName[64];
    // The process id keeps test processes that run side by side from sharing state.
    snprintf(szName, sizeof(szName), "Local\\gpuhal_fake_nvapi_%lu", GetCurrentProcessId());
    HANDLE hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FAKE_STATE), szName);
    if (!hMapping)
        return nullptr;
    // Must be read before another API call changes the last error. When the mapping already
    // exists, its contents are left as the earlier load wrote them.
    bool bNew = GetLastError() != ERROR_ALREADY_EXISTS;
    g_pState = (FAKE_STATE*)MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(FAKE_STATE));
    if (g_pState && bNew)
        g_pState->dwEntryCount = g_dwEntryCount;
    return g_pState;
}

int FindEntry(DWORD dwId)
{
    for (DWORD i = 0; i < g_dwEntryCount; i++)
        if (g_entries[i].dwId == dwId)
            return (int)i;
    return -1;
}

// Every thunk ends here. Counting comes first and logging last, so a refused call is still counted
// and the log entry can carry the final status.
int Dispatch(DWORD dwId, const UINT_PTR* args, DWORD dwArgCount)
{
    FAKE_STATE* pState = State();
    int nEntry = FindEntry(dwId);
    if (!pState || nEntry < 0)
        return -1;
    ID_STATE& id = pState->ids[nEntry];
    id.dwCalls++;
    pState->dwTotalCalls++;

    // Captured before the answer is made, because a handler or script may write into the same
    // record.
    if (id.bCapture && id.dwCaptureArg < dwArgCount && args[id.dwCaptureArg])
    {
        // Clamped to the buffer: a request for 20000 bytes stores 16384.
        id.cbCaptured = id.cbCapture < FAKENVAPI_MAX_CAPTURE ? id.cbCapture : FAKENVAPI_MAX_CAPTURE;
        memcpy(id.capture, (const void*)args[id.dwCaptureArg], id.cbCaptured);
    }

    int nStatus = 0;
    if (RefusesVersion(id, args, dwArgCount))
        nStatus = FAKE_INCOMPATIBLE_STRUCT_VERSION;
    else if (id.pfnHandler)
        nStatus = id.pfnHandler(id.pContext, dwId, args, dwArgCount);
    else
        nStatus = id.script.Answer(pState->pool, args, dwArgCount);

    // Once the log holds 512 calls, further ones are answered and counted but no longer logged.
    if (pState->dwLogCount < FAKENVAPI_MAX_LOG)
    {
        FAKENVAPI_CALL& call = pState->log[pState->dwLogCount++];
        call.dwId = dwId;
        call.dwArgCount = dwArgCount;
        // Clears the unused slots, so a two-argument call logs zeros in the other four.
        memset(call.args, 0, sizeof(call.args));
        for (DWORD i = 0; i < dwArgCount && i < FAKENVAPI_MAX_ARGS; i++)
            call.args[i] = args[i];
        call.nStatus = nStatus;
    }
    return nStatus;
}

// Null when the id is not in the table or the shared block could not be mapped; the control
// functions then do nothing or return 0.
ID_STATE* IdState(DWORD dwId)
{
    FAKE_STATE* pState = State();
    int nEntry = FindEntry(dwId);
    return pState && nEntry >= 0 ? &pState->ids[nEntry] : nullptr;
}
}  // namespace

extern "C" __declspec(dllexport) void* __cdecl nvapi_QueryInterface(unsigned int dwId)
{
    int nEntry = FindEntry(dwId);
    ID_STATE* pId = IdState(dwId);
    if (nEntry < 0 || !pId)
        return nullptr;
    // Counted before the resolvable check, so a query answered with null counts too.
    pId->dwQueries++;
    return pId->bUnresolvable ? nullptr : g_entries[nEntry].pFunction;
}

extern "C" __declspec(dllexport) void FakeNvApi_Reset()
{
    FAKE_STATE* pState = State();
    // Drops counts, log, handlers, scripts, captures and version checks of every id at once, and
    // makes all ids resolvable again.
    if (pState)
        memset(pState, 0, sizeof(FAKE_STATE));
}

extern "C" __declspec(dllexport) void FakeNvApi_SetResolvable(DWORD dwId, int bResolvable)
{
    if (ID_STATE* pId = IdState(dwId))
        pId->bUnresolvable = !bResolvable;
}

extern "C" __declspec(dllexport) void FakeNvApi_SetStatus(DWORD dwId, const int* pStatuses, DWORD dwCount)
{
    if (ID_STATE* pId = IdState(dwId))
        pId->script.SetStatuses(pStatuses, dwCount);
}

extern "C" __declspec(dllexport) void FakeNvApi_SetAnswer(DWORD dwId, DWORD dwArg, DWORD dwOffset, const void* pData,
                                                          DWORD cbData)
{
    FAKE_STATE* pState = State();
    ID_STATE* pId = IdState(dwId);
    if (pState && pId)
        pId->script.AddAnswer(pState->pool, dwArg, dwOffset, pData, cbData);
}

extern "C" __declspec(dllexport) void FakeNvApi_SetHandler(DWORD dwId, PFN_FAKENVAPI_HANDLER pfnHandler, void* pContext)
{
    if (ID_STATE* pId = IdState(dwId))
    {
        // A null handler hands the id back to its script, since Dispatch looks at the pointer on
        // each call.
        pId->pfnHandler = pfnHandler;
        pId->pContext = pContext;
    }
}

extern "C" __declspec(dllexport) void FakeNvApi_SetAcceptedVersion(DWORD dwId, DWORD dwArg, DWORD dwVersionWord)
{
    if (ID_STATE* pId = IdState(dwId))
    {
        pId->bVersionChecked = 1;
        pId->dwVersionArg = dwArg;
        pId->dwAcceptedVersion = dwVersionWord;
    }
}

extern "C" __declspec(dllexport) void FakeNvApi_SetCapture(DWORD dwId, DWORD dwArg, DWORD cbSize)
{
    if (ID_STATE* pId = IdState(dwId))
    {
        pId->bCapture = 1;
        pId->dwCaptureArg = dwArg;
        // The size is clamped in Dispatch, not here. The caller's memory must be readable for that
        // many bytes.
        pId->cbCapture = cbSize;
    }
}

extern "C" __declspec(dllexport) DWORD FakeNvApi_GetCapture(DWORD dwId, void* pBuffer, DWORD cbBuffer)
{
    ID_STATE* pId = IdState(dwId);
    if (!pId)
        return 0;
    // Copies the smaller of the two sizes: 100 captured bytes and a 64-byte buffer give 64. The
    // result is 0 when nothing was captured.
    DWORD cb = pId->cbCaptured < cbBuffer ? pId->cbCaptured : cbBuffer;
    memcpy(pBuffer, pId->capture, cb);
    return cb;
}

extern "C" __declspec(dllexport) DWORD FakeNvApi_GetCallCount(DWORD dwId)
{
    ID_STATE* pId = IdState(dwId);
    return pId ? pId->dwCalls : 0;
}

extern "C" __declspec(dllexport) DWORD FakeNvApi_GetQueryCount(DWORD dwId)
{
    ID_STATE* pId = IdState(dwId);
    return pId ? pId->dwQueries : 0;
}

extern "C" __declspec(dllexport) DWORD FakeNvApi_GetTotalCallCount()
{
    FAKE_STATE* pState = State();
    return pState ? pState->dwTotalCalls : 0;
}

extern "C" __declspec(dllexport) int FakeNvApi_GetCall(DWORD dwIndex, FAKENVAPI_CALL* pCall)
{
    FAKE_STATE* pState = State();
    // Valid indexes follow the logged calls, not the total count, which can be higher once the log
    // is full.
    if (!pState || dwIndex >= pState->dwLogCount)
        return 0;
    *pCall = pState->log[dwIndex];
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_DETACH && g_pState)
    {
        // Only the view goes away. The open mapping handle keeps the block alive, so the next load
        // finds the same state.
        UnmapViewOfFile(g_pState);
        g_pState = nullptr;
    }
    return TRUE;
}
