// Control interface of the fake nvapi.dll. Tests reach it through FakeNvApiClient (which
// loads the fake only for the duration of each control call, so that the module is in
// the process only while the code under test holds it). The fake's state lives in a
// process-wide shared block and survives the fake being unloaded and loaded again.
//
// Every interface id the library knows resolves to a function that, per call:
// counts the call, logs its arguments, captures the record an argument points to (when
// asked), then either calls the test's handler or takes the next scripted status and,
// on success, copies the scripted answers into the memory the arguments point to. An id
// may be told to accept only one version word in a record argument: a call with any
// other word is counted and logged, and answered -9 (incompatible record version)
// without reaching the handler or the scripted answers.
#pragma once

#include <windows.h>

#define FAKENVAPI_MAX_ARGS 6
#define FAKENVAPI_MAX_LOG 512
#define FAKENVAPI_MAX_CAPTURE 16384

typedef struct FAKENVAPI_CALL
{
    DWORD dwId;
    DWORD dwArgCount;
    UINT_PTR args[FAKENVAPI_MAX_ARGS];
    int nStatus;
} FAKENVAPI_CALL;

// A test's answer to one call: returns the status; args point into the caller's memory.
typedef int (*PFN_FAKENVAPI_HANDLER)(void* pContext, DWORD dwId, const UINT_PTR* args, DWORD dwArgCount);

typedef void (*PFN_FAKENVAPI_RESET)();
typedef void (*PFN_FAKENVAPI_SET_RESOLVABLE)(DWORD dwId, int bResolvable);
typedef void (*PFN_FAKENVAPI_SET_STATUS)(DWORD dwId, const int* pStatuses, DWORD dwCount);
typedef void (*PFN_FAKENVAPI_SET_ANSWER)(DWORD dwId, DWORD dwArg, DWORD dwOffset, const void* pData, DWORD cbData);
typedef void (*PFN_FAKENVAPI_SET_HANDLER)(DWORD dwId, PFN_FAKENVAPI_HANDLER pfnHandler, void* pContext);
typedef void (*PFN_FAKENVAPI_SET_ACCEPTED_VERSION)(DWORD dwId, DWORD dwArg, DWORD dwVersionWord);
typedef void (*PFN_FAKENVAPI_SET_CAPTURE)(DWORD dwId, DWORD dwArg, DWORD cbSize);
typedef DWORD (*PFN_FAKENVAPI_GET_CAPTURE)(DWORD dwId, void* pBuffer, DWORD cbBuffer);
typedef DWORD (*PFN_FAKENVAPI_GET_COUNT)(DWORD dwId);
typedef DWORD (*PFN_FAKENVAPI_GET_TOTAL)();
typedef int (*PFN_FAKENVAPI_GET_LOG)(DWORD dwIndex, FAKENVAPI_CALL* pCall);
