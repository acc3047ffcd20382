// Control interface of the fake ADL library (atiadlxx.dll). Tests reach it through a
// client that loads the fake only for the duration of each control call. The fake's
// state lives in a process-wide shared block, so that it survives the fake being
// unloaded and loaded again and is shared by the variants of the fake that export only
// some entry points.
//
// Entry points are numbered by their position in the binding table
// (ADL_INTERFACE_ENTRY_POINT). Each call of an entry point is counted and its arguments
// kept; then either the test's handler answers it or the next scripted status is taken
// (the last one repeats; 0 when none is scripted) and, on success, the scripted answers
// are copied into the memory the arguments point to.
#pragma once

#include <windows.h>

#define FAKEADL_MAX_ARGS 8

typedef struct FAKEADL_CALL
{
    DWORD dwArgCount;
    UINT_PTR args[FAKEADL_MAX_ARGS];
    int nStatus;
} FAKEADL_CALL;

// A test's answer to one call: returns the status; args point into the caller's memory.
typedef int (*PFN_FAKEADL_HANDLER)(void* pContext, DWORD dwEntryPoint, const UINT_PTR* args, DWORD dwArgCount);

typedef void (*PFN_FAKEADL_RESET)();
typedef void (*PFN_FAKEADL_SET_STATUS)(DWORD dwEntryPoint, const int* pStatuses, DWORD dwCount);
typedef void (*PFN_FAKEADL_SET_ANSWER)(DWORD dwEntryPoint, DWORD dwArg, DWORD dwOffset, const void* pData, DWORD cbData);
typedef void (*PFN_FAKEADL_SET_HANDLER)(DWORD dwEntryPoint, PFN_FAKEADL_HANDLER pfnHandler, void* pContext);
typedef DWORD (*PFN_FAKEADL_GET_COUNT)(DWORD dwEntryPoint);
typedef DWORD (*PFN_FAKEADL_GET_TOTAL)();
typedef int (*PFN_FAKEADL_GET_LAST_CALL)(DWORD dwEntryPoint, FAKEADL_CALL* pCall);
