// Placeholder translation unit so that Veltra.dll always has a body.
#include "VeltraApi.h"

extern "C" VELTRA_API unsigned int VeltraGetStandInVersion()
{
    return 0x00010008;
}
