// CVIDTables: the voltage code tables of the regulator chips and the search that turns
// a requested voltage back into a code.
//
// Voltage tables hold single-precision volts, each entry the float nearest to its exact
// value; the current offset table holds signed integers (microamperes). Every lookup
// builds its table anew (no table is shared state) and indexes it with the code masked
// to the table's size: the low 5 bits for 32 entries, the low 6 bits for 64, the whole
// byte for 256.
#pragma once

#include <windows.h>

#include "GpuHalApi.h"

enum VID_TABLE
{
    VID_TABLE_CHL = 0,        // 256: [0] = 0, [n] = 312.5 + (n - 1) x 6.25 mV
    VID_TABLE_VR11,           // 256: [0], [1] = 0, [n] = 1600 - (n - 2) x 6.25 mV to [178], then 0
    VID_TABLE_PVI_6BIT,       // 64: 1350 - 12.5 x n mV, with the seven x7 entries rounded to 5 mV
    VID_TABLE_NCP81022,       // 256: 1550 - 6.25 x n mV to [248] = 0, then 0
    VID_TABLE_UP1637,         // 256: 600 + 5 x n mV
    VID_TABLE_MIXED_6BIT,     // 64: 25 mV steps from 1550 to 775, then 12.5 mV steps to 375
    VID_TABLE_5BIT,           // 32: 1550 - 25 x n mV, [31] = 0
    VID_TABLE_5BIT_HIGH,      // 32: 1850 - 25 x n mV, [31] = 0
    VID_TABLE_VRD10,          // 64: 12.5 mV steps from 837.5 to 1600, codes 31 and 63 = 0
    VID_TABLE_VID_OFFSET,     // 256: [n] = -6.25 x n mV to [127], [n] = 6.25 x (n - 128) mV
    VID_TABLE_COUNT
};

// Largest table size.
#define VID_TABLE_MAX_ENTRIES 256

// "No code": the result of a search over an unknown table or an empty range.
#define VID_CODE_NONE 0xFFFFFFFF

class GPUHAL_API CVIDTables
{
public:
    // Entries of a table (32, 64 or 256); 0 for an unknown table.
    static DWORD GetSize(VID_TABLE table);
    // Fills pTable (room for VID_TABLE_MAX_ENTRIES floats) with the table in volts and
    // returns its size; 0 for an unknown table or a NULL buffer.
    static DWORD Build(VID_TABLE table, float* pTable);
    // Volts of a code (masked to the table's size); FLT_MAX for an unknown table.
    static float Map(VID_TABLE table, BYTE bCode);

    // Nearest code of an absolute voltage request in mV over the codes dwFirst..dwLast
    // (limited to the table): the smallest distance in single precision, the lowest code
    // among equal distances. A code whose entry is 0 V means "off" and is never chosen
    // for a nonzero request. VID_CODE_NONE for an unknown table or an empty range.
    static DWORD FindNearestVID(VID_TABLE table, DWORD dwVoltage, DWORD dwFirst = 0, DWORD dwLast = 0xFF);
    // Nearest code of a signed value in mV (offsets): every entry takes part.
    static DWORD FindNearestOffset(VID_TABLE table, LONG nValue, DWORD dwFirst = 0, DWORD dwLast = 0xFF);

    // The search itself over a table in volts: the target t in volts; bSkipOff keeps the
    // 0 V entries out (unless nothing else lies in the range).
    static DWORD FindNearestCode(const float* pTable, DWORD dwSize, float fTarget, DWORD dwFirst, DWORD dwLast,
                                 int bSkipOff);

    // Current offset table (256 entries, microamperes): fine range -10 / +50 steps
    // (codes 0-127), coarse range -200 / +400 steps (codes 128-255), 0 elsewhere.
    static void BuildCurrentOffsetTable(LONG* pTable);
    static LONG MapCurrentOffset(BYTE bCode);
};
