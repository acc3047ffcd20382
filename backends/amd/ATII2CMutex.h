// CATII2CMutex: holds the cross-process mutex "Global\Access_ATI_I2C" that guards the AMD
// fan, temperature and I2C calls against other programs. Created per access, waited on
// without time-out, released and closed at the end; when it cannot be created the access
// runs without it.
#pragma once

#include <windows.h>

#define ATI_I2C_MUTEX_NAME "Global\\Access_ATI_I2C"

class CATII2CMutex
{
public:
    CATII2CMutex();
    ~CATII2CMutex();

    // Nonzero while the mutex is held.
    int IsHeld() const;

private:
    CATII2CMutex(const CATII2CMutex&) = delete;
    CATII2CMutex& operator=(const CATII2CMutex&) = delete;

    HANDLE m_hMutex;
};
