// CCPUTopology: mapping of the logical processors to packages and cores.
#include "CPUTopology.h"

#include <string.h>

#include <new>

#include "core/CpuPlatform.h"

namespace
{
// The extended logical-processor query, bound at run time (absent before Windows 7).
typedef BOOL(WINAPI* PFN_GETLOGICALPROCESSORINFORMATIONEX)(int nRelationship, void* pBuffer,
                                                           DWORD* pdwLength);

const int RELATION_ALL = 0xFFFF;
const DWORD RELATION_PROCESSOR_CORE = 0;
const DWORD RELATION_PROCESSOR_PACKAGE = 3;

// Record layout: relationship kind (4 bytes), record size (4 bytes); core and package
// records carry their group count at offset 30 and 12-byte group-affinity entries from
// offset 32, each beginning with its 32-bit affinity mask.
const DWORD RECORD_HEADER_SIZE = 8;
const DWORD GROUP_COUNT_OFFSET = 30;
const DWORD GROUP_ENTRIES_OFFSET = 32;
const DWORD GROUP_ENTRY_SIZE = 12;

DWORD ReadDword(const BYTE* p)
{
    DWORD v;
    memcpy(&v, p, sizeof(v));
    return v;
}

WORD ReadWord(const BYTE* p)
{
    WORD v;
    memcpy(&v, p, sizeof(v));
    return v;
}

void AssignMask(BYTE* pTable, DWORD dwMask, DWORD dwValue)
{
    for (DWORD b = 0; b < CPU_TOPOLOGY_MAX_CPUS; b++)
        if (dwMask & ((DWORD)1 << b))
            pTable[b] = (BYTE)dwValue;
}
}  // namespace

CCPUTopology::CCPUTopology() : m_pInfo(NULL), m_dwSize(0)
{
    memset(m_byPckg, 0, sizeof(m_byPckg));
    memset(m_byCore, 0, sizeof(m_byCore));
}

CCPUTopology::CCPUTopology(const CCPUTopology& other) : m_pInfo(NULL), m_dwSize(0)
{
    memset(m_byPckg, 0, sizeof(m_byPckg));
    memset(m_byCore, 0, sizeof(m_byCore));
    CopyFrom(other);
}

CCPUTopology& CCPUTopology::operator=(const CCPUTopology& other)
{
    if (this != &other)
    {
        Uninit();
        CopyFrom(other);
    }
    return *this;
}

CCPUTopology::~CCPUTopology()
{
    Uninit();
}

void CCPUTopology::CopyFrom(const CCPUTopology& other)
{
    if (other.m_pInfo && other.m_dwSize)
    {
        m_pInfo = new (std::nothrow) BYTE[other.m_dwSize];
        if (!m_pInfo)
            return;  // out of memory: stays empty
        memcpy(m_pInfo, other.m_pInfo, other.m_dwSize);
        m_dwSize = other.m_dwSize;
    }
    memcpy(m_byPckg, other.m_byPckg, sizeof(m_byPckg));
    memcpy(m_byCore, other.m_byCore, sizeof(m_byCore));
}

int CCPUTopology::Init()
{
    Uninit();

    PFN_GETLOGICALPROCESSORINFORMATIONEX pfnQuery =
        (PFN_GETLOGICALPROCESSORINFORMATIONEX)(void*)CpuPlatform().pfnGetLoadedModuleProc(
            "kernel32", "GetLogicalProcessorInformationEx");
    if (!pfnQuery)
        return 0;

    DWORD dwSize = 0;
    pfnQuery(RELATION_ALL, NULL, &dwSize);
    if (!dwSize)
        return 0;

    // Zero-filled, so that a shorter second answer ends the walk at a zero-size record.
    m_pInfo = new (std::nothrow) BYTE[dwSize]();
    if (!m_pInfo)
        return 0;
    m_dwSize = dwSize;

    DWORD dwLength = m_dwSize;
    if (!pfnQuery(RELATION_ALL, m_pInfo, &dwLength))
        return 0;

    Walk();
    return 1;
}

void CCPUTopology::Walk()
{
    DWORD dwCore = 0;
    DWORD dwPckg = 0;
    DWORD dwOffset = 0;

    while (m_dwSize - dwOffset >= RECORD_HEADER_SIZE)
    {
        const BYTE* pRecord = m_pInfo + dwOffset;
        DWORD dwKind = ReadDword(pRecord);
        DWORD dwRecordSize = ReadDword(pRecord + 4);
        // A record of size 0, or one that runs past the buffer, ends the walk.
        if (dwRecordSize < RECORD_HEADER_SIZE || dwRecordSize > m_dwSize - dwOffset)
            break;

        if (dwKind == RELATION_PROCESSOR_CORE || dwKind == RELATION_PROCESSOR_PACKAGE)
        {
            if (dwRecordSize < GROUP_ENTRIES_OFFSET)
                break;  // too short for its own fixed part: malformed
            // Only the entries that fit in the record are read.
            DWORD dwFit = (dwRecordSize - GROUP_ENTRIES_OFFSET) / GROUP_ENTRY_SIZE;

            if (dwKind == RELATION_PROCESSOR_CORE)
            {
                // A core lies in one group: its first entry, whatever the count says.
                if (dwFit)
                    AssignMask(m_byCore, ReadDword(pRecord + GROUP_ENTRIES_OFFSET), dwCore);
                dwCore++;
            }
            else
            {
                DWORD dwGroups = ReadWord(pRecord + GROUP_COUNT_OFFSET);
                if (dwGroups > dwFit)
                    dwGroups = dwFit;
                for (DWORD g = 0; g < dwGroups; g++)
                    AssignMask(m_byPckg,
                               ReadDword(pRecord + GROUP_ENTRIES_OFFSET + g * GROUP_ENTRY_SIZE),
                               dwPckg);
                dwPckg++;
            }
        }

        dwOffset += dwRecordSize;
    }
}

void CCPUTopology::Uninit()
{
    delete[] m_pInfo;
    m_pInfo = NULL;
    m_dwSize = 0;
    memset(m_byPckg, 0, sizeof(m_byPckg));
    memset(m_byCore, 0, sizeof(m_byCore));
}

DWORD CCPUTopology::GetPckg(DWORD dwCpu)
{
    return dwCpu < CPU_TOPOLOGY_MAX_CPUS ? m_byPckg[dwCpu] : 0;
}

DWORD CCPUTopology::GetCore(DWORD dwCpu)
{
    return dwCpu < CPU_TOPOLOGY_MAX_CPUS ? m_byCore[dwCpu] : 0;
}

BYTE* CCPUTopology::GetInfo()
{
    return m_pInfo;
}

DWORD CCPUTopology::GetSize()
{
    return m_dwSize;
}
