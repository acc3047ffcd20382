// Byte-level access to flat curve records, and a record followed by guard bytes, for the
// curve record tests.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <string.h>

template <class Record>
DWORD WordAt(const Record& record, size_t offset)
{
    DWORD value;
    memcpy(&value, (const BYTE*)&record + offset, sizeof(value));
    return value;
}

template <class Record>
float FloatAt(const Record& record, size_t offset)
{
    float value;
    memcpy(&value, (const BYTE*)&record + offset, sizeof(value));
    return value;
}

template <class Record>
void PutFloat(Record& record, size_t offset, float value)
{
    memcpy((BYTE*)&record + offset, &value, sizeof(value));
}

// A record followed by guard bytes that no reader or writer may touch; the record part
// starts filled with recordFill.
template <class Record>
struct GuardedRecord
{
    enum { GUARD_FILL = 0x5A };

    explicit GuardedRecord(BYTE recordFill = 0)
    {
        memset(&record, recordFill, sizeof(record));
        memset(guard, GUARD_FILL, sizeof(guard));
    }
    bool GuardIntact() const
    {
        for (BYTE b : guard)
            if (b != GUARD_FILL)
                return false;
        return true;
    }
    Record record;
    BYTE guard[64];
};
