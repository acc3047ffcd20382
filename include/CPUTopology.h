// CCPUTopology: the package (socket) and the physical core of each of the first 32
// logical processors, from the system's extended logical-processor information.
//
// A processor that no record names, and every index of 32 or more, maps to package 0
// and core 0. The object owns its copy of the raw information; copies are deep.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

#define CPU_TOPOLOGY_MAX_CPUS 32

class GPUHAL_API CCPUTopology
{
public:
    CCPUTopology();
    CCPUTopology(const CCPUTopology& other);
    CCPUTopology& operator=(const CCPUTopology& other);
    // Runs Uninit.
    virtual ~CCPUTopology();

    // Builds the tables: 1 on success, 0 when the query is not available or fails.
    int Init();
    // Frees the information and clears both tables.
    void Uninit();

    // Package and core index of a logical processor; 0 for 32 and above.
    DWORD GetPckg(DWORD dwCpu);
    DWORD GetCore(DWORD dwCpu);

    // The raw information records (NULL when not built) and their size in bytes.
    BYTE* GetInfo();
    DWORD GetSize();

protected:
    BYTE* m_pInfo;
    DWORD m_dwSize;
    BYTE m_byPckg[CPU_TOPOLOGY_MAX_CPUS];
    BYTE m_byCore[CPU_TOPOLOGY_MAX_CPUS];

private:
    void CopyFrom(const CCPUTopology& other);
    void Walk();
};
