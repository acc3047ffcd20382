// Export macro of DOLM.dll: dllexport while building the DLL, dllimport for its users.
#pragma once

#ifdef DOLM_BUILDING
#define DOLM_API __declspec(dllexport)
#else
#define DOLM_API __declspec(dllimport)
#endif
