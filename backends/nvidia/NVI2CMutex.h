// CNVI2CMutex: holds the cross-process mutex "Global\Access_NV_I2C" that guards the NVIDIA
// I2C buses and fan controls against other programs. Created per access, waited on
// without time-out, released and closed at the end; when it cannot be created the access
// runs without it.
#pragma once

#include <windows.h>

#define NV_I2C_MUTEX_NAME "Global\\Access_NV_I2C"

class CNVI2CMutex
{
public:
    CNVI2CMutex();
    ~CNVI2CMutex();

    // Nonzero while the mutex is held.
    int IsHeld() const;

private:
    CNVI2CMutex(const CNVI2CMutex&) = delete;
    CNVI2CMutex& operator=(const CNVI2CMutex&) = delete;

    HANDLE m_hMutex;
};
