// The fake ADL library: every entry point of the binding table, answered as each test
// scripts it through the exported FakeAdl_ control functions. Built in variants: the
// full fake exports everything; the others export only the entry points their
// module-definition file names (FAKEADL_DEF_EXPORTS).
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "ATIADLInterfaceEntryPoints.h"
#include "FakeScript.h"
#include "adl/FakeAdlControl.h"

#ifdef FAKEADL_DEF_EXPORTS
#define FAKEADL_EXPORT
#else
#define FAKEADL_EXPORT __declspec(dllexport)
#endif

namespace
{
struct ENTRY_STATE
{
    FAKE_SCRIPT script;
    PFN_FAKEADL_HANDLER pfnHandler;
    void* pContext;
    DWORD dwCalls;
    FAKEADL_CALL lastCall;
};

struct FAKE_STATE
{
    DWORD dwTotalCalls;
    FAKE_POOL pool;
    ENTRY_STATE entries[ADL_EP_COUNT];
};

FAKE_STATE* g_pState = nullptr;

// The state lives in a named mapping of this process whose handle is never closed.
FAKE_STATE* State()
{
    // The cached pointer is good for one load of the library. DllMain clears it on unload, and the
    // next load maps the same block again.
    if (g_pState)
        return g_pState;
    char szName[64];
    // The process id in the name keeps test processes that run at the same time from sharing one
    // state.
    snprintf(szName, sizeof(szName), "Local\\gpuhal_fake_adl_%lu", GetCurrentProcessId());
    // Backed by the paging file, not a disk file. The first call creates the block filled with
    // zeros, which means nothing scripted; later calls under the same name open the existing block
    // with its contents. The open handle keeps the block alive while no view is mapped, so closing
    // it here would lose the state at the next unload.
    HANDLE hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FAKE_STATE), szName);
    if (!hMapping)
        return nullptr;
    g_pState = (FAKE_STATE*)MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(FAKE_STATE));
    return g_pState;
}

// Null for an unmapped state as well as for a number outside the table, so the control functions
// ignore a bad number or answer it with 0.
ENTRY_STATE* Entry(DWORD dwEntryPoint)
{
    FAKE_STATE* pState = State();
    return pState && dwEntryPoint < ADL_EP_COUNT ? &pState->entries[dwEntryPoint] : nullptr;
}

int Dispatch(DWORD dwEntryPoint, const UINT_PTR* args, DWORD dwArgCount)
{
    FAKE_STATE* pState = State();
    ENTRY_STATE* pEntry = Entry(dwEntryPoint);
    if (!pState || !pEntry)
        return ADL_ERR;
    // Counted before the answer is made, so a handler that asks for the count sees its own call
    // included.
    pEntry->dwCalls++;
    pState->dwTotalCalls++;

    // A handler replaces the script entirely: while one is set, no scripted status is used up.
    // Setting a null handler returns to the script where it stood.
    int nStatus = pEntry->pfnHandler ? pEntry->pfnHandler(pEntry->pContext, dwEntryPoint, args, dwArgCount)
                                     : pEntry->script.Answer(pState->pool, args, dwArgCount);

    // Recorded after the answer, so a handler that asks for the last call still gets the previous
    // one.
    FAKEADL_CALL& call = pEntry->lastCall;
    memset(&call, 0, sizeof(call));
    call.dwArgCount = dwArgCount;
    // Arguments past FAKEADL_MAX_ARGS are dropped, while dwArgCount keeps the real number: a call
    // with 10 leaves 8 in args.
    for (DWORD i = 0; i < dwArgCount && i < FAKEADL_MAX_ARGS; i++)
        call.args[i] = args[i];
    call.nStatus = nStatus;
    return nStatus;
}

// Goes through INT_PTR to keep the sign: -1 becomes all one bits at either pointer width and casts
// back to -1.
UINT_PTR ToArg(int nValue)
{
    return (UINT_PTR)(INT_PTR)nValue;
}

UINT_PTR ToArg(ADL_MAIN_MALLOC_CALLBACK pfn)
{
    return reinterpret_cast<UINT_PTR>(pfn);
}

template <class T>
UINT_PTR ToArg(T* p)
{
    return reinterpret_cast<UINT_PTR>(p);
}

// Gathers an entry point's arguments and dispatches them.
class CFakeCall
{
public:
    explicit CFakeCall(DWORD dwEntryPoint)
        : m_dwEntryPoint(dwEntryPoint)
    {
    }

    template <class... TArgs>
    int operator()(TArgs... args) const
    {
        // The extra element keeps the array from having zero length when an entry point takes no
        // arguments; it is not counted in the number passed on.
        UINT_PTR values[sizeof...(TArgs) + 1] = {ToArg(args)...};
        return Dispatch(m_dwEntryPoint, values, (DWORD)sizeof...(TArgs));
    }

private:
    DWORD m_dwEntryPoint;
};
}  // namespace

// Both params and args are parenthesised lists, so an args of (a, b) turns the body into
// CFakeCall(...)(a, b). A new row in the table gets its fake function from this alone, as long as
// ToArg accepts its argument types.
#define FAKEADL_DEFINE_ENTRY_POINT(kind, name, params, args) \
    extern "C" FAKEADL_EXPORT int __cdecl name params          \
    {                                                          \
        return CFakeCall(ADL_EP_##name) args;                  \
    }
ADL_INTERFACE_ENTRY_POINTS(FAKEADL_DEFINE_ENTRY_POINT)

extern "C" FAKEADL_EXPORT void FakeAdl_Reset()
{
    // Scripts and pool are cleared together because the answers refer to their bytes by pool
    // offset.
    FAKE_STATE* pState = State();
    if (pState)
        memset(pState, 0, sizeof(FAKE_STATE));
}

extern "C" FAKEADL_EXPORT void FakeAdl_SetStatus(DWORD dwEntryPoint, const int* pStatuses, DWORD dwCount)
{
    if (ENTRY_STATE* pEntry = Entry(dwEntryPoint))
        pEntry->script.SetStatuses(pStatuses, dwCount);
}

extern "C" FAKEADL_EXPORT void FakeAdl_SetAnswer(DWORD dwEntryPoint, DWORD dwArg, DWORD dwOffset, const void* pData,
                                                 DWORD cbData)
{
    // The pool is shared by the whole table, so large answers for one entry point leave less room
    // for the others.
    FAKE_STATE* pState = State();
    ENTRY_STATE* pEntry = Entry(dwEntryPoint);
    if (pState && pEntry)
        pEntry->script.AddAnswer(pState->pool, dwArg, dwOffset, pData, cbData);
}

// The raw pointers stay in the block across unloads, so the handler and its context must outlive
// their use, until they are replaced or reset.
extern "C" FAKEADL_EXPORT void FakeAdl_SetHandler(DWORD dwEntryPoint, PFN_FAKEADL_HANDLER pfnHandler, void* pContext)
{
    if (ENTRY_STATE* pEntry = Entry(dwEntryPoint))
    {
        pEntry->pfnHandler = pfnHandler;
        pEntry->pContext = pContext;
    }
}

extern "C" FAKEADL_EXPORT DWORD FakeAdl_GetCallCount(DWORD dwEntryPoint)
{
    ENTRY_STATE* pEntry = Entry(dwEntryPoint);
    return pEntry ? pEntry->dwCalls : 0;
}

extern "C" FAKEADL_EXPORT DWORD FakeAdl_GetTotalCallCount()
{
    FAKE_STATE* pState = State();
    return pState ? pState->dwTotalCalls : 0;
}

extern "C" FAKEADL_EXPORT int FakeAdl_GetLastCall(DWORD dwEntryPoint, FAKEADL_CALL* pCall)
{
    ENTRY_STATE* pEntry = Entry(dwEntryPoint);
    if (!pEntry || !pCall)
        return 0;
    *pCall = pEntry->lastCall;
    // Also 1 for an entry point that was not called since the reset; the record is then all zero,
    // and only the call count tells the difference.
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_DETACH && g_pState)
    {
        // Drops just this load's view; the contents stay in the block for the next load.
        UnmapViewOfFile(g_pState);
        g_pState = nullptr;
    }
    return TRUE;
}
