// CI2CSequenceLock: scoped hold of the cross-process mutex "Global\Access_I2C_Sequence"
// around a chip sequence of several I2C transfers (a page change and the reading that
// depends on it, say), taken outside the vendor I2C mutex of each transfer. A thread that
// already holds it - an outer sequence of the same chip driver - gets in again at once;
// a mutex that cannot be created is skipped (see CScopedNamedMutex).
#pragma once

#include "core/ScopedNamedMutex.h"

#define I2C_SEQUENCE_MUTEX_NAME "Global\\Access_I2C_Sequence"

class CI2CSequenceLock : public CScopedNamedMutex
{
public:
    CI2CSequenceLock() : CScopedNamedMutex(I2C_SEQUENCE_MUTEX_NAME) {}

    // Nonzero while the guard holds the mutex (0 when it could not be created).
    int IsLocked() const { return IsHeld(); }
};
