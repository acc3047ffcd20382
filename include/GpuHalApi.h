// Export macro of the library: dllexport while building gpuhal.dll, dllimport for hosts.
#pragma once

#ifdef GPUHAL_BUILDING
#define GPUHAL_API __declspec(dllexport)
#else
#define GPUHAL_API __declspec(dllimport)
#endif
