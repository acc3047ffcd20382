/*
 * Reads node running times, memory use and memory sizes of one adapter through the kernel graphics
 * interface. A public query looks the adapter up in the device list by PCI location and falls back
 * to the GDI display name; QueryAdapter then opens it, runs one query method and closes it again.
 * How statistics are read depends on GetLayout: Windows 7 and later answer one record per request,
 * while Vista returns a block that has to be walked record by record. Init has to run first, as it
 * binds the entry points and fills the list.
 */
#include "core/D3DKMTWrapper.h"

#include <string.h>

#include "VeltraOSVersion.h"

// The reply of the Vista statistics request: a block of tagged records read as DWORD
// words, with the part of it that the kernel filled.
struct CD3DKMTWrapper::VistaBlock
{
    BYTE data[D3DKMT_VISTA_BUFFER_SIZE];
    DWORD dwLimit;           // bytes of data that belong to the reply
    DWORD dwSegmentOffset;   // first segment record, right after the adapter record
    DWORD dwSegmentCount;
    DWORD dwNodeCount;
};

namespace
{
// memcpy reads the value at any offset, aligned or not. Nothing is checked here, so callers have
// to make sure that the bytes lie inside the reply.
DWORD ReadWord(const BYTE* pBlock, DWORD dwOffset)
{
    DWORD value;
    memcpy(&value, pBlock + dwOffset, sizeof(value));
    return value;
}

ULONGLONG ReadQword(const BYTE* pBlock, DWORD dwOffset)
{
    ULONGLONG value;
    memcpy(&value, pBlock + dwOffset, sizeof(value));
    return value;
}

// Whether cb bytes at dwOffset lie inside a reply of dwLimit bytes.
bool Fits(DWORD dwOffset, DWORD cb, DWORD dwLimit)
{
    // Comparing with the room left avoids adding dwOffset and cb, which could wrap: 0xFFFFFFF8 +
    // 16 would come out as 8 and seem to fit, but here the first test refuses it.
    return dwOffset <= dwLimit && cb <= dwLimit - dwOffset;
}

bool ToWide(const char* psz, WCHAR* pwsz, int cch)
{
    if (!psz || !*psz)
        return false;
    // The length -1 makes the conversion include the terminator. A text that does not fit returns
    // 0, so a GDI name of 32 characters is refused whole and not passed on cut short.
    return MultiByteToWideChar(CP_ACP, 0, psz, -1, pwsz, cch) > 0;
}

void StoreKB(ULONGLONG sum, bool bHasValue, DWORD* pdwOut)
{
    // bHasValue keeps a real sum of 0 apart from no value at all; without a value the output keeps
    // what it held. Shifting by 10 turns bytes into KB, so 3145728 becomes 3072.
    if (pdwOut && bHasValue)
        *pdwOut = (DWORD)(sum >> 10);
}

// Memory outputs read 0xFFFFFFFF (not available) until a query fills them.
void PresetMemoryOutputs(DWORD* pdwDedicated, DWORD* pdwShared)
{
    if (pdwDedicated)
        *pdwDedicated = 0xFFFFFFFF;
    if (pdwShared)
        *pdwShared = 0xFFFFFFFF;
}

// Hands out the adapter handle and LUID of an open record whose call succeeded.
template <class TOpenRecord>
NTSTATUS TakeOpenedAdapter(NTSTATUS status, const TOpenRecord& open, D3DKMT_HANDLE* phAdapter, LUID* pLuid)
{
    if (D3DKMT_SUCCEEDED(status))
    {
        *phAdapter = open.hAdapter;
        *pLuid = open.AdapterLuid;
    }
    return status;
}
}  // namespace

CD3DKMTWrapper::CD3DKMTWrapper()
{
    memset(&m_osVersionInfo, 0, sizeof(m_osVersionInfo));
    m_osVersionInfo.dwOSVersionInfoSize = sizeof(m_osVersionInfo);
    m_osVersionInfo.dwMajorVersion = g_osVersion.GetMajorVersion();
    m_osVersionInfo.dwMinorVersion = g_osVersion.GetMinorVersion();
    m_osVersionInfo.dwBuildNumber = g_osVersion.GetBuildNumber();
    m_osVersionInfo.dwPlatformId = g_osVersion.GetPlatformId();
}

CD3DKMTWrapper::~CD3DKMTWrapper()
{
}

int CD3DKMTWrapper::Init()
{
    if (!m_interface.Init())
        return 0;
    m_deviceList.Init();
    return 1;
}

CD3DKMTWrapper::Layout CD3DKMTWrapper::GetLayout() const
{
    if (m_osVersionInfo.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return LAYOUT_NONE;
    if (m_osVersionInfo.dwMajorVersion > 6)
        return LAYOUT_WIN8;
    if (m_osVersionInfo.dwMajorVersion < 6)
        return LAYOUT_NONE;
    if (m_osVersionInfo.dwMinorVersion == 0)
        return LAYOUT_VISTA;
    if (m_osVersionInfo.dwMinorVersion == 1)
        return LAYOUT_WIN7;
    return LAYOUT_WIN8;
}

D3DKMTDEVICE_DESC* CD3DKMTWrapper::FindDevice(DWORD dwBus, DWORD dwDevice, DWORD dwFunction)
{
    POSITION pos = m_deviceList.GetHeadPosition();
    while (pos)
    {
        D3DKMTDEVICE_DESC* pDesc = m_deviceList.GetNext(pos);
        if (pDesc->bLocated && pDesc->dwBus == dwBus && pDesc->dwDevice == dwDevice &&
            pDesc->dwFunction == dwFunction)
            return pDesc;
    }
    return NULL;
}

// The list holds no LUIDs, so entries are opened and closed one after another until one matches,
// which costs far more than FindDevice. Entries that cannot be opened are passed over.
D3DKMTDEVICE_DESC* CD3DKMTWrapper::FindDeviceByLuid(DWORD dwLowPart, LONG lHighPart)
{
    POSITION pos = m_deviceList.GetHeadPosition();
    while (pos)
    {
        D3DKMTDEVICE_DESC* pDesc = m_deviceList.GetNext(pos);
        LUID luid = {0, 0};
        if (D3DKMT_SUCCEEDED(GetAdapterLuid(pDesc, &luid)) && luid.LowPart == dwLowPart &&
            luid.HighPart == lHighPart)
            return pDesc;
    }
    return NULL;
}

NTSTATUS CD3DKMTWrapper::OpenByDevicePath(const char* pszPath, D3DKMT_HANDLE* phAdapter, LUID* pLuid)
{
    WCHAR wszPath[D3DKMT_DEVICE_PATH_CHARS];
    if (!ToWide(pszPath, wszPath, D3DKMT_DEVICE_PATH_CHARS))
        return D3DKMT_STATUS_INVALID_PARAMETER;

    D3DKMT_OPENADAPTERFROMDEVICENAME open;
    memset(&open, 0, sizeof(open));
    // The record holds just a pointer, so wszPath has to stay alive until the open call returns.
    open.pDeviceName = wszPath;
    // The open call is itself an argument and so runs before TakeOpenedAdapter starts; as open
    // goes in by reference, its filled fields are seen there.
    return TakeOpenedAdapter(m_interface.D3DKMTOpenAdapterFromDeviceName(&open), open, phAdapter, pLuid);
}

NTSTATUS CD3DKMTWrapper::OpenByGdiName(const char* pszGdiName, D3DKMT_HANDLE* phAdapter, LUID* pLuid)
{
    D3DKMT_OPENADAPTERFROMGDIDISPLAYNAME open;
    memset(&open, 0, sizeof(open));
    if (!ToWide(pszGdiName, open.DeviceName, D3DKMT_GDI_NAME_CHARS))
        return D3DKMT_STATUS_INVALID_PARAMETER;
    return TakeOpenedAdapter(m_interface.D3DKMTOpenAdapterFromGdiDisplayName(&open), open, phAdapter, pLuid);
}

void CD3DKMTWrapper::CloseAdapter(D3DKMT_HANDLE hAdapter)
{
    D3DKMT_CLOSEADAPTER close;
    close.hAdapter = hAdapter;
    m_interface.D3DKMTCloseAdapter(&close);
}

// Frame shared by the queries: pfnOpen turns pszName into handle and LUID, and pfnQuery gets both
// plus args. TArgs is deduced from the query's signature as well as from the arguments, so the two
// lists must agree exactly in type.
template <class... TArgs>
NTSTATUS CD3DKMTWrapper::QueryAdapter(OpenFunction pfnOpen, const char* pszName,
                                      NTSTATUS (CD3DKMTWrapper::*pfnQuery)(D3DKMT_HANDLE, const LUID&, TArgs...),
                                      TArgs... args)
{
    D3DKMT_HANDLE hAdapter = 0;
    LUID luid = {0, 0};
    NTSTATUS status = (this->*pfnOpen)(pszName, &hAdapter, &luid);
    if (!D3DKMT_SUCCEEDED(status))
        return status;
    status = (this->*pfnQuery)(hAdapter, luid, args...);
    // Closed whether or not the query succeeded, so that no handle is left open; the query's
    // status is the one returned.
    CloseAdapter(hAdapter);
    return status;
}

NTSTATUS CD3DKMTWrapper::GetAdapterLuid(D3DKMTDEVICE_DESC* pDesc, LUID* pLuid)
{
    if (!pDesc || !pLuid)
        return D3DKMT_STATUS_INVALID_PARAMETER;
    // The open call hands out the LUID only when it succeeds.
    D3DKMT_HANDLE hAdapter = 0;
    NTSTATUS status = OpenByDevicePath(pDesc->szDevicePath, &hAdapter, pLuid);
    if (D3DKMT_SUCCEEDED(status))
        CloseAdapter(hAdapter);
    return status;
}

NTSTATUS CD3DKMTWrapper::GetAdapterLuidByGdiName(const char* pszGdiName, LUID* pLuid)
{
    if (!pLuid)
        return D3DKMT_STATUS_INVALID_PARAMETER;
    D3DKMT_HANDLE hAdapter = 0;
    NTSTATUS status = OpenByGdiName(pszGdiName, &hAdapter, pLuid);
    if (D3DKMT_SUCCEEDED(status))
        CloseAdapter(hAdapter);
    return status;
}

// Calls visit with the offset of each segment record of the block, in order, until a
// record does not fit; answers the offset right after the last one read.
template <class TVisit>
DWORD CD3DKMTWrapper::WalkVistaSegments(const VistaBlock& block, TVisit visit)
{
    DWORD dwOffset = block.dwSegmentOffset;
    for (DWORD s = 0; s < block.dwSegmentCount; ++s)
    {
        // A size of 0 stands for a record that is not valid. Stopping there also keeps the loop
        // from standing still on one offset for dwSegmentCount rounds, a number taken from the
        // reply.
        DWORD cb = GetVistaRecordSize(block.data, dwOffset, block.dwLimit);
        if (!cb)
            break;
        visit(dwOffset);
        dwOffset += cb;
    }
    return dwOffset;
}

// --- node running times -------------------------------------------------------------

NTSTATUS CD3DKMTWrapper::GetNodeRunningTime(const char* pszGdiName, DWORD dwBus, DWORD dwDevice,
                                            DWORD dwFunction, ULONGLONG* pTimes, DWORD* pdwCount)
{
    // A device found in the list is not retried by GDI name when its open or query fails; the name
    // counts only when the PCI location is not found.
    D3DKMTDEVICE_DESC* pDesc = FindDevice(dwBus, dwDevice, dwFunction);
    if (pDesc)
        return GetNodeRunningTimeByDevice(pDesc, pTimes, pdwCount);
    return GetNodeRunningTimeByGdiName(pszGdiName, pTimes, pdwCount);
}

NTSTATUS CD3DKMTWrapper::GetNodeRunningTimeByDevice(D3DKMTDEVICE_DESC* pDesc, ULONGLONG* pTimes, DWORD* pdwCount)
{
    // On entry *pdwCount is the capacity of pTimes, after success the number of values. A NULL
    // pTimes is accepted together with a capacity of 0.
    if (!pDesc || !pdwCount || (!pTimes && *pdwCount))
        return D3DKMT_STATUS_INVALID_PARAMETER;
    return QueryAdapter(&CD3DKMTWrapper::OpenByDevicePath, pDesc->szDevicePath, &CD3DKMTWrapper::QueryNodeRunningTime,
                        pTimes, pdwCount);
}

NTSTATUS CD3DKMTWrapper::GetNodeRunningTimeByGdiName(const char* pszGdiName, ULONGLONG* pTimes, DWORD* pdwCount)
{
    if (!pdwCount || (!pTimes && *pdwCount))
        return D3DKMT_STATUS_INVALID_PARAMETER;
    return QueryAdapter(&CD3DKMTWrapper::OpenByGdiName, pszGdiName, &CD3DKMTWrapper::QueryNodeRunningTime, pTimes,
                        pdwCount);
}

NTSTATUS CD3DKMTWrapper::QueryStatistics(UINT type, const LUID& luid, UINT id, D3DKMT_QUERYSTATISTICS* pQuery)
{
    // Clears the whole record, since callers use one record for several queries in a row and the
    // previous result would otherwise still be in it.
    memset(pQuery, 0, sizeof(*pQuery));
    pQuery->Type = type;
    pQuery->AdapterLuid = luid;
    pQuery->hProcess = NULL;
    pQuery->QueryId = id;
    return m_interface.D3DKMTQueryStatistics(pQuery);
}

NTSTATUS CD3DKMTWrapper::QueryNodeRunningTime(D3DKMT_HANDLE hAdapter, const LUID& luid, ULONGLONG* pTimes,
                                              DWORD* pdwCount)
{
    // On failure *pdwCount keeps this capacity, so callers have to look at the status first.
    const DWORD dwCapacity = *pdwCount;

    switch (GetLayout())
    {
    case LAYOUT_WIN7:
    case LAYOUT_WIN8:
    {
        D3DKMT_QUERYSTATISTICS query;
        NTSTATUS status = QueryStatistics(D3DKMT_QUERYSTATISTICS_ADAPTER, luid, 0, &query);
        if (!D3DKMT_SUCCEEDED(status))
            return status;
        // Copied out now, because the loop below reuses query and overwrites the adapter result.
        const DWORD dwNodeCount = query.QueryResult.AdapterInformation.NodeCount;
        // Nodes beyond the capacity would be queried only to be dropped.
        const DWORD dwStored = dwNodeCount < dwCapacity ? dwNodeCount : dwCapacity;
        for (DWORD i = 0; i < dwStored; ++i)
        {
            // A node whose query fails leaves its slot as the caller set it and still counts,
            // which keeps the index equal to the node number.
            if (D3DKMT_SUCCEEDED(QueryStatistics(D3DKMT_QUERYSTATISTICS_NODE, luid, i, &query)))
                pTimes[i] = query.QueryResult.NodeInformation.RunningTime;
        }
        *pdwCount = dwStored;
        return status;
    }

    case LAYOUT_VISTA:
    {
        VistaBlock* pBlock = new VistaBlock;
        NTSTATUS status = QueryVistaBlock(hAdapter, pBlock);
        if (D3DKMT_SUCCEEDED(status))
        {
            // Walk past the segment records to the node records.
            DWORD dwOffset = WalkVistaSegments(*pBlock, [](DWORD) {});
            DWORD dwNodeCount = pBlock->dwNodeCount < dwCapacity ? pBlock->dwNodeCount : dwCapacity;
            DWORD n = 0;
            // The division test keeps n small enough that n * 200 cannot wrap; Fits then checks
            // the exact place. With a limit of 1000 and node records from 400 on, n = 2 reads at
            // 400 + 400 + 24 = 824 and fits; n = 3 passes the division test (600 / 200 = 3), but
            // its time at 1024 does not fit, so three values are stored.
            for (; n < dwNodeCount; ++n)
            {
                // Node records are 200 bytes; one that the reply does not hold ends the
                // list.
                if (dwOffset > pBlock->dwLimit ||
                    n > (pBlock->dwLimit - dwOffset) / D3DKMT_VISTA_NODE_RECORD_SIZE)
                    break;
                DWORD dwTime = dwOffset + n * D3DKMT_VISTA_NODE_RECORD_SIZE + D3DKMT_VISTA_NODE_RUNNING_TIME_OFFSET;
                if (!Fits(dwTime, sizeof(ULONGLONG), pBlock->dwLimit))
                    break;
                pTimes[n] = ReadQword(pBlock->data, dwTime);
            }
            *pdwCount = n;
        }
        delete pBlock;
        return status;
    }

    default:
        return D3DKMT_STATUS_NOT_IMPLEMENTED;
    }
}

// --- segment usage -------------------------------------------------------------------

NTSTATUS CD3DKMTWrapper::GetSegmentUsage(const char* pszGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                                         DWORD* pdwDedicated, DWORD* pdwShared)
{
    PresetMemoryOutputs(pdwDedicated, pdwShared);

    D3DKMTDEVICE_DESC* pDesc = FindDevice(dwBus, dwDevice, dwFunction);
    if (pDesc)
        return GetSegmentUsageByDevice(pDesc, pdwDedicated, pdwShared);
    return GetSegmentUsageByGdiName(pszGdiName, pdwDedicated, pdwShared);
}

// Unlike GetSegmentUsage this does not preset the outputs; one for which no value is found stays
// as the caller passed it. Either pointer may be NULL.
NTSTATUS CD3DKMTWrapper::GetSegmentUsageByDevice(D3DKMTDEVICE_DESC* pDesc, DWORD* pdwDedicated, DWORD* pdwShared)
{
    if (!pDesc)
        return D3DKMT_STATUS_INVALID_PARAMETER;
    return QueryAdapter(&CD3DKMTWrapper::OpenByDevicePath, pDesc->szDevicePath, &CD3DKMTWrapper::QuerySegmentUsage,
                        pdwDedicated, pdwShared);
}

NTSTATUS CD3DKMTWrapper::GetSegmentUsageByGdiName(const char* pszGdiName, DWORD* pdwDedicated, DWORD* pdwShared)
{
    return QueryAdapter(&CD3DKMTWrapper::OpenByGdiName, pszGdiName, &CD3DKMTWrapper::QuerySegmentUsage, pdwDedicated,
                        pdwShared);
}

NTSTATUS CD3DKMTWrapper::QuerySegmentUsage(D3DKMT_HANDLE hAdapter, const LUID& luid, DWORD* pdwDedicated,
                                           DWORD* pdwShared)
{
    ULONGLONG dedicated = 0;
    ULONGLONG shared = 0;
    bool bDedicated = false;
    bool bShared = false;

    const Layout layout = GetLayout();
    switch (layout)
    {
    case LAYOUT_WIN7:
    case LAYOUT_WIN8:
    {
        D3DKMT_QUERYSTATISTICS query;
        NTSTATUS status = QueryStatistics(D3DKMT_QUERYSTATISTICS_ADAPTER, luid, 0, &query);
        if (!D3DKMT_SUCCEEDED(status))
            return status;
        const DWORD dwSegments = query.QueryResult.AdapterInformation.NbSegments;
        for (DWORD i = 0; i < dwSegments; ++i)
        {
            // The remaining segments are still summed, so the totals cover those that answered.
            if (!D3DKMT_SUCCEEDED(QueryStatistics(D3DKMT_QUERYSTATISTICS_SEGMENT, luid, i, &query)))
                continue;
            ULONGLONG resident;
            ULONG aperture;
            // The two results differ in place and width: BytesResident is 32 bits at offset 8 on
            // Windows 7 and 64 bits at offset 16 later, and Aperture moves from 32 to 40. Reading
            // one through the other would pick up unrelated bytes.
            if (layout == LAYOUT_WIN7)
            {
                resident = query.QueryResult.SegmentInformationV1.BytesResident;
                aperture = query.QueryResult.SegmentInformationV1.Aperture;
            }
            else
            {
                resident = query.QueryResult.SegmentInformation.BytesResident;
                aperture = query.QueryResult.SegmentInformation.Aperture;
            }
            // Segments with any other aperture value count for neither sum.
            if (aperture == 0)
            {
                dedicated += resident;
                bDedicated = true;
            }
            else if (aperture == 1)
            {
                shared += resident;
                bShared = true;
            }
        }
        StoreKB(dedicated, bDedicated, pdwDedicated);
        StoreKB(shared, bShared, pdwShared);
        return status;
    }

    case LAYOUT_VISTA:
    {
        VistaBlock* pBlock = new VistaBlock;
        NTSTATUS status = QueryVistaBlock(hAdapter, pBlock);
        if (D3DKMT_SUCCEEDED(status))
        {
            // Every segment counts as dedicated memory here; the shared output stays
            // unset.
            WalkVistaSegments(*pBlock, [&](DWORD dwSegment) {
                DWORD dwResident = dwSegment + D3DKMT_VISTA_SEGMENT_RESIDENT_OFFSET;
                if (Fits(dwResident, sizeof(DWORD), pBlock->dwLimit))
                {
                    dedicated += ReadWord(pBlock->data, dwResident);
                    bDedicated = true;
                }
            });
            StoreKB(dedicated, bDedicated, pdwDedicated);
        }
        delete pBlock;
        return status;
    }

    default:
        return D3DKMT_STATUS_NOT_IMPLEMENTED;
    }
}

NTSTATUS CD3DKMTWrapper::GetSegmentSizeInfo(const char* pszGdiName, DWORD dwBus, DWORD dwDevice, DWORD dwFunction,
                                            DWORD* pdwDedicated, DWORD* pdwShared)
{
    PresetMemoryOutputs(pdwDedicated, pdwShared);

    D3DKMTDEVICE_DESC* pDesc = FindDevice(dwBus, dwDevice, dwFunction);
    if (pDesc)
        return QueryAdapter(&CD3DKMTWrapper::OpenByDevicePath, pDesc->szDevicePath, &CD3DKMTWrapper::QuerySegmentSizes,
                            pdwDedicated, pdwShared);
    return QueryAdapter(&CD3DKMTWrapper::OpenByGdiName, pszGdiName, &CD3DKMTWrapper::QuerySegmentSizes, pdwDedicated,
                        pdwShared);
}

// Needs only the handle, so the LUID stays unnamed and GetLayout is not asked. Where the export is
// missing, the status is D3DKMT_STATUS_NOT_IMPLEMENTED and the outputs keep their preset. The
// amounts arrive in bytes: 4294967296 >> 10 gives 4194304 KB.
NTSTATUS CD3DKMTWrapper::QuerySegmentSizes(D3DKMT_HANDLE hAdapter, const LUID& /*luid*/, DWORD* pdwDedicated,
                                           DWORD* pdwShared)
{
    D3DKMT_SEGMENTSIZEINFO sizes;
    memset(&sizes, 0, sizeof(sizes));
    D3DKMT_QUERYADAPTERINFO info;
    memset(&info, 0, sizeof(info));
    info.hAdapter = hAdapter;
    info.Type = D3DKMT_QUERYADAPTERINFO_GETSEGMENTSIZE;
    info.pPrivateDriverData = &sizes;
    info.PrivateDriverDataSize = sizeof(sizes);
    NTSTATUS status = m_interface.D3DKMTQueryAdapterInfo(&info);
    if (D3DKMT_SUCCEEDED(status))
    {
        if (pdwDedicated)
            *pdwDedicated = (DWORD)(sizes.DedicatedVideoMemorySize >> 10);
        if (pdwShared)
            *pdwShared = (DWORD)(sizes.SharedSystemMemorySize >> 10);
    }
    return status;
}

// --- Windows Vista statistics block --------------------------------------------------

DWORD CD3DKMTWrapper::GetVistaRecordSize(const BYTE* pBlock, DWORD dwOffset, DWORD dwLimit)
{
    // A record starts with two words, a tag and its size, so eight bytes must be there before
    // either is read.
    if (!pBlock || !Fits(dwOffset, 2 * sizeof(DWORD), dwLimit))
        return 0;
    if (ReadWord(pBlock, dwOffset) != D3DKMT_VISTA_RECORD_TAG)
        return 0;
    // The size counts from the start of the record. At offset 32 with a limit of 400, a size of
    // 120 is accepted, while 400 exceeds the 368 bytes left and gives 0.
    DWORD cb = ReadWord(pBlock, dwOffset + sizeof(DWORD));
    return Fits(dwOffset, cb, dwLimit) ? cb : 0;
}

// Asks twice: a first request of 32 bytes gets the size of the block, a second one fetches all of
// it. The adapter record at offset 32 must be valid for the call to succeed; the segment records
// begin where it ends.
NTSTATUS CD3DKMTWrapper::QueryVistaBlock(D3DKMT_HANDLE hAdapter, VistaBlock* pBlock)
{
    memset(pBlock, 0, sizeof(*pBlock));

    D3DKMT_QUERYSTATISTICS_VISTA request;
    memset(&request, 0, sizeof(request));
    request.Type = 0;
    request.pBuffer = pBlock->data;
    request.BufferSize = D3DKMT_VISTA_FIRST_REQUEST_SIZE;
    request.hAdapter = hAdapter;
    NTSTATUS status = m_interface.D3DKMTQueryStatistics(&request);
    if (!D3DKMT_SUCCEEDED(status))
        return status;

    // The first reply tells the size of the whole block; one that does not fit the
    // buffer is not read.
    const DWORD dwTotal = ReadWord(pBlock->data, sizeof(DWORD));
    if (dwTotal > D3DKMT_VISTA_BUFFER_SIZE)
        return D3DKMT_STATUS_UNSUCCESSFUL;

    request.BufferSize = dwTotal;
    status = m_interface.D3DKMTQueryStatistics(&request);
    if (!D3DKMT_SUCCEEDED(status))
        return status;

    // Only what both the request and the reply cover is read.
    DWORD dwLimit = dwTotal;
    // The second reply states its size anew. If the first said 1200 and this one says 1000,
    // dwLimit becomes 1000; if it says 1400, dwLimit stays 1200, the size that was asked for.
    const DWORD dwReplied = ReadWord(pBlock->data, sizeof(DWORD));
    if (dwReplied < dwLimit)
        dwLimit = dwReplied;
    pBlock->dwLimit = dwLimit;

    // Passing this check means that dwLimit is at least 40, so the two counts at offsets 16 and 20
    // lie inside the reply and need no check of their own.
    const DWORD cbAdapter = GetVistaRecordSize(pBlock->data, D3DKMT_VISTA_ADAPTER_RECORD_OFFSET, dwLimit);
    if (!cbAdapter)
        return D3DKMT_STATUS_UNSUCCESSFUL;
    pBlock->dwSegmentCount = ReadWord(pBlock->data, D3DKMT_VISTA_SEGMENT_COUNT_OFFSET);
    pBlock->dwNodeCount = ReadWord(pBlock->data, D3DKMT_VISTA_NODE_COUNT_OFFSET);
    pBlock->dwSegmentOffset = D3DKMT_VISTA_ADAPTER_RECORD_OFFSET + cbAdapter;
    return status;
}
