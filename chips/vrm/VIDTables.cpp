#include "VIDTables.h"

#include <float.h>
#include <math.h>

namespace
{

// Entries are computed exactly in mV (every value is a multiple of 0.25 mV, exact in
// double precision) and rounded once to the nearest float in volts.
float Volts(double dMilli)
{
    return (float)(dMilli / 1000.0);
}

double CHLMilli(DWORD n)
{
    return n == 0 ? 0.0 : 312.5 + (double)(n - 1) * 6.25;
}

double VR11Milli(DWORD n)
{
    if (n < 2 || n > 178)
        return 0.0;
    return 1600.0 - (double)(n - 2) * 6.25;
}

double PVI6Milli(DWORD n)
{
    // Every eighth step (7, 15, ... 55) lands on a whole 5 mV value.
    if ((n & 7) == 7 && n < 63)
        return 1350.0 - 12.5 * (double)n + 2.5;
    return 1350.0 - 12.5 * (double)n;
}

double NCP81022Milli(DWORD n)
{
    if (n > 248)
        return 0.0;
    return 1550.0 - 6.25 * (double)n;
}

double UP1637Milli(DWORD n)
{
    return 600.0 + 5.0 * (double)n;
}

double Mixed6Milli(DWORD n)
{
    if (n <= 31)
        return 1550.0 - 25.0 * (double)n;
    return 775.0 - 12.5 * (double)(n - 31);
}

double Bit5Milli(DWORD n)
{
    return n == 31 ? 0.0 : 1550.0 - 25.0 * (double)n;
}

double Bit5HighMilli(DWORD n)
{
    return n == 31 ? 0.0 : 1850.0 - 25.0 * (double)n;
}

double VRD10Milli(DWORD n)
{
    int l = (int)(n & 31);
    int h = (int)((n >> 5) & 1);
    if (l == 31)
        return 0.0;
    // ((l - c) mod 31) in 0..30.
    int k = h == 0 ? 2 * ((l - 11 + 31) % 31) + 1 : 2 * ((l - 10 + 31) % 31);
    return 1600.0 - 12.5 * (double)k;
}

double VIDOffsetMilli(DWORD n)
{
    if (n <= 127)
        return -6.25 * (double)n;
    return 6.25 * (double)(n - 128);
}

double EntryMilli(VID_TABLE table, DWORD n)
{
    switch (table)
    {
    case VID_TABLE_CHL:
        return CHLMilli(n);
    case VID_TABLE_VR11:
        return VR11Milli(n);
    case VID_TABLE_PVI_6BIT:
        return PVI6Milli(n);
    case VID_TABLE_NCP81022:
        return NCP81022Milli(n);
    case VID_TABLE_UP1637:
        return UP1637Milli(n);
    case VID_TABLE_MIXED_6BIT:
        return Mixed6Milli(n);
    case VID_TABLE_5BIT:
        return Bit5Milli(n);
    case VID_TABLE_5BIT_HIGH:
        return Bit5HighMilli(n);
    case VID_TABLE_VRD10:
        return VRD10Milli(n);
    case VID_TABLE_VID_OFFSET:
        return VIDOffsetMilli(n);
    default:
        return 0.0;
    }
}

}  // namespace

DWORD CVIDTables::GetSize(VID_TABLE table)
{
    switch (table)
    {
    case VID_TABLE_CHL:
    case VID_TABLE_VR11:
    case VID_TABLE_NCP81022:
    case VID_TABLE_UP1637:
    case VID_TABLE_VID_OFFSET:
        return 256;
    case VID_TABLE_PVI_6BIT:
    case VID_TABLE_MIXED_6BIT:
    case VID_TABLE_VRD10:
        return 64;
    case VID_TABLE_5BIT:
    case VID_TABLE_5BIT_HIGH:
        return 32;
    default:
        return 0;
    }
}

DWORD CVIDTables::Build(VID_TABLE table, float* pTable)
{
    DWORD dwSize = GetSize(table);
    if (!pTable)
        return 0;
    for (DWORD n = 0; n < dwSize; n++)
        pTable[n] = Volts(EntryMilli(table, n));
    return dwSize;
}

float CVIDTables::Map(VID_TABLE table, BYTE bCode)
{
    float table_[VID_TABLE_MAX_ENTRIES];
    DWORD dwSize = Build(table, table_);
    if (!dwSize)
        return FLT_MAX;
    return table_[bCode & (dwSize - 1)];
}

DWORD CVIDTables::FindNearestCode(const float* pTable, DWORD dwSize, float fTarget, DWORD dwFirst, DWORD dwLast,
                                  int bSkipOff)
{
    if (!pTable || !dwSize)
        return VID_CODE_NONE;
    if (dwLast >= dwSize)
        dwLast = dwSize - 1;
    if (dwFirst > dwLast)
        return VID_CODE_NONE;

    DWORD dwBest = VID_CODE_NONE;
    float fBest = FLT_MAX;
    for (int nPass = bSkipOff ? 0 : 1; nPass < 2 && dwBest == VID_CODE_NONE; nPass++)
    {
        // Pass 0 leaves out the "off" codes; pass 1 (or a range of nothing but off codes)
        // takes every code.
        fBest = FLT_MAX;
        for (DWORD c = dwFirst; c <= dwLast; c++)
        {
            if (nPass == 0 && pTable[c] == 0.0f)
                continue;
            float fDistance = fabsf(fTarget - pTable[c]);
            if (dwBest == VID_CODE_NONE ? fDistance <= fBest : fDistance < fBest)
            {
                fBest = fDistance;
                dwBest = c;
            }
        }
    }
    return dwBest;
}

DWORD CVIDTables::FindNearestVID(VID_TABLE table, DWORD dwVoltage, DWORD dwFirst, DWORD dwLast)
{
    float table_[VID_TABLE_MAX_ENTRIES];
    DWORD dwSize = Build(table, table_);
    // The request widened exactly before the division in single precision.
    float fTarget = (float)(double)dwVoltage / 1000.0f;
    // Kept deliberately: a nonzero request never picks a 0 V ("off") code, although a
    // plain nearest search would (200 mV on the VR11 table lies nearer its 0 V codes
    // than its lowest voltage, 500 mV). Asking for a voltage must not switch the rail
    // off: that would cut the GPU's supply. Only a request of 0 can land on an off code.
    return FindNearestCode(table_, dwSize, fTarget, dwFirst, dwLast, dwVoltage != 0);
}

DWORD CVIDTables::FindNearestOffset(VID_TABLE table, LONG nValue, DWORD dwFirst, DWORD dwLast)
{
    float table_[VID_TABLE_MAX_ENTRIES];
    DWORD dwSize = Build(table, table_);
    float fTarget = (float)(double)nValue / 1000.0f;
    return FindNearestCode(table_, dwSize, fTarget, dwFirst, dwLast, 0);
}

void CVIDTables::BuildCurrentOffsetTable(LONG* pTable)
{
    if (!pTable)
        return;
    for (LONG n = 0; n < 256; n++)
    {
        LONG nValue = 0;
        if (n <= 63)
            nValue = -10 * n;
        else if (n <= 80)
            nValue = 50 * (n - 64);
        else if (n <= 127)
            nValue = 0;
        else if (n <= 191)
            nValue = -200 * (n - 128);
        else if (n <= 208)
            nValue = 400 * (n - 192);
        pTable[n] = nValue;
    }
}

LONG CVIDTables::MapCurrentOffset(BYTE bCode)
{
    LONG table_[256];
    BuildCurrentOffsetTable(table_);
    return table_[bCode];
}
