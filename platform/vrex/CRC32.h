// CCRC32: the standard reflected CRC-32 (polynomial 0xEDB88320, the one of zip and
// Ethernet). Calc continues a running CRC: pass 0 to start, or the result of a previous
// call to extend it over more bytes.
#pragma once

#include <windows.h>

#include "VrexApi.h"

class VREX_API CCRC32
{
public:
    CCRC32();

    // CRC-32 of dwLength bytes at pData, continuing from dwInitial (0 for a new CRC).
    // Calc(0, "123456789", 9) == 0xCBF43926. NULL data or length 0 returns dwInitial.
    DWORD Calc(DWORD dwInitial, const void* pData, DWORD dwLength);
};
