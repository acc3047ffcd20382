// Export macro of the hardware-access library stand-in (Veltra.dll).
#pragma once

#ifdef VELTRA_BUILDING
#define VELTRA_API __declspec(dllexport)
#else
#define VELTRA_API __declspec(dllimport)
#endif
