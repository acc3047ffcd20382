// Export macro of the framework library stand-in (VREX.dll).
#pragma once

#ifdef VREX_BUILDING
#define VREX_API __declspec(dllexport)
#else
#define VREX_API __declspec(dllimport)
#endif
