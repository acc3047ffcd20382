// The shared Windows version object of the hardware-access library.
#pragma once

#include "OSVersion.h"
#include "VeltraApi.h"

extern VELTRA_API COSVersion g_osVersion;
