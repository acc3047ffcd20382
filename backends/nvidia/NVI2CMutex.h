// CNVI2CMutex: holds the cross-process mutex "Global\Access_NV_I2C" that guards the NVIDIA
// I2C buses and fan controls against other programs, for the lifetime of the object (see
// CScopedNamedMutex).
#pragma once

#include "core/ScopedNamedMutex.h"

#define NV_I2C_MUTEX_NAME "Global\\Access_NV_I2C"

class CNVI2CMutex : public CScopedNamedMutex
{
public:
    CNVI2CMutex() : CScopedNamedMutex(NV_I2C_MUTEX_NAME) {}
};
