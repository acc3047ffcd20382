// CATII2CMutex: holds the cross-process mutex "Global\Access_ATI_I2C" that guards the AMD
// fan, temperature and I2C calls against other programs, for the lifetime of the object
// (see CScopedNamedMutex).
#pragma once

#include "core/ScopedNamedMutex.h"

#define ATI_I2C_MUTEX_NAME "Global\\Access_ATI_I2C"

class CATII2CMutex : public CScopedNamedMutex
{
public:
    CATII2CMutex() : CScopedNamedMutex(ATI_I2C_MUTEX_NAME) {}
};
