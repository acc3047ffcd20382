// Fuzzes what the AMD display library answers: the fake ADL library answers every call
// from the input, read as one stream of bytes. Per call, a byte picks the status (one in
// sixteen an error); then each argument is answered after its declared type:
//   int*        a word of the stream (counts, capabilities, readings);
//   T* record   sizeof(T) bytes of the stream; a performance level record as many as
//               its size field says (the caller sized it for its levels), and a buffer
//               followed by a byte size (the adapter information array) that many;
//   char*       after a byte size, that many bytes (a registry string);
//   T** list    a list the library's allocator makes for the count the call answered
//               last (-1 to 199 entries), filled from the stream;
//   a context   a handle.
// The adapter count is the stream's next byte (mostly below 8); seven in eight adapters
// are given AMD's vendor number. Then CHAL::Init and every GPU's readings
// through the facade: no more GPUs than the adapters the library listed.
#include <cstring>
#include <type_traits>

#include "FuzzDriver.h"
#include "FuzzFacade.h"
#include "VeltraOSVersion.h"
#include "amd/AdlTestSupport.h"

namespace
{
enum ADL_ARG_KIND
{
    ARG_VALUE,      // passed by value, or read-only: nothing answered
    ARG_INT,        // int*
    ARG_RECORD,     // T*
    ARG_LEVELS,     // a performance level record: its size field gives its size
    ARG_CHARS,      // char*
    ARG_LIST,       // T**
    ARG_CONTEXT     // ADL_CONTEXT_HANDLE*
};

struct ADL_ARG
{
    ADL_ARG_KIND kind;
    size_t cbElement;
};

template <class T>
ADL_ARG Describe()
{
    typedef typename std::remove_pointer<T>::type P;
    if constexpr (!std::is_pointer<T>::value || std::is_const<P>::value || std::is_void<P>::value ||
                  std::is_function<P>::value)
        return {ARG_VALUE, 0};
    else if constexpr (std::is_same<P, int>::value)
        return {ARG_INT, sizeof(int)};
    else if constexpr (std::is_same<P, char>::value)
        return {ARG_CHARS, 1};
    else if constexpr (std::is_same<P, ADL_CONTEXT_HANDLE>::value)
        return {ARG_CONTEXT, sizeof(ADL_CONTEXT_HANDLE)};
    else if constexpr (std::is_pointer<P>::value)
        return {ARG_LIST, sizeof(typename std::remove_pointer<P>::type)};
    else if constexpr (std::is_same<P, ADLODPerformanceLevels>::value ||
                       std::is_same<P, ADLODNPerformanceLevels>::value ||
                       std::is_same<P, ADLODNPerformanceLevelsX2>::value)
        return {ARG_LEVELS, sizeof(P)};
    else
        return {ARG_RECORD, sizeof(P)};
}

const DWORD kMaxArgs = FAKEADL_MAX_ARGS;

struct ADL_SIGNATURE
{
    DWORD dwCount;
    ADL_ARG args[kMaxArgs];
};

template <class F>
struct SignatureOf;
template <class... A>
struct SignatureOf<int(A...)>
{
    static ADL_SIGNATURE Get()
    {
        static_assert(sizeof...(A) <= kMaxArgs, "more arguments than the fake keeps");
        ADL_SIGNATURE signature = {(DWORD)sizeof...(A), {Describe<A>()...}};
        return signature;
    }
};

#define FUZZ_ADL_SIGNATURE(kind, name, params, args) SignatureOf<int params>::Get(),
const ADL_SIGNATURE g_signatures[ADL_EP_COUNT] = {ADL_INTERFACE_ENTRY_POINTS(FUZZ_ADL_SIGNATURE)};
#undef FUZZ_ADL_SIGNATURE

// The largest buffer a byte size or size field is believed for.
const DWORD kMaxBuffer = 1024 * 1024;

// The answers of one input.
struct ANSWER_STREAM : CFuzzAnswerStream
{
    DWORD dwListedAdapters;
    ADL_MAIN_MALLOC_CALLBACK pfnAlloc;

    // Into writable memory of a believable size only.
    void FillBuffer(void* p, size_t cb)
    {
        if (p && cb <= kMaxBuffer && !IsBadWritePtr(p, cb))
            Fill(p, cb);
    }
} g_stream;

void AnswerList(UINT_PTR arg, size_t cbElement, int nCount)
{
    void** ppList = reinterpret_cast<void**>(arg);
    if (IsBadWritePtr(ppList, sizeof(void*)))
        return;
    *ppList = NULL;
    if (nCount <= 0 || !g_stream.pfnAlloc)
        return;
    *ppList = g_stream.pfnAlloc((int)(cbElement * (size_t)nCount));
    g_stream.FillBuffer(*ppList, cbElement * (size_t)nCount);
}

int Answer(void*, DWORD dwEntryPoint, const UINT_PTR* args, DWORD dwArgs)
{
    if (dwEntryPoint >= ADL_EP_COUNT)
        return ADL_ERR;
    if ((dwEntryPoint == ADL_EP_ADL_Main_Control_Create || dwEntryPoint == ADL_EP_ADL2_Main_Control_Create) && dwArgs)
        g_stream.pfnAlloc = reinterpret_cast<ADL_MAIN_MALLOC_CALLBACK>(args[0]);
    if ((g_stream.Next() & 0x0F) == 0x0F)
        return ADL_ERR;
    if (dwEntryPoint == ADL_EP_ADL_Adapter_NumberOfAdapters_Get && dwArgs == 1 && args[0])
    {
        // Mostly a few adapters, now and then up to 255.
        BYTE b = g_stream.Next();
        DWORD dwCount = b < 0xF0 ? b % 8 : b;
        if (g_stream.dwListedAdapters == 0xFFFFFFFF || dwCount > g_stream.dwListedAdapters)
            g_stream.dwListedAdapters = dwCount;
        *reinterpret_cast<int*>(args[0]) = (int)dwCount;
        return ADL_OK;
    }
    if (dwEntryPoint == ADL_EP_ADL_Adapter_AdapterInfo_Get && dwArgs == 2 && args[0] && (int)args[1] > 0)
    {
        // Most adapters are AMD's (the library takes no other): their GPUs are read.
        AdapterInfo* pInfo = reinterpret_cast<AdapterInfo*>(args[0]);
        DWORD dwCount = (DWORD)args[1] / sizeof(AdapterInfo);
        g_stream.FillBuffer(pInfo, (size_t)(DWORD)args[1]);
        for (DWORD i = 0; i < dwCount && !IsBadWritePtr(&pInfo[i], sizeof(AdapterInfo)); i++)
            if (g_stream.Next() & 7)
                pInfo[i].iVendorID = 0x1002;
        return ADL_OK;
    }
    const ADL_SIGNATURE& signature = g_signatures[dwEntryPoint];
    int nLastCount = 0;
    for (DWORD a = 0; a < dwArgs && a < signature.dwCount; a++)
    {
        const ADL_ARG& arg = signature.args[a];
        void* p = reinterpret_cast<void*>(args[a]);
        // A buffer whose byte size the next (or, for characters, the previous) argument gives.
        bool bSizedAfter = a + 1 < signature.dwCount && signature.args[a + 1].kind == ARG_VALUE;
        bool bSizedBefore = a > 0 && signature.args[a - 1].kind == ARG_VALUE;
        if (!p)
            continue;
        switch (arg.kind)
        {
        case ARG_VALUE:
            break;
        case ARG_INT:
            if (!IsBadWritePtr(p, sizeof(int)))
            {
                // Counts are mostly small, now and then negative or huge.
                BYTE b = g_stream.Next();
                nLastCount = b < 0xF0 ? (int)(b % 200) - (b == 0xEF ? 201 : 0) : (int)g_stream.NextWord();
                *static_cast<int*>(p) = nLastCount;
            }
            break;
        case ARG_RECORD:
            g_stream.FillBuffer(p, bSizedAfter ? (size_t)(DWORD)args[a + 1] : arg.cbElement);
            break;
        case ARG_LEVELS:
        {
            int nSize = 0;
            if (IsBadReadPtr(p, sizeof(int)))
                break;
            memcpy(&nSize, p, sizeof(int));
            size_t cb = nSize >= (int)arg.cbElement ? (size_t)nSize : arg.cbElement;
            g_stream.FillBuffer(static_cast<BYTE*>(p) + sizeof(int), cb - sizeof(int));
            break;
        }
        case ARG_CHARS:
            if (bSizedBefore)
                g_stream.FillBuffer(p, (size_t)(DWORD)args[a - 1]);
            break;
        case ARG_LIST:
            AnswerList(args[a], arg.cbElement, nLastCount > 199 ? 199 : nLastCount);
            break;
        case ARG_CONTEXT:
            if (!IsBadWritePtr(p, sizeof(ADL_CONTEXT_HANDLE)))
                *static_cast<ADL_CONTEXT_HANDLE*>(p) = reinterpret_cast<ADL_CONTEXT_HANDLE>(0x5000);
            break;
        }
    }
    return ADL_OK;
}

int Run(const std::string& input)
{
    g_stream.Start(input);
    g_stream.dwListedAdapters = 0xFFFFFFFF;
    g_stream.pfnAlloc = NULL;
    CVeltraTestMode::Reset();
    CVeltraTestMode::SetSystemFolder(FakesFolder().c_str());
    g_osVersion.SetOverride(10, 0, 19045, VER_PLATFORM_WIN32_NT);
    // One reference to the fake for the whole input: its control calls then do not load
    // and unload it each.
    HMODULE hFake = LoadLibraryA((FakesFolder() + "\\atiadlxx.dll").c_str());
    FakeAdl::Reset();
    for (DWORD dwEntryPoint = 0; dwEntryPoint < ADL_EP_COUNT; dwEntryPoint++)
        FakeAdl::SetHandler(dwEntryPoint, Answer, NULL);
    int nResult = 1;
    {
        CTestHost host;
        host.m_initWrappers = [](CTestHost& h) { h.m_pATIADLWrapper = new CATIADLWrapper(); };
        host.Init(0, 0, 0);
        DWORD dwListed = g_stream.dwListedAdapters == 0xFFFFFFFF ? 0 : g_stream.dwListedAdapters;
        nResult = FuzzReadHostGpus(host, std::min<DWORD>(dwListed, ATIADL_MAX_GPUS), "listed adapters");
        host.Uninit();
    }
    FakeAdl::Reset();
    if (hFake)
        FreeLibrary(hFake);
    CVeltraTestMode::Reset();
    g_osVersion.ClearOverride();
    return nResult;
}
}  // namespace

int main(int argc, char** argv)
{
    return FuzzMain(argc, argv, {"adl_driver", FUZZ_BINARY, Run});
}
