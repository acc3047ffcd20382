/*
 * Computes CRC-32 one byte at a time through a 256-entry table built at compile time.
 */
#include "CRC32.h"

namespace
{
struct CCrcTable
{
    DWORD v[256];

    constexpr CCrcTable() : v()
    {
        for (DWORD i = 0; i < 256; i++)
        {
            DWORD c = i;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
            v[i] = c;
        }
    }
};

constexpr CCrcTable g_crcTable;
}

CCRC32::CCRC32()
{
}

DWORD CCRC32::Calc(DWORD dwInitial, const void* pData, DWORD dwLength)
{
    if (!pData || !dwLength)
        return dwInitial;
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    // Inverting here undoes the closing inversion of an earlier result, so a chained call resumes
    // from the same register state.
    DWORD crc = ~dwInitial;
    for (DWORD i = 0; i < dwLength; i++)
        crc = g_crcTable.v[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
