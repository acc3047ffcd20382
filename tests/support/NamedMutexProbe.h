// Test helper: whether a cross-process mutex is held by some thread other than the caller.
// Another thread tries to take it, waiting up to dwWait ms (other test processes may hold
// it briefly, so a probe for "free" should wait); a mutex that does not exist is free.
#pragma once

#include <windows.h>

struct NAMED_MUTEX_PROBE
{
    HANDLE hMutex;
    DWORD dwWait;
};

inline DWORD WINAPI NamedMutexProbeThread(LPVOID pContext)
{
    const NAMED_MUTEX_PROBE* pProbe = static_cast<const NAMED_MUTEX_PROBE*>(pContext);
    DWORD dwWait = WaitForSingleObject(pProbe->hMutex, pProbe->dwWait);
    if (dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED)
    {
        ReleaseMutex(pProbe->hMutex);
        return 0;  // free
    }
    return 1;  // held by someone else
}

inline bool IsNamedMutexHeldElsewhere(const char* lpName, DWORD dwWait = 0)
{
    HANDLE hMutex = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, lpName);
    if (!hMutex)
        return false;
    NAMED_MUTEX_PROBE probe = {hMutex, dwWait};
    HANDLE hThread = CreateThread(NULL, 0, NamedMutexProbeThread, &probe, 0, NULL);
    DWORD dwHeld = 0;
    if (hThread)
    {
        WaitForSingleObject(hThread, INFINITE);
        GetExitCodeThread(hThread, &dwHeld);
        CloseHandle(hThread);
    }
    CloseHandle(hMutex);
    return dwHeld == 1;
}
