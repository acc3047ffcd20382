// Version words of the driver records: (record version << 16) | record size in bytes.
// Every record is zeroed and gets its version word before it is handed to the driver.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

constexpr DWORD NvApiMakeVersion(size_t cbSize, DWORD dwVersion)
{
    return (dwVersion << 16) | (DWORD)cbSize;
}

// Size part of a version word: the number of bytes the caller's record holds.
constexpr DWORD NvApiVersionSize(DWORD dwVersionWord)
{
    return dwVersionWord & 0xFFFF;
}

// Zeroes a record and sets its version word (the first 32-bit field of every record).
template <class T>
inline void NvApiPrepareRecord(T& record, DWORD dwVersionWord)
{
    memset(&record, 0, sizeof(record));
    record.version = dwVersionWord;
}

#define NVAPI_CHECK_SIZE(type, size) \
    static_assert(sizeof(type) == (size), "size of " #type)
#define NVAPI_CHECK_OFFSET(type, field, offset) \
    static_assert(offsetof(type, field) == (offset), "offset of " #type "::" #field)

// The records carry 32-bit pointers: the interface is the 32-bit one.
static_assert(sizeof(void*) == 4, "the driver records are laid out for 32-bit processes");
