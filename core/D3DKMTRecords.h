// Records exchanged with the kernel graphics statistics functions of GDI32.DLL
// (D3DKMTOpenAdapterFromDeviceName and its siblings). Only the fields this library sets
// or reads are named; the rest is kept as reserved space so that every record has the
// size and the field offsets that the 32-bit kernel interface expects.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstddef>

typedef UINT D3DKMT_HANDLE;

// Status answered for an entry point that is not bound.
constexpr NTSTATUS D3DKMT_STATUS_NOT_IMPLEMENTED = (NTSTATUS)0xC0000002L;
// Status of a request this library refuses before calling the kernel (a name that does
// not fit the record, for example).
constexpr NTSTATUS D3DKMT_STATUS_INVALID_PARAMETER = (NTSTATUS)0xC000000DL;
constexpr NTSTATUS D3DKMT_STATUS_UNSUCCESSFUL = (NTSTATUS)0xC0000001L;

inline bool D3DKMT_SUCCEEDED(NTSTATUS status)
{
    return status >= 0;
}

// Longest device interface path and GDI display name (characters, with the terminator).
constexpr DWORD D3DKMT_DEVICE_PATH_CHARS = 260;
constexpr DWORD D3DKMT_GDI_NAME_CHARS = 32;

#pragma pack(push, 8)

struct D3DKMT_OPENADAPTERFROMDEVICENAME
{
    const WCHAR* pDeviceName;  // in: device interface path
    D3DKMT_HANDLE hAdapter;    // out
    LUID AdapterLuid;          // out
};

struct D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME
{
    WCHAR DeviceName[D3DKMT_GDI_NAME_CHARS];  // in: "\\.\DISPLAY1" and the like
    D3DKMT_HANDLE hAdapter;                   // out
    LUID AdapterLuid;                         // out
    UINT VidPnSourceId;                       // out, not used here
};

struct D3DKMT_CLOSEADAPTER
{
    D3DKMT_HANDLE hAdapter;
};

// Statistics query types used here.
enum
{
    D3DKMT_QUERYSTATISTICS_ADAPTER = 0,
    D3DKMT_QUERYSTATISTICS_SEGMENT = 3,
    D3DKMT_QUERYSTATISTICS_NODE = 5,
};

struct D3DKMT_QUERYSTATISTICS_ADAPTER_INFORMATION
{
    ULONG NbSegments;
    ULONG NodeCount;
};

// Segment result of Windows 7.
struct D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION_V1
{
    ULONG Reserved0[2];
    ULONG BytesResident;
    ULONG Reserved1[5];
    ULONG Aperture;  // 0 local video memory, 1 aperture (system memory seen by the GPU)
};

// Segment result of Windows 8 and later.
struct D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION
{
    ULONGLONG Reserved0[2];
    ULONGLONG BytesResident;
    ULONGLONG Reserved1[2];
    ULONG Aperture;
};

struct D3DKMT_QUERYSTATISTICS_NODE_INFORMATION
{
    ULONGLONG RunningTime;  // 100 ns units
};

union D3DKMT_QUERYSTATISTICS_RESULT
{
    D3DKMT_QUERYSTATISTICS_ADAPTER_INFORMATION AdapterInformation;
    D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION_V1 SegmentInformationV1;
    D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION SegmentInformation;
    D3DKMT_QUERYSTATISTICS_NODE_INFORMATION NodeInformation;
    BYTE Raw[776];
};

struct D3DKMT_QUERYSTATISTICS
{
    UINT Type;
    LUID AdapterLuid;
    HANDLE hProcess;
    D3DKMT_QUERYSTATISTICS_RESULT QueryResult;
    UINT QueryId;  // SegmentId or NodeId, by Type
    UINT Reserved;
};

// The request that D3DKMTQueryStatistics takes on Windows Vista: the kernel fills a
// caller-supplied buffer with a block of tagged records (see CD3DKMTWrapper).
struct D3DKMT_QUERYSTATISTICS_VISTA
{
    UINT Type;            // 0
    void* pBuffer;
    UINT BufferSize;      // bytes to fill
    D3DKMT_HANDLE hAdapter;
    BYTE Reserved[8];
};

// Size of the buffer handed to the Vista query and of its first request.
constexpr DWORD D3DKMT_VISTA_BUFFER_SIZE = 4096;
constexpr DWORD D3DKMT_VISTA_FIRST_REQUEST_SIZE = 32;
// Byte offsets inside the Vista statistics block.
constexpr DWORD D3DKMT_VISTA_SEGMENT_COUNT_OFFSET = 4 * 4;
constexpr DWORD D3DKMT_VISTA_NODE_COUNT_OFFSET = 5 * 4;
constexpr DWORD D3DKMT_VISTA_ADAPTER_RECORD_OFFSET = 8 * 4;
constexpr DWORD D3DKMT_VISTA_SEGMENT_RESIDENT_OFFSET = 4 * 4;
constexpr DWORD D3DKMT_VISTA_NODE_RECORD_SIZE = 200;
constexpr DWORD D3DKMT_VISTA_NODE_RUNNING_TIME_OFFSET = 24;
constexpr DWORD D3DKMT_VISTA_RECORD_TAG = 1;

// Adapter information query type 3: segment sizes.
constexpr UINT D3DKMT_QUERYADAPTERINFO_GETSEGMENTSIZE = 3;

struct D3DKMT_QUERYADAPTERINFO
{
    D3DKMT_HANDLE hAdapter;
    UINT Type;
    void* pPrivateDriverData;
    UINT PrivateDriverDataSize;
};

struct D3DKMT_SEGMENTSIZEINFO
{
    ULONGLONG DedicatedVideoMemorySize;
    ULONGLONG DedicatedSystemMemorySize;
    ULONGLONG SharedSystemMemorySize;
};

#pragma pack(pop)

#ifndef _WIN64
static_assert(sizeof(D3DKMT_OPENADAPTERFROMDEVICENAME) == 16, "open by device name: 16 bytes");
static_assert(offsetof(D3DKMT_OPENADAPTERFROMDEVICENAME, hAdapter) == 4, "hAdapter at 4");
static_assert(offsetof(D3DKMT_OPENADAPTERFROMDEVICENAME, AdapterLuid) == 8, "AdapterLuid at 8");

static_assert(sizeof(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME) == 80, "open by GDI name: 80 bytes");
static_assert(offsetof(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME, hAdapter) == 64, "hAdapter at 64");
static_assert(offsetof(D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME, AdapterLuid) == 68, "AdapterLuid at 68");

static_assert(sizeof(D3DKMT_CLOSEADAPTER) == 4, "close: hAdapter only");

static_assert(sizeof(D3DKMT_QUERYSTATISTICS) == 800, "statistics query: 800 bytes");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS, Type) == 0, "Type at 0");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS, AdapterLuid) == 4, "AdapterLuid at 4");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS, hProcess) == 12, "hProcess at 12");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS, QueryResult) == 16, "QueryResult at 16");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS, QueryId) == 792, "SegmentId/NodeId at 792");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_ADAPTER_INFORMATION, NbSegments) == 0,
              "NbSegments at 16");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_ADAPTER_INFORMATION, NodeCount) == 4,
              "NodeCount at 20");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_NODE_INFORMATION, RunningTime) == 0,
              "RunningTime at 16");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION_V1, BytesResident) == 8,
              "Windows 7 BytesResident at 16 + 8");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION_V1, Aperture) == 32,
              "Windows 7 Aperture at 16 + 32");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION, BytesResident) == 16,
              "Windows 8 BytesResident at 16 + 16");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_SEGMENT_INFORMATION, Aperture) == 40,
              "Windows 8 Aperture at 16 + 40");

static_assert(sizeof(D3DKMT_QUERYSTATISTICS_VISTA) == 24, "Vista statistics request: 24 bytes");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_VISTA, pBuffer) == 4, "buffer pointer at 4");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_VISTA, BufferSize) == 8, "buffer size at 8");
static_assert(offsetof(D3DKMT_QUERYSTATISTICS_VISTA, hAdapter) == 12, "hAdapter at 12");

static_assert(sizeof(D3DKMT_QUERYADAPTERINFO) == 16, "adapter information query: 16 bytes");
static_assert(offsetof(D3DKMT_QUERYADAPTERINFO, Type) == 4, "Type at 4");
static_assert(offsetof(D3DKMT_QUERYADAPTERINFO, pPrivateDriverData) == 8, "result pointer at 8");
static_assert(offsetof(D3DKMT_QUERYADAPTERINFO, PrivateDriverDataSize) == 12, "result size at 12");
#endif
static_assert(sizeof(D3DKMT_SEGMENTSIZEINFO) == 24, "segment sizes: 24 bytes");
static_assert(offsetof(D3DKMT_SEGMENTSIZEINFO, SharedSystemMemorySize) == 16,
              "SharedSystemMemorySize at 16");
