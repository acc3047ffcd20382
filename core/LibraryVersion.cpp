// The library's version word, so that even an empty build has an exported symbol.
#include "GpuHalApi.h"

extern "C" GPUHAL_API unsigned int GpuHalGetVersion()
{
    return 0x00010000;
}
