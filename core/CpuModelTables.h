// The Intel and AMD processor model tables and the architecture codes they hand out.
//
// Architecture codes: Intel 0x8086xxxx with a running number 0x0001 to 0x0018, AMD
// 0x1022xxxx with 0x0001 to 0x0014. The CPU code tests them by value and by range.
#pragma once

#include <windows.h>

// One table row. Intel: {family, model, stepping, CPU count, architecture, Tjmax °C};
// a stepping or CPU count of 0 matches any value, a Tjmax of 0 is read from the
// processor. AMD: {family, model, 0, 0, architecture, northbridge PCI identity}; the
// model is compared only for families 0x15 and above (against the model with its low
// four bits cleared), an identity of 0 means the family has no northbridge function.
typedef struct CPU_MODEL_TABLE_ENTRY
{
    DWORD dwFamily;
    DWORD dwModel;
    DWORD dwStepping;
    DWORD dwCpuCount;
    DWORD dwArchitecture;
    DWORD dwValue;  // Intel: Tjmax; AMD: northbridge identity (vendor in the low half)
} CPU_MODEL_TABLE_ENTRY;

#define INTEL_CPU_MODEL_TABLE_SIZE 68
#define AMD_CPU_MODEL_TABLE_SIZE 20

extern const CPU_MODEL_TABLE_ENTRY g_intelCpuModelTable[INTEL_CPU_MODEL_TABLE_SIZE];
extern const CPU_MODEL_TABLE_ENTRY g_amdCpuModelTable[AMD_CPU_MODEL_TABLE_SIZE];

// The first Intel row matching the processor, NULL when none.
const CPU_MODEL_TABLE_ENTRY* FindIntelCpuModel(DWORD dwFamily, DWORD dwModel, DWORD dwStepping,
                                               DWORD dwCpuCount);
// The last AMD row matching the processor, NULL when none.
const CPU_MODEL_TABLE_ENTRY* FindAMDCpuModel(DWORD dwFamily, DWORD dwModel);

// Range tests of the architecture codes (inclusive).
inline bool IsCpuArchitectureInRange(DWORD dwArchitecture, DWORD dwFirst, DWORD dwLast)
{
    return dwArchitecture >= dwFirst && dwArchitecture <= dwLast;
}
