// CI2CSequenceLock: scoped hold of the cross-process mutex "Global\Access_I2C_Sequence"
// around a chip sequence of several I2C transfers (a page change and the reading that
// depends on it, say), taken outside the vendor I2C mutex of each transfer.
//
// The mutex is created (or opened) per use, waited for without time-out, released and
// closed when the guard ends. A thread that already holds it - an outer sequence of the
// same chip driver - gets in again at once (a Win32 mutex counts its owner's waits). A
// mutex that cannot be created is skipped and the sequence runs without it.
#pragma once

#include <windows.h>

#define I2C_SEQUENCE_MUTEX_NAME "Global\\Access_I2C_Sequence"

class CI2CSequenceLock
{
public:
    CI2CSequenceLock();
    ~CI2CSequenceLock();

    // Nonzero while the guard holds the mutex (0 when it could not be created).
    int IsLocked() const;

private:
    CI2CSequenceLock(const CI2CSequenceLock&) = delete;
    CI2CSequenceLock& operator=(const CI2CSequenceLock&) = delete;

    HANDLE m_hMutex;
    int m_bLocked;
};
