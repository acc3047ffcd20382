// The shared Windows version object of the hardware-access library.
#include "VeltraOSVersion.h"

COSVersion g_osVersion;
