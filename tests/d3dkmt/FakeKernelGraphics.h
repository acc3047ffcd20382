// A programmable stand-in for the kernel graphics statistics of GDI32.DLL: installs
// itself as the module loader of CD3DKMTInterface and answers the D3DKMT calls from the
// adapters a test describes, in the request layout of the Windows version the test
// chose (which it also sets as the shared version override).
#pragma once

#include <windows.h>

#include <string.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "VeltraOSVersion.h"
#include "core/D3DKMTInterface.h"
#include "core/D3DKMTRecords.h"

// A segment's place in FakeAdapter::segments is the QueryId that selects it.
struct FakeSegment
{
    // Cut to the low 32 bits in the WIN7 and VISTA replies: 0x100000010 is reported there as 0x10.
    ULONGLONG resident;
    ULONG aperture;
    // Fails the single-segment query of WIN7 and WIN8; the segment still counts in NbSegments, and
    // a built VISTA block contains it as usual.
    bool fails;
};

// A default adapter succeeds at everything. Status fields act as failures when negative, which is
// how NTSTATUS marks errors.
struct FakeAdapter
{
    std::string devicePath;  // opened by D3DKMTOpenAdapterFromDeviceName
    std::string gdiName;     // opened by D3DKMTOpenAdapterFromGdiDisplayName
    // Selects the adapter in WIN7 and WIN8 statistics, which use no handle. If two adapters share
    // a value, the first one answers.
    LUID luid = {0, 0};
    NTSTATUS openStatus = 0;
    // Fails the adapter-level query on WIN7 and WIN8, but not their node and segment queries; on
    // VISTA it fails the whole request.
    NTSTATUS adapterQueryStatus = 0;
    std::vector<ULONGLONG> nodeTimes;
    // These nodes still count in NodeCount, so a caller meets the failure in the middle of its
    // node loop.
    std::set<DWORD> failingNodes;
    std::vector<FakeSegment> segments;
    // Windows 6.0: when set, the reply block as is; else one built from the nodes and
    // segments above.
    std::vector<BYTE> vistaBlock;
    // Windows 6.0: when nonzero, the total size the second (full) reply states.
    DWORD vistaReplyTotal = 0;
    ULONGLONG dedicatedSize = 0;
    ULONGLONG sharedSize = 0;
    NTSTATUS adapterInfoStatus = 0;
};

// The replaced loader functions and exports are plain function pointers without a context
// argument, so they reach the test's data through the single instance from Get(). A test calls
// Install, describes adapters, runs the library and calls Uninstall; state left behind would carry
// over to the next test.
class FakeKernelGraphics
{
public:
    // WIN8 also serves every later version. It differs from WIN7 in the segment record alone,
    // while VISTA uses another request altogether.
    enum Layout
    {
        NONE,
        VISTA,
        WIN7,
        WIN8
    };

    static FakeKernelGraphics& Get()
    {
        static FakeKernelGraphics instance;
        return instance;
    }

    // Installs the fake loader, Windows 10 and no adapters.
    void Install()
    {
        Reset();
        g_d3dkmtModuleLoader.pfnLoadLibraryA = &FakeLoadLibraryA;
        g_d3dkmtModuleLoader.pfnGetProcAddress = &FakeGetProcAddress;
        g_d3dkmtModuleLoader.pfnFreeLibrary = &FakeFreeLibrary;
        // Needed after Reset, which leaves the layout and version override as they were.
        SetWindows(10, 0);
    }

    void Uninstall()
    {
        // Puts the real loader back and drops the version override, so later tests see the actual
        // system.
        g_d3dkmtModuleLoader = g_d3dkmtSystemModuleLoader;
        g_osVersion.ClearOverride();
        Reset();
    }

    // Clears adapters, failures, logs and counters, which invalidates references obtained from
    // AddAdapter.
    void Reset()
    {
        adapters.clear();
        missingExports.clear();
        loadFails = false;
        loadCount = freeCount = openCount = closeCount = statisticsCalls = 0;
        vistaRequestSizes.clear();
        opened.clear();
    }

    // The version the library sees and the request layout this fake expects.
    void SetWindows(DWORD major, DWORD minor, DWORD platform = VER_PLATFORM_WIN32_NT)
    {
        // Override and layout are set together so that library and fake agree on the record: 5.1
        // gives NONE, 6.0 VISTA, 6.1 WIN7, and 6.2 or 10.0 WIN8.
        g_osVersion.SetOverride(major, minor, 0, platform);
        if (platform != VER_PLATFORM_WIN32_NT || major < 6)
            layout = NONE;
        else if (major == 6 && minor == 0)
            layout = VISTA;
        else if (major == 6 && minor == 1)
            layout = WIN7;
        else
            layout = WIN8;
    }

    // Null names become empty and match no open request. The returned reference stays valid while
    // more adapters are added, so a test can go on filling it in.
    FakeAdapter& AddAdapter(const char* devicePath, const char* gdiName, DWORD luidLow)
    {
        FakeAdapter a;
        a.devicePath = devicePath ? devicePath : "";
        a.gdiName = gdiName ? gdiName : "";
        a.luid.LowPart = luidLow;
        a.luid.HighPart = 0;
        adapters.push_back(a);
        return adapters.back();
    }

    // The reply block of the Vista request for an adapter's nodes and segments.
    static std::vector<BYTE> BuildVistaBlock(const FakeAdapter& a)
    {
        // The block is a 32-byte header, 64 bytes for the adapter, 48 per segment and 200 per
        // node, in that order. Two segments and three nodes take 32 + 64 + 96 + 600 = 792 bytes.
        // Bytes not set below stay zero because resize clears them.
        const DWORD adapterSize = 64;
        const DWORD segmentSize = 48;
        std::vector<BYTE> block(32 + adapterSize);
        for (size_t i = 0; i < a.segments.size(); ++i)
        {
            size_t at = block.size();
            block.resize(at + segmentSize);
            PutWord(block, at, 1);
            PutWord(block, at + 4, segmentSize);
            PutWord(block, at + 16, (DWORD)a.segments[i].resident);
        }
        for (size_t n = 0; n < a.nodeTimes.size(); ++n)
        {
            size_t at = block.size();
            block.resize(at + 200);
            // The running time sits 24 bytes into the node's part.
            PutQword(block, at + 24, a.nodeTimes[n]);
        }
        // The header comes last because its total at offset 4 is known once all parts are
        // appended.
        PutWord(block, 0, 1);
        PutWord(block, 4, (DWORD)block.size());
        PutWord(block, 16, (DWORD)a.segments.size());
        PutWord(block, 20, (DWORD)a.nodeTimes.size());
        PutWord(block, 32, 1);
        PutWord(block, 36, adapterSize);
        return block;
    }

    // Grows the block when the value would not fit, so a test can start from an empty vector:
    // writing at 20 makes it 24 bytes long. memcpy allows any alignment.
    static void PutWord(std::vector<BYTE>& block, size_t at, DWORD value)
    {
        if (block.size() < at + 4)
            block.resize(at + 4);
        memcpy(&block[at], &value, 4);
    }
    static void PutQword(std::vector<BYTE>& block, size_t at, ULONGLONG value)
    {
        if (block.size() < at + 8)
            block.resize(at + 8);
        memcpy(&block[at], &value, 8);
    }

    std::deque<FakeAdapter> adapters;  // stable references for AddAdapter
    // Exports listed here resolve to NULL, as on a system that lacks them.
    std::set<std::string> missingExports;
    bool loadFails = false;
    Layout layout = WIN8;
    // Counts successful loads, to be compared with freeCount; openCount and closeCount pair up in
    // the same way.
    int loadCount = 0;
    int freeCount = 0;
    int openCount = 0;
    int closeCount = 0;
    // Counts failed calls too.
    int statisticsCalls = 0;
    // Buffer sizes of VISTA requests with a valid handle, type and buffer, in call order,
    // including those that then fail by adapterQueryStatus.
    std::vector<UINT> vistaRequestSizes;
    std::vector<std::string> opened;  // "path:" or "gdi:" followed by the name

private:
    // Just a marker to compare with; it refers to no loaded module and must not reach the real
    // loader functions.
    static HMODULE FakeModule() { return reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x5A5A0000)); }

    // Keeps the low byte of each character, which suits ASCII names. Null gives an empty string.
    static std::string Narrow(const WCHAR* w)
    {
        std::string s;
        for (; w && *w; ++w)
            s += (char)*w;
        return s;
    }

    // Handles are position + 1, so 0 is never valid. They are not tracked as open or closed; tests
    // compare the two counters instead.
    FakeAdapter* ByHandle(D3DKMT_HANDLE h)
    {
        return h >= 1 && h <= adapters.size() ? &adapters[h - 1] : nullptr;
    }
    FakeAdapter* ByLuid(const LUID& luid)
    {
        for (auto& a : adapters)
            if (a.luid.LowPart == luid.LowPart && a.luid.HighPart == luid.HighPart)
                return &a;
        return nullptr;
    }

    static HMODULE WINAPI FakeLoadLibraryA(LPCSTR name)
    {
        FakeKernelGraphics& f = Get();
        // The name is compared without regard to case, and a refused load is not counted.
        if (f.loadFails || !name || lstrcmpiA(name, "GDI32.DLL") != 0)
            return NULL;
        ++f.loadCount;
        return FakeModule();
    }

    static BOOL WINAPI FakeFreeLibrary(HMODULE module)
    {
        if (module == FakeModule())
            ++Get().freeCount;
        return TRUE;
    }

    template <class T>
    static FARPROC AsFarProc(T p)
    {
        // The step through void (*)(void) avoids GCC's warning about casts between unlike function
        // types.
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)(void)>(p));
    }

    static FARPROC WINAPI FakeGetProcAddress(HMODULE module, LPCSTR name)
    {
        FakeKernelGraphics& f = Get();
        // The name has to be a string; an ordinal would be read as a pointer.
        if (module != FakeModule() || f.missingExports.count(name))
            return NULL;
        std::string n = name;
        if (n == "D3DKMTOpenAdapterFromDeviceName")
            return AsFarProc(&OpenFromDeviceName);
        if (n == "D3DKMTOpenAdapterFromGdiDisplayName")
            return AsFarProc(&OpenFromGdiName);
        if (n == "D3DKMTCloseAdapter")
            return AsFarProc(&CloseAdapter);
        if (n == "D3DKMTQueryStatistics")
            return AsFarProc(&QueryStatistics);
        if (n == "D3DKMTQueryAdapterInfo")
            return AsFarProc(&QueryAdapterInfo);
        return NULL;
    }

    // Opens the first adapter whose name field (device path or GDI name) is the given
    // non-empty name, logging the request as tag followed by the name.
    template <class TOpenRecord>
    static NTSTATUS OpenByName(TOpenRecord* p, const std::string& name, std::string FakeAdapter::*field, const char* tag)
    {
        FakeKernelGraphics& f = Get();
        // Logged before the lookup, so the log also shows failed attempts and the order in which
        // names were tried.
        f.opened.push_back(tag + name);
        for (size_t i = 0; i < f.adapters.size(); ++i)
            if (!(f.adapters[i].*field).empty() && f.adapters[i].*field == name)
            {
                // A failing adapter ends the search; a later one with the same name is not tried.
                if (f.adapters[i].openStatus < 0)
                    return f.adapters[i].openStatus;
                ++f.openCount;
                p->hAdapter = (D3DKMT_HANDLE)(i + 1);
                p->AdapterLuid = f.adapters[i].luid;
                return 0;
            }
        return (NTSTATUS)0xC000000DL;
    }

    static NTSTATUS APIENTRY OpenFromDeviceName(D3DKMT_OPENADAPTERFROMDEVICENAME* p)
    {
        return OpenByName(p, Narrow(p->pDeviceName), &FakeAdapter::devicePath, "path:");
    }

    static NTSTATUS APIENTRY OpenFromGdiName(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME* p)
    {
        return OpenByName(p, Narrow(p->DeviceName), &FakeAdapter::gdiName, "gdi:");
    }

    static NTSTATUS APIENTRY CloseAdapter(const D3DKMT_CLOSEADAPTER* p)
    {
        FakeKernelGraphics& f = Get();
        if (!f.ByHandle(p->hAdapter))
            return (NTSTATUS)0xC0000008L;
        ++f.closeCount;
        return 0;
    }

    static NTSTATUS APIENTRY QueryStatistics(void* record)
    {
        FakeKernelGraphics& f = Get();
        ++f.statisticsCalls;
        // The export has one name on all versions but takes a different record, so the chosen
        // layout decides how the pointer is read.
        if (f.layout == VISTA)
            return f.QueryVista(static_cast<D3DKMT_QUERYSTATISTICS_VISTA*>(record));
        if (f.layout == NONE)
            return (NTSTATUS)0xC0000002L;
        D3DKMT_QUERYSTATISTICS* q = static_cast<D3DKMT_QUERYSTATISTICS*>(record);
        FakeAdapter* a = f.ByLuid(q->AdapterLuid);
        // Answers system-wide queries alone; one for a specific process is refused.
        if (!a || q->hProcess != NULL)
            return (NTSTATUS)0xC000000DL;
        switch (q->Type)
        {
        case D3DKMT_QUERYSTATISTICS_ADAPTER:
            if (a->adapterQueryStatus < 0)
                return a->adapterQueryStatus;
            q->QueryResult.AdapterInformation.NbSegments = (ULONG)a->segments.size();
            q->QueryResult.AdapterInformation.NodeCount = (ULONG)a->nodeTimes.size();
            return 0;
        case D3DKMT_QUERYSTATISTICS_NODE:
            if (q->QueryId >= a->nodeTimes.size() || a->failingNodes.count(q->QueryId))
                return (NTSTATUS)0xC000000DL;
            q->QueryResult.NodeInformation.RunningTime = a->nodeTimes[q->QueryId];
            return 0;
        case D3DKMT_QUERYSTATISTICS_SEGMENT:
        {
            if (q->QueryId >= a->segments.size() || a->segments[q->QueryId].fails)
                return (NTSTATUS)0xC000000DL;
            const FakeSegment& s = a->segments[q->QueryId];
            // BytesResident is a 32-bit field in the WIN7 record, so the reply must go through the
            // matching view of the union for Aperture to be found as well.
            if (f.layout == WIN7)
            {
                q->QueryResult.SegmentInformationV1.BytesResident = (ULONG)s.resident;
                q->QueryResult.SegmentInformationV1.Aperture = s.aperture;
            }
            else
            {
                q->QueryResult.SegmentInformation.BytesResident = s.resident;
                q->QueryResult.SegmentInformation.Aperture = s.aperture;
            }
            return 0;
        }
        default:
            return (NTSTATUS)0xC000000DL;
        }
    }

    // Serves both steps of the VISTA exchange: a 32-byte request gets the header with the total
    // size, and a larger one gets the rest.
    NTSTATUS QueryVista(D3DKMT_QUERYSTATISTICS_VISTA* r)
    {
        FakeAdapter* a = ByHandle(r->hAdapter);
        if (!a || r->Type != 0 || !r->pBuffer)
            return (NTSTATUS)0xC000000DL;
        vistaRequestSizes.push_back(r->BufferSize);
        if (a->adapterQueryStatus < 0)
            return a->adapterQueryStatus;
        std::vector<BYTE> block = a->vistaBlock.empty() ? BuildVistaBlock(*a) : a->vistaBlock;
        // Changes the stated total in the full reply only, so a test can make it disagree with the
        // header read first. The edit is made on a local copy.
        if (a->vistaReplyTotal && r->BufferSize != 32)
            PutWord(block, 4, a->vistaReplyTotal);
        // Copies no more than the caller's buffer holds and still reports success when the block
        // is cut short.
        size_t n = block.size() < r->BufferSize ? block.size() : r->BufferSize;
        if (n)
            memcpy(r->pBuffer, block.data(), n);
        return 0;
    }

    static NTSTATUS APIENTRY QueryAdapterInfo(const D3DKMT_QUERYADAPTERINFO* p)
    {
        FakeKernelGraphics& f = Get();
        FakeAdapter* a = f.ByHandle(p->hAdapter);
        // The size must match exactly, since the reply is written as a whole structure into the
        // caller's buffer.
        if (!a || p->Type != D3DKMT_QUERYADAPTERINFO_GETSEGMENTSIZE ||
            p->PrivateDriverDataSize != sizeof(D3DKMT_SEGMENTSIZEINFO))
            return (NTSTATUS)0xC000000DL;
        if (a->adapterInfoStatus < 0)
            return a->adapterInfoStatus;
        D3DKMT_SEGMENTSIZEINFO* s = static_cast<D3DKMT_SEGMENTSIZEINFO*>(p->pPrivateDriverData);
        s->DedicatedVideoMemorySize = a->dedicatedSize;
        s->DedicatedSystemMemorySize = 0;
        s->SharedSystemMemorySize = a->sharedSize;
        return 0;
    }
};
